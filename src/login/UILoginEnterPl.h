#pragma once
// The login panel of the login scene: the agreement toggle, the login buttons, the gate
// name and version, and the links to the agreement, the policy and the age notice. It
// forwards every choice to the current login view and keeps no login state; each handler
// does nothing without a login view. A form from the bundle "UILoginEnter.bytes", bound
// to its widgets by the template (widgets it lacks are skipped). Main thread.
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

namespace widgets {
class Button;
class Label;
class Toggle;
}  // namespace widgets

class UILoginEnterPl : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtCurZone;
  engine::Handle<widgets::Button> btnLogin;
  engine::Handle<widgets::Button> btnQQ;
  engine::Handle<widgets::Button> btnWechat;
  engine::Handle<widgets::Button> btnCSDK;
  engine::Handle<widgets::Button> btnFB;
  engine::Handle<engine::GameObject> goBtnChangeUser;
  engine::Handle<engine::GameObject> goBtnSelectZone;
  engine::Handle<widgets::Button> btnRepaire;
  engine::Handle<widgets::Label> txtVersion;
  engine::Handle<widgets::Toggle> agreementToggle;
  engine::Handle<widgets::Label> privacyPolicyLabel;
  engine::Handle<widgets::Label> userAgreementLabel;
  std::string Public_URL;

  void OnLoginBtn();
  void OnLoginQQ();
  void OnLoginWechat();
  void OnLoginCSDK();
  void OnLoginFB();
  void OnInputAccount();
  void OnSelGate();
  void OnBtnRepaire();
  void OnToggleValueChanged();
  void OnBtnPrivacyPolicy();
  void OnBtnUserAgreement();
  void OpenUrlWeb();
  void RefreshUIGate();
  void OnFirstEnter() {}

  // The buttons' and the toggle's bindings, by handler name.
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILoginEnterPl>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
};
