/*
 * Connects the engine's callbacks to the game: start-up, frame updates and scene loads are passed
 * on to GameSystem and its managers. Awake sets GameSystem up before subscribing to scene loads,
 * and Start then begins the heartbeat timer.
 */
#include "core/EngineFramework.h"

#include "core/Client.h"
#include "core/GameSystem.h"
#include "lobby/LoadLevel.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/Engine.h"
#include "ui/UIFormManager.h"

namespace {
bool LinkConnected() {
  auto& net = GameSystem::Instance().mNetworkManager;
  return net && net->IsConnected();
}
}  // namespace

void EngineFramework::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  GameSystem& gs = GameSystem::Instance();
  // Set before gs.Awake(), so the set-up can already reach this component.
  gs.mEngineFramework = this;
  gs.Awake();
  mSceneLoadedSub = engine().scenes().sceneLoaded.Subscribe(
      [this](const engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoadProc(scene, mode); });
}

void EngineFramework::OnDestroy() {
  // The subscribed lambda holds this object's pointer and must not outlive it.
  engine().scenes().sceneLoaded.Unsubscribe(mSceneLoadedSub);
}

void EngineFramework::Start() {
  GameSystem::Instance().Start();
  StartHeartBeat();
}

void EngineFramework::Update() {
  GameSystem& gs = GameSystem::Instance();
  // The game stands still while a loading screen exists; LateUpdate applies the same test.
  if (!LoadLevel::Cur()) gs.Update();
  // The heartbeat age grows also while the loading screen is up.
  if (LinkConnected() && gs.mClient && gs.mClient->curGameMode()) {
    GameSystem::Trace("ServerEchoFlag.DoUpdateHeartBeat");
    ServerEchoFlag::Instance().DoUpdateHeartBeat(engine().time().deltaTime);
  }
}

void EngineFramework::LateUpdate() {
  if (!LoadLevel::Cur()) GameSystem::Instance().LateUpdate();
}

void EngineFramework::OnApplicationPause(bool) {
  if (!LinkConnected()) return;
  // The time-sync request (Msg.SyncTime.Req) is sent here once the message schema lands.
}

void EngineFramework::SceneLoadProc(const engine::Scene& scene, engine::LoadSceneMode) {
  // The widget toolkit's cached geometry is dropped here once the toolkit lands.
  GameSystem& gs = GameSystem::Instance();
  if (gs.mUIFormManager) gs.mUIFormManager->OnLevelWasLoaded(scene.buildIndex);
  if (gs.mClient) gs.mClient->OnLevelWasLoaded(scene.buildIndex);
}

void EngineFramework::HeartBeat() {
  // The link is tested on each tick, so the timer is started once and simply sends nothing while
  // disconnected.
  if (LinkConnected()) ServerEchoFlag::Instance().SendHeartBeat();
}

void EngineFramework::StartHeartBeat() {
  InvokeRepeating("HeartBeat", 0, kHeartBeatInterval, [this] { HeartBeat(); });
}
