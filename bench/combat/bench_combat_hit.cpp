// One resolved hit of a character on another (judging, damage, MP, state, knock-back, post-
// processing), with script hooks (an act be-hit override and a unit state's be-hit modifier,
// each a Lua function) beside the same hit without them. Allocations per hit are counted;
// a hit is meant to make none. Then loading the hit properties of a 200-entry "HitPro" text
// beside parsing the same document alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/ActorComponents.h"
#include "actor/Player.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "combat/BattleDamage.h"
#include "combat/HitLuaBinding.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/UstateConfig.h"
#include "combat/UstateLuaBinding.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "../support/BenchSupport.h"
#include "script/ScriptMgr.h"
#include "../support/FrameBudget.h"

using benchsupport::Allocs;

namespace {

// Times a hit between two characters that World builds from the small texts below, and separately
// the load of a generated hit-property text. World fills process-wide managers first and only then
// makes the characters, so the configuration is in place before they are used. Hits resolves one
// hit outside the loop, so the first load of the store is not timed, then puts the target back in
// its starting state before every further hit. The engine is created but never stepped here, so
// nothing but the calls in the loop moves the characters on.
constexpr int kGroup = 2003;

// 100: stand; 110: the same with a be-hit override over the whole act; 300: the hurt act.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000000"/></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000000"/><BehitOverride TimeRange="0,1000000" function="OnBehit"/></Anm>
  <Anm id="301"><SubAct TimeRange="0,1000000"/></Anm>
</AnmType>)";

// DestStateParam names 301, which is also the id of the third act in kActs, so the two texts have
// to change together.
constexpr const char* kHitPro = R"(<HitProList><HitPro id="1"><Damage Attack="1"/>
  <HitProc type="Default" DestStateParam="301" HitSlip="0.5"/></HitPro></HitProList>)";

// Id 9 ties three places together: this entry, the AddUstate call in World and the Lua table
// Ustate9, whose Mod function is named here.
constexpr const char* kUstate = R"(<UstateList><Ustate id="9"><ScriptCall behitmodifier="Mod"/></Ustate></UstateList>)";

// Both hooks do real script work yet keep the hit comparable: multiplying by 1 leaves the damage
// as it was. The table name Act2003 repeats kGroup, so changing one means changing the other.
constexpr const char* kScripts = R"(
  Act2003 = {} function Act2003.OnBehit(target, res) res.fDamage = res.fDamage * 1 end
  Ustate9 = {} function Ustate9.Mod(us, target, att, res) res.bNoHitEffect = false end)";

struct GroupPlayer : Player {
  explicit GroupPlayer(const Def::Role& r) : Player(r) {}
  int32_t GetActType() const override { return kGroup; }
};

// Owns the engine and the players. att and targ are borrowed pointers to components on the
// engine's objects, so they are valid only while eng lives.
struct World {
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::unique_ptr<GroupPlayer>> owners;
  PlayerMain* att = nullptr;
  PlayerMain* targ = nullptr;

  explicit World(bool hooks) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterActorComponents(*eng);
    // The asset is named after the group number, "2003", the same number GetActType and nActType
    // give for the characters.
    ConfAMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{std::to_string(kGroup), kActs})});
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfigMgr::Instance().SetConfigText("HitPro", kHitPro);
    ConfigMgr::Instance().SetConfigText("Ustate", kUstate);
    // Drops any store left by an earlier World, so the next use loads the text set above; the
    // untimed hit in Hits is that use.
    PlayerHitProMgr::DestroyInstance();
    UstateConfigMgr::Instance().ReloadConf();
    HitLuaBinding::DescribeClasses();
    UstateLuaBinding::DescribeClasses();
    ScriptMgr::Instance().ScriptDoString(kScripts);
    PlayerMain::fnIsBattleCurrent = [] { return true; };
    att = Make(1, 0);
    targ = Make(2, 1);
    targ->mStateMgr->SetStateByParam(hooks ? 110 : 100);
    if (hooks) UstateMgr::CreateFor(targ)->AddUstate(9, 1e9f, 1, 1, nullptr);
  }
  // The owner is set before InitComponents, and the attribute and state members are reached only
  // after it. The two calls pass different teams, 0 and 1, and the very large hit points leave
  // room for many hits on one target.
  PlayerMain* Make(int id, int team) {
    Def::Role r;
    r.set_id(id);
    r.set_lvl(10);
    r.mutable_attr()->set_hp(1000000000);
    owners.push_back(std::make_unique<GroupPlayer>(r));
    owners.back()->SetPlayerTeam(team);
    engine::GameObject* go = eng->CreateGameObject("c");
    go->AddComponent<engine::CharacterController>();
    PlayerMain* pm = go->AddComponent<PlayerMain>();
    pm->SetEngineStepped(false);
    pm->mOwner = owners.back().get();
    pm->InitComponents();
    pm->mPlayerAttr->BattleAttr()->hpmax = 1e9f;
    pm->mPlayerAttr->SetWorldBoosHP(1e9f);
    pm->mStateMgr->nActType = kGroup;
    pm->mStateMgr->Start(ePlayerState::stand);
    return pm;
  }
  // The components go with the engine before the players they point to are freed. The battle
  // callback is process-wide, so it is cleared too.
  ~World() {
    PlayerMain::fnIsBattleCurrent = nullptr;
    att = targ = nullptr;
    eng.reset();
    owners.clear();
  }
};

