/*
 * Fills an engine's component registry with the types that templates may name: first the widget
 * toolkit's, then the client's own. An entry ties a string to a C++ class and to the members that
 * template data can set. Most classes describe those members in their own static RegisterFields,
 * which RegisterWithFields picks up, so a new field is added there and not here; UIForm and UIView
 * list theirs on the spot. The code keeps no state of its own, everything lands in the registry of
 * the engine passed in.
 */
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
#include "ui/UICurveScroll.h"
#include "ui/UIMotionWidgets.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIAssignWidgets.h"
#include "ui/UIBEGain.h"
#include "ui/UIHUDGainTxt.h"
#include "ui/UIItemIconFly.h"
#include "ui/UIMessageTip.h"
#include "ui/UISideTip.h"
#include "ui/UIGameStatus.h"
#include "ui/InstantMsgEventMgr.h"
#include "ui/UISmallWidgets.h"
#include "ui/UIUtils.h"
#include "ui/PlayVideo.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIToggleLua.h"
#include "ui/UIStory.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"
#include "ui/UIWidgetRepositioner.h"

// Call it before instantiating templates that use these types on that engine. A new component
// needs its header above and one entry here; the string is what template data refers to, so
// renaming a C++ class must leave its string alone unless the templates change too.
void RegisterUIComponents(engine::Engine& eng) {
  engine::ComponentRegistry& r = eng.components();
  widgets::Toolkit::RegisterComponents(r);
  // UIWidgetRepositioner goes in twice: here as the layout base over which the toolkit's grid and
  // table types are built, and on the next line as a component in its own right.
  widgets::RegisterLayoutTypes<UIWidgetRepositioner>(r);
  r.RegisterWithFields<UIWidgetRepositioner>("UIWidgetRepositioner");
  // These fields are bound inline, so a further UIForm member that templates should set needs
  // another Field call on this line.
  r.Register<UIForm>("UIForm").Field("lstTag", &UIForm::lstTag);  // "FullScreen" and other tags
  r.RegisterWithFields<UIStory>("UIStory");  // the story form
  r.Register<UIView>("UIView").Field("trAnchorForm", &UIView::trAnchorForm).Field("trAnchorFormModal", &UIView::trAnchorFormModal);
  r.RegisterWithFields<UIRef>("UIRef");
  r.RegisterWithFields<GUIUpdateSettings>("GUIUpdateSettings");
  r.RegisterWithFields<UIFontAutoAssign>("UIFontAutoAssign");
  r.RegisterWithFields<PrefabInstance>("PrefabInstance");
  r.RegisterWithFields<UILuaNode>("UILuaNode");
  r.RegisterWithFields<PlayVideo>("PlayVideo");  // video clips into a render texture
  r.RegisterWithFields<UIFormLua>("UIFormLua");
  r.RegisterWithFields<UIComponentLua>("UIComponentLua");
  r.RegisterWithFields<UIButtonLua>("UIButtonLua");
  r.RegisterWithFields<UIButtonLuaExecute>("UIButtonLuaExecute");
  r.RegisterWithFields<UIPressLua>("UIPressLua");
  r.RegisterWithFields<UIRepeatPressLua>("UIRepeatPressLua");
  r.RegisterWithFields<UIToggleLua>("UIToggleLua");
  r.RegisterWithFields<UIToggleGroupLua>("UIToggleGroupLua");
  r.RegisterWithFields<UIInputConfirmEventLua>("UIInputConfirmEventLua");
  r.RegisterWithFields<UICountDownLuaEvent>("UICountDownLuaEvent");
  // Neither count-down type registers its remaining seconds, so an instance made from a template
  // stays idle at 0 until code calls SetCountDownSecond.
  r.RegisterWithFields<UICountDown>("UICountDown");
  r.RegisterWithFields<UICountDownEx>("UICountDownEx");
  r.RegisterWithFields<UIToggleGroup>("UIToggleGroup");
  r.RegisterWithFields<UIImageFrame>("UIImageFrame");
  r.RegisterWithFields<UISizer>("UISizer");
  r.RegisterWithFields<UIAlignChildren>("UIAlignChildren");
  r.RegisterWithFields<UISetChildListPosition>("UISetChildListPosition");
  r.RegisterWithFields<UIChildrenSwitcher>("UIChildrenSwitcher");
  r.RegisterWithFields<UISwitchLR>("UISwitchLR");
  r.RegisterWithFields<UISwapPl>("UISwapPl");
  r.RegisterWithFields<TweenPositionPara>("TweenPositionPara");
  r.RegisterWithFields<UISmoothMove>("UISmoothMove");
  r.RegisterWithFields<UIDotPath>("UIDotPath");
  r.RegisterWithFields<ParallaxMove>("ParallaxMove");
  r.RegisterWithFields<UIPressHold>("UIPressHold");
  r.RegisterWithFields<UIPresser>("UIPresser");
  r.RegisterWithFields<UIPetItemLongPress>("UIPetItemLongPress");
  r.RegisterWithFields<UIRoundSprite>("UIRoundSprite");
  r.RegisterWithFields<UIRoundProgressBar>("UIRoundProgressBar");
  r.RegisterWithFields<UIExtensionProgressBar>("UIExtensionProgressBar");
  r.RegisterWithFields<UIExpBar>("UIExpBar");
  r.RegisterWithFields<UIProgressAnimate>("UIProgressAnimate");
  r.RegisterWithFields<UIMixtureControl>("UIMixtureControl");
  r.RegisterWithFields<UICenterOnChild_Modify>("UICenterOnChild_Modify");
  r.RegisterWithFields<UIDragPageNum>("UIDragPageNum");
  r.RegisterWithFields<UICutScene>("UICutScene");
  r.RegisterWithFields<UICutSceneEff>("UICutSceneEff");
  r.RegisterWithFields<UIRankNum>("UIRankNum");
  r.RegisterWithFields<UISpriteAssign>("UISpriteAssign");
  r.RegisterWithFields<UITextureAssign>("UITextureAssign");
  r.RegisterWithFields<UIButtonAudioAssign>("UIButtonAudioAssign");
  r.RegisterWithFields<UIChangeColor>("UIChangeColor");
  r.RegisterWithFields<UIBtnLog>("UIBtnLog");
  r.RegisterWithFields<UIVipNumber>("UIVipNumber");
  r.RegisterWithFields<UINumberTexture>("UINumberTexture");
  r.RegisterWithFields<UILabelTypeWriter>("UILabelTypeWriter");
  r.RegisterWithFields<UIHUDMsg>("UIHUDMsg");
  r.RegisterWithFields<UIHUDNotifyText>("UIHUDNotifyText");
  r.RegisterWithFields<UIWaitBlock>("UIWaitBlock");
  r.RegisterWithFields<UIGameStatus>("UIGameStatus");
  r.RegisterWithFields<UIInstantMsgPanel>("UIInstantMsgPanel");
  r.RegisterWithFields<UIInstantMsgBtn>("UIInstantMsgBtn");
  r.RegisterWithFields<UIInstantMsgDetail>("UIInstantMsgDetail");
  r.RegisterWithFields<UIDisconnectTip>("UIDisconnectTip");
  r.RegisterWithFields<UIMessageBox>("UIMessageBox");
  r.RegisterWithFields<UIListItem>("UIListItem");
  r.RegisterWithFields<UIList>("UIList");
  // Needed beside UIListItem: a curve strip casts each item of its UIList to this type and skips
  // those that fail, so a row template carrying a plain UIListItem would get no place on the
  // curve.
  r.RegisterWithFields<UICurveScrollSubPanel>("UICurveScrollSubPanel");
  // This strip and the loop share UICurveScrollBase, which has no entry of its own; templates name
  // one of the two concrete types.
  r.RegisterWithFields<UICurveScroll>("UICurveScroll");
  r.RegisterWithFields<UILoopScroll>("UILoopScroll");
  // Its field list starts with those of Widget, so templates set the widget's fields on it too.
  r.RegisterWithFields<UIDragZone>("UIDragZone");
  // Gain notices and tips.
  r.RegisterWithFields<UIBEGain>("UIBEGain");
  r.RegisterWithFields<UIHUDGainTxt>("UIHUDGainTxt");
  r.RegisterWithFields<UIItemIconFly>("UIItemIconFly");
  r.RegisterWithFields<UIMessageTip>("UIMessageTip");
  r.RegisterWithFields<UISideTip>("UISideTip");
}
