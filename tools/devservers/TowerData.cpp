#include "TowerData.h"

#include <ctime>

#include "Cfg/CounterBase.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Def/Common.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperMail.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kTowerCate = 13, kLordCate = 56;
constexpr int32_t kTowerFloors = 4, kLordFloors = 4;
constexpr int32_t kSweepSeconds = 1;  // a floor
constexpr int32_t kResets = 2;
constexpr int32_t kSweepOver = 204001, kSpeedUp = 204000;
constexpr int32_t kTowerMailExtract = 103005, kTowerMailExtracted = 2, kPickMailOper = 200602;
constexpr int32_t kTowerMailNotFound = 10300001;
constexpr int32_t kSweepNotOver = 10990002;
// A client's server clock is the last stamp plus its own time since, to the nearest second: it
// can run up to half a second ahead of ours, so its seconds can reach an end one before ours do.
constexpr int32_t kClientClockLead = 1;
constexpr int32_t kRewardGold = 40;
constexpr int32_t kLordGroup = 99, kLordEventIdx = 5601;  // group 99: the boss bar's NPC

int32_t Now() { return static_cast<int32_t>(std::time(nullptr)); }

void SendCounter(testnet::TestGameServer& gs, int64_t role, int32_t type, int32_t num) {
  Msg::SetCounter::Res res;
  res.mutable_counter()->set_role(role);
  res.mutable_counter()->set_type(type);
  res.mutable_counter()->set_num(num);
  gs.Send("Msg.SetCounter.Res", res);
}

void SendMail(testnet::TestGameServer& gs, const TowerState& st) {
  Msg::GetMails::Res res;
  Def::Mail* m = res.add_mail();
  m->set_id(kTowerMail);
  m->set_to_id(st.roleId);
  m->set_type(9001);
  m->set_status(st.nMailStatus);
  m->set_title("Tower sweep");
  m->set_stamp(Now());
  auto* gold = m->mutable_detail()->add_item();
  gold->set_idx(DevServers::kGold);
  gold->set_num(kRewardGold);
  gs.Send("Msg.GetMails.Res", res);
}
}  // namespace

std::string TowerTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  switch (type) {
    case 500: {
      Config::SceneBase t;
      // Above the brute's floor, only to be swept.
      for (int32_t n = 2; o.bTowerFloor && n <= kTowerFloors; ++n) {
        auto* row = t.add_item();
        row->set_idx(kTowerTop - kTowerFloors + n);
        row->set_type(Def::SCENE_PVE);
        row->set_cate(kTowerCate);
        row->set_sn(n);
        row->set_name("Loopback Tower, floor " + std::to_string(n));
        row->set_model("Map/Cave");
        row->set_rolelv_limit(1);
      }
      for (int32_t n = 1; n <= kLordFloors; ++n) {
        auto* row = t.add_item();
        row->set_idx(kLordFloor + n - 1);
        row->set_type(Def::SCENE_PVE);
        row->set_cate(kLordCate);
        row->set_sn(n);
        row->set_name("Loopback Lord Tower, floor " + std::to_string(n));
        row->set_model("Map/Cave");
        row->set_rolelv_limit(1);
        if (n == 2) row->set_boss("lord");
      }
      return t.SerializeAsString();
    }
    case 505: {
      Config::SceneAttr t;
      auto* row = t.add_item();
      row->set_cate(kLordCate);
      row->set_res_pass("UIBattlePVEWin");
      row->set_res_fail("UIBattleResultFail");
      return t.SerializeAsString();
    }
    case 502: {
      Config::SceneEvent t;
      auto* row = t.add_item();
      row->set_idx(kLordEventIdx);
      row->set_scene(kLordFloor);
      row->set_event_type(11);  // scene start: the imp stands
      row->set_action_type(32);
      row->set_action_arg(kLordGroup);
      return t.SerializeAsString();
    }
    case 503: {
      Config::SceneNPC t;
      AddStageNPC(t, kLordFloor * 10 + 1, kLordFloor, 1, kLordGroup, DevServers::kMonster, 6);
      return t.SerializeAsString();
    }
    case 901: {
      Config::CounterBase t;
      for (auto [idx, val] : {std::pair{Def::CONST_BABEL_RESET_TIMES, kResets},
                              std::pair{Def::CONST_BABEL_SWEEP_TIME, kSweepSeconds},
                              std::pair{Def::CONST_BABEL_SWEEP_SPEED_COST, 2}}) {
        auto* row = t.add_item();
        row->set_idx(idx);
        row->set_val(val);
      }
      return t.SerializeAsString();
    }
    default:
      return {};
  }
}

