#pragma once
// Toggle relays to Lua. UIToggleLua turns a toggle's change event ("OnToggle" with the
// value, or "OnToggleObject" with the toggle) into member sEvent of its node's Lua object
// with (the node, 1 or 0). UIToggleGroupLua passes "OnToggleSelect" with the toggle to
// member sEvent with (itself, the toggle). Owned by their object; main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class UIToggleLua : public engine::Component, public widgets::MessageReceiver {
 public:
  std::string sEvent;
  engine::Handle<UILuaNode> nodeEvent;

  void OnToggle(bool bValue);
  // The toggle's current value; nothing for a null toggle.
  void OnToggleObject(engine::Component* tgCur);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIToggleLua>& b);
};

class UIToggleGroupLua : public engine::Component, public widgets::MessageReceiver {
 public:
  std::string sEvent;
  engine::Handle<UILuaNode> nodeEvent;

  void OnToggleSelect(engine::Component* tgCur);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIToggleGroupLua>& b);

 protected:
  void OnDestroy() override;
};
