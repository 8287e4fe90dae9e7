#pragma once
// The state of one login to a game server, from the SDK's account to the chosen role:
// connects the link to the current gate, sends "Msg.Login.Req", reacts to the link's
// events and the login answers, keeps the candidates, the chosen server and the record of
// the three gates used last. One per process (made by the client, second link listener);
// never destroyed, not cleared on a return to login. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Def/App.pb.h"
#include "Def/Item.pb.h"
#include "Def/Quest.pb.h"
#include "Def/Role.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "net/NetworkManager.h"

class UILogin;

class LoginMgr : public NetworkManager::Listener {
 public:
  // On the process's game link.
  LoginMgr();
  explicit LoginMgr(NetworkManager* net);
  ~LoginMgr() override;
  LoginMgr(const LoginMgr&) = delete;
  LoginMgr& operator=(const LoginMgr&) = delete;

  // The process's login manager, or null before the client made it.
  static LoginMgr* Cur();
  // The current login view, or none outside the login scene.
  static UILogin* UI();

  std::string sUserName;
  std::string sLoginName;
  std::string sLoginParam;
  int64_t lRoleID = 0;
  int32_t lSceneID = 0;
  bool bServerFull = false;
  std::vector<Def::Role> lstRoles;
  int64_t lLastRoleID = 0;
  std::optional<Def::App> mCurGameServer;

  void OnPlatformLoginSucc(const std::string& id, const std::string& json);
  void OnNetworkEvent(NetworkManager::NetworkEvent nEvent) override;
  void LoginToGS() { _SendLoginReq(false); }
  void _SendLoginReq(bool bIsRelogin);
  // The login request alone, as the busy server's answer has it sent again; false without a
  // gate or a link.
  bool _SendLoginPack();
  // The login answer by its code (the response router hands it over).
  void OnRecvLogin(const Msg::Login::Res& res);
  void OnLoginOK(const Msg::Login::Res& res) { sUserName = res.user(); }
  void OnRecvCandidates(const Msg::GetCandidates::Res& res);
  void UpdateCandidate(const Def::Role& role);
  void OnRecvSetCurrentRole(const Msg::SetCurrentRole::Res& res);
  static void AddGSToRecord(int32_t id);

  int32_t nLoginSent = 0;

  // The client's parts the login reaches (response error path, return to login, back key,
  // reconnect state, main role), assigned by the process wiring; unset, nothing happens.
  static inline std::function<void(const std::string&, int32_t)> OnRecvErrorCode;
  static inline std::function<void()> OnReturnToLogin;
  static inline std::function<void()> OnKeyBack;
  static inline std::function<bool()> IsReconnecting;
  // Whether the next town entry is the first since login (the town's flag).
  static inline std::function<bool()> IsFirstEnterLobby;
  // Makes a role the main role afresh: clears the current role data, removes a character
  // of that id, spawns the main role from the record.
  static inline std::function<void(const Def::Role&)> SetMainRole;
  // The main role's id, 0 without a main role.
  static inline std::function<int64_t()> MainRoleID;
  // The item and quest records of the current-role answer, to their owners.
  static inline std::function<void(const Def::Item&)> MainRoleUpdateItem;
  static inline std::function<void(const Def::Quest&)> AddUpdateQuest;
  // How the login scene opens after a return (Client.mReloginType): 0 none, 1 relogin,
  // 2 role selection.
  static constexpr int RELOGIN_SELECTROLE = 2;
  static inline std::function<int()> GetReloginType;
  // Through the hooks above.
  static void ReportErrorCode(const std::string& context, int32_t code);
  static void ReturnToLogin();
  static void KeyBack();
  static bool HasMainRole() { return MainRoleID && MainRoleID() != 0; }
  static int ReloginType() { return GetReloginType ? GetReloginType() : 0; }
  // Scripts: "Login.LogRemote" and the like; unset calls the script host.
  static void LogRemote(const std::string& key, const std::string& arg = {});

 private:
  NetworkManager* mNet;
};
