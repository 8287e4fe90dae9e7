/*
 * Keeps a small bag of gems, crests and one badge for a role and changes it as the client
 * combines, arms and strengthens. Push fills mapItems and sends it whole, and until then Answer
 * refuses every frame. The handlers change the records in place and send back the touched ones
 * with their new values, so the map stays the one source for later checks. Opening a slot is the
 * exception: it only sends a counter and stores nothing.
 */
#include "GemData.h"

#include "DevItems.h"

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
  // Computed in 64 bits because the count comes from the client, and three times a large 32-bit
  // number would overflow.
  int64_t need = int64_t{kCombineNum} * req.num();
  int64_t held = 0;
  for (const auto& [id, it] : mapItems) held += it.idx() == kTopaz ? it.stack() : 0;
  Msg::CombineItem::Res res;
  res.set_idx(req.idx());
  // The total over all stacks is checked before any is touched, so a refusal leaves the bag as it
  // was. The test for counts below 1 matters too, since a negative need would pass the comparison.
  if (req.num() < 1 || held < need) {
    res.set_code(kGemRefused);
  } else {
    for (auto& [id, it] : mapItems) {
      if (it.idx() != kTopaz || need == 0) continue;
      // Combining 3 needs 9 topaz: from stacks of 7 and 4, visited in that order, it takes 7 and
      // then 2, leaving 0 and 2. An emptied stack stays in the map and is sent with stack 0.
      const int32_t take = static_cast<int32_t>(std::min<int64_t>(need, it.stack()));
      it.set_stack(it.stack() - take);
      need -= take;
      *res.add_item() = it;
    }
    Def::Item* made = nullptr;
    for (auto& [id, it] : mapItems)
      if (it.idx() == kTopaz2) made = &it;
    // The first combine adds an empty record, so that new and existing stacks are raised by the
    // same line below.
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
  // Arming needs no crests. A strengthen needs the badge in field 37, a level below 4 and two
  // crests; the five crests from Push pay for two steps, level 1 to 3, and the third is refused
  // with one crest left.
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
  // Accepts numbers between 1000 and 2000 whose last digit is 1 to 5. So 1013 passes, as slot 3 of
  // field 1, and sets counter 8013, while 1016 and 1020 are refused.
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
