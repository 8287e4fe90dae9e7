#pragma once
// Messages by method name to the components of an object: how the toolkit delivers its
// events ("OnClick", "OnPress" ...) and how templates bind a control to a handler (a
// target object and a method name). Namespace `widgets`, main thread only.
//
// A component answers messages by implementing MessageReceiver next to its component base.
// SendMessage reaches every live component of an object that is active in the hierarchy,
// disabled ones included (as the engine's own message sending would): a receiver that must
// stay quiet while disabled checks enabled() itself.
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace widgets {

// The one argument a message may carry.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, engine::Vector2, engine::Vector3,
                                engine::GameObject*, engine::Component*>;

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Runs the method `name` with `arg` and returns true, or returns false when this
  // component has no method of that name.
  virtual bool ReceiveMessage(std::string_view name, const MessageArg& arg) = 0;
};

// Calls `name` on the receivers of `go` in component order and returns how many answered.
// With `requireReceiver`, a message nobody answers is logged as an error on the engine
// console. Nothing happens for a null, destroyed or inactive object.
int SendMessage(engine::GameObject* go, std::string_view name, const MessageArg& arg = {},
                bool requireReceiver = false);

// A handler bound on a template: `method` sent to `target`; empty parts mean no binding.
void CallBinding(engine::GameObject* target, const std::string& method, const MessageArg& arg = {});

// Argument helpers for receivers.
template <class T>
T ArgOr(const MessageArg& a, T fallback) {
  if (auto* p = std::get_if<T>(&a)) return *p;
  return fallback;
}

// Event names the toolkit delivers.
inline constexpr std::string_view kOnClick = "OnClick";
inline constexpr std::string_view kOnPress = "OnPress";          // bool: true on touch down
inline constexpr std::string_view kOnDragStart = "OnDragStart";
inline constexpr std::string_view kOnDrag = "OnDrag";            // Vector2: delta in screen pixels
inline constexpr std::string_view kOnDragEnd = "OnDragEnd";
inline constexpr std::string_view kOnDrop = "OnDrop";            // GameObject*: the dragged object
inline constexpr std::string_view kOnSelect = "OnSelect";        // bool: input focus gained or lost
inline constexpr std::string_view kOnSubmit = "OnSubmit";

// Delivery by name, as a touch would deliver it; also what tests call.
inline void Click(engine::GameObject* go) { SendMessage(go, kOnClick); }
inline void Press(engine::GameObject* go, bool down) { SendMessage(go, kOnPress, down); }
inline void DragStart(engine::GameObject* go) { SendMessage(go, kOnDragStart); }
inline void Drag(engine::GameObject* go, engine::Vector2 delta) { SendMessage(go, kOnDrag, delta); }
inline void DragEnd(engine::GameObject* go) { SendMessage(go, kOnDragEnd); }
inline void Submit(engine::GameObject* go) { SendMessage(go, kOnSubmit); }

}  // namespace widgets
