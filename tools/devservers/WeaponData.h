#pragma once
// The weapon rows of the road (with bItemRoad): the worn starter record becomes a rank-5
// level-40 sword (same name and model) with one extra attribute, a level-50 sword of the same
// rank is its upgrade, a spare sword waits in the bag, with the strengthen, extra strengthen and upgrade steps and
// their materials; and the answers a game server gives to a weapon strengthen (203101: a
// level, and the fourth cost too with type 3), an extra strengthen (203102: the attribute's
// level), an upgrade (203105: the record becomes the target) and a recycle (200212: the items
// leave the bag). Used by the game server's loop.
#include <cstdint>
#include <map>
#include <string>

#include "DevServers.h"
#include "Def/Item.pb.h"
#include "Msg/OperItems.pb.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class WeaponState {
 public:
  static constexpr int32_t kBlade = 101541, kBladeUp = 101551, kSpare = 101542;
  static constexpr int32_t kOre = 202002, kCrystal = 202003, kExOre = 202004, kStarOre = 202005;
  static constexpr int32_t kGroup = 7601, kAttr = 7602, kTopLevel = 5, kExtraType = 2;

  // The worn blade (the role's starter record) and the bag's spare blade and materials.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a frame about these items; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);
  // The worn blade's record as this server holds it.
  const Def::Item* Worn() const;

 private:
  Def::Item& _Add(int32_t idx, int32_t stack);
  Def::Item* _Find(int64_t id);
  Def::Item* _OfIndex(int32_t idx);
  // Takes `num` of `idx`; false (nothing taken) when the bag holds fewer.
  bool _Pay(int32_t idx, int32_t num, Msg::OperItems::Res& res);
  std::map<int64_t, Def::Item> mapItems;
  int64_t nRole = 0, nNextId = 0, nWornId = 0;
};

}  // namespace devservers
