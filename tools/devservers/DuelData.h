#pragma once
// The duel of the dev world (with bTeamFight, after the team fight): the two devices' match
// (the duel ring's scene row, the two one-member teams, the match event naming the duel's
// ticking relay) and, read back from both clients' logs, the digest each side reached at
// every sync frame and the result it logged.
#include <cstdint>
#include <map>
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
// The arena the town's arena start asks for (its scene row rides with the duel ring's).
inline constexpr int32_t kArenaScene = 210001;

// The rows of a table type the duel ring and the arena add, serialised; empty when it adds none.
std::string DuelTable(const Options& o, int32_t type);
// The two duel teams: `a` in camp 1, `b` in camp 2.
Msg::OperTeam::Res DuelTeams(const Def::RoleTip& a, const Def::RoleTip& b);
// The matchmaking service's success event for a and b, the duel at 127.0.0.1:port.
Msg::SetEvent::Res DuelMatchEvent(int64_t a, int64_t b, int port);
// The sync-frame digests a client's log holds ("duel digest sync frame K: HEX"), by frame.
std::map<int32_t, std::string> DuelDigestsIn(const std::string& log);
// The last duel result line a client's log holds ("AutoDuel: result ..."), without its
// prefix; empty without one.
std::string DuelResultIn(const std::string& log);
// The log up to the duel's first line: what the team fight left in it.
std::string BeforeDuel(const std::string& log);

// What an arena win brings before its level result, sent to `gs`: the rank change from the
// rank lists' own place to the one above, the role's own records with that arena place as
// its new best, and the arena reward mail.
void SendArenaWinRecords(testnet::TestGameServer& gs, const Def::RoleTip& me);

}  // namespace devservers
