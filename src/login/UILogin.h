#pragma once
// The view of the scene "Login": from the start of the process (or a return to login) to
// the chosen role. Loads the configuration bundles and settings, runs the hot update,
// opens the base UI bundle and the Lua login object, downloads the gate list, waits for the
// SDK, logs in through the SDK, enters the first game server, runs the configuration walk,
// preloads the tables and base resources and opens role creation or selection. A component
// of the login scene; its routines (the configuration walk among them) end with it. Main
// thread only.
//
// The forms of the road are loaded once per visit from their templates in the UI bundles
// (login panel "UILoginEnter", role forms in "UILogin", the pagers) under the form anchor
// and shown and hidden through the form manager; a form whose bundle or template does not
// load is not shown (the loader logs why).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Def/App.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"
#include "login/UILoginEnterPl.h"
#include "login/UILoginLoadInfo.h"
#include "login/UIRoleCreate.h"
#include "login/UIRoleSelect.h"
#include "login/UIUserArgument.h"
#include "platform/engine/Object.h"
#include "ui/UIForm.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"

class UILuaNode;
namespace engine {
class AssetBundle;
}

// A form of the road is shown from its show until its hide.
inline bool FormShown(const UIForm* fr) { return fr && fr->eStatus() == UIForm::show; }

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
  engine::Handle<UILoginLoadInfo> mLoadInfo;
  engine::Handle<engine::GameObject> goBGModel;
  engine::Handle<UILuaNode> mScriptNode;
  engine::Handle<UIForm> m_CopyRightForm;
  engine::Handle<UIUserArgument> mArl;
  engine::Handle<UIPrivacyPolicy> mPp;
  static inline bool bAlreadyShowedBroadCast = false;

  // Fills the machine store from the machine bundle; set by the wiring (the store is in a
  // layer above the login road).
  static inline std::function<void(engine::AssetBundle&)> fnLoadMachineBundle;
  // After each load of the configuration bundles: the readers of their texts above the login.
  static inline std::function<void()> fnOnConfLoaded;

  virtual void OnRecvServers(const std::vector<Def::App>& lstServers);
  virtual void DoEnterGS(int32_t idx);
  virtual void OnSetServerOK();
  virtual void OnSetServerFail();
  virtual void OnRequestConf(std::shared_ptr<const Msg::GetConfig::Res> packres);
  virtual void OnRecvCandidates(const Msg::GetCandidates::Res& res);
  virtual void OnDisconnect();
  bool IsConnectedState() const;

  void DoLogin(const std::string& platform);
  void DoRepaire();
  void DoPolicy();
  void DoAgreement();
  void DoChangedPolicyState(bool value);
  void InvokeUIAccountInput();
  void InvokeUISelGate();
  void InvokeUIUserArgument();
  void ShowWarningTip();
  void ShowCurGate();
  void SelectCurGate(int32_t nGate);
  void InvokeUILoginEnter();
  void InvokeUIRoleSel();
  void ShowUICreateRole();
  void OnReturnFromRoleSel();
  void OnReturnFromServerSel();
  void HideTheCopyRight();
  void OnReDownloadGameZoneList(UIMessageBox::Message& msg);
  void OnConfirmUpdateClient(UIMessageBox::Message& msg);

  // Shows or hides a form of the road through the form manager (the view without one).
  void ShowLoginForm(UIForm* fr, bool bModal = false, const FunctionParamSet* fps = nullptr);
  void HideLoginForm(UIForm* fr);

  engine::Routine crDownloadGameZoneList();
  engine::Routine crShowUserAgreement();
  engine::Routine crShowPrivacyPolicy();
  engine::Routine crShowBroadcast();

  // Where the road stands, for the log and tests.
  std::string sStage;
  bool bLoginStopped = false;

 protected:
  void Start() override;
  void _OnDestroy() override;

 private:
  // The form `sRes` of the bundle `sBundle` under the form anchor, once; null when it does
  // not load or lacks its component (its object is then destroyed).
  template <class T>
  T* _LoadForm(const char* sBundle, const char* sRes);
  void _LoadConfigs();
  void _InitUILuaLoginScript();
  void _ShowLoadInfo(bool on);
  void _ShowProg(float prog, const std::string& txt);
  void _ShowProg(float prog);
  void _ShowBGModel(bool on);
  void StartReturnToLogin();
  bool StopIfSdkFailed();
  void SetStage(const std::string& s);
  engine::Routine crStartFirstEnterGame();
  engine::Routine crAutoUpdate();
  engine::Routine crEnsureServerAndPlatform();
  engine::Routine crPlatformInitialize();
  engine::Routine crLoadRes();
  engine::Routine crLoadResAndShowCreateRole();
  engine::Routine crShowSelectRole();
  engine::Routine crShowRoleCraete();
  engine::Routine crDisconnectAndWaitLogout();
  engine::Routine crLogOut();
  engine::Routine crShowAgeLimitUI();
};
