#pragma once
// A character's battle skills: builds the skill chains of the preferred button layout from
// the character's skill list, steps them every logic frame, reads the skill inputs and starts
// skills (mute, act, MP, announcement). Owned by its PlayerMain; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/skill/PlayerSkillChain.h"
#include "item/SkillItem.h"

class PlayerMain;
struct PlayerHitResult;

class PlayerBattleSkillMgr {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  // What the combat AI asks about a skill.
  struct CurSkillStatus {
    PlayerSkillChain* chain = nullptr;
    bool bDoing = false;
    bool bCanInterruptByMove = false;
    bool bCanDoNext = false;
  };

  static constexpr int MAX_SKILL_COUNT = 11;
  // Cool-down in seconds when the chain table has no row.
  static constexpr float kDefaultChainCD = 10.0f;

  explicit PlayerBattleSkillMgr(PlayerMain* player) : mPlayer(player) {}
  ~PlayerBattleSkillMgr();  // Lua's handle on the manager reads as gone
  PlayerBattleSkillMgr(const PlayerBattleSkillMgr&) = delete;
  PlayerBattleSkillMgr& operator=(const PlayerBattleSkillMgr&) = delete;

  void InitForBattle();
  void Update(float deltatime);
  void InvokeSkillInput(PlayerSkillChain* skc);
  void InvokeSkillInputNoCheck(PlayerSkillChain* skc);
  bool CanStartSkill(PlayerSkillChain* psc, std::string& sReason) const;
  void DoStartSkill(const SkillPtr& psk, PlayerSkillChain* pschain);
  void OnSkillForceEnd(PlayerSkillChain* sc, const SkillPtr& psk);
  void OnPlayerBeHit(const PlayerHitResult& hit_result);
  void MuteAll(float time);
  void UnMuteAll();
  PlayerSkillChain* GetChainByIndex(int nIndex);
  PlayerSkillChain* GetChainBySkill(const SkillItem* sk);
  SkillPtr GetSkill(int idx) const;
  SkillPtr GetLastSkill() const { return mLastSkill; }
  int ChainLength(int id);
  float ChainCD(int id);
  bool CanUseChain(int id);
  bool IsLastSkillInChain(int id, int idx);
  // False (out untouched) when no chain holds the skill or there is no current state.
  bool QueryCurStatus(const SkillItem* skit, CurSkillStatus& out);
  float GetCDRForChain(int nChainIdx) const;
  void AppendCDForCurSkill(float fTime);
  void SetTempSkill(int skidx, int nChain, int nIdxNum);
  void Reset();
  void OverrideSkillStarLevel(int star, int lvl);

  // The preferred layout: 1 (8 chains) or any other value (14 chains).
  int Layout() const { return nLayout; }
  bool IsUltraChain(int i) const;
  int CombinationGroup(int i) const;
  bool IgnoresPassive(int i) const;
  int ChainCount() const { return static_cast<int>(m_arSkillChain.size()); }
  // Turns the character to the horizontal input direction when there is one.
  void TurnToInputX();

  // The HUD's pop for a skill refused by its cool-down on a shaking chain at its last skill.
  static inline std::function<void()> fnShowSkillActivateFail;

  PlayerMain* mPlayer;
  std::vector<std::unique_ptr<PlayerSkillChain>> m_arSkillChain;
  SkillPtr mLastSkill;

 private:
  void _BuildSkillChainByClass();
  void _BuildNewSkillChainByClass();
  void _AddChain(int idx, const std::vector<SkillPtr>& skills, int type, int input, bool vibrate);
  int nLayout = 1;
};
