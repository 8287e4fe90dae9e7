#pragma once
// The dev world's guild war and monuments (with the town road, bItemRoad): four forts on the
// scene table (category 96, serial numbers 1 to 4), the first held between wars by the role's
// guild; each fort's guild ranking; matches for the forts' modes answered with a wait; one
// monument goal (the tower, goal 7) whose first achiever is Mira and whose reward mail waits
// in the role's mailbox until it is taken. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class GuildWarState {
 public:
  static constexpr int32_t kFortScene = 961001;  // forts 961001..961004
  static constexpr int32_t kMonumentType = 2, kMonumentGroup = 7;
  static constexpr int64_t kMonumentMail = 85007;

  // The winners' variables and the monument's reward mail, at the role's first town arrival.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a fort ranking, a fort match, the monument mail's take or Mira's role card; false
  // for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, int64_t roleId);

 private:
  int32_t nMailStatus = 0;
};

}  // namespace devservers
