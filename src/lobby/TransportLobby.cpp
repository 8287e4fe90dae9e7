#include "lobby/TransportLobby.h"

#include <memory>

#include "Msg/GetEvents.pb.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "net/NetworkManager.h"

TransportLobby::TransportLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : GameMode(row, reply) {}

void TransportLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  // A town scene: its engine scene is the town's, so that the build completes.
  auto scene = std::make_unique<LobbyScene>(row, reply);
  scene->mOwner = this;
  scene->RegisterListener(this);
  mGameScene = std::move(scene);
  LogModeStep(*this, "ConstructScene");
}

void TransportLobby::OnSceneComplete() {
  GameMode::OnSceneComplete();
  Msg::GetEvents::Req req;
  req.set_type(EVENT_OPER_ESCORT);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetEvents.Req", req);
}

void TransportLobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
}

void TransportLobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
}
