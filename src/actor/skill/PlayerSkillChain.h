#pragma once
// One battle skill chain: the skills one input runs as stages, with the chain's cool-down,
// stage time-out and mute. Owned by its PlayerBattleSkillMgr; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "item/SkillItem.h"

class PlayerBattleSkillMgr;

// A chain's state as a peer's refill snapshot carries it.
struct Skc {
  int32_t idx = -1;
  float cd = 0;
  float mute = 0;
  float ellaps = 0;
  int32_t st = 0;
};

class PlayerSkillChain {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  PlayerSkillChain() = default;
  ~PlayerSkillChain();  // Lua's handle on the chain reads as gone
  PlayerSkillChain(const PlayerSkillChain&) = delete;
  PlayerSkillChain& operator=(const PlayerSkillChain&) = delete;

  void Init(PlayerBattleSkillMgr* owner, const std::vector<SkillPtr>& lstSkills, int nChainIndex, int nChainType,
            int nInput, bool bVibrate);
  void Update(float fDeltaTime);
  // Advances to the next stage and starts it; false for a chain without skills.
  bool InputTrigger();
  // Cuts a running stage off with the chain's full cool-down, and announces the cut.
  void TerminateSkill();
  void SetMute(float f) { m_fMuteRemain = f; }
  void ClearMute() { m_fMuteRemain = 0; }
  float GetCoolDownRemain() const { return mfInputCoolDownRemain; }
  float GetCoolDownTotal() const { return mfInputCoolDownTotal; }
  void SetCoolDownRemain(float f) { mfInputCoolDownRemain = f; }
  // The first stage with that item idx; none.
  SkillPtr GetSkill(int idx) const;
  SkillPtr GetSkillByOrder(int od) const;
  void SyncFromRemote(const Skc& skc);

  SkillPtr CurSkill() const { return GetSkillByOrder(mCurStage); }
  int NextSkillStage() const;
  SkillPtr NextSkill() const { return GetSkillByOrder(NextSkillStage()); }
  bool IsLastSkillOfChain() const { return mCurStage >= ChainLength() - 1; }
  bool IsEmpty() const { return arSkills.empty(); }
  bool IsRunning() const { return CurSkill() != nullptr; }
  int ChainLength() const { return static_cast<int>(arSkills.size()); }

  PlayerBattleSkillMgr* mOwner = nullptr;
  int mChainIndex = 0;
  int mChainType = 0;
  int mInputCode = 0;
  bool mCDVibrate = false;
  std::vector<SkillPtr> arSkills;
  int mCurStage = -1;
  float mfInputCoolDownTotal = 0;
  float mfInputCoolDownRemain = 0;
  float m_fTimeEllaps = 0;
  float m_fMuteRemain = 0;
  int m_haveRealseCount = 0;

 private:
  void _SkillStart();
  // The full cool-down after `stage` of `skill` (chain table row, factor).
  float _ChainCD(const SkillItem& skill, int stage) const;
};
