// The lockstep duel catching up: one rendered frame that runs 120 logic frames (the most a
// lagging device runs at once) and one visual frame, with both fighters moving by their inputs
// and projectiles in flight, beside one rendered frame's 12.5 ms on the wall clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "Cfg/RoleBase.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "actor/MainRole.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "app/CoreComponents.h"
#include "app/ProcessWiring.h"
#include "battle/BattleSyncMgr.h"
#include "battle/Battle_Duel.h"
#include "battle/FrameSync.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "data/ServerConfigMgr.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "../support/FrameBudget.h"
#include "../support/PVEFightBench.h"

namespace {

// If a rendered frame of 12.5 ms holds six logic frames, 120 logic frames are 20 rendered frames'
// worth, or 0.25 seconds of duel, run in a single call.
constexpr int32_t kBurst = 120;
constexpr float kRendered = 0.0125f;  // 80 frames per second: six logic frames at nominal speed

// Both fighters built in a started duel whose frame clock has 300 logic frames of room.
struct DuelStage {
  // The engine is declared first so that on any path it outlives the players and the duel, which
  // hold objects living in it.
  std::unique_ptr<engine::Engine> eng;
  PlayerManager players;
  std::unique_ptr<Battle_Duel> duel;

  DuelStage() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    // A stage is built on each call of the benchmark function, but the process services are wired
    // once per process.
    static bool wired = false;
    if (!wired) WireProcessServices();
    wired = true;
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterCoreComponents(*eng);
    std::string err;
    eng->resources().RegisterTemplate("Prefab/Player/Player",
                                      engine::Template::FromJson(benchsupport::kCharacterTemplate, &err));
    // The attack box manager finds its box through the reference to the child named "Box", so the
    // child's name and the reference have to change together.
    eng->resources().RegisterTemplate("Prefab/Battle/Shoot", engine::Template::FromJson(R"({"name": "Shoot",
        "components": [{"type": "ShootObj"}, {"type": "ShootAttackBoxMgr", "fields": {"mAttBox": {"ref": "Box"}}}],
        "children": [{"name": "Box", "components": [{"type": "ShootAttackBox"}]}]})", &err));
    // Shoot id 1 is the one the burst passes to CreateShoot.
    ShootConfMgr::Instance()._InitData(R"(<ShootConf><Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/>
        <pt pos="0,0,4" f="200"/></Motion></State></Shoot></ShootConf>)");
    PlayerResMgr::Init();
    // Placing the model straight into the manager's map lets the fighters be built without a
    // bundle on disk. It has to follow Init, since Cur() is used to reach the map.
    PlayerResMgr::Cur()->mapHeroModelPrefab["1011"] = engine::Template::FromJson(benchsupport::kModelTemplate, &err);
    pugi::xml_document acts;
    acts.load_string(benchsupport::kFightActs);
    // The acts are stored under the same group number that the class row below carries as act_id;
    // that link is what leads a fighter of this class to its acts.
    PlayerActConfMgr::Instance().m_mapActGroup[benchsupport::kActGroup] =
        PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), benchsupport::kActGroup);
    Config::RoleBase classes;
    classes.add_item()->set_cls(benchsupport::kHeroClass);
    classes.mutable_item(0)->set_act_id(benchsupport::kActGroup);
    // The class table goes in as serialized bytes through the config manager, rather than being
    // set on its holder directly.
    ServerConfigMgr::SetConfigFromBuffer(410, classes.SerializeAsString());
    // The current manager and, below, the current game mode are pointers to this stage's own
    // members, set before anyone is spawned. The destructor has to clear both.
    PlayerManager::SetCur(&players);
    Config::SceneBase::Item row;
    row.set_idx(131);
    row.set_type(2);
    row.set_cate(21);
    duel = GameMode::Create<Battle_Duel>(&row, nullptr);
    GameMode::SetCur(duel.get());
    for (int64_t id : {1, 2}) {
      Def::Role r;
      r.set_id(id);
      r.set_name(id == 1 ? "Hero" : "Rival");
      r.set_cls(benchsupport::kHeroClass);
      r.set_lvl(10);
      r.mutable_attr()->set_hp(1000000);
      // The hero takes the main role's path and the rival the ordinary one, with the duel passed
      // along. The hero's id 1 is also used as the host id below.
      if (id == 1)
        players.SpawnMainRole(r);
      else
        players.Spawn(r, duel.get());
    }
    // The scene part of the fight without the team list a matched duel has.
    duel->Battle::OnSceneComplete();
    duel->mSync->nGSyncMode = SyncDef::SYNCM_SYNCFRAME;
    duel->mSync->lHostID = 1;
    // The order matters from here: Build gives a player its component, the step starts it, and
    // then the input is replaced.
    for (int i = 0; i < players.GetPlayerCount(); ++i) players.GetPlayerByIndex(i)->Build();
    eng->Step(0.02f);  // every character's component starts
    // CatchUpBurst casts mInput to PlayerInput_FrameSync without a check, so both fighters must
    // have this type before the first burst.
    for (int i = 0; i < players.GetPlayerCount(); ++i)
      if (PlayerMain* pl = players.GetPlayerByIndex(i)->PlayerComponent())
        pl->mInput = std::make_unique<PlayerInput_FrameSync>(pl);
    duel->BattleStart();
    // The base from which the burst works out how far the server is ahead.
    duel->mFrameSync->nGameStartServerFrame = 1;
  }
  ~DuelStage() {
    // The current mode is cleared before the duel is released and destroyed, so nothing can reach
    // it through GameMode afterwards. The players go next, and the engine last, because the
    // characters' objects live in it.
    GameMode::SetCur(nullptr);
    if (duel) duel->Release();
    duel.reset();
    players.RemoveAllPlayer();
    PlayerManager::SetCur(nullptr);
    eng.reset();
  }
  PlayerMain* Fighter(int i) const { return players.GetPlayerByIndex(i)->PlayerComponent(); }
};

