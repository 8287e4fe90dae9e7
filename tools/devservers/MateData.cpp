#include "MateData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Def/Buddy.pb.h"
#include "Def/Common.pb.h"
#include "LevelData.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "ScriptedAccount.h"

namespace devservers {

namespace {
constexpr int32_t kMateEliteCate = 11, kMateChapterType = 11;
constexpr int32_t kMateEliteEntries = 17000 + kMateEliteCate;  // free entries a day
constexpr int32_t kMateEventAdd = 103901;
constexpr int32_t kMateFriendStatus = 1, kMateAsking = 2;
constexpr int32_t kMateAccept = 100403;
constexpr int32_t kFriendsUnlock = 20004;  // the friends feature's unlock counter
constexpr int32_t kMateGroup = 99, kMateEventIdx = 11101;
constexpr int32_t kMateCls = 102;
}  // namespace

std::string MateTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  switch (type) {
    case 500: {
      Config::SceneBase t;
      auto* row = t.add_item();
      row->set_idx(kEliteStage);
      row->set_type(Def::SCENE_PVE);
      row->set_cate(kMateEliteCate);
      row->set_name("Loopback Elite Cave");
      row->set_model("Map/Cave");
      row->set_rolelv_limit(1);
      row->set_pre(DevServers::kLevelScene);
      return t.SerializeAsString();
    }
    case 504: {
      Config::SceneChapter t;
      auto* c = t.add_item();
      c->set_idx(kEliteChapter);
      c->set_name("Loopback Elite Chapter");
      c->set_res("1");  // the page PVEChap1
      c->set_type(kMateChapterType);
      c->set_serial(1);
      c->set_startscene(kEliteStage);
      c->set_endscene(kEliteStage);
      return t.SerializeAsString();
    }
    case 505: {
      Config::SceneAttr t;
      auto* row = t.add_item();
      row->set_cate(kMateEliteCate);
      row->set_res_pass("UIBattlePVEWin");
      row->set_res_fail("UIBattleResultFail");
      return t.SerializeAsString();
    }
    case 502: {
      Config::SceneEvent t;
      auto* row = t.add_item();
      row->set_idx(kMateEventIdx);
      row->set_scene(kEliteStage);
      row->set_event_type(11);  // scene start: the imp stands
      row->set_action_type(32);
      row->set_action_arg(kMateGroup);
      return t.SerializeAsString();
    }
    case 503: {
      Config::SceneNPC t;
      AddStageNPC(t, kEliteStage * 10 + 1, kEliteStage, 1, kMateGroup, DevServers::kMonster, 6);
      return t.SerializeAsString();
    }
    case 418: {
      // The damage parameters of the mate's levels, above the town's highest.
      Config::RoleDamage t;
      for (int32_t lvl = kScriptedLevel + 1; o.bTownEntry && lvl <= MateFriend::kMateLevel; ++lvl) {
        auto* row = t.add_item();
        row->set_lvl(lvl);
        row->set_def_param(100);
        row->set_hit_param(100);
        row->set_dodge_param(100);
        row->set_crir_param(100);
        row->set_criv_param(100);
        row->set_penetrate_param(100);
      }
      return t.SerializeAsString();
    }
    case 901: {
      Config::CounterBase t;
      auto* row = t.add_item();
      row->set_idx(kMateEliteEntries);
      row->set_val(3);
      return t.SerializeAsString();
    }
    default:
      return {};
  }
}

namespace {
Def::Buddy MateRelation(int64_t roleId, int32_t status) {
  Def::Buddy b;
  b.set_id(MateFriend::kRelation);
  b.set_role_a(MateFriend::kMate);
  b.set_role_b(roleId);
  b.set_status(status);
  b.set_stamp(1700000000);
  Def::RoleTip* card = b.mutable_buddy();
  card->set_id(MateFriend::kMate);
  card->set_name(MateFriend::kMateName);
  card->set_cls(kMateCls);
  card->set_lvl(MateFriend::kMateLevel);
  card->set_combat(1400);
  return b;
}
}  // namespace

void MateFriend::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  Msg::GetBuddies::Res res;  // not the whole list: the road's friend request stays first
  *res.add_buddy() = MateRelation(roleId, kMateAsking);
  gs.Send("Msg.GetBuddies.Res", res);
}

bool MateFriend::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (nRole == 0) return false;
  if (f.name == "Msg.OperBuddy.Req") {
    Msg::OperBuddy::Req req;
    if (!req.ParseFromString(f.body) || req.id() != kMate) return false;
    Msg::OperBuddy::Res res;
    res.set_oper(req.oper());
    if (req.oper() != kMateAccept) {
      res.set_code(10202008);  // the request is gone
      gs.Send("Msg.OperBuddy.Res", res);
      return true;
    }
    *res.mutable_buddy() = MateRelation(nRole, kMateFriendStatus);
    gs.Send("Msg.OperBuddy.Res", res);
    // The road's role is below the friends feature's level: this world opens it with the friend,
    // so that the elite stage offers the mate invitation.
    Msg::SetCounter::Res open;
    open.mutable_counter()->set_role(nRole);
    open.mutable_counter()->set_type(kFriendsUnlock);
    open.mutable_counter()->set_num(1);
    gs.Send("Msg.SetCounter.Res", open);
    return true;
  }
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != kMateEventAdd) return false;
  Msg::SetEvent::Res done;
  done.set_evt(req.evt());
  if (req.role() != kMate) {
    done.set_code(1);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
  gs.Send("Msg.SetEvent.Res", done);
  // The friend's full record, which the invitation waits for.
  Msg::GetRoles::Res roles;
  Def::Role* r = roles.add_role();
  r->set_id(kMate);
  r->set_name(kMateName);
  r->set_cls(kMateCls);
  r->set_lvl(kMateLevel);
  r->mutable_attr()->set_hp(1000);
  r->mutable_attr()->set_atk(120);
  r->mutable_attr()->set_def(20);
  gs.Send("Msg.GetRoles.Res", roles);
  return true;
}

}  // namespace devservers
