/*
 * Builds the protocol messages that set up a duel and that follow an arena win. The duel functions
 * only fill and return a message, leaving the sending to the caller, while the arena one sends its
 * three itself, in order. No state is kept between calls.
 */
#include "DuelData.h"

#include <ctime>

#include "Def/Common.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/LogEvent.pb.h"
#include "SocialRankData.h"
#include "TeamFightData.h"
#include "support/TestGameServer.h"

namespace devservers {

Msg::OperTeam::Res DuelTeams(const Def::RoleTip& a, const Def::RoleTip& b) {
  Msg::OperTeam::Res res;
  res.set_oper(Def::EVENT_TEAM_SYNC);
  int32_t camp = 1;
  for (const Def::RoleTip* m : {&a, &b}) {
    Def::Team* t = res.add_team();
    // Must read camp before the increment below: the ids come out as 93010011 for a and 93010012
    // for b, whichever ring is used.
    t->set_id(kDuelDsid * 10 + camp);
    t->set_type(Def::SCENE_PVP_DUEL);
    t->set_camp(camp++);
    *t->mutable_master() = *m;
    *t->add_member() = *m;
  }
  return res;
}

DuelRing DuelRingOf(const Options& o) {
  // The plain ring comes from the struct's defaults, so scene and dsid switch as a pair.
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
  // A smaller number is a higher place, so the win subtracts one.
  const int32_t before = SocialRank::kOwnPlace, after = SocialRank::kOwnPlace - 1;
  Msg::LogEvent::Res ev;
  ev.mutable_evt()->set_event(Def::EVENT_RANK_UPDATE_ARENA);
  ev.mutable_evt()->set_role_a(me.id());
  ev.mutable_evt()->set_arg_a(before);
  ev.mutable_evt()->set_arg_b(after);
  gs.Send("Msg.LogEvent.Res", ev);
  Msg::GetRanks::Res own;
  // The answer is typed as own records; the row inside carries the arena's type.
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
  // Expires 604800 seconds, seven days, after the stamp.
  m->set_expired(static_cast<int32_t>(std::time(nullptr)) + 7 * 24 * 3600);
  m->set_item_idx_a(kGold);
  m->set_item_stack_a(500);
  gs.Send("Msg.GetMails.Res", mails);
}

}  // namespace devservers
