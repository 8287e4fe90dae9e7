#pragma once
// The lockstep fight's frame clock. Stand-in until the lockstep frame sync lands: only the two
// ways a host's snapshot is applied exist, the light apply at the start (positions, facing,
// HP and MP) and the full refill (acts, timelines, unit states and skill chains as well).
// Main thread only; records naming characters this fight lacks are skipped.
#include "BattleSync/Refill.pb.h"

class Battle;
class PlayerMain;

class FrameSync {
 public:
  static void RefillBattlePlayers(Battle* btt, const BattleSync::BState& bst);
  static void ProcBattleRefill(Battle* btt, const BattleSync::BState& bst);
  static void ProcPlayerRefill(Battle* btt, PlayerMain* pl, const BattleSync::BState::Player& plsrc);
};
