#pragma once
// Holder of the two quest tables (detail rows for indices below 1000000, base rows from
// 1000000 on). Stand-in until the quest tables land: it knows only which indices have a row,
// set whole by whoever has the tables. Process-wide, main thread only.
#include <cstdint>
#include <set>

#include "core/Singleton.h"

class QuestConfMgr : public Singleton<QuestConfMgr> {
 public:
  bool HasDetail(int32_t idx) const { return setDetail.count(idx) != 0; }
  bool HasBase(int32_t idx) const { return setBase.count(idx) != 0; }

  std::set<int32_t> setDetail;
  std::set<int32_t> setBase;
};
