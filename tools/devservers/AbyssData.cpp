#include "AbyssData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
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
constexpr int32_t kAbyssCate = 12, kCrusadeCate = 17, kAbyssChapterType = 12;
constexpr int32_t kAbyssChapter = 1201;  // chapters 1201..1203: easy, normal, hard of serial 1
constexpr int32_t kSecretCave = 118011, kSecretCaveCate = 18;  // the chapter's secret cave (sn 1)
constexpr int32_t kAbyssEntries = 17000 + kAbyssCate;  // free entries a day
constexpr int32_t kCrusadeResets = 520008;
constexpr int32_t kAbyssTicket = 502010, kAbyssTicketsHeld = 5;
constexpr int32_t kItemBase = 200;  // this world's item ids: role * 1000 + 200 ..
constexpr int32_t kEventHellEnter = 300501;
// Each abyss and crusade stage's start brings one imp, in the last group: felling it passes
// the level.
constexpr int32_t kGroup = 99, kEventIdx = 11201;
constexpr const char* kNames[] = {"Easy", "Normal", "Hard"};
constexpr int32_t kEventCrusadeSweep = 204010;
constexpr int32_t kCounterCrusadeCurrent = 9950, kCounterCrusadeBest = 9960, kCounterCrusadeHP = 1010;
constexpr int32_t kCrusadeSweepMailType = 9004, kCrusadeMailExtract = 103005, kCrusadeMailExtracted = 2, kCrusadeMailNotFound = 10300001;
constexpr int32_t kCrusadePickMailOper = 200602;  // the item answer of a mail's attachment
constexpr int32_t kCrusadeSweepGold = 40;         // each swept stage's gold
constexpr int32_t kCrusadeItemBase = 750;    // this world's sweep ids: role * 1000 + 750

std::vector<int32_t> Stages() {
  std::vector<int32_t> out;
  for (int32_t d = 0; d < 3; ++d) out.push_back(kAbyssScene + d);
  for (int32_t i = 0; i < kCrusadeStages; ++i) out.push_back(kCrusadeScene + i);
  return out;
}
}  // namespace

std::string AbyssTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  switch (type) {
    case 500: {
      Config::SceneBase t;
      auto add = [&t](int32_t idx, int32_t cate, const std::string& name) {
        auto* row = t.add_item();
        row->set_idx(idx);
        row->set_type(Def::SCENE_PVE);
        row->set_cate(cate);
        row->set_sn(1);
        row->set_name(name);
        row->set_model("Map/Cave");
        row->set_rolelv_limit(1);
      };
      for (int32_t d = 0; d < 3; ++d) add(kAbyssScene + d, kAbyssCate, std::string("Loopback Abyss ") + kNames[d]);
      for (int32_t i = 0; i < kCrusadeStages; ++i) add(kCrusadeScene + i, kCrusadeCate, "Loopback Crusade " + std::to_string(i + 1));
      add(kSecretCave, kSecretCaveCate, "Loopback Secret Cave");
      return t.SerializeAsString();
    }
    case 220: {
      Config::ItemBase t;
      auto* row = t.add_item();
      row->set_idx(kAbyssTicket);
      row->set_type(2);
      row->set_name("Abyss Ticket");
      row->set_max_stack(99);
      row->set_max_recover(10);
      return t.SerializeAsString();
    }
    case 504: {
      Config::SceneChapter t;
      for (int32_t d = 0; d < 3; ++d) {
        auto* row = t.add_item();
        row->set_idx(kAbyssChapter + d);
        row->set_name("Loopback Abyss");
        row->set_res("abyss1");
        row->set_type(kAbyssChapterType);
        row->set_serial(1);
        row->set_startscene(kAbyssScene + d);
        row->set_endscene(kAbyssScene + d);
      }
      return t.SerializeAsString();
    }
    case 505: {
      Config::SceneAttr t;
      for (int32_t cate : {kAbyssCate, kCrusadeCate}) {
        auto* row = t.add_item();
        row->set_cate(cate);
        row->set_ticket_cate(true);
        row->set_res_pass("UIBattlePVEWin");
        row->set_res_fail("UIBattleResultFail");
      }
      return t.SerializeAsString();
    }
    case 502: {
      Config::SceneEvent t;
      int32_t idx = kEventIdx;
      for (int32_t scene : Stages()) {
        auto* row = t.add_item();
        row->set_idx(idx++);
        row->set_scene(scene);
        row->set_event_type(11);  // scene start: the imp stands
        row->set_action_type(32);
        row->set_action_arg(kGroup);
      }
      return t.SerializeAsString();
    }
    case 503: {
      Config::SceneNPC t;
      for (int32_t scene : Stages()) AddStageNPC(t, scene * 10 + 1, scene, 1, kGroup, DevServers::kMonster, 6);
      return t.SerializeAsString();
    }
    case 901: {
      Config::CounterBase t;
      auto add = [&t](int32_t idx, int32_t val) {
        auto* row = t.add_item();
        row->set_idx(idx);
        row->set_val(val);
      };
      add(kAbyssEntries, 3);
      add(kAbyssEntries + 5, 3);  // the crusade's stages are entered freely as well
      add(kCrusadeResets, 1);
      return t.SerializeAsString();
    }
    default:
      return {};
  }
}

void AddAbyssKit(Def::Role& role) {
  Def::Item* ticket = role.add_item();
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
  for (int32_t i = 0; i < kCrusadeStages; ++i) counter(9901 + i, kCrusadeScene + i);
  counter(kCounterCrusadeHP, 800);  // the run's HP pool
  counter(kCounterCrusadeBest, kCrusadeBestRun);
}

bool HandleAbyssFrame(testnet::TestGameServer& gs, int64_t roleId, const testnet::ClientFrame& f) {
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != kEventHellEnter) return false;
  const int32_t difficulty = req.arg_a() % 10, serial = req.arg_a() / 10;
  Msg::SetEvent::Res done;
  done.set_evt(req.evt());
  if (serial != 1 || difficulty < 0 || difficulty > 2) {
    done.set_code(1);
    gs.Send("Msg.SetEvent.Res", done);
    return true;
  }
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
    if (req.oper() != kCrusadeMailExtract || nMailStatus < 0 || (nMailStatus & kCrusadeMailExtracted) != 0) {
      res.set_code(kCrusadeMailNotFound);
    } else {
      nMailStatus |= kCrusadeMailExtracted | 1;
      bag[DevServers::kGold] += kCrusadeSweepGold * kCrusadeBestRun;
      Msg::GetItems::Res items;
      items.set_oper(kCrusadePickMailOper);
      Def::Item* it = items.add_item();
      it->set_id(roleId * 1000 + kCrusadeItemBase);
      it->set_idx(DevServers::kGold);
      it->set_role(roleId);
      it->set_stack(bag[DevServers::kGold]);
      gs.Send("Msg.GetItems.Res", items);
    }
    res.set_status(nMailStatus < 0 ? 0 : nMailStatus);
    gs.Send("Msg.OperMail.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
