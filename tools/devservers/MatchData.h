#pragma once
// The dev world's matchmaking rooms (with the item road): a team match asked for the team
// stage or the athletics duel makes a room led by the role (the team stage's with Mira in it),
// a leave of such a room empties the role's teams, and the athletics and ruling queues answer
// their joins and leaves; an athletics join is matched at once with the duel's address. The
// team room's daily limit rides with the counter table.
#include <cstdint>
#include <string>

#include "Def/RoleTip.pb.h"
#include "Def/Team.pb.h"
#include "Msg/SetEvent.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

struct Options;

class MatchRooms {
 public:
  static constexpr int64_t kTeamRoom = 9201, kDuelRoom = 9202;
  static constexpr int32_t kDuelPort = 12012;
  static constexpr int32_t kDuelSceneOfMatch = 930001;

  // The room a team match for `type` makes for `me`: none (id 0) for a type it has none of.
  static Def::Team RoomFor(int32_t type, const Def::RoleTip& me);
  // The athletics success event for `me`: the duel at 127.0.0.1:kDuelPort.
  static Msg::SetEvent::Res MatchedEvent(const Def::RoleTip& me);
  // Answers a team match, a leave of one of these rooms, or a join or leave of the athletics
  // or ruling queue; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const Def::RoleTip& me);
};

}  // namespace devservers
