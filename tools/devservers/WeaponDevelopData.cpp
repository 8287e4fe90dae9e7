#include "WeaponDevelopData.h"

#include "DevItems.h"

#include <algorithm>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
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

std::string WeaponDevelopTable(const Options& o, int32_t type) {
  if (!o.bItemRoad) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto* w = t.add_item();
    w->set_idx(WeaponDevelopState::kBladeSix);
    w->set_type(1);
    w->set_subclass(1);
    w->set_name("Zenith Blade of Dusk");
    w->set_rank(6);
    w->set_level(50);
    w->set_cls(101);
    w->set_max_stack(1);
    w->set_model("wp101001");
    w->set_up_idx(WeaponState::kGroup);
    w->set_attr_idx(WeaponState::kAttr);
    for (auto [idx, name, sub, lvl] :
         {std::tuple{WeaponDevelopState::kRefineOre, "Refine Ore", 200, 0},
          {WeaponDevelopState::kAwakenCrystal, "Awaken Crystal", 200, 0},
          {WeaponDevelopState::kTransformScroll, "Transform Scroll", 200, 0},
          {WeaponDevelopState::kWashStoneLow, "Wash Stone", 221, 1},
          {WeaponDevelopState::kWashStone, "Fine Wash Stone", 221, 45}}) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_type(2);
      r->set_subclass(sub);
      r->set_name(name);
      r->set_level(lvl);
      r->set_max_stack(999);
    }
    return t.SerializeAsString();
  }
  if (type == 222) {
    Config::ItemAttr t;
    auto row = [&](int32_t kind, int32_t lvl, int32_t atk) {
      auto* r = t.add_item();
      r->set_idx(WeaponState::kAttr);
      r->set_type(kind);
      r->set_lvl(lvl);
      r->set_atk(atk);
    };
    for (auto [lvl, atk] : {std::pair{1, 40}, {2, 100}, {3, 180}}) row(5, lvl, atk);  // refine totals
    // The extra attribute's levels, which the blade's attributes read once its group exists.
    for (int32_t lvl = 1; lvl <= WeaponState::kTopLevel; ++lvl) {
      row(2, lvl, 10 * lvl);
      t.mutable_item(t.item_size() - 1)->set_def(5 * lvl);
      t.mutable_item(t.item_size() - 1)->set_hp(50 * lvl);
    }
    row(kDevAwakenType, 1, 0);
    row(kDevAwakenType, 5, 2000);  // 5 % a level
    return t.SerializeAsString();
  }
  if (type == 227) {
    Config::ItemUpgrade t;
    auto step = [&](int32_t kind, int32_t lvl, int32_t cost, int32_t dups) {
      auto* r = t.add_item();
      r->set_idx(WeaponState::kGroup);
      r->set_type(kind);
      r->set_lvl(lvl);
      r->set_cost_a(cost);
      r->set_num_a(1);
      if (dups) {
        r->set_cost_d(1);
        r->set_num_d(dups);
      }
    };
    for (int32_t lvl = 0; lvl < 3; ++lvl) step(6, lvl, WeaponDevelopState::kRefineOre, 1);
    for (int32_t lvl = 0; lvl < 5; ++lvl) step(kDevAwakenType, lvl, WeaponDevelopState::kAwakenCrystal, 1);
    step(7, 0, WeaponDevelopState::kTransformScroll, 0);
    return t.SerializeAsString();
  }
  if (type == 217) {
    Config::ItemRandAttr t;
    for (int32_t rank : {5, 6}) {
      auto* r = t.add_item();
      r->set_field(1);
      r->set_lvl(50);
      r->set_idx(rank);
      r->set_rank(rank);
      r->set_min(60);
      r->set_max(300);
    }
    return t.SerializeAsString();
  }
  return {};
}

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
  nNextId = roleId * 1000 + 970;
}

void WeaponDevelopState::_Give(testnet::TestGameServer& gs) {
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
    mWorn = *worn;
    bHaveWorn = true;
  }
  Msg::OperItems::Res res;
  res.set_oper(oper);
  auto* rnd = mWorn.mutable_rnd_attr();
  bool ok = false;
  // The copies named must be this server's copies of the worn blade, each once.
  auto spendCopies = [&](size_t need) {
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
    const int32_t lvl = rnd->has_other_attr() ? rnd->other_attr().lvl() : 0;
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
      if (!dim) {
        dim = rnd->add_dim();
        dim->set_type(kDevAwakenType);
      }
      dim->set_lvl(lvl + 1);
    }
  } else if (oper == kDevOperWash) {
    auto stone = mapItems.find(req.id());
    ok = nRolled == 0 && req.num() == 1 && stone != mapItems.end() && stone->second.stack() > 0 &&
         (stone->second.idx() == kWashStone || stone->second.idx() == kWashStoneLow);
    if (ok) {
      stone->second.set_stack(stone->second.stack() - 1);
      *res.add_item() = stone->second;
      // The rolls of the road: first a better attack, then a worse one.
      nBefore = rnd->base_attr().val();
      nRolled = std::clamp(nBefore + (nWashes++ % 2 == 0 ? 35 : -25), 60, 300);
      rnd->mutable_base_attr()->set_val(nRolled);
    }
  } else if (oper == kDevOperWashKeep || oper == kDevOperWashDrop) {
    ok = nRolled != 0;
    if (ok && oper == kDevOperWashDrop) rnd->mutable_base_attr()->set_val(nBefore);
    nRolled = 0;
  } else {
    const int32_t dst = req.attr_idx_dst();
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
