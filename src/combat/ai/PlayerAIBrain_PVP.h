#pragma once
// The brain that plays a player-like opponent ("PVP"): a six-state machine stepped every logic
// frame that keeps out of the reach of the target's skill in progress, closes in, starts the
// chain that would hit, continues combos, chases, and dodges with chain 3 when caught. It
// queues no actions. Positions are judged at nine samples around the character with the
// danger queries; draws come from the engine's shared generator. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "combat/ai/PlayerAIBrain.h"
#include "combat/ai/StateInfluenceQuery.h"
#include "platform/engine/Math.h"

class PlayerAIBrain_PVP;
class PlayerSkillChain;
class SkillItem;

enum class eAIState : int { idle = 0, moveattack = 1, movedodge = 2, attack = 3, counterattack = 4, pursueattrack = 5, count = 6 };

class AIStateBase {
 public:
  AIStateBase(PlayerAIBrain_PVP* o, eAIState s) : state(s), owner(o) {}
  virtual ~AIStateBase() = default;
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnEnd() {}
  virtual std::string GetStatusString() { return {}; }

  eAIState state;
  PlayerAIBrain_PVP* owner;  // the brain owns its states
};

class AIState_Idle : public AIStateBase {
 public:
  explicit AIState_Idle(PlayerAIBrain_PVP* o) : AIStateBase(o, eAIState::idle) {}
  void OnStart() override;
  void OnUpdate() override;
};

struct MoveDestStatus {
  bool bReachable = false;
  engine::Vector2 vMoveDir;
  engine::Vector3 vPos;
  StateInfluenceQuery::Result result;
};

// The moving states' nine samples: made once with the state and reused every frame.
class AIState_Move : public AIStateBase {
 public:
  AIState_Move(PlayerAIBrain_PVP* o, eAIState s);
  void _CalcMoveDirStatus();
  engine::Vector2 _GetFavoriteMoveDir() const;
  // A reachable sample outside the target's skill in progress with a score not above 0.
  bool _HasSafeFavourable() const;
  void _ApplyMove(engine::Vector2 v);
  bool _IsInDanger() const { return arMoves[0].result.fDangerNow > 0; }

  float frRandMoveLen = 1.5f;
  std::array<MoveDestStatus, 9> arMoves;
};

class AIState_MoveAtt : public AIState_Move {
 public:
  explicit AIState_MoveAtt(PlayerAIBrain_PVP* o) : AIState_Move(o, eAIState::moveattack) {}
  void OnStart() override;
  void OnUpdate() override;
  engine::Vector2 vCurInput;
};

class AIState_MoveDodge : public AIState_Move {
 public:
  explicit AIState_MoveDodge(PlayerAIBrain_PVP* o) : AIState_Move(o, eAIState::movedodge) {}
  void OnStart() override;
  void OnUpdate() override;
  engine::Vector2 vCurInput;
};

class AIState_PursueAttack : public AIState_Move {
 public:
  explicit AIState_PursueAttack(PlayerAIBrain_PVP* o) : AIState_Move(o, eAIState::pursueattrack) {}
  void OnStart() override;
  void OnUpdate() override;
  // The chain by index, looked up again each frame: the skill manager may rebuild its chains.
  int psc_use = -1;
  engine::Vector2 vCurInput;
};

class AIState_AttackBase : public AIStateBase {
 public:
  using AIStateBase::AIStateBase;
};

class AIState_AttackOnce : public AIState_AttackBase {
 public:
  explicit AIState_AttackOnce(PlayerAIBrain_PVP* o) : AIState_AttackBase(o, eAIState::attack) {}
  void OnStart() override;
  void OnUpdate() override;
  bool _TryAttackFresh();
  bool _TryAttackCombo();
  std::shared_ptr<SkillItem> skit_cur;
};

class AIState_CounterAttack : public AIState_AttackBase {
 public:
  explicit AIState_CounterAttack(PlayerAIBrain_PVP* o) : AIState_AttackBase(o, eAIState::counterattack) {}
  void OnStart() override;
  void OnUpdate() override;
  bool _TryDodge();
  std::shared_ptr<SkillItem> skit_cur;
};

class PlayerAIBrain_PVP : public PlayerAIBrain {
 public:
  void Start(PlayerMain* pl, std::shared_ptr<AIParam> aip) override;
  void UpdatePerFrame() override;

  void _ChangeState(eAIState s);
  PlayerMain* GetTarget() const;
  void _UpdateTarget();
  // Lower is better: the wish to approach plus a random part.
  float CalcMoveingDanger(engine::Vector3 vMoveDest) const;
  static void _RandomizeRanges(std::vector<StateInfluenceQuery::ResultForSkill>& lst);
  PlayerSkillChain* _GetASkillChainReady();
  PlayerSkillChain* _GetSkillChainRecommanded(int nPriorChain);
  // The danger of chain's next skill at the target (both sides); 0 without one.
  float _NextSkillDangerAtTarget(PlayerSkillChain* ch) const;
  // Whether the character may be steered at all: present and alive.
  bool _CanSteer() const;
  void _AddLog(const std::string& s) const;

  eAIState CurState() const { return mCurState ? mCurState->state : eAIState::count; }

  float fCurStateWeight = 10;
  float fPredictSpeedDist = 1;
  int nFieldBlurExtend = 2;
  float fRandMoveRange = 4;
  float fFavorForApproach = 1;
  float fFavorForApproachDistRef = 20;
  float fFavorRandom = 0.5f;
  std::array<std::unique_ptr<AIStateBase>, static_cast<size_t>(eAIState::count)> arStates;
  AIStateBase* mCurState = nullptr;
  int nCurSkChain = -1;
  // Reused by the queries at the target's position.
  StateInfluenceQuery::Result mOwnResult;
};
