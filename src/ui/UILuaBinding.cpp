/*
 * Registers the C++ classes that scripts may touch with the Lua layer, and manages when those
 * registrations and component handles start and end. DescribeClasses does all the describing
 * behind a run-once flag; Publish, Obj and AnyComponent call it first, so an object does not reach
 * Lua through them before its class is known. Publish then puts the classes with static entries
 * into the current Lua state as globals. At the other end, Forget cuts Lua's handle to a
 * component, and the components call it from their OnDestroy. The flag is a plain bool without a
 * lock, so all of this has to stay on one thread.
 */
#include "ui/UILuaBinding.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Tween.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"
#include "ui/InstantMsgEventMgr.h"
#include "ui/SystemNotificationMgr.h"
#include "ui/TweenPositionPara.h"
#include "ui/UIButtonLua.h"
#include "ui/UICountDown.h"
#include "ui/UICurveScroll.h"
#include "ui/UIForm.h"
#include "ui/UIFormLua.h"
#include "ui/UIInputConfirmEventLua.h"
#include "ui/UIItemIconFly.h"
#include "ui/UIMessageTip.h"
#include "ui/UISideTip.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UIPressLua.h"
#include "ui/UIProgressBars.h"
#include "ui/UIScriptInterface.h"
#include "ui/UIScrollCentring.h"
#include "ui/UISmallWidgets.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIToggleLua.h"
#include "ui/UIUtils.h"

