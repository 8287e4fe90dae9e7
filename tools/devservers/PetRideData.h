#pragma once
// The role's mount, pet and pet food (with the town road, bItemRoad): the item rows (world/petride.itemroad) of the moon
// stag (a mount of star 3, model "rd9001"), a fox pet and two pet foods with their experience;
// the worn mount, the worn pet and a stack of meat pushed once the role stands in the town; and
// the answers a game server gives to feeding the pet (Msg.OperItems.Req, oper 200214: one food
// gone, the pet a level up), to taking the mount off (oper 200302) and to buying pet food
// (Msg.GetItems.Req, oper 103102). Used by the game server's loop only.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"
#include "ItemRoadData.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class PetRide : public HeldItems {
 public:
  static constexpr int32_t kStag = 850001, kFox = 830001, kMeat = 284001, kFish = 284002;
  static constexpr int32_t kStagStar = 3, kMeatStack = 5;

  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a feeding, a mount taken off or a food purchase; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);
};

}  // namespace devservers
