#pragma once
// Relays an input field's submit event ("OnComfirm", bound on the template) to member
// sEvent of its node's Lua object with itself. Owned by its object; main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class UIInputConfirmEventLua : public engine::Component, public widgets::MessageReceiver {
 public:
  std::string sEvent;
  engine::Handle<UILuaNode> nodeEvent;

  void OnComfirm();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIInputConfirmEventLua>& b);

 protected:
  void OnDestroy() override;
};