namespace {

// The toolkit's widgets that the utilities take and give, by their toolkit names.
void DescribeToolkit() {
  // The centre and size are bound as fields, so a script can move or resize the box through them.
  // The corners and extents come from calls, so they are offered for reading and cannot be
  // assigned.
  lua::Class<widgets::Bounds>("Bounds")
      .Property("center", &widgets::Bounds::center)
      .Property("size", &widgets::Bounds::size)
      .ReadOnly("min", [](widgets::Bounds& b) { return b.min(); })
      .ReadOnly("max", [](widgets::Bounds& b) { return b.max(); })
      .ReadOnly("extents", [](widgets::Bounds& b) { return b.extents(); });
  // These widget classes carry no members of their own here. Describing them gives Lua a type name
  // and a base chain, so that a label counts as a UIWidget and as a component when it is passed to
  // one of the UIUtils functions below.
  lua::Class<widgets::Widget>("UIWidget").Base<engine::Component>();
  lua::Class<widgets::Sprite>("UISprite").Base<widgets::Widget>();
  lua::Class<widgets::Label>("UILabel").Base<widgets::Widget>();
  lua::Class<widgets::TextureWidget>("UITexture").Base<widgets::Widget>();
  // Panels, scroll views and animations hang directly from the component class, so in Lua they are
  // not UIWidgets. A function taking a widget, such as FitWidgetToContain, is not described for
  // them.
  lua::Class<widgets::Panel>("UIPanel").Base<engine::Component>();
  lua::Class<widgets::ScrollView>("UIScrollView").Base<engine::Component>();
  lua::Class<widgets::Animation>("UIAnimation").Base<engine::Component>();
  // The common base of the tween classes below. It comes first so that each of them can name it as
  // its base, and the tweens that the UIUtils.BeginTween functions give back have a described
  // class.
  lua::Class<widgets::Tweener>("UITweener").Base<engine::Component>();
  lua::Class<widgets::PositionTween>("TweenPosition").Base<widgets::Tweener>();
  lua::Class<widgets::AlphaTween>("TweenAlpha").Base<widgets::Tweener>();
  lua::Class<widgets::TransformTween>("TweenTransform").Base<widgets::Tweener>();
  lua::Class<TweenPositionPara>("TweenPositionPara").Base<widgets::Tweener>();
}

// The routines and widget operations that Lua forms drive.
void DescribeCommonWidgets() {
  using U = UIUtils;
  using V = engine::Vector3;
  using engine::GameObject;
  using engine::Transform;
  // A table of statics without instances. Constants are read through a lambda at each access
  // rather than copied at description time. The functions are wrapped in lambdas that spell out
  // the full argument list, so the Lua signature is what is written here and stays put if the C++
  // function gains an overload or a default argument.
  lua::Class<U>("UIUtils")
      .StaticReadOnly("ALIGN_LEFT", [] { return U::ALIGN_LEFT; })
      .StaticReadOnly("ALIGN_RIGHT", [] { return U::ALIGN_RIGHT; })
      .StaticReadOnly("ALIGN_TOP", [] { return U::ALIGN_TOP; })
      .StaticReadOnly("ALIGN_BOTTOM", [] { return U::ALIGN_BOTTOM; })
      .StaticReadOnly("ALIGN_CENTER", [] { return U::ALIGN_CENTER; })
      .StaticReadOnly("ALIGN_DISABLE", [] { return U::ALIGN_DISABLE; })
      .StaticReadOnly("sAtlasResDir", [] { return U::sAtlasResDir; })
      .StaticReadOnly("sTextureResDir", [] { return U::sTextureResDir; })
      .StaticReadOnly("COLOR_CAN_DO", [] { return U::COLOR_CAN_DO; })
      .StaticReadOnly("COLOR_CANT_DO", [] { return U::COLOR_CANT_DO; })
      .Static("SetAtlasAndSprite", [](widgets::Sprite* pic, std::string s) { return U::SetAtlasAndSprite(pic, s); })
      .Static("SetAtlasAndSpriteSize", [](widgets::Sprite* pic, int x, int y) { return U::SetAtlasAndSpriteSize(pic, x, y); })
      .Static("SetTexture", [](widgets::TextureWidget* pic, std::string n) { return U::SetTexture(pic, n); })
      .Static("DraggablePanelShowChild",
              [](widgets::ScrollView* sv, engine::Component* c) { U::DraggablePanelShowChild(sv, c); })
      .Static("DraggablePanelShowChildWithAlign",
              [](widgets::ScrollView* sv, engine::Component* c, int a) { U::DraggablePanelShowChildWithAlign(sv, c, a); })
      .Static("GetWidgetBoundsWorldSpace", [](Transform* tr) { return U::GetWidgetBoundsWorldSpace(tr); })
      .Static("GetWidgetBounds", [](Transform* tr, Transform* ref) { return U::GetWidgetBounds(tr, ref); })
      .Static("StandardPix2ActualPix",
              [](float pix) {
                // The conversion needs a running engine. Without one the value comes back
                // unchanged, so 10 stays 10 instead of the call failing.
                engine::Engine* e = engine::Engine::Current();
                return e ? U::StandardPix2ActualPix(*e, pix) : pix;
              })
      .Static("SetCombatTxtColor", [](widgets::Label* l, int rec, int my) { return U::SetCombatTxtColor(l, rec, my); })
      .Static("AlignUI", [](Transform* s, Transform* r, Transform* d, int dir) { U::AlignUI(s, r, d, dir); })
      .Static("ClamPositionWithinPanel",
              [](widgets::Panel* p, Transform* t, bool inactive, bool now) { U::ClamPositionWithinPanel(p, t, inactive, now); })
      .Static("ClampXWithinScreen", [](Transform* t) { U::ClampXWithinScreen(t); })
      .Static("BeginTweenPosition",
              [](GameObject* go, float d, V p, bool world) { return U::BeginTweenPosition(go, d, p, world); })
      .Static("BeginTweenPositionPara",
              [](GameObject* go, float d, V p, V mid, bool world) { return U::BeginTweenPositionPara(go, d, p, mid, world); })
      .Static("BeginTweenTransform",
              [](GameObject* go, float d, Transform* from, Transform* to) { return U::BeginTweenTransform(go, d, from, to); })
      .Static("BeginTweenAlpha", [](GameObject* go, float d, float end) { return U::BeginTweenAlpha(go, d, end); })
      .Static("FitWidgetToContain",
              [](widgets::Widget* w, Transform* ref, float mx, float my) { U::FitWidgetToContain(w, ref, mx, my); })
      .Static("FitWidgetCollider", [](widgets::Widget* w) { U::FitWidgetCollider(w); })
      .Static("PlayAnimation", [](widgets::Animation* a, std::string n) { U::PlayAnimation(a, n); });
  // Based on the sprite class, so an image frame can also be given to the UIUtils functions that
  // take a UISprite.
  lua::Class<UIImageFrame>("UIImageFrame")
      .Base<widgets::Sprite>()
      .ReadOnly("Count", [](UIImageFrame& f) { return f.Count(); })
      .Method("SetSprite", &UIImageFrame::SetSprite);
  // fSec is bound as a plain field: a script that assigns it writes the number directly, without
  // passing through SetCountDownSecond.
  lua::Class<UICountDown>("UICountDown")
      .Base<engine::Component>()
      .Property("fSec", &UICountDown::fSec)
      .Method("SetCountDownSecond", &UICountDown::SetCountDownSecond)
      .Method("stopTime", &UICountDown::stopTime);
  // Described on the plain component, not on UICountDown, so fSec and stopTime are not reachable
  // through this class in Lua.
  lua::Class<UICountDownEx>("UICountDownEx")
      .Base<engine::Component>()
      .Method("SetCountDownSecond", &UICountDownEx::SetCountDownSecond)
      .Method("SetMode", &UICountDownEx::SetMode)
      .Method("UseBattleTimeScale", &UICountDownEx::UseBattleTimeScale);
  lua::Class<UIRankNum>("UIRankNum").Base<engine::Component>().Method("ShowRank", &UIRankNum::ShowRank);
  lua::Class<UIVipNumber>("UIVipNumber").Base<engine::Component>().Method("ShowVip", &UIVipNumber::ShowVip);
  // Based on the texture widget, so UIUtils.SetTexture accepts it as well. The text arrives as an
  // own copy and is moved on into the widget.
  lua::Class<UINumberTexture>("UINumberTexture")
      .Base<widgets::TextureWidget>()
      .Method("SetText", [](UINumberTexture& t, std::string s) { t.SetText(std::move(s)); });
  lua::Class<UILabelTypeWriter>("UILabelTypeWriter")
      .Base<engine::Component>()
      .Method("ShowText", [](UILabelTypeWriter& w, std::string s) { w.ShowText(std::move(s)); })
      .Method("FastForward", &UILabelTypeWriter::FastForward)
      .Method("IsDoing", &UILabelTypeWriter::IsDoing);
  // centeredObject is fetched by a call at each read, so a script sees the current one and cannot
  // assign it; changing it goes through the two recentre methods.
  lua::Class<UICenterOnChild_Modify>("UICenterOnChild_Modify")
      .Base<engine::Component>()
      .ReadOnly("centeredObject", [](UICenterOnChild_Modify& c) { return c.centeredObject(); })
      .Method("Recenter", &UICenterOnChild_Modify::Recenter)
      .Method("RecenterToObject", &UICenterOnChild_Modify::RecenterToObject);
  lua::Class<UIDragPageNum>("UIDragPageNum").Base<engine::Component>().Method("SetPage", &UIDragPageNum::SetPage);
  lua::Class<UIChildrenSwitcher>("UIChildrenSwitcher")
      .Base<engine::Component>()
      .Method("SetChildState", &UIChildrenSwitcher::SetChildState);
  // The two button handlers are exposed beside SetSel, so a script can trigger them without a
  // click.
  lua::Class<UISwitchLR>("UISwitchLR")
      .Base<engine::Component>()
      .Method("SetSel", &UISwitchLR::SetSel)
      .Method("OnBtnL", &UISwitchLR::OnBtnL)
      .Method("OnBtnR", &UISwitchLR::OnBtnR);
  lua::Class<UISwapPl>("UISwapPl").Base<engine::Component>().Method("SwapToState", &UISwapPl::SwapToState);
  lua::Class<UIRoundProgressBar>("UIRoundProgressBar").Base<engine::Component>().Method("Set", &UIRoundProgressBar::Set);
  // Bound as bare fields: an assignment from Lua stores the value and runs no setter, so a script
  // that needs several of them changed has to assign each one itself.
  lua::Class<UIExtensionProgressBar>("UIExtensionProgressBar")
      .Base<engine::Component>()
      .Property("bIncrement", &UIExtensionProgressBar::bIncrement)
      .Property("fDes", &UIExtensionProgressBar::fDes)
      .Property("fRef", &UIExtensionProgressBar::fRef)
      .Property("nRound", &UIExtensionProgressBar::nRound);
  lua::Class<UIExpBar>("UIExpBar").Base<engine::Component>().Method("SetValue", &UIExpBar::SetValue);
  // Like the bar above, the start and end are plain fields that a script writes directly.
  lua::Class<UIProgressAnimate>("UIProgressAnimate")
      .Base<engine::Component>()
      .Property("m_Start", &UIProgressAnimate::m_Start)
      .Property("m_End", &UIProgressAnimate::m_End);
  // SetText goes through a lambda that takes its string by value and moves it in; the other
  // members bind directly, so their Lua arguments follow the C++ declarations.
  lua::Class<UIMixtureControl>("UIMixtureControl")
      .Base<engine::Component>()
      .Method("SetText", [](UIMixtureControl& m, std::string f, int cur, int ret) { m.SetText(std::move(f), cur, ret); })
      .Method("SetProgressBar", &UIMixtureControl::SetProgressBar)
      .Method("SetSprite", &UIMixtureControl::SetSprite)
      .Method("Play", &UIMixtureControl::Play);
}

}  // namespace

