/*
 * Fills the escort lobby with three strangers' carts that suit the section the role last chose.
 * The section counter's frame sets nBand, which later picks the carts' quests and the strangers'
 * level; before one is heard it is 0. The event list names the strangers by id, and the role
 * request then looks up the same ids, so both must build them from kFirstCarter.
 */
#include "EscortLobbyData.h"

#include <ctime>

#include "Msg/GetEvents.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/SetCounter.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kLobbyEventEscort = 100710;
constexpr int32_t kLobbySectionCounter = 1020;
constexpr int32_t kLobbySlowQuest = 98150, kLobbyQuickQuest = 98160;  // + band / 20
constexpr int32_t kLobbyBandStep = 20;
const char* const kLobbyCarterNames[] = {"Swift Li", "Old Zhao", "Widow Chen"};
}  // namespace

bool EscortLobbyState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name == "Msg.SetCounter.Req") {
    Msg::SetCounter::Req req;
    if (req.ParseFromString(f.body) && req.type() == kLobbySectionCounter) nBand = req.num();
    // The value is kept but the frame is reported as not handled, so that another handler can
    // still answer it.
    return false;
  }
  if (f.name == "Msg.GetEvents.Req") {
    Msg::GetEvents::Req req;
    if (!req.ParseFromString(f.body) || req.type() != kLobbyEventEscort) return false;
    const int32_t now = int32_t(std::time(nullptr));
    // Integer division turns the section's number into a row offset: 40 gives 2, hence quest 98162
    // for the quick cart and 98152 for the slow ones.
    const int32_t band = nBand / kLobbyBandStep;
    Msg::GetEvents::Res res;
    // The quick cart set out 4 s ago; the slow ones are a quarter and two thirds along.
    const std::tuple<int32_t, int32_t> carts[kCarters] = {
        {kLobbyQuickQuest + band, now - 4}, {kLobbySlowQuest + band, now - 150}, {kLobbySlowQuest + band, now - 400}};
    for (int i = 0; i < kCarters; ++i) {
      Def::Event* e = res.add_evt();
      e->set_id((kFirstCarter + i) * 10);
      e->set_event(kLobbyEventEscort);
      e->set_role_a(kFirstCarter + i);
      e->set_type(std::get<0>(carts[i]));
      e->set_arg_a(std::get<1>(carts[i]));
      e->set_stamp(std::get<1>(carts[i]));
      e->mutable_role_tip_a()->set_id(kFirstCarter + i);
      e->mutable_role_tip_a()->set_name(kLobbyCarterNames[i]);
    }
    gs.Send("Msg.GetEvents.Res", res);
    return true;
  }
  if (f.name == "Msg.GetRoles.Req") {
    Msg::GetRoles::Req req;
    if (!req.ParseFromString(f.body) || req.rid_size() == 0) return false;
    // Every id is checked before a reply is built, so one outside id hands the whole request on.
    // The check also keeps the name lookup below within its three entries.
    for (int64_t rid : req.rid())
      if (rid < kFirstCarter || rid >= kFirstCarter + kCarters) return false;
    Msg::GetRoles::Res res;
    res.set_oper(req.oper());
    for (int64_t rid : req.rid()) {
      Def::Role* r = res.add_role();
      r->set_id(rid);
      r->set_name(kLobbyCarterNames[rid - kFirstCarter]);
      // Odd ids get class 101 and even ones 102, so 4500001 and 4500003 share a class.
      r->set_cls(rid % 2 ? 101 : 102);
      r->set_lvl(nBand + 5);
      r->mutable_attr()->set_hp(1000);  // a character at no HP does not walk
    }
    gs.Send("Msg.GetRoles.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
