/*
 * Carries script calls through to the guide queue, the guide blocker and one outside hook. Each
 * AddGuideAction_ call builds a single action object and hands it to the queue's manager, which
 * owns it from then on; nothing here carries the action out. Describe lists the same statics as a
 * Lua class, so C++ and Lua callers pass through the same functions. The class keeps no queue data
 * of its own, only the hook and a once-only flag inside Describe.
 */
#include "features/quest/GuideScriptInterface.h"

#include <memory>

#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/GuideAction.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/GuideLuaBinding.h"
#include "features/quest/UIGuideCtrls.h"
#include "features/quest/UIOpGuideBlocker.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {

// Returns a reference to the singleton, so the add and clear calls below work on the very queue a
// script gets from the ActionMgr field.
GuideActionMgr& GuideScriptInterface::ActionMgr() { return GuideActionMgr::Instance(); }
FunctionGuideStatus& GuideScriptInterface::FunctionGuide() { return FunctionGuideStatus::Instance(); }

void GuideScriptInterface::ShowGuideMsg(const std::string& text) { UIOpGuideBlocker::ShowUI(text); }
void GuideScriptInterface::HideGuideMsg() { UIOpGuideBlocker::HideUI(); }

// The caller gets no handle back, so an action queued here can't be withdrawn singly through this
// class; ClearGuideAction drops the queue as a whole.
void GuideScriptInterface::AddGuideAction_Wait(float seconds) {
  ActionMgr().AddAction(std::make_unique<GuideAction_Wait>(seconds));
}
void GuideScriptInterface::AddGuideAction_WaitForNPCLoad(int32_t npcsn, float seconds) {
  ActionMgr().AddAction(std::make_unique<GuideAction_WaitForNPCLoad>(npcsn, seconds));
}
void GuideScriptInterface::AddGuideAction_MoveToNPC(int32_t npcsn) {
  ActionMgr().AddAction(std::make_unique<GuideAction_MoveToNPC>(npcsn));
}
void GuideScriptInterface::AddGuideAction_MoveToPoint(float x, float z) {
  ActionMgr().AddAction(std::make_unique<GuideAction_MoveToPoint>(x, z));
}
void GuideScriptInterface::AddGuideAction_InteractNPC(int32_t npcsn, int32_t nQuestIdx) {
  ActionMgr().AddAction(std::make_unique<GuideAction_InteractNPC>(npcsn, nQuestIdx));
}
void GuideScriptInterface::AddGuideAction_InvokeScript(const std::string& script) {
  ActionMgr().AddAction(std::make_unique<GuideAction_Script>(script));
}
void GuideScriptInterface::AddGuideAction_ChangeLobby(int32_t id) {
  ActionMgr().AddAction(std::make_unique<GuideAction_ChangeLobby>(id));
}

// Raises the flag only: no call in this class lowers it again.
void GuideScriptInterface::SetChangeSceneFlag() { ActionMgr().SetChangeSceneFlag(true); }
void GuideScriptInterface::ClearGuideAction() { ActionMgr().Clear(); }

// An unset hook makes this a no-op, so scripts may call it before the auto-battle form is wired
// in. Both numbers pass through unchecked.
void GuideScriptInterface::SetAutoBattleInterestedItem(int32_t idx, int32_t reqnum) {
  if (fnSetTipItemProgress) fnSetTipItemProgress(idx, reqnum);
}

// The work sits in the initializer of a function-local static, so it runs on the first call and
// later calls go straight to the return.
const lua::ClassInfo& GuideScriptInterface::Describe() {
  static const bool described = [] {
    GuideLuaBinding::DescribeClasses();  // the manager and the tutorial flag it hands out
    lua::Class<GuideScriptInterface>("ScriptInterface.GuideScriptInterface")
        .StaticReadOnly("ActionMgr", [] { return &ActionMgr(); })
        .StaticReadOnly("FunctionGuide", [] { return &FunctionGuide(); })
        .StaticReadOnly("GuideCtrls", [] { return UIGuideCtrls::Overlay(); })
        .Static("ShowGuideMsg", [](std::string s) { ShowGuideMsg(s); })
        .Static("HideGuideMsg", [] { HideGuideMsg(); })
        .Static("AddGuideAction_Wait", [](float t) { AddGuideAction_Wait(t); })
        .Static("AddGuideAction_WaitForNPCLoad", [](int32_t sn, float t) { AddGuideAction_WaitForNPCLoad(sn, t); })
        .Static("AddGuideAction_MoveToNPC", [](int32_t sn) { AddGuideAction_MoveToNPC(sn); })
        .Static("AddGuideAction_MoveToPoint", [](float x, float z) { AddGuideAction_MoveToPoint(x, z); })
        .Static("AddGuideAction_InteractNPC", [](int32_t sn, int32_t q) { AddGuideAction_InteractNPC(sn, q); })
        .Static("AddGuideAction_InvokeScript", [](std::string s) { AddGuideAction_InvokeScript(s); })
        .Static("AddGuideAction_ChangeLobby", [](int32_t id) { AddGuideAction_ChangeLobby(id); })
        .Static("SetChangeSceneFlag", [] { SetChangeSceneFlag(); })
        .Static("ClearGuideAction", [] { ClearGuideAction(); })
        .Static("LogGuideEvent", [](int32_t n) { LogGuideEvent(n); })
        .Static("SetAutoBattleInterestedItem", [](int32_t idx, int32_t n) { SetAutoBattleInterestedItem(idx, n); });
    // The value carries no meaning; the lambda returns something only so that it can initialize
    // the static.
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<GuideScriptInterface>();
}

}  // namespace ScriptInterface
