#pragma once
// Relays the message a count-down sends to its own object when it reaches zero
// ("OnCountDownZero") to member sEvent of mNode's Lua object. Owned by its object; main
// thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class UICountDownLuaEvent : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UILuaNode> mNode;
  std::string sEvent;

  void OnCountDownZero();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UICountDownLuaEvent>& b);
};
