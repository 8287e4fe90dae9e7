#pragma once
// The jewelry on the road (bItemRoad): the rows of a ring with its base, an orange ring, base
// stones and the grail; what the role wears (the ring in field 21, its base in 71, the grail in
// 90) and holds once in the town; and the answers a game server gives to a base feed
// (Msg.OperItems.Req, oper 200225 or 200226), a grail feed (200240) and a sell (200106), with
// the records they change. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "ItemRoadData.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class JewelryRoad : public HeldItems {
 public:
  static constexpr int32_t kRing = 121001, kRingOrange = 121005, kBase = 171001, kStone = 271001, kGrail = 190001;
  static constexpr int32_t kBaseGroup = 7301, kGrailAttr = 7310, kRingAttr = 7311;
  static constexpr int32_t kBaseExp = 100, kStoneExp = 60, kRings = 2, kOranges = 2, kStones = 3;

  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a base feed, a grail feed or a sell; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);
};

}  // namespace devservers