void Hits(benchmark::State& state, bool hooks) {
  World w(hooks);
  BattleDamage::PlayerHitPlayer(w.att, w.targ, 1, nullptr);  // first use: the store loads
  long allocs = 0;
  for (auto _ : state) {
    // A hit can leave the target in another state, so it is reset each pass. This is timed in both
    // variants but lies before the allocation count is read.
    w.targ->mStateMgr->SetStateByParam(hooks ? 110 : 100);
    const long before = Allocs();
    std::optional<PlayerHitResult> r = BattleDamage::PlayerHitPlayer(w.att, w.targ, 1, nullptr);
    allocs += Allocs() - before;
    benchmark::DoNotOptimize(r);
    // Any other outcome could take a different path and make the figure meaningless. The break is
    // needed because SkipWithError does not leave a range-for loop by itself.
    if (!r || r->eBeHitType != eBattlePlayerBeHitType::normalhit) {
      state.SkipWithError("the hit did not land");
      break;
    }
  }
  state.counters["allocs_per_hit"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void HitSubject(benchmark::State& state) { Hits(state, true); }
BENCHMARK(HitSubject)->Name("target/hit_resolve_hooks/subject");
void HitAnchor(benchmark::State& state) { Hits(state, false); }
BENCHMARK(HitAnchor)->Name("target/hit_resolve_hooks/anchor");

// Ids run from 1 to n without repeats, so a complete load gives exactly n map entries.
std::string HitProDoc(int n) {
  std::string doc = "<HitProList>\n";
  for (int i = 1; i <= n; ++i)
    doc += "<HitPro id=\"" + std::to_string(i) + R"(" IgnoreBati="0"><Damage Attack="1.2"/><Target HitLie="1"/>)"
           R"(<Effect><Obj file="Eff/hit" Rotate="0,30" TargetBindPt="chest"/><CamShake Dir="0,0.1,0" Duration="0.2"/></Effect>)"
           R"(<HitProc type="Default" DestStateParam="301" HitSlip="0.5" HitSlipAdjustDist="1,2" HitSlipAdjustScale="0.3"/>)"
           R"(<HitProc type="Fly" DestStateParam="310" HitSlipY="2"/><Ustate id="7" Duration="1" Strength="1"/></HitPro>)"
           "\n";
  return doc + "</HitProList>\n";
}

void LoadSubject(benchmark::State& state) {
  const std::string doc = HitProDoc(200);
  PlayerHitProMgr store;
  for (auto _ : state) {
    // Without the clear, later passes would meet entries that already exist instead of filling an
    // empty map. Its cost is part of the figure.
    store.m_mapHitPro.clear();
    store.LoadText(doc);
    benchmark::DoNotOptimize(store.m_mapHitPro.size());
  }
  if (store.m_mapHitPro.size() != 200) state.SkipWithError("entries missing");
}
BENCHMARK(LoadSubject)->Name("target/hitpro_load/subject");

void LoadAnchor(benchmark::State& state) { benchsupport::ParseXmlOnly(state, HitProDoc(200)); }
BENCHMARK(LoadAnchor)->Name("target/hitpro_load/anchor");
BENCHMARK(LoadSubject)->Name("target/hitpro_frame/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/hitpro_frame/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
