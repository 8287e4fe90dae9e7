#include "BountyData.h"

#include <utility>

#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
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
constexpr int32_t kBountyLastGroup = 99;
// A crate where the hero's first blows knock the imp back to, so the blows that follow at the
// imp break it.
constexpr int32_t kBountyCrateGroup = 2;
constexpr float kBountyCrateX = 7.5f, kBountyImpX = 5;
}  // namespace

std::string BountyTable(const Options& o, int32_t type) {
  if (!o.bTeamFight || !o.bPVELevel) return {};
  if (type == 500) {
    Config::SceneBase t;
    auto* row = t.add_item();
    row->set_idx(kBountyScene);
    row->set_type(Def::SCENE_BOUNTY);
    row->set_cate(kBountyCate);
    row->set_name("Loopback Bounty");
    row->set_model("Map/Cave");
    row->set_rolelv_limit(1);
    return t.SerializeAsString();
  }
  if (type == 505) {
    Config::SceneAttr t;
    auto* row = t.add_item();
    row->set_cate(kBountyCate);
    row->set_res_pass("UIBattleBountyPVESucc");
    row->set_res_fail("UIBattleResultFail");
    return t.SerializeAsString();
  }
  if (type == 502) {
    // The start brings the one imp, whose group is the last: its fall passes the level; and
    // the crate.
    Config::SceneEvent t;
    for (auto [idx, group] : {std::pair{401, kBountyLastGroup}, std::pair{403, kBountyCrateGroup}}) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_scene(kBountyScene);
      row->set_event_type(11);
      row->set_action_type(32);
      row->set_action_arg(group);
    }
    return t.SerializeAsString();
  }
  if (type == 503) {
    Config::SceneNPC t;
    AddStageNPC(t, kBountyScene * 10 + 1, kBountyScene, 1, kBountyLastGroup, DevServers::kMonster, kBountyImpX);
    AddLevelProps(t, kBountyScene, kBountyCrateGroup, kBountyCrateX);
    return t.SerializeAsString();
  }
  return {};
}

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
