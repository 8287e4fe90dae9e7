#pragma once
// The scripted second account's friend and mail share on the road back in the town
// (bItemRoad): its friend request and its mail with an attachment, pushed once the role
// stands in the town; the answers to the friend operations and to reading the mail and
// taking its attachment (the item records first, then the mail's new status); and the
// attachment's item row; the friends form's list refresh. Used by the game server's loop only.
#include <cstdint>
#include <string>

#include "DevServers.h"
#include "ScriptedAccount.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class SocialFriends {
 public:
  static constexpr int64_t kPenPal = kScriptedId;
  static constexpr const char* kPenPalName = kScriptedName;
  static constexpr int32_t kCake = 201401, kCakes = 2;
  static constexpr int64_t kRelation = 1, kMail = 1;
  static constexpr int32_t kMailUser = 1000;

  // The friend request and the mail, pushed once the role stands in the town.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a friend or a mail operation; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  int64_t nRole = 0;
  int32_t nMailStatus = 0;
  int32_t nBuddyStatus = 0;
};

}  // namespace devservers
