/*
 * Indexes damage rows by level, keeping the table alive because the index points into it.
 */
#include "actor/tables/BattleParamMgr.h"

#include <algorithm>
#include <string>

#include "core/LogMgr.h"

void BattleParamMgr::SetConf(std::shared_ptr<const Config::RoleDamage> conf) {
  if (!conf) return;
  mConf = std::move(conf);
  arParam.fill(nullptr);
  for (const Row& r : mConf->item()) {
    if (r.lvl() < 0 || r.lvl() >= MAX_LEVEL) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "RoleDamage lvl out of range:" + std::to_string(r.lvl()));
      continue;
    }
    arParam[size_t(r.lvl())] = &r;
  }
}

const BattleParamMgr::Row* BattleParamMgr::ParamFromLevel(int32_t lv) const {
  // Levels below 1 read slot 1 and too high ones the last slot; an unfilled slot gives null.
  return arParam[size_t(std::clamp(lv, 1, MAX_LEVEL - 1))];
}
