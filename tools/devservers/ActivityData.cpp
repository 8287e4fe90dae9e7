#include "ActivityData.h"

#include "Cfg/ActivityBase.pb.h"
#include "Cfg/CheckinReward.pb.h"
#include "Cfg/GachaBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Common.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

std::string ActivityTable(const Options& o, int32_t type) {
  if (!o.bTownEntry) return {};
  if (type == 110) {
    Config::ActivityBase t;
    auto add = [&](int32_t idx, const char* name, const char* tp, int32_t timer) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_name(name);
      r->set_tp(tp);
      r->set_timer(timer);
    };
    add(1, "Daily check-in", "checkin", 0);
    add(2, "Gold rush", "pve", 6001);
    add(3, "Lucky draw", "gacha", 6002);
    return t.SerializeAsString();
  }
  if (type == 120) {
    Config::CheckinReward t;
    for (int32_t day = 1; day <= 3; ++day) {
      auto* r = t.add_item();
      r->set_id(day);
      r->set_group(1);
      r->set_times(day);
      r->set_idx(ActivityState::kChest);
      r->set_num(day);
    }
    return t.SerializeAsString();
  }
  if (type == 205) {
    Config::GachaBase t;
    for (auto [kind, cost] : {std::pair{1, 10000}, {2, 280}}) {
      auto* r = t.add_item();
      r->set_type(kind);
      r->set_cost_idx(kind == 1 ? 501001 : 501002);
      r->set_cost_single(cost);
      r->set_cost_ten(cost * 9);
      r->set_free(kind == 1 ? 5 : 1);
    }
    return t.SerializeAsString();
  }
  if (type == 220) {
    Config::ItemBase t;
    auto* row = t.add_item();
    row->set_idx(ActivityState::kChest);
    row->set_type(2);  // a material: nothing uses it up
    row->set_name("Check-in Chest");
    row->set_max_stack(99);
    return t.SerializeAsString();
  }
  return {};
}

bool ActivityState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId) {
  if (f.name == "Msg.SetEvent.Req") {
    Msg::SetEvent::Req req;
    if (!req.ParseFromString(f.body) || req.evt() != kEventCheckIn) return false;
    // The day's chests join the stack of the earlier days.
    nChests += req.arg_a() > 0 ? req.arg_a() : 1;
    Msg::CombineItem::Res res;
    Def::Item* chest = res.add_item();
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
