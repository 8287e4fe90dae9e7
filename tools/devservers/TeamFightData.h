#pragma once
// The team fight of the dev world (with bTeamFight): the team stage's dungeon (its scene row's
// model and star conditions, two imps in group 1, then the chief in group 99 once they fell);
// the packaged configuration bundle offered again as an update, its client settings naming the
// battle-sync relay's port, as a server points its clients at another battle server; and the
// outcome digest each client logs at the fight's end, read back from its log.
#include <cstdint>
#include <optional>
#include <string>

#include "Cfg/SceneBase.pb.h"
#include "Msg/GetItems.pb.h"
#include "DevServers.h"

namespace devservers {

inline constexpr int64_t kTeamFightDsid = 9101001;

// The team stage's row as the team family lists it: with bTeamFight it gets its map and stars.
void FillTeamStageRow(const Options& o, Config::SceneBase::Item& row);
// The enciphered configuration bundle `conf` with the battle link's port set in its client
// settings; nullopt when it cannot be read.
std::optional<std::string> ConfWithBattlePort(const std::string& conf, int nPort);
// The last outcome digest a client's log holds ("battle outcome digest at frame N: HEX"),
// its sixteen hex digits; empty without one.
std::string OutcomeDigestIn(const std::string& log);
// The pushed item change that brings a turned card's item on the team's result form: a new weapon,
// its record numbered by the role's flips so far.
Msg::GetItems::Res TeamFlipReward(int64_t roleId, int32_t nFlip);
// The sixteen hex digits right after ": " at `at` in a log; empty when they are not there.
std::string DigestAt(const std::string& log, size_t at);
// How many per-frame digests a client's log holds.
int FrameDigestsIn(const std::string& log);

}  // namespace devservers
