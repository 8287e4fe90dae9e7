/*
 * Turns the experience table into an array indexed by level and answers threshold and
 * running-total queries from it. A new array is filled on the side and moved in at the end, so a
 * rejected table leaves the old one in use.
 */
#include "actor/tables/RoleExpConf.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/LogMgr.h"

void RoleExpConf::SetExpConf(std::shared_ptr<const Config::RoleExp> conf) {
  if (!conf || conf->item().empty()) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "RoleExp without rows, kept the previous levels");
    return;
  }
  const int32_t last = conf->item(conf->item_size() - 1).level();
  if (last < 0 || last >= MAX_LEVEL) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "RoleExp last level out of range:" + std::to_string(last));
    return;
  }
  // Levels 0 to last need last + 1 slots; a level without a row stays 0.
  std::vector<int32_t> ar(size_t(last) + 1, 0);
  for (const auto& r : conf->item()) {
    if (r.level() < 0 || r.level() > last) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "RoleExp level past the last row:" + std::to_string(r.level()));
      continue;
    }
    ar[size_t(r.level())] = r.exp();
  }
  arExp = std::move(ar);
}

int32_t RoleExpConf::GetMaxExpByLevel(int32_t nLevel) const {
  if (nLevel < 0 || size_t(nLevel) >= arExp.size()) return std::numeric_limits<int32_t>::max();
  return arExp[size_t(nLevel)];
}

int32_t RoleExpConf::GetTotalExpByLevel(int32_t nLevel, int32_t nCurExp) const {
  int64_t total = nCurExp;
  // Level n itself is excluded: with thresholds 100, 200, 400 for levels 1 to 3, level 3 and
  // nCurExp 50 give 50 + 100 + 200 = 350.
  const size_t end = std::min(size_t(std::max(nLevel, 0)), arExp.size());
  for (size_t i = 1; i < end; ++i) total += arExp[i];
  return int32_t(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
