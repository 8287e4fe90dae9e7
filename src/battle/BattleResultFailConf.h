#pragma once
// The defeat forms' hints: per lowest role level (`rank`) three suggestions, each a function
// or task id (0: none), a sprite and a short text, from the configuration text
// "BattleResultFail" (no header line; rows of 10 cells). An integer cell that is neither
// empty nor a decimal integer fails the whole table: it stays empty (logged) and is not read
// again. Made on first use; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BattleResultNode {
  int32_t rank = 0;
  int32_t fun1 = 0;
  std::string icon1, bref1;
  int32_t fun2 = 0;
  std::string icon2, bref2;
  int32_t fun3 = 0;
  std::string icon3, bref3;
};

class BattleResultFailConf {
 public:
  static BattleResultFailConf& Instance();
  // Drops the instance; the next Instance reads the text again.
  static void DestroyInstance();

  const std::vector<BattleResultNode>& getBattleResultConfig() const { return lstNode; }
  // The last row whose rank is at most the level; none when no row is.
  const BattleResultNode* GetNodeForLevel(int32_t nLevel) const;
  // Reads rows from a text; false (and no rows) for a malformed integer cell.
  bool _InitConf(std::string_view text);

  std::vector<BattleResultNode> lstNode;
  bool bFailed = false;
};
