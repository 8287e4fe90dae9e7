// Ustates per logic frame: 30 characters with 20 to 50 running ustates each (HP over time,
// attribute folds, flags, a constraint), one manager update per character and one refold of
// its block, as a frame in which one ustate of each character changes. Beside it, the same
// number of attribute records summed by a plain loop into a block, so the figure is what the
// manager adds to the arithmetic of the fold. Loading "Ustate" of 400 ustates stands beside
// the XML parse of the same text alone. Allocations inside the frame are counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/ActorComponents.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "../support/BenchSupport.h"
#include "../support/FrameBudget.h"

using benchsupport::Allocs;

namespace {

constexpr int kChars = 30;
constexpr float kLogicStep = 0.025f;
const char* kKeys[] = {"HPOT", "AC", "ACRatio", "DRatioSelf", "DC", "CRIR", "MovSCRatio", "Bati", "HPMax", "ConstrainXZ"};

// `n` ustates, ids 1..n, two logics each, keys taken in turn.
std::string Text(int n) {
  std::string doc = "<UstateList>\n";
  for (int i = 1; i <= n; ++i) {
    const char* a = kKeys[i % 10];
    const char* b = kKeys[(i * 7) % 10];
    doc += "  <Ustate id=\"" + std::to_string(i) + "\" MaxOverlap=\"3\"><UIDisplay icon=\"ic\" name=\"x #V#\" />";
    doc += std::string("<Logic type=\"") + a + "\" ValueConst=\"0.01\" ValueOverlap=\"0.005\" />";
    doc += std::string("<Logic type=\"") + b + "\" ValueConst=\"5\"><Params Min=\"0\" /></Logic>";
    doc += "<StopCondition BeHit=\"1\" /><Effect file=\"Eff/x\" bind=\"\" /></Ustate>\n";
  }
  return doc + "</UstateList>\n";
}

struct World {
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::unique_ptr<Player>> owners;
  std::vector<PlayerMain*> chars;

  explicit World(int perChar) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterActorComponents(*eng);
    ConfigMgr::Instance().SetConfigText("Ustate", Text(50));
    UstateConfigMgr::s_Instance.reset();
    PlayerAttr::UstateAttrOf = [](const PlayerMain& p) -> const PlayerUstateAttr* {
      return p.mUstateMgr ? &p.mUstateMgr->mUstateAttr : nullptr;
    };
    for (int i = 0; i < kChars; ++i) {
      Def::Role r;
      r.set_id(100 + i);
      owners.push_back(std::make_unique<Player>(r));
      engine::GameObject* go = eng->CreateGameObject("c");
      go->AddComponent<engine::CharacterController>();
      PlayerMain* pm = go->AddComponent<PlayerMain>();
      pm->SetEngineStepped(false);
      pm->mOwner = owners.back().get();
      pm->InitComponents();
      pm->mPlayerAttr->OverrideBattleAttr(10, 100000, 100, 50, 0, 0, 0);
      UstateMgr* m = UstateMgr::CreateFor(pm);
      for (int id = 1; id <= perChar; ++id) m->AddUstate(UstateStartParam{id, 1e9f, 1, 1, nullptr, 0});
      chars.push_back(pm);
    }
  }
  ~World() {
    chars.clear();
    eng.reset();
    owners.clear();
    PlayerAttr::UstateAttrOf = nullptr;
    UstateConfigMgr::s_Instance.reset();
  }
};

template <int N>
void UpdateAndFold(benchmark::State& state) {
  World w(N);
  long allocs = 0;
  for (auto _ : state) {
    const long before = Allocs();
    for (PlayerMain* pm : w.chars) {
      pm->mUstateMgr->Update(kLogicStep);
      pm->mUstateMgr->RefreshUstateAttrForce();
    }
    allocs += Allocs() - before;
  }
  if (w.chars.front()->mUstateMgr->GetUstateCount() != N) state.SkipWithError("ustates ended");
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(state.iterations()) * kChars * N);
}
// One target per ustate count, so that each entry carries its target's name as it stands.
BENCHMARK(UpdateAndFold<20>)->Name("target/ustate_frame_20/subject");
BENCHMARK(UpdateAndFold<50>)->Name("target/ustate_frame_50/subject");

// The arithmetic alone: two records per ustate added into a block by kind.
template <int N>
void PlainSum(benchmark::State& state) {
  struct Rec {
    int kind;
    float v;
  };
  std::vector<std::vector<Rec>> recs(kChars);
  for (auto& r : recs)
    for (int i = 1; i <= N; ++i) r.push_back({i % 10, 0.01f}), r.push_back({(i * 7) % 10, 5});
  std::vector<PlayerUstateAttr> blocks(kChars);
  for (auto _ : state) {
    for (int c = 0; c < kChars; ++c) {
      PlayerUstateAttr& a = blocks[size_t(c)];
      a.SetZero();
      for (const Rec& r : recs[size_t(c)]) {
        switch (r.kind) {
          case 1: a.fAttack += r.v; break;
          case 2: a.fAttackRatio += r.v; break;
          case 3: a.fDamSelfRatioAdd = (a.fDamSelfRatioAdd + 1) * (r.v + 1) - 1; break;
          case 4: a.fDefence += r.v; break;
          case 5: a.fCrirProbAdd += r.v; break;
          case 6: a.fMoveSpeedRatio += r.v; break;
          case 7: a.bBati = true; break;
          case 8: a.fMaxHP += r.v; break;
          default: break;
        }
      }
      benchmark::DoNotOptimize(a);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChars * N);
}
BENCHMARK(PlainSum<20>)->Name("target/ustate_frame_20/anchor");
BENCHMARK(PlainSum<50>)->Name("target/ustate_frame_50/anchor");

void Load(benchmark::State& state) {
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  ConfigMgr::Instance().SetConfigText("Ustate", Text(400));
  UstateConfigMgr mgr;
  for (auto _ : state) {
    mgr.ReloadConf();
    benchmark::DoNotOptimize(mgr.mMapUstateConf.size());
  }
  if (mgr.mMapUstateConf.size() != 400) state.SkipWithError("not every ustate was read");
}
BENCHMARK(Load)->Name("target/ustate_load/subject");

void ParseOnly(benchmark::State& state) { benchsupport::ParseXmlOnly(state, Text(400)); }
BENCHMARK(ParseOnly)->Name("target/ustate_load/anchor");
BENCHMARK(Load)->Name("target/ustate_load_frame/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/ustate_load_frame/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
