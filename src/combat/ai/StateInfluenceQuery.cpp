#include "combat/ai/StateInfluenceQuery.h"

#include <cmath>
#include <string>

#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"

namespace {

int ActIdOf(const SkillItem& sk) { return sk.skdetail ? sk.skdetail->act_id() : 0; }

}  // namespace

// The box test uses the absolute horizontal offset, so the one-sided form (the skill in
// progress) reaches behind the attacker as far as in front: a turn is quicker than a step.
bool StateInfluenceQuery::CalcResultForSkill(engine::Vector3 vDeltaPos, PlayerMain* pl, const SkillItem* skit,
                                             bool /*bBothSize*/, ResultForSkill& ret) {
  ret = ResultForSkill{};
  if (!pl || !skit) return false;
  const int nAct = pl->mStateMgr ? pl->mStateMgr->nActType : 0;
  PlayerStateRangeMgr::RangePtr psr = PlayerStateRangeMgr::Instance().GetRangeForPlayer(nAct, ActIdOf(*skit));
  ret.skit = skit;
  ret.psr = psr;
  const float ax = std::fabs(vDeltaPos.x);
  const float az = std::fabs(vDeltaPos.z);
  if (psr->fRz - az > 0 && psr->fRx - ax > 0) ret.fDanger = psr->fInnerX - ax > 0 ? 2 * psr->fWeight : psr->fWeight;
  return true;
}

void StateInfluenceQuery::QueryInfluence(engine::Vector3 vPos, PlayerMain* pl, Result* res_out) {
  if (!res_out) return;
  res_out->fDangerNow = res_out->fDanger = 0;
  res_out->lstDangerRanges.clear();
  if (!pl) return;
  const engine::Vector3 d = vPos - pl->GetPos();
  PlayerBattleSkillMgr* skm = pl->mBattleSkills.get();
  if (!skm) return;

  ResultForSkill r;
  if (skm->mLastSkill && pl->mStateMgr && ActIdOf(*skm->mLastSkill) == pl->mStateMgr->m_curStateParam &&
      CalcResultForSkill(d, pl, skm->mLastSkill.get(), false, r) && r.fDanger > 0) {
    res_out->fDangerNow = res_out->fDanger = r.fDanger;
    res_out->lstDangerRanges.push_back(r);
  }
  // Chains 0 to 2 are the attack and the two first combos in either button layout.
  std::string sReason;
  for (int i = 0; i < 3; ++i) {
    PlayerSkillChain* ch = skm->GetChainByIndex(i);
    if (!ch) continue;
    const std::shared_ptr<SkillItem> next = ch->NextSkill();
    if (!next || !skm->CanStartSkill(ch, sReason)) continue;
    if (CalcResultForSkill(d, pl, next.get(), true, r) && r.fDanger > 0) {
      res_out->fDanger += r.fDanger;
      res_out->lstDangerRanges.push_back(r);
    }
  }
}
