#pragma once
// The AI component on a computer-driven character's scene object: owns the action queue and
// (for parameter-driven AIs) a brain, runs one AI step per update interval of AI time from
// the character's logic step, asks the brain for Idle once the queue stays empty, and passes
// hits on. It is not stepped by the engine; PlayerMain::mAI points at it, not owning. Main
// thread only; calls come from the character's logic step, hit resolution and scripts.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "actor/PlayerHitResult.h"
#include "core/FunctionParamSet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class PlayerMain;
class AIParam;
class PlayerAIBrain;
class AIActionQueue;

class PlayerAI : public engine::Component {
 public:
  PlayerAI();
  // A character given at construction is used instead of the one on the scene object.
  explicit PlayerAI(PlayerMain* player);
  ~PlayerAI() override;

  virtual void _OnAwake() {}
  virtual void StartAI();
  virtual void Release();
  virtual void _UpdateAI(float fInterval);
  virtual bool CallAIState(const std::string& sFunc);
  virtual void CallAIEvent(const std::string& sFunc, const FunctionParamSet& fps);
  virtual void OnBeHit(PlayerMain* plAttacker, const PlayerHitResult& hit_result);

  // The character's logic step, once per logic frame, after its input update; the brain's
  // per-frame step runs only while the AI is started. Nothing runs while a fight holds the
  // logic; the second form takes that answer from a caller that has just asked for it.
  void DoUpdate(float delta);
  void DoUpdate(float delta, bool bFightHoldsLogic);
  // Newest first; the oldest line leaves past 100.
  void AddLog(const std::string& sLog);
  void SetMsg(const std::string& sMsg) { m_AIOutput = sMsg; }
  // Runs the queue once now, outside the AI step.
  void ForceUpdate();
  void Clear();

  // Script operations: each appends one action.
  void PushActionWait(float fDuration);
  void PushActionMove(float x, float z, float fDuration);
  void PushActionFollowMove(PlayerMain* targ, float offsetx, float rangez, float fDuration);
  void PushActionTurnToTarget();
  void PushActionState(const std::string& s);
  void PushActionAttack(int param, float duration);
  void PushActionAttackForce(int param, float duration);
  void PushActionAddLog(const std::string& sMsg);
  void PushActionSkill(int chain);

  static constexpr size_t kMaxLog = 100;

  // What every frame's step reads comes first, next to the component's own flags: one or two
  // cache lines per character instead of one per field.
  PlayerMain* m_Player = nullptr;
  float m_fUpdateInterval = 0.2f;
  float m_fTimeEllaps = 0;
  float m_fTimeEllapsSinceLastUpdate = 999;
  float m_fIdleTime = 0;
  bool m_bAIInitOK = false;
  std::unique_ptr<PlayerAIBrain> m_AIBrain;
  // The brain last found to have no per-frame step; compared by address, it is not touched.
  const PlayerAIBrain* mBrainWithoutFrameStep = nullptr;
  std::unique_ptr<AIActionQueue> m_ActionQueue;
  std::shared_ptr<AIParam> m_AIParam;
  std::string m_AIOutput;
  std::deque<std::string> lstLog;
  std::string sAIID;

  // Adds (does not start) the script-driven AI of a class to a character; none: no script AI.
  static inline std::function<PlayerAI*(PlayerMain*, const std::string& sClassName)> fnCreateScriptAI;

  // The character's start-AI: destroys any AI it has, adds the AI of the name ("s/<class>":
  // script AI, else a parameter-set id) and starts it; false when the character has no AI now.
  static bool CreateFor(PlayerMain* pl, const std::string& sName);
  // Releases and destroys a character's AI (none: nothing).
  static void DestroyOf(PlayerMain* pl);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Watches the character so that destroying both objects together stays safe.
  engine::Handle<PlayerMain> mPlayerHandle;
};
