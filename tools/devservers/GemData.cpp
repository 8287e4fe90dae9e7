#include "GemData.h"

#include "DevItems.h"

#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetEvent.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kGemUpgradeOper = 200201, kGemArmOper = 200301, kGemOpenSlotEvent = 203007;
constexpr int32_t kGemRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kGemStacks[] = {7, 4};
constexpr int32_t kGemCrests = 5;
}  // namespace

std::string GemTable(const Options& o, int32_t type) {
  if (!o.bItemRoad) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto row = [&](int32_t idx, int32_t kind, int32_t subclass, const char* name, int32_t rank, int32_t stack) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_type(kind);
      r->set_subclass(subclass);
      r->set_name(name);
      r->set_rank(rank);
      r->set_max_stack(stack);
      return r;
    };
    row(GemState::kTopaz, 1, 42, "Topaz", 1, 99);
    row(GemState::kTopaz2, 1, 42, "Bright Topaz", 2, 99);
    row(GemState::kCrest, 2, 200, "Battle Crest", 1, 999);
    auto* badge = row(GemState::kBadge, 1, 37, "Fight Badge", 3, 1);
    badge->set_up_idx(GemState::kBadgeGroup);
    badge->set_attr_idx(GemState::kBadgeAttr);
    return t.SerializeAsString();
  }
  // The weapon's third slot, opened with premium currency. No slot takes topaz, so the item
  // step's socket choice stays the ruby's, and the weapon stays the piece the hub's gem mark
  // names.
  if (type == 111) {
    Config::GemEmbed t;
    auto* r = t.add_item();
    r->set_field(GemState::kPaidSlot);
    r->set_type(41);
    r->set_lvl(1);
    r->set_cost(GemState::kPaidSlotCost);
    return t.SerializeAsString();
  }
  if (type == 221) {
    Config::ItemCombine t;
    auto* r = t.add_item();
    r->set_idx(GemState::kTopaz2);
    r->set_cost_a(GemState::kTopaz);
    r->set_num_a(GemState::kCombineNum);
    return t.SerializeAsString();
  }
  if (type == 227) {  // the badge's steps from level 1 below its top, two crests each
    Config::ItemUpgrade t;
    for (int32_t lvl = 1; lvl < GemState::kBadgeTop; ++lvl) {
      auto* r = t.add_item();
      r->set_idx(GemState::kBadgeGroup);
      r->set_lvl(lvl);
      r->set_type(0);
      r->set_cost_a(GemState::kCrest);
      r->set_num_a(GemState::kCrestsAStep);
      r->set_exp(100);
    }
    return t.SerializeAsString();
  }
  if (type == 222) {
    Config::ItemAttr t;
    for (int32_t lvl : {1, GemState::kBadgeTop}) {
      auto* r = t.add_item();
      r->set_idx(GemState::kBadgeAttr);
      r->set_lvl(lvl);
      r->set_atk(30 * lvl);
      r->set_def(5 * lvl);
    }
    return t.SerializeAsString();
  }
  return {};
}

Def::Item& GemState::_Add(int32_t idx, int32_t stack) {
  return devitems::Add(mapItems, nNextId, nRole, idx, stack);
}

Def::Item* GemState::_Find(int64_t id) {
  return devitems::Find(mapItems, id);
}

void GemState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + 900;
  for (int32_t n : kGemStacks) _Add(kTopaz, n);
  _Add(kCrest, kGemCrests);
  Def::Item& badge = _Add(kBadge, 1);
  badge.set_lvl(1);
  badge.set_field(37);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool GemState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0) return false;
  if (f.name == "Msg.CombineItem.Req") return _AnswerCombine(gs, f.body);
  if (f.name == "Msg.OperItems.Req") return _AnswerOper(gs, f.body);
  if (f.name == "Msg.SetEvent.Req") return _AnswerSlot(gs, f.body);
  return false;
}

// Three topaz of the bag make one bright topaz, taken from the stacks in turn.
bool GemState::_AnswerCombine(testnet::TestGameServer& gs, const std::string& body) {
  Msg::CombineItem::Req req;
  if (!req.ParseFromString(body) || req.idx() != kTopaz2) return false;
  int64_t need = int64_t{kCombineNum} * req.num();
  int64_t held = 0;
  for (const auto& [id, it] : mapItems) held += it.idx() == kTopaz ? it.stack() : 0;
  Msg::CombineItem::Res res;
  res.set_idx(req.idx());
  if (req.num() < 1 || held < need) {
    res.set_code(kGemRefused);
  } else {
    for (auto& [id, it] : mapItems) {
      if (it.idx() != kTopaz || need == 0) continue;
      const int32_t take = static_cast<int32_t>(std::min<int64_t>(need, it.stack()));
      it.set_stack(it.stack() - take);
      need -= take;
      *res.add_item() = it;
    }
    Def::Item* made = nullptr;
    for (auto& [id, it] : mapItems)
      if (it.idx() == kTopaz2) made = &it;
    if (!made) made = &_Add(kTopaz2, 0);
    made->set_stack(made->stack() + req.num());
    *res.add_item() = *made;
  }
  gs.Send("Msg.CombineItem.Res", res);
  return true;
}

// The badge goes into field 37; a strengthen step costs its crests.
bool GemState::_AnswerOper(testnet::TestGameServer& gs, const std::string& body) {
  Msg::OperItems::Req req;
  if (!req.ParseFromString(body)) return false;
  Def::Item* badge = _Find(req.id());
  if (!badge || badge->idx() != kBadge) return false;
  if (req.oper() != kGemArmOper && req.oper() != kGemUpgradeOper) return false;
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  Def::Item* crest = nullptr;
  for (auto& [id, it] : mapItems)
    if (it.idx() == kCrest) crest = &it;
  if (req.oper() == kGemArmOper) {
    badge->set_field(37);
    *res.add_item() = *badge;
  } else if (badge->field() != 37 || badge->lvl() >= kBadgeTop || !crest || crest->stack() < kCrestsAStep) {
    res.set_code(kGemRefused);
  } else {
    badge->set_lvl(badge->lvl() + 1);
    badge->set_exp_lvl(0);
    crest->set_stack(crest->stack() - kCrestsAStep);
    *res.add_item() = *badge;
    *res.add_item() = *crest;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

// Opening a gem slot sets its unlock counter 8000 + equipment field * 10 + slot.
bool GemState::_AnswerSlot(testnet::TestGameServer& gs, const std::string& body) {
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(body) || req.evt() != kGemOpenSlotEvent) return false;
  Msg::SetEvent::Res res;
  res.set_evt(req.evt());
  const int32_t slot = req.arg_a();
  if (slot <= 1000 || slot >= 2000 || slot % 10 < 1 || slot % 10 > 5) {
    res.set_code(kGemRefused);
    gs.Send("Msg.SetEvent.Res", res);
    return true;
  }
  gs.Send("Msg.SetEvent.Res", res);
  Msg::GetCounters::Res counters;
  auto* c = counters.add_counter();
  c->set_role(nRole);
  c->set_type(8000 + (slot - 1000));
  c->set_num(1);
  gs.Send("Msg.GetCounters.Res", counters);
  return true;
}

}  // namespace devservers