void AddTowerKit(const Options& o, Def::Role& role, TowerState& st) {
  st = TowerState{};
  st.roleId = role.id();
  if (!o.bTowerFloor) return;
  Def::Counter* best = role.add_counter();
  best->set_role(role.id());
  best->set_type(Def::COUNTER_BABEL_MAX);
  best->set_num(kTowerTop);
}

bool HandleTowerFrame(testnet::TestGameServer& gs, TowerState& st, std::map<int32_t, int32_t>& bag,
                      const testnet::ClientFrame& f) {
  if (f.name == "Msg.SetCounter.Req") {
    Msg::SetCounter::Req req;
    if (!req.ParseFromString(f.body)) return false;
    if (req.type() == Def::COUNTER_BABEL_SWEEP) {
      // From the next floor up to the best, a second a floor.
      st.nSweepEnd = Now() + kSweepSeconds * kTowerFloors;
      SendCounter(gs, st.roleId, Def::COUNTER_BABEL_SWEEP, st.nSweepEnd);
      return true;
    }
    if (req.type() == Def::COUNTER_BABEL_RESET) {
      SendCounter(gs, st.roleId, Def::COUNTER_BABEL_CURRENT, 0);
      SendCounter(gs, st.roleId, Def::COUNTER_BABEL_RESET, 1);
      return true;
    }
    return false;
  }
  if (f.name == "Msg.SetEvent.Req") {
    Msg::SetEvent::Req req;
    if (!req.ParseFromString(f.body) || (req.evt() != kSweepOver && req.evt() != kSpeedUp)) return false;
    Msg::SetEvent::Res done;
    done.set_evt(req.evt());
    if (req.evt() == kSpeedUp) st.nSweepEnd = std::min(st.nSweepEnd, Now());
    if (st.nSweepEnd == 0 || Now() + kClientClockLead < st.nSweepEnd) {
      done.set_code(kSweepNotOver);
      gs.Send("Msg.SetEvent.Res", done);
      return true;
    }
    // Over: every floor up to the best is passed, and the reward comes by mail.
    // The sweep's end first: the progress that follows is then read without a running sweep.
    st.nSweepEnd = 0;
    st.nMailStatus = 0;
    SendCounter(gs, st.roleId, Def::COUNTER_BABEL_SWEEP, 0);
    SendCounter(gs, st.roleId, Def::COUNTER_BABEL_CURRENT, kTowerTop);
    SendMail(gs, st);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
  if (f.name == "Msg.OperMail.Req") {
    Msg::OperMail::Req req;
    if (!req.ParseFromString(f.body) || req.id() != kTowerMail) return false;
    Msg::OperMail::Res res;
    res.set_oper(req.oper());
    res.set_id(req.id());
    if (req.oper() != kTowerMailExtract || st.nMailStatus < 0 || (st.nMailStatus & kTowerMailExtracted) != 0) {
      res.set_code(kTowerMailNotFound);
    } else {
      st.nMailStatus |= kTowerMailExtracted;
      bag[DevServers::kGold] += kRewardGold;
      Msg::GetItems::Res items;
      items.set_oper(kPickMailOper);
      Def::Item* it = items.add_item();
      it->set_id(st.roleId * 1000 + 250);
      it->set_idx(DevServers::kGold);
      it->set_role(st.roleId);
      it->set_stack(bag[DevServers::kGold]);
      gs.Send("Msg.GetItems.Res", items);
    }
    res.set_status(st.nMailStatus < 0 ? 0 : st.nMailStatus);
    gs.Send("Msg.OperMail.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
