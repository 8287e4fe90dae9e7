#include "battle/UINPCDialogInterface.h"

#include "battle/UINPCDialog.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {

UINPCDialog* UINPCDialogInterface::mInstance() { return UINPCDialog::mInstance.Get(); }

void UINPCDialogInterface::PlayerChangeState(int32_t state) {
  if (UINPCDialog* dlg = mInstance()) dlg->PlayerChangeState(state);
}

const lua::ClassInfo& UINPCDialogInterface::Describe() {
  static const bool described = [] {
    // What a node's chunk or a story script does with the shown form: name the quest handed in
    // at the end, move on, close it.
    lua::Class<UINPCDialog>("UINPCDialog")
        .Base<engine::Component>()
        .ReadOnly("nDialogId", [](UINPCDialog& d) { return d.nDialogId; })
        .Property("mFinishQuest", &UINPCDialog::mFinishQuest)
        .Method("SetFinishQuest", [](UINPCDialog& d, int32_t idx) { d.SetFinishQuest(idx); })
        .Method("OnContinue", [](UINPCDialog& d) { d.OnContinue(); })
        .Method("OnClose", [](UINPCDialog& d) { d.OnClose(); })
        .Method("PlayerChangeState", [](UINPCDialog& d, int32_t s) { d.PlayerChangeState(s); });
    lua::Class<UINPCDialogInterface>("ScriptInterface.UINPCDialogInterface")
        .StaticReadOnly("mInstance", [] { return mInstance(); })
        .Static("PlayerChangeState", [](int32_t s) { PlayerChangeState(s); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<UINPCDialogInterface>();
}

}  // namespace ScriptInterface
