#pragma once
// The dev world's elite stage and the mate for it (with bPVELevel): the first elite chapter with
// one stage on the cave's map (open once the PVE level is passed, an imp at its start, three
// free entries a day), a friend request of a level 18 role pushed with the town's road (after the
// road's own request), its acceptance (which opens the friends feature, above the road's level),
// and the answer to the mate invitation (event 103901): the
// event's answer, then the friend's role record. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "support/TestGameServer.h"

namespace devservers {

inline constexpr int32_t kEliteChapter = 1101;  // the first elite chapter
inline constexpr int32_t kEliteStage = 112001;

class MateFriend {
 public:
  static constexpr int64_t kMate = 7502, kRelation = 7501;
  static constexpr const char* kMateName = "Wren";
  static constexpr int32_t kMateLevel = 18;

  // The friend request, pushed once the role stands in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers the acceptance of the request and the mate invitation; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  int64_t nRole = 0;
};

}  // namespace devservers
