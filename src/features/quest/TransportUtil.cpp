#include "features/quest/TransportUtil.h"

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "data/CounterConf.h"
#include "features/quest/RoleQuestMgr.h"

const RoleQuest* TransportUtil::GetTransportQuest() {
  const RoleQuestMgr* quests = RoleQuestMgr::Cur();
  if (!quests) return nullptr;
  for (const RoleQuest& q : quests->GetAllQuests())
    if (q.src.type() == Def::QUEST_ESCORT &&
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

TransportUtil::TicketStatus TransportUtil::GetTicketStatus() {
  TicketStatus st;
  if (const MainRole* me = PlayerManager::CurMainRole())
    if (const Def::Counter* c = me->GetCounter(COUNTER_ESCORT_TICKET)) st.nUserdTicket = c->num();
  st.nMaxTicket = CounterConf::Instance().GetCounterValue(COUNTER_ESCORT_TICKET, 0);
  return st;
}
