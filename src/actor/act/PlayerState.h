#pragma once
// The states of the character state machine: each plays one act at a time through its own
// act timeline and decides what follows when the act ends, how stand and move react to the
// input, how a knocked-down character is pulled up out of the ground, and how born and death
// mark the character's presence in the scene. Owned by their PlayerStateMgr; main thread.
#include <memory>

class PlayerMain;
class PlayerStateMgr;
class PlayerActTimeLine;

class PlayerState {
 public:
  PlayerState(PlayerStateMgr* owner, int state);
  virtual ~PlayerState();

  // A passive state only advances its timeline; any other sends a character at zero HP to
  // hurtfly, then dead (or hurtfly again), then advances this state's timeline.
  virtual void UpdateFrame(float fDeltaTime, float fActDeltaTime);
  // Starts act nParam; false when the act group has no such act.
  virtual bool StateEnter(int nParam);
  virtual void StateExit(int nParam);
  virtual void OnTimelineEnd() {}
  // Back to the values of a new state of the same kind for another state machine (the
  // machine of a rebuilt character), keeping what it has allocated.
  virtual void Reset(PlayerStateMgr* owner);

  int eState;
  PlayerStateMgr* mOwner;
  PlayerMain* m_Player;
  std::unique_ptr<PlayerActTimeLine> mTimeLine;

 protected:
  // Whether the character's input has a direction other than exactly zero.
  bool _HasInputDir() const;
  void _TimelineStep(float fActDeltaTime);
  // Knocked-down characters: lifted out of the ground on enter; at the act's end dead at
  // zero HP, else groundlie, standup or stand, the first that can be entered.
  void _PullUpFromGround();
  void _KnockDownEnd();
};

class PlayerState_None : public PlayerState {
 public:
  explicit PlayerState_None(PlayerStateMgr* owner) : PlayerState(owner, 0) {}
};

class PlayerState_Stand : public PlayerState {
 public:
  explicit PlayerState_Stand(PlayerStateMgr* owner, int state = 10) : PlayerState(owner, state) {}
  void UpdateFrame(float fDeltaTime, float fActDeltaTime) override;
  void OnTimelineEnd() override;
};

class PlayerState_Pose : public PlayerState_Stand {
 public:
  explicit PlayerState_Pose(PlayerStateMgr* owner) : PlayerState_Stand(owner, 12) {}
  void OnTimelineEnd() override;
};

class PlayerState_Move : public PlayerState {
 public:
  explicit PlayerState_Move(PlayerStateMgr* owner) : PlayerState(owner, 11) {}
  void UpdateFrame(float fDeltaTime, float fActDeltaTime) override;
};

// Move of an NPC component: turns toward its AI target before it turns to the input.
class PlayerState_NPCMove : public PlayerState {
 public:
  explicit PlayerState_NPCMove(PlayerStateMgr* owner) : PlayerState(owner, 11) {}
  void UpdateFrame(float fDeltaTime, float fActDeltaTime) override;
};

class PlayerState_Skill : public PlayerState {
 public:
  PlayerState_Skill(PlayerStateMgr* owner, int slot) : PlayerState(owner, slot) {}
  void OnTimelineEnd() override;
};

class PlayerState_HurtBack : public PlayerState {
 public:
  explicit PlayerState_HurtBack(PlayerStateMgr* owner) : PlayerState(owner, 30) {}
  void OnTimelineEnd() override;
};

class PlayerState_HurtFly : public PlayerState {
 public:
  explicit PlayerState_HurtFly(PlayerStateMgr* owner) : PlayerState(owner, 31) {}
  bool StateEnter(int nParam) override;
  void OnTimelineEnd() override;
};

class PlayerState_HurtLie : public PlayerState {
 public:
  explicit PlayerState_HurtLie(PlayerStateMgr* owner) : PlayerState(owner, 32) {}
  bool StateEnter(int nParam) override;
  void OnTimelineEnd() override;
};

class PlayerState_GroundLie : public PlayerState {
 public:
  explicit PlayerState_GroundLie(PlayerStateMgr* owner) : PlayerState(owner, 13) {}
  void OnTimelineEnd() override;
};

class PlayerState_StandUp : public PlayerState {
 public:
  explicit PlayerState_StandUp(PlayerStateMgr* owner) : PlayerState(owner, 14) {}
  void OnTimelineEnd() override;
};

class PlayerState_Dead : public PlayerState {
 public:
  explicit PlayerState_Dead(PlayerStateMgr* owner) : PlayerState(owner, 33) {}
  void UpdateFrame(float fDeltaTime, float fActDeltaTime) override;
  void OnTimelineEnd() override;
};

class PlayerState_DeadLie : public PlayerState {
 public:
  explicit PlayerState_DeadLie(PlayerStateMgr* owner) : PlayerState(owner, 39) {}
  bool StateEnter(int nParam) override;
  void UpdateFrame(float fDeltaTime, float fActDeltaTime) override;
};

class PlayerState_Born : public PlayerState {
 public:
  explicit PlayerState_Born(PlayerStateMgr* owner) : PlayerState(owner, 15) {}
  bool StateEnter(int nParam) override;
  void UpdateFrame(float fDeltaTime, float fActDeltaTime) override;
  void StateExit(int nParam) override;
  void OnTimelineEnd() override;
  void Reset(PlayerStateMgr* owner) override;

  bool bTemp = false;
};

class PlayerState_Win : public PlayerState {
 public:
  explicit PlayerState_Win(PlayerStateMgr* owner) : PlayerState(owner, 16) {}
  void OnTimelineEnd() override;
};

class PlayerState_Reborn : public PlayerState {
 public:
  explicit PlayerState_Reborn(PlayerStateMgr* owner) : PlayerState(owner, 17) {}
  void OnTimelineEnd() override;
};
