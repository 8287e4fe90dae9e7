/*
 * Turns calls from Lua into calls on the client's form, message, tip and HUD classes, and
 * publishes them to Lua in Describe. Loosely typed arguments are converted first: HandleOf makes a
 * shared script handle and GainsOf makes index and count pairs. A form load finds its screen
 * anchor, creates the template's object under it and takes the UIForm from that object; ShowForm
 * then hands the form to the manager. Failed lookups give null or nil, while a message box with no
 * Lua object to answer throws.
 */
#include "ui/UIScriptInterface.h"

#include <stdexcept>

#include "core/LogMgr.h"
#include "data/AtlasCache.h"
#include "script/DataManagersLua.h"
#include "script/ScriptObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/HUDInfo.h"
#include "ui/UIForm.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UISideTip.h"
#include "ui/UIWaitBlock.h"
#include "script/ScriptContainers.h"

namespace ScriptInterface {

UIFormManager* UIScriptInterface::FormMgr() { return UIFormManager::Cur(); }
AtlasCache& UIScriptInterface::GetAtlasCache() { return AtlasCache::Instance(); }

// A null object, an object without a node and a node whose table is not valid all end in the same
// nil, so a script needs only one test.
lua::LuaValue UIScriptInterface::GetScriptClass(engine::GameObject* go) {
  const UILuaNode* node = go ? go->GetComponent<UILuaNode>() : nullptr;
  lua::LuaTable t = node ? node->GetScriptClass() : lua::LuaTable();
  return t.IsValid() ? lua::LuaValue(t) : lua::LuaValue();
}

// Copies the node's shared pointer, so the caller becomes a co-owner. A component that is null or
// has no scene object gives an empty pointer.
std::shared_ptr<ScriptRun> UIScriptInterface::GetScriptObject(engine::Component* c) {
  const UILuaNode* node = c && c->gameObject() ? c->gameObject()->GetComponent<UILuaNode>() : nullptr;
  return node ? node->mScrObj : nullptr;
}

void UIScriptInterface::ShowMessageBox(const std::string& sTitle, const std::string& sMsg, std::shared_ptr<ScriptObject> sobj,
                                       const std::string& sFunc, lua::LuaValue data) {
  // Checked before the handle is moved on, so a refused call shows nothing. HandleOf gives an
  // empty pointer for a value it cannot use, and here that becomes an error.
  if (!sobj) throw std::invalid_argument("no Lua object to answer");
  UIMessageBox::ShowMessage(sTitle, sMsg, std::move(sobj), sFunc, std::move(data));
}

void UIScriptInterface::ShowMessageBoxSingle(const std::string& sTitle, const std::string& sMsg,
                                             std::shared_ptr<ScriptObject> sobj, const std::string& sFunc,
                                             lua::LuaValue data) {
  if (!sobj) throw std::invalid_argument("no Lua object to answer");
  UIMessageBox::ShowMessageBox(sTitle, sMsg, std::move(sobj), sFunc, std::move(data));
}

void UIScriptInterface::ShowHUDMsgError(const std::string& sMsg) { HUDInfo::ShowErrorMsg(sMsg, engine::Color{1, 0, 0, 1}); }
void UIScriptInterface::ShowHUDMsg(const std::string& sMsg) { HUDInfo::ShowErrorMsg(sMsg); }
void UIScriptInterface::ShowWaitBlock(const std::string& sMsg) { UIWaitBlock::ShowUI(sMsg); }
void UIScriptInterface::HideWaitBlock() { UIWaitBlock::HideUI(); }
void UIScriptInterface::ShowSideTip(const std::string& sMsg) { UISideTip::ShowTip(sMsg); }
void UIScriptInterface::ShowMessageBoxSimple(const std::string& sTitle, const std::string& sMsg) {
  UIMessageBox::ShowMessage(sTitle, sMsg);
}
void UIScriptInterface::SetMessageBoxOPStyle(int nStyle) { UIMessageBox::SetOPStyle(nStyle); }
void UIScriptInterface::SetMessageBoxButton(const std::string& sLeft, const std::string& sRight) {
  UIMessageBox::SetButtonTxt(sLeft, sRight);
}

UIScriptInterface::Rect UIScriptInterface::GetWidgetExtends(const engine::Transform* tr, const engine::Transform* relativeTo) {
  if (!tr || !relativeTo) return {};
  const widgets::Bounds b = widgets::RelativeWidgetBounds(relativeTo, tr);
  // The bounds become a corner and a size: a minimum of (-50, -20) with a size of (100, 40) gives
  // {-50, -20, 100, 40}, so the far corner is (50, 20).
  return {b.min().x, b.min().y, b.size.x, b.size.y};
}

namespace {
void CantShow(const std::string& what) { LogMgr::LogError(LogMgr::LOG_FUNCTION, "Form cant be shown:" + what); }
// Finds by name the scene object that forms hang under. The loaders return at once on a null
// result, so a missing anchor is logged here and not again through CantShow.
engine::Transform* FormAnchor(bool bModal, const std::string& sPath) {
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* go = e ? e->Find(bModal ? "Anchor_Center_Up" : "Anchor_Center") : nullptr;
  if (!go) LogMgr::LogError(LogMgr::LOG_FUNCTION, "Form Anchor not found:" + sPath);
  return go ? go->transform() : nullptr;
}
UIForm* FormOf(engine::GameObject* go) { return go ? go->GetComponent<UIForm>() : nullptr; }

// The handle Lua holds on a node's object; shared with Lua, so the box may keep it until the
// answer. A handle Lua does not share in is refused like none.
std::shared_ptr<ScriptObject> HandleOf(const lua::LuaValue& v) {
  const lua::ObjectRef* o = v.AsObject();
  // ScriptRun is tried first and its base ScriptObject second, so a handle of either type is
  // accepted.
  ScriptObject* p = v.ToObject<ScriptRun>();
  if (!p) p = v.ToObject<ScriptObject>();
  if (!o || !p || !o->keep) return nullptr;
  // Points at p but shares ownership with keep, so holding this pointer holds the object even
  // after Lua drops its own reference.
  return std::shared_ptr<ScriptObject>(o->keep, p);
}

// A gain list as Lua gives it: an array (or a client list) of {idx =, num =} entries or of
// {index, count} pairs; anything else is skipped.
UIScriptInterface::GainList GainsOf(const lua::LuaValue& v) {
  UIScriptInterface::GainList out;
  // Each field falls back to its position on its own: {idx = 7, num = 3}, {7, 3} and {idx = 7, [2]
  // = 3} all give (7, 3). But {idx = 7, 3} has nothing at position 2 and is skipped.
  auto add = [&out](const lua::LuaValue& e) {
    lua::LuaTable t = e.ToTable();
    if (!t.IsValid()) return;
    lua::LuaValue idx = t.Get("idx"), num = t.Get("num");
    if (idx.IsNil()) idx = t.Get(int64_t{1});
    if (num.IsNil()) num = t.Get(int64_t{2});
    if (idx.IsNumber() && num.IsNumber()) out.emplace_back(int32_t(idx.ToInt64()), int32_t(num.ToInt64()));
  };
  // A client list is a C++ object behind the Lua value, so it is tried before the plain table. A
  // value that is neither leaves the result empty.
  if (const auto* list = v.ToObject<ScriptInterface::ScriptList>()) {
    for (const lua::LuaValue& e : list->items) add(e);
  } else if (lua::LuaTable t = v.ToTable(); t.IsValid()) {
    for (int64_t i = 1, n = t.Length(); i <= n; ++i) add(t.Get(i));
  }
  return out;
}
}  // namespace

engine::GameObject* UIScriptInterface::LoadRes(const std::string& sPath, const std::string& sName,
                                               engine::Transform* trParent) {
  if (sPath.empty() || !trParent) return nullptr;
  // LoadUIObject takes the name before the path, the reverse of this function. Both are strings,
  // so swapping them would still compile.
  engine::GameObject* go = UIFormRes::LoadUIObject(sName, sPath, trParent);
  if (!go) CantShow(sPath);
  return go;
}

// Null means one of three things: no anchor, a failed load, or a loaded object that carries no
// UIForm.
UIForm* UIScriptInterface::LoadForm(const std::string& sPath, const std::string& sName, bool bModal) {
  engine::Transform* anchor = FormAnchor(bModal, sPath);
  return anchor ? FormOf(LoadRes(sPath, sName, anchor)) : nullptr;
}

UIForm* UIScriptInterface::ShowForm(const std::string& sPath, const std::string& sName, bool bModal) {
  UIForm* form = LoadForm(sPath, sName, bModal);
  // Both pointers are tested here, so without a form manager the form is still loaded and
  // returned, just not handed over for showing.
  if (UIFormManager* fm = UIFormManager::Cur(); form && fm) {
    if (bModal) fm->ShowUIFormModal(form);
    else fm->ShowUIForm(form);
  }
  return form;
}

UIForm* UIScriptInterface::LoadFormFromBundle(const std::string& sBundle, const std::string& sRes, bool bModal) {
  engine::Transform* anchor = FormAnchor(bModal, sRes);
  if (!anchor) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(sBundle, sRes, anchor);
  if (!go) CantShow(sRes);
  return FormOf(go);
}

engine::GameObject* UIScriptInterface::LoadFromBundle(const std::string& sBundle, const std::string& sRes,
                                                      engine::Transform* trParent) {
  // A null parent ends like a failed load, with a null result and a logged line naming the
  // resource.
  engine::GameObject* go = trParent ? UIFormRes::LoadUIObjectFromBundle(sBundle, sRes, trParent) : nullptr;
  if (!go) CantShow(sRes);
  return go;
}

const lua::ClassInfo& UIScriptInterface::Describe() {
  // The initialiser of a function-local static runs once, so the first call registers the classes
  // and later calls go straight to the return. The bool's value is not used; it exists to run the
  // lambda.
  static const bool described = [] {
    DataManagersLua::DescribeClasses();
    // The form manager as scripts drive it: forms they loaded, shown or hidden.
    lua::Class<UIFormManager>("UIFormManager")
        .Method("ShowUIForm", [](UIFormManager& fm, UIForm* f) { if (f) fm.ShowUIForm(f); })
        .Method("ShowUIFormModal", [](UIFormManager& fm, UIForm* f) { if (f) fm.ShowUIFormModal(f); })
        .Method("HideUIForm", [](UIFormManager& fm, UIForm* f) { if (f) fm.HideUIForm(f); })
        .Method("HideAllForms", [](UIFormManager& fm) { fm.HideAllForms(); })
        .Method("GetActiveForm", [](UIFormManager& fm) { return UILuaBinding::Obj(fm.GetActiveForm()); });
    lua::Class<UIScriptInterface>("ScriptInterface.UIScriptInterface")
        .StaticReadOnly("FormMgr", [] { return lua::LuaValue::Object(FormMgr()); })
        .StaticReadOnly("AtlasCache", [] { return lua::LuaValue::Object(&GetAtlasCache()); })
        .Static("GetScriptClass", [](lua::LuaValue obj) {
          // Scripts may pass a component or a scene object. A value that is neither becomes a null
          // object, which GetScriptClass answers with nil.
          if (auto* c = obj.ToObject<engine::Component>()) return GetScriptClass(c->gameObject());
          return GetScriptClass(obj.ToObject<engine::GameObject>());
        })
        .Static("GetScriptObject", [](lua::LuaValue obj) -> lua::LuaValue {
          // The handle goes to Lua as a shared pointer, not a raw one, because HandleOf refuses a
          // value whose reference has no keep.
          std::shared_ptr<ScriptRun> h = GetScriptObject(obj.ToObject<engine::Component>());
          return h ? lua::LuaValue::Object(h) : lua::LuaValue();
        })
        .Static("ShowItemGainIcon", [](lua::LuaValue list) { ShowItemGainIcon(GainsOf(list)); })
        .Static("ShowMessageBox", [](std::string t, std::string m, lua::LuaValue h, std::string f, lua::LuaValue d) {
          ShowMessageBox(t, m, HandleOf(h), f, std::move(d));
        })
        .Static("ShowMessageBoxSingle", [](std::string t, std::string m, lua::LuaValue h, std::string f, lua::LuaValue d) {
          ShowMessageBoxSingle(t, m, HandleOf(h), f, std::move(d));
        })
        .Static("ShowHUDMsgError", [](std::string s) { ShowHUDMsgError(s); })
        .Static("ShowHUDMsg", [](std::string s) { ShowHUDMsg(s); })
        .Static("ShowItemGainIconSingle", [](int32_t idx, int32_t num) { ShowItemGainIconSingle(idx, num); })
        .Static("ShowWaitBlock", [](std::string s) { ShowWaitBlock(s); })
        .Static("HideWaitBlock", [] { HideWaitBlock(); })
        .Static("ShowSideTip", [](std::string s) { ShowSideTip(s); })
        .Static("ShowMessageBoxSimple", [](std::string t, std::string m) { ShowMessageBoxSimple(t, m); })
        .Static("SetMessageBoxOPStyle", [](int st) { SetMessageBoxOPStyle(st); })
        .Static("SetMessageBoxButton", [](std::string l, std::string r) { SetMessageBoxButton(l, r); })
        .Static("LoadRes", [](std::string p, std::string n, engine::Transform* tr) { return LoadRes(p, n, tr); })
        .Static("LoadForm", [](std::string p, std::string n, bool m) { return LoadForm(p, n, m); })
        .Static("ShowForm", [](std::string p, std::string n, bool m) { return ShowForm(p, n, m); })
        .Static("LoadFormFromBundle", [](std::string b, std::string r, std::string /*name*/, bool m) {
          // The third argument is accepted but ignored; it holds its place so that the modal flag
          // stays fourth.
          return LoadFormFromBundle(b, r, m);
        })
        .Static("LoadFromBundle", [](std::string b, std::string r, std::string /*name*/, engine::Transform* tr) {
          return LoadFromBundle(b, r, tr);
        })
        .Static("GetWidgetExtends", [](engine::Transform* tr, engine::Transform* rel) {
          const Rect r = GetWidgetExtends(tr, rel);
          // Four separate results rather than a table, so scripts read them by position and the
          // order must stay x, y, width, height.
          return lua::LuaValues{lua::LuaValue(double(r.x)), lua::LuaValue(double(r.y)), lua::LuaValue(double(r.width)),
                                lua::LuaValue(double(r.height))};
        });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<UIScriptInterface>();
}

}  // namespace ScriptInterface
