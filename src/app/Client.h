#pragma once
// The state of the logged-in player: the managers of the player's data and the current game
// mode, switched on the server's scene changes. Created once by GameSystem::Awake and never
// replaced; a return to login or to role selection clears the managers' data and drops the
// mode but keeps every object. The first listener of the game link: a lost link reaches the
// current mode, or sends the player back to login without one. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Def/User.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "mode/GameMode.h"
#include "net/NetworkManager.h"

class BSNetwork;
class ClientMsgHandler;
class FriendManager;
class GuildManager;
class ItemPackage;
class LobbyFunctionOpenMgr;
class LoginMgr;
class MailManager;
class PlayerManager;
class ReconnectMgr;
class RoleQuestMgr;

class Client : public NetworkManager::Listener {
 public:
  enum class eReloginType { none = 0, relogin = 1, selectrole = 2 };

  // Creates the managers in their fixed order; the client is the link's first listener.
  Client();
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // The client of GameSystem::Instance(), or null before its set-up.
  static Client* Cur();

  void Update();
  void LateUpdate();
  void OnNetworkEvent(NetworkManager::NetworkEvent nEvent) override;

  // Builds the mode of the reply's scene and makes it current; the current mode stays as it
  // is when the scene has no row or its type and category build no mode.
  void ChangeModeAndScene(const Msg::ChangeScene::Res& change_scene);
  // Replaces the current mode (none allowed): the old one exits and is released while still
  // current, after the new one is fully built.
  void _OnGameModeChange(std::unique_ptr<GameMode> mode);

  void DisconnectAndReturnToLogin();
  void ReturnToLogin();
  void ReturnToRoleSelect();
  // Per-login state: whatever holds role data registers how to clear it, its own managers and
  // the process-wide holders by the client at its creation. ClearCurrentRoleData runs the
  // clears in the order they were registered; the list lives as long as the client.
  void RegisterClear(std::function<void()> clear);
  void ClearCurrentRoleData();
  void ReturnToLastLobby();
  void ReturnToGuildLobbyScene(int32_t nSceneId);
  void OnPlatformLogin(const std::string& sAccount, const std::string& sParam);
  void DoConnectGS();
  void OnLevelWasLoaded(int buildIndex);
  // The hook run before every scene load.
  static void PreProcLoadLevel();
  // Hides all forms.
  void Exit();
  // The back key: the town's hub takes it (a fight's view has no back key yet).
  void OnKeyBack();

  GameMode* curGameMode() const { return mCurGameMode.get(); }
  void SetCurGameMode(std::unique_ptr<GameMode> mode) { _OnGameModeChange(std::move(mode)); }

  // The user record of the login; none before the load-user answer.
  std::optional<Def::User> mUser;
  std::unique_ptr<PlayerManager> mPlayerManager;
  std::unique_ptr<FriendManager> mFriendManager;
  std::unique_ptr<MailManager> mMailManager;
  std::unique_ptr<GuildManager> mGuildManager;
  std::unique_ptr<ItemPackage> mPackage;
  std::unique_ptr<RoleQuestMgr> mQuestMgr;
  std::unique_ptr<LobbyFunctionOpenMgr> mLobbyFuncOpenMgr;
  std::unique_ptr<LoginMgr> mLoginMgr;
  std::unique_ptr<ReconnectMgr> mReconnectMgr;
  std::unique_ptr<BSNetwork> mBSNetwork;
  std::unique_ptr<ClientMsgHandler> mMsgHandler;
  // How the login scene opens after a return; nothing resets it.
  eReloginType mReloginType = eReloginType::none;

  static inline bool bIsCallingDisconnectAndReturnToLogin = false;

 private:
  // The mode of a scene row's type and category, with its scene object; none for the
  // combinations that have no mode.
  static std::unique_ptr<GameMode> _CreateMode(const Config::SceneBase::Item& row,
                                               const Msg::ChangeScene::Res& change_scene);
  void _LoadLogin();

  std::vector<std::function<void()>> mClears;
  std::unique_ptr<GameMode> mCurGameMode;
  // Replaced modes: one may be replaced from inside its own call, so it dies at the next update.
  std::vector<std::unique_ptr<GameMode>> mRetiredModes;
};
