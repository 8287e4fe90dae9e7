/*
 * Connects the login panel's widgets to the current login view. Messages from the widgets arrive
 * by name in ReceiveMessage, which runs the matching handler, and the handler looks up the view
 * anew and passes the choice on. _OnShow puts the panel back into its starting state on each show,
 * including the login button that OnLoginBtn disables.
 */
#include "login/UILoginEnterPl.h"

#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "login/GameServerMgr.h"
#include "login/PlatformInterface.h"
#include "login/UILogin.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"

// The strings are the keys by which the template's widgets reach these fields, so a string changed
// only here leaves its field unbound.
void UILoginEnterPl::RegisterFields(engine::ComponentTypeBuilder<UILoginEnterPl>& b) {
  b.Field("txtCurZone", &UILoginEnterPl::txtCurZone)
      .Field("btnLogin", &UILoginEnterPl::btnLogin)
      .Field("btnQQ", &UILoginEnterPl::btnQQ)
      .Field("btnWechat", &UILoginEnterPl::btnWechat)
      .Field("btnCSDK", &UILoginEnterPl::btnCSDK)
      .Field("btnFB", &UILoginEnterPl::btnFB)
      .Field("goBtnChangeUser", &UILoginEnterPl::goBtnChangeUser)
      .Field("goBtnSelectZone", &UILoginEnterPl::goBtnSelectZone)
      .Field("btnRepaire", &UILoginEnterPl::btnRepaire)
      .Field("txtVersion", &UILoginEnterPl::txtVersion)
      .Field("agreementToggle", &UILoginEnterPl::agreementToggle)
      .Field("privacyPolicyLabel", &UILoginEnterPl::privacyPolicyLabel)
      .Field("userAgreementLabel", &UILoginEnterPl::userAgreementLabel)
      .Field("Public_URL", &UILoginEnterPl::Public_URL);
}

// Hides the change-user object and the four platform buttons, leaving btnLogin as the login button
// on show.
void UILoginEnterPl::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (widgets::Button* b = btnLogin.Get()) b->SetIsEnabled(true);
  if (widgets::Button* b = btnRepaire.Get()) b->SetIsEnabled(true);
  if (engine::GameObject* go = goBtnChangeUser.Get()) go->SetActive(false);
  for (const auto* h : {&btnCSDK, &btnFB, &btnQQ, &btnWechat}) FormKit::Show(h->Get(), false);
  FormKit::Show(btnLogin, true);
  if (widgets::Label* l = txtVersion.Get()) l->SetText("v" + PlatformInterface::VersionName());
  RefreshUIGate();
  // Both keys fall back to 0, so with nothing stored isFirstSetup becomes 1 and the toggle starts
  // off; only a stored 1 for AgreedToTerms switches it on.
  auto& prefs = engine().prefs();
  if (prefs.GetInt("isFirstSetup", 0) == 0) prefs.SetInt("isFirstSetup", 1);
  // Silently: showing the stored choice is no change of it.
  if (widgets::Toggle* t = agreementToggle.Get()) t->Set(prefs.GetInt("AgreedToTerms", 0) == 1, false);
}

// A missing toggle counts as no agreement. The button is disabled only after that check, so a
// refused press can be repeated, and before DoLogin, so a second press cannot start another login.
void UILoginEnterPl::OnLoginBtn() {
  UILogin* ui = UILogin::Cur();
  if (!ui) return;
  if (!agreementToggle || !agreementToggle->value()) {
    ui->ShowWarningTip();
    return;
  }
  // Enabled again the next time the panel shows.
  if (widgets::Button* b = btnLogin.Get()) b->SetIsEnabled(false);
  ui->DoLogin("");
}

// The platform string is passed on exactly as written, and its case differs between these
// handlers: "QQ" and "WECHAT", but "csdk" and "facebook".
void UILoginEnterPl::OnLoginQQ() {
  if (UILogin* ui = UILogin::Cur()) ui->DoLogin("QQ");
}
void UILoginEnterPl::OnLoginWechat() {
  if (UILogin* ui = UILogin::Cur()) ui->DoLogin("WECHAT");
}
void UILoginEnterPl::OnLoginCSDK() {
  if (UILogin* ui = UILogin::Cur()) ui->DoLogin("csdk");
}
void UILoginEnterPl::OnLoginFB() {
  if (UILogin* ui = UILogin::Cur()) ui->DoLogin("facebook");
}

void UILoginEnterPl::OnInputAccount() {
  if (UILogin* ui = UILogin::Cur()) ui->InvokeUIAccountInput();
}

void UILoginEnterPl::OnSelGate() {
  if (UILogin* ui = UILogin::Cur()) ui->InvokeUISelGate();
  else LogMgr::LogError(LogMgr::LOG_UI, "UILogin.Cur = null");
}

void UILoginEnterPl::OnBtnRepaire() {
  if (UILogin* ui = UILogin::Cur()) ui->DoRepaire();
}

// Runs for changes made on the panel; the silent Set in _OnShow does not lead here.
void UILoginEnterPl::OnToggleValueChanged() {
  if (UILogin* ui = UILogin::Cur(); ui && agreementToggle) ui->DoChangedPolicyState(agreementToggle->value());
}

void UILoginEnterPl::OnBtnPrivacyPolicy() {
  if (UILogin* ui = UILogin::Cur()) ui->DoPolicy();
}

// Started on the view and not on this form, so the routine belongs to the view and ends with it.
void UILoginEnterPl::OnBtnUserAgreement() {
  if (UILogin* ui = UILogin::Cur()) ui->StartCoroutine(ui->crShowUserAgreement());
}

void UILoginEnterPl::OpenUrlWeb() {
  if (UILogin::Cur()) engine().OpenURL(Public_URL);
}

// Shows text 800 while no gate is chosen. The label does not follow mCurGate by itself, so call
// this after the gate changes.
void UILoginEnterPl::RefreshUIGate() {
  if (!txtCurZone) return;
  const auto& g = GameServerMgr::Instance().mCurGate;
  txtCurZone->SetText(g ? g->name : GameLang::GetText(800));
}

bool UILoginEnterPl::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  using Handler = void (UILoginEnterPl::*)();
  // A handler missing from this table cannot be reached by message, even if the template names it.
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnLoginBtn", &UILoginEnterPl::OnLoginBtn},
      {"OnLoginQQ", &UILoginEnterPl::OnLoginQQ},
      {"OnLoginWechat", &UILoginEnterPl::OnLoginWechat},
      {"OnLoginCSDK", &UILoginEnterPl::OnLoginCSDK},
      {"OnLoginFB", &UILoginEnterPl::OnLoginFB},
      {"OnInputAccount", &UILoginEnterPl::OnInputAccount},
      {"OnSelGate", &UILoginEnterPl::OnSelGate},
      {"OnBtnRepaire", &UILoginEnterPl::OnBtnRepaire},
      {"OnToggleValueChanged", &UILoginEnterPl::OnToggleValueChanged},
      {"OnBtnPrivacyPolicy", &UILoginEnterPl::OnBtnPrivacyPolicy},
      {"OnBtnUserAgreement", &UILoginEnterPl::OnBtnUserAgreement},
      {"OpenUrlWeb", &UILoginEnterPl::OpenUrlWeb},
      {"OnFirstEnter", &UILoginEnterPl::OnFirstEnter},
  };
  for (const auto& [n, fn] : kHandlers)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  // An unknown name is reported to the caller as not handled.
  return false;
}
