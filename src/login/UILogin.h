#pragma once
// The view of the scene "Login": from the start of the process (or a return to login) to
// the chosen role. Loads the configuration bundles and settings, runs the hot update,
// downloads the gate list, waits for the SDK, logs in through the SDK, enters the first
// game server, starts the configuration delivery and opens role creation or selection.
// A component of the login scene; its routines end with the scene. Main thread only.
//
// The forms of the road (login panel, role creation, role selection, the pagers) are forms
// made once per visit under the form anchor and shown and hidden through the form manager.
// They are kept to the state and actions the road needs until they have their widgets.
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
#include "platform/engine/Object.h"
#include "ui/UIForm.h"
#include "ui/UIView.h"

class UILogin;

// A form of the road is shown from its show until its hide.
inline bool FormShown(const UIForm* fr) { return fr && fr->eStatus() == UIForm::show; }

// The login panel: agreement toggle, login button, gate name.
class UILoginEnterPl : public UIForm {
 public:
  bool btnLoginEnabled = true;
  bool agreementToggle = false;
  std::string txtCurZone;
  std::string txtVersion;
  void _OnShow(const FunctionParamSet* fps = nullptr) override;
  void OnLoginBtn();
  void OnToggleValueChanged(bool value);
  void RefreshUIGate();
};

// Role creation: class, name checks and the creation request.
class UIRoleCreate : public UIForm {
 public:
  int32_t nSelClassID = 101;
  std::string inpName;         // typed text
  std::string inpPlaceholder;  // generated name
  void _OnShow(const FunctionParamSet* fps = nullptr) override;
  void OnSelRole(int32_t index);
  void OnRandomName();
  // False with the refusal shown as a HUD error; true when the request went out.
  bool OnBtnCreateRole();
  void SendCreateRole(const std::string& sName, int32_t cls);
  virtual void OnRoleCreateSucc(const Def::Role& role);
};

// Role selection: the candidates with the default choice, start and the new-role slot.
class UIRoleSelect : public UIForm {
 public:
  bool btnStartEnabled = true;
  std::optional<Def::Role> CurSelCand;
  // Items shown: the candidates' ids, 0 for the new-role slot.
  std::vector<int64_t> lstItems;
  void _OnShow(const FunctionParamSet* fps = nullptr) override;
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

class UILogin : public UIView {
 public:
  UILogin();
  ~UILogin() override;
  static UILogin* Cur();
  // The view takes part (Client and reconnect manager read it).
  bool bActive = true;

  // Made on first use in each visit; their objects live under the form anchor.
  engine::Handle<UILoginEnterPl> mEnterPl;
  engine::Handle<UIRoleSelect> mRoleSel;
  engine::Handle<UIRoleCreate> mRoleCreate;
  engine::Handle<UIUserArgument> mArl;
  engine::Handle<UIPrivacyPolicy> mPp;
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
  void _OnDestroy() override;

 private:
  // The form named `name` under the form anchor (the view's object without one).
  template <class T>
  T* MakeForm(const char* name);
  void ShowLoginForm(UIForm* fr);
  void HideLoginForm(UIForm* fr);
  void _LoadConfigs();
  bool StopIfSdkFailed();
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
