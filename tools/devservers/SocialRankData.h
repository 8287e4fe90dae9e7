#pragma once
// The rank answers of the dev game server: any rank list asked for is a sample top list of
// five places with the role at place 3 (and an arena robot without a card at place 5), the
// role's own ranks answer the combat, arena and world-boss kinds, and the role records of the
// listed players are given when asked for. Used by the game server's loop only.
#include <cstdint>
#include <vector>

#include "Def/Role.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class SocialRank {
 public:
  static constexpr int64_t kRobotId = 100000000000000005;  // the robot base plus its place
  static constexpr int32_t kOwnPlace = 3;

  // Answers "Msg.GetRanks.Req" and "Msg.GetRoles.Req" for the role `roleId` (one of `roles`);
  // false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId,
              const std::vector<Def::Role>& roles);
};

}  // namespace devservers