// Safe to call as often as needed: after the first run it costs one test. The descriptions belong
// to the process and not to a Lua state, so they are not repeated when Publish runs again.
void UILuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call made while describing returns at once instead of
  // describing everything twice.
  done = true;
  // Goes first because the classes below name engine::Component as their base. The toolkit widgets
  // follow for the same reason: the common widgets build on Sprite and TextureWidget.
  ScriptLuaBinding::DescribeClasses();  // the engine's objects and the core classes
  DescribeToolkit();
  DescribeCommonWidgets();
  // The status can be read but not set from Lua, while IsModal is writable. The tag calls take a
  // string view, which lets them read the text without a copy; UIForm must not keep that view
  // beyond the call.
  lua::Class<UIForm>("UIForm")
      .Base<engine::Component>()
      .ReadOnly("eStatus", &UIForm::eStatus)
      .Property("IsModal", &UIForm::IsModal)
      .Method("AddTag", [](UIForm& f, std::string_view s) { f.AddTag(s); })
      .Method("RemoveTag", [](UIForm& f, std::string_view s) { f.RemoveTag(s); })
      .Method("CheckTag", [](UIForm& f, std::string_view s) { return f.CheckTag(s); });
  // Builds on UIForm, so the status, modality and tag calls above are available on it too.
  lua::Class<UIFormLua>("UIFormLua")
      .Base<UIForm>()
      .Property("fDelayHide", &UIFormLua::fDelayHide)
      .Method("OnClose", &UIFormLua::OnClose)
      .Method("SetDelayHide", &UIFormLua::SetDelayHide);
  // Lua sees the box as a form with no extra members. The result of a message reaches scripts
  // through the UIMessageBox.Message object described further down.
  lua::Class<UIMessageBox>("UIMessageBox").Base<UIForm>();
  // sClassName is read-only because changing the name alone would leave the old Lua object
  // running; InitScriptObject sets the name and rebuilds the object together. GetRefCtrl goes
  // through AnyComponent, which turns a missing control into nil. IsDoingDelayCall accepts any Lua
  // value and compares by its text form. A script reads the outcome of Report from sReport, since
  // Report itself gives nothing back.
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
  // A script can inspect an event but not alter it, as the same object is also held by the
  // manager's caller.
  lua::Class<InstantMsgEvent>("InstantMsgEvent")
      .ReadOnly("type", [](InstantMsgEvent& e) { return e.type; })
      .ReadOnly("desc", [](InstantMsgEvent& e) { return e.desc; })
      .ReadOnly("param", [](InstantMsgEvent& e) { return e.param; });
  lua::Class<InstantMsgEventMgr>("InstantMsgEventMgr")
      .Static("AddEvent",
              [](std::string type, std::string desc, std::string param) {
                // One shared object serves both sides: it is given to the manager and then
                // returned, so the script's handle refers to the very event that was added, not to
                // a copy.
                auto ev = std::make_shared<InstantMsgEvent>(InstantMsgEvent{std::move(type), std::move(desc), std::move(param)});
                InstantMsgEventMgr::Instance().AddEvent(ev);
                return ev;
              })
      .Static("EventCount", [] { return static_cast<int>(InstantMsgEventMgr::Instance().lstEvent.size()); });
  // The manager is fetched through Instance() on each call, so Lua holds no pointer to it. The
  // first argument of AddNotif is a 64-bit integer and is passed on untouched.
  lua::Class<SystemNotificationMgr>("SystemNotificationMgr")
      .Static("ClearAll", [] { SystemNotificationMgr::Instance().ClearAll(); })
      .Static("AddNotif", [](int64_t t, std::string_view title, std::string_view content) {
        SystemNotificationMgr::Instance().AddNotif(t, title, content);
      })
      .StaticReadOnly("sTitle", [] { return SystemNotificationMgr::Instance().sTitle; });
  // Holds what the two scroll classes below share. GetByIndex hands its result through Obj, so the
  // script gets the most derived class that Lua knows, or nil when there is no such item.
  lua::Class<UICurveScrollBase>("UICurveScrollBase")
      .Base<engine::Component>()
      .Property("nSubPanelCount", &UICurveScrollBase::nSubPanelCount)
      .ReadOnly("ActiveCount", [](UICurveScrollBase& s) { return s.ActiveCount(); })
      .Method("Duplicate", [](UICurveScrollBase& s, int n) { s.Duplicate(n); })
      .Method("ScrollToItem", [](UICurveScrollBase& s, int n) { s.ScrollToItem(n); })
      .Method("_SetPos", [](UICurveScrollBase& s, float p, bool now) { s._SetPos(p, now); })
      .Method("GetByIndex", [](UICurveScrollBase& s, int i) { return Obj(s.GetByIndex(i)); });
  lua::Class<UICurveScroll>("UICurveScroll").Base<UICurveScrollBase>();
  // Adds its start position to the shared scroll members; a script can write it directly.
  lua::Class<UILoopScroll>("UILoopScroll").Base<UICurveScrollBase>().Property("fStartPos", &UILoopScroll::fStartPos);
  // Position and identifier are for reading; moving items is done on the scroll through
  // ScrollToItem or _SetPos.
  lua::Class<UICurveScrollSubPanel>("UICurveScrollSubPanel")
      .Base<engine::Component>()
      .ReadOnly("fPos", [](UICurveScrollSubPanel& p) { return p.fPos; })
      .Method("GetID", [](UICurveScrollSubPanel& p) { return p.GetID(); });
  // sEvent is the name of the Lua member to call. The relay looks at it on each click, so a script
  // can redirect a button by assigning another name, or mute it by assigning an empty one.
  lua::Class<UIButtonLua>("UIButtonLua").Base<engine::Component>().Property("sEvent", &UIButtonLua::sEvent);
  lua::Class<UIPressLua>("UIPressLua").Base<engine::Component>().Property("sEvent", &UIPressLua::sEvent);
  // Gets sEvent from UIPressLua, which therefore has to be described as its base.
  lua::Class<UIRepeatPressLua>("UIRepeatPressLua").Base<UIPressLua>();
  lua::Class<UIToggleGroupLua>("UIToggleGroupLua").Base<engine::Component>().Property("sEvent", &UIToggleGroupLua::sEvent);
  lua::Class<UIInputConfirmEventLua>("UIInputConfirmEventLua")
      .Base<engine::Component>()
      .Property("sEvent", &UIInputConfirmEventLua::sEvent);
  using Message = UIMessageBox::Message;
  // The object that a message box passes to the script's handler. All fields are read-only. The
  // C++ callback, the script object and the form flag are not exposed.
  lua::Class<Message>("UIMessageBox.Message")
      .ReadOnly("title", [](Message& m) { return m.title; })
      .ReadOnly("txt", [](Message& m) { return m.txt; })
      .ReadOnly("result", [](Message& m) { return m.result; })
      .ReadOnly("func", [](Message& m) { return m.func; })
      .ReadOnly("data", [](Message& m) {
        // The payload may hold any C++ type. The pointer form of any_cast yields null on a
        // mismatch instead of throwing, so a payload of another type, an int for example, reaches
        // Lua as a default LuaValue.
        const auto* v = std::any_cast<lua::LuaValue>(&m.data);
        return v ? *v : lua::LuaValue();
      });
  // The tips the scripts show, and the flying icons of templates.
  lua::Class<UISideTip>("UISideTip")
      .Base<engine::Component>()
      .Static("ShowTip", [](std::string msg) { UISideTip::ShowTip(msg); })
      .Static("HideUI", [] { UISideTip::HideUI(); });
  lua::Class<UIMessageTip>("UIMessageTip")
      .Base<engine::Component>()
      .Static("ShowMessageTip", [](std::string tip, std::string prefs) { UIMessageTip::ShowMessageTip(tip, prefs); })
      .Method("OnClose", &UIMessageTip::OnClose);
  // GetFlyingCount lets a script poll how many icons are under way after SpawnPic.
  lua::Class<UIItemIconFly>("UIItemIconFly")
      .Base<engine::Component>()
      .Method("SpawnPic", &UIItemIconFly::SpawnPic)
      .Method("GetFlyingCount", [](UIItemIconFly& f) { return f.GetFlyingCount(); });
}

