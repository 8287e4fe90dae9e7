#include "JewelryData.h"

#include <set>

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kJewBaseFeed = 200225, kJewBaseBatchFeed = 200226, kJewGrailFeed = 200240, kJewSell = 200106;
constexpr int32_t kJewTopLevel = 10;
constexpr int32_t kJewNotEnough = 10500002;  // the item block's "not enough" code
}  // namespace

void JewelryRoad::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + 600;
  Msg::GetItems::Res bag;
  auto add = [&](int32_t idx, int32_t field, int32_t stack) {
    Def::Item& it = mapItems[++nNextId];
    it.set_id(nNextId);
    it.set_idx(idx);
    it.set_role(nRole);
    it.set_field(field);
    it.set_stack(stack);
    it.set_lvl(1);
    return &it;
  };
  add(kRing, 21, 1);
  add(kBase, 71, 1);
  Def::Item* grail = add(kGrail, 90, 1);
  for (int32_t t : {1, 2, 3}) {
    Def::ItemAttr* a = grail->mutable_rnd_attr()->add_item();
    a->set_type(t);
    a->set_lvl(1);
  }
  for (int i = 0; i < kRings; ++i) add(kRing, 0, 1);
  for (int i = 0; i < kOranges; ++i) add(kRingOrange, 0, 1);
  add(kStone, 0, kStones);
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool JewelryRoad::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  req.ParseFromString(f.body);
  const int32_t oper = req.oper();
  if (oper != kJewBaseFeed && oper != kJewBaseBatchFeed && oper != kJewGrailFeed && oper != kJewSell) return false;
  Msg::OperItems::Res res;
  res.set_oper(oper);
  // Every record named must be ours, in the bag and named once.
  std::set<int64_t> named;
  bool ok = oper == kJewSell || mapItems.count(req.id()) > 0;
  for (const Def::Item& it : req.item()) {
    auto held = mapItems.find(it.id());
    ok = ok && held != mapItems.end() && held->second.field() == 0 && held->second.stack() > 0 && named.insert(it.id()).second;
  }
  if (!ok || req.item_size() == 0) {
    res.set_code(kJewNotEnough);
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  int32_t gained = 0;
  for (const Def::Item& it : req.item()) {
    Def::Item& held = mapItems[it.id()];
    if (held.idx() == kStone) {
      // A feed takes one stone of the stack.
      held.set_stack(held.stack() - 1);
      gained += kStoneExp;
    } else {
      held.set_stack(0);
      gained += held.idx() == kRingOrange ? 200 : 40;
    }
    *res.add_item() = held;
    if (held.stack() == 0) mapItems.erase(it.id());
  }
  if (oper == kJewBaseFeed || oper == kJewBaseBatchFeed) {
    Def::Item& base = mapItems[req.id()];
    int32_t exp = base.exp_lvl() + gained;
    while (exp >= kBaseExp && base.lvl() < kJewTopLevel) {
      exp -= kBaseExp;
      base.set_lvl(base.lvl() + 1);
    }
    base.set_exp_lvl(exp);
    *res.add_item() = base;
  } else if (oper == kJewGrailFeed) {
    // Each orange piece raises the grail's attack one level.
    Def::Item& grail = mapItems[req.id()];
    for (Def::ItemAttr& a : *grail.mutable_rnd_attr()->mutable_item())
      if (a.type() == 2) a.set_lvl(std::min(kJewTopLevel, a.lvl() + req.item_size()));
    *res.add_item() = grail;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
