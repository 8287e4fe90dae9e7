/*
 * Passes each toolkit message to the callback set for it, together with the object and the event's
 * argument if it has one. A name with no callback set returns false.
 */
#include "platform/widgets/EventListener.h"

namespace widgets {

// Later calls for the same object return the same listener, so assigning a callback replaces the
// one another caller set there. A null object gives null.
EventListener* EventListener::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<EventListener>()) return l;
  return go->AddComponent<EventListener>();
}

bool EventListener::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  engine::GameObject* go = gameObject();
  // Copies: a callback may replace itself.
  if (name == kOnClick && onClick) {
    auto f = onClick;
    f(go);
  } else if (name == kOnPress && onPress) {
    auto f = onPress;
    f(go, ArgOr(arg, false));
  } else if (name == kOnDragStart && onDragStart) {
    auto f = onDragStart;
    f(go);
  } else if (name == kOnDrag && onDrag) {
    auto f = onDrag;
    f(go, ArgOr(arg, engine::Vector2{}));
  } else if (name == kOnDragEnd && onDragEnd) {
    auto f = onDragEnd;
    f(go);
  } else if (name == kOnDrop && onDrop) {
    auto f = onDrop;
    f(go, ArgOr<engine::GameObject*>(arg, nullptr));
  } else if (name == kOnSelect && onSelect) {
    auto f = onSelect;
    f(go, ArgOr(arg, false));
  } else if (name == kOnSubmit && onSubmit) {
    auto f = onSubmit;
    f(go);
  } else {
    return false;
  }
  return true;
}

}  // namespace widgets
