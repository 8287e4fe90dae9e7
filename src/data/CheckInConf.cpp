/*
 * Sorts the delivered reward rows into groups once, so that the lookups search only one group's
 * list.
 */
#include "data/CheckInConf.h"

#include <algorithm>

void CheckInConf::SetConf(std::shared_ptr<const Config::CheckinReward> conf) {
  mapGroup.clear();
  if (!conf) return;
  Group* last = nullptr;
  for (const Row& row : conf->item()) {
    // Runs of one group are common; only a change of group needs the lookup.
    if (!last || last->nGroup != row.group()) {
      // Map nodes don't move on insertion, so the pointer stays good; groups 1, 1, 2, 1 need three
      // lookups, and the last row joins the first two.
      last = &mapGroup[row.group()];
      last->nGroup = row.group();
    }
    // Points at the row but counts a reference to the whole table, so no row is copied.
    last->lstConf.push_back(RowPtr(conf, &row));
  }
}

std::vector<CheckInConf::RowPtr> CheckInConf::GetListInGroup(int32_t group) const {
  auto it = mapGroup.find(group);
  return it == mapGroup.end() ? std::vector<RowPtr>{} : it->second.lstConf;
}

CheckInConf::RowPtr CheckInConf::GetConf(int32_t group, int32_t day, int32_t type) const {
  auto it = mapGroup.find(group);
  if (it == mapGroup.end()) return nullptr;
  for (const RowPtr& row : it->second.lstConf)
    if (row->type() == type && row->times() == day) return row;
  return nullptr;
}

int32_t CheckInConf::GetMaxDayForGroup(int32_t group) const {
  auto it = mapGroup.find(group);
  if (it == mapGroup.end() || it->second.lstConf.empty()) return 0;
  // Starting from a real row and not from 0 gives the true maximum even when all times are
  // negative.
  int32_t days = it->second.lstConf.front()->times();
  for (const RowPtr& row : it->second.lstConf) days = std::max(days, row->times());
  return days;
}
