#pragma once
// The piece the dev world's first won level brings (with bItemRoad and bPVELevel): a pair of
// greaves for the boot slot the road's role leaves empty, its item and attribute rows, its
// record pushed after the level result as a gain of the level (oper 300101), and the answer to
// wearing it ("Msg.OperItems.Req", oper 200301 with the piece's id): the record comes back worn
// in field 15. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

class RecommendPiece {
 public:
  static constexpr int32_t kGreaves = 115001, kGreavesAttr = 7201, kBootField = 15;

  // The first call pushes the piece's record; later calls push nothing.
  void Give(testnet::TestGameServer& gs, int64_t roleId);
  // Answers wearing the piece; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  Def::Item mPiece;
  bool bGiven = false;
};

}  // namespace devservers
