#include "ui/UIDisconnectTip.h"

void UIDisconnectTip::ShowMsg(const std::string& msg) {
  if (msg == sLastMsg) return;
  sLastMsg = msg;
  ++nChanges;
  if (msg.empty()) {
    bActive = false;
    return;
  }
  bActive = true;
  sShown = msg;
}
