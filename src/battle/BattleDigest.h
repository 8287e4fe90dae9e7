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
  // What event sync makes equal on every device of a fight once it ended: its state, the
  // roles in it (by id) with their alive flags and the NPCs still alive (by scene serial),
  // each sorted. Positions, HP and the random table differ between devices that only
  // exchange events, so they are left out.
  static uint64_t ComputeOutcome(const Battle& btt);
  // "0123456789abcdef": sixteen lowercase hex digits.
  static std::string ToHex(uint64_t digest);
};
