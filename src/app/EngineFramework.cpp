#include "app/EngineFramework.h"

#include "Msg/SyncTime.pb.h"
#include "app/Client.h"
#include "app/GameSystem.h"
#include "lobby/LoadLevel.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Toolkit.h"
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
  gs.mEngineFramework = this;
  gs.Awake();
  mSceneLoadedSub = engine().scenes().sceneLoaded.Subscribe(
      [this](const engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoadProc(scene, mode); });
}

void EngineFramework::OnDestroy() {
  engine().scenes().sceneLoaded.Unsubscribe(mSceneLoadedSub);
}

void EngineFramework::Start() {
  GameSystem::Instance().Start();
  StartHeartBeat();
}

void EngineFramework::Update() {
  GameSystem& gs = GameSystem::Instance();
  if (!LoadLevel::Cur()) gs.Update();
  // The heartbeat age grows also while the loading screen is up. It counts scaled time, as
  // the timer that sends the heartbeats does: a slow motion stretches both alike.
  if (LinkConnected() && gs.mClient && gs.mClient->curGameMode()) {
    GameSystem::Trace("ServerEchoFlag.DoUpdateHeartBeat");
    ServerEchoFlag::Instance().DoUpdateHeartBeat(engine().time().deltaTime);
  }
}

void EngineFramework::LateUpdate() {
  if (!LoadLevel::Cur()) GameSystem::Instance().LateUpdate();
}

void EngineFramework::OnApplicationPause(bool) {
  // Pausing and resuming alike: the answer sets the server clock.
  if (LinkConnected()) GameSystem::Instance().mNetworkManager->SendPack("Msg.SyncTime.Req", Msg::SyncTime::Req());
}

void EngineFramework::SceneLoadProc(const engine::Scene& scene, engine::LoadSceneMode) {
  // The batched-particle manager is reset here too once effects land.
  widgets::Toolkit::ReleaseCachedGeometry(engine());
  GameSystem& gs = GameSystem::Instance();
  if (gs.mUIFormManager) gs.mUIFormManager->OnLevelWasLoaded(scene.buildIndex);
  if (gs.mClient) gs.mClient->OnLevelWasLoaded(scene.buildIndex);
}

void EngineFramework::HeartBeat() {
  if (LinkConnected()) ServerEchoFlag::Instance().SendHeartBeat();
}

void EngineFramework::StartHeartBeat() {
  InvokeRepeating("HeartBeat", 0, kHeartBeatInterval, [this] { HeartBeat(); });
}
