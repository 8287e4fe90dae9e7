#include "PetRideData.h"

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kFeedOper = 200214, kUnarmOper = 200302, kMallBuyOper = 103102;
constexpr int32_t kRideField = 8002, kPetField = 8001;
constexpr int32_t kFoodMall = 111, kFoodShopBase = 9;
constexpr int32_t kPetTopLevel = 60;
constexpr int32_t kNotEnough = 10500002;  // the item block's "not enough" code
}  // namespace

void PetRide::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + 500;
  Def::Item& stag = _Held(kStag);
  stag.set_stack(1);
  stag.set_lvl(1);
  stag.set_star(kStagStar);
  stag.set_field(kRideField);
  // The pet fed is the record the town road gives the role (TownData).
  Def::Item& fox = mapItems[roleId * 10 + 9];
  fox.set_id(roleId * 10 + 9);
  fox.set_idx(kFox);
  fox.set_role(roleId);
  fox.set_stack(1);
  fox.set_lvl(1);
  fox.set_field(kPetField);
  _Held(kMeat).set_stack(kMeatStack);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool PetRide::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name == "Msg.OperItems.Req") {
    Msg::OperItems::Req req;
    req.ParseFromString(f.body);
    if (req.oper() != kFeedOper && req.oper() != kUnarmOper) return false;
    auto held = mapItems.find(req.id());
    if (held == mapItems.end()) return false;
    Msg::OperItems::Res res;
    res.set_oper(req.oper());
    Def::Item& it = held->second;
    if (req.oper() == kUnarmOper) {
      it.set_field(0);
      *res.add_item() = it;
    } else {
      // The food fed is the bag stack the request names.
      auto food = req.item_size() == 1 ? mapItems.find(req.item(0).id()) : mapItems.end();
      if (it.field() != kPetField || it.lvl() >= kPetTopLevel || food == mapItems.end() || food->second.stack() < 1) {
        res.set_code(kNotEnough);
      } else {
        it.set_lvl(it.lvl() + 1);
        food->second.set_stack(food->second.stack() - 1);
        *res.add_item() = it;
        *res.add_item() = food->second;
      }
    }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  if (f.name == "Msg.GetItems.Req") {
    Msg::GetItems::Req req;
    req.ParseFromString(f.body);
    if (req.oper() != kMallBuyOper || req.type() != kFoodMall) return false;
    Msg::GetItems::Res res;
    res.set_oper(kMallBuyOper);
    const int32_t slot = req.index() - kFoodShopBase;
    if ((slot != 0 && slot != 1) || req.num() < 1 || req.num() > 10000) {
      res.set_code(kNotEnough);
    } else {
      Def::Item& food = _Held(slot == 0 ? kMeat : kFish);
      food.set_stack(food.stack() + req.num());
      *res.add_item() = food;
    }
    gs.Send("Msg.GetItems.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
