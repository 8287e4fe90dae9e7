#pragma once
// The weapon development rows of the road (with bItemRoad), on the upgraded blade of
// WeaponData: its refine and awaken rows, a rank-6 member of its family to transform into,
// the wash stones with their random-attribute range (the shop's catalogue stays the shop's), two copies of the blade
// and one of the rank-6 blade, and their materials (given with the blade's upgrade); and the answers a game server gives to a
// refine (203103: one level, the copies spent), an awaken (200207: one level), a wash (200230:
// a rolled attack, then 200231 keeps or 200232 drops it) and a transform (203104: the record
// becomes the target). Used by the game server's loop.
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

class WeaponState;

class WeaponDevelopState {
 public:
  static constexpr int32_t kBladeSix = 101552;  // the rank-6 member of the upgraded blade's family
  static constexpr int32_t kRefineOre = 202011, kAwakenCrystal = 202012, kTransformScroll = 202013;
  static constexpr int32_t kWashStoneLow = 221001, kWashStone = 221045;

  // The role in the town; the copies of the blades, the materials and two wash stones follow
  // with the blade's upgrade request.
  void Push(testnet::TestGameServer& gs, int64_t roleId);
  // Answers a frame about the worn blade's development; false for any other frame. The worn
  // record is taken over from `weapons` at the first request.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const WeaponState& weapons);

 private:
  Def::Item& _Add(int32_t idx, int32_t stack);
  Def::Item* _OfIndex(int32_t idx);
  bool _Pay(int32_t idx, int32_t num, Msg::OperItems::Res& res);
  void _Give(testnet::TestGameServer& gs);
  std::map<int64_t, Def::Item> mapItems;
  Def::Item mWorn;
  bool bHaveWorn = false, bGiven = false;
  int32_t nRolled = 0, nBefore = 0, nWashes = 0;
  int64_t nRole = 0, nNextId = 0;
};

}  // namespace devservers
