#include "features/quest/RoleQuest.h"

#include "features/quest/QuestConfMgr.h"

RoleQuest RoleQuest::ParsePB(const Def::Quest& src_) {
  RoleQuest q;
  q.src = src_;
  const QuestConfMgr& conf = QuestConfMgr::Instance();
  if (src_.idx() < 1000000) q.bDetail = conf.HasDetail(src_.idx());
  else q.bBase = conf.HasBase(src_.idx());
  return q;
}
