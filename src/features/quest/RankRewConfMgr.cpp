/*
 * Files each delivered rank reward table into one row list per type, then answers place queries by
 * walking that list in table order. The walks never sort, so the order of a type's rows decides
 * the answers.
 */
#include "features/quest/RankRewConfMgr.h"

#include <algorithm>

#include "data/ServerConfigMgr.h"

void RankRewConfMgr::RegisterHolder() {
  ServerConfigMgr::RegisterHolder<Config::RankReward>(900, "RankRewConfMgr.SetConf",
                                                      [](auto t) { Instance().SetConf(std::move(t)); });
}

void RankRewConfMgr::SetConf(std::shared_ptr<const Config::RankReward> conf) {
  // Appending to the earlier groups would leave the old brackets answering first.
  mapConfTypes.clear();
  // A null delivery therefore leaves the holder empty, and data_complete() turns false.
  if (!conf) return;
  for (const auto& row : conf->item()) {
    RankConfType& group = mapConfTypes[row.type()];
    group.nType = row.type();
    // This handle points at the row but shares ownership of the whole table, so a row handed out
    // keeps its table alive without being copied.
    group.lstConf.emplace_back(conf, &row);
  }
}

RankRewConfMgr::Row RankRewConfMgr::GetRankRew(int32_t nType, int32_t nRank) const {
  auto it = mapConfTypes.find(nType);
  if (it == mapConfTypes.end() || nRank <= 0) return nullptr;
  // With ranks 1, 3 and 10 in table order, place 2 gets the row of rank 3 and place 11 gets none.
  for (const Row& r : it->second.lstConf)
    if (r->rank() >= nRank) return r;
  return nullptr;
}

RankRewConfMgr::Row RankRewConfMgr::GetRankRewGoal(int32_t nType, int32_t nRank) const {
  auto it = mapConfTypes.find(nType);
  if (it == mapConfTypes.end() || it->second.lstConf.empty()) return nullptr;
  const auto& rows = it->second.lstConf;
  int p = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[i]->rank() >= nRank) p = i;
  // When no row reaches the place, p stays -1 and the clamp picks the first row.
  return rows[std::max(0, p - 1)];
}

std::vector<RankRewConfMgr::Row> RankRewConfMgr::GetRankRewList(int32_t nType) const {
  auto it = mapConfTypes.find(nType);
  return it == mapConfTypes.end() ? std::vector<Row>{} : it->second.lstConf;
}
