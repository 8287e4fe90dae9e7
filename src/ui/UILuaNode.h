#pragma once
// The component that owns one Lua object of a named Lua class, made by
// "<sClassName>.new"(node) at creation, hands it named child controls, and forwards to it
// the events of the Lua relays and of widgets. Member calls are guarded by the script
// host: a Lua error is logged and yields nothing; a missing member is skipped. The node's
// object owns it; main thread.
//
// Template field "arControlRef": [{"name": "lblTitle", "ctrl": {"ref": "Title"},
// "type": "widgets.Label"}, ...]; "type" (a registered component type) picks the
// component on the referenced object, else its first component is taken.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/lua/LuaState.h"
#include "platform/widgets/Message.h"

class ScriptRun;
class UIButtonLua;
class UIInputConfirmEventLua;
class UIPressLua;

class UILuaNode : public engine::Component, public widgets::MessageReceiver {
 public:
  struct ControlRef {
    std::string name;
    engine::Handle<engine::Component> ctrl;
  };

  std::vector<ControlRef> arControlRef;
  std::string sClassName;
  std::shared_ptr<ScriptRun> mScrObj;
  std::string sReport;

  // Sets the class and makes the Lua object again (the old one is released without
  // "OnDestroy").
  void InitScriptObject(std::string sClass_);
  engine::Component* GetRefCtrl(std::string_view sName) const;
  void AutoBindRefCtrl(const lua::LuaTable& tb) const;
  engine::Transform* FindCtrl(std::string_view path) const;
  void OnEvent(std::string_view sEvent);
  void OnButton(UIButtonLua* caller);
  void OnButtonPress(UIPressLua* caller, bool pressed);
  void OnInputConfirm(UIInputConfirmEventLua* caller);
  void OnToggleEvent(std::string_view sEvent, int value);
  void OnClick();
  lua::LuaTable GetScriptClass() const;
  void DelayCall(float fDelay, std::string_view func, lua::LuaValue param);
  void CancelAllDelayCall();
  bool IsDoingDelayCall(std::string_view name) const;
  void Report();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILuaNode>& b);

 protected:
  void Awake() override { _CreateScriptObject(); }
  void Update() override;
  void OnDestroy() override;

 private:
  void _CreateScriptObject();
};

namespace engine::fields {
template <>
UILuaNode::ControlRef Read<UILuaNode::ControlRef>(const nlohmann::json& j, const ObjectLookup& find);
}
