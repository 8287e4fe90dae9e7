/*
 * Gives a role its sweep ticket and later trades one ticket, or one unit of premium currency, for
 * a clear of a passed level. The bag holds the counts, while SweepState holds the record ids and
 * the passed levels, which the caller has to fill in. AddSweepTicket must run first, because the
 * replies use the ids it stores.
 */
#include "SweepData.h"

#include "Msg/AutoLevel.pb.h"
#include "Msg/PassLevel.pb.h"

namespace devservers {

namespace {
constexpr int32_t kSweepGold = 40;  // a clear pays half a fought win's gold
constexpr int32_t kTypeTicket = 0, kTypePremium = 1;
}  // namespace

void AddSweepTicket(Def::Role& role, SweepState& st, std::map<int32_t, int32_t>& bag) {
  st.roleId = role.id();
  // Role 7 gets ticket record 74.
  st.ticketId = role.id() * 10 + 4;  // 1 to 3 are the sword, the quest and the draught
  bag[kSweepTicket] = 1;
  Def::Item* item = role.add_item();
  item->set_id(st.ticketId);
  item->set_idx(kSweepTicket);
  item->set_role(role.id());
  item->set_stack(1);
}

bool HandleSweepFrame(testnet::TestGameServer& gs, SweepState& st, std::map<int32_t, int32_t>& bag,
                      const testnet::ClientFrame& f) {
  if (f.name != "Msg.AutoLevel.Req") return false;
  Msg::AutoLevel::Req req;
  const bool parsed = req.ParseFromString(f.body);
  const int32_t pay = req.type() == kTypeTicket ? kSweepTicket : req.type() == kTypePremium ? kPremium : 0;
  // The order matters: pay is tested for 0 before bag[pay] is read, because indexing a map adds a
  // missing key.
  if (!parsed || !st.passed.contains(req.scene_id()) || pay == 0 || bag[pay] < 1) {
    Msg::AutoLevel::Res res;
    res.set_code(kSweepRefused);
    gs.Send("Msg.AutoLevel.Res", res);
    return true;
  }
  bag[pay] -= 1;
  bag[DevServers::kGold] += kSweepGold;
  gs.Send("Msg.AutoLevel.Res", Msg::AutoLevel::Res());
  Msg::PassLevel::Res res;
  res.set_status(10);
  Def::Level* lvl = res.mutable_level();
  lvl->set_scene(req.scene_id());
  lvl->set_role(st.roleId);
  lvl->set_star(st.passed[req.scene_id()]);
  lvl->set_times(1);
  // Reads the bag after the payment, so each record carries the new total and not the change: a
  // single ticket spent is sent with stack 0.
  auto record = [&](int64_t id, int32_t idx) {
    Def::Item* item = res.add_reward();
    item->set_id(id);
    item->set_idx(idx);
    item->set_role(st.roleId);
    item->set_stack(bag[idx]);
  };
  record(st.roleId * 100 + 1, DevServers::kGold);
  if (pay == kSweepTicket) record(st.ticketId, kSweepTicket);
  gs.Send("Msg.PassLevel.Res", res);
  return true;
}

}  // namespace devservers
