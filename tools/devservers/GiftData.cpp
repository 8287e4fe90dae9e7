/*
 * Lets the role give flowers and eggs to the second account and keeps both sides' counts. Push
 * stores the role id, which Answer waits for, and sends the starting stacks with one received
 * gift. A gift is looked up in kRows, checked in full and only then paid. One event record, built
 * after the counts change, then goes into the reply, the event list and the log, so all three
 * agree.
 */
#include "GiftData.h"

#include "Def/Event.pb.h"
#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetRoleTips.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kFlower = 100701, kEggKind = 100702;
constexpr int32_t kCounterGifts = 15010;
constexpr int32_t kInvalidOper = 10100001;  // the server's refusal of a gift it cannot make
constexpr int32_t kNotEnough = 10100002;

// Gift constant → role-event row, price and the receiver's flower change.
struct Row {
  int32_t constant, id, kind, item, price, change;
  bool rewarded;
};
constexpr Row kRows[] = {
    {506001, 1, kFlower, GiftState::kRose, 1, 1, true},    {506002, 2, kFlower, GiftState::kRose, 9, 9, true},
    {506003, 3, kFlower, GiftState::kRose, 99, 99, false}, {506011, 4, kEggKind, GiftState::kEgg, 1, 1, false},
    {506012, 5, kEggKind, GiftState::kEgg, 4, 4, false},   {506013, 6, kEggKind, GiftState::kEgg, 10, 10, false},
};

// Returns null for a constant that is not in the table; the caller has to test this before it
// reads the row.
const Row* RowOf(int32_t constant) {
  for (const Row& r : kRows)
    if (r.constant == constant) return &r;
  return nullptr;
}

Def::RoleTip Card(int64_t id, const std::string& name, int32_t flower) {
  Def::RoleTip t;
  t.set_id(id);
  t.set_name(name);
  t.set_cls(id == GiftState::kTarget ? kScriptedClass : 101);
  t.set_lvl(id == GiftState::kTarget ? kScriptedLevel : 10);
  t.set_flower(flower);
  return t;
}

// The record id depends only on the role and the base, so for role 7 the roses are 7180 in Push
// and after each gift, and a later send carries the new stack of the same record.
Def::Item BagItem(int64_t role, int32_t base, int32_t idx, int32_t stack) {
  Def::Item it;
  it.set_id(role * 1000 + base);
  it.set_idx(idx);
  it.set_role(role);
  it.set_stack(stack);
  return it;
}
}  // namespace

void GiftState::Push(testnet::TestGameServer& gs, int64_t roleId, int32_t now) {
  nRole = roleId;
  Msg::GetItems::Res bag;
  *bag.add_item() = BagItem(nRole, 180, kRose, nRoses);
  *bag.add_item() = BagItem(nRole, 181, kEgg, nEggs);
  gs.Send("Msg.GetItems.Res", bag);
  // Mira gave the role nine flowers an hour ago.
  Msg::GetEventLogs::Res logs;
  logs.set_role(nRole);
  Def::Event* e = logs.add_evt();
  e->set_id(nNextEvent++);
  e->set_event(kFlower);
  e->set_type(506002);
  e->set_role_a(kTarget);
  e->set_role_b(nRole);
  e->set_log(true);
  e->set_stamp(now - 3600);
  *e->mutable_role_tip_a() = Card(kTarget, kScriptedName, nTargetFlowers);
  *e->mutable_role_tip_b() = Card(nRole, "you", 9);
  gs.Send("Msg.GetEventLogs.Res", logs);
}

void GiftState::_SendCard(testnet::TestGameServer& gs) {
  Msg::GetRoleTips::Res res;
  *res.add_role() = Card(kTarget, kScriptedName, nTargetFlowers);
  gs.Send("Msg.GetRoleTips.Res", res);
}

bool GiftState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int32_t now) {
  if (nRole == 0) return false;
  if (f.name == "Msg.GetRoleTips.Req") {
    Msg::GetRoleTips::Req req;
    if (!req.ParseFromString(f.body) || req.rid_size() != 1 || req.rid(0) != kTarget) return false;
    _SendCard(gs);
    return true;
  }
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || (req.evt() != kFlower && req.evt() != kEggKind)) return false;
  Msg::SetEvent::Res res;
  res.set_evt(req.evt());
  res.set_arg_a(req.arg_a());
  const Row* row = RowOf(req.arg_a());
  // A reference, so that the payment below changes the member itself. An unknown constant lands on
  // the eggs, but the null test refuses it before the count is read.
  int32_t& held = row && row->item == kRose ? nRoses : nEggs;
  // The row's kind must match the event sent: an egg constant under the flower event is refused,
  // as is a gift to anyone but the second account.
  if (!row || row->kind != req.evt() || req.role() != kTarget) {
    res.set_code(kInvalidOper);
  } else if (held < row->price) {
    res.set_code(kNotEnough);
  }
  // Both refusals leave here, before a stack, a count or the event number has changed.
  if (res.code() != 0) {
    gs.Send("Msg.SetEvent.Res", res);
    return true;
  }
  held -= row->price;
  // Flowers add and eggs take away, with zero as the floor. From the starting 3, nine roses give
  // 12, while four eggs would give -1 and are held at 0.
  nTargetFlowers += row->kind == kFlower ? row->change : -row->change;
  if (nTargetFlowers < 0) nTargetFlowers = 0;
  Def::Event e;
  e.set_id(nNextEvent++);
  e.set_event(row->kind);
  e.set_type(row->constant);
  e.set_role_a(nRole);
  e.set_role_b(kTarget);
  e.set_status(0);
  e.set_stamp(now);
  *e.mutable_role_tip_a() = Card(nRole, "you", 9);
  *e.mutable_role_tip_b() = Card(kTarget, kScriptedName, nTargetFlowers);
  *res.mutable_event() = e;
  gs.Send("Msg.SetEvent.Res", res);
  Msg::GetItems::Res bag;
  *bag.add_item() = BagItem(nRole, row->item == kRose ? 180 : 181, row->item, held);
  gs.Send("Msg.GetItems.Res", bag);
  // The day's counter moves for the gifts of 1 and 9 roses only; the other rows are marked as not
  // rewarded.
  if (row->rewarded) {
    Msg::SetCounter::Res c;
    c.mutable_counter()->set_role(nRole);
    c.mutable_counter()->set_type(kCounterGifts);
    c.mutable_counter()->set_num(++nGiftsToday);
    gs.Send("Msg.SetCounter.Res", c);
  }
  Msg::GetEvents::Res evts;
  *evts.add_evt() = e;
  gs.Send("Msg.GetEvents.Res", evts);
  Msg::GetEventLogs::Res logs;
  logs.set_role(nRole);
  *logs.add_evt() = e;
  // Set on the log's own copy, so the event already sent in the reply and the event list does not
  // carry the mark.
  logs.mutable_evt(0)->set_log(true);
  gs.Send("Msg.GetEventLogs.Res", logs);
  return true;
}

}  // namespace devservers
