/*
 * Shows title-and-text messages in a single shared box and reports the pressed button to a C++
 * callback or a Lua member. The ShowMessage variants build a Message, make sure the box exists,
 * queue the message and display the front one; the button handlers later set its result and report
 * it. mCurMsg is the message on screen, and its isForm flag decides whether the form manager or
 * plain deactivation hides the box. Style and captions are set to defaults on each display, so a
 * caller changes them after showing.
 */
#include "ui/UIMessageBox.h"

#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "script/ScriptObject.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaBinding.h"

namespace {
// Null when there is no current manager, so callers test the result.
UIFormManager* FormManager() { return UIFormManager::Cur(); }

// isForm records how the box is brought up, and _HideBox later uses it to take it down the
// matching way.
std::shared_ptr<UIMessageBox::Message> Make(std::string title, std::string msg, bool isForm) {
  auto m = std::make_shared<UIMessageBox::Message>();
  m->title = std::move(title);
  m->txt = std::move(msg);
  m->isForm = isForm;
  return m;
}
}  // namespace

void UIMessageBox::RegisterFields(engine::ComponentTypeBuilder<UIMessageBox>& b) {
  b.Field("txtMsg", &UIMessageBox::txtMsg)
      .Field("txtTitle", &UIMessageBox::txtTitle)
      .Field("plOPYesNo", &UIMessageBox::plOPYesNo)
      .Field("plOPOK", &UIMessageBox::plOPOK)
      .Field("LeftNo", &UIMessageBox::LeftNo)
      .Field("RightYes", &UIMessageBox::RightYes);
}

// Loads the box on first use and again once the old one is gone, since the handle then reads null.
// Returns null without an engine, without the anchor object, or when the prefab or its component
// cannot be had.
UIMessageBox* UIMessageBox::_Ensure() {
  if (UIMessageBox* box = mInstance.Get()) return box;
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
  if (!anchor) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObject("UIMessageBox", "Prefab/GUI/Forms/UIMessageBox", anchor->transform());
  mInstance = go ? go->GetComponent<UIMessageBox>() : nullptr;
  return mInstance.Get();
}

void UIMessageBox::ShowMessage(std::string title, std::string msg) { ShowMessage(Make(std::move(title), std::move(msg), true)); }

// The answer goes to the member func of sobj, with the message as its argument.
void UIMessageBox::ShowMessage(std::string title, std::string msg, std::shared_ptr<ScriptObject> sobj, std::string func,
                               std::any data) {
  auto m = Make(std::move(title), std::move(msg), true);
  m->sobjEvent = std::move(sobj);
  m->func = std::move(func);
  m->data = std::move(data);
  ShowMessage(std::move(m));
}

void UIMessageBox::ShowMessage(std::string title, std::string msg, OnMessageBoxResult cbResult, std::any data) {
  auto m = Make(std::move(title), std::move(msg), true);
  m->cbResult = std::move(cbResult);
  m->data = std::move(data);
  ShowMessage(std::move(m));
}

// Passes captions of its own for the left and right buttons.
void UIMessageBox::ShowMessage(std::string title, std::string msg, std::string leftNo, std::string rightYes,
                               OnMessageBoxResult cbResult, std::any data) {
  auto m = Make(std::move(title), std::move(msg), true);
  m->leftNo = std::move(leftNo);
  m->rightYes = std::move(rightYes);
  m->cbResult = std::move(cbResult);
  m->data = std::move(data);
  ShowMessage(std::move(m));
}

void UIMessageBox::ShowMessage(std::shared_ptr<Message> m) {
  UIMessageBox* box = _Ensure();
  if (!box || !m) return;
  // Without a current view the box keeps the message without being shown.
  if (UIFormManager* fm = FormManager()) fm->ShowUIFormModal(box);
  box->qMsg.push_back(std::move(m));
  box->_ShowOneMsg();
}

// Brings the box up by activating its object, without the form manager. The false flag makes
// _HideBox deactivate it again in the same way.
void UIMessageBox::ShowMessageBox(std::string title, std::string msg, std::shared_ptr<ScriptObject> sobj,
                                  std::string func, std::any data) {
  UIMessageBox* box = _Ensure();
  if (!box) return;
  auto m = Make(std::move(title), std::move(msg), false);
  m->sobjEvent = std::move(sobj);
  m->func = std::move(func);
  m->data = std::move(data);
  box->gameObject()->SetActive(true);
  box->qMsg.push_back(std::move(m));
  box->_ShowOneMsg();
}

void UIMessageBox::_ShowOneMsg() {
  if (qMsg.empty()) return;
  // Writes a log line still pending for the previous message before mCurMsg is replaced.
  _LogShown();
  mCurMsg = qMsg.front();
  qMsg.pop_front();
  if (widgets::Label* l = txtTitle.Get()) l->SetText(mCurMsg->title);
  if (widgets::Label* l = txtMsg.Get()) l->SetText(mCurMsg->txt);
  // Own captions need both texts; with just one set, both buttons use the language table's entries
  // 407 and 408.
  bool own = mCurMsg->leftNo && mCurMsg->rightYes;
  SetButtonTxt(own ? *mCurMsg->leftNo : GameLang::GetText(407), own ? *mCurMsg->rightYes : GameLang::GetText(408));
  // Yes/No is the starting style of each message, so a caller wanting the single button calls
  // SetOPStyle after showing.
  SetOPStyle(OPSTYLE_YESNO);
  // The caller may still change the style and captions.
  mLogPending = true;
}

