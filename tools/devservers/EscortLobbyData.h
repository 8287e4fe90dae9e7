#pragma once
// The dev world's escort lobby (with bTownEntry): the lobby's scene row 991004 (the packaged
// town model), the carts' quest rows of every section band (a 600 s escort and a 40 s one), and
// the carts of three strangers of the band the role last asked to enter: one quick cart that
// crosses the lobby within a short visit, two slow ones. Answers the escort-event list and the
// strangers' role records; hears (never answers) the section counter set before the entry.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class EscortLobbyState {
 public:
  static constexpr int32_t kLobbyScene = 991004;
  static constexpr int64_t kFirstCarter = 4500001;
  static constexpr int kCarters = 3;

  // Answers a frame of the escort lobby; false for any other frame (the section counter is
  // only heard).
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  int32_t nBand = 0;
};

}  // namespace devservers
