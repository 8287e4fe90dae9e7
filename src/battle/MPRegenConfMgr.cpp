/*
 * Reads two MP regeneration values from tab-separated text when the instance is first requested;
 * after DestroyInstance the next request reads the text again.
 */
#include "battle/MPRegenConfMgr.h"

#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/GameUtils.h"
#include "data/ConfigMgr.h"

namespace {
std::unique_ptr<MPRegenConfMgr> sInstance;
}  // namespace

MPRegenConfMgr& MPRegenConfMgr::Instance() {
  if (!sInstance) {
    sInstance = std::make_unique<MPRegenConfMgr>();
    if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("MP")) sInstance->InitConf(*text);
  }
  return *sInstance;
}

void MPRegenConfMgr::DestroyInstance() { sInstance.reset(); }

void MPRegenConfMgr::InitConf(std::string_view text) {
  fRegenByTime = fRegenByBeHit = 0;
  int line = 0;
  for (auto part : std::views::split(text, '\n')) {
    std::string_view l(part.begin(), part.end());
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    ++line;
    // Lines count from 1 and blank ones count too, so an extra line at the top shifts both values.
    if (line != 2 && line != 3) continue;
    std::vector<std::string_view> c;
    for (auto cell : std::views::split(l, '\t')) c.emplace_back(cell.begin(), cell.end());
    // A line with fewer than three cells keeps the 0 set at the start.
    if (c.size() <= 2) continue;
    float v = 0;
    if (!GameUtils::TryParseFloat(c[2], v)) v = 0;
    (line == 2 ? fRegenByTime : fRegenByBeHit) = v;
  }
}
