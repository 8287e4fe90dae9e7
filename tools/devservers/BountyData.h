#pragma once
// The dev world's bounty (with bTeamFight and bPVELevel): a bounty level on the cave's map
// whose one imp is the last wave (a crate stands where the hero's blows knock it back to), its
// category's win form the bounty's, and the answers of its level end (a win with gold) and of
// its result cards' flips (event 201508), whose reward comes as a bag change of that
// operation: one Imp Cleaver for each flip.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kBountyScene = 102003;
inline constexpr int32_t kBountyCate = 31;

struct BountyState {
  int64_t roleId = 0;
  int nFlips = 0;  // cards flipped, each a new cleaver record
};

// Answers the bounty level's end while the session stands in it, and every card flip; false
// for any other frame.
bool HandleBountyFrame(testnet::TestGameServer& gs, BountyState& st, std::map<int32_t, int32_t>& bag,
                       const testnet::ClientFrame& f, bool bInBounty);

}  // namespace devservers
