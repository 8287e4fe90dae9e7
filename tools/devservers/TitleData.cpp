/*
 * Keeps the role's held titles in a map by record id. Push fills the map and sends the shown
 * title, then the items; Answer looks up the requested record there and replies with the new
 * counter or a refusal. Until Push has run, Answer returns false for every frame.
 */
#include "TitleData.h"

#include "Msg/GetCounters.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kTitleRefused = 10500002;  // the item block's "not held" code
struct TitleRow {
  int32_t idx, subclass;
  const char* name;
  int32_t attr, hp, atk;
};
}  // namespace

void TitleState::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  int64_t id = roleId * 1000 + 350;  // ids apart from the other road items
  Msg::GetCounters::Res shown;
  auto* c = shown.add_counter();
  c->set_role(roleId);
  c->set_type(kCounterTitle);
  c->set_num(kNovice);
  gs.Send("Msg.GetCounters.Res", shown);
  Msg::GetItems::Res bag;
  // The id is raised before use, so role 7 gets records 7351 and 7352. A second Push for the same
  // role overwrites these entries.
  for (int32_t idx : {kNovice, kVeteran}) {
    Def::Item& it = mapItems[++id];
    it.set_id(id);
    it.set_idx(idx);
    it.set_role(roleId);
    it.set_stack(1);
    *bag.add_item() = it;
  }
  gs.Send("Msg.GetItems.Res", bag);
}

bool TitleState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0 || f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  // Other item operations share this frame name, so they are reported as not handled.
  if (!req.ParseFromString(f.body) || req.oper() != kSetTitleOper) return false;
  auto it = mapItems.find(req.id());
  if (it == mapItems.end()) {
    Msg::OperItems::Res res;
    res.set_oper(req.oper());
    res.set_code(kTitleRefused);
    gs.Send("Msg.OperItems.Res", res);
    return true;
  }
  Msg::GetCounters::Res shown;
  auto* c = shown.add_counter();
  c->set_role(nRole);
  c->set_type(kCounterTitle);
  // The request names a record but the counter carries the title's idx: record 7352 of role 7
  // gives 942012.
  c->set_num(it->second.idx());
  gs.Send("Msg.GetCounters.Res", shown);
  return true;
}

}  // namespace devservers
