/*
 * Plays the server's side of the escort for one role, from buying a cart to robbing a rival. Push
 * stores the role id, and until then Answer turns every frame down. After that Answer picks a
 * handler by frame name, and the handler parses the body and returns false when the operation is
 * not an escort one, so the caller can offer the frame elsewhere. A bought cart lives in mapCarts
 * until it is used or discarded. The day's totals are kept in the object and sent through
 * _Counter.
 */
#include "EscortData.h"

#include <ctime>

#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kEscortMall = 111, kMallBuy = 103102, kItemUse = 200103, kItemDel = 200102;
constexpr int32_t kEventEscort = 100710, kEventRob = 100711, kEventRobAnti = 100712;
constexpr int32_t kTickets = 15012, kRobberies = 15013, kInspireBase = 50000010;
constexpr int32_t kQuestEscort = 17, kQuestAccepted = 2;
constexpr int32_t kEscortRefused = 10310201;
const char* const kCartNames[] = {"Mule cart", "Ox cart", "Silk wagon", "Lucky cart"};
}  // namespace

void EscortState::Push(testnet::TestGameServer& gs, int64_t roleId, int32_t roleLevel) {
  nRole = roleId;
  const int32_t now = int32_t(std::time(nullptr));
  Def::RoleTip rival;
  rival.set_id(kRivalId);
  rival.set_name("Caravan Wu");
  rival.set_lvl(roleLevel);
  rival.set_combat(0);
  Def::RoleTip me;
  me.set_id(roleId);
  me.set_name("you");
  // The rival's cart is on the road and can be robbed.
  Msg::GetEvents::Res events;
  Def::Event* cart = events.add_evt();
  // Event ids are built from the rival's id: this cart is 980010 and the two diary entries below
  // are 980011 and 980012, so the three stay distinct.
  cart->set_id(kRivalId * 10);
  cart->set_event(kEventEscort);
  cart->set_role_a(kRivalId);
  cart->set_type(kEscortQuest);
  cart->set_stamp(now - 120);
  *cart->mutable_role_tip_a() = rival;
  gs.Send("Msg.GetEvents.Res", events);
  // The diary: the rival robbed the role an hour ago; the role robbed the rival before.
  Msg::GetEventLogs::Res logs;
  // The first card is the robber and the second the one robbed, so swapping the two arguments
  // turns a robbery suffered into one committed.
  auto rob = [&](int64_t id, const Def::RoleTip& a, const Def::RoleTip& b, int32_t ago) {
    Def::Event* e = logs.add_evt();
    e->set_id(id);
    e->set_event(kEventRob);
    e->set_role_a(a.id());
    e->set_role_b(b.id());
    e->set_type(kEscortQuest);
    e->set_arg_a(3000);
    e->set_arg_64(id);
    e->set_stamp(now - ago);
    *e->mutable_role_tip_a() = a;
    *e->mutable_role_tip_b() = b;
  };
  rob(kRivalId * 10 + 1, rival, me, 3600);
  rob(kRivalId * 10 + 2, me, rival, 7200);
  gs.Send("Msg.GetEventLogs.Res", logs);
}

bool EscortState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0) return false;
  if (f.name == "Msg.GetItems.Req") return _AnswerBuy(gs, f.body);
  if (f.name == "Msg.OperItems.Req") return _AnswerOper(gs, f.body);
  if (f.name == "Msg.SetEvent.Req") return _AnswerEvent(gs, f.body);
  if (f.name == "Msg.SetCounter.Req") return _AnswerCounter(gs, f.body);
  return false;
}

// Sends the new total, not the step, so callers raise their own count first and pass the result.
void EscortState::_Counter(testnet::TestGameServer& gs, int32_t type, int32_t num) {
  Msg::SetCounter::Res res;
  res.mutable_counter()->set_role(nRole);
  res.mutable_counter()->set_type(type);
  res.mutable_counter()->set_num(num);
  gs.Send("Msg.SetCounter.Res", res);
}

