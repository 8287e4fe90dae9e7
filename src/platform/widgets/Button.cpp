/*
 * Turns the click and press messages into callbacks and a pressed flag. Both messages count as
 * handled even when the button is disabled and ignores them.
 */
#include "platform/widgets/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/BoxCollider.h"

namespace widgets {

namespace {
Button* gCurrent = nullptr;
}

Button* Button::current() { return gCurrent; }

bool Button::isEnabled() const {
  if (!enabled()) return false;
  auto* box = GetComponent<BoxCollider>();
  return !box || box->enabled();
}

// With a collider only the collider is switched and the component's own flag stays as it was;
// isEnabled needs both on.
void Button::SetIsEnabled(bool on) {
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(on);
  else SetEnabled(on);
  // Otherwise a button disabled while held would show Pressed again once enabled.
  if (!on) mPressed = false;
}

ButtonState Button::state() const {
  if (!isEnabled()) return ButtonState::Disabled;
  return mPressed ? ButtonState::Pressed : ButtonState::Normal;
}

void Button::SetOnClickBinding(engine::GameObject* target, std::string method) {
  mOnClickTarget = target;
  mOnClickMethod = std::move(method);
}

void Button::Click() {
  if (!isEnabled() || !gameObject()->activeInHierarchy()) return;
  // A handler may click another button; restoring the saved one keeps current() right for the rest
  // of the outer click.
  Button* saved = gCurrent;
  gCurrent = this;
  onClick.Invoke();
  CallBinding(mOnClickTarget.Get(), mOnClickMethod);
  gCurrent = saved;
}

bool Button::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  if (name == kOnClick) {
    Click();
    return true;
  }
  if (name == kOnPress) {
    mPressed = isEnabled() && ArgOr(arg, false);
    return true;
  }
  return false;
}

}  // namespace widgets
