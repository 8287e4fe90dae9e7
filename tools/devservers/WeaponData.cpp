/*
 * Plays the game server for one worn sword, its spare and its materials, held in a map keyed by
 * record id. Push has to come first: it fills the map, sends the bag and sets the role, without
 * which Answer declines every frame. Answer then changes the held records and replies with those
 * it changed, or with a refusal code and no items.
 */
#include "WeaponData.h"

#include "DevItems.h"

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kOperStrengthen = 203101, kOperExtra = 203102, kOperUpgrade = 203105, kOperRecycle = 200212;
constexpr int32_t kWeaponRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kHeld[][2] = {{WeaponState::kOre, 6}, {WeaponState::kCrystal, 3}, {WeaponState::kExOre, 4},
                                {WeaponState::kStarOre, 3}};
}  // namespace

Def::Item& WeaponState::_Add(int32_t idx, int32_t stack) {
  return devitems::Add(mapItems, nNextId, nRole, idx, stack);
}

Def::Item* WeaponState::_Find(int64_t id) {
  return devitems::Find(mapItems, id);
}

Def::Item* WeaponState::_OfIndex(int32_t idx) {
  return devitems::OfIndex(mapItems, idx);
}

// Null before Push, while the map is empty. The pointer leads into the map's own record, so it
// shows later strengthens and upgrades too.
const Def::Item* WeaponState::Worn() const {
  auto it = mapItems.find(nWornId);
  return it == mapItems.end() ? nullptr : &it->second;
}

void WeaponState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  // New records count from here, far from the starter record's id: role 7 wears record 71 and its
  // counter starts at 7950.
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

// On success the lowered stack is added to the reply, so a caller that refuses after a payment has
// to clear the reply's items again.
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
  // Other operations are declined without a reply, so that another handler can still take the
  // frame.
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
  // Strengthen, extra strengthen and upgrade concern the worn blade alone; a request for another
  // record is left unanswered here, not refused.
  if (!weapon || weapon->id() != nWornId) return false;
  auto* rnd = weapon->mutable_rnd_attr();
  bool ok = false;
  if (oper == kOperStrengthen) {
    const int32_t lvl = rnd->base_attr().lvl();
    // Type 3 pays the star ore of level 1 as well; nothing is taken when either is short.
    const bool star = req.type() == 3 && lvl == 1;
    // The payment stands last in the chain, so a failed check takes no ore, and the star ore is
    // looked up before the plain ore goes. From 6 ores and 3 star ores, a first step leaves 5 ores
    // at level 1; a second with type 3 leaves 4 ores and 2 star ores at level 2. Level 5 is the
    // top.
    ok = lvl < kTopLevel && (!star || (_OfIndex(kStarOre) && _OfIndex(kStarOre)->stack() >= 1)) && _Pay(kOre, 1, res);
    if (ok && star) _Pay(kStarOre, 1, res);
    if (ok) rnd->mutable_base_attr()->set_lvl(lvl + 1);
  } else if (oper == kOperExtra) {
    Def::ItemAttr* x = rnd->item_size() > 0 ? rnd->mutable_item(0) : nullptr;
    // The extra attribute may not pass the blade's own level: it starts at 1, so the blade must
    // stand at level 2 before the extra can rise to 2.
    ok = x && x->type() == req.type() && x->lvl() < rnd->base_attr().lvl() && _Pay(kExOre, 1, res);
    if (ok) x->set_lvl(x->lvl() + 1);
  } else {
    // The upgrade changes the index and keeps the record's id, level and attributes. A second one
    // is refused, since the index is no longer kBlade.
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