bool EscortState::_AnswerBuy(testnet::TestGameServer& gs, const std::string& body) {
  Msg::GetItems::Req req;
  if (!req.ParseFromString(body) || req.oper() != kMallBuy || req.type() != kEscortMall) return false;
  Msg::GetItems::Res res;
  // Mall rows 31 to 34 become 0 to 3. The id counter starts at 980 and is raised before use, so
  // the carts get the endings 981 to 999; after these nineteen purchases every further one is
  // refused. Using or discarding a cart does not give its id back.
  const int32_t row = req.index() - 31;
  if (row < 0 || row > 3 || nNextId >= 999) {
    res.set_code(kEscortRefused);
    gs.Send("Msg.GetItems.Res", res);
    return true;
  }
  // The random row brings one of the first two carts, by turns.
  const int32_t cart = row == 3 ? kCarts[nNextId % 2] : kCarts[row];
  // The cart above was chosen by the counter's value before this raise: 980 gives the first cart,
  // 981 the second. Purchases of the other rows move the counter too.
  const int64_t id = nRole * 1000 + ++nNextId;
  mapCarts[id] = cart;
  res.set_oper(kMallBuy);
  Def::Item* it = res.add_item();
  it->set_id(id);
  it->set_idx(cart);
  it->set_role(nRole);
  it->set_stack(1);
  gs.Send("Msg.GetItems.Res", res);
  return true;
}

bool EscortState::_AnswerOper(testnet::TestGameServer& gs, const std::string& body) {
  Msg::OperItems::Req req;
  if (!req.ParseFromString(body) || (req.oper() != kItemUse && req.oper() != kItemDel)) return false;
  auto it = mapCarts.find(req.id());
  // An item that was not bought here is left to other handlers, as use and discard are not special
  // to carts.
  if (it == mapCarts.end()) return false;
  // Copied before the erase, which invalidates the iterator; the reply still needs the item's
  // number.
  const int32_t cart = it->second;
  mapCarts.erase(it);
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  Def::Item* gone = res.add_item();
  gone->set_id(req.id());
  gone->set_idx(cart);
  gone->set_role(nRole);
  gone->set_stack(0);
  gs.Send("Msg.OperItems.Res", res);
  // A discard ends here. A use goes on to count the escort and to send its quest as accepted,
  // after the cart is reported with stack 0.
  if (req.oper() != kItemUse) return true;
  _Counter(gs, kTickets, ++nEscorts);
  Msg::GetQuests::Res quests;
  Def::Quest* q = quests.add_quest();
  q->set_idx(kEscortQuest);
  q->set_type(kQuestEscort);
  q->set_status(kQuestAccepted);
  gs.Send("Msg.GetQuests.Res", quests);
  return true;
}

bool EscortState::_AnswerEvent(testnet::TestGameServer& gs, const std::string& body) {
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(body) || (req.evt() != kEventRob && req.evt() != kEventRobAnti)) return false;
  Msg::SetEvent::Res res;
  res.set_evt(req.evt());
  res.set_arg_a(req.arg_a());
  res.set_arg_64(req.arg_64());
  gs.Send("Msg.SetEvent.Res", res);
  // A strike back gets the same echo but does not add to the day's robberies.
  if (req.evt() == kEventRob) _Counter(gs, kRobberies, ++nRobberies);
  return true;
}

bool EscortState::_AnswerCounter(testnet::TestGameServer& gs, const std::string& body) {
  Msg::SetCounter::Req req;
  // The three inspirations are base + 1 to base + 3 and map to array places 0 to 2; the base
  // itself is not one of them. This check is what keeps the index below in range.
  if (!req.ParseFromString(body) || req.type() <= kInspireBase || req.type() > kInspireBase + 3) return false;
  int32_t& bought = arInspired[req.type() - kInspireBase - 1];
  // The client sends the step it wants to reach, and only the next one is granted. With 1 bought,
  // 2 is accepted while 1 and 3 are refused; with 3 bought, everything is refused.
  if (req.num() != bought + 1 || bought >= 3) {
    Msg::SetCounter::Res refused;
    refused.set_code(kEscortRefused);
    gs.Send("Msg.SetCounter.Res", refused);
    return true;
  }
  _Counter(gs, req.type(), ++bought);
  return true;
}

}  // namespace devservers
