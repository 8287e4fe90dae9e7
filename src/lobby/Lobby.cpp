#include "lobby/Lobby.h"

#include "core/LogMgr.h"

namespace {
// The log line of a stand-in mode's step: "<class>.<step> scene=<idx>".
void LogModeStep(GameMode& mode, const char* step) {
  LogMgr::Log(LogMgr::LOG_FUNCTION, mode.DebugOut() + "." + step + " scene=" + std::to_string(mode.SceneIdx()));
}

std::unique_ptr<GameScene> MakeScene(GameMode* owner, const Config::SceneBase::Item& row,
                                     const Msg::ChangeScene::Res* reply) {
  auto scene = std::make_unique<GameScene>(row, reply);
  scene->mOwner = owner;
  scene->RegisterListener(owner);
  return scene;
}
}  // namespace

Lobby::Lobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {}

Lobby* Lobby::Cur() {
  return dynamic_cast<Lobby*>(GameMode::Cur());
}

void Lobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  mGameScene = MakeScene(this, row, reply);
  LogModeStep(*this, "ConstructScene");
}

void Lobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
}

void Lobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
}

void Lobby::OnDisconnect() { LogModeStep(*this, "OnDisconnect"); }

void Lobby::OnReconnectSucc() { LogModeStep(*this, "OnReconnectSucc"); }

ViceLobby::ViceLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {}

void ViceLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  mGameScene = MakeScene(this, row, reply);
  LogModeStep(*this, "ConstructScene");
}

void ViceLobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
}

void ViceLobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
}

TransportLobby::TransportLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : GameMode(row, reply) {}

void TransportLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  mGameScene = MakeScene(this, row, reply);
  LogModeStep(*this, "ConstructScene");
}

void TransportLobby::OnModeExit(GameMode* next) {
  LogModeStep(*this, "OnModeExit");
  GameMode::OnModeExit(next);
}

void TransportLobby::Release() {
  LogModeStep(*this, "Release");
  GameMode::Release();
}
