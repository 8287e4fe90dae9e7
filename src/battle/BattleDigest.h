#pragma once
// A hash of a fight's state after a logic frame, to tell whether two devices that played the
// same fight agree: every character in roster order (role id, scene serial, position to the
// millimetre, HP to the unit, alive or not, the ids of its running unit states in order) and
// the random table's seed and position. Values that only a screen reads are left out.
#include <cstdint>
#include <string>

class Battle;

class BattleDigest {
 public:
  static uint64_t Compute(const Battle& btt);
  // "0123456789abcdef": sixteen lowercase hex digits.
  static std::string ToHex(uint64_t digest);
};
