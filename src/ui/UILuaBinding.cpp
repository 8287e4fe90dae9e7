#include "ui/UILuaBinding.h"

#include "platform/engine/GameObject.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"
#include "ui/InstantMsgEventMgr.h"
#include "ui/SystemNotificationMgr.h"
#include "ui/UIButtonLua.h"
#include "ui/UICurveScroll.h"
#include "ui/UIForm.h"
#include "ui/UIFormLua.h"
#include "ui/UIInputConfirmEventLua.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UIPressLua.h"
#include "ui/UIToggleLua.h"

void UILuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptLuaBinding::DescribeClasses();  // the engine's objects and the core classes
  lua::Class<UIForm>("UIForm")
      .Base<engine::Component>()
      .ReadOnly("eStatus", &UIForm::eStatus)
      .Property("IsModal", &UIForm::IsModal)
      .Method("AddTag", [](UIForm& f, std::string_view s) { f.AddTag(s); })
      .Method("RemoveTag", [](UIForm& f, std::string_view s) { f.RemoveTag(s); })
      .Method("CheckTag", [](UIForm& f, std::string_view s) { return f.CheckTag(s); });
  lua::Class<UIFormLua>("UIFormLua")
      .Base<UIForm>()
      .Property("fDelayHide", &UIFormLua::fDelayHide)
      .Method("OnClose", &UIFormLua::OnClose)
      .Method("SetDelayHide", &UIFormLua::SetDelayHide);
  lua::Class<UIMessageBox>("UIMessageBox").Base<UIForm>();
  lua::Class<UILuaNode>("UILuaNode")
      .Base<engine::Component>()
      .ReadOnly("sClassName", [](UILuaNode& n) { return n.sClassName; })
      .ReadOnly("sReport", [](UILuaNode& n) { return n.sReport; })
      .Method("InitScriptObject", [](UILuaNode& n, std::string s) { n.InitScriptObject(std::move(s)); })
      .Method("GetRefCtrl", [](UILuaNode& n, std::string_view s) { return AnyComponent(n.GetRefCtrl(s)); })
      .Method("AutoBindRefCtrl", [](UILuaNode& n, lua::LuaTable tb) { n.AutoBindRefCtrl(tb); })
      .Method("FindCtrl", [](UILuaNode& n, std::string_view p) { return lua::LuaValue::Object(n.FindCtrl(p)); })
      .Method("OnEvent", [](UILuaNode& n, std::string_view e) { n.OnEvent(e); })
      .Method("GetScriptClass", [](UILuaNode& n) { return n.GetScriptClass(); })
      .Method("DelayCall", [](UILuaNode& n, float d, std::string_view f, lua::LuaValue p) { n.DelayCall(d, f, std::move(p)); })
      .Method("CancelAllDelayCall", &UILuaNode::CancelAllDelayCall)
      .Method("IsDoingDelayCall", [](UILuaNode& n, lua::LuaValue name) { return n.IsDoingDelayCall(name.ToString()); })
      .Method("Report", &UILuaNode::Report);
  lua::Class<InstantMsgEvent>("InstantMsgEvent")
      .ReadOnly("type", [](InstantMsgEvent& e) { return e.type; })
      .ReadOnly("desc", [](InstantMsgEvent& e) { return e.desc; })
      .ReadOnly("param", [](InstantMsgEvent& e) { return e.param; });
  lua::Class<InstantMsgEventMgr>("InstantMsgEventMgr")
      .Static("AddEvent",
              [](std::string type, std::string desc, std::string param) {
                auto ev = std::make_shared<InstantMsgEvent>(InstantMsgEvent{std::move(type), std::move(desc), std::move(param)});
                InstantMsgEventMgr::Instance().AddEvent(ev);
                return ev;
              })
      .Static("EventCount", [] { return static_cast<int>(InstantMsgEventMgr::Instance().lstEvent.size()); });
  lua::Class<SystemNotificationMgr>("SystemNotificationMgr")
      .Static("ClearAll", [] { SystemNotificationMgr::Instance().ClearAll(); })
      .Static("AddNotif", [](int64_t t, std::string_view title, std::string_view content) {
        SystemNotificationMgr::Instance().AddNotif(t, title, content);
      })
      .StaticReadOnly("sTitle", [] { return SystemNotificationMgr::Instance().sTitle; });
  lua::Class<UICurveScrollBase>("UICurveScrollBase")
      .Base<engine::Component>()
      .Property("nSubPanelCount", &UICurveScrollBase::nSubPanelCount)
      .ReadOnly("ActiveCount", [](UICurveScrollBase& s) { return s.ActiveCount(); })
      .Method("Duplicate", [](UICurveScrollBase& s, int n) { s.Duplicate(n); })
      .Method("ScrollToItem", [](UICurveScrollBase& s, int n) { s.ScrollToItem(n); })
      .Method("_SetPos", [](UICurveScrollBase& s, float p, bool now) { s._SetPos(p, now); })
      .Method("GetByIndex", [](UICurveScrollBase& s, int i) { return Obj(s.GetByIndex(i)); });
  lua::Class<UICurveScroll>("UICurveScroll").Base<UICurveScrollBase>();
  lua::Class<UILoopScroll>("UILoopScroll").Base<UICurveScrollBase>().Property("fStartPos", &UILoopScroll::fStartPos);
  lua::Class<UICurveScrollSubPanel>("UICurveScrollSubPanel")
      .Base<engine::Component>()
      .ReadOnly("fPos", [](UICurveScrollSubPanel& p) { return p.fPos; })
      .Method("GetID", [](UICurveScrollSubPanel& p) { return p.GetID(); });
  lua::Class<UIButtonLua>("UIButtonLua").Base<engine::Component>().Property("sEvent", &UIButtonLua::sEvent);
  lua::Class<UIPressLua>("UIPressLua").Base<engine::Component>().Property("sEvent", &UIPressLua::sEvent);
  lua::Class<UIRepeatPressLua>("UIRepeatPressLua").Base<UIPressLua>();
  lua::Class<UIToggleGroupLua>("UIToggleGroupLua").Base<engine::Component>().Property("sEvent", &UIToggleGroupLua::sEvent);
  lua::Class<UIInputConfirmEventLua>("UIInputConfirmEventLua")
      .Base<engine::Component>()
      .Property("sEvent", &UIInputConfirmEventLua::sEvent);
  using Message = UIMessageBox::Message;
  lua::Class<Message>("UIMessageBox.Message")
      .ReadOnly("title", [](Message& m) { return m.title; })
      .ReadOnly("txt", [](Message& m) { return m.txt; })
      .ReadOnly("result", [](Message& m) { return m.result; })
      .ReadOnly("func", [](Message& m) { return m.func; })
      .ReadOnly("data", [](Message& m) {
        const auto* v = std::any_cast<lua::LuaValue>(&m.data);
        return v ? *v : lua::LuaValue();
      });
}

void UILuaBinding::Publish() {
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  ls->PublishClass(lua::ClassInfoOf<InstantMsgEventMgr>());
  ls->PublishClass(lua::ClassInfoOf<SystemNotificationMgr>());
}

lua::LuaValue UILuaBinding::AnyComponent(engine::Component* c) {
  DescribeClasses();
  return lua::LuaValue::Object(c);
}

void UILuaBinding::Forget(const engine::Component* c) {
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!c || !ls) return;
  ls->ForgetObject(c);
  ls->ForgetObject(dynamic_cast<const void*>(c));
}
