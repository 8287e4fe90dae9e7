#pragma once
// The dev world's abyss and crusade (with bPVELevel): one abyss chapter (serial 1) in three
// difficulties on the cave's map, with its secret cave, an imp in each, three free abyss
// entries a day, a few abyss tickets in the bag; a crusade run of ten stages named by the
// role's counters, with its HP pool and one reset. The abyss entry event is answered by the
// scene change of the chosen difficulty.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kAbyssScene = 112011;    // easy; normal and hard follow
inline constexpr int32_t kCrusadeScene = 117011;  // the run's first stage; the others follow
inline constexpr int32_t kCrusadeStages = 10;

// An abyss difficulty's or a crusade stage's scene of this world.
inline bool IsAbyssWorldScene(int32_t scene) {
  return (scene >= kAbyssScene && scene < kAbyssScene + 3) || (scene >= kCrusadeScene && scene < kCrusadeScene + kCrusadeStages);
}

// The rows of a table type the abyss world adds, serialised; empty when it adds none.
std::string AbyssTable(const Options& o, int32_t type);
// The abyss tickets and the crusade run's counters in the role's record.
void AddAbyssKit(Def::Role& role);
// The abyss entry (event 300501): the event's answer and the scene change of its difficulty.
// False for any other frame.
bool HandleAbyssFrame(testnet::TestGameServer& gs, int64_t roleId, const testnet::ClientFrame& f);

}  // namespace devservers
