#pragma once
// Danger queries over skill reaches (StateInfluenceQuery): how much a character threatens a
// position with the skill it performs now and with the skills it could start at once. No
// state; missing characters or skills give no danger. Main thread.
#include <vector>

#include "combat/ai/PlayerStateRangeMgr.h"
#include "core/Singleton.h"
#include "item/SkillItem.h"
#include "platform/engine/Math.h"

class PlayerMain;

class StateInfluenceQuery : public Singleton<StateInfluenceQuery> {
 public:
  struct ResultForSkill {
    const SkillItem* skit = nullptr;  // not owned: skills live in their chains
    PlayerStateRangeMgr::RangePtr psr;
    float fDanger = 0;
  };

  // Reused by its holder across queries.
  class Result {
   public:
    float fDangerNow = 0;
    float fDanger = 0;
    std::vector<ResultForSkill> lstDangerRanges;
  };

  // The danger of `pl`'s skill `skit` at the offset `vDeltaPos` from `pl`: the weight inside
  // the reach box (strict edges), twice it inside the inner reach. True whenever both are
  // given; false (ret cleared) without them.
  bool CalcResultForSkill(engine::Vector3 vDeltaPos, PlayerMain* pl, const SkillItem* skit, bool bBothSize,
                          ResultForSkill& ret);
  // The danger of `pl` at `vPos`; nothing without `res_out`, cleared result without `pl`.
  void QueryInfluence(engine::Vector3 vPos, PlayerMain* pl, Result* res_out);
};
