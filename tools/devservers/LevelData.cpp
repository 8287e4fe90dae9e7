#include "LevelData.h"

namespace devservers {

namespace {
constexpr int32_t kCrate = 9001;  // NPC row and act id (its scene-object configuration)
constexpr int32_t kCrateSerial = 10;
constexpr int32_t kWave = 311001, kDoubleBolt = 311002;  // the skills, in chain order
constexpr int32_t kFirstCombinableField = 6311;
}  // namespace

void AddLevelProps(Config::SceneNPC& t, int32_t scene, int32_t group, float x) {
  auto* row = t.add_item();
  // Row ids are unique over the table: another scene's crate takes its scene's.
  row->set_idx(scene == DevServers::kLevelScene ? kCrateSerial : scene);
  row->set_scene(scene);
  row->set_serial(kCrateSerial);
  row->set_group_id(group);
  row->set_npcidx(kCrate);
  row->set_level("1");
  row->set_postype("p");
  row->set_cellx(x);
  row->set_cellz(0);
}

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

void AddStageNPC(Config::SceneNPC& t, int32_t idx, int32_t scene, int32_t serial, int32_t group, int32_t npcidx,
                 float x) {
  auto* row = t.add_item();
  row->set_idx(idx);
  row->set_scene(scene);
  row->set_serial(serial);
  row->set_group_id(group);
  row->set_npcidx(npcidx);
  row->set_level("1");
  row->set_postype("p");
  row->set_cellx(x);
  row->set_cellz(0);
  row->set_face(1);
  row->set_ai("m_melee");
  // The spawn-in sequences of the shipped "BornEffect" text.
  row->set_borneff(npcidx == DevServers::kBoss ? "born_chief" : "born01");
}

}  // namespace devservers
