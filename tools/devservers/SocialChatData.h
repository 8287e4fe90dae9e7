#pragma once
// The chat of the scripted second account in the town: once the role stands there, that
// account says a line on the world channel, and a GM command is answered by running it on the
// scripted account, whose output comes back on the echo channel. (The role's own lines come
// back through the world's relay, as every receiver gets them.) Used by the game server's
// loop only.
#include <cstdint>
#include <string>

#include "ScriptedAccount.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class SocialChat {
 public:
  static constexpr const char* kWorldLine = "anyone up for the imp cave?";

  // The scripted account's world line, once the role stands in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a GM command; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);
};

}  // namespace devservers
