#include "ui/UIScriptInterface.h"

#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/HUDInfo.h"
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
