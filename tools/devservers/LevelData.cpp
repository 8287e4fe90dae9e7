#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kWave = 311001, kDoubleBolt = 311002;  // the skills, in chain order
constexpr int32_t kFirstCombinableField = 6311;
}  // namespace

void AddLevelSkills(Def::Role& role) {
  int32_t field = kFirstCombinableField;
  for (int32_t idx : {kWave, kDoubleBolt}) {
    Def::Item* it = role.add_item();
    // Ids 1 to 3 of the role's ten are its sword, its quest and the town's draught.
    it->set_id(role.id() * 10 + 5 + (field - kFirstCombinableField));
    it->set_idx(idx);
    it->set_role(role.id());
    it->set_stack(1);
    it->set_lvl(1);
    it->set_field(field++);
  }
}

}  // namespace devservers
