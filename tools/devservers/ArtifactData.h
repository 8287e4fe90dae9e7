#pragma once
// The artifact rows of the road (with bItemRoad): the Mirror of Dawn, second of the town's
// artifacts, with two levels (the first asks the rune of embers in its first slot), a star
// promotion paid in mirror shards, its skill for both classes and that skill's item; the
// mirror, a shard, a rune and the skill the role holds once in the town; and the answers a
// game server gives to the artifact operations ("Msg.OperItems.Req" 203005 activate: worn in
// its field 2010; 203002 promote: a star for the shards, or with times 1 for premium; 203004
// embed: a bag rune into slot field 2010 + k; 203003 level up: a level, the set runes used) and
// to arming the artifact skill (200301: into the asked slot field). Used by the game server's
// loop.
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

class ArtifactState {
 public:
  static constexpr int32_t kMirror = 310101, kShard = 202301, kEmberRune = 320001, kTideRune = 320002;
  static constexpr int32_t kMirrorSkill = 610101, kSkillGroup = 9101, kMirrorAttr = 7501;
  static constexpr int32_t kMirrorField = 2010, kShardsAStar = 3, kShardPrice = 2;

  // The mirror in the bag, one shard, one rune of embers and the mirror's skill.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a frame about these items; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  Def::Item& _Add(int32_t idx, int32_t stack);
  Def::Item* _Find(int64_t id);
  Def::Item* _FindIdx(int32_t idx, bool inBag);
  std::map<int64_t, Def::Item> mapItems;
  int64_t nRole = 0, nNextId = 0;
};

}  // namespace devservers
