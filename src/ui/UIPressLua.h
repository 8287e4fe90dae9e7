#pragma once
// Press relays to Lua: UIPressLua forwards the toolkit's press and release ("OnPress") to
// member sEvent of its node's Lua object with (itself, pressed). UIRepeatPressLua also
// repeats press(true) while held: on the first frame in which more than fInterval seconds
// of game time have passed since its last repeat, then about every fInterval. Owned by
// their object; main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class UIPressLua : public engine::Component, public widgets::MessageReceiver {
 public:
  std::string sEvent;
  engine::Handle<UILuaNode> nodeEvent;

  virtual void OnPress(bool bPressed);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("sEvent", &UIPressLua::sEvent).Field("nodeEvent", &UIPressLua::nodeEvent);
  }
  static void RegisterFields(engine::ComponentTypeBuilder<UIPressLua>& b);

 protected:
  void OnDestroy() override;
};

class UIRepeatPressLua : public UIPressLua {
 public:
  float fInterval = 0.5f;
  bool bPressDown = false;
  float fLastInvokeTime = 0;

  void OnPress(bool bPressed) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRepeatPressLua>& b);

 protected:
  void Update() override;
};
