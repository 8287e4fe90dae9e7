#pragma once
// The login scene's view: server entry, role selection and creation panels. Stand-in until
// the login scene lands: a view object that whoever builds the login screen creates; while
// it lives it is the current view (Cur). The steps the response routing calls are virtual
// so that the real view can take them over. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Def/App.pb.h"
#include "Def/Role.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"

class UIRoleSelect {
 public:
  Def::Role CurSelCand;
  bool bActive = false;
};

class UIRoleCreate {
 public:
  virtual ~UIRoleCreate() = default;
  // Records the new role's id as the login's role and asks the server to make it current.
  virtual void OnRoleCreateSucc(const Def::Role& rb);
  bool bActive = false;
};

class UILogin {
 public:
  UILogin();
  virtual ~UILogin();
  UILogin(const UILogin&) = delete;
  UILogin& operator=(const UILogin&) = delete;

  static UILogin* Cur();

  // Keeps the list as the gate's servers; enters the first one, or with none shows text 781
  // and returns to login.
  virtual void OnRecvServers(const std::vector<Def::App>& lstServers);
  // Enters the first server with that idx: kept as the login's server, "Msg.SetServer.Req"
  // sent, wait overlay with text 780.
  virtual void DoEnterGS(int32_t idx);
  // Hands over to the login script ("Game.RequestConfig").
  virtual void OnSetServerOK();
  // Returns to login, logging the channel account out when it is logged in.
  virtual void OnSetServerFail();
  virtual void OnRecvCandidates(const Msg::GetCandidates::Res& /*res*/) {}
  // Starts the configuration request walk over the server's table list.
  virtual void OnRequestConf(std::shared_ptr<const Msg::GetConfig::Res> packres);
  virtual void OnDisconnect() {}
  // The role-selection or the role-creation panel is shown.
  bool IsConnectedState() const {
    return (mRoleSel && mRoleSel->bActive) || (mRoleCreate && mRoleCreate->bActive);
  }

  bool bActive = true;
  std::unique_ptr<UIRoleSelect> mRoleSel;
  std::unique_ptr<UIRoleCreate> mRoleCreate;

 private:
  static inline UILogin* sCur = nullptr;
};
