#pragma once
// The gem and fight badge rows of the road (with bItemRoad): the weapon's third gem slot
// (opened with premium currency), topaz gems of two levels with their combine rule, and a
// fight badge with three strengthen steps paid in crests; the gems and crests the role holds
// and the badge it wears once in the town; and the answers a game server gives to a slot
// opening ("Msg.SetEvent.Req" 203007: the slot's unlock counter set), a topaz combine (three
// to one, from the bag's stacks), the badge's arming into field 37 and its strengthen (oper
// 200201: a level up for its step's crests). Used by the game server's loop.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class GemState {
 public:
  static constexpr int32_t kTopaz = 420101, kTopaz2 = 420102, kBadge = 137001, kCrest = 202006;
  static constexpr int32_t kBadgeGroup = 7401, kBadgeAttr = 7402, kBadgeTop = 4;
  static constexpr int32_t kCombineNum = 3, kCrestsAStep = 2;
  static constexpr int32_t kPaidSlot = 1013, kPaidSlotCost = 20;

  // The topaz stacks, the crests and the worn badge.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a frame about these items; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  Def::Item& _Add(int32_t idx, int32_t stack);
  Def::Item* _Find(int64_t id);
  bool _AnswerCombine(testnet::TestGameServer& gs, const std::string& body);
  bool _AnswerOper(testnet::TestGameServer& gs, const std::string& body);
  bool _AnswerSlot(testnet::TestGameServer& gs, const std::string& body);
  std::map<int64_t, Def::Item> mapItems;
  int64_t nRole = 0, nNextId = 0;
};

}  // namespace devservers
