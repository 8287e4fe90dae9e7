#pragma once
// The combat power a system asks of a role at a level, from the local TAB-separated text
// "SystemCombat" (read at creation; Init reads it again and appends). Lookups take the first
// match. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

class SystemCombatMgr : public Singleton<SystemCombatMgr> {
 public:
  struct CombatState {
    int32_t type = 0;
    int32_t rolelevel = 0;
    int32_t combat = 0;
  };

  SystemCombatMgr() { Init(); }
  void Init();
  // Lines of at least 4 columns after one header: type (column 0), rolelevel (2), combat (3),
  // 0 when not a number; lines of type 0 or below are dropped.
  static std::vector<CombatState> ParseText(std::string_view text);
  // The combat of the first entry of that type and level; 0 without one.
  int32_t GetCurrentSystemCombat(int32_t type, int32_t lvl) const;

  std::vector<CombatState> mSysCombatConf;
};
