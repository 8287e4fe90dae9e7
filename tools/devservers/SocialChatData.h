#pragma once
// The chat of the scripted second account in the town: once the role stands there, that
// account says a line on the world channel; the game server hands the role's own chat lines
// back as every receiver gets them, and answers a GM command by running it on the scripted
// account, whose output comes back on the echo channel. Used by the game server's loop only.
#include <cstdint>
#include <string>

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class SocialChat {
 public:
  static constexpr int64_t kSpeaker = 3100;  // the scripted account's role
  static constexpr const char* kSpeakerName = "Wren";
  static constexpr const char* kWorldLine = "anyone up for the imp cave?";

  // The scripted account's world line, once the role stands in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a chat line or a GM command; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  int64_t nRole = 0;
};

}  // namespace devservers
