/*
 * Sends login messages to the HUD, wait overlay and message box, recording each in static fields
 * first. Clear empties only those records and hides nothing on screen.
 */
#include "login/LoginFeedback.h"

#include "ui/HUDInfo.h"
#include "ui/UIMessageBox.h"
#include "ui/UIWaitBlock.h"

void LoginFeedback::ShowErrorMsg(const std::string& text) {
  lstErrors.push_back(text);
  HUDInfo::ShowErrorMsg(text);
}

void LoginFeedback::ShowWaitBlock(const std::string& text) {
  sWaitText = text;
  bWaitShown = true;
  UIWaitBlock::ShowUI(text);
}

void LoginFeedback::HideWaitBlock() {
  bWaitShown = false;
  UIWaitBlock::HideUI();
}

void LoginFeedback::ShowMessageBox(const std::string& title, const std::string& text) {
  // Title and text are kept as one entry, so "A" and "B" are recorded as "A: B".
  lstMessageBoxes.push_back(title + ": " + text);
  // The style applies to the box on screen, so it is set after showing.
  UIMessageBox::ShowMessage(title, text, nullptr, {});
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
}

void LoginFeedback::Clear() {
  lstErrors.clear();
  lstMessageBoxes.clear();
  sWaitText.clear();
  bWaitShown = false;
}
