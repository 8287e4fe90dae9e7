/*
 * Answers the role's guild and team requests around a single flag, bJoined. Push sends the
 * invitation while the flag is clear; entering the team sets it and leaving clears it, so a later
 * Push invites again. The guild is built from constants at each fetch and keeps no state. Teams
 * start from the same one-member team, to which the role is added.
 */
#include "SocialGuildData.h"

#include "TeamFightData.h"

#include "Msg/OperGuild.pb.h"
#include "Msg/OperTeam.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kEventGuildGet = 102504;
constexpr int32_t kEventTeamEnter = 104002, kEventTeamLeave = 104003, kEventTeamInvite = 104010;
constexpr int32_t kSceneTeamPVE = 50;

Def::RoleTip Tip(int64_t id, const std::string& name, int32_t cls) {
  Def::RoleTip t;
  t.set_id(id);
  t.set_name(name);
  t.set_cls(cls);
  t.set_lvl(kScriptedLevel);
  return t;
}

// The title travels as a counter on the member, not as a field: in the guild below the master gets
// 1 and the role 5.
Def::Member Member(const Def::RoleTip& role, int32_t title) {
  Def::Member m;
  *m.mutable_role() = role;
  auto* c = m.add_counter();
  c->set_type(2031);  // the guild title
  c->set_num(title);
  return m;
}

// The master is also the first member, copied from the field just filled, so the master has to be
// set first.
Def::Team MiraTeam() {
  Def::Team t;
  t.set_id(SocialGuild::kTeam);
  t.set_type(kSceneTeamPVE);
  t.set_ssid(SocialGuild::kTeamStage);
  *t.mutable_master() = Tip(SocialGuild::kMira, kScriptedName, kScriptedClass);
  *t.add_member() = t.master();
  return t;
}
}  // namespace

Def::Team SocialGuild::TeamWith(const Def::RoleTip& member) {
  Def::Team t = MiraTeam();
  *t.add_member() = member;
  return t;
}

void SocialGuild::Push(testnet::TestGameServer& gs) {
  if (bJoined) return;
  Msg::OperTeam::Res invite;
  invite.set_oper(kEventTeamInvite);
  invite.set_role(kMira);
  *invite.add_team() = MiraTeam();
  gs.Send("Msg.OperTeam.Res", invite);
}

bool SocialGuild::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t nRole) {
  if (f.name == "Msg.OperGuild.Req") {
    Msg::OperGuild::Req req;
    // An unreadable request counts as handled, though no reply is sent.
    if (!req.ParseFromString(f.body)) return true;
    Msg::OperGuild::Res res;
    res.set_oper(req.oper());
    // Any other guild operation gets its number echoed back without a guild.
    if (req.oper() == kEventGuildGet) {
      Def::Guild* g = res.mutable_guild();
      g->set_id(kGuild);
      g->set_sid(1);
      g->set_name("Lanternwatch");
      g->set_lvl(2);
      // Set by hand, so it has to agree with the members added below.
      g->set_member_num(2);
      *g->mutable_master() = Tip(kMira, kScriptedName, kScriptedClass);
      *g->add_member() = Member(g->master(), 1);
      *g->add_member() = Member(Tip(nRole, "", 101), 5);
      auto* exp = g->add_counter();
      exp->set_type(2033);
      exp->set_num(1350);
    }
    gs.Send("Msg.OperGuild.Res", res);
    return true;
  }
  if (f.name == "Msg.OperTeam.Req") {
    Msg::OperTeam::Req req;
    if (!req.ParseFromString(f.body)) return true;
    Msg::OperTeam::Res res;
    res.set_oper(req.oper());
    // Both the operation and the team's id must match; entering some other team falls to the last
    // branch and gets no reply.
    if (req.oper() == kEventTeamEnter && req.team().id() == kTeam) {
      bJoined = true;
      Def::Team t = MiraTeam();
      *t.add_member() = Tip(nRole, "", 101);
      *res.add_team() = t;
    } else if (req.oper() == kEventTeamLeave) {
      bJoined = false;
    } else {
      return true;  // nothing else is played
    }
    gs.Send("Msg.OperTeam.Res", res);
    return true;
  }
  return false;
}

}  // namespace devservers
