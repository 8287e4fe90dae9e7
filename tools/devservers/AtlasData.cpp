/*
 * Plays the atlas for one role: fusing cards, activating a card group, rerolling and challenging
 * the stage. Push sets the role and sends the starting cards, counters and boss variable, and
 * Answer ignores everything before that. Fusion and activation change the same card map, so cards
 * spent by one are gone for the other. Each accepted action sends the resulting stacks or
 * counters, or the scene change, so that the client follows the server's state.
 */
#include "AtlasData.h"

#include <ctime>

#include "DungeonData.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetEvent.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kSceneCounter = 10011000, kActiveCounter = 9300, kBitsCounter = 10010001, kRerollCounter = 17201;
constexpr int32_t kChallenge = 204005, kReroll = 204003, kActivate = 204002, kFuse = 200212;
constexpr int32_t kBossDeath = 805100;
constexpr int32_t kRefused = 10990043;
}  // namespace

// Sends a counter's new value as a list of one, in the same message Push uses for the starting
// set.
void AtlasState::_Counter(testnet::TestGameServer& gs, int32_t type, int32_t num) {
  Msg::GetCounters::Res res;
  auto* c = res.add_counter();
  c->set_role(nRole);
  c->set_type(type);
  c->set_num(num);
  gs.Send("Msg.GetCounters.Res", res);
}

void AtlasState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  nNextId = roleId * 1000 + kItemBase;
  // Group 1 (A, 2 B) is active: one more B than both groups need, and what group 2 (B, 2 C) takes.
  Msg::GetItems::Res bag;
  for (auto [idx, stack] : {std::pair{kCardB, 2}, {kCardC, 2}}) *bag.add_item() = devitems::Add(mapItems, nNextId, roleId, idx, stack);
  gs.Send("Msg.GetItems.Res", bag);
  Msg::GetCounters::Res counters;
  // The offsets select an entry within a counter family: 10011000 + 1 is the first atlas's scene,
  // and 10010001 + 2 holds its group bits.
  for (auto [type, num] : {std::pair{kSceneCounter + 1, kAtlasScene}, {kActiveCounter + 1, nActive}, {kBitsCounter + 2, nBits},
                           {kRerollCounter, nRerolls}}) {
    auto* c = counters.add_counter();
    c->set_role(roleId);
    c->set_type(type);
    c->set_num(num);
  }
  gs.Send("Msg.GetCounters.Res", counters);
  // The boss fell an hour ago: the hero hall is open.
  Msg::GetVariables::Res vars;
  auto* v = vars.add_var();
  v->set_idx(kBossDeath);
  v->set_stamp(static_cast<int32_t>(std::time(nullptr)) - 3600);
  v->set_val_i64(120);
  gs.Send("Msg.GetVariables.Res", vars);
}

bool AtlasState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const std::function<void(int32_t)>& enter) {
  if (nRole == 0) return false;
  if (f.name == "Msg.OperItems.Req") {
    Msg::OperItems::Req req;
    if (!req.ParseFromString(f.body) || req.oper() != kFuse) return false;
    // The same fusion melts wings: only a request naming a card of this share is answered here.
    bool mine = false;
    // One known card is enough to claim the request; the loop below then judges each entry by
    // itself.
    for (const Def::Item& want : req.item()) mine = mine || devitems::Find(mapItems, want.id()) != nullptr;
    if (!mine) return false;
    Msg::OperItems::Res res;
    res.set_oper(kFuse);
    int32_t taken = 0;
    for (const Def::Item& want : req.item()) {
      Def::Item* held = devitems::Find(mapItems, want.id());
      // Entries that don't fit are skipped, not refused. Stacks shrink as the loop runs, so a card
      // listed twice is checked against what the first entry left: of 2 held, two requests for 2
      // take 2 in all.
      if (!held || held->idx() != want.idx() || want.stack() < 1 || held->stack() < want.stack()) continue;
      held->set_stack(held->stack() - want.stack());
      taken += want.stack();
      *res.add_item() = *held;
    }
    // A partly accepted fusion counts as a success; the refusal code is set when nothing was
    // taken.
    if (taken == 0) res.set_code(kRefused);
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body)) return false;
  if (req.evt() != kChallenge && req.evt() != kReroll && req.evt() != kActivate) return false;
  Msg::SetEvent::Res done;
  done.set_evt(req.evt());
  // All three events name the atlas in their first argument, and 1 is the one accepted.
  if (req.arg_a() != 1) {
    done.set_code(kRefused);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
  if (req.evt() == kActivate) {
    const int32_t g = static_cast<int32_t>(req.arg_b());
    // Group 2 takes one B and two C.
    Def::Item* b = devitems::OfIndex(mapItems, kCardB);
    Def::Item* c = devitems::OfIndex(mapItems, kCardC);
    // Bit value 2 stands for group 2, so a group already activated is refused before any card is
    // spent.
    if (g != 2 || (nBits & 2) || !b || !c || c->stack() < 2) {
      done.set_code(kRefused);
      gs.Send("Msg.SetEvent.Res", done);
      return true;
    }
    gs.Send("Msg.SetEvent.Res", done);
    b->set_stack(b->stack() - 1);
    c->set_stack(c->stack() - 2);
    Msg::GetItems::Res spent;
    *spent.add_item() = *b;
    *spent.add_item() = *c;
    gs.Send("Msg.GetItems.Res", spent);
    // Adds group 2's bit and keeps the others: 1 becomes 3.
    nBits |= 2;
    _Counter(gs, kBitsCounter + 2, nBits);
    // Increments before sending, so the client receives the count with the new group included.
    _Counter(gs, kActiveCounter + 1, ++nActive);
    return true;
  }
  gs.Send("Msg.SetEvent.Res", done);
  if (req.evt() == kReroll) {
    _Counter(gs, kRerollCounter, ++nRerolls);
    _Counter(gs, kSceneCounter + 1, kAtlasScene);  // the one stage the dev world has
    return true;
  }
  // The caller's callback learns of the scene before the client is told to change to it.
  enter(kAtlasScene);
  Msg::ChangeScene::Res cs;
  cs.set_role_id(nRole);
  cs.set_scene_id(kAtlasScene);
  cs.set_dsid(kAtlasScene);
  gs.Send("Msg.ChangeScene.Res", cs);
  return true;
}

}  // namespace devservers
