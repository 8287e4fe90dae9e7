#pragma once
// The story dialog for Lua (global "ScriptInterface.UINPCDialogInterface"): the shown dialog
// form, and the state of the character it displays. Static; main thread.
#include <cstdint>

namespace lua {
struct ClassInfo;
}
class UINPCDialog;

namespace ScriptInterface {

class UINPCDialogInterface {
 public:
  // The story dialog on screen; none while none is shown.
  static UINPCDialog* mInstance();
  // The displayed character enters the state of that act parameter; nothing without a dialog.
  static void PlayerChangeState(int32_t state);

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
