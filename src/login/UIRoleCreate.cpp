/*
 * Runs the role creation form, from choosing a class and name to waiting for the main role. The
 * class toggles set nSelClassID, which decides the kind of generated name, the movie and the class
 * sent to the server. OnBtnCreateRole checks the name and sends the request; OnRoleCreateSucc then
 * makes the new role current and starts the wait. Name lengths are counted in UTF-16 units
 * throughout, although the strings are UTF-8.
 */
#include "login/UIRoleCreate.h"

#include "Msg/CreateRole.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMovie.h"
#include "login/LoginMgr.h"
#include "login/RoleNameGen.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Toggle.h"

namespace {

// Without a network manager the message is dropped and the caller is not told.
void Send(const std::string& name, const google::protobuf::MessageLite& msg) {
  if (NetworkManager* n = NetworkManager::Cur()) n->SendPack(name, msg);
}

// The longest start of `s` of at most `units` UTF-16 units.
std::string CutToUnits(const std::string& s, size_t units) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Continuation bytes add nothing, so a cut falls only on the first byte of a character and
    // never splits one.
    if ((c & 0xC0) == 0x80) continue;
    size_t w = c >= 0xF0 ? 2 : 1;
    // With a limit of 7, six ASCII letters and an emoji make 6 + 2 = 8, so the result is the six
    // letters alone.
    if (n + w > units) return s.substr(0, i);
    n += w;
  }
  return s;
}

}  // namespace

void UIRoleCreate::RegisterFields(engine::ComponentTypeBuilder<UIRoleCreate>& b) {
  b.Field("inpName", &UIRoleCreate::inpName)
      .Field("tggProfession", &UIRoleCreate::tggProfession)
      .Field("btnCreateRole", &UIRoleCreate::btnCreateRole);
}

// Counts one unit per character and two for those of four UTF-8 bytes, which need a surrogate
// pair: "a", "é" and an emoji are 7 bytes but 4 units. CutToUnits must count the same way.
size_t UIRoleCreate::NameUnits(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

std::vector<widgets::Toggle*> UIRoleCreate::_ClassToggles() const {
  engine::GameObject* root = tggProfession.Get();
  return root ? root->GetComponentsInChildren<widgets::Toggle>(true) : std::vector<widgets::Toggle*>{};
}

// The class is reset before OnRandomName, which reads it to choose the kind of name.
void UIRoleCreate::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  nSelClassID = 101;
  // The first class, chosen without a change notice.
  const auto toggles = _ClassToggles();
  for (size_t i = 0; i < toggles.size(); ++i) toggles[i]->Set(i == 0, false);
  OnRandomName();
  LoginMgr::LogRemote("LoginCreateRoleStart");
}

// The class id comes from the toggle's place in the list, so the third toggle gives 103.
// Reordering the toggles under tggProfession changes which class is sent.
void UIRoleCreate::OnSelRole() {
  widgets::Toggle* cur = widgets::Toggle::current();
  // Switching a class on also switches the previous one off; only the new one counts.
  if (!cur || !cur->value()) return;
  const auto toggles = _ClassToggles();
  for (size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i] == cur) nSelClassID = 101 + static_cast<int32_t>(i);
}

// The generated name becomes the default text and the typed value is emptied; OnBtnCreateRole
// falls back to that default when nothing is typed.
void UIRoleCreate::OnRandomName() {
  widgets::InputField* inp = inpName.Get();
  if (!inp) return;
  inp->SetValue("");
  // Class 102 takes the female names.
  inp->SetDefaultText(RoleNameGen::Instance().GenName(nSelClassID != 102));
}

// A name of exactly nMaxTyped units passes; a longer one is cut to fit and the player is told.
void UIRoleCreate::OnConfirmName() {
  widgets::InputField* inp = inpName.Get();
  if (!inp || NameUnits(inp->value()) <= nMaxTyped) return;
  inp->SetValue(CutToUnits(inp->value(), nMaxTyped));
  LoginFeedback::ShowErrorMsg(GameLang::GetText(809));
}

// True means the checks passed and the request was handed to Send, not that the role exists. A
// generated name goes through the same checks as a typed one.
bool UIRoleCreate::OnBtnCreateRole() {
  widgets::InputField* inp = inpName.Get();
  if (!inp) return false;
  const std::string name = inp->value().empty() ? inp->defaultText() : inp->value();
  const size_t n = NameUnits(name);
  int refusal = 0;
  // The first failing check picks the message: too short, too long, then the filter, which is
  // skipped when none is set.
  if (n < nMinName) refusal = 801;
  else if (n > nMaxName) refusal = 802;
  else if (fnIsFilted && fnIsFilted(name)) refusal = 803;
  if (refusal) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(refusal));
    return false;
  }
  LoginFeedback::ShowWaitBlock(GameLang::GetText(804));
  SendCreateRole(name, nSelClassID);
  engine().prefs().SetInt("BattleBtnModel", 1);
  LoginMgr::LogRemote("LoginCreateRoleBtn");
  return true;
}

void UIRoleCreate::SendCreateRole(const std::string& sName, int32_t cls) {
  Msg::CreateRole::Req req;
  req.set_name(sName);
  req.set_cls(cls);
  Send("Msg.CreateRole.Req", req);
}

void UIRoleCreate::OnPlayVideo() {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "login: class movie " + std::to_string(nSelClassID) + ".mp4");
  StartCoroutine(LoginMovie::crPlay(engine(), std::to_string(nSelClassID)));
}

// The gate is recorded only here, once a role exists on it, and not when the request is sent.
void UIRoleCreate::OnRoleCreateSucc(const Def::Role& role) {
  if (const auto& gate = GameServerMgr::Instance().mCurGate) LoginMgr::AddGSToRecord(gate->id);
  if (LoginMgr* lm = LoginMgr::Cur()) lm->lRoleID = role.id();
  Msg::SetCurrentRole::Req req;
  req.set_id(role.id());
  Send("Msg.SetCurrentRole.Req", req);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(805));
  StartCoroutine(crWaitMainRole());
  LoginMgr::LogRemote("LoginCreateRoleOK");
}

// Looks for the main role every 0.01 seconds, or ends with this component. It finishes by changing
// the wait text to 808, not by closing the block.
engine::Routine UIRoleCreate::crWaitMainRole() {
  LoginFeedback::ShowWaitBlock(GameLang::GetText(806));
  while (!LoginMgr::HasMainRole()) co_await engine::WaitForSeconds(0.01f);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(808));
}

bool UIRoleCreate::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  using Handler = void (UIRoleCreate::*)();
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnSelRole", &UIRoleCreate::OnSelRole},       {"OnRandomName", &UIRoleCreate::OnRandomName},
      {"OnConfirmName", &UIRoleCreate::OnConfirmName}, {"OnPlayVideo", &UIRoleCreate::OnPlayVideo},
      {"OnBack", &UIRoleCreate::OnBack},
  };
  // Handled apart from the table because it returns bool and does not fit Handler. Its result is
  // dropped: true here means only that the name was known.
  if (name == "OnBtnCreateRole") {
    OnBtnCreateRole();
    return true;
  }
  for (const auto& [n, fn] : kHandlers)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  return false;
}
