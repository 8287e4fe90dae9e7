/*
 * Keeps the upgradable skill by item id and raises its level on request. AddSkill creates it and
 * copies it into the role record, and Answer changes the kept copy, so a later AddSkill hands out
 * the level reached.
 */
#include "SkillPopsData.h"

#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kTopLevel = 60;
constexpr int32_t kSkillsLevelCap = 10500015;  // the item block's "level too high" code
}  // namespace

void SkillPopsState::AddSkill(Def::Role& role) {
  // Ids from 700 on of the role's thousand: the pet's road keeps below.
  const int64_t id = role.id() * 1000 + 700;
  auto held = mapSkills.find(id);
  if (held == mapSkills.end()) {
    Def::Item it;
    it.set_id(id);
    it.set_idx(kBagSkill);
    it.set_role(role.id());
    it.set_stack(1);
    it.set_lvl(1);
    held = mapSkills.emplace(id, it).first;
  }
  *role.add_item() = held->second;
}

bool SkillPopsState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body) || req.oper() != kUpgradeOper) return false;
  Msg::OperItems::Res res;
  res.set_oper(kUpgradeOper);
  auto held = mapSkills.find(req.id());
  // A times above 0 takes precedence over num.
  const int32_t levels = req.times() > 0 ? req.times() : req.num();
  // One request may bring 1 to 5 levels and may reach 60 but not pass it: from 58, two levels are
  // granted and three refused. An id that is not held gets the same code.
  if (held == mapSkills.end() || levels < 1 || levels > 5 || held->second.lvl() + levels > kTopLevel) {
    res.set_code(kSkillsLevelCap);
  } else {
    held->second.set_lvl(held->second.lvl() + levels);
    *res.add_item() = held->second;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
