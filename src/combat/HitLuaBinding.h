#pragma once
// The hit record as the fight scripts see it (its fields, read and written, and Reset), the
// hit properties it names (read only) and the hit entry points between characters
// (BattleDamage, with the shared record hitres_default). Described once per process, before
// a record reaches Lua; Publish sets the global "BattleDamage". Main thread only.
class HitLuaBinding {
 public:
  static void DescribeClasses();
  static void Publish();
};
