/*
 * Ties a scene component to one Lua object: it loads the named control references from the
 * template, creates the script object, and passes clicks, presses, toggles and delayed calls on to
 * that object's members. mScrObj is the state that everything depends on; while it is empty, the
 * forwarding methods do nothing. Teardown lets the script run its own OnDestroy first, then
 * releases it and cuts Lua's handles to the controls and the node.
 */
#include "ui/UILuaNode.h"

#include <typeinfo>

#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "script/ScriptObject.h"
#include "ui/UIButtonLua.h"
#include "ui/UIInputConfirmEventLua.h"
#include "ui/UILuaBinding.h"
#include "ui/UIPressLua.h"

namespace engine::fields {
// Turns one template entry into a named reference. Malformed entries raise TemplateError, while an
// entry without a target keeps its name and an empty handle.
template <>
UILuaNode::ControlRef Read<UILuaNode::ControlRef>(const nlohmann::json& j, const ObjectLookup& find) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    throw TemplateError("expected {\"name\": text, \"ctrl\": reference}");
  UILuaNode::ControlRef r;
  r.name = j["name"].get<std::string>();
  // An empty target returns before "type" is looked at, so the type name is checked just for
  // entries that refer to an object.
  GameObject* go = j.contains("ctrl") ? Ref(j["ctrl"], find) : nullptr;
  if (!go) return r;
  const auto& comps = go->Components();
  if (j.contains("type")) {
    if (!j["type"].is_string()) throw TemplateError("\"type\" must be a component type name");
    const ComponentTypeInfo* info = go->engine().components().Find(j["type"].get<std::string>());
    if (!info) throw TemplateError("unknown component type \"" + j["type"].get<std::string>() + "\"");
    // A component of exactly that registered type.
    std::unique_ptr<Component> probe = info->create();
    // The probe exists only to supply its runtime type. The comparison is exact, so a component of
    // a derived class does not match its base's name; the first exact match wins.
    for (const auto& c : comps)
      if (typeid(*c) == typeid(*probe)) {
        r.ctrl = c.get();
        return r;
      }
    throw TemplateError("object \"" + go->name() + "\" has no " + j["type"].get<std::string>());
  }
  if (comps.empty()) throw TemplateError("object \"" + go->name() + "\" has no component");
  r.ctrl = comps.front().get();
  return r;
}
}  // namespace engine::fields

void UILuaNode::RegisterFields(engine::ComponentTypeBuilder<UILuaNode>& b) {
  b.Field("arControlRef", &UILuaNode::arControlRef).Field("sClassName", &UILuaNode::sClassName);
}

void UILuaNode::_CreateScriptObject() {
  if (mScrObj) {
    mScrObj->Release();
    mScrObj.reset();
  }
  // With no class name the node stays without a script object, which is a valid state.
  if (sClassName.empty()) return;
  mScrObj = std::make_shared<ScriptRun>(TextFormat::Format("{0}.new", sClassName),
                                        lua::LuaValues{UILuaBinding::Obj(this)});
}

void UILuaNode::InitScriptObject(std::string sClass_) {
  sClassName = std::move(sClass_);
  _CreateScriptObject();
}

// With duplicate names the first entry wins. Null means either an unknown name or a control that
// is empty or gone.
engine::Component* UILuaNode::GetRefCtrl(std::string_view sName) const {
  for (const ControlRef& r : arControlRef)
    if (r.name == sName) return r.ctrl.Get();
  return nullptr;
}

// Writes entries in order, so with duplicate names the last one stays, unlike GetRefCtrl. A
// control that is gone is written as nil.
void UILuaNode::AutoBindRefCtrl(const lua::LuaTable& tb) const {
  if (!tb.IsValid()) return;
  for (const ControlRef& r : arControlRef) tb.Set(r.name, UILuaBinding::AnyComponent(r.ctrl.Get()));
}

engine::Transform* UILuaNode::FindCtrl(std::string_view path) const { return transform()->Find(path); }

void UILuaNode::OnEvent(std::string_view sEvent) {
  if (mScrObj && !sEvent.empty()) mScrObj->CallMember(sEvent, {});
}

void UILuaNode::OnButton(UIButtonLua* caller) {
  if (caller && mScrObj && !caller->sEvent.empty()) mScrObj->CallMember(caller->sEvent, {UILuaBinding::Obj(caller)});
}

void UILuaNode::OnButtonPress(UIPressLua* caller, bool pressed) {
  if (caller && mScrObj && !caller->sEvent.empty())
    mScrObj->CallMember(caller->sEvent, {UILuaBinding::Obj(caller), lua::LuaValue(pressed)});
}

void UILuaNode::OnInputConfirm(UIInputConfirmEventLua* caller) {
  if (caller && mScrObj && !caller->sEvent.empty()) mScrObj->CallMember(caller->sEvent, {UILuaBinding::Obj(caller)});
}

// Does not test for an empty name; UIToggleLua does so before calling. The script receives the
// node, not the toggle, as first argument.
void UILuaNode::OnToggleEvent(std::string_view sEvent, int value) {
  if (mScrObj) mScrObj->CallMember(sEvent, {UILuaBinding::Obj(this), lua::LuaValue(value)});
}

void UILuaNode::OnClick() {
  if (mScrObj) mScrObj->CallMember("OnClick", {});
}

lua::LuaTable UILuaNode::GetScriptClass() const { return mScrObj ? mScrObj->GetTable() : lua::LuaTable(); }

void UILuaNode::DelayCall(float fDelay, std::string_view func, lua::LuaValue param) {
  if (mScrObj) mScrObj->DelayCall(fDelay, func, std::move(param));
}

void UILuaNode::CancelAllDelayCall() {
  if (mScrObj) mScrObj->CancelAllDelayCall();
}

bool UILuaNode::IsDoingDelayCall(std::string_view name) const { return mScrObj && mScrObj->IsDoingDelayCall(name); }

// A failed call, no result or nil leaves the previous sReport in place. Booleans are spelled
// "True" and "False"; other values use their own text form.
void UILuaNode::Report() {
  if (!mScrObj) return;
  auto r = mScrObj->CallMember("Report", {});
  if (!r || r->empty() || (*r)[0].IsNil()) return;
  const lua::LuaValue& v = (*r)[0];
  if (v.GetType() == lua::LuaValue::Type::Boolean) sReport = v.ToBool() ? "True" : "False";
  else sReport = v.ToString();
}

// The member call may destroy this node, so nothing here may touch its members afterwards.
void UILuaNode::Update() {
  // Keeps the object alive through a member call that destroys the node.
  if (std::shared_ptr<ScriptRun> run = mScrObj) run->Update(engine().time().deltaTime);
}

// The script's OnDestroy comes first, while the control references are still filled and GetRefCtrl
// still works. The local pointer keeps the script object alive if that call resets mScrObj.
void UILuaNode::OnDestroy() {
  if (std::shared_ptr<ScriptRun> run = mScrObj) {
    run->CallMember("OnDestroy", {});
    run->Release();
    mScrObj.reset();
  }
  // Has to precede the clear, which drops the pointers needed to find Lua's handles.
  for (const ControlRef& r : arControlRef)
    if (r.ctrl) UILuaBinding::Forget(r.ctrl.Get());
  arControlRef.clear();
  UILuaBinding::Forget(this);
}

bool UILuaNode::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}
