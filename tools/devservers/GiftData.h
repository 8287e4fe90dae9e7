#pragma once
// The dev world's flower and egg gifts (with bItemRoad): the role-event rows 1-6 (each gift
// paid in roses or eggs from the bag), the two bag items (ids roleId * 1000 + 180 and + 181),
// a 9-flower gift from the second account in the role's event logs, and the answers to a gift
// ("Msg.SetEvent.Req" of kind 100701 or 100702 at the second account): the answer, the new
// event, its log, the paid item's new stack, the day's rewarded-gift counter and the second
// account's card with its changed flower count ("Msg.GetRoleTips.Req" for her id). Used by the
// game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "ScriptedAccount.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class GiftState {
 public:
  static constexpr int32_t kRose = 502181, kEgg = 502182;
  static constexpr int32_t kRoses = 20, kEggs = 5;
  static constexpr int64_t kTarget = kScriptedId;

  // The bag items and the received gift log, once the role stands in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId, int32_t now);
  // Answers a gift or a card request about the second account; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int32_t now);

 private:
  void _SendCard(testnet::TestGameServer& gs);

  int64_t nRole = 0;
  int32_t nRoses = kRoses, nEggs = kEggs;
  int32_t nGiftsToday = 0;
  int32_t nTargetFlowers = 3;
  int64_t nNextEvent = 1;
};

}  // namespace devservers
