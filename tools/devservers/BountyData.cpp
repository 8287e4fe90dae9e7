#include "BountyData.h"

#include "Def/Common.pb.h"
#include "LevelData.h"
#include "Msg/GetItems.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"

namespace devservers {

namespace {
constexpr int32_t kBountyLevelEnd = 102;
constexpr int32_t kBountyFlop = 201508;
constexpr int32_t kBountyGold = 60;
}  // namespace

bool HandleBountyFrame(testnet::TestGameServer& gs, BountyState& st, std::map<int32_t, int32_t>& bag,
                       const testnet::ClientFrame& f, bool bInBounty) {
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body)) return false;
  if (req.evt() == kBountyFlop) {
    // The answer carries nothing; the reward is the bag change that follows it.
    gs.Send("Msg.SetEvent.Res", Msg::SetEvent::Res());
    Msg::GetItems::Res change;
    change.set_oper(kBountyFlop);
    Def::Item* it = change.add_item();
    // Ids of their own: a team flip's card earlier in the session must not turn this into an update.
    it->set_id(st.roleId * 100 + 80 + st.nFlips++);
    it->set_idx(DevServers::kWeapon);
    it->set_role(st.roleId);
    it->set_stack(1);
    gs.Send("Msg.GetItems.Res", change);
    return true;
  }
  if (req.evt() != kBountyLevelEnd || !bInBounty) return false;
  Msg::PassLevel::Res res;
  res.set_status(req.arg_a() > 0 ? 10 : 12);
  if (req.arg_a() > 0) {
    Def::Level* lvl = res.mutable_level();
    lvl->set_scene(kBountyScene);
    lvl->set_role(st.roleId);
    lvl->set_star(req.arg_a());
    lvl->set_times(1);
    bag[DevServers::kGold] += kBountyGold;
    Def::Item* gold = res.add_reward();
    gold->set_id(st.roleId * 100 + 1);
    gold->set_idx(DevServers::kGold);
    gold->set_role(st.roleId);
    gold->set_stack(bag[DevServers::kGold]);
  }
  gs.Send("Msg.PassLevel.Res", res);
  return true;
}

}  // namespace devservers
