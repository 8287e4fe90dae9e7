/*
 * Turns single hit and death reports into running totals. BattleStatistic receives the report,
 * updates the fight's best combo and passes the result to the attacker's own record, which in turn
 * raises the hurt count on the target's record.
 */
#include "battle/BattleStatistic.h"

#include <algorithm>

#include "actor/Player.h"
#include "actor/PlayerHitResult.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"

namespace {
bool Normal(const PlayerHitResult& r) { return r.eBeHitType == eBattlePlayerBeHitType::normalhit; }
}  // namespace

// A normal hit of 30 followed by another kind of hit for 50 leaves one hit counted, 80 total
// damage and 50 as the largest hit.
void BattleStatisticForPlayer::OnHitOther(Player* target, const PlayerHitResult& result) {
  if (Normal(result)) {
    ++m_nSelfHitTimes;
    if (target && target->mStatistics) ++target->mStatistics->m_nSelfHurtTimes;
  }
  m_fDamage += result.fDamage;
  m_fMaxHitDamage = std::max(m_fMaxHitDamage, result.fDamage);
}

void BattleStatisticForPlayer::Clear() { *this = BattleStatisticForPlayer(); }

void BattleStatistic::OnPlayerDamage(Player* attacker, Player* target, const PlayerHitResult& result) {
  if (!attacker) return;
  PlayerManager* players = PlayerManager::Cur();
  const Player* me = players ? players->m_MainRole : nullptr;
  UIBattle* ui = mOwner ? mOwner->mUIBattle.Get() : nullptr;
  // The attacker is matched to the main role by id, not by pointer. Without a battle UI no combo
  // is read, but the damage below is still recorded.
  if (Normal(result) && me && attacker->i64ID() == me->i64ID() && ui)
    m_nMaxCombo = std::max(m_nMaxCombo, ui->GetComboCount());
  if (attacker->mStatistics) attacker->mStatistics->OnHitOther(target, result);
}

void BattleStatistic::OnPlayerKill(Player* /*attacker*/, Player* dead) {
  if (dead && dead->nTeam == 2) ++m_nSelfTeamKillCount;
}
