/*
 * Answers a paid order or a draw on the session's own connection. Each branch parses its frame,
 * sends either a refusal code or the result, and returns true; any other frame returns false and
 * stays open to the next handler. The premium stack lives in the caller's bag, the running charge
 * total in the desk.
 */
#include "ChargeData.h"

#include "Msg/Charge.pb.h"
#include "Msg/Gacha.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

bool ChargeDesk::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId,
                        std::map<int32_t, int32_t>& bag) {
  if (f.name == "Msg.Charge.Req") {
    Msg::Charge::Req req;
    Msg::Charge::Res res;
    if (!req.ParseFromString(f.body) || req.order().idx() != kPackage) {
      // Unreadable requests and other packages are refused alike, before the bag or the total
      // changes.
      res.set_code(kChargeRefused);
      gs.Send("Msg.Charge.Res", res);
      return true;
    }
    bag[kPremium] += kPackageValue;
    Msg::OperItems::Res push;
    Def::Item* item = push.add_item();
    item->set_id(roleId * 100 + 51);  // the premium record the role starts with (ShopData)
    item->set_idx(kPremium);
    item->set_role(roleId);
    // The push carries the new stack, not the gain: 20 held plus one package sends 80.
    item->set_stack(bag[kPremium]);
    nChargeTotal += kPackagePrice;
    Msg::SetCounter::Res total;
    total.mutable_counter()->set_type(COUNTER_CHARGE_TOTAL);
    total.mutable_counter()->set_role(roleId);
    total.mutable_counter()->set_num(nChargeTotal);
    gs.Send("Msg.SetCounter.Res", total);
    gs.Send("Msg.OperItems.Res", push);
    Def::Order* order = res.add_order();
    *order = req.order();
    order->set_oid(req.oid());
    order->set_rid(roleId);
    gs.Send("Msg.Charge.Res", res);
    return true;
  }
  if (f.name == "Msg.Gacha.Req") {
    Msg::Gacha::Req req;
    Msg::Gacha::Res res;
    if (!req.ParseFromString(f.body)) {
      res.set_code(kChargeRefused);
      gs.Send("Msg.Gacha.Res", res);
      return true;
    }
    res.set_oper(req.oper());
    Def::ItemGroup::Element* card = res.mutable_card()->add_item();
    // The card is only named in the answer; the bag stays as it was.
    card->set_idx(kGachaCard);
    card->set_num(1);
    gs.Send("Msg.Gacha.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
