/*
 * Lets the player pick one of the login manager's candidate roles, delete it, or enter the game
 * with it. The choice lives in CurSelCand, a copy of the role: showing the form picks a default,
 * fills the rows and, a moment later in a coroutine, sets the toggles and displays the role, while
 * a click on a row goes straight to the display. A changed role list repeats choosing, filling and
 * displaying in that order. The template's widgets reach the handlers by name through
 * ReceiveMessage.
 */
#include "login/UIRoleSelect.h"

#include "Msg/DeleteRole.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/UILogin.h"
#include "login/UILoginSelRoleContent.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "script/LuaNotifier.h"
#include "script/ProtoLua.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

namespace {

// Without a current network manager the message is dropped and the caller gets no sign of it.
void Send(const std::string& name, const google::protobuf::MessageLite& msg) {
  if (NetworkManager* n = NetworkManager::Cur()) n->SendPack(name, msg);
}

void PlayUISound(const char* file, float volume) {
  if (PubAudioPlayer* p = PubAudioPlayer::GetCurrent()) p->PlaySound(file, volume, 1, PubAudioPlayer::ePubAudioType::ui2);
}

// Points at the login manager's own vector, so the pointer should not be kept across a change of
// the list. Null means there is no manager, which is distinct from an empty list.
const std::vector<Def::Role>* Candidates() {
  LoginMgr* lm = LoginMgr::Cur();
  return lm ? &lm->lstRoles : nullptr;
}

}  // namespace

void UIRoleSelect::RegisterFields(engine::ComponentTypeBuilder<UIRoleSelect>& b) {
  b.Field("uilstRoles", &UIRoleSelect::uilstRoles)
      .Field("grRoles", &UIRoleSelect::grRoles)
      .Field("btnBack", &UIRoleSelect::btnBack)
      .Field("btnStart", &UIRoleSelect::btnStart)
      .Field("plDeleteRole", &UIRoleSelect::plDeleteRole)
      .Field("ipString", &UIRoleSelect::ipString)
      .Field("roleName", &UIRoleSelect::roleName)
      .Field("txtNameLvl", &UIRoleSelect::txtNameLvl);
}

void UIRoleSelect::_OnShow(const FunctionParamSet* fps) {
  roleSeleclt = this;
  UIForm::_OnShow(fps);
  if (btnBack) btnBack->gameObject()->SetActive(true);
  // Made only while the handle is empty; _OnHide merely deactivates the scene, so later shows
  // switch the same one on again.
  if (!mMiniScene && fnCreateMiniScene) {
    mMiniScene = fnCreateMiniScene("UIMiniSceneRoleSelect");
    p3dCurPlayer = mMiniScene && fnPlayerViewOf ? fnPlayerViewOf(mMiniScene.Get()) : nullptr;
  }
  if (engine::Component* scene = mMiniScene.Get()) scene->gameObject()->SetActive(true);
  // OnSelectRoleAndStart disables this button, so each show has to enable it again.
  if (widgets::Button* b = btnStart.Get()) b->SetIsEnabled(true);
  if (engine::GameObject* go = plDeleteRole.Get()) go->SetActive(false);
  _ChooseDefault();
  _RefreshList();
  StartCoroutine(crShowRecord());
  // The label's text from the template doubles as the format of the delete prompt. It is saved
  // once, before OnDeleteRole can overwrite it with a role's name; later shows put the saved text
  // back.
  if (!bPromptTaken) {
    bPromptTaken = true;
    if (roleName) promptText = roleName->text();
  } else if (roleName) {
    roleName->SetText(promptText);
  }
  LoginMgr::LogRemote("LoginSelectRoleStart");
}

void UIRoleSelect::_OnHide() {
  UIForm::_OnHide();
  if (engine::Component* scene = mMiniScene.Get()) scene->gameObject()->SetActive(false);
  if (roleName) roleName->SetText(promptText);
}

engine::Routine UIRoleSelect::crShowRecord() {
  co_await engine::WaitForSeconds(0.01f);
  ShowRecordSelectRoleList();
}

// Resets first, so an empty list leaves no choice. With roles 5 and 8 and lLastRoleID 8 the choice
// is role 8; with lLastRoleID 3, which matches none, it is the front one, role 5.
void UIRoleSelect::_ChooseDefault() {
  CurSelCand.reset();
  const auto* roles = Candidates();
  if (!roles || roles->empty()) return;
  for (const Def::Role& r : *roles)
    if (r.id() == LoginMgr::Cur()->lLastRoleID) {
      CurSelCand = r;
      return;
    }
  CurSelCand = roles->front();
}

