#pragma once
// The scripted second account's team and the role's guild (with the town road, bItemRoad):
// Mira, standing in the town, invites the role to her team stage at each arrival until the
// role has joined; the role's guild fetch is answered with the sample guild, Mira its master
// and the role a member; an accepted invitation is answered with Mira's team, the role in it,
// and a leave with no team. The team stage's scene row and the guild level table ride with
// the tables. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "Def/Team.pb.h"
#include "ScriptedAccount.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class SocialGuild {
 public:
  static constexpr int64_t kMira = kScriptedId;
  static constexpr int64_t kGuild = 8801, kTeam = 9101;
  static constexpr int32_t kTeamStage = 102501;

  // Mira's team with the role `member` in it.
  static Def::Team TeamWith(const Def::RoleTip& member);
  // The invitation, at each arrival of the role in the town until it joined.
  // (Every mode asks for the roles around it; outside the town the client drops it.)
  void Push(testnet::TestGameServer& gs);
  // Answers a guild or team request of the role; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId);

 private:
  bool bJoined = false;
};

}  // namespace devservers
