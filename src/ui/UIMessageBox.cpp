#include "ui/UIMessageBox.h"

void UIMessageBox::ShowMessage(const std::string& title, const std::string& msg, OnMessageBoxResult cbResult,
                               std::any data) {
  auto m = std::make_shared<Message>();
  m->title = title;
  m->txt = msg;
  m->cbResult = std::move(cbResult);
  m->data = std::move(data);
  mCurMsg = std::move(m);
  nOPStyle = OPSTYLE_YESNO;
  bShown = true;
}

void UIMessageBox::SetOPStyle(int st) {
  if (bShown) nOPStyle = st;
}

// A button can be pressed only while the box is up.
void UIMessageBox::OnBtnOK() {
  std::shared_ptr<Message> m = mCurMsg;
  if (!m || !bShown) return;
  bShown = false;
  m->result = RESULT_OK;
  if (m->cbResult) m->cbResult(*m);
}

void UIMessageBox::OnBtnCancel() {
  std::shared_ptr<Message> m = mCurMsg;
  if (!m || !bShown) return;
  m->result = RESULT_NO;
  if (m->cbResult) m->cbResult(*m);
  bShown = false;
}
