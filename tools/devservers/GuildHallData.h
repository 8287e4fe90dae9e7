#pragma once
// The dev world's guild hall and guild dungeon (with bTownEntry): their scene rows on the hall's
// model with a scene-start line each, one dungeon monster (the cave imp, serial 55001, counter type 12705) standing in the
// dungeon, and the answer to the dungeon fight's request (event 102545), always granted. The
// script side (GuildDungeonCounter) rides with the Lua sources. No items of its own.
#include <cstdint>
#include <string>

#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

class GuildHallState {
 public:
  static constexpr int32_t kHall = 991002, kDungeon = 991003;
  static constexpr int32_t kMonsterSerial = 55001, kMonsterCounter = 12705;
  static constexpr int32_t kEventFight = 102545;
  static bool IsGuildScene(int32_t scene) { return scene == kHall || scene == kDungeon; }
  // Answers a frame about the guild dungeon; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);
};

}  // namespace devservers
