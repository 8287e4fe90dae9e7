#include "TowerData.h"

#include <ctime>

#include "Def/Common.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperMail.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kTowerFloors = 4;
constexpr int32_t kSweepSeconds = 1;  // a floor
constexpr int32_t kSweepOver = 204001, kSpeedUp = 204000;
constexpr int32_t kTowerMailExtract = 103005, kTowerMailExtracted = 2, kPickMailOper = 200602;
constexpr int32_t kTowerMailNotFound = 10300001;
constexpr int32_t kSweepNotOver = 10990002;
// A client's server clock is the last stamp plus its own time since, to the nearest second: it
// can run up to half a second ahead of ours, so its seconds can reach an end one before ours do.
constexpr int32_t kClientClockLead = 1;
constexpr int32_t kRewardGold = 40;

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
