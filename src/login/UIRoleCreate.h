#pragma once
// Role creation: the class toggles (class 101 + the toggle's index), the name with its
// generated proposal and its rules, the creation request, and after the server's answer
// the current-role request and the wait for the main role. A form from the bundle
// "UILogin.bytes", bound to its widgets by the template; widgets it lacks are skipped.
// Refusals are shown as HUD errors. Main thread.
//
// The class models, the side panel's animation, the role effect and the class video wait
// for the engine's animation state and movie player (the character steps); the class
// movie is only logged, as the intro movie is.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Def/Role.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

namespace widgets {
class Button;
class InputField;
class Toggle;
}  // namespace widgets

class UIRoleCreate : public UIForm, public widgets::MessageReceiver {
 public:
  static constexpr size_t nMinName = 2;
  static constexpr size_t nMaxName = 20;
  static constexpr size_t nMaxTyped = 6;

  engine::Handle<widgets::InputField> inpName;
  // The parent of the class toggles, in class order.
  engine::Handle<engine::GameObject> tggProfession;
  engine::Handle<widgets::Button> btnCreateRole;
  int32_t nSelClassID = 101;

  // Whether a name holds a word of the word filter; unset until the word-filter table
  // lands, so that nothing is filtered.
  static inline std::function<bool(const std::string&)> fnIsFilted;

  void OnSelRole();
  void OnRandomName();
  void OnConfirmName();
  // False, with the refusal shown, when no request went out.
  bool OnBtnCreateRole();
  void OnPlayVideo();
  void OnBack() {}
  void OnRoleCreateSucc(const Def::Role& role);
  void SendCreateRole(const std::string& sName, int32_t cls);

  // Length in UTF-16 units, as the name rules count.
  static size_t NameUnits(const std::string& s);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleCreate>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;

 private:
  std::vector<widgets::Toggle*> _ClassToggles() const;
  engine::Routine crWaitMainRole();
};
