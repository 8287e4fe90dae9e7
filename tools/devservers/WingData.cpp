/*
 * Plays the game server for a role's wings, feathers and plain costumes. Push fills the item map
 * and sends the bag; until then Answer declines every frame. Afterwards Answer passes item
 * operations and counter writes to their own methods, which change the map where needed and send
 * the reply. What is worn is also told through counters, pushed after the item reply.
 */
#include "WingData.h"

#include "DevItems.h"

#include "Msg/GetCounters.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kWingFuseOper = 200212, kWingWearOper = 200313, kDressWearOper = 200311, kWingUpOper = 200201;
constexpr int32_t kWingRefused = 10500002;  // the item block's "not enough" code
constexpr int32_t kWingFeathers = 6, kFeathersAStep = 2;
}  // namespace

Def::Item& WingState::_Add(int32_t idx, int32_t lvl, int32_t stack) {
  // The returned reference leads to the held record, so the level set here is part of the bag that
  // Push sends afterwards.
  Def::Item& it = devitems::Add(mapItems, nNextId, nRole, idx, stack);
  it.set_lvl(lvl);
  return it;
}

Def::Item* WingState::_Find(int64_t id) {
  return devitems::Find(mapItems, id);
}

void WingState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + 400;  // ids apart from the other road items
  _Add(kGale, 1, 1);
  _Add(kEmber, 2, 1);
  _Add(kEmber, 4, 1);
  _Add(kFrost, 3, 1);
  _Add(kFrost, 1, 1);
  _Add(kFeather, 0, kWingFeathers);
  _Add(kPlainDress, 1, 1);
  _Add(kPlainDress + 1, 1, 1);
  Msg::GetItems::Res bag;
  for (const auto& [id, it] : mapItems) *bag.add_item() = it;
  gs.Send("Msg.GetItems.Res", bag);
}

bool WingState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0) return false;
  if (f.name == "Msg.OperItems.Req") return _AnswerOper(gs, f.body);
  if (f.name == "Msg.SetCounter.Req") return _AnswerCounter(gs, f.body);
  return false;
}

// Pushes several counters in one message. The values are not stored here; callers take them from
// the item being worn.
void WingState::_Counters(testnet::TestGameServer& gs, std::initializer_list<std::pair<int32_t, int32_t>> values) {
  Msg::GetCounters::Res res;
  for (auto [type, num] : values) {
    auto* c = res.add_counter();
    c->set_role(nRole);
    c->set_type(type);
    c->set_num(num);
  }
  gs.Send("Msg.GetCounters.Res", res);
}

bool WingState::_AnswerOper(testnet::TestGameServer& gs, const std::string& body) {
  Msg::OperItems::Req req;
  if (!req.ParseFromString(body)) return false;
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  if (req.oper() == kWingFuseOper) {
    // Every named copy goes; a copy not held refuses the whole fuse.
    for (const Def::Item& it : req.item())
      if (!_Find(it.id())) res.set_code(kWingRefused);
    // The loop above has been through the whole list by now, so one unknown copy refuses the fuse
    // before anything is removed.
    if (res.code() == 0)
      for (const Def::Item& it : req.item()) {
        Def::Item gone = *_Find(it.id());
        gone.set_stack(0);
        *res.add_item() = gone;
        // The record leaves the map altogether, so a later request that names this id no longer
        // finds it.
        mapItems.erase(it.id());
      }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  // The remaining operations name one item by id; for an id not held here the frame is left to
  // other handlers.
  Def::Item* it = _Find(req.id());
  if (!it) return false;
  if (req.oper() == kWingWearOper) {
    // Field 81 holds one wing at a time, so the former one is cleared in the same reply. Going
    // from the gale wing to the level-2 ember wing sends the gale with field 0, the ember with
    // field 81, then counters 810102 and 2. The id test keeps a wing that is already worn from
    // being listed twice.
    for (auto& [id, other] : mapItems)
      if (other.field() == 81 && id != it->id()) {
        other.set_field(0);
        *res.add_item() = other;
      }
    it->set_field(81);
    *res.add_item() = *it;
    gs.Send("Msg.OperItems.Res", res);
    _Counters(gs, {{kCounterWing, it->idx()}, {kCounterWingLvl, it->lvl()}});
    return true;
  }
  if (req.oper() == kDressWearOper) {
    // No item record changes for a costume: the reply carries just the operation, and the counter
    // tells which costume is worn.
    gs.Send("Msg.OperItems.Res", res);
    _Counters(gs, {{kCounterDress, it->idx()}});
    return true;
  }
  if (req.oper() == kWingUpOper && (it->idx() == kGale || it->idx() == kEmber || it->idx() == kFrost)) {
    Def::Item* feathers = nullptr;
    for (auto& [id, f] : mapItems)
      if (f.idx() == kFeather) feathers = &f;
    // Six feathers at two a step pay for three steps in all. The level-4 ember wing takes two of
    // them to reach the top at 6, which leaves two feathers for another wing.
    if (it->lvl() >= kWingTop || !feathers || feathers->stack() < kFeathersAStep) {
      res.set_code(kWingRefused);
    } else {
      it->set_lvl(it->lvl() + 1);
      feathers->set_stack(feathers->stack() - kFeathersAStep);
      *res.add_item() = *it;
      *res.add_item() = *feathers;
    }
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  return false;
}

// The shown-wing counter's write comes back as its new value.
bool WingState::_AnswerCounter(testnet::TestGameServer& gs, const std::string& body) {
  Msg::SetCounter::Req req;
  // Writes of other counters are declined, so that their own handlers can answer them.
  if (!req.ParseFromString(body) || req.type() != kCounterWing) return false;
  Msg::SetCounter::Res res;
  auto* c = res.mutable_counter();
  c->set_role(nRole);
  c->set_type(req.type());
  c->set_num(req.num());
  gs.Send("Msg.SetCounter.Res", res);
  return true;
}

}  // namespace devservers
