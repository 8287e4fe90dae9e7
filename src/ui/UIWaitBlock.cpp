#include "ui/UIWaitBlock.h"

void UIWaitBlock::ShowUI(const std::string& msg) {
  bShown = true;
  sMsg = msg;
}

void UIWaitBlock::HideUI() { bShown = false; }
