/*
 * Reads the escort state from the live quest list and the role's counters, and works out the
 * reputation multiplier for a target. Both quest checks go through GetTransportQuest, so they
 * judge the same quest, and nothing is cached between calls.
 */
#include "features/quest/TransportUtil.h"

#include <algorithm>
#include <cmath>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "data/CounterConf.h"
#include "features/quest/RoleQuestMgr.h"
#include "platform/engine/Math.h"

// Takes the first escort quest that is accepted or finished. The pointer leads into the manager's
// list, so use it before the list changes. Without a manager it is null and both checks below
// answer false.
const RoleQuest* TransportUtil::GetTransportQuest() {
  const RoleQuestMgr* quests = RoleQuestMgr::Cur();
  if (!quests) return nullptr;
  for (const RoleQuest& q : quests->GetAllQuests())
    if (q.detail && q.detail->type() == QUEST_ESCORT &&
        (q.src.status() == Def::QUEST_STATUS_ACCEPTED || q.src.status() == Def::QUEST_STATUS_SUCCESS))
      return &q;
  return nullptr;
}

bool TransportUtil::isTransporting() {
  const RoleQuest* q = GetTransportQuest();
  return q && q->src.status() == Def::QUEST_STATUS_ACCEPTED;
}

bool TransportUtil::isTransported() {
  const RoleQuest* q = GetTransportQuest();
  return q && q->src.status() == Def::QUEST_STATUS_SUCCESS;
}

TransportUtil::TransportTicketStatus TransportUtil::GetTicketStatus() {
  TransportTicketStatus st;
  // Without a role or a counter, the used number keeps its initial value.
  if (const MainRole* me = PlayerManager::CurMainRole())
    if (const Def::Counter* c = me->GetCounter(COUNTER_ESCORT_TICKET)) st.nUserdTicket = c->num();
  st.nMaxTicket = CounterConf::Instance().GetCounterValue(COUNTER_ESCORT_TICKET, 0);
  return st;
}

TransportUtil::TransportRobStatus TransportUtil::GetRobStatus() {
  TransportRobStatus st;
  st.nMaxRobTimes = CounterConf::Instance().GetCounterValue(COUNTER_TIMES_ESCORT_ROB, 0);
  if (const MainRole* me = PlayerManager::CurMainRole())
    if (const Def::Counter* c = me->GetCounter(COUNTER_TIMES_ESCORT_ROB)) st.nCurRobTimes = c->num();
  return st;
}

float TransportUtil::GetReputationMul(int32_t nMyLvl, int32_t nTargLvl, int32_t nTargetCombat) {
  const int32_t R = SceneConfUtils::GetRecommandCombatByRoleLevel(2, nTargLvl);
  // No recommended combat: a target without combat still takes the lower bound.
  float k = nTargetCombat > 0 ? 2.0f : 0.2f;
  // Testing R first also avoids a division by zero. The clamp holds the combat factor between 0.2
  // and 2.
  if (R > 0) k = std::clamp(float(nTargetCombat) / float(R) * fReputationCombatMulConst, 0.2f, 2.0f);
  // Each own level adds one percent: level 50 with the factor at 2 gives 1.5 * 2 = 3.
  return (1.0f + 0.01f * float(nMyLvl)) * k;
}

int32_t TransportUtil::ReputationMulTenThousandths(float mul) {
  // A multiplier of 1.5 becomes 15000. Rounding keeps a product just below a whole number from
  // losing a unit.
  return engine::Mathf::RoundToInt(mul * 10000.0f);
}
