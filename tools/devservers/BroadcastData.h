#pragma once
// The dev world's system broadcasts: once the role stands in the town, two pop-up lines on the
// system pop-up channel, which the client's marquee plays one after the other. Used by the
// game server's loop only.
namespace testnet {
class TestGameServer;
}  // namespace testnet

namespace devservers {

class SystemBroadcasts {
 public:
  static constexpr const char* kFirst = "The loopback realm welcomes its heroes";
  static constexpr const char* kSecond = "The imp cave's chief has been sighted";

  void Push(testnet::TestGameServer& gs);
};

}  // namespace devservers
