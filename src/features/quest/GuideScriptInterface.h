#pragma once
// The guide queue for Lua (global "ScriptInterface.GuideScriptInterface"): queues each kind of
// guide action, shows and hides the guide blocker, sets the change-scene flag, clears the
// queue, names the item the auto-battle form watches and hands out the tutorial overlay.
// Static; main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace lua {
struct ClassInfo;
}
class GuideActionMgr;
class FunctionGuideStatus;

namespace ScriptInterface {

class GuideScriptInterface {
 public:
  // The auto-battle form's watched item and its required count (that form lives in another area).
  static inline std::function<void(int32_t idx, int32_t reqnum)> fnSetTipItemProgress;

  static GuideActionMgr& ActionMgr();
  static FunctionGuideStatus& FunctionGuide();
  static void ShowGuideMsg(const std::string& text);
  static void HideGuideMsg();
  static void AddGuideAction_Wait(float seconds);
  static void AddGuideAction_WaitForNPCLoad(int32_t npcsn, float seconds);
  static void AddGuideAction_MoveToNPC(int32_t npcsn);
  static void AddGuideAction_MoveToPoint(float x, float z);
  static void AddGuideAction_InteractNPC(int32_t npcsn, int32_t nQuestIdx);
  static void AddGuideAction_InvokeScript(const std::string& script);
  static void AddGuideAction_ChangeLobby(int32_t id);
  static void SetChangeSceneFlag();
  static void ClearGuideAction();
  static void LogGuideEvent(int32_t) {}
  static void SetAutoBattleInterestedItem(int32_t idx, int32_t reqnum);

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
