#include "ui/UIScriptInterface.h"

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/HUDInfo.h"
#include "ui/UIForm.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UIMessageBox.h"
#include "ui/UISideTip.h"
#include "ui/UIWaitBlock.h"

namespace ScriptInterface {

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
  return {b.min().x, b.min().y, b.size.x, b.size.y};
}

namespace {
void CantShow(const std::string& what) { LogMgr::LogError(LogMgr::LOG_FUNCTION, "Form cant be shown:" + what); }
engine::Transform* FormAnchor(bool bModal, const std::string& sPath) {
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* go = e ? e->Find(bModal ? "Anchor_Center_Up" : "Anchor_Center") : nullptr;
  if (!go) LogMgr::LogError(LogMgr::LOG_FUNCTION, "Form Anchor not found:" + sPath);
  return go ? go->transform() : nullptr;
}
UIForm* FormOf(engine::GameObject* go) { return go ? go->GetComponent<UIForm>() : nullptr; }
}  // namespace

engine::GameObject* UIScriptInterface::LoadRes(const std::string& sPath, const std::string& sName,
                                               engine::Transform* trParent) {
  if (sPath.empty() || !trParent) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObject(sName, sPath, trParent);
  if (!go) CantShow(sPath);
  return go;
}

UIForm* UIScriptInterface::LoadForm(const std::string& sPath, const std::string& sName, bool bModal) {
  engine::Transform* anchor = FormAnchor(bModal, sPath);
  return anchor ? FormOf(LoadRes(sPath, sName, anchor)) : nullptr;
}

UIForm* UIScriptInterface::ShowForm(const std::string& sPath, const std::string& sName, bool bModal) {
  UIForm* form = LoadForm(sPath, sName, bModal);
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
  engine::GameObject* go = trParent ? UIFormRes::LoadUIObjectFromBundle(sBundle, sRes, trParent) : nullptr;
  if (!go) CantShow(sRes);
  return go;
}

const lua::ClassInfo& UIScriptInterface::Describe() {
  static const bool described = [] {
    lua::Class<UIScriptInterface>("ScriptInterface.UIScriptInterface")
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
          return LoadFormFromBundle(b, r, m);
        })
        .Static("LoadFromBundle", [](std::string b, std::string r, std::string /*name*/, engine::Transform* tr) {
          return LoadFromBundle(b, r, tr);
        })
        .Static("GetWidgetExtends", [](engine::Transform* tr, engine::Transform* rel) {
          const Rect r = GetWidgetExtends(tr, rel);
          return lua::LuaValues{lua::LuaValue(double(r.x)), lua::LuaValue(double(r.y)), lua::LuaValue(double(r.width)),
                                lua::LuaValue(double(r.height))};
        });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<UIScriptInterface>();
}

}  // namespace ScriptInterface
