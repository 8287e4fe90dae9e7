#pragma once
// A clickable control: on "OnClick" it runs its code callbacks, then its template binding
// (a method sent by name to a target object), with Button::current() set to it meanwhile.
// Namespace `widgets`; template type "widgets.Button" with "onClickTarget" (reference) and
// "onClickMethod".
//
// isEnabled is the component's enabled flag and, when the object has a box collider, the
// collider's (a disabled button takes no touches). A disabled button ignores clicks and
// shows the Disabled state; while pressed it shows Pressed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

namespace widgets {

enum class ButtonState { Normal = 0, Pressed = 1, Disabled = 2 };

class Button : public engine::Component, public MessageReceiver {
 public:
  bool isEnabled() const;
  void SetIsEnabled(bool on);
  ButtonState state() const;

  engine::Event<> onClick;
  void SetOnClickBinding(engine::GameObject* target, std::string method);
  // Runs a click as a touch would.
  void Click();

  // The button whose click is running, else null.
  static Button* current();

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<Button>& b) {
    b.Field("onClickTarget", &Button::mOnClickTarget).Field("onClickMethod", &Button::mOnClickMethod);
  }

 private:
  engine::Handle<engine::GameObject> mOnClickTarget;
  std::string mOnClickMethod;
  bool mPressed = false;
};

}  // namespace widgets
