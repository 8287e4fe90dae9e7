/*
 * Answers the later development of the worn sword: refine, awaken, wash and transform. Push only
 * notes the role; the copies and materials are handed out at the first upgrade request, which is
 * then passed on by returning false. The first development request copies the worn record out of
 * WeaponState, and from there the steps change that copy, spend items from this class's own map
 * and reply with what changed. A wash leaves a roll pending between requests until it is kept or
 * dropped.
 */
#include "WeaponDevelopData.h"

#include "DevItems.h"

#include <algorithm>

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "WeaponData.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kDevOperRefine = 203103, kDevOperAwaken = 200207, kDevOperWash = 200230, kDevOperWashKeep = 200231,
                  kDevOperWashDrop = 200232, kDevOperTransform = 203104, kDevOperUpgrade = 203105;
constexpr int32_t kDevDevelopRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kDevAwakenType = 10001;
}  // namespace

Def::Item& WeaponDevelopState::_Add(int32_t idx, int32_t stack) {
  return devitems::Add(mapItems, nNextId, nRole, idx, stack);
}

Def::Item* WeaponDevelopState::_OfIndex(int32_t idx) {
  return devitems::OfIndex(mapItems, idx);
}

bool WeaponDevelopState::_Pay(int32_t idx, int32_t num, Msg::OperItems::Res& res) {
  Def::Item* it = _OfIndex(idx);
  if (!it || it->stack() < num) return false;
  it->set_stack(it->stack() - num);
  *res.add_item() = *it;
  return true;
}

void WeaponDevelopState::Push(testnet::TestGameServer&, int64_t roleId) {
  nRole = roleId;
  // WeaponState counts its five added items from 950 of the same thousand, so starting at 970
  // keeps the two sets of ids apart.
  nNextId = roleId * 1000 + 970;
}

