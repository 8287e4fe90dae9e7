#pragma once
// The title rows of the road (with bItemRoad): three titles of two kinds with their level-1
// attributes; the titles the role holds and the one it shows once in the town; and the answer
// a game server gives to a show-title request ("Msg.OperItems.Req" 200312: the shown-title
// counter set to the held title's idx, or refused for a title the role lacks). Used by the
// game server's loop.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class TitleState {
 public:
  static constexpr int32_t kNovice = 942011, kVeteran = 942012, kRose = 942021;
  static constexpr int32_t kCounterTitle = 10000102, kSetTitleOper = 200312;

  // The held titles and the shown one.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a show-title request; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  std::map<int64_t, Def::Item> mapItems;
  int64_t nRole = 0;
};

}  // namespace devservers
