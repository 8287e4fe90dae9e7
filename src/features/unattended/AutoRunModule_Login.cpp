#include <string>

#include "core/ClientSettings.h"
#include "features/unattended/AutoRunLogger.h"
#include "features/unattended/AutoRunModule.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/UILogin.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/InputField.h"

namespace {
// The login view lives in the login scene, the one after the start-up scene.
constexpr const char* kLoginScene = "Login";
}  // namespace

void AutoRunModule_Login::DoUpdate() {
  if (ActiveSceneName() != kLoginScene) {
    state = eState::idle;
    return;
  }
  UILogin* ui = LoginMgr::UI();
  if (!ui) return;
  AutoRunLogger* log = Logger();
  const std::string name = ClientSettings::mFlags.GetS("Name");
  switch (state) {
    case eState::idle:
      // The login needs the gate list and the SDK: the login panel shows once both are in.
      // Back at role selection (a return from the town) the panel is never made.
      if (!FormShown(ui->mEnterPl.Get()) && !FormShown(ui->mRoleSel.Get())) return;
      if (name.empty()) {
        state = eState::error;
        LoginFeedback::ShowErrorMsg("AutoRun name == null");
        return;
      }
      if (FormShown(ui->mEnterPl.Get())) {
        if (engine::Engine* eng = engine::Engine::Current()) {
          eng->prefs().SetString("LoginName", name);
          eng->prefs().Save();
        }
        ui->DoLogin("");
      }
      state = eState::login;
      if (log) log->LogTime("Enter UILogin -------");
      return;
    case eState::login:
      if (UIRoleSelect* sel = ui->mRoleSel.Get(); FormShown(sel)) {
        sel->OnSelectRoleAndStart();
        state = eState::rolesel;
        if (log) log->LogTime("Enter Select role -----------");
      } else if (UIRoleCreate* create = ui->mRoleCreate.Get(); FormShown(create)) {
        create->OnRandomName();
        if (widgets::InputField* inp = create->inpName.Get()) inp->SetDefaultText(inp->defaultText() + name);
        create->OnBtnCreateRole();
        if (log) log->LogTime("Enter create role -----------");
      }
      return;
    default:
      return;
  }
}
