#pragma once
// The town's activities (with the town entry, bTownEntry): the activity, check-in and gacha
// tables ride with the others, a check-in claim (the check-in event) is answered with the
// day's reward chest, and a gift code with its result: kGiftCode redeems once per session,
// any other code is unknown. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class ActivityState {
 public:
  static constexpr int32_t kEventCheckIn = 201670;
  static constexpr int32_t kChest = 601101;  // the check-in reward
  static constexpr const char* kGiftCode = "WELCOME-2026";

  // Answers a check-in claim or a gift code of the role; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId);

 private:
  int32_t nChests = 0;
  bool bCodeUsed = false;
};

}  // namespace devservers