// Describes first, so the class infos asked for below are already filled in. The globals go into
// the state that exists at this moment; a state created later needs its own call.
void UILuaBinding::Publish() {
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  // Without a Lua state the descriptions are still made, which leaves them ready for a later call.
  if (!ls) return;
  // The classes that have static entries need a global, because a script has no instance to reach
  // them through. The others arrive in Lua as objects.
  ls->PublishClass(lua::ClassInfoOf<InstantMsgEventMgr>());
  ls->PublishClass(lua::ClassInfoOf<SystemNotificationMgr>());
  ls->PublishClass(lua::ClassInfoOf<UIUtils>());
  ls->PublishClass(lua::ClassInfoOf<UISideTip>());
  ls->PublishClass(lua::ClassInfoOf<UIMessageTip>());
  // This class supplies its own description through Describe(), so it is not part of
  // DescribeClasses.
  ls->PublishClass(ScriptInterface::UIScriptInterface::Describe());
}

// Takes the base pointer, so callers need not know the concrete type. Describing first matters
// when this is the first object to reach Lua.
lua::LuaValue UILuaBinding::AnyComponent(engine::Component* c) {
  DescribeClasses();
  return lua::LuaValue::Object(c);
}

// Must run while the component is still alive, since the cast below reads its runtime type; the
// components call it from OnDestroy. A null component or a missing Lua state makes it a no-op.
void UILuaBinding::Forget(const engine::Component* c) {
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!c || !ls) return;
  ls->ForgetObject(c);
  // The same object can have two addresses. With several bases, as in UILuaNode, the Component
  // part need not sit at the start of the whole object, and casting to void gives that start.
  // Forgetting both covers a handle recorded under either one.
  ls->ForgetObject(dynamic_cast<const void*>(c));
}
