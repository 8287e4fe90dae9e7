// The skill-reach rules of AIUtil, over the reach store and the danger queries.
#include "actor/PlayerMain.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/PlayerStateRangeMgr.h"
#include "combat/ai/StateInfluenceQuery.h"
#include "item/SkillItem.h"

bool AIUtil::CanHitBySkill(PlayerMain* pl, PlayerMain* plTarget, const SkillItem* skit) {
  if (!pl || !plTarget || !skit) return false;
  StateInfluenceQuery::ResultForSkill r;
  // The offset runs from the character to the target. The query's returned flag is not used; the
  // answer rests on fDanger alone.
  StateInfluenceQuery::Instance().CalcResultForSkill(plTarget->GetPos() - pl->GetPos(), pl, skit, true, r);
  return r.fDanger > 0;
}

engine::Vector2 AIUtil::GetSkillBounds(const SkillItem* skit) {
  if (!skit) return {};
  // A skill without either record looks up 0 in its place. The range is dereferenced untested, so
  // GetRangeForPlayer must return a record for each pair.
  const int nAct = skit->pro ? skit->pro->cls() : 0;
  const int nState = skit->skdetail ? skit->skdetail->act_id() : 0;
  const PlayerStateRangeMgr::RangePtr psr = PlayerStateRangeMgr::Instance().GetRangeForPlayer(nAct, nState);
  return {psr->fRx, psr->fRz};
}
