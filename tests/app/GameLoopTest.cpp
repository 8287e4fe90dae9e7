// The process root and the per-frame loop: start-up objects, the fixed order of a frame,
// the loading screen, the heartbeat and shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/LogSink.h"
#include "Msg/Echo.pb.h"
#include "actor/PlayerResMgr.h"
#include "app/Client.h"
#include "app/CoreComponents.h"
#include "app/EngineFramework.h"
#include "app/GameSystem.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/Scheduler.h"
#include "app/StartUp.h"
#include "fx/CEffectManager.h"
#include "lobby/LoadLevel.h"
#include "login/PlatformInterface.h"
#include "net/LinkSettings.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "support/TestGameServer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace {

// Filled from two sides, the TracingMode hooks and the frame hook set by TraceFrames, so one
// vector shows how their calls interleave.
std::vector<std::string> gTrace;

struct TracingMode : GameMode {
  void OnUpdate() override { gTrace.emplace_back("GameMode.OnUpdate"); }
  void OnLateUpdate() override { gTrace.emplace_back("GameMode.OnLateUpdate"); }
};

struct Counter : ScheduleObj {
  int n = 0;
  void OnScheduleOK(const std::string&) override { ++n; }
};

class GameLoopTest : public ::testing::Test {
 protected:
  // Start-up changes LogMgr's static filter and output target, so both are saved here and put back
  // in TearDown.
  void SetUp() override {
    mFilter = LogMgr::nFilter;
    mTarget = LogMgr::nLogOutType;
    // The flag is a singleton that outlives a test; time left on it from an earlier one would
    // carry into the next.
    ServerEchoFlag::Instance().fHeartBeatEllaps = 0;
    gTrace.clear();
    PlatformInterface::Reset();  // an earlier start-up in this process marked the SDK as made
    RegisterCoreComponents(eng);
    eng.scenes().RegisterScene("StartUp", 0, [](engine::Engine& e) {
      e.CreateGameObject("StartUp")->AddComponent<StartUp>();
    });
    // Login builds nothing and only counts its loads, which tells the tests how often start-up ran
    // through.
    eng.scenes().RegisterScene("Login", 1, [this](engine::Engine&) { ++loginLoads; });
  }
  void TearDown() override {
    // The hook is static too; left in place, it would go on writing into gTrace during later
    // tests.
    GameSystem::SetFrameTrace({});
    LogMgr::nFilter = mFilter;
    LogMgr::nLogOutType = mTarget;
  }
  // Start-up scene, then the Login scene it asks for.
  void Boot() {
    eng.scenes().LoadScene(0);
    eng.Step(0.1f);
    eng.Step(0.1f);
  }
  GameSystem& gs() { return GameSystem::Instance(); }
  // A real connection to the test game server on loopback.
  void Connect() {
    // Needs Boot first, since the network manager is used here without a check.
    NetworkManager& net = *gs().mNetworkManager;
    net.ConnectToServer("127.0.0.1", server.Port(), false);
    // Polls the manager directly with a zero step instead of running frames, so no game time
    // passes while connecting. It gives up after 3000 tries, at least 3 s of real time.
    for (int i = 0; i < 3000 && !net.IsConnected(); ++i) {
      net.Update(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(net.IsConnected());
    ASSERT_TRUE(server.Accept());
  }
  // Requests of that name the server has received so far; heartbeats must carry code 100.
  int Sent(const std::string& name) {
    while (auto f = server.NextFrame(std::chrono::milliseconds(50))) received.push_back(*f);
    // Frames drained above stay in `received`, so the count covers the whole test so far and
    // frames of other names are not lost. For a shorter span, subtract an earlier count.
    int n = 0;
    for (const auto& f : received) {
      if (f.name != name) continue;
      if (name == "Msg.Echo.Req") {
        Msg::Echo::Req req;
        EXPECT_TRUE(req.ParseFromString(f.body));
        EXPECT_EQ(req.code(), 100);
      }
      ++n;
    }
    return n;
  }
  void EnterMode() { gs().mClient->SetCurGameMode(std::make_unique<TracingMode>()); }
  void TraceFrames() {
    // The view is copied into a string, so the entry stays valid after the hook returns.
    GameSystem::SetFrameTrace([](std::string_view s) { gTrace.emplace_back(s); });
  }

  // Members are destroyed in reverse order, so the engine outlives the server and the console
  // capture.
  engine::Engine eng;
  testnet::TestGameServer server{LinkSettings::GeniusNumber()};
  std::vector<testnet::ClientFrame> received;
  ConsoleCapture console;
  int loginLoads = 0;

 private:
  uint32_t mFilter = 0;
  int32_t mTarget = 0;
};

TEST_F(GameLoopTest, StartUpMakesTheProcessObjectsAndLoadsLogin) {
  // Must be registered before Boot runs start-up. The builder calls its object "Prefab" while the
  // check below looks for "EffectManager", so that name comes from start-up and not from the
  // template.
  eng.resources().RegisterTemplate("Prefab/EffectManager", engine::Template::FromBuilder([](engine::Engine& e, engine::Transform* p) {
    auto* go = e.CreateGameObject("Prefab", p);
    go->AddComponent<CEffectManager>();
    return go;
  }));
  Boot();
  EXPECT_EQ(loginLoads, 1);
  EXPECT_EQ(eng.scenes().GetActiveScene().name, "Login");
  // Kept across the load to Login.
  for (const char* name : {"GameFramework", "PubAudioPlayer", "EffectManager", "Platform", "PlayerResMgr"})
    EXPECT_NE(eng.Find(name), nullptr) << name;
  EXPECT_EQ(eng.Find("StartUp"), nullptr);
  ASSERT_NE(eng.Find("GameFramework")->GetComponent<EngineFramework>(), nullptr);
  EXPECT_EQ(gs().mEngineFramework.Get(), eng.Find("GameFramework")->GetComponent<EngineFramework>());
  EXPECT_NE(PubAudioPlayer::Cur(), nullptr);
  EXPECT_NE(CEffectManager::Cur(), nullptr);
  EXPECT_NE(eng.Find("Platform")->GetComponent<PlatformInterface>(), nullptr);

  // The root's set-up.
  ASSERT_TRUE(gs().mNetworkManager && gs().mClient && gs().mUIFormManager);
  EXPECT_EQ(Client::Cur(), gs().mClient.get());
  EXPECT_EQ(eng.time().targetFrameRate, 40);
  EXPECT_TRUE(eng.app().runInBackground);
  EXPECT_FALSE(eng.app().autorotateToPortrait);
  EXPECT_FALSE(eng.app().autorotateToPortraitUpsideDown);
  EXPECT_TRUE(eng.app().autorotateToLandscapeLeft && eng.app().autorotateToLandscapeRight);
  EXPECT_EQ(eng.app().orientation, engine::ScreenOrientation::AutoRotation);
  // This check wants both bits off; the next puts them back and wants all 32 bits set. Together
  // they allow only one value: everything on except these two channels.
  EXPECT_EQ(LogMgr::nFilter & (LogMgr::LOG_DEBUG | LogMgr::LOG_BATTLE), 0u);
  EXPECT_EQ(LogMgr::nFilter | LogMgr::LOG_DEBUG | LogMgr::LOG_BATTLE, 0xFFFFFFFFu);
  EXPECT_EQ(LogMgr::nLogOutType, LogMgr::LOGTARG_CONSOLE);
  // The debug-channel start-up lines come after the set-up switched that channel off; the
  // JSON warm-up's failure is the one line.
  EXPECT_EQ(console.lines, (std::vector<ConsoleLine>{
                               {engine::LogType::Log, "Msg.SetEvent.Types.Res.Parser.ParseJson reports minor exception"}}));
}

TEST_F(GameLoopTest, ASecondStartUpCreatesNothingAgain) {
  Boot();
  auto* root = eng.Find("GameFramework");
  auto* audio = PubAudioPlayer::Cur();
  eng.scenes().LoadScene(0);
  eng.Step(0.1f);
  eng.Step(0.1f);
  // Two loads prove that start-up really ran again; without that, the unchanged pointers below
  // would show nothing.
  EXPECT_EQ(loginLoads, 2);
  EXPECT_EQ(eng.Find("GameFramework"), root);
  EXPECT_EQ(PubAudioPlayer::Cur(), audio);
  // Find gives one object per name and could hide a duplicate, so the components are counted over
  // all root objects.
  int frameworks = 0, platforms = 0, resMgrs = 0;
  for (auto* go : eng.RootObjects()) {
    frameworks += go->GetComponent<EngineFramework>() != nullptr;
    platforms += go->GetComponent<PlatformInterface>() != nullptr;
    resMgrs += go->GetComponent<PlayerResMgr>() != nullptr;
  }
  EXPECT_EQ(frameworks, 1);
  EXPECT_EQ(platforms, 1);
  EXPECT_EQ(resMgrs, 1);
}

TEST_F(GameLoopTest, OneFrameRunsTheFixedOrder) {
  Boot();
  Connect();
  EnterMode();
  // Switched on last, so that the trace holds just the single frame below.
  TraceFrames();
  eng.Step(0.1f);
  const std::vector<std::string> want = {
      "NetworkManager.Update", "Client.Update",      "GameMode.OnUpdate",
      "Scheduler.DoUpdate",    "CamSlowMotionMgr.Update", "CamShakeMgr.Update",
      "ScriptMgr.Update",      "ServerEchoFlag.DoUpdateHeartBeat", "Client.LateUpdate",
      "GameMode.OnLateUpdate"};
  EXPECT_EQ(gTrace, want);
}

TEST_F(GameLoopTest, TheLoadingScreenStopsTheGameStepButNotTheHeartbeat) {
  Boot();
  Connect();
  EnterMode();
  Counter run;
  run.Schedule(0.5f, "x");
  auto* loading = eng.CreateGameObject("LoadLevel");
  loading->AddComponent<LoadLevel>();
  // Taken before the frames under test, so that earlier heartbeats can be subtracted.
  int sentBefore = Sent("Msg.Echo.Req");
  TraceFrames();
  for (int i = 0; i < 30; ++i) eng.Step(0.25f);  // 7.5 s
  EXPECT_EQ(run.n, 0);
  EXPECT_EQ(Scheduler::Instance().Runs().size(), 1u);
  // An exact float comparison works because the value must be untouched, not merely close.
  EXPECT_EQ(Scheduler::Instance().Runs()[0].fTimeRemain, 0.5f);  // not counted down
  for (const auto& step : gTrace) EXPECT_EQ(step, "ServerEchoFlag.DoUpdateHeartBeat");
  // With the loop above, this means one heartbeat step in each of the 30 frames and nothing else.
  EXPECT_EQ(gTrace.size(), 30u);
  // Two beats go out in this span, yet the age is the full 7.5 s: sending does not reset it.
  EXPECT_FLOAT_EQ(ServerEchoFlag::Instance().GetLastHearbeatEllapse(), 7.5f);
  // In 7.5 s, beats fall due at 3 s and 6 s; the next would be at 9 s.
  EXPECT_EQ(Sent("Msg.Echo.Req") - sentBefore, 2);  // every 3 s
  eng.Destroy(loading);
  // The screen still blocks this frame. The next takes the timer from 0.5 to 0.25, and the one
  // after brings it to 0 and fires it.
  eng.Step(0.25f);  // destroyed at the end of this frame
  eng.Step(0.25f);
  EXPECT_EQ(run.n, 0);
  eng.Step(0.25f);
  EXPECT_EQ(run.n, 1);
}

TEST_F(GameLoopTest, HeartbeatAndItsAgeDependOnTheLinkAndTheMode) {
  Boot();
  // 6.5 s is longer than two heartbeat periods, so the zero comes from the missing link and not
  // from too short a wait.
  for (int i = 0; i < 13; ++i) eng.Step(0.5f);  // not connected: nothing
  EXPECT_EQ(Sent("Msg.Echo.Req"), 0);
  EXPECT_EQ(ServerEchoFlag::Instance().GetLastHearbeatEllapse(), 0.0f);
  Connect();  // connected, no mode: heartbeats without age
  // 12 frames of 0.5 s make 6 s, enough for two beats.
  for (int i = 0; i < 12; ++i) eng.Step(0.5f);
  EXPECT_EQ(Sent("Msg.Echo.Req"), 2);
  EXPECT_EQ(ServerEchoFlag::Instance().GetLastHearbeatEllapse(), 0.0f);
  EnterMode();
  for (int i = 0; i < 4; ++i) eng.Step(0.5f);
  // Only the 4 frames since the mode was entered count: 4 × 0.5 = 2 s.
  EXPECT_FLOAT_EQ(ServerEchoFlag::Instance().GetLastHearbeatEllapse(), 2.0f);
}

// The heartbeat goes out every 3 s of game time: not sooner, and not later than the frame
// that reaches the 3 s.
TEST_F(GameLoopTest, HeartbeatsGoOutThreeSecondsApart) {
  Boot();
  Connect();
  const float frame = 0.1f;
  std::vector<double> at;
  for (int i = 0; i < 120; ++i) {
    eng.Step(frame);
    // Draining after each frame ties a beat to the frame that sent it; the stamp is game time, not
    // real time.
    while (auto f = server.NextFrame(std::chrono::milliseconds(10)))
      if (f->name == "Msg.Echo.Req") at.push_back(eng.time().time);
  }
  // Three beats give at least two gaps; with fewer than two beats the loop below would check
  // nothing and still pass.
  ASSERT_GE(at.size(), 3u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 3.0 - 1e-4) << "beat " << i;
    // A beat can go out only on a frame, so a gap may run one frame over: 3.1 s passes, 3.2 s does
    // not. The small margin absorbs float rounding.
    EXPECT_LE(at[i] - at[i - 1], 3.0 + frame + 1e-4) << "beat " << i;
  }
}

TEST_F(GameLoopTest, PauseAndResumeEachAskForTheServerTimeWhenConnected) {
  Boot();
  eng.SetApplicationPaused(true);
  EXPECT_EQ(Sent("Msg.SyncTime.Req"), 0);
  Connect();
  // The engine is already paused from before the connection; this repeated pause must still ask,
  // giving two requests with the resume.
  eng.SetApplicationPaused(true);
  eng.SetApplicationPaused(false);
  EXPECT_EQ(Sent("Msg.SyncTime.Req"), 2);
}

TEST_F(GameLoopTest, ExitShutsTheRootDown) {
  Boot();
  Connect();
  console.lines.clear();
  gs().Exit();
  EXPECT_FALSE(gs().mNetworkManager->IsConnected());
  // The link drops within Exit itself, but the framework is checked only after a frame, as
  // destroyed objects go at the frame's end.
  eng.Step(0.1f);
  EXPECT_FALSE(gs().mEngineFramework);
  EXPECT_EQ(console.lines, (std::vector<ConsoleLine>{{engine::LogType::Log, "[1:GameSystemExit]"}}));
}

TEST_F(GameLoopTest, ChildRoutinesRunOnTheFramework) {
  Boot();
  int steps = 0;
  // The captures live in the lambda object, not in the coroutine's frame, so `routine` must stay
  // alive until the coroutine has finished.
  auto routine = [&]() -> engine::Routine {
    ++steps;
    co_await engine::NextFrame();
    ++steps;
  };
  auto h = gs().StartChildCoroutine(routine());
  // The routine runs up to its first co_await inside the start call, before any frame.
  EXPECT_EQ(steps, 1);
  eng.Step(0.1f);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(h.IsRunning());
}

// Counts its constructions, so the test can tell one shared instance from one that is made again.
struct Probe : Singleton<Probe> {
  Probe() { ++made; }
  static inline int made = 0;
};

TEST(Singleton, OneInstanceMadeOnFirstUse) {
  // Holds only while nothing has used Probe before; this must stay the first access.
  EXPECT_EQ(Probe::made, 0);
  Probe& a = Probe::Instance();
  EXPECT_EQ(&a, &Probe::Instance());
  EXPECT_EQ(Probe::made, 1);
}

}  // namespace
