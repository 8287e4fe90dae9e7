/*
 * Swaps in the whole table on each delivery through a registered callback, and answers level
 * lookups with a linear scan that the HP and defence getters share.
 */
#include "features/quest/WorldBossConf.h"

#include "data/ServerConfigMgr.h"

void WorldBossConf::RegisterConfHolder() {
  ServerConfigMgr::RegisterHolder<Config::WorldBoss>(507, "WorldBossConf.mConf",
                                                     [](auto t) { Instance().mConf = std::move(t); });
}

const WorldBossConf::Row* WorldBossConf::GetConfByLvl(int32_t level) const {
  if (!mConf) return nullptr;
  for (const Row& r : mConf->item())
    if (r.level() == level) return &r;
  return nullptr;
}

int64_t WorldBossConf::GetHpByLvl(int32_t level) const {
  const Row* r = GetConfByLvl(level);
  // A row that itself holds 0 reads the same as a missing level.
  return r ? r->hp() : 0;
}

int32_t WorldBossConf::GetDefenseByLvl(int32_t level) const {
  const Row* r = GetConfByLvl(level);
  return r ? r->def() : 0;
}
