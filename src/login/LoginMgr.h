#pragma once
// Login state of the process: the channel account, the role list and the chosen server;
// the second listener of the game link, which sends the login request once connected.
// Constructed once by the client. Stand-in until the login scene lands: the fields and
// operations the client core uses. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Def/App.pb.h"
#include "Def/Role.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "net/NetworkManager.h"

class UILogin;

class LoginMgr : public NetworkManager::Listener {
 public:
  LoginMgr();
  ~LoginMgr() override;
  LoginMgr(const LoginMgr&) = delete;
  LoginMgr& operator=(const LoginMgr&) = delete;

  // The current login view, or none outside the login scene.
  static UILogin* UI();

  void OnLoginOK(const Msg::Login::Res& res);
  void OnRecvCandidates(const Msg::GetCandidates::Res& res);
  // For an answer with code 0: a new or different role becomes the main role.
  void OnRecvSetCurrentRole(const Msg::SetCurrentRole::Res& res);
  // Replaces the list entry with the record's id; nothing when there is none.
  void UpdateCandidate(const Def::Role& role);
  void OnNetworkEvent(NetworkManager::NetworkEvent nEvent) override;

  std::string sUserName;
  std::string sLoginName;   // the channel account id
  std::string sLoginParam;  // the channel's login parameters
  std::vector<Def::Role> lstRoles;
  int64_t lLastRoleID = 0;
  int64_t lRoleID = 0;
  bool bServerFull = false;
  std::optional<Def::App> mCurGameServer;
};
