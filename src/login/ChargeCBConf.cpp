/*
 * Scans the delivered callback table for a channel name and answers with its row or address.
 * RegisterHolders connects table 911 to the instance; until a table arrives, lookups find nothing.
 */
#include "login/ChargeCBConf.h"

#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "ui/HUDInfo.h"

ChargeCBConf::Row ChargeCBConf::GetChargeCB(const std::string& channel) const {
  if (!mChargeCBConf) return nullptr;
  // The returned row shares ownership of the whole table, so it stays valid after SetConf installs
  // another.
  for (const auto& row : mChargeCBConf->item())
    if (row.channel() == channel) return Row(mChargeCBConf, &row);
  return nullptr;
}

std::string ChargeCBConf::GetChargeURL(const std::string& channel) const {
  if (Row row = GetChargeCB(channel)) return row->url();
  HUDInfo::ShowErrorMsg(GameLang::GetText(832) + channel);
  return std::string();
}

void ChargeCBConf::RegisterHolders() {
  ServerConfigMgr::RegisterHolder<Config::ChargeCB>(911, "ChargeCBConf.mChargeCBConf",
                                                    [](auto t) { ChargeCBConf::Instance().SetConf(std::move(t)); });
}
