#include "ItemRoadData.h"

#include <algorithm>

#include "CollectionData.h"

#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kRoadUpgradeOper = 200201;
constexpr int32_t kRoadArmOper = 200301;
constexpr int32_t kRoadTopLevel = 5;
constexpr int32_t kRoadNotEnough = 10500002;  // the item block's "not enough" code
}  // namespace

// Only a gem goes into a gem socket (1000 + field * 10 + socket), and only one at a time.
bool ItemRoad::_AnswerArm(testnet::TestGameServer& gs, const Msg::OperItems::Req& req) {
  Msg::OperItems::Res res;
  res.set_oper(kRoadArmOper);
  auto held = mapItems.find(req.id());
  const bool socket = req.field() > 1000 && req.field() < 2000;
  if (held == mapItems.end() || held->second.idx() != kCollectionRuby || !socket || held->second.field() != 0) {
    res.set_code(kRoadNotEnough);
  } else {
    held->second.set_field(req.field());
    *res.add_item() = held->second;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

Def::Item& HeldItems::_Held(int32_t idx) {
  for (auto& [id, it] : mapItems)
    if (it.idx() == idx) return it;
  Def::Item& it = mapItems[++nNextId];
  it.set_id(nNextId);
  it.set_idx(idx);
  it.set_role(nRole);
  return it;
}

void ItemRoad::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000;
  Def::Item& helmet = _Held(kHelmet);
  helmet.set_stack(1);
  helmet.set_lvl(1);
  helmet.set_field(11);
  _Held(kStone).set_stack(kStones);
  _Held(kShard).set_stack(kShards);
  if (bGem) _Held(kCollectionRuby).set_stack(1);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool ItemRoad::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name == "Msg.OperItems.Req") {
    Msg::OperItems::Req req;
    req.ParseFromString(f.body);
    if (req.oper() == kRoadArmOper) return _AnswerArm(gs, req);
    if (req.oper() != kRoadUpgradeOper) return false;
    Msg::OperItems::Res res;
    res.set_oper(kRoadUpgradeOper);
    auto held = mapItems.find(req.id());
    Def::Item& stone = _Held(kStone);
    // A one-key strengthen asks for several steps at once, a stone each.
    const int32_t steps = std::max(1, req.times());
    if (held == mapItems.end() || held->second.lvl() + steps > kRoadTopLevel || stone.stack() < steps) {
      res.set_code(kRoadNotEnough);
    } else {
      held->second.set_lvl(held->second.lvl() + steps);
      stone.set_stack(stone.stack() - steps);
      *res.add_item() = held->second;
      *res.add_item() = stone;
    }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  if (f.name == "Msg.CombineItem.Req") {
    Msg::CombineItem::Req req;
    req.ParseFromString(f.body);
    Msg::CombineItem::Res res;
    res.set_idx(req.idx());
    Def::Item& shard = _Held(kShard);
    const int64_t need = int64_t{kCombineNum} * req.num();
    if (req.idx() != kMoonstone || req.num() < 1 || shard.stack() < need) {
      res.set_code(kRoadNotEnough);
    } else {
      shard.set_stack(shard.stack() - static_cast<int32_t>(need));
      Def::Item& moon = _Held(kMoonstone);
      moon.set_stack(moon.stack() + req.num());
      *res.add_item() = shard;
      *res.add_item() = moon;
    }
    gs.Send("Msg.CombineItem.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
