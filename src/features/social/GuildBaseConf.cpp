/*
 * Registers a holder that puts each delivered guild level table into the single instance, and
 * finds a level by scanning the rows in order.
 */
#include "features/social/GuildBaseConf.h"

#include "data/ServerConfigMgr.h"

void GuildBaseConf::RegisterHolders() {
  ServerConfigMgr::RegisterHolder<Config::GuildBase>(140, "GuildBaseConf.mGuildBase",
                                                     [](auto t) { Instance().SetConf(std::move(t)); });
}

std::shared_ptr<const GuildBaseConf::Row> GuildBaseConf::GetGuildBaseByLvl(int32_t lvl) const {
  if (!mGuildBase) return nullptr;
  for (const Row& row : mGuildBase->item())
    if (row.lvl() == lvl) return std::shared_ptr<const Row>(mGuildBase, &row);
  return nullptr;
}
