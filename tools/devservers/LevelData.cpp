#include "LevelData.h"

#include "Cfg/ItemBattleTrigger.pb.h"

namespace devservers {

namespace {
constexpr int32_t kCrate = 9001;  // NPC row and act id (its scene-object configuration)
constexpr int32_t kCrateSerial = 10;
constexpr int32_t kCrateGroup = 2;  // not a wave: breaking it clears nothing
constexpr int32_t kCrateAttr = 3;
constexpr int32_t kStarterSword = 101001;
constexpr int32_t kSecondBlow = 1002;  // hit property of the chain's second blow
}  // namespace

void AddLevelProps(Config::SceneNPC& t) {
  auto* row = t.add_item();
  row->set_idx(kCrateSerial);
  row->set_scene(DevServers::kLevelScene);
  row->set_serial(kCrateSerial);
  row->set_group_id(kCrateGroup);
  row->set_npcidx(kCrate);
  row->set_level("1");
  row->set_postype("p");
  row->set_cellx(6.5f);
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

}  // namespace devservers
