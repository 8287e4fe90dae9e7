#include "LevelData.h"

#include "Cfg/AbilityChainCD.pb.h"
#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/ItemBattleTrigger.pb.h"

namespace devservers {

namespace {
constexpr int32_t kCrate = 9001;  // NPC row and act id (its scene-object configuration)
constexpr int32_t kCrateSerial = 10;
constexpr int32_t kCrateGroup = 2;  // not a wave: breaking it clears nothing
constexpr int32_t kCrateAttr = 3;
constexpr int32_t kStarterSword = 101001;
constexpr int32_t kSecondBlow = 1002;  // hit property of the chain's second blow
constexpr int32_t kWave = 311001, kDoubleBolt = 311002;  // the skills, in chain order
constexpr int32_t kCombinable = 131;                     // their subclass
constexpr int32_t kFirstCombinableField = 6311;
constexpr int32_t kRoadHeroClass = 101;  // the road's role, the first candidate
}  // namespace

void AddLevelProps(Config::SceneNPC& t) { AddLevelProps(t, DevServers::kLevelScene, kCrateGroup, 6.5f); }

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

void AddLevelPropRoles(Config::RoleNPC& t) {
  auto* row = t.add_item();
  row->set_idx(kCrate);
  row->set_type("obj");
  row->set_model("Crate");
  row->set_name("Crate");
  row->set_attr(kCrateAttr);
  row->set_actid(kCrate);
}

void AddLevelPropEvents(Config::SceneEvent& t, int32_t nFirstIdx) {
  auto* row = t.add_item();
  row->set_idx(nFirstIdx);
  row->set_scene(DevServers::kLevelScene);
  row->set_event_type(11);   // scene start
  row->set_action_type(32);  // its group stands
  row->set_action_arg(kCrateGroup);
}

void AddLevelAttrCalcs(const Options& o, Config::RoleAttrCalc& t) {
  const float behit = o.bStrongMonsters ? 0.05f : 5.0f;
  auto row = [&](int32_t idx, float killc, float behitc) {
    auto* c = t.add_item();
    c->set_idx(idx);
    c->set_level(1);
    c->set_killc(killc);
    c->set_behitc(behitc);
    c->set_skdam(1);
  };
  row(1, 20, behit);         // the imps
  row(2, 25, behit);         // the chief
  row(kCrateAttr, 0.1f, 5);  // three blows
}

std::string LevelTriggerTable() {
  Config::ItemBattleTrigger t;
  auto* row = t.add_item();
  row->set_idx(kStarterSword);
  row->set_type_1(11);  // a landed hit
  row->set_cond_1(kSecondBlow);
  row->set_ustate_1("1,6,1,1");  // fury for 6 s, strength 1, always
  return t.SerializeAsString();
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

void AddLevelSkillItems(Config::ItemBase& t) {
  for (auto [idx, name] : {std::pair{kWave, "Pulling Wave"}, std::pair{kDoubleBolt, "Double Bolt"}}) {
    auto* row = t.add_item();
    row->set_idx(idx);
    row->set_type(6);  // a skill
    row->set_subclass(kCombinable);
    row->set_name(name);
    row->set_cls(kRoadHeroClass);  // the skill form lists the skills of the role's class
  }
}

std::string LevelSkillDetailTable() {
  Config::AbilityDetail t;
  for (auto [idx, act] : {std::pair{kWave, 220}, std::pair{kDoubleBolt, 221}}) {
    auto* row = t.add_item();
    row->set_idx(idx);
    row->set_act_id(act);
    row->set_dam_ref(1);
    row->set_cd_onstart(0.5f);       // before the next link may be pressed
    row->set_timeout_ellapse(2.5f);  // the next link's window
    if (idx == kWave) row->set_pet_act(DevServers::kPetAct);  // the wave brings a worn pet in
  }
  return t.SerializeAsString();
}

std::string LevelSkillChainCDTable() {
  Config::AbilityChainCD t;
  auto* row = t.add_item();
  row->set_type(kCombinable);
  row->set_len(2);  // after the chain's second link
  row->set_cd(3);
  return t.SerializeAsString();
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
