#include "login/LoginFeedback.h"

#include "core/LogMgr.h"

void LoginFeedback::ShowErrorMsg(const std::string& text) {
  lstErrors.push_back(text);
  LogMgr::LogWarning(LogMgr::LOG_UI, "HUD: " + text);
}

void LoginFeedback::ShowWaitBlock(const std::string& text) {
  sWaitText = text;
  bWaitShown = true;
  LogMgr::Log(LogMgr::LOG_UI, "Wait: " + text);
}

void LoginFeedback::HideWaitBlock() { bWaitShown = false; }

void LoginFeedback::ShowMessageBox(const std::string& title, const std::string& text) {
  lstMessageBoxes.push_back(title + ": " + text);
  LogMgr::LogWarning(LogMgr::LOG_UI, "MessageBox " + title + ": " + text);
}

void LoginFeedback::Clear() {
  lstErrors.clear();
  lstMessageBoxes.clear();
  sWaitText.clear();
  bWaitShown = false;
}
