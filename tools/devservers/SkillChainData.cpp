#include "SkillChainData.h"

#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kSkillArmOper = 200301, kSkillUnarmOper = 200302;
constexpr int32_t kSkillFieldFirst = 6311, kSkillFieldLast = 6325;
constexpr int32_t kSkillFieldRefused = 10500003;  // the item block's "cannot arm there" code
constexpr int32_t kSkillItemType = 6, kSkillStarter = 131, kSkillRoadClass = 101;
constexpr int32_t kSkillSpareAct = 220;

bool IsChainField(int32_t f) { return f >= kSkillFieldFirst && f <= kSkillFieldLast; }
}  // namespace

std::string SkillChainTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  if (type == 220) {
    Config::ItemBase t;
    auto* row = t.add_item();
    row->set_idx(SkillChainDesk::kSpareSkill);
    row->set_type(kSkillItemType);
    row->set_subclass(kSkillStarter);
    row->set_cls(kSkillRoadClass);
    row->set_name("Spark Step");
    return t.SerializeAsString();
  }
  // Its detail: the wave's act, so that the skill reads like the level's.
  if (type == 103) {
    Config::AbilityDetail t;
    auto* row = t.add_item();
    row->set_idx(SkillChainDesk::kSpareSkill);
    row->set_act_id(kSkillSpareAct);
    row->set_dam_ref(1);
    return t.SerializeAsString();
  }
  if (type == 106) {
    Config::AbilityUpgrade t;
    auto* row = t.add_item();
    row->set_idx(SkillChainDesk::kSpareSkill);
    row->set_role_lvl(1);
    row->set_init_lvl(1);
    return t.SerializeAsString();
  }
  return {};
}

void SkillChainDesk::Seed(Def::Role& role) {
  Def::Item* spare = role.add_item();
  // Id 4 of the role's ten.
  spare->set_id(role.id() * 10 + 4);
  spare->set_idx(kSpareSkill);
  spare->set_role(role.id());
  spare->set_stack(1);
  spare->set_lvl(1);
  mapSkills.clear();
  for (const Def::Item& it : role.item())
    if (IsChainField(it.field()) || it.idx() == kSpareSkill) mapSkills[it.id()] = it;
}

bool SkillChainDesk::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body)) return false;
  if (req.oper() != kSkillArmOper && req.oper() != kSkillUnarmOper) return false;
  auto held = mapSkills.find(req.id());
  if (held == mapSkills.end()) return false;
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  if (req.oper() == kSkillUnarmOper) {
    held->second.set_field(0);
    *res.add_item() = held->second;
  } else if (!IsChainField(req.field())) {
    res.set_code(kSkillFieldRefused);
  } else {
    for (auto& [id, it] : mapSkills)
      if (id != req.id() && it.field() == req.field()) {
        it.set_field(0);
        *res.add_item() = it;
      }
    held->second.set_field(req.field());
    *res.add_item() = held->second;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
