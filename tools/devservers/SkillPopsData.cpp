#include "SkillPopsData.h"

#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kTopLevel = 60;
constexpr int32_t kHelperSubclass = 135;
constexpr int32_t kSkillsLevelCap = 10500015;  // the item block's "level too high" code
}  // namespace

std::string SkillPopsTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto* row = t.add_item();
    row->set_idx(SkillPopsState::kBagSkill);
    row->set_type(6);  // a skill
    row->set_subclass(kHelperSubclass);
    row->set_name("Guardian Call");
    return t.SerializeAsString();
  }
  if (type == 103) {
    Config::AbilityDetail t;
    auto* row = t.add_item();
    row->set_idx(SkillPopsState::kBagSkill);
    row->set_act_id(SkillPopsState::kBagSkillAct);
    row->set_dam_ref(1);
    return t.SerializeAsString();
  }
  if (type == 106) {
    Config::AbilityUpgrade t;
    auto* row = t.add_item();
    row->set_idx(SkillPopsState::kBagSkill);
    row->set_role_lvl(1);
    row->set_init_lvl(0);
    row->set_inc_lvl(1);
    row->set_cost_id(SkillPopsState::kCostId);
    return t.SerializeAsString();
  }
  if (type == 107) {
    Config::AbilityCost t;
    for (int32_t lvl = 1; lvl < kTopLevel; ++lvl) {
      auto* row = t.add_item();
      row->set_idx(SkillPopsState::kCostId);
      row->set_lvl(lvl);
      row->set_item_id(DevServers::kGold);
      row->set_item_num(SkillPopsState::kGoldPerLevel);
    }
    return t.SerializeAsString();
  }
  if (type == 414) {
    Config::RoleNPC t;
    auto* row = t.add_item();
    row->set_idx(SkillPopsState::kDummyClass);
    row->set_type("2");
    row->set_model("60011");
    row->set_name("Training Dummy");
    row->set_attr(1);
    row->set_actid(601);
    return t.SerializeAsString();
  }
  return {};
}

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
  const int32_t levels = req.times() > 0 ? req.times() : req.num();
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
