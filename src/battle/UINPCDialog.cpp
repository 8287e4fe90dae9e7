#include "battle/UINPCDialog.h"

#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"

void UINPCDialog::SetDialog(int32_t id, engine::GameObject* target, std::string sFunc) {
  nDialogId = id;
  goEventTarget = target;
  sEventFunc = std::move(sFunc);
  LogMgr::Log(LogMgr::LOG_UI, "box: dialog " + std::to_string(id));
}

void UINPCDialog::Finish() {
  DoHideUI(false);
  gameObject()->SetActive(false);
  if (engine::GameObject* go = goEventTarget.Get(); go && !sEventFunc.empty()) widgets::SendMessage(go, sEventFunc);
}

bool UINPCDialog::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClick" && name != "Finish") return false;
  Finish();
  return true;
}
