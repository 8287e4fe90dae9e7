/*
 * Registers the box table with the server configuration and answers lookups in two steps, first
 * the tier for the main role's level, then the row in that tier.
 */
#include "battle/AbyssBoxConfMgr.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "data/ServerConfigMgr.h"

void AbyssBoxConfMgr::RegisterConfHolder() {
  ServerConfigMgr::RegisterHolder<Config::ItemAbyss>(235, "AbyssBoxConfMgr.mAbyssBoxConf",
                                                     [](auto t) { Instance().mAbyssBoxConf = std::move(t); });
}

int32_t AbyssBoxConfMgr::GetBoxLevel() const {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!mAbyssBoxConf || !me) return 0;
  const int32_t lvl = me->mRoleInfo.lvl();
  const auto& rows = mAbyssBoxConf->item();
  // Walks backwards: with rows at 10, 20 and 30, level 25 gives 20.
  for (int i = rows.size() - 1; i >= 0; --i)
    if (rows[i].level() <= lvl) return rows[i].level();
  return 0;
}

const AbyssBoxConfMgr::Row* AbyssBoxConfMgr::GetAbyssBoxConf(int32_t idx) const {
  const int32_t tier = GetBoxLevel();
  // Tier 0 also covers a missing table, so mAbyssBoxConf is set below.
  if (tier == 0) return nullptr;
  for (const Row& r : mAbyssBoxConf->item())
    if (r.box_id() == idx && r.level() == tier) return &r;
  return nullptr;
}
