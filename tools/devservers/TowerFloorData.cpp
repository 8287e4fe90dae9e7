/*
 * Builds the rows of a tower floor with a single strong monster, one table type per call, and
 * returns them as a serialised config message. The rows find each other by id: the scene's
 * category picks the result forms, the start event names a group, the placement is given that same
 * group and the monster's id, and the monster's row names the attribute set that types 400 and 403
 * fill in. The linking ids are shared constants, so an id written as a bare number in one case
 * would break its link as soon as the constant changes.
 */
#include "TowerFloorData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kTowerCate = 13;
constexpr int32_t kBruteAttr = 4;
constexpr int32_t kBruteGroup = 1;
// The two 21s number rows of different tables, the placement in type 503 and the event in type
// 502, so they do not clash.
constexpr int32_t kBruteSerial = 21, kFloorEventIdx = 21;
constexpr int32_t kTimesRelive = 2501;
}  // namespace

std::string TowerFloorTable(const Options& o, int32_t type) {
  // Both options have to hold; with the level option alone the floor adds no rows, and an empty
  // string is also the answer for a type it does not serve.
  if (!o.bPVELevel || !o.bTowerFloor) return {};
  switch (type) {
    case 500: {
      Config::SceneBase t;
      auto* row = t.add_item();
      row->set_idx(kTowerFloor);
      row->set_type(1);
      row->set_cate(kTowerCate);
      row->set_sn(1);
      row->set_name("Loopback Tower, floor 1");
      row->set_model("Map/Cave");
      row->set_rolelv_limit(1);
      return t.SerializeAsString();
    }
    case 505: {
      Config::SceneAttr t;
      auto* row = t.add_item();
      row->set_cate(kTowerCate);
      row->set_res_pass("UIBattlePVEWin");
      row->set_res_fail("UIBattleTowerFail");
      row->set_relive_type(1);  // a fallen hero is offered the relive dialog
      return t.SerializeAsString();
    }
    case 502: {
      Config::SceneEvent t;
      auto* row = t.add_item();
      row->set_idx(kFloorEventIdx);
      row->set_scene(kTowerFloor);
      row->set_event_type(11);  // scene start: the brute stands
      row->set_action_type(32);
      row->set_action_arg(kBruteGroup);
      return t.SerializeAsString();
    }
    case 503: {
      Config::SceneNPC t;
      AddStageNPC(t, kBruteSerial, kTowerFloor, kBruteSerial, kBruteGroup, kBrute, 12);
      return t.SerializeAsString();
    }
    case 414: {
      Config::RoleNPC t;
      auto* row = t.add_item();
      row->set_idx(kBrute);
      row->set_type("2");
      row->set_model("60021");
      row->set_name("Tower Brute");
      row->set_attr(kBruteAttr);
      row->set_actid(601);
      row->set_move_speed(2.5f);
      return t.SerializeAsString();
    }
    case 400: {
      Config::RoleAttr t;
      auto* row = t.add_item();
      row->set_idx(kBruteAttr);
      row->set_level(1);
      row->set_hp(600);
      row->set_atk(60);
      row->set_def(10);
      return t.SerializeAsString();
    }
    case 403: {
      // Far more HP than the hero can take, and a hundredfold blow.
      Config::RoleAttrCalc t;
      auto* row = t.add_item();
      // Index and level repeat those of the type 400 row, so that both tables describe attribute
      // set 4 at level 1.
      row->set_idx(kBruteAttr);
      row->set_level(1);
      row->set_killc(200);
      row->set_behitc(0.05f);
      row->set_skdam(1);
      return t.SerializeAsString();
    }
    case 901: {
      Config::CounterBase t;
      auto* row = t.add_item();
      row->set_idx(kTimesRelive);
      row->set_val(kTowerRelives);
      return t.SerializeAsString();
    }
    case 903: {
      Config::CounterInc t;
      auto* row = t.add_item();
      row->set_idx(1);
      row->set_counter(kTimesRelive);
      // The one price row of the relive counter, whose base value of 1 comes from the type 901 row
      // above.
      row->set_times(0);
      row->set_cost_num(kTowerRelivePrice);
      return t.SerializeAsString();
    }
    default:
      return {};
  }
}

}  // namespace devservers