void CatchUpBurst(benchmark::State& state) {
  DuelStage st;
  FrameSync& fs = *st.duel->mFrameSync;
  PlayerMain* a = st.Fighter(0);
  PlayerMain* b = st.Fighter(1);
  // The component pointer may be null when a build failed, and the loop uses both fighters without
  // asking again.
  if (!a || !b) {
    state.SkipWithError("the fighters were not built");
    return;
  }
  int32_t ran = 0, turn = 0;
  for (auto _ : state) {
    // Setting up a burst is kept out of the time; what is measured is the single _UpdateFrameSync
    // call.
    state.PauseTiming();
    // Fresh inputs and projectiles each burst; the room stays at 300 logic frames.
    const int32_t dir = (turn++ % 2) ? 256 : -256;
    // The fighters get opposite directions, and the sign flips with each burst: first -256 and
    // 256, then 256 and -256. Over many bursts they move back and forth instead of drifting one
    // way.
    static_cast<PlayerInput_FrameSync*>(a->mInput.get())->SetFromSync(dir, 0, 0);
    static_cast<PlayerInput_FrameSync*>(b->mInput.get())->SetFromSync(-dir, 64, 0);
    // Odd i fires from a and even i from b, so each fighter adds two projectiles per burst from
    // its own position.
    for (int i = 0; i < 4; ++i) st.duel->CreateShoot(i % 2 ? a : b, 1, (i % 2 ? a : b)->GetPos(), {1, 0, 0}, nullptr);
    // Client progress is converted from logic frames to server frames, and the server is put 29
    // beyond it. With no client frames run yet this gives 1 + 0 + 29 = 30. Since the room exceeds
    // 120 frames, the burst is ended by its own limit and not by missing server frames.
    fs.nServerFrame = fs.nGameStartServerFrame + fs.nClientLogicFrame / FrameSync::LogicFramePerFSPack() + 29;
    state.ResumeTiming();
    ran = st.duel->_UpdateFrameSync(kRendered);
  }
  state.counters["logic_frames"] = ran;
  // A shorter burst would be timed as if it were a full one. The check sees the last burst of the
  // run.
  if (ran != kBurst) state.SkipWithError("the burst did not run 120 logic frames");
}

BENCHMARK(CatchUpBurst)->Name("target/duel_catchup_burst/subject")->Unit(benchmark::kMillisecond);
// The anchor lasts as long as one rendered frame, so a subject-to-anchor ratio below 1 means the
// whole burst fits into that frame.
BENCHMARK(benchsupport::Frame12_5ms)->Name("target/duel_catchup_burst/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
