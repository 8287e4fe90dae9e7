#pragma once
// The skill upgrade and preview of the road (with the PVE level, bPVELevel): a helper skill the
// role holds unarmed (so that no fight changes), its item and detail rows (it plays the wave's
// act) and its level-up rows (10 gold a level, up to the role's level + 1), the training dummy
// of the skill preview (NPC class 2031, the imp's model), and the answer a game server gives to
// that skill's level-up (Msg.OperItems.Req, oper 400001: a level up, or `times` levels). Used by
// the game server's loop only.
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

class SkillPopsState {
 public:
  static constexpr int32_t kUpgradeOper = 400001, kDummyClass = 2031, kCostId = 9001, kGoldPerLevel = 10;
  static constexpr int32_t kBagSkill = 335001, kBagSkillAct = 220;

  // Gives the role record the unarmed helper skill (once per role) and keeps it.
  void AddSkill(Def::Role& role);
  // Answers a skill level-up; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  std::map<int64_t, Def::Item> mapSkills;
};

}  // namespace devservers
