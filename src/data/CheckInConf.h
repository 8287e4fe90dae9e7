#pragma once
// Holder of the daily check-in rewards (configuration type 120), regrouped at each delivery by
// check-in group: every group keeps its rows in table order, contiguous in the table or not.
// The groups share the delivered table, so a row handed out stays valid across a
// redelivery. Process-wide single instance; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Cfg/CheckinReward.pb.h"
#include "core/Singleton.h"

class CheckInConf : public Singleton<CheckInConf> {
 public:
  using Row = Config::CheckinReward::Item;
  using RowPtr = std::shared_ptr<const Row>;

  struct Group {
    int32_t nGroup = 0;
    std::vector<RowPtr> lstConf;  // the group's rows in table order
  };

  // At least one group.
  bool data_complete() const { return !mapGroup.empty(); }
  // Replaces the groups with those of `conf`; none clears them.
  void SetConf(std::shared_ptr<const Config::CheckinReward> conf);
  // The group's rows; an empty list for a group without rows.
  std::vector<RowPtr> GetListInGroup(int32_t group) const;
  // The group's first row of that type whose times equals the day; none otherwise.
  RowPtr GetConf(int32_t group, int32_t day, int32_t type) const;
  // The group's length in days: its largest times; 0 for a missing or empty group.
  int32_t GetMaxDayForGroup(int32_t group) const;

  std::map<int32_t, Group> mapGroup;
};
