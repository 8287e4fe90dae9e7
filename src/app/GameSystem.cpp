/*
 * Builds the process's main parts (network link, client, form manager), drives them each frame and
 * shuts them down. EngineFramework passes the engine's calls on to it: Awake has to come first,
 * because it creates the parts that the other methods test for null, then Start, then Update and
 * LateUpdate. Each frame runs the link, the client, the scheduler, the camera effects and the
 * scripts in a fixed order, naming each step to an optional trace hook.
 */
#include "app/GameSystem.h"
#include "app/ProcessWiring.h"

#include <exception>

#include <google/protobuf/util/json_util.h>

#include "Msg/SetEvent.pb.h"
#include "actor/PlayerResMgr.h"
#include "core/ClientSettings.h"
#include "app/Client.h"
#include "app/EngineFramework.h"
#include "core/GameAudio.h"
#include "core/LogMgr.h"
#include "core/Scheduler.h"
#include "data/TextureMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Toolkit.h"
#include "scene/CamShakeMgr.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/GameFunctionMap.h"
#include "script/ScriptMgr.h"
#include "data/AtlasCache.h"
#include "ui/UIFormManager.h"

namespace {
// A function-local static is built on first use, so the hook can be set or read at any point of
// start-up.
GameSystem::FrameTrace& TraceHook() {
  static GameSystem::FrameTrace hook;
  return hook;
}
}  // namespace

// Defined here, where Client, NetworkManager and UIFormManager are complete types, as unique_ptr
// needs in order to delete them.
GameSystem::GameSystem() = default;
GameSystem::~GameSystem() = default;

GameSystem& GameSystem::Instance() {
  // Never destroyed, like the other process-wide managers: nothing can reach a dead root at exit.
  static GameSystem* const instance = new GameSystem();
  return *instance;
}

void GameSystem::SetFrameTrace(FrameTrace trace) { TraceHook() = std::move(trace); }

// Callers name a step before running it, so the last name a hook has seen is the step in progress.
void GameSystem::Trace(std::string_view step) {
  if (auto& hook = TraceHook()) hook(step);
}

void GameSystem::Awake() {
  engine::Engine* eng = engine::Engine::Current();
  // Without an engine only these display settings are skipped; the parts below are still built.
  if (eng) {
    eng->time().targetFrameRate = ClientSettings::nLoginFrameRate;
    engine::Application& app = eng->app();
    app.runInBackground = true;
    app.autorotateToLandscapeLeft = true;
    app.autorotateToLandscapeRight = true;
    app.autorotateToPortrait = false;
    app.autorotateToPortraitUpsideDown = false;
    app.orientation = engine::ScreenOrientation::AutoRotation;
  }
  // A second set-up (a new engine in the same process) drops the old parts first, the link
  // last, since the client's managers listen to it.
  UIFormManager::SetCur(nullptr);
  // The current pointer is cleared before the object goes, so UIFormManager's Cur never leads to a
  // destroyed manager. The link below follows the same order.
  mUIFormManager.reset();
  mClient.reset();
  NetworkManager::SetCur(nullptr);
  mNetworkManager.reset();
  try {
    mNetworkManager = std::make_unique<NetworkManager>();
    // Made current before the client is built, so the client's constructor can already reach the
    // link.
    NetworkManager::SetCur(mNetworkManager.get());
    mClient = std::make_unique<Client>();
    mUIFormManager = std::make_unique<UIFormManager>();
    UIFormManager::SetCur(mUIFormManager.get());
    // Both loaders capture nothing and look up their manager at each call, so they hold no pointer
    // to a part that a second set-up replaces.
    widgets::Toolkit::SetAtlasLoader([](std::string_view name) { return AtlasCache::Instance().GetAtlas(name); });
    widgets::Toolkit::SetTextureLoader([](std::string_view name) { return TextureMgr::Instance().LoadTex(name); });
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    // The set-up goes on after a failure with whatever was built. If the form manager's
    // constructor throws, the link and the client exist and the client is told to exit; if the
    // link's throws, all three stay null.
    if (mClient) mClient->Exit();
  }
  LogMgr::SetFilter(LogMgr::LOG_DEBUG, false);
  LogMgr::SetFilter(LogMgr::LOG_BATTLE, false);
  LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
  WireProcessServices();
}

void GameSystem::Start() {
  GameAudio::Instance().Init();
  GameAudio::Instance().OnSceneLoad();
  ActionNode::GameFunctionMap::Instance();
  PlayerResMgr::Init();
  // Warm-up of the JSON reader; the empty text does not parse, which is expected.
  try {
    // A throwaway message: neither a failed status nor an exception gets further than a log line,
    // so Start always gets past it.
    Msg::SetEvent::Res res;
    if (!google::protobuf::util::JsonStringToMessage("", &res).ok())
      engine::Debug::Log("Msg.SetEvent.Types.Res.Parser.ParseJson reports minor exception");
  } catch (...) {
    engine::Debug::Log("Msg.SetEvent.Types.Res.Parser.ParseJson reports minor exception");
  }
}

// EngineFramework skips this while the loading screen is up, so the link, the timers and the
// scripts stand still until it closes.
void GameSystem::Update() {
  if (mNetworkManager) {
    Trace("NetworkManager.Update");
    mNetworkManager->Update();
  }
  if (mClient) {
    Trace("Client.Update");
    mClient->Update();
  }
  // Without an engine the scheduler is still called, but with no time passed.
  float dt = 0;
  if (engine::Engine* eng = engine::Engine::Current()) dt = eng->time().deltaTime;
  Trace("Scheduler.DoUpdate");
  Scheduler::Instance().DoUpdate(dt);
  Trace("CamSlowMotionMgr.Update");
  CamSlowMotionMgr::Instance().Update();
  Trace("CamShakeMgr.Update");
  CamShakeMgr::Instance().Update();
  Trace("ScriptMgr.Update");
  ScriptMgr::Instance().Update();
}

void GameSystem::LateUpdate() {
  if (mClient) {
    Trace("Client.LateUpdate");
    mClient->LateUpdate();
  }
}

void GameSystem::GCAtChangeScene() {
  LogMgr::Log(LogMgr::LOG_FUNCTION, "GCAtChangeScene");
  // The only step here that does work; the rest is logging.
  ScriptMgr::Instance().GabbageCollect();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "ScriptMgr.Instance.GabbageCollect");
  // The engine layer keeps no unreferenced assets and C++ has no collector to run; the
  // log lines stay so that the clean-up sequence reads the same.
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Resources.UnloadUnusedAssets");
  LogMgr::Log(LogMgr::LOG_FUNCTION, "GC.Collect");
}

void GameSystem::Exit() {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "GameSystemExit");
  // The client leaves while the link is still there, and the scripts go last, so the steps before
  // can still call them. The parts are not freed here.
  if (mClient) mClient->Exit();
  if (mNetworkManager) mNetworkManager->Exit();
  // Takes away the component that forwards the frames; its OnDestroy drops the scene-load
  // subscription.
  if (EngineFramework* ef = mEngineFramework.Get()) ef->engine().Destroy(ef);
  ScriptMgr::Instance().Exit();
}

// Routines run on the EngineFramework component, which registers itself before it calls Awake
// here. Without it the routine is dropped unrun and the handle returned is an empty one.
engine::RoutineHandle GameSystem::StartChildCoroutine(engine::Routine r) {
  EngineFramework* ef = mEngineFramework.Get();
  return ef ? ef->StartChildCoroutine(std::move(r)) : engine::RoutineHandle();
}
