#pragma once
// The melee brains ("melee", "melee2"): decision routines Idle, Alarm, Approach and Attack
// that empty the character's AI queue and push a few actions, usually ending with a state
// action naming the next routine, plus the reactions to being hit. Every number comes from
// the character's AI parameter set, every draw from the engine's shared generator. Each
// decision writes its status text into the AI component. A brain belongs to one AI component
// and is made anew by each start; main thread only.
#include <memory>
#include <string>

#include "combat/ai/AIParam.h"
#include "combat/ai/PlayerAIBrain.h"

class PlayerAIBrain_DefaultMelee : public PlayerAIBrain {
 public:
  void Start(PlayerMain* pl, std::shared_ptr<AIParam> aip) override;
  // "Idle", "Alarm", "Approach" (the most derived) or "Attack"; any other name logs a warning.
  void CallAIState(const std::string& sInput) override;
  void Idle() override;
  void OnBeHit(PlayerMain* plAttacker, const PlayerHitResult& hit_result) override;
  virtual void Approach();
  void Alarm();
  void Attack();

  float BornPosx = 0, BornPosz = 0;
  bool bFirstStepApproach = true;
  bool bAttackToRight = true;
  AIParam::AttackParam stAttackParam;
  int nBeHitTimes = 0;

 protected:
  // The status text of a decision (a language text) into the component's output.
  void _SetStatus(int nText);
  PlayerMain* _Target() const;
  bool _AttackOrGiveUp(PlayerMain* target, int nGiveUpText);

 private:
  // Hits a swing records before its lists grow.
  static constexpr size_t kHitRoom = 4;
  AIParam::AttackParam _RandomAttackParamForApproach();
};

// Walks once to a spot beside the target, then attacks, instead of following it.
class PlayerAIBrain_DefaultMelee2 : public PlayerAIBrain_DefaultMelee {
 public:
  void Approach() override;
};
