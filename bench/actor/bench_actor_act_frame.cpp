// One logic frame of N characters playing acts: each character's state machine step, which
// runs its act timeline and every event processor of the act over that step's frames. Beside
// it, the same characters playing a bare act (one sub-act, no events), so the figure is what
// the event processors add to the timeline. Allocations inside the frame are counted; the
// frame is meant to make none.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/ActorComponents.h"
#include "actor/Player.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "../support/BenchSupport.h"

using benchsupport::Allocs;

namespace {

constexpr int kGroup = 2002;
constexpr float kLogicStep = 0.025f;

// 200: a long act with every kind of event the timeline runs without a fight; 210: bare.
std::string Group() {
  std::string doc = "<AnmType>\n  <Anm id=\"200\">\n";
  doc += R"(    <SubAct TimeRange="0,1000000" AnmClip="atk"><Motion Type="Shake" Move="0,0,0.01" Duration="1000000" /></SubAct>
    <StateSwitch TimeRange="900000,900001" DestStateParam="100"><Input Key="1" SkillKeyState="1" /></StateSwitch>
    <AttackBox TimeRange="4,8"><Box HitPro="9001" Min="-1,0,0" Max="1.5,2,3" /></AttackBox>
    <FreeMove TimeRange="0,1000000" SpeedMul="0.5,0.3" />
    <Invincipal TimeRange="0,1000000" />
    <Bati TimeRange="0,1000000" />
    <HideBody TimeRange="900000,900001" />
    <CheckPlayerCollide TimeRange="900000,900001" />
    <ChangeShadow TimeRange="0,1000000" Show="0" />
    <Wing TimeRange="0,1000000" State="2" />
    <ModelEffect name="glow" TimeRange="0,1000000" />
    <SetFace frame="900000" abs="1" />
    <BoundsPush frame="900000" x="1" />
    <Ustate frame="900000" id="3001" Duration="2" />
)";
  for (int f = 1; f <= 20; ++f) doc += "    <Audio frame=\"" + std::to_string(f * 40000) + "\" file=\"Audio/swing\" />\n";
  doc += "  </Anm>\n  <Anm id=\"100\"><SubAct TimeRange=\"0,1000000\" AnmClip=\"stand\" /></Anm>\n";
  doc += "  <Anm id=\"210\"><SubAct TimeRange=\"0,1000000\" AnmClip=\"atk\" /></Anm>\n</AnmType>\n";
  return doc;
}

struct GroupPlayer : Player {
  explicit GroupPlayer(const Def::Role& r) : Player(r) {}
  int32_t GetActType() const override { return kGroup; }
};

// N characters in a fresh engine, each in skill state 20 with the act given.
struct World {
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::unique_ptr<GroupPlayer>> owners;
  std::vector<PlayerMain*> chars;

  World(int n, int act) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterActorComponents(*eng);
    ConfAMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{std::to_string(kGroup), Group()})});
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    for (int i = 0; i < n; ++i) {
      Def::Role r;
      r.set_id(100 + i);
      r.set_name("b");
      r.set_cls(101);
      owners.push_back(std::make_unique<GroupPlayer>(r));
      engine::GameObject* go = eng->CreateGameObject("c");
      go->AddComponent<engine::CharacterController>();
      PlayerMain* pm = go->AddComponent<PlayerMain>();
      pm->SetEngineStepped(false);
      pm->mOwner = owners.back().get();
      pm->InitComponents();
      pm->mPlayerAttr->SetWorldBoosHP(100);
      pm->mStateMgr->nActType = kGroup;
      pm->mStateMgr->Start(ePlayerState::stand);
      pm->mStateMgr->SetStateByParam(act);
      chars.push_back(pm);
    }
  }
  ~World() {
    chars.clear();
    eng.reset();
    owners.clear();
  }
  bool Playing(int act) const {
    for (PlayerMain* pm : chars)
      if (pm->mStateMgr->GetCurActParam() != act) return false;
    return true;
  }
};

// 64 characters: a fixed count, so that the entries carry the target's names as they stand.
constexpr int kCharacters = 64;

void Run(benchmark::State& state, int act) {
  World w(kCharacters, act);
  if (!w.Playing(act)) {
    state.SkipWithError("the act did not start");
    return;
  }
  for (PlayerMain* pm : w.chars) pm->mStateMgr->UpdateFrame(kLogicStep);  // the start step
  long allocs = 0;
  for (auto _ : state) {
    const long before = Allocs();
    for (PlayerMain* pm : w.chars) pm->mStateMgr->UpdateFrame(kLogicStep);
    allocs += Allocs() - before;
  }
  if (!w.Playing(act)) state.SkipWithError("the act was left");
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
}

void Subject(benchmark::State& state) { Run(state, 200); }
BENCHMARK(Subject)->Name("target/act_frame/subject");

void Anchor(benchmark::State& state) { Run(state, 210); }
BENCHMARK(Anchor)->Name("target/act_frame/anchor");

}  // namespace
