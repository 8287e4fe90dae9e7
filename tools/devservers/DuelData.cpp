#include "DuelData.h"

#include <ctime>
#include <iterator>
#include <tuple>

#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/ItemBase.pb.h"

#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Def/Common.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/LogEvent.pb.h"
#include "SocialRankData.h"
#include "LevelData.h"
#include "TeamFightData.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kDuelCrateGroup = 2;
// The rows of "ArenaRandSkill" (data-src/conf) name these.
constexpr std::tuple<int32_t, int32_t, const char*> kArenaSkills[] = {
    {312101, 101, "Arena Wave"}, {312102, 101, "Arena Bolt"}, {312201, 102, "Arena Wave"}, {312202, 102, "Arena Bolt"}};
}  // namespace

std::string DuelTable(const Options& o, int32_t type) {
  if (!o.bTeamFight || !o.bPVELevel) return {};
  if (type == 500) {
    Config::SceneBase t;
    auto* row = t.add_item();
    row->set_idx(kDuelScene);
    row->set_type(Def::SCENE_PVP);
    row->set_cate(Def::SCENE_PVP_DUEL);
    row->set_name("Loopback Duel Ring");
    row->set_model("Map/Cave");
    row->set_rolelv_limit(1);
    *t.add_item() = *row;
    t.mutable_item(1)->set_idx(kDuelEventScene);
    t.mutable_item(1)->set_name("Loopback Ring of Chance");
    auto* arena = t.add_item();
    arena->set_idx(kArenaScene);
    arena->set_type(Def::SCENE_PVP);
    arena->set_cate(Def::SCENE_PVP_ARENA);
    arena->set_name("Loopback Arena");
    arena->set_model("Map/Cave");
    arena->set_rolelv_limit(1);
    return t.SerializeAsString();
  }
  if (type == 502) {
    // The ring's and the arena's one event: the start opens the (empty) first group, as every scene lists events.
    Config::SceneEvent t;
    auto* row = t.add_item();
    row->set_idx(301);
    row->set_scene(kDuelScene);
    row->set_event_type(11);
    row->set_action_type(32);
    row->set_action_arg(1);
    *t.add_item() = *row;
    t.mutable_item(1)->set_idx(302);
    t.mutable_item(1)->set_scene(kArenaScene);
    // The ring of chance: its crate stands from the start; three draws from the fight's random
    // follow each other, the second with even odds (5000 of 10000), as each fired row's action
    // comes back as the next row's input.
    auto ev = [&](int32_t idx, int32_t evType, int32_t arg, int32_t action, int32_t actionArg, int32_t ms) {
      auto* r = t.add_item();
      r->set_idx(idx);
      r->set_scene(kDuelEventScene);
      r->set_event_type(evType);
      r->set_event_arg(arg);
      r->set_action_type(action);
      r->set_action_arg(actionArg);
      r->set_delay(ms);
    };
    constexpr int32_t kStart = 11, kGroupOn = 32, kRandom = 51;
    ev(303, kStart, 0, kGroupOn, kDuelCrateGroup, 0);
    ev(304, kStart, 0, kRandom, 5000, 2000);
    ev(305, kRandom, 5000, kRandom, 77, 1500);
    ev(306, kRandom, 77, kRandom, 78, 2500);
    return t.SerializeAsString();
  }
  if (type == 503) {
    Config::SceneNPC t;
    AddLevelProps(t, kDuelEventScene, kDuelCrateGroup, 3.0f);
    return t.SerializeAsString();
  }
  // The arena robots' skills ("ArenaRandSkill" draws them by class): a two-link chain for each
  // class the dev world's robots have, acting as the hero's own skills do.
  if (type == 220) {
    Config::ItemBase t;
    for (auto [idx, cls, name] : kArenaSkills) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_type(6);  // a skill
      row->set_cls(cls);
      row->set_subclass(131);
      row->set_name(name);
    }
    return t.SerializeAsString();
  }
  if (type == 103) {
    Config::AbilityDetail t;
    for (size_t i = 0; i < std::size(kArenaSkills); ++i) {
      auto* row = t.add_item();
      row->set_idx(std::get<0>(kArenaSkills[i]));
      row->set_act_id(i % 2 ? 221 : 220);  // the wave, then the double bolt
      row->set_dam_ref(1);
      row->set_cd_onstart(0.5f);
      row->set_timeout_ellapse(2.5f);
    }
    return t.SerializeAsString();
  }
  if (type == 505) {
    Config::SceneAttr t;
    // The duel's and the arena's winner leave by the arena's success form, the loser by its defeat form.
    for (int32_t cate : {int32_t(Def::SCENE_PVP_DUEL), int32_t(Def::SCENE_PVP_ARENA)}) {
      auto* row = t.add_item();
      row->set_cate(cate);
      row->set_res_pass("UIBattleArenaSucc");
      row->set_res_fail("UIBattleArenaFail");
    }
    return t.SerializeAsString();
  }
  return {};
}

