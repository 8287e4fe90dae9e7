#include "WeaponData.h"

#include "DevItems.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemBattleTrigger.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kOperStrengthen = 203101, kOperExtra = 203102, kOperUpgrade = 203105, kOperRecycle = 200212;
constexpr int32_t kWeaponRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kCounterExtraOpen = 520015;
constexpr int32_t kHeld[][2] = {{WeaponState::kOre, 6}, {WeaponState::kCrystal, 3}, {WeaponState::kExOre, 4},
                                {WeaponState::kStarOre, 3}};
}  // namespace

std::string WeaponTable(const Options& o, int32_t type) {
  if (!o.bItemRoad) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto weapon = [&](int32_t idx, const char* name, int32_t level) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_type(1);
      r->set_subclass(1);
      r->set_name(name);
      r->set_rank(5);
      r->set_level(level);
      r->set_cls(101);
      r->set_max_stack(1);
      r->set_model("wp101001");  // the starter sword's bundle
      r->set_up_idx(WeaponState::kGroup);
      r->set_attr_idx(WeaponState::kAttr);
    };
    // The worn record keeps the starter's name, which the earlier steps of the road tell.
    weapon(WeaponState::kBlade, "Starter Sword", 40);
    weapon(WeaponState::kSpare, "Spare Sword", 40);
    weapon(WeaponState::kBladeUp, "Zenith Sword", 50);
    for (auto [idx, name] : {std::pair{WeaponState::kOre, "Weapon Ore"}, {WeaponState::kCrystal, "Upgrade Crystal"},
                             {WeaponState::kExOre, "Spirit Ore"}, {WeaponState::kStarOre, "Star Ore"}}) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_type(2);
      r->set_subclass(200);
      r->set_name(name);
      r->set_max_stack(999);
    }
    return t.SerializeAsString();
  }
  if (type == 227) {
    Config::ItemUpgrade t;
    auto step = [&](int32_t kind, int32_t lvl, int32_t cost, int32_t num) {
      auto* r = t.add_item();
      r->set_idx(WeaponState::kGroup);
      r->set_type(kind);
      r->set_lvl(lvl);
      r->set_cost_a(cost);
      r->set_num_a(num);
      r->set_exp(100);
      return r;
    };
    // Strengthen levels 0 to 4: one ore each; level 1 also offers the star ore.
    for (int32_t lvl = 0; lvl < WeaponState::kTopLevel; ++lvl) {
      auto* r = step(1, lvl, WeaponState::kOre, 1);
      if (lvl == 1) {
        r->set_cost_d(WeaponState::kStarOre);
        r->set_num_d(1);
      }
    }
    for (int32_t lvl = 1; lvl < WeaponState::kTopLevel; ++lvl) step(2, lvl, WeaponState::kExOre, 1);
    step(8, 5, WeaponState::kCrystal, 1);  // the upgrade at rank 5
    return t.SerializeAsString();
  }
  // The starter's fury on the chain's second blow (hit property 1002) stays with the record.
  if (type == 232) {
    Config::ItemBattleTrigger t;
    for (int32_t idx : {WeaponState::kBlade, WeaponState::kBladeUp}) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_type_1(11);  // a landed hit
      row->set_cond_1(1002);
      row->set_ustate_1("1,6,1,1");  // fury for 6 s, strength 1, always
    }
    return t.SerializeAsString();
  }
  if (type == 901) {
    Config::CounterBase t;
    auto* c = t.add_item();
    c->set_idx(kCounterExtraOpen);
    c->set_val(1);
    return t.SerializeAsString();
  }
  return {};
}

Def::Item& WeaponState::_Add(int32_t idx, int32_t stack) {
  return devitems::Add(mapItems, nNextId, nRole, idx, stack);
}

Def::Item* WeaponState::_Find(int64_t id) {
  return devitems::Find(mapItems, id);
}

Def::Item* WeaponState::_OfIndex(int32_t idx) {
  return devitems::OfIndex(mapItems, idx);
}

const Def::Item* WeaponState::Worn() const {
  auto it = mapItems.find(nWornId);
  return it == mapItems.end() ? nullptr : &it->second;
}

void WeaponState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + 950;
  // The starter record (the role's id * 10 + 1) is the worn blade from now on.
  nWornId = roleId * 10 + 1;
  Def::Item& worn = mapItems[nWornId];
  worn.set_id(nWornId);
  worn.set_idx(kBlade);
  worn.set_role(roleId);
  worn.set_stack(1);
  worn.set_field(1);
  worn.set_lvl(1);
  auto* rnd = worn.mutable_rnd_attr();
  rnd->mutable_base_attr()->set_val(120);
  rnd->mutable_base_attr()->set_lvl(0);
  auto* extra = rnd->add_item();
  extra->set_type(kExtraType);
  extra->set_lvl(1);
  Def::Item& spare = _Add(kSpare, 1);
  spare.set_lvl(1);
  spare.mutable_rnd_attr()->mutable_base_attr()->set_val(150);
  for (const auto& [idx, n] : kHeld) _Add(idx, n);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool WeaponState::_Pay(int32_t idx, int32_t num, Msg::OperItems::Res& res) {
  Def::Item* it = _OfIndex(idx);
  if (!it || it->stack() < num) return false;
  it->set_stack(it->stack() - num);
  *res.add_item() = *it;
  return true;
}

bool WeaponState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0 || f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body)) return false;
  const int32_t oper = req.oper();
  if (oper != kOperStrengthen && oper != kOperExtra && oper != kOperUpgrade && oper != kOperRecycle) return false;
  Msg::OperItems::Res res;
  res.set_oper(oper);
  if (oper == kOperRecycle) {
    // Only this server's bag weapons are recycled; anything else in the list is refused.
    for (const Def::Item& r : req.item()) {
      Def::Item* it = _Find(r.id());
      if (!it || it->id() == nWornId || it->field() != 0) {
        res.clear_item();
        res.set_code(kWeaponRefused);
        break;
      }
      it->set_stack(0);
      *res.add_item() = *it;
    }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  Def::Item* weapon = _Find(req.id());
  if (!weapon || weapon->id() != nWornId) return false;
  auto* rnd = weapon->mutable_rnd_attr();
  bool ok = false;
  if (oper == kOperStrengthen) {
    const int32_t lvl = rnd->base_attr().lvl();
    // Type 3 pays the star ore of level 1 as well; nothing is taken when either is short.
    const bool star = req.type() == 3 && lvl == 1;
    ok = lvl < kTopLevel && (!star || (_OfIndex(kStarOre) && _OfIndex(kStarOre)->stack() >= 1)) && _Pay(kOre, 1, res);
    if (ok && star) _Pay(kStarOre, 1, res);
    if (ok) rnd->mutable_base_attr()->set_lvl(lvl + 1);
  } else if (oper == kOperExtra) {
    Def::ItemAttr* x = rnd->item_size() > 0 ? rnd->mutable_item(0) : nullptr;
    ok = x && x->type() == req.type() && x->lvl() < rnd->base_attr().lvl() && _Pay(kExOre, 1, res);
    if (ok) x->set_lvl(x->lvl() + 1);
  } else {
    ok = weapon->idx() == kBlade && req.attr_idx_dst() == kBladeUp && req.type() == 8 && _Pay(kCrystal, 1, res);
    if (ok) weapon->set_idx(kBladeUp);
  }
  if (ok) {
    *res.add_item() = *weapon;
  } else {
    res.clear_item();
    res.set_code(kWeaponRefused);
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
