#include "QuestFormData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "Def/Common.pb.h"
#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kSecretRoomCate = 54, kTeamDungeonCate = 50;
constexpr int32_t kSecretRoomCounter = 14510;
constexpr int32_t kTeamDungeonTimer = 100049;
constexpr int32_t kTeamDungeonEntries = 17000 + kTeamDungeonCate;
// Bounty quests: one accepted, one not yet; the activity box wants 50 points.
constexpr int32_t kBountyA = 1201, kBountyB = 1202, kBountyBox = 1290;
// Each room stage's start brings one imp.
constexpr int32_t kRoomGroup = 1, kRoomEventIdx = 5401;
}  // namespace

std::string QuestFormTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  switch (type) {
    case 300: {
      Config::QuestDetail t;
      auto row = [&t](int32_t idx, const char* name, int32_t argA1, int32_t need) {
        auto* r = t.add_item();
        r->set_idx(idx);
        r->set_type(12);
        r->set_name(name);
        r->set_level(1);
        r->set_exp(20);
        r->set_arg_a1(argA1);
        r->set_end_arg_b(need);
        r->set_ext_arg("10");
      };
      row(kBountyA, "Loopback errand", 0, 1);
      row(kBountyB, "Loopback patrol", 0, 3);
      row(kBountyBox, "Loopback activity box", 1, 50);
      return t.SerializeAsString();
    }
    case 500: {
      Config::SceneBase t;
      for (int32_t sn = 1; sn <= 3; ++sn) {
        auto* row = t.add_item();
        row->set_idx(kSecretRoomStage + sn - 1);
        row->set_type(Def::SCENE_PVE);
        row->set_cate(kSecretRoomCate);
        row->set_sn(sn);
        row->set_name("Loopback Secret Room " + std::to_string(sn));
        row->set_model("Map/Cave");
        row->set_rolelv_limit(1);
      }
      return t.SerializeAsString();
    }
    case 505: {
      Config::SceneAttr t;
      auto* row = t.add_item();
      row->set_cate(kSecretRoomCate);
      row->set_res_pass("UIBattlePVEWin");
      row->set_res_fail("UIBattleResultFail");
      return t.SerializeAsString();
    }
    case 502: {
      Config::SceneEvent t;
      for (int32_t sn = 1; sn <= 3; ++sn) {
        auto* row = t.add_item();
        row->set_idx(kRoomEventIdx + sn - 1);
        row->set_scene(kSecretRoomStage + sn - 1);
        row->set_event_type(11);  // scene start: the imp stands
        row->set_action_type(32);
        row->set_action_arg(kRoomGroup);
      }
      return t.SerializeAsString();
    }
    case 503: {
      Config::SceneNPC t;
      for (int32_t sn = 1; sn <= 3; ++sn)
        AddStageNPC(t, (kSecretRoomStage + sn - 1) * 10 + 1, kSecretRoomStage + sn - 1, 1, kRoomGroup, DevServers::kMonster, 6);
      return t.SerializeAsString();
    }
    case 600: {
      Config::SysTimer t;
      auto* row = t.add_item();
      row->set_idx(kTeamDungeonTimer);
      row->set_hour(9);
      row->set_min(5);
      row->set_life(150);
      return t.SerializeAsString();
    }
    case 901: {
      Config::CounterBase t;
      auto* row = t.add_item();
      row->set_idx(kTeamDungeonEntries);
      row->set_val(3);
      return t.SerializeAsString();
    }
    default:
      return {};
  }
}

void AddQuestFormKit(Def::Role& role) {
  int64_t n = 0;
  for (auto [idx, status] : {std::pair{kBountyA, 2}, {kBountyB, 1}, {kBountyBox, 2}}) {
    Def::Quest* q = role.add_quest();
    q->set_id(role.id() * 1000 + 900 + ++n);
    q->set_idx(idx);
    q->set_type(12);
    q->set_role(role.id());
    q->set_status(status);
  }
  Def::Counter* room = role.add_counter();
  room->set_role(role.id());
  room->set_type(kSecretRoomCounter);
  room->set_num(1);
}

}  // namespace devservers
