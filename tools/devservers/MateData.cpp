#include "MateData.h"

#include "Cfg/CounterBase.pb.h"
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
#include "Msg/SetEvent.pb.h"

namespace devservers {

namespace {
constexpr int32_t kMateEliteCate = 11, kMateChapterType = 11;
constexpr int32_t kMateEliteEntries = 17000 + kMateEliteCate;  // free entries a day
constexpr int32_t kMateEventAdd = 103901;
constexpr int32_t kMateFriendStatus = 1;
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

void MateFriend::Push(testnet::TestGameServer& gs, int64_t roleId) {
  nRole = roleId;
  Msg::GetBuddies::Res res;  // not the whole list: the road's friend request stays
  Def::Buddy* b = res.add_buddy();
  b->set_id(kRelation);
  b->set_role_a(kMate);
  b->set_role_b(roleId);
  b->set_status(kMateFriendStatus);
  b->set_stamp(1700000000);
  Def::RoleTip* card = b->mutable_buddy();
  card->set_id(kMate);
  card->set_name(kMateName);
  card->set_cls(kMateCls);
  card->set_lvl(kMateLevel);
  card->set_combat(1400);
  gs.Send("Msg.GetBuddies.Res", res);
}

bool MateFriend::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.SetEvent.Req" || nRole == 0) return false;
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
