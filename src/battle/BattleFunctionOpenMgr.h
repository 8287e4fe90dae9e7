#pragma once
// Which in-battle functions (automatic battle, ultimate) are unlocked: per function type
// the scene whose passing with at least one star unlocks it, from the configuration text
// "BattleFunctionOpen" (0 or less, or no text: always unlocked). Loaded on first use;
// main thread only. A type outside 0..2 is answered false, never read past the table.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/Singleton.h"

class BattleFunctionOpenMgr : public Singleton<BattleFunctionOpenMgr> {
 public:
  enum class eBattleFuncType : int32_t { none = 0, autobattle = 1, ultra = 2, count = 3 };
  struct FuncLimitState {
    int32_t type = 0;
    int32_t scene = 0;
  };

  BattleFunctionOpenMgr() { LoadFile(); }
  // Re-reads the text.
  void LoadFile();
  // Reads the table from a text; what LoadFile does with the configuration text.
  void LoadText(std::string_view text);
  bool IsFunctionOpen(int32_t type) const;
  bool IsFunctionOpen(eBattleFuncType type) const { return IsFunctionOpen(static_cast<int32_t>(type)); }

  std::array<FuncLimitState, 3> arFunc{};
};
