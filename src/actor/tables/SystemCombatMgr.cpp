/*
 * Loads combat-power requirements from a local text into a flat list and finds one by type and
 * level with a linear scan. Init appends after the existing entries, so on a repeated call the
 * earlier ones still win the lookup.
 */
#include "actor/tables/SystemCombatMgr.h"

#include <optional>
#include <string>

#include "core/ConfTextRows.h"
#include "data/ConfigMgr.h"

void SystemCombatMgr::Init() {
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("SystemCombat")) {
    std::vector<CombatState> more = ParseText(*text);
    mSysCombatConf.insert(mSysCombatConf.end(), more.begin(), more.end());
  }
}

std::vector<SystemCombatMgr::CombatState> SystemCombatMgr::ParseText(std::string_view text) {
  using ConfTextRows::IntOrZero;
  std::vector<CombatState> out;
  ConfTextRows::ForEachRow(text, 4, [&](const std::vector<std::string_view>& c) {
    CombatState s{IntOrZero(c[0]), IntOrZero(c[2]), IntOrZero(c[3])};
    // A type that is no number has become 0 by now, so this drops it too.
    if (s.type > 0) out.push_back(s);
  });
  return out;
}

int32_t SystemCombatMgr::GetCurrentSystemCombat(int32_t type, int32_t lvl) const {
  for (const CombatState& s : mSysCombatConf)
    if (s.type == type && s.rolelevel == lvl) return s.combat;
  return 0;
}
