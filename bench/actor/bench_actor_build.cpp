// One spawned character's build (Player.Build: the character template, its component and
// parts, the class model from its bundle, the class weapon, the attribute rebuild and full
// HP) followed by one more attribute rebuild; beside the bare instantiation and destruction
// of the same character template.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "actor/ActorComponents.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/AppConfig.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "../support/BenchSupport.h"

namespace fs = std::filesystem;

namespace {

// The root carries the name and the child objects of a character; the Anchor instantiates the
// whole tree, so adding a child or component here moves both figures.
constexpr const char* kPlayerTemplate = R"({
  "name": "Player",
  "components": [{"type": "CharacterController"}],
  "children": [
    {"name": "shadow", "components": [{"type": "PlayerShadow"}],
     "children": [{"name": "plane", "components": [{"type": "Renderer", "fields": {"shaders": ["Shadow"]}}]}]},
    {"name": "EfManager"}, {"name": "AttBoxM"}]
})";
// Subject reports an error when goModel is not set after the build, so this model has to load and
// not merely parse.
constexpr const char* kModel = R"({"name": "M", "components": [{"type": "Animation"},
  {"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4, "anmMain": {"ref": ""}}}],
  "children": [{"name": "Bip01", "children": [{"name": "Bip01 Spine1"}]}]})";
constexpr const char* kWeapon = R"({"name": "wp", "components": [{"type": "PlayerWeapon"}]})";

// Packs one JSON template under the given asset name into a bundle file, creating the folders on
// the way. The stream is a temporary, so the file is flushed and closed by the time the function
// returns.
void Write(const fs::path& p, const char* asset, const char* json) {
  engine::AssetBundleWriter w;
  w.Add(asset, engine::AssetKind::Template, json);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << w.Finish();
}

// An engine with the character template, the class model and weapon bundles and the role
// tables a rebuild reads.
struct World {
  // The process id keeps two benchmark processes running at once out of each other's folder.
  fs::path persist = fs::temp_directory_path() / ("bench_actor_build_" + std::to_string(::getpid()));
  std::unique_ptr<engine::Engine> eng;

  World() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    // A folder left by an earlier process with the same id would mix old bundles with the new
    // ones.
    fs::remove_all(persist);
    // The bundles go under the package version inside the same folder that is handed to the engine
    // below as persistentDataPath. Both paths have to agree for the class model and weapon to be
    // found.
    const fs::path bundles = persist / AppConfig::sPackageVer;
    Write(bundles / "playermodel1011.bytes", "1011", kModel);
    Write(bundles / "playerweapon101001.bytes", "wp101001", kWeapon);
    engine::EngineOptions eo;
    eo.app.persistentDataPath = persist.string();
    eng = std::make_unique<engine::Engine>(eo);
    RegisterActorComponents(*eng);
    std::string err;
    // Registered before PlayerResMgr::Init, so the template is in place when the manager sets
    // itself up. The Anchor later takes it from there as pfPlayer.
    eng->resources().RegisterTemplate("Prefab/Player/Player", engine::Template::FromJson(kPlayerTemplate, &err));
    PlayerResMgr::Init();
    auto base = std::make_shared<Config::RoleBase>();
    // add_item appends row 0 and mutable_item(0) then edits that same row. Class 101 is the class
    // that Record gives the character.
    base->add_item()->set_cls(101);
    base->mutable_item(0)->set_act_id(3);
    RoleInfoMgr::Instance().mRoleBaseConf = base;
    auto dam = std::make_shared<Config::RoleDamage>();
    // Rows cover levels 0 to 199, so the character's level 40 has one. Raising the level in Record
    // past 199 needs more rows here.
    for (int lvl = 0; lvl < 200; ++lvl) {
      auto* r = dam->add_item();
      r->set_lvl(lvl);
      r->set_def_param(1000);
      r->set_crir_param(1000);
      r->set_criv_param(1000);
      r->set_penetrate_param(1000);
    }
    BattleParamMgr::Instance().SetConf(dam);
  }
  ~World() {
    // The engine goes first, while the bundle files it was pointed at still exist; then the folder
    // is removed.
    eng.reset();
    fs::remove_all(persist);
  }
};

Def::Role Record() {
  Def::Role r;
  r.set_id(7);
  r.set_name("Bench");
  r.set_cls(101);
  r.set_lvl(40);
  r.mutable_pos()->set_x(1);
  r.mutable_attr()->set_atk(300);
  r.mutable_attr()->set_hp(9000);
  r.mutable_attr()->set_crir(400);
  return r;
}

// Built on the first call and shared by both benchmarks. The library calls a benchmark function
// several times while it settles the iteration count, and a static keeps the bundles and engine
// from being set up again for each call.
World& TheWorld() {
  static World w;
  return w;
}

void Subject(benchmark::State& state) {
  World& w = TheWorld();
  Player p(Record(), nullptr);
  // Read after the Player is constructed, so its own construction is not counted. With 5000
  // allocations over 100 passes the counter shows 50.
  const long allocStart = benchsupport::Allocs();
  for (auto _ : state) {
    // The same Player is built again in each pass; a pass after the first starts from one that is
    // already built.
    p.Build();
    PlayerMain* comp = p.PlayerComponent();
    comp->mPlayerAttr->RefreshBattleAttr();
    // Reading the maximum HP makes the result of the rebuild observable, so the compiler cannot
    // drop work as unused.
    benchmark::DoNotOptimize(comp->mPlayerAttr->GetMaxHp());
  }
  // Per build, read by the allocs kind of bench/targets.txt.
  state.counters["allocs"] = double(benchsupport::Allocs() - allocStart) / double(state.iterations());
  PlayerMain* comp = p.PlayerComponent();
  // A build without its model or weapon would do less work and look faster, so such a run is
  // reported as an error instead of a time.
  if (!comp || !comp->mModel || !comp->mModel->goModel || !comp->mWeapon) state.SkipWithError("the build is incomplete");
  // The world outlives this run, so the character is released and one frame is stepped before
  // another run uses the same engine.
  p.Release(false);
  w.eng->Step(0.02f);
}
BENCHMARK(Subject)->Name("target/player_build/subject");

void Anchor(benchmark::State& state) {
  World& w = TheWorld();
  auto tpl = PlayerResMgr::Cur()->pfPlayer;
  for (auto _ : state) {
    engine::GameObject* go = w.eng->Instantiate(tpl);
    benchmark::DoNotOptimize(go);
    // No Step runs in this loop, so the object is destroyed on the spot: the cost falls inside the
    // pass and instances do not pile up.
    w.eng->DestroyImmediate(go);
  }
}
BENCHMARK(Anchor)->Name("target/player_build/anchor");

}  // namespace
