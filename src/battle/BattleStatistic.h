#pragma once
// What a fight counts: BattleStatistic, one per battle (enemies of team 2 that died, the main
// role's best combo on a normal hit), and BattleStatisticForPlayer, one per character (normal
// hits landed and taken, damage dealt, its largest hit, skills started). Fed by the damage
// resolution, the death bookkeeping and the characters. Main thread only.
#include <cstdint>
#include <memory>

class Battle;
class Player;
class SkillItem;
struct PlayerHitResult;

class BattleStatisticForPlayer {
 public:
  BattleStatisticForPlayer() = default;

  // The attacker's record: a normal hit counts here and on the target's record; the damage
  // of every result counts.
  void OnHitOther(Player* target, const PlayerHitResult& result);
  void Clear();
  void NotifySkillStart(const SkillItem* /*skill*/) { ++m_nSkillCastTimes; }

  int32_t m_nSelfHurtTimes = 0;
  int32_t m_nSelfHitTimes = 0;
  float m_fDamage = 0;
  float m_fMaxHitDamage = 0;
  int32_t m_nSkillCastTimes = 0;
};

class BattleStatistic {
 public:
  explicit BattleStatistic(Battle* owner) : mOwner(owner) {}

  // The kill count only; the best combo stays.
  void Clear() { m_nSelfTeamKillCount = 0; }
  void OnPlayerDamage(Player* attacker, Player* target, const PlayerHitResult& result);
  void OnPlayerKill(Player* attacker, Player* dead);

  Battle* mOwner = nullptr;
  int32_t m_nSelfTeamKillCount = 0;
  int32_t m_nMaxCombo = 0;
};
