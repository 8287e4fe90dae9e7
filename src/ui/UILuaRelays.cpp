// The Lua relays of buttons, presses, toggles, inputs and count-downs.
#include "platform/engine/Engine.h"
#include "platform/lua/LuaSandbox.h"
#include "platform/widgets/Widget.h"  // before Toggle.h, which needs it complete
#include "platform/widgets/Toggle.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/UIButtonLua.h"
#include "ui/UICountDownLuaEvent.h"
#include "ui/UIInputConfirmEventLua.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"
#include "ui/UIPressLua.h"
#include "ui/UIToggleLua.h"

// The node is held by handle, so a node that is gone reads as null and the click is dropped. An
// empty event name mutes the button in the same way.
void UIButtonLua::OnClick() {
  if (UILuaNode* n = nodeEvent.Get(); n && !sEvent.empty()) n->OnButton(this);
}

// The return value tells whether the message was taken; names other than the click are left to
// others.
bool UIButtonLua::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// Scripts receive this relay as the argument of a click handler and may have kept it, so their
// handle is cut here.
void UIButtonLua::OnDestroy() { UILuaBinding::Forget(this); }

namespace {
constexpr lua::SandboxEnv kButtonEnv{"button"};
}  // namespace

// The text comes with the button's template, so it runs in the Lua sandbox.
void UIButtonLuaExecute::OnClick() {
  // Nothing runs for an empty text or while there is no Lua state.
  if (sExecute.empty()) return;
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) lua::LuaSandbox::Run(*ls, kButtonEnv, sExecute);
}

bool UIButtonLuaExecute::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// Called for both press and release; the script tells them apart by the boolean that follows the
// relay in the arguments.
void UIPressLua::OnPress(bool bPressed) {
  if (UILuaNode* n = nodeEvent.Get(); n && !sEvent.empty()) n->OnButtonPress(this, bPressed);
}

bool UIPressLua::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != widgets::kOnPress) return false;
  // A message without a boolean argument counts as a release.
  OnPress(widgets::ArgOr(arg, false));
  return true;
}

void UIPressLua::OnDestroy() { UILuaBinding::Forget(this); }

// Records the state for Update, then reports the press or release at once through the base class.
void UIRepeatPressLua::OnPress(bool bPressed) {
  bPressDown = bPressed;
  UIPressLua::OnPress(bPressed);
}

void UIRepeatPressLua::Update() {
  float now = static_cast<float>(engine().time().time);
  // Repeats while held, with a strict comparison. With fInterval 0.5 and the last repeat at 10.0,
  // an update at 10.5 stays quiet and one at 10.6 sends another press.
  if (bPressDown && now - fLastInvokeTime > fInterval) {
    OnPress(true);
    fLastInvokeTime = now;
  }
}

// The value reaches Lua as the integer 1 or 0, not as a boolean. In Lua 0 counts as true, so a
// handler has to compare the number.
void UIToggleLua::OnToggle(bool bValue) {
  if (UILuaNode* n = nodeEvent.Get(); n && !sEvent.empty()) n->OnToggleEvent(sEvent, bValue ? 1 : 0);
}

// A component that is not a toggle, or null, is ignored.
void UIToggleLua::OnToggleObject(engine::Component* tgCur) {
  if (auto* tg = dynamic_cast<widgets::Toggle*>(tgCur)) OnToggle(tg->value());
}

bool UIToggleLua::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Yields null when the argument is not a component, in which case the "OnToggle" branch falls
  // back to reading a boolean.
  auto* comp = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnToggle") {
    // A binding passes the toggle; a code caller may pass the value.
    if (auto* tg = dynamic_cast<widgets::Toggle*>(comp)) OnToggle(tg->value());
    else OnToggle(widgets::ArgOr(arg, false));
    return true;
  }
  if (name == "OnToggleObject") {
    OnToggleObject(comp);
    return true;
  }
  return false;
}

// Calls the script object directly instead of going through a node method, so it has to check
// mScrObj itself. The handler gets this group and the selected component, or nil if there is none.
void UIToggleGroupLua::OnToggleSelect(engine::Component* tgCur) {
  UILuaNode* n = nodeEvent.Get();
  if (!n || sEvent.empty() || !n->mScrObj) return;
  n->mScrObj->CallMember(sEvent, {UILuaBinding::Obj(this), UILuaBinding::AnyComponent(tgCur)});
}

bool UIToggleGroupLua::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnToggleSelect") return false;
  OnToggleSelect(widgets::ArgOr<engine::Component*>(arg, nullptr));
  return true;
}

void UIToggleGroupLua::OnDestroy() { UILuaBinding::Forget(this); }

void UIInputConfirmEventLua::OnComfirm() {
  if (UILuaNode* n = nodeEvent.Get(); n && !sEvent.empty()) n->OnInputConfirm(this);
}

bool UIInputConfirmEventLua::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // The name is compared exactly as spelled here, so any change of spelling must also be made by
  // whoever sends the message.
  if (name != "OnComfirm") return false;
  OnComfirm();
  return true;
}

void UIInputConfirmEventLua::OnDestroy() { UILuaBinding::Forget(this); }

// Goes through OnEvent, so the handler is called without arguments.
void UICountDownLuaEvent::OnCountDownZero() {
  if (UILuaNode* n = mNode.Get(); n && !sEvent.empty()) n->OnEvent(sEvent);
}

bool UICountDownLuaEvent::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnCountDownZero") return false;
  OnCountDownZero();
  return true;
}

// ---- template fields ---------------------------------------------------------

void UIButtonLua::RegisterFields(engine::ComponentTypeBuilder<UIButtonLua>& b) {
  b.Field("sEvent", &UIButtonLua::sEvent).Field("nodeEvent", &UIButtonLua::nodeEvent);
}

void UIButtonLuaExecute::RegisterFields(engine::ComponentTypeBuilder<UIButtonLuaExecute>& b) {
  b.Field("sExecute", &UIButtonLuaExecute::sExecute);
}

void UIRepeatPressLua::RegisterFields(engine::ComponentTypeBuilder<UIRepeatPressLua>& b) {
  // Shares AddFields with UIPressLua, so a field added there becomes available to templates of
  // both press relays.
  AddFields(b);
  b.Field("fInterval", &UIRepeatPressLua::fInterval);
}

void UIToggleLua::RegisterFields(engine::ComponentTypeBuilder<UIToggleLua>& b) {
  b.Field("sEvent", &UIToggleLua::sEvent).Field("nodeEvent", &UIToggleLua::nodeEvent);
}

void UIToggleGroupLua::RegisterFields(engine::ComponentTypeBuilder<UIToggleGroupLua>& b) {
  b.Field("sEvent", &UIToggleGroupLua::sEvent).Field("nodeEvent", &UIToggleGroupLua::nodeEvent);
}

void UIInputConfirmEventLua::RegisterFields(engine::ComponentTypeBuilder<UIInputConfirmEventLua>& b) {
  b.Field("sEvent", &UIInputConfirmEventLua::sEvent).Field("nodeEvent", &UIInputConfirmEventLua::nodeEvent);
}

void UICountDownLuaEvent::RegisterFields(engine::ComponentTypeBuilder<UICountDownLuaEvent>& b) {
  // The template key for the node is "mNode" here, while the other relays use "nodeEvent".
  b.Field("mNode", &UICountDownLuaEvent::mNode).Field("sEvent", &UICountDownLuaEvent::sEvent);
}

void UIPressLua::RegisterFields(engine::ComponentTypeBuilder<UIPressLua>& b) { AddFields(b); }
