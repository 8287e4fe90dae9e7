#include "TownData.h"

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

namespace {
constexpr int32_t kEventItemUse = 200103;
}  // namespace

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
