#include "MatchData.h"

#include "DevServers.h"
#include "ScriptedAccount.h"
#include "SocialGuildData.h"
#include "Def/Common.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperTeam.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kModeRuling = 1, kModeDuel = 21;
}  // namespace

Def::Team MatchRooms::RoomFor(int32_t type, const Def::RoleTip& me) {
  Def::Team t;
  if (type == Def::SCENE_PVE_NORMAL_T) {
    t.set_id(kTeamRoom);
    t.set_type(type);
    t.set_ssid(SocialGuild::kTeamStage);
    *t.mutable_master() = me;
    *t.add_member() = me;
    Def::RoleTip* mira = t.add_member();
    mira->set_id(kScriptedId);
    mira->set_name(kScriptedName);
    mira->set_cls(kScriptedClass);
    mira->set_lvl(kScriptedLevel);
    mira->set_combat(900);
  } else if (type == Def::SCENE_PVP_DUEL) {
    t.set_id(kDuelRoom);
    t.set_type(type);
    t.set_camp(1);
    *t.mutable_master() = me;
    *t.add_member() = me;
  }
  return t;
}

Msg::SetEvent::Res MatchRooms::MatchedEvent(const Def::RoleTip& me) {
  Msg::SetEvent::Res ev;
  ev.set_evt(Def::EVENT_MATCH_SUCCESS);
  ev.set_arg_str("127.0.0.1:" + std::to_string(MatchRooms::kDuelPort));
  ev.mutable_event()->set_arg_64(MatchRooms::kDuelSceneOfMatch);
  ev.mutable_event()->set_role_a(me.id());
  ev.mutable_event()->set_role_b(kScriptedId);
  return ev;
}

bool MatchRooms::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const Def::RoleTip& me) {
  if (f.name == "Msg.OperTeam.Req") {
    Msg::OperTeam::Req req;
    if (!req.ParseFromString(f.body)) return false;
    Msg::OperTeam::Res res;
    res.set_oper(req.oper());
    if (req.oper() == Def::EVENT_TEAM_MATCH_PUSH) {
      const Def::Team room = RoomFor(req.team().type(), me);
      if (room.id() == 0) return false;
      // The room is made at once: the answer is its creation.
      res.set_oper(Def::EVENT_TEAM_CREATE);
      *res.add_team() = room;
    } else if (req.oper() == Def::EVENT_TEAM_LEAVE && (req.team().id() == kTeamRoom || req.team().id() == kDuelRoom)) {
      // Left: no team holds the role any more.
    } else {
      return false;
    }
    gs.Send("Msg.OperTeam.Res", res);
    return true;
  }
  if (f.name == "Msg.MatchMaking.Req") {
    Msg::MatchMaking::Req req;
    if (!req.ParseFromString(f.body) || (req.mode() != kModeDuel && req.mode() != kModeRuling)) return false;
    Msg::MatchMaking::Res res;
    res.set_eta(3);
    gs.Send("Msg.MatchMaking.Res", res);
    if (req.mode() == kModeDuel && req.event() == Def::EVENT_MATCH_PUSH) gs.Send("Msg.SetEvent.Res", MatchedEvent(me));
    return true;
  }
  return false;
}

}  // namespace devservers
