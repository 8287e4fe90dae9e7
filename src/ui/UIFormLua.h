#pragma once
// A form whose logic lives in Lua: its show, hide and regain-focus hooks call named members
// of its node's Lua object instead of the base hooks (so it sends no "FormEvent" calls; it
// still plays the show sound), and its hide routine waits fDelayHide seconds of game time.
// "OnClose" (bound to close buttons) hides it through the form manager. The form's object
// owns it; main thread.
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class UILuaNode;

class UIFormLua : public UIForm, public widgets::MessageReceiver {
 public:
  std::string sEventShow;
  std::string sEventHide;
  std::string sEventRegainFocus;
  engine::Handle<UILuaNode> nodeEvent;
  float fDelayHide = 0;

  void OnClose();
  void SetDelayHide(float fDelay) { fDelayHide = fDelay; }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFormLua>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void _OnRegainFocus() override;
  engine::Routine crHide() override;
};
