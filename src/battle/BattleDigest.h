#pragma once
// A hash of a fight's state after a logic frame, to tell whether two devices that played the
// same lockstep fight agree. It covers, each as a field of its own so that a comparison can
// name what parted:
//   rand     the fight's random table: its seed and position;
//   pos      every character in roster order (role id, scene serial) at its position, to the millimetre;
//   face     its facing;
//   hp, mp   its HP and MP, to the unit;
//   hpzero   whether it is down;
//   act      its act state, the act's sub-act and timeline frame (to a thousandth);
//   ustates  its unit states in order: id, elapsed and full time (to the millisecond), stack, strength;
//   cd       its skill chains in order: stage, cool-down, mute and stage time (to the millisecond);
//   props    the scene objects in the scene's order: serial, shown or not, HP, state and its time.
// Values that only a screen reads are left out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Battle;

class BattleDigest {
 public:
  enum Field : size_t { rand, pos, face, hp, mp, hpzero, act, ustates, cd, props, kFieldCount };
  using Fields = std::array<uint64_t, kFieldCount>;

  static Fields ComputeFields(const Battle& btt);
  // One value over all fields.
  static uint64_t Combine(const Fields& f);
  static uint64_t Compute(const Battle& btt) { return Combine(ComputeFields(btt)); }
  static std::string_view FieldName(size_t i);
  // "rand=0123abcd pos=..." : each field's low 32 bits, eight lowercase hex digits.
  static std::string FieldsText(const Fields& f);
  // What event sync makes equal on every device of a fight once it ended: its state, the
  // roles in it (by id) with their alive flags and the NPCs still alive (by scene serial),
  // each sorted. Positions, HP and the random table differ between devices that only
  // exchange events, so they are left out.
  static uint64_t ComputeOutcome(const Battle& btt);
  // The HP of every character to the unit, roles by id and NPCs by scene serial, each sorted:
  // "2000=4800 3000=4712 npc3=0". What state sync makes equal once the fight's events are in.
  static std::string EndHPText(const Battle& btt);
  // "0123456789abcdef": sixteen lowercase hex digits.
  static std::string ToHex(uint64_t digest);
};