// Headless, the log is the screen: the message with the captions of the buttons on show.
void UIMessageBox::_LogShown() {
  if (!mLogPending) return;
  // Cleared before the visibility test, so a message is dropped from the log, not postponed, if
  // the box is hidden at this point.
  mLogPending = false;
  if (!mCurMsg || !gameObject()->activeInHierarchy()) return;
  // With title "Quit", text "Sure?" and captions "No" and "Yes" the line reads "box: Quit: Sure?
  // [No] [Yes]". An empty title leaves out its part.
  std::string line = "box: ";
  if (!mCurMsg->title.empty()) line += mCurMsg->title + ": ";
  line += mCurMsg->txt;
  for (widgets::Panel* p : {plOPYesNo.Get(), plOPOK.Get()}) {
    // Skips the panel of the style not in use, so its captions stay out of the line.
    if (!p || !p->gameObject()->activeInHierarchy()) continue;
    for (widgets::Button* b : p->gameObject()->GetComponentsInChildren<widgets::Button>()) {
      widgets::Label* caption = b->gameObject()->GetComponentInChildren<widgets::Label>();
      line += " [" + (caption ? caption->text() : std::string()) + "]";
    }
  }
  LogMgr::Log(LogMgr::LOG_UI, line);
}

void UIMessageBox::Update() { _LogShown(); }

// Acts on the shared box and does nothing before one exists. A value matching neither style hides
// both panels.
void UIMessageBox::SetOPStyle(int st) {
  UIMessageBox* box = mInstance.Get();
  if (!box) return;
  if (widgets::Panel* p = box->plOPOK.Get()) p->gameObject()->SetActive(st == OPSTYLE_OK);
  if (widgets::Panel* p = box->plOPYesNo.Get()) p->gameObject()->SetActive(st == OPSTYLE_YESNO);
}

// The left text goes to the No button and the right text to the Yes button.
void UIMessageBox::SetButtonTxt(std::string_view sLeft, std::string_view sRight) {
  UIMessageBox* box = mInstance.Get();
  if (!box) return;
  if (widgets::Label* l = box->LeftNo.Get()) l->SetText(std::string(sLeft));
  if (widgets::Label* l = box->RightYes.Get()) l->SetText(std::string(sRight));
}

bool UIMessageBox::IsActive() {
  UIMessageBox* box = mInstance.Get();
  UIFormManager* fm = FormManager();
  return box && fm && fm->GetActiveForm() == box;
}

// A C++ callback takes precedence; the script member is called when there is no callback. With
// neither, the answer goes unreported.
void UIMessageBox::_Report(const std::shared_ptr<Message>& m) {
  if (m->cbResult) {
    OnMessageBoxResult cb = m->cbResult;  // the callback may replace the message
    cb(*m);
  } else if (m->sobjEvent && !m->func.empty()) {
    // The message is wrapped by LuaValue::Object directly, not by Obj, so the classes have to be
    // described here first.
    UILuaBinding::DescribeClasses();
    std::shared_ptr<ScriptObject> sobj = m->sobjEvent;
    sobj->CallMember(m->func, {lua::LuaValue::Object(m)});
  }
}

void UIMessageBox::_HideBox(const Message& m) {
  if (m.isForm) {
    if (UIFormManager* fm = FormManager()) fm->HideUIForm(this);
  } else {
    gameObject()->SetActive(false);
  }
}

void UIMessageBox::OnBtnOK() {
  _LogShown();
  // Keeps the message alive through the report, as the callback may show another one and replace
  // mCurMsg.
  std::shared_ptr<Message> m = mCurMsg;
  if (!m) return;
  // Hidden first, so a box opened by the callback stays up.
  _HideBox(*m);
  // Set before the report, because the callback and the Lua handler read the answer from the
  // message.
  m->result = RESULT_OK;
  _Report(m);
}

// Reports before hiding, the reverse of OnBtnOK, and so has to check afterwards whether the report
// changed the message on screen.
void UIMessageBox::OnBtnCancel() {
  _LogShown();
  std::shared_ptr<Message> m = mCurMsg;
  if (m) {
    m->result = RESULT_NO;
    _Report(m);
  }
  if (!qMsg.empty()) {
    _ShowOneMsg();
    return;
  }
  // A message opened by the No report stays on screen.
  if (m && mCurMsg == m) _HideBox(*m);
}

bool UIMessageBox::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnOK") OnBtnOK();
  else if (name == "OnBtnCancel") OnBtnCancel();
  else return false;
  return true;
}

void UIMessageBox::OnDestroy() {
  // Clears the shared handle if it refers to this box, so destroying another instance leaves the
  // current one reachable.
  if (mInstance.Get() == this) mInstance.Reset();
  UIForm::OnDestroy();
}
