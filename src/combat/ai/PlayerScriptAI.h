#pragma once
// The script-driven AI (PlayerScriptAI): keeps the base timing and action queue, and hands
// the decision points (start, idle, per-step update, named states, events, hit reactions) to
// members of a Lua object made by "<class>.new"(character, this component). A missing class
// or member does nothing; a Lua error in a member is caught and logged by the member call and
// the AI goes on. Owned by the character's scene object like every AI. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "combat/ai/PlayerAI.h"
#include "script/ScriptObject.h"

class PlayerScriptAI : public PlayerAI {
 public:
  static constexpr std::string_view LUA_AI_ROOT_INDEX = "AIInst";

  PlayerScriptAI() = default;
  explicit PlayerScriptAI(PlayerMain* player) : PlayerAI(player) {}
  ~PlayerScriptAI() override;

  void _OnAwake() override { PlayerAI::_OnAwake(); }
  void StartAI() override;
  void Release() override;
  void _UpdateAI(float fInterval) override;
  bool CallAIState(const std::string& sFunc) override;
  void CallAIEvent(const std::string& sFunc, const FunctionParamSet& fps) override;
  void OnBeHit(PlayerMain* plAttacker, const PlayerHitResult& hit_result) override;

  const std::string& ScriptClassName() const { return sClassName; }
  void ScriptClassName(const std::string& s) { sClassName = s; }

  // Adds a script AI of class `sClass` to the character's scene object (none without one).
  static PlayerScriptAI* AddTo(PlayerMain* pl, const std::string& sClass);

  std::string sClassName;
  std::string sUpdateFunc;
  std::shared_ptr<ScriptObject> mScriptObj;

 protected:
  void _CreateScriptObj();
  // A member with no arguments; nothing without an object.
  void _CallMember(std::string_view sName);
};
