/*
 * Keeps copies of the role's skill items and moves them between fields on request. Seed must run
 * before Answer, which knows only the items copied there. Each change is made in the copy first
 * and then sent, so the next request builds on it.
 */
#include "SkillChainData.h"

#include "Msg/OperItems.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kSkillArmOper = 200301, kSkillUnarmOper = 200302;
constexpr int32_t kSkillFieldFirst = 6311, kSkillFieldLast = 6325, kSkillFieldHelper = 6100;
constexpr int32_t kSkillFieldRefused = 10500003;  // the item block's "cannot arm there" code

bool IsChainField(int32_t f) { return f >= kSkillFieldFirst && f <= kSkillFieldLast; }
// The fields a save may arm a skill into: the chains' and the helper's.
bool IsArmField(int32_t f) { return IsChainField(f) || f == kSkillFieldHelper; }
}  // namespace

void SkillChainDesk::Seed(Def::Role& role) {
  Def::Item* spare = role.add_item();
  // Id 4 of the role's ten.
  spare->set_id(role.id() * 10 + 4);
  spare->set_idx(kSpareSkill);
  spare->set_role(role.id());
  spare->set_stack(1);
  spare->set_lvl(1);
  Def::Item* helper = role.add_item();
  helper->set_id(role.id() * 1000 + 880);  // apart from the ten and the other road items
  helper->set_idx(kHelperSkill);
  helper->set_role(role.id());
  helper->set_stack(1);
  helper->set_lvl(1);
  // The copies are taken after both skills were added, so these are among them. Clearing first
  // drops the skills of an earlier role.
  mapSkills.clear();
  for (const Def::Item& it : role.item())
    if (IsChainField(it.field()) || it.idx() == kSpareSkill || it.idx() == kHelperSkill) mapSkills[it.id()] = it;
}

bool SkillChainDesk::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.OperItems.Req") return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body)) return false;
  if (req.oper() != kSkillArmOper && req.oper() != kSkillUnarmOper) return false;
  auto held = mapSkills.find(req.id());
  // Wearing other items uses the same oper, so an unknown id is left for another answerer.
  if (held == mapSkills.end()) return false;
  Msg::OperItems::Res res;
  res.set_oper(req.oper());
  if (req.oper() == kSkillUnarmOper) {
    // Field 0 means not armed.
    held->second.set_field(0);
    *res.add_item() = held->second;
  } else if (!IsArmField(req.field())) {
    res.set_code(kSkillFieldRefused);
  } else {
    // One field holds one skill. If another skill sits in 6311 and the spare is armed there, the
    // other goes to field 0 and both records are sent; otherwise the client would not learn of the
    // one put out.
    for (auto& [id, it] : mapSkills)
      if (id != req.id() && it.field() == req.field()) {
        it.set_field(0);
        *res.add_item() = it;
      }
    // Overwriting the field also takes the skill out of the one it held before.
    held->second.set_field(req.field());
    *res.add_item() = held->second;
  }
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
