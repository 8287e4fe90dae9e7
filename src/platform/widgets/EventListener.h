#pragma once
// Code callbacks for the toolkit events of one object, for code that has no component of
// its own to receive them. Namespace `widgets`; template type "widgets.EventListener"
// (no fields). Get adds one when the object has none. Empty callbacks are skipped; the
// listener answers only the events it has a callback for.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Message.h"

namespace widgets {

class EventListener : public engine::Component, public MessageReceiver {
 public:
  std::function<void(engine::GameObject*)> onClick;
  std::function<void(engine::GameObject*, bool)> onPress;
  std::function<void(engine::GameObject*)> onDragStart;
  std::function<void(engine::GameObject*, engine::Vector2)> onDrag;
  std::function<void(engine::GameObject*)> onDragEnd;
  std::function<void(engine::GameObject*, engine::GameObject*)> onDrop;
  std::function<void(engine::GameObject*, bool)> onSelect;
  std::function<void(engine::GameObject*)> onSubmit;

  static EventListener* Get(engine::GameObject* go);

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<EventListener>&) {}
};

}  // namespace widgets
