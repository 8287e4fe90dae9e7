/*
 * Answers the abyss entry and the crusade sweep for the dev game server, and puts the tickets and
 * counters they rest on into the role's record. Both handlers return false for a frame that isn't
 * theirs, so the caller can offer it elsewhere, and true once they have sent an answer, refusals
 * included. The abyss entry keeps no state. The sweep desk does: its mail status moves from unsent
 * to sent to claimed, and the claim adds the gold to the caller's bag.
 */
#include "AbyssData.h"

#include "Def/Common.pb.h"
#include "LevelData.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperMail.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"

namespace devservers {

namespace {
constexpr int32_t kAbyssTicket = 502010, kAbyssTicketsHeld = 5;
constexpr int32_t kItemBase = 200;  // this world's item ids: role * 1000 + 200 ..
constexpr int32_t kEventHellEnter = 300501;
constexpr int32_t kEventCrusadeSweep = 204010;
constexpr int32_t kCounterCrusadeCurrent = 9950, kCounterCrusadeBest = 9960, kCounterCrusadeHP = 1010;
constexpr int32_t kCrusadeSweepMailType = 9004, kCrusadeMailExtract = 103005, kCrusadeMailExtracted = 2, kCrusadeMailNotFound = 10300001;
constexpr int32_t kCrusadePickMailOper = 200602;  // the item answer of a mail's attachment
constexpr int32_t kCrusadeSweepGold = 40;         // each swept stage's gold
constexpr int32_t kCrusadeItemBase = 750;    // this world's sweep ids: role * 1000 + 750

}  // namespace

void AddAbyssKit(Def::Role& role) {
  Def::Item* ticket = role.add_item();
  // Role 7 gets ticket id 7200; the sweep's gold uses offset 750, which keeps the two ids apart.
  ticket->set_id(role.id() * 1000 + kItemBase);
  ticket->set_idx(kAbyssTicket);
  ticket->set_role(role.id());
  ticket->set_stack(kAbyssTicketsHeld);
  auto counter = [&role](int32_t type, int32_t num) {
    Def::Counter* c = role.add_counter();
    c->set_role(role.id());
    c->set_type(type);
    c->set_num(num);
  };
  // Ten counters, 9901 to 9910, name the stage scenes 117011 to 117020 in order.
  for (int32_t i = 0; i < kCrusadeStages; ++i) counter(9901 + i, kCrusadeScene + i);
  counter(kCounterCrusadeHP, 800);  // the run's HP pool
  counter(kCounterCrusadeBest, kCrusadeBestRun);
}

bool HandleAbyssFrame(testnet::TestGameServer& gs, int64_t roleId, const testnet::ClientFrame& f) {
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != kEventHellEnter) return false;
  // The argument packs serial * 10 + difficulty: 12 means chapter 1, difficulty 2, and leads to
  // scene 112013. A negative argument gives a negative remainder or a serial other than 1, and is
  // refused below.
  const int32_t difficulty = req.arg_a() % 10, serial = req.arg_a() / 10;
  Msg::SetEvent::Res done;
  done.set_evt(req.evt());
  if (serial != 1 || difficulty < 0 || difficulty > 2) {
    done.set_code(1);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
  // An accepted event is answered without a code before the scene change goes out.
  gs.Send("Msg.SetEvent.Res", done);
  Msg::ChangeScene::Res cs;
  cs.set_role_id(roleId);
  cs.set_scene_id(kAbyssScene + difficulty);
  cs.set_dsid(kAbyssScene + difficulty);
  gs.Send("Msg.ChangeScene.Res", cs);
  return true;
}

namespace {
void SendCrusadeCounter(testnet::TestGameServer& gs, int64_t role, int32_t type, int32_t num) {
  Msg::SetCounter::Res res;
  res.mutable_counter()->set_role(role);
  res.mutable_counter()->set_type(type);
  res.mutable_counter()->set_num(num);
  gs.Send("Msg.SetCounter.Res", res);
}
}  // namespace

bool CrusadeSweepDesk::Answer(testnet::TestGameServer& gs, int64_t roleId, std::map<int32_t, int32_t>& bag,
                              const testnet::ClientFrame& f) {
  if (f.name == "Msg.SetEvent.Req") {
    Msg::SetEvent::Req req;
    if (!req.ParseFromString(f.body) || req.evt() != kEventCrusadeSweep) return false;
    Msg::SetEvent::Res done;
    done.set_evt(req.evt());
    // The status never goes back to -1, so a second sweep on this desk is refused whether or not
    // the mail was claimed.
    if (nMailStatus >= 0) {
      done.set_code(1);  // one sweep a day
      gs.Send("Msg.SetEvent.Res", done);
      return true;
    }
    // The run stands after the best run's stages; their gold comes by mail, a run per stage.
    SendCrusadeCounter(gs, roleId, kCounterCrusadeCurrent, kCrusadeBestRun);
    nMailStatus = 0;
    Msg::GetMails::Res mails;
    Def::Mail* m = mails.add_mail();
    m->set_id(kCrusadeSweepMail);
    m->set_to_id(roleId);
    m->set_type(kCrusadeSweepMailType);
    m->set_title("Crusade sweep");
    m->set_stamp(1700000000);
    // One gold entry per stage, with the stage number as its event: three entries of 40. The claim
    // pays the same 120 as one sum, so both places must use the same constants.
    for (int32_t stage = 1; stage <= kCrusadeBestRun; ++stage) {
      auto* gold = m->mutable_detail()->add_item();
      gold->set_idx(DevServers::kGold);
      gold->set_num(kCrusadeSweepGold);
      gold->set_event(stage);
    }
    gs.Send("Msg.GetMails.Res", mails);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
  if (f.name == "Msg.OperMail.Req") {
    Msg::OperMail::Req req;
    if (!req.ParseFromString(f.body) || req.id() != kCrusadeSweepMail) return false;
    Msg::OperMail::Res res;
    res.set_oper(req.oper());
    res.set_id(req.id());
    // The sign test comes first because -1 has all bits set and says nothing about a claim. A
    // refused claim changes neither the status nor the bag.
    if (req.oper() != kCrusadeMailExtract || nMailStatus < 0 || (nMailStatus & kCrusadeMailExtracted) != 0) {
      res.set_code(kCrusadeMailNotFound);
    } else {
      // Turns 0 into 3, so the extracted bit blocks a repeated claim.
      nMailStatus |= kCrusadeMailExtracted | 1;
      bag[DevServers::kGold] += kCrusadeSweepGold * kCrusadeBestRun;
      Msg::GetItems::Res items;
      items.set_oper(kCrusadePickMailOper);
      Def::Item* it = items.add_item();
      it->set_id(roleId * 1000 + kCrusadeItemBase);
      it->set_idx(DevServers::kGold);
      it->set_role(roleId);
      // Carries the new total, not the gain: with 500 gold held, the stack sent is 620. A bag
      // without gold starts from zero.
      it->set_stack(bag[DevServers::kGold]);
      gs.Send("Msg.GetItems.Res", items);
    }
    // The client is sent 0 in place of the internal -1.
    res.set_status(nMailStatus < 0 ? 0 : nMailStatus);
    gs.Send("Msg.OperMail.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
