#pragma once
// Holder of the rank reward table (type 900): its rows grouped by rank type, each group in
// table order, and which row covers a place. A delivery replaces every group, so rows of an
// earlier table never answer again; rows handed out share their table and stay valid after a
// redelivery. Process-wide, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Cfg/RankReward.pb.h"
#include "core/Singleton.h"

class RankRewConfMgr : public Singleton<RankRewConfMgr> {
 public:
  using Row = std::shared_ptr<const Config::RankReward::Item>;
  struct RankConfType {
    int32_t nType = 0;
    std::vector<Row> lstConf;
  };

  // The server-table holder of type 900.
  static void RegisterHolder();

  bool data_complete() const { return !mapConfTypes.empty(); }
  void SetConf(std::shared_ptr<const Config::RankReward> conf);
  // The first row of the type whose `rank` reaches the place; none for a place below 1.
  Row GetRankRew(int32_t nType, int32_t nRank) const;
  // The row one bracket above the last one reaching the place (the first row at most).
  Row GetRankRewGoal(int32_t nType, int32_t nRank) const;
  // The rows of the type in table order; empty when the type has none.
  std::vector<Row> GetRankRewList(int32_t nType) const;

  std::map<int32_t, RankConfType> mapConfTypes;
};
