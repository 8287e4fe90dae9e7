#pragma once
// The duel of the dev world (with bTeamFight, after the team fight): the two devices' match
// (the two one-member teams, the match event naming the duel's ticking relay) and the ring of
// chance. The rings' and the arena's rows are in world/duel.level.teamfight; the two logs are
// judged in RunVerdict.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/RoleTip.pb.h"
#include "Def/Team.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/SetEvent.pb.h"

namespace testnet {
class TestGameServer;
}  // namespace testnet

namespace devservers {

inline constexpr int32_t kDuelScene = 930001;
inline constexpr int64_t kDuelDsid = 9301001;
// The ring of chance: its scene events draw from the fight's random a few seconds into the
// fight, one of them with even odds, and a crate stands between the entrances.
inline constexpr int32_t kDuelEventScene = 930002;
inline constexpr int64_t kDuelEventDsid = 9302001;

// The ring the duel is fought in, with the fight's dsid.
struct DuelRing {
  int32_t scene = kDuelScene;
  int64_t dsid = kDuelDsid;
};
DuelRing DuelRingOf(const Options& o);
// The arena the town's arena start asks for (its scene row rides with the duel ring's).
inline constexpr int32_t kArenaScene = 210001;

// The two duel teams: `a` in camp 1, `b` in camp 2.
Msg::OperTeam::Res DuelTeams(const Def::RoleTip& a, const Def::RoleTip& b);
// The matchmaking service's success event for a and b, the duel `dsid` at 127.0.0.1:port.
Msg::SetEvent::Res DuelMatchEvent(int64_t a, int64_t b, int port, int64_t dsid = kDuelDsid);
// What an arena win brings before its level result, sent to `gs`: the rank change from the
// rank lists' own place to the one above, the role's own records with that arena place as
// its new best, and the arena reward mail.
void SendArenaWinRecords(testnet::TestGameServer& gs, const Def::RoleTip& me);

}  // namespace devservers
