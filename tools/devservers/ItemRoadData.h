#pragma once
// The items on the road back from the level (bItemRoad): the rows (world/itemroad) of a worn
// helmet that strengthens with stones, shards that combine into a moonstone, the skill growth of the
// level's skills and a costume; the bag the role holds once in the town; and the answers a
// game server gives to a strengthen (Msg.OperItems.Req, oper 200201, `times` steps), a combine
// (Msg.CombineItem.Req) and a gem set into a socket (oper 200301 to a socket field), with the
// records they change. Used by the game server's loop only.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"
#include "Msg/OperItems.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

// The records one role holds, by record id; an item not held yet gets the next id.
class HeldItems {
 protected:
  Def::Item& _Held(int32_t idx);
  std::map<int64_t, Def::Item> mapItems;
  int64_t nRole = 0;
  int64_t nNextId = 0;
};

class ItemRoad : public HeldItems {
 public:
  static constexpr int32_t kHelmet = 111001, kStone = 201101, kShard = 201201, kMoonstone = 202001;
  static constexpr int32_t kRobe = 420001;
  static constexpr int32_t kUpgradeGroup = 7001, kHelmetAttr = 7101, kCombineNum = 3;
  static constexpr int32_t kStones = 3, kShards = 7;

  // The bag and the worn helmet, pushed once the role stands in the town; with bGem the bag
  // also holds the collection's ruby (its rows come with the town entry's tables).
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  bool bGem = false;
  // Answers a strengthen or a combine; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  bool _AnswerArm(testnet::TestGameServer& gs, const Msg::OperItems::Req& req);
};

}  // namespace devservers
