/*
 * Answers check-in claims and gift codes from two pieces of session state, the chest count and the
 * used flag. Other frames return false and stay free for another handler.
 */
#include "ActivityData.h"

#include "Def/Common.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

bool ActivityState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId) {
  if (f.name == "Msg.SetEvent.Req") {
    Msg::SetEvent::Req req;
    if (!req.ParseFromString(f.body) || req.evt() != kEventCheckIn) return false;
    // The day's chests join the stack of the earlier days.
    nChests += req.arg_a() > 0 ? req.arg_a() : 1;
    Msg::CombineItem::Res res;
    Def::Item* chest = res.add_item();
    // The id is the same for each claim, so the answer restates one growing stack: claims of 2 and
    // then 0 send 2 and then 3.
    chest->set_id(roleId * 10 + 7);
    chest->set_idx(kChest);
    chest->set_role(roleId);
    chest->set_stack(nChests);
    gs.Send("Msg.CheckIn.Res", res);
    return true;
  }
  if (f.name == "Msg.UseCDKey.Req") {
    Msg::UseCDKey::Req req;
    Msg::UseCDKey::Res res;
    // A wrong code is reported as invalid even after the gift code was redeemed.
    if (!req.ParseFromString(f.body) || req.cdkey() != kGiftCode) res.set_code(Def::RC_CDKEY_INVALID_CDKEY);
    else if (bCodeUsed) res.set_code(Def::RC_CDKEY_USED);
    else bCodeUsed = true;
    res.set_peer(roleId);
    gs.Send("Msg.UseCDKey.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
