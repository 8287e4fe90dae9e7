#pragma once
// The dev world's tower sweep and lord tower (with bPVELevel): three more tower floors above
// the brute's (with bTowerFloor) and a best floor at the top of them, so that a sweep from the
// first floor may go; the sweep run by this server at one second a floor, its end, its reward
// mail (type 9001) and the claim of that mail; the climb's reset; the lord tower's four floors
// on the cave's map (an imp in the boss group on the first, a boss row on the second).
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Role.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kTowerTop = 113004;    // the brute's floor is 113001
inline constexpr int32_t kLordFloor = 156001;   // lord tower floors 156001..156004
inline constexpr int64_t kTowerMail = 925001;   // the sweep reward mail's id

struct TowerState {
  int64_t roleId = 0;
  int32_t nSweepEnd = 0;  // server second the running sweep ends at, 0 for none
  int32_t nMailStatus = -1;  // the reward mail's status bits, -1 before it was sent
};

// The best floor and the lord tower's progress in the role's record, and the state's role.
void AddTowerKit(const Options& o, Def::Role& role, TowerState& st);
// Answers the sweep, speed-up, sweep-over and reset requests and the reward mail's claim;
// false for any other frame.
bool HandleTowerFrame(testnet::TestGameServer& gs, TowerState& st, std::map<int32_t, int32_t>& bag,
                      const testnet::ClientFrame& f);

}  // namespace devservers
