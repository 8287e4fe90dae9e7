#pragma once
// The town modes: Lobby (the world towns), GuildLobby (the guild's town, a Lobby),
// ViceLobby (the domination lobby) and TransportLobby (the escort lobby). Stand-ins until the
// lobby lands: each builds its scene object and logs the steps it is given, under its class
// name (DebugOut). Owned by the Client as its current mode; main thread only.
#include <string>

#include "mode/GameMode.h"

class Lobby : public GameMode {
 public:
  Lobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  // The current mode when it is a Lobby (a GuildLobby included), else none.
  static Lobby* Cur();

  void OnModeExit(GameMode* next) override;
  void Release() override;
  void OnDisconnect() override;
  void OnReconnectSucc() override;
  std::string DebugOut() override { return "Lobby"; }

  // The next town entry counts as the first.
  static inline bool bFirstEnterLobby = true;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
};

class GuildLobby : public Lobby {
 public:
  using Lobby::Lobby;
  std::string DebugOut() override { return "GuildLobby"; }
};

class ViceLobby : public GameMode {
 public:
  ViceLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  void OnModeExit(GameMode* next) override;
  void Release() override;
  std::string DebugOut() override { return "ViceLobby"; }

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
};

class TransportLobby : public GameMode {
 public:
  TransportLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  void OnModeExit(GameMode* next) override;
  void Release() override;
  std::string DebugOut() override { return "TransportLobby"; }

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
};
