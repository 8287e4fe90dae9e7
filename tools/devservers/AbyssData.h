#pragma once
// The dev world's abyss and crusade (with bPVELevel): one abyss chapter (serial 1) in three
// difficulties on the cave's map, with its secret cave, an imp in each, three free abyss
// entries a day, a few abyss tickets in the bag; a crusade run of ten stages named by the
// role's counters, with its HP pool, one reset and a best run of three stages to sweep. The abyss
// entry event is answered by the scene change of the chosen difficulty; the crusade sweep by the
// run's new count and a mail with the swept stages' gold, whose claim brings the gold.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kAbyssScene = 112011;    // easy; normal and hard follow
inline constexpr int32_t kCrusadeScene = 117011;  // the run's first stage; the others follow
inline constexpr int32_t kCrusadeStages = 10;
inline constexpr int32_t kCrusadeBestRun = 3;
inline constexpr int64_t kCrusadeSweepMail = 917001;

// An abyss difficulty's or a crusade stage's scene of this world.
inline bool IsAbyssWorldScene(int32_t scene) {
  return (scene >= kAbyssScene && scene < kAbyssScene + 3) || (scene >= kCrusadeScene && scene < kCrusadeScene + kCrusadeStages);
}

// The abyss tickets and the crusade run's counters in the role's record.
void AddAbyssKit(Def::Role& role);
// The abyss entry (event 300501): the event's answer and the scene change of its difficulty.
// False for any other frame.
bool HandleAbyssFrame(testnet::TestGameServer& gs, int64_t roleId, const testnet::ClientFrame& f);

// The crusade sweep (event 204010) and the claim of its mail: the run's state on one connection.
class CrusadeSweepDesk {
 public:
  // Answers the sweep or the claim of its mail; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, int64_t roleId, std::map<int32_t, int32_t>& bag,
              const testnet::ClientFrame& f);

 private:
  int32_t nMailStatus = -1;  // the sweep mail's status bits, -1 before it was sent
};

}  // namespace devservers
