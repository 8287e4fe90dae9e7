#include "TownData.h"

#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kEventSceneStart = 11;
constexpr int32_t kEventGroupOn = 32;
constexpr int32_t kTownFolk = 1;         // the townsfolk's spawn group
constexpr int32_t kEventItemUse = 200103;
}  // namespace

std::string TownTable(const Options& o, int32_t type) {
  if (!o.bTownEntry) return {};
  // The townsfolk stand up when the role arrives.
  if (type == 502) {
    Config::SceneEvent t;
    auto* row = t.add_item();
    row->set_idx(10);
    row->set_scene(DevServers::kTownScene);
    row->set_event_type(kEventSceneStart);
    row->set_action_type(kEventGroupOn);
    row->set_action_arg(kTownFolk);
    return t.SerializeAsString();
  }
  // The elder west of the entrance, looking away until the town greets the role; the smith on
  // the way to the cave portal.
  if (type == 503) {
    Config::SceneNPC t;
    auto npc = [&](int32_t serial, int32_t npcidx, float x, float z, int32_t face) {
      auto* row = t.add_item();
      row->set_idx(100 + serial);
      row->set_scene(DevServers::kTownScene);
      row->set_serial(serial);
      row->set_group_id(kTownFolk);
      row->set_npcidx(npcidx);
      row->set_level("1");
      row->set_postype("p");
      row->set_cellx(x);
      row->set_cellz(z);
      row->set_face(face);
    };
    npc(DevServers::kElderSerial, DevServers::kElder, -4, 1.5f, 1);  // the town machine turns him
    npc(DevServers::kSmithSerial, DevServers::kSmith, 6, 2.5f, 1);
    return t.SerializeAsString();
  }
  if (type == 414) {
    Config::RoleNPC t;
    auto npc = [&](int32_t idx, const char* model, const char* name) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_type("1");
      row->set_model(model);
      row->set_name(name);
      row->set_attr(1);
      row->set_actid(601);
      row->set_move_speed(2);
    };
    npc(DevServers::kElder, "70011", "Elder Rowan");
    npc(DevServers::kSmith, "70021", "Smith Hale");
    return t.SerializeAsString();
  }
  if (type == 220) {
    Config::ItemBase t;
    auto* row = t.add_item();
    row->set_idx(DevServers::kDraught);
    row->set_type(2);
    row->set_name("Healing Draught");
    row->set_max_stack(99);
    auto* pet = t.add_item();
    pet->set_idx(DevServers::kPet);
    pet->set_type(1);
    pet->set_subclass(83);  // a pet, worn in field 8001
    pet->set_name("Ember Fox");
    pet->set_model("pet7001");
    pet->set_max_stack(1);
    return t.SerializeAsString();
  }
  // The pet's skill state, which a skill that brings the pet in plays.
  if (type == 103) {
    Config::AbilityDetail t;
    auto* row = t.add_item();
    row->set_idx(DevServers::kPet);
    row->set_pet_act(DevServers::kPetAct);
    return t.SerializeAsString();
  }
  return {};
}

void PushTownRoad(testnet::TestGameServer& gs, int64_t roleId, const Def::RoleAttr& attr) {
  Def::Item draught;
  draught.set_id(roleId * 10 + 3);
  draught.set_idx(DevServers::kDraught);
  draught.set_role(roleId);
  draught.set_stack(DevServers::kDraughtsGiven);
  Msg::GetItems::Res bag;
  *bag.add_item() = draught;
  Def::Item* pet = bag.add_item();
  pet->set_id(roleId * 10 + 9);  // 4 is the sweep ticket, 5 to 8 the level's skills and the atlas ticket
  pet->set_idx(DevServers::kPet);
  pet->set_role(roleId);
  pet->set_stack(1);
  pet->set_lvl(1);
  pet->set_field(8001);
  gs.Send("Msg.GetItems.Res", bag);
  // One drunk: the stack's new count, under the use operation.
  Msg::OperItems::Res used;
  used.set_oper(kEventItemUse);
  draught.set_stack(DevServers::kDraughtsGiven - 1);
  *used.add_item() = draught;
  gs.Send("Msg.OperItems.Res", used);
  // The server's reckoning of the role: the same totals, its combat power and the class share.
  Msg::UpdateAttrs::Res attrs;
  *attrs.mutable_attr() = attr;
  attrs.set_combat(DevServers::kTownCombat);
  *attrs.add_attr_solo() = attr;
  gs.Send("Msg.UpdateAttrs.Res", attrs);
}

}  // namespace devservers
