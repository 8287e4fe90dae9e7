#include "SkillPopsData.h"

#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kChainSkills[] = {311001, 311002};
constexpr int32_t kTopLevel = 60;
constexpr int32_t kSkillsLevelCap = 10500015;  // the item block's "level too high" code
}  // namespace

std::string SkillPopsTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  if (type == 106) {
    Config::AbilityUpgrade t;
    for (int32_t idx : kChainSkills) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_role_lvl(1);
      row->set_init_lvl(0);
      row->set_inc_lvl(1);
      row->set_cost_id(SkillPopsState::kCostId);
    }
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

void SkillPopsState::Note(const Def::Role& role) {
  for (const Def::Item& it : role.item())
    for (int32_t idx : kChainSkills)
      if (it.idx() == idx) mapSkills[it.id()] = it;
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