void UIRoleSelect::_RefreshList() {
  UIList* list = uilstRoles.Get();
  const auto* roles = Candidates();
  if (!list || !roles) return;
  const int count = static_cast<int>(roles->size());
  // The creation slot exists only below the limit. If nMaxRoles were 4, three roles would give
  // four rows with the slot at index 3, and four roles would give four rows without a slot.
  const bool slot = count < ClientSettings::nMaxRoles;
  list->Duplicate(count + (slot ? 1 : 0));
  for (int i = 0; i < count; ++i)
    if (auto* row = dynamic_cast<UILoginSelRoleContent*>(list->At(i))) row->ShowRole((*roles)[size_t(i)], i);
  if (slot)
    if (auto* row = dynamic_cast<UILoginSelRoleContent*>(list->At(count))) row->ShowCreateRole(count);
  if (UIWidgetRepositioner* g = grRoles.Get()) g->Reposition();
}

// Brings toggles and model in line with CurSelCand. It compares against the role stored in each
// row, so _RefreshList must have filled the rows before.
void UIRoleSelect::ShowRecordSelectRoleList() {
  if (!CurSelCand) return;
  if (UIList* list = uilstRoles.Get())
    for (int i = 0; i < list->ActiveCount(); ++i) {
      auto* row = dynamic_cast<UILoginSelRoleContent*>(list->At(i));
      auto* tg = row ? row->GetComponent<widgets::Toggle>() : nullptr;
      if (!tg) continue;
      // A row without a role is switched off like the rows with another id.
      tg->Set(row->mRolePub && row->mRolePub->id() == CurSelCand->id(), false);
    }
  _ShowRole(CurSelCand);
}

void UIRoleSelect::OnSelRole() {
  widgets::Toggle* cur = widgets::Toggle::current();
  // The radio group also switches the previous row off; only the row switched on counts.
  if (!cur || !cur->value()) return;
  auto* row = cur->GetComponent<UILoginSelRoleContent>();
  // A row that carries no role leaves the former choice in place, and that one is shown again.
  if (row && row->mRolePub) CurSelCand = row->mRolePub;
  _ShowRole(CurSelCand);
  PlayUISound("ui/GachaItem", 0.5f);
}

void UIRoleSelect::_ShowRole(const std::optional<Def::Role>& role) {
  engine::Component* view = p3dCurPlayer.Get();
  // Class 0 counts as nothing to show. Leaving here also keeps the old name label, since the label
  // is set further down.
  if (!role || !view || role->cls() == 0) return;
  // Each shown role starts at 90 degrees, so a turn dragged on the previous role does not carry
  // over.
  fRoleRotate = 90;
  if (fnShowRole) fnShowRole(view, *role);
  if (fnRotateView) fnRotateView(view, fRoleRotate);
  const std::string line = TextFormat::Format("Lv{0} {1}", role->lvl(), role->name());
  if (widgets::Label* l = txtNameLvl.Get()) l->SetText(line);
  LogMgr::Log(LogMgr::LOG_UI, "role selection: showing " + line);
}

void UIRoleSelect::OnRoleDrag(float voffset_x, float) {
  if (engine().app().screenWidth <= 0) return;  // no screen to drag across
  // A drag across the whole screen width is one full turn against the drag's sign. On a screen
  // 1920 wide, an offset of 480 gives 480 / 1920 * -360 = -90, turning the view from 90 to 0.
  fRoleRotate += voffset_x / static_cast<float>(engine().app().screenWidth) * -360.0f;
  if (engine::Component* view = p3dCurPlayer.Get(); view && fnRotateView) fnRotateView(view, fRoleRotate);
}

void UIRoleSelect::OnSelectRoleAndStart() {
  if (!CurSelCand || CurSelCand->id() == 0) return;
  // The copy keeps the id the same through the whole method, even if something called on the way
  // changes CurSelCand.
  const Def::Role role = *CurSelCand;
  ScriptInterface::LuaNotifier::Instance().OnRequestEnterGame(role);
  // Also sets the id that _ChooseDefault looks for, so the next default choice is this role.
  if (LoginMgr* lm = LoginMgr::Cur()) lm->lRoleID = lm->lLastRoleID = role.id();
  Msg::SetCurrentRole::Req req;
  req.set_id(role.id());
  Send("Msg.SetCurrentRole.Req", req);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(814));
  PlayUISound("ui/ring4", 0.15f);
  StartCoroutine(crWaitMainRole());
  // Blocks a second start request; the button stays disabled until the form is shown again.
  if (widgets::Button* b = btnStart.Get()) b->SetIsEnabled(false);
  LoginMgr::LogRemote("LoginSelectRoleBtn");
  if (UILogin* ui = UILogin::Cur()) ui->sStage = "role chosen";
  LogMgr::Log(LogMgr::LOG_SYSTEM, "login: starting with role " + std::to_string(role.id()));
}

