#pragma once
// The skill upgrade and preview of the road (with the PVE level's skills, bPVELevel): the
// level-up rows of the role's two chain skills (each level one gold piece's worth of 10 gold,
// up to the role's level + 1), the training dummy of the skill preview (NPC class 2031, the
// imp's model), and the answer a game server gives to a skill's level-up (Msg.OperItems.Req,
// oper 400001: the skill a level up, or `times` levels). Used by the game server's loop only.
#include <cstdint>
#include <map>
#include <string>

#include "Def/Item.pb.h"
#include "Def/Role.pb.h"
#include "DevServers.h"

namespace testnet {
class TestGameServer;
struct ClientFrame;
}  // namespace testnet

namespace devservers {

// The rows of a table type, serialised; empty when it adds none.
std::string SkillPopsTable(const Options& o, int32_t type);

class SkillPopsState {
 public:
  static constexpr int32_t kUpgradeOper = 400001, kDummyClass = 2031, kCostId = 9001, kGoldPerLevel = 10;

  // The role's chain skills as the level's role record gives them.
  void Note(const Def::Role& role);
  // Answers a skill level-up; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  std::map<int64_t, Def::Item> mapSkills;
};

}  // namespace devservers
