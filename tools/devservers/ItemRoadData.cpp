#include "ItemRoadData.h"

#include <algorithm>

#include "CollectionData.h"

#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemDress.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kRoadUpgradeOper = 200201;
constexpr int32_t kRoadArmOper = 200301;
constexpr int32_t kRoadSkills[] = {311001, 311002};  // the level's skills
constexpr int32_t kRoadSkillCost = 1;
constexpr int32_t kRoadTopLevel = 5;
constexpr int32_t kRoadNotEnough = 10500002;  // the item block's "not enough" code
}  // namespace

std::string ItemRoadTable(const Options& o, int32_t type) {
  if (!o.bItemRoad) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto item = [&](int32_t idx, int32_t kind, int32_t subclass, const char* name, int32_t stack) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_type(kind);
      row->set_subclass(subclass);
      row->set_name(name);
      row->set_max_stack(stack);
      return row;
    };
    auto* helmet = item(ItemRoad::kHelmet, 1, 11, "Iron Helm", 1);
    helmet->set_up_idx(ItemRoad::kUpgradeGroup);
    helmet->set_attr_idx(ItemRoad::kHelmetAttr);
    helmet->set_rank(2);
    item(ItemRoad::kStone, 2, 200, "Whetstone", 999);
    item(ItemRoad::kShard, 2, 201, "Moon Shard", 999);
    item(ItemRoad::kMoonstone, 2, 202, "Moonstone", 999);
    item(ItemRoad::kRobe, 1, 4101, "Festival Robe", 1)->set_cls(101);
    return t.SerializeAsString();
  }
  // The helmet's defence from level 1 to the top level, in between by interpolation.
  if (type == 222) {
    Config::ItemAttr t;
    for (int32_t lvl : {1, kRoadTopLevel}) {
      auto* row = t.add_item();
      row->set_idx(ItemRoad::kHelmetAttr);
      row->set_lvl(lvl);
      row->set_def(20 * lvl);
      row->set_hp(100 * lvl);
    }
    return t.SerializeAsString();
  }
  // The helmet's strengthen steps: a stone each from level 1 to the top level.
  if (type == 227) {
    Config::ItemUpgrade t;
    for (int32_t lvl = 1; lvl <= kRoadTopLevel; ++lvl) {
      auto* row = t.add_item();
      row->set_idx(ItemRoad::kUpgradeGroup);
      row->set_lvl(lvl);
      row->set_role_lvl(1);
      row->set_cost_a(ItemRoad::kStone);
      row->set_num_a(1);
    }
    return t.SerializeAsString();
  }
  if (type == 221) {
    Config::ItemCombine t;
    // First a rule the bag cannot pay: ten shards for a whetstone.
    auto* dear = t.add_item();
    dear->set_idx(ItemRoad::kStone);
    dear->set_cost_a(ItemRoad::kShard);
    dear->set_num_a(10);
    auto* rule = t.add_item();
    rule->set_idx(ItemRoad::kMoonstone);
    rule->set_cost_a(ItemRoad::kShard);
    rule->set_num_a(ItemRoad::kCombineNum);
    return t.SerializeAsString();
  }
  if (type == 229) {
    Config::ItemDress t;
    auto* row = t.add_item();
    row->set_id(1);
    row->set_idx(ItemRoad::kRobe);
    row->set_lvl(1);
    row->set_cloth("robe_festival");
    row->set_hp(120);
    return t.SerializeAsString();
  }
  // The level's skills grow with the role from level 1, a stone a level, five shards a star.
  if (type == 106) {
    Config::AbilityUpgrade t;
    for (int32_t idx : kRoadSkills) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_role_lvl(1);
      row->set_init_lvl(1);
      row->set_inc_lvl(2);
      row->set_cost_id(kRoadSkillCost);
    }
    return t.SerializeAsString();
  }
  if (type == 107) {
    Config::AbilityCost t;
    for (int32_t lvl = 1; lvl <= kRoadTopLevel; ++lvl) {
      auto* row = t.add_item();
      row->set_idx(kRoadSkillCost);
      row->set_lvl(lvl);
      row->set_item_id(ItemRoad::kStone);
      row->set_item_num(1);
    }
    return t.SerializeAsString();
  }
  if (type == 105) {
    Config::AbilityChip t;
    auto* row = t.add_item();
    row->set_star(0);
    row->set_cost_num(5);
    return t.SerializeAsString();
  }
  return {};
}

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