// Polls every 0.05 seconds for the main role. The server is added to the record only after the
// loop, so a start that never yields a main role leaves no entry.
engine::Routine UIRoleSelect::crWaitMainRole() {
  co_await engine::WaitForSeconds(0.05f);
  while (!LoginMgr::HasMainRole()) {
    LoginFeedback::ShowWaitBlock(GameLang::GetText(817));
    co_await engine::WaitForSeconds(0.05f);
  }
  if (const auto& gate = GameServerMgr::Instance().mCurGate) LoginMgr::AddGSToRecord(gate->id);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(818));
  co_await engine::WaitForSeconds(0.3f);
}

// Only opens the confirmation panel; the request goes out from OnConfirmDelRole.
void UIRoleSelect::OnDeleteRole() {
  if (!CurSelCand) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(1147));
    return;
  }
  if (engine::GameObject* go = plDeleteRole.Get()) go->SetActive(true);
  if (!roleName) return;
  try {
    // With the prompt "Delete {0}?" and a role named Hero the label reads "Delete Hero?".
    roleName->SetText(TextFormat::Format(promptText, CurSelCand->name()));
  } catch (const std::exception& e) {
    // A prompt of the template that is no format: shown as it is.
    LogMgr::LogWarning(LogMgr::LOG_UI, std::string("delete prompt: ") + e.what());
    roleName->SetText(promptText);
  }
}

void UIRoleSelect::OnConfirmDelRole() {
  const std::string typed = ipString ? ipString->value() : std::string();
  // The typed text must equal text 812 exactly. On a mismatch the panel stays open with the input
  // kept, so the player can correct it.
  if (typed != GameLang::GetText(812)) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(813));
    return;
  }
  if (CurSelCand) {
    Msg::DeleteRole::Req req;
    req.set_id(CurSelCand->id());
    Send("Msg.DeleteRole.Req", req);
  }
  OnCancelDeleteRole();
}

void UIRoleSelect::OnCancelDeleteRole() {
  if (engine::GameObject* go = plDeleteRole.Get()) go->SetActive(false);
  // Emptied so that the confirmation word has to be typed anew for the next deletion.
  if (widgets::InputField* inp = ipString.Get()) inp->SetValue("");
}

void UIRoleSelect::OnBtnCreateRole() {
  const auto* roles = Candidates();
  // Same limit as the creation slot in _RefreshList, checked again before the creation form opens.
  if (roles && static_cast<int32_t>(roles->size()) >= ClientSettings::nMaxRoles) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(815));
    return;
  }
  if (UILogin* ui = UILogin::Cur()) ui->ShowUICreateRole();
}

void UIRoleSelect::OnBack() {
  UILogin* ui = UILogin::Cur();
  if (!ui || !ui->bActive) return;
  ui->HideLoginForm(this);
  ui->OnReturnFromRoleSel();
}

void UIRoleSelect::OnRoleListUpdate() {
  const auto* roles = Candidates();
  if (CurSelCand && roles) {
    bool found = false;
    for (const Def::Role& r : *roles) found = found || r.id() == CurSelCand->id();
    if (!found) CurSelCand.reset();
  }
  _ChooseDefault();
  // Rows first, then the toggles, which are matched against the roles held by the rows.
  _RefreshList();
  ShowRecordSelectRoleList();
}

bool UIRoleSelect::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  using Handler = void (UIRoleSelect::*)();
  // These names are the contract with the template: renaming an entry cuts off the widgets that
  // send it.
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnSelRole", &UIRoleSelect::OnSelRole},
      {"OnSelectRoleAndStart", &UIRoleSelect::OnSelectRoleAndStart},
      {"OnDeleteRole", &UIRoleSelect::OnDeleteRole},
      {"OnConfirmDelRole", &UIRoleSelect::OnConfirmDelRole},
      {"OnCancelDeleteRole", &UIRoleSelect::OnCancelDeleteRole},
      {"OnBtnCreateRole", &UIRoleSelect::OnBtnCreateRole},
      {"OnBack", &UIRoleSelect::OnBack},
  };
  // Kept out of the table because it takes the drag offset; a message without a vector counts as a
  // zero offset and turns nothing.
  if (name == "OnRoleDrag") {
    const engine::Vector2 d = widgets::ArgOr(arg, engine::Vector2{});
    OnRoleDrag(d.x, d.y);
    return true;
  }
  for (const auto& [n, fn] : kHandlers)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  return false;
}
