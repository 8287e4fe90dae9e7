#pragma once
// The small actions an AI queues: wait, move to a point, follow a character, turn to the
// target, attack act, skill chain, brain state call, log line, status text, target scan.
// Each counts AI steps of its owner's interval, not real time; a step may clear or refill
// the owner's queue (a state call does). Owned by the queue; main thread only.
#include <string>

#include "actor/PlayerMain.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class PlayerAI;
class PlayerMain;

class AIAction {
 public:
  virtual ~AIAction() = default;
  virtual void UpdateFirst() {}
  // The base step: the first update on the first call, then one interval more on the timer.
  virtual void Update();
  virtual bool IsEnd() { return true; }
  void SetOwner(PlayerAI* owner);

  PlayerAI* mOwner = nullptr;
  PlayerMain* m_Player = nullptr;
  float m_fActionTimer = 0;

 protected:
  float _Interval() const;
};

class AIAction_Wait : public AIAction {
 public:
  explicit AIAction_Wait(float fWait) : m_fWait(fWait) {}
  void UpdateFirst() override;
  bool IsEnd() override { return m_fActionTimer > m_fWait; }

  float m_fWait = 0;
};

class AIAction_Attack : public AIAction {
 public:
  AIAction_Attack(int nParam, float duration) : mParam(nParam), mDuration(duration) {}
  AIAction_Attack(int nParam, float duration, bool bForceDo) : mParam(nParam), mDuration(duration), bForceDo(bForceDo) {}
  void UpdateFirst() override;
  bool IsEnd() override;

  int mParam = 0;
  float mDuration = 0;
  bool bForceDo = false;
  bool m_bStartOK = false;
};

class AIAction_MoveToPoint : public AIAction {
 public:
  AIAction_MoveToPoint(float fDestx, float fDestz, float fTimeOut) : m_fDestx(fDestx), m_fDestz(fDestz), m_fTimeOut(fTimeOut) {}
  void UpdateFirst() override;
  void Update() override;
  bool IsEnd() override { return m_bEnded; }

  float m_fDestx = 0, m_fDestz = 0;
  float m_fTimeOut = 0;
  bool m_bEnded = false;
  engine::Vector2 vOriDelta;
};

class AIAction_MoveToPlayer : public AIAction {
 public:
  // The target is followed through its transform's object; gone object: the move ends.
  AIAction_MoveToPlayer(engine::Transform* trTarget, float fOffsetx, float fRangez, float fTimeOut);
  void Update() override;
  bool IsEnd() override { return m_bEnded; }

  engine::Handle<engine::GameObject> m_trTarget;
  float m_fOffsetx = 0, m_fRangez = 0, m_fTimeOut = 0;
  bool m_bEnded = false;
};

class AIAction_TurnToTarget : public AIAction {
 public:
  void UpdateFirst() override;
};

class AIAction_State : public AIAction {
 public:
  explicit AIAction_State(std::string sState) : mState(std::move(sState)) {}
  void UpdateFirst() override;

  std::string mState;
};

class AIAction_Skill : public AIAction {
 public:
  static constexpr int STATE_NOTSTART = 0;
  static constexpr int STATE_STARTED = 1;
  static constexpr int STATE_END = 2;

  explicit AIAction_Skill(int nChain) : mSkillChain(nChain) {}
  void UpdateFirst() override;
  void Update() override;
  bool IsEnd() override { return nState == STATE_END; }

  int mSkillChain = 0;
  int nState = STATE_NOTSTART;
  float fSkDur = 0;
  float fDurationTotal = 0;
};

class AIAction_Log : public AIAction {
 public:
  explicit AIAction_Log(std::string sMsg) : mMsg(std::move(sMsg)) {}
  void UpdateFirst() override;

  std::string mMsg;
};

class AIAction_Msg : public AIAction {
 public:
  explicit AIAction_Msg(std::string sMsg) : mMsg(std::move(sMsg)) {}
  void UpdateFirst() override;

  std::string mMsg;
};

class AIAction_ScanTarget : public AIAction {
 public:
  // x: depth offset, y: forward offset, as the target manager reads a range.
  explicit AIAction_ScanTarget(const TargetRect& rcRegion) : mRegion(rcRegion) {}
  void UpdateFirst() override;

  TargetRect mRegion;
};