void WeaponDevelopState::_Give(testnet::TestGameServer& gs) {
  // Set before anything is added, so a repeated upgrade request does not hand out a second set.
  bGiven = true;
  // Copies of the upgraded blade (the weaker one goes first) and of the rank-6 blade.
  for (auto [idx, base] : {std::pair{WeaponState::kBladeUp, 90}, {WeaponState::kBladeUp, 60}, {kBladeSix, 70}})
    _Add(idx, 1).mutable_rnd_attr()->mutable_base_attr()->set_val(base);
  for (int32_t idx : {kRefineOre, kAwakenCrystal, kTransformScroll}) _Add(idx, 3);
  _Add(kWashStone, 2);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool WeaponDevelopState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const WeaponState& weapons) {
  if (nRole == 0 || f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body)) return false;
  const int32_t oper = req.oper();
  // The development's copies and materials come with the blade's upgrade, so that the weapon
  // form's bag before it holds only the weapon step's items; WeaponState answers the upgrade.
  if (oper == kDevOperUpgrade) {
    if (!bGiven) _Give(gs);
    return false;
  }
  if (oper != kDevOperRefine && oper != kDevOperAwaken && oper != kDevOperWash && oper != kDevOperWashKeep &&
      oper != kDevOperWashDrop && oper != kDevOperTransform)
    return false;
  if (!bHaveWorn) {
    const Def::Item* worn = weapons.Worn();
    if (!worn) return false;
    // A copy by value: from here on the steps below change mWorn and leave WeaponState's record as
    // it was. Even a request that is refused further down takes this copy.
    mWorn = *worn;
    bHaveWorn = true;
  }
  Msg::OperItems::Res res;
  res.set_oper(oper);
  auto* rnd = mWorn.mutable_rnd_attr();
  bool ok = false;
  // The copies named must be this server's copies of the worn blade, each once.
  auto spendCopies = [&](size_t need) {
    // The whole list is checked before the first stack is emptied, so a wrong, spent or repeated
    // copy costs nothing. Copies are matched with the blade's present index: at 101551 the two
    // upgraded blades fit, and after a transform to 101552 only the rank-6 one does.
    if (static_cast<size_t>(req.item_size()) != need) return false;
    std::vector<Def::Item*> copies;
    for (const Def::Item& r : req.item()) {
      auto it = mapItems.find(r.id());
      if (it == mapItems.end() || it->second.idx() != mWorn.idx() || it->second.stack() < 1) return false;
      if (std::find(copies.begin(), copies.end(), &it->second) != copies.end()) return false;
      copies.push_back(&it->second);
    }
    for (Def::Item* c : copies) {
      c->set_stack(0);
      *res.add_item() = *c;
    }
    return true;
  };
  if (oper == kDevOperRefine) {
    // A blade never refined has no such attribute and counts as level 0; the first success creates
    // it at level 1.
    const int32_t lvl = rnd->has_other_attr() ? rnd->other_attr().lvl() : 0;
    // The terms run from left to right, so the copy is spent only after the record, type, level
    // and ore have been checked.
    ok = req.id() == mWorn.id() && req.type() == 2 && lvl < 3 && _OfIndex(kRefineOre) && spendCopies(1) &&
         _Pay(kRefineOre, 1, res);
    if (ok) rnd->mutable_other_attr()->set_lvl(lvl + 1);
  } else if (oper == kDevOperAwaken) {
    Def::ItemDimension* dim = nullptr;
    for (auto& d : *rnd->mutable_dim())
      if (d.type() == kDevAwakenType) dim = &d;
    const int32_t lvl = dim ? dim->lvl() : 0;
    ok = req.id() == mWorn.id() && req.type() == kDevAwakenType && lvl < 5 && _OfIndex(kAwakenCrystal) &&
         spendCopies(1) && _Pay(kAwakenCrystal, 1, res);
    if (ok) {
      // The awakening entry is added only on success, so a refused first awaken leaves the record
      // without one.
      if (!dim) {
        dim = rnd->add_dim();
        dim->set_type(kDevAwakenType);
      }
      dim->set_lvl(lvl + 1);
    }
  } else if (oper == kDevOperWash) {
    auto stone = mapItems.find(req.id());
    // A roll still waiting for keep or drop blocks the next wash, as nBefore holds just one
    // earlier value.
    ok = nRolled == 0 && req.num() == 1 && stone != mapItems.end() && stone->second.stack() > 0 &&
         (stone->second.idx() == kWashStone || stone->second.idx() == kWashStoneLow);
    if (ok) {
      stone->second.set_stack(stone->second.stack() - 1);
      *res.add_item() = stone->second;
      // The rolls of the road: first a better attack, then a worse one.
      nBefore = rnd->base_attr().val();
      // Odd washes add 35 and even ones take 25: an attack of 120 rolls 155, and if that is kept
      // the next wash gives 130. The lower bound of 60 also keeps a roll from being 0, the value
      // that means none is pending.
      nRolled = std::clamp(nBefore + (nWashes++ % 2 == 0 ? 35 : -25), 60, 300);
      rnd->mutable_base_attr()->set_val(nRolled);
    }
  } else if (oper == kDevOperWashKeep || oper == kDevOperWashDrop) {
    // Keep and drop both need a pending roll. The wash has already written it to the blade, so
    // keeping it changes nothing and dropping it puts nBefore back.
    ok = nRolled != 0;
    if (ok && oper == kDevOperWashDrop) rnd->mutable_base_attr()->set_val(nBefore);
    nRolled = 0;
  } else {
    const int32_t dst = req.attr_idx_dst();
    // Blades of one family differ in the last digit: 101551 and 101552 both give 10155, while
    // 101541 gives 10154 and is refused. The scroll is paid last, once the target fits.
    ok = req.id() == mWorn.id() && req.type() == 7 && dst / 10 == mWorn.idx() / 10 && dst != mWorn.idx() &&
         _Pay(kTransformScroll, 1, res);
    if (ok) mWorn.set_idx(dst);
  }
  if (ok) {
    *res.add_item() = mWorn;
  } else {
    res.clear_item();
    res.set_code(kDevDevelopRefused);
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
