#include "ui/UIComponents.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/Toolkit.h"
#include "ui/GUIUpdateSettings.h"
#include "ui/UIButtonLua.h"
#include "ui/UIComponentLua.h"
#include "ui/UIDisconnectTip.h"
#include "ui/UICountDown.h"
#include "ui/UICountDownLuaEvent.h"
#include "ui/UIFontAutoAssign.h"
#include "ui/UIForm.h"
#include "ui/UIFormLua.h"
#include "ui/UIHUDMsg.h"
#include "ui/UIHUDNotifyText.h"
#include "ui/UIInputConfirmEventLua.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UIPressLua.h"
#include "ui/UIRef.h"
#include "ui/UIToggleGroup.h"
#include "ui/TweenPositionPara.h"
#include "ui/UIPressWidgets.h"
#include "ui/UIProgressBars.h"
#include "ui/UIScrollCentring.h"
#include "ui/UICutScene.h"
#include "ui/UISmallWidgets.h"
#include "ui/UIUtils.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIToggleLua.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"
#include "ui/UIWidgetRepositioner.h"

namespace {
template <class T>
void RegisterOne(engine::ComponentRegistry& r, const char* name) {
  auto b = r.Register<T>(name);
  T::RegisterFields(b);
}
}  // namespace

void RegisterUIComponents(engine::Engine& eng) {
  engine::ComponentRegistry& r = eng.components();
  widgets::Toolkit::RegisterComponents(r);
  widgets::RegisterLayoutTypes<UIWidgetRepositioner>(r);
  RegisterOne<UIWidgetRepositioner>(r, "UIWidgetRepositioner");
  r.Register<UIForm>("UIForm");
  r.Register<UIView>("UIView").Field("trAnchorForm", &UIView::trAnchorForm).Field("trAnchorFormModal", &UIView::trAnchorFormModal);
  RegisterOne<UIRef>(r, "UIRef");
  RegisterOne<GUIUpdateSettings>(r, "GUIUpdateSettings");
  RegisterOne<UIFontAutoAssign>(r, "UIFontAutoAssign");
  RegisterOne<PrefabInstance>(r, "PrefabInstance");
  RegisterOne<UILuaNode>(r, "UILuaNode");
  RegisterOne<UIFormLua>(r, "UIFormLua");
  RegisterOne<UIComponentLua>(r, "UIComponentLua");
  RegisterOne<UIButtonLua>(r, "UIButtonLua");
  RegisterOne<UIButtonLuaExecute>(r, "UIButtonLuaExecute");
  RegisterOne<UIPressLua>(r, "UIPressLua");
  RegisterOne<UIRepeatPressLua>(r, "UIRepeatPressLua");
  RegisterOne<UIToggleLua>(r, "UIToggleLua");
  RegisterOne<UIToggleGroupLua>(r, "UIToggleGroupLua");
  RegisterOne<UIInputConfirmEventLua>(r, "UIInputConfirmEventLua");
  RegisterOne<UICountDownLuaEvent>(r, "UICountDownLuaEvent");
  RegisterOne<UICountDown>(r, "UICountDown");
  RegisterOne<UICountDownEx>(r, "UICountDownEx");
  RegisterOne<UIToggleGroup>(r, "UIToggleGroup");
  RegisterOne<UIImageFrame>(r, "UIImageFrame");
  RegisterOne<UISizer>(r, "UISizer");
  RegisterOne<UIAlignChildren>(r, "UIAlignChildren");
  RegisterOne<UISetChildListPosition>(r, "UISetChildListPosition");
  RegisterOne<TweenPositionPara>(r, "TweenPositionPara");
  RegisterOne<UIPressHold>(r, "UIPressHold");
  RegisterOne<UIPresser>(r, "UIPresser");
  RegisterOne<UIPetItemLongPress>(r, "UIPetItemLongPress");
  RegisterOne<UIRoundSprite>(r, "UIRoundSprite");
  RegisterOne<UIRoundProgressBar>(r, "UIRoundProgressBar");
  RegisterOne<UIExtensionProgressBar>(r, "UIExtensionProgressBar");
  RegisterOne<UIExpBar>(r, "UIExpBar");
  RegisterOne<UIProgressAnimate>(r, "UIProgressAnimate");
  RegisterOne<UIMixtureControl>(r, "UIMixtureControl");
  RegisterOne<UICenterOnChild_Modify>(r, "UICenterOnChild_Modify");
  RegisterOne<UIDragPageNum>(r, "UIDragPageNum");
  RegisterOne<UICutScene>(r, "UICutScene");
  RegisterOne<UICutSceneEff>(r, "UICutSceneEff");
  RegisterOne<UIRankNum>(r, "UIRankNum");
  RegisterOne<UIVipNumber>(r, "UIVipNumber");
  RegisterOne<UINumberTexture>(r, "UINumberTexture");
  RegisterOne<UILabelTypeWriter>(r, "UILabelTypeWriter");
  RegisterOne<UIHUDMsg>(r, "UIHUDMsg");
  RegisterOne<UIHUDNotifyText>(r, "UIHUDNotifyText");
  RegisterOne<UIWaitBlock>(r, "UIWaitBlock");
  RegisterOne<UIDisconnectTip>(r, "UIDisconnectTip");
  RegisterOne<UIMessageBox>(r, "UIMessageBox");
  RegisterOne<UIListItem>(r, "UIListItem");
  RegisterOne<UIList>(r, "UIList");
}
