#pragma once
// Click relays to Lua, placed on buttons: UIButtonLua calls member sEvent of its node's
// Lua object with itself; UIButtonLuaExecute runs the Lua text sExecute of its template in
// the Lua sandbox (its result is dropped; a Lua error is logged). Both answer the toolkit's "OnClick"
// and do nothing while their node or text is missing. Owned by their object; main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class UIButtonLua : public engine::Component, public widgets::MessageReceiver {
 public:
  std::string sEvent;
  engine::Handle<UILuaNode> nodeEvent;

  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIButtonLua>& b);

 protected:
  void OnDestroy() override;
};

class UIButtonLuaExecute : public engine::Component, public widgets::MessageReceiver {
 public:
  std::string sExecute;

  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIButtonLuaExecute>& b);
};
