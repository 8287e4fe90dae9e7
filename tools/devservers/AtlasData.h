#pragma once
// The card atlas share of the dev world (with bItemRoad): atlas 1 unlocked on the dungeon's
// stage with its first group activated, cards to activate the second and one card beyond every
// need; the counters the atlas forms read (free re-rolls, the re-roll price, the hero hall's
// challenges); the world boss's death time for the hero hall. The game server's answers to the
// atlas events (challenge: the stage is entered; re-roll: one more used; group activation: its
// bit and its cards spent) and to the card fusion (the surplus taken). Used by the game
// server's loop only.
#include <cstdint>
#include <functional>
#include <string>

#include "DevItems.h"
#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class AtlasState {
 public:
  static constexpr int32_t kCardA = 401001, kCardB = 401002, kCardC = 401003;
  static constexpr int32_t kItemBase = 800;  // ids roleId * 1000 + 800 on

  // The cards, the atlas counters and the boss's death time, for the road's role in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers the atlas events and the card fusion; `enter` moves the session into a scene. False
  // for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const std::function<void(int32_t)>& enter);

 private:
  void _Counter(testnet::TestGameServer& gs, int32_t type, int32_t num);
  devitems::Items mapItems;
  int64_t nRole = 0, nNextId = 0;
  int32_t nBits = 1, nActive = 1, nRerolls = 0;
};

}  // namespace devservers
