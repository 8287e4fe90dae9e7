#pragma once
// The view of the scene "Login": from the start of the process (or a return to login) to
// the chosen role. Loads the configuration bundles and settings, runs the hot update,
// downloads the gate list, waits for the SDK, logs in through the SDK, enters the first
// game server, starts the configuration delivery and opens role creation or selection.
// A component of the login scene; its routines end with the scene. Main thread only.
//
// The forms of the road (login panel, role creation, role selection) are kept to the state
// and actions the road needs; their widgets come with the form framework.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Def/App.pb.h"
#include "Def/Role.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"
#include "login/UIUserArgument.h"
#include "platform/engine/Component.h"

class UILogin;

// The login panel: agreement toggle, login button, gate name.
class UILoginEnterPl {
 public:
  bool bActive = false;
  bool btnLoginEnabled = true;
  bool agreementToggle = false;
  std::string txtCurZone;
  std::string txtVersion;
  void _OnShow();
  void OnLoginBtn();
  void OnToggleValueChanged(bool value);
  void RefreshUIGate();
};

// Role creation: class, name checks and the creation request.
class UIRoleCreate {
 public:
  virtual ~UIRoleCreate() = default;
  bool bActive = false;
  int32_t nSelClassID = 101;
  std::string inpName;         // typed text
  std::string inpPlaceholder;  // generated name
  void _OnShow();
  void OnSelRole(int32_t index);
  void OnRandomName();
  // False with the refusal shown as a HUD error; true when the request went out.
  bool OnBtnCreateRole();
  void SendCreateRole(const std::string& sName, int32_t cls);
  virtual void OnRoleCreateSucc(const Def::Role& role);
};

// Role selection: the candidates with the default choice, start and the new-role slot.
class UIRoleSelect {
 public:
  bool bActive = false;
  bool btnStartEnabled = true;
  std::optional<Def::Role> CurSelCand;
  // Items shown: the candidates' ids, 0 for the new-role slot.
  std::vector<int64_t> lstItems;
  void _OnShow();
  void ChooseDefault();
  void RefreshList();
  void OnSelRole(size_t item);
  void OnSelectRoleAndStart();
  void OnBtnCreateRole();
  void OnRoleListUpdate();
  void OnRoleCreateSucc(const Def::Role& role) { CurSelCand = role; }
  // Deleting: the panel, the typed confirmation word, the request.
  bool plDeleteRole = false;
  std::string ipString;
  void OnDeleteRole();
  void OnConfirmDelRole();
  void OnCancelDeleteRole();
};

class UILogin : public engine::Component {
 public:
  UILogin();
  ~UILogin() override;
  static UILogin* Cur();
  // The view takes part (Client and reconnect manager read it).
  bool bActive = true;

  std::unique_ptr<UILoginEnterPl> mEnterPl;
  std::unique_ptr<UIRoleSelect> mRoleSel;
  std::unique_ptr<UIRoleCreate> mRoleCreate;
  std::unique_ptr<UIUserArgument> mArl;
  std::unique_ptr<UIPrivacyPolicy> mPp;
  static inline bool bAlreadyShowedBroadCast = false;

  // Load progress of the preload (the load-info bar).
  float fLoadProg = 0;
  std::string sLoadText;
  bool bLoadInfoShown = false;

  // Headless runs act for the player: agree and press login, create a role with this
  // name (or the generated one when empty) or start the preselected role.
  static inline bool bAutoPlay = false;
  static inline bool bAutoLoggedIn = false;  // the player logs in by itself once per process
  static inline std::string sAutoRoleName = "Hero";

  virtual void OnRecvServers(const std::vector<Def::App>& lstServers);
  virtual void DoEnterGS(int32_t idx);
  virtual void OnSetServerOK();
  virtual void OnSetServerFail();
  virtual void OnRequestConf(std::shared_ptr<const Msg::GetConfig::Res> packres);
  virtual void OnRecvCandidates(const Msg::GetCandidates::Res& res);
  virtual void OnDisconnect();
  bool IsConnectedState() const;

  void DoLogin(const std::string& platform);
  void ShowWarningTip();
  void DoChangedPolicyState(bool value);
  void DoPolicy();
  void InvokeUIUserArgument();
  void ShowCurGate();
  void SelectCurGate(int32_t nGate);
  void InvokeUILoginEnter();
  void InvokeUIRoleSel();
  void ShowUICreateRole();
  void OnReturnFromRoleSel();
  void ShowProg(float prog, const std::string& txt);

  // Where the road stands, for the log and tests.
  std::string sStage;
  bool bLoginStopped = false;

  engine::Routine crDownloadGameZoneList();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _LoadConfigs();
  void StartReturnToLogin();
  void SetStage(const std::string& s);
  engine::Routine crStartFirstEnterGame();
  engine::Routine crAutoUpdate();
  engine::Routine crPlatformInitialize();
  engine::Routine crLoadRes();
  engine::Routine crLoadResAndShowCreateRole();
  engine::Routine crShowSelectRole();
  engine::Routine crShowRoleCraete();
  engine::Routine crAutoAct();
  engine::RoutineHandle mConfRoutine;
};
