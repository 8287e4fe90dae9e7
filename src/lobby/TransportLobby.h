#pragma once
// The escort lobby's mode, a sibling of the town mode; owned by the Client as its current mode,
// main thread only.
#include <cstdint>
#include <string>

#include "mode/GameMode.h"

class TransportLobby : public GameMode {
 public:
  TransportLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  static constexpr int32_t EVENT_OPER_ESCORT = 100710;
  // Asks the server for the escort events once the scene is built.
  void OnSceneComplete() override;
  // The escort town shows no other roles.
  void OnRecvSyncRoles(const Msg::SyncRoles::Res&) override {}
  void OnModeExit(GameMode* next) override;
  void Release() override;
  std::string DebugOut() override { return "TransportLobby"; }

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
};
