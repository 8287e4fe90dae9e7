#include "DuelData.h"

#include <charconv>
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
#include "TeamFightData.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr const char* kDuelDigestMark = "duel digest sync frame ";
constexpr const char* kDuelResultMark = "AutoDuel: result ";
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
    // The duel's and the arena's winner leave by the arena's success form.
    for (int32_t cate : {int32_t(Def::SCENE_PVP_DUEL), int32_t(Def::SCENE_PVP_ARENA)}) {
      auto* row = t.add_item();
      row->set_cate(cate);
      row->set_res_pass("UIBattleArenaSucc");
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

Msg::SetEvent::Res DuelMatchEvent(int64_t a, int64_t b, int port) {
  Msg::SetEvent::Res res;
  res.set_evt(Def::EVENT_MATCH_SUCCESS);
  res.set_arg_str("127.0.0.1:" + std::to_string(port));
  res.mutable_event()->set_arg_64(kDuelDsid);
  res.mutable_event()->set_role_a(a);
  res.mutable_event()->set_role_b(b);
  return res;
}

std::map<int32_t, std::string> DuelDigestsIn(const std::string& log) {
  std::map<int32_t, std::string> out;
  const std::string mark = kDuelDigestMark;
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const char* p = log.data() + at + mark.size();
    const char* end = log.data() + log.size();
    int32_t frame = 0;
    const auto [q, ec] = std::from_chars(p, end, frame);
    if (ec != std::errc()) continue;
    std::string hex = DigestAt(log, static_cast<size_t>(q - log.data()));
    if (!hex.empty()) out[frame] = std::move(hex);
  }
  return out;
}

std::string DuelResultIn(const std::string& log) {
  const std::string mark = kDuelResultMark;
  const size_t at = log.rfind(mark);
  if (at == std::string::npos) return {};
  const size_t eol = log.find('\n', at);
  std::string line = log.substr(at + mark.size(), eol == std::string::npos ? std::string::npos : eol - at - mark.size());
  // The log file closes each entry's bracket.
  while (!line.empty() && (line.back() == ']' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string BeforeDuel(const std::string& log) {
  const size_t at = log.find("AutoDuel: ");
  return at == std::string::npos ? log : log.substr(0, at);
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
