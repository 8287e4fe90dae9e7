#pragma once
// The role's skill chains and helper skill as the game server keeps them (with the PVE level's
// skills): a spare starter skill of the road's class ("Spark Step", in no chain) and a helper
// skill ("Ember Ward", not armed) that the skill form may arm, their item, detail and upgrade
// rows in world/skillchain.level; the skill items the current-role answer carries; and the
// answers to arming a skill into a chain field or the helper field 6100 (Msg.OperItems.Req,
// oper 200301: the skill takes the field, a skill already there is put out of it) and to taking
// one out (oper 200302). Frames for other items are left to the other answerers. Used by the
// game server's loop only.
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

class SkillChainDesk {
 public:
  static constexpr int32_t kSpareSkill = 311003;
  static constexpr int32_t kHelperSkill = 335002;

  // Gives the role's record the spare and the helper skill and keeps every skill it then holds.
  void Seed(Def::Role& role);
  // Answers an arm into a chain field or an unarm of a kept skill; false for any other frame.
  bool Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f);

 private:
  std::map<int64_t, Def::Item> mapSkills;
};

}  // namespace devservers
