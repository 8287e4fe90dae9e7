#include "data/ConfigMgr.h"

std::optional<std::string> ConfigMgr::GetConfigText(std::string_view sName) const {
  auto it = mapTexts.find(sName);
  if (it == mapTexts.end()) return std::nullopt;
  return it->second;
}

void ConfigMgr::SetConfigText(std::string sName, std::string sText) { mapTexts[std::move(sName)] = std::move(sText); }

void ConfigMgr::RemoveConfigText(std::string_view sName) {
  auto it = mapTexts.find(sName);
  if (it != mapTexts.end()) mapTexts.erase(it);
}