Msg::OperTeam::Res DuelTeams(const Def::RoleTip& a, const Def::RoleTip& b) {
  Msg::OperTeam::Res res;
  res.set_oper(Def::EVENT_TEAM_SYNC);
  int32_t camp = 1;
  for (const Def::RoleTip* m : {&a, &b}) {
    Def::Team* t = res.add_team();
    t->set_id(kDuelDsid * 10 + camp);
    t->set_type(Def::SCENE_PVP_DUEL);
    t->set_camp(camp++);
    *t->mutable_master() = *m;
    *t->add_member() = *m;
  }
  return res;
}

DuelRing DuelRingOf(const Options& o) {
  return o.bDuelEventRing ? DuelRing{kDuelEventScene, kDuelEventDsid} : DuelRing{};
}

Msg::SetEvent::Res DuelMatchEvent(int64_t a, int64_t b, int port, int64_t dsid) {
  Msg::SetEvent::Res res;
  res.set_evt(Def::EVENT_MATCH_SUCCESS);
  res.set_arg_str("127.0.0.1:" + std::to_string(port));
  res.mutable_event()->set_arg_64(dsid);
  res.mutable_event()->set_role_a(a);
  res.mutable_event()->set_role_b(b);
  return res;
}

void SendArenaWinRecords(testnet::TestGameServer& gs, const Def::RoleTip& me) {
  constexpr int32_t kRankArena = 1, kRankSelf = 8192, kArenaRewardMail = 10101, kGold = 501001;
  const int32_t before = SocialRank::kOwnPlace, after = SocialRank::kOwnPlace - 1;
  Msg::LogEvent::Res ev;
  ev.mutable_evt()->set_event(Def::EVENT_RANK_UPDATE_ARENA);
  ev.mutable_evt()->set_role_a(me.id());
  ev.mutable_evt()->set_arg_a(before);
  ev.mutable_evt()->set_arg_b(after);
  gs.Send("Msg.LogEvent.Res", ev);
  Msg::GetRanks::Res own;
  own.set_type(kRankSelf);
  Def::Rank* r = own.add_rank();
  r->set_id(me.id());
  r->set_rid(me.id());
  r->set_type(kRankArena);
  r->set_cur_rank(after);
  r->set_lst_rank(before);
  r->set_top_rank(after);
  *r->mutable_role() = me;
  gs.Send("Msg.GetRanks.Res", own);
  Msg::GetMails::Res mails;
  Def::Mail* m = mails.add_mail();
  m->set_id(9101001);
  m->set_type(kArenaRewardMail);
  m->set_to_id(me.id());
  m->set_title("Arena reward");
  m->set_stamp(static_cast<int32_t>(std::time(nullptr)));
  m->set_expired(static_cast<int32_t>(std::time(nullptr)) + 7 * 24 * 3600);
  m->set_item_idx_a(kGold);
  m->set_item_stack_a(500);
  gs.Send("Msg.GetMails.Res", mails);
}

}  // namespace devservers
