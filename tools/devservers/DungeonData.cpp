/*
 * Answers the atlas dungeon's frames, with the role's item stacks kept in the caller's bag map.
 * AddDungeonKit has to run first: it stores the role id from which later record ids are built, and
 * puts the tickets into both the role's record and the map. HandleDungeonFrame then takes either a
 * sweep, which costs a ticket, or a level end, and a win of either kind ends in SendDungeonClear.
 */
#include "DungeonData.h"

#include "Def/Common.pb.h"
#include "LevelData.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"

namespace devservers {

namespace {
constexpr int32_t kAtlasMonthCard = 2301;
constexpr int32_t kAtlasSweepType = 2;
constexpr int32_t kAtlasRefused = 10990002;  // not the dungeon, or no ticket
}  // namespace

void AddDungeonKit(Def::Role& role, DungeonState& st, std::map<int32_t, int32_t>& bag) {
  st.roleId = role.id();
  Def::Counter* days = role.add_counter();
  days->set_role(role.id());
  days->set_type(kAtlasMonthCard);
  days->set_num(30);
  bag[kAtlasTicket] = 2;
  Def::Item* it = role.add_item();
  it->set_id(role.id() * 10 + 8);
  it->set_idx(kAtlasTicket);
  it->set_role(role.id());
  it->set_stack(2);
}

namespace {
// A clear's result: a new cleaver, three more shards and the tickets' stack.
void SendDungeonClear(testnet::TestGameServer& gs, DungeonState& st, std::map<int32_t, int32_t>& bag, int32_t stars) {
  Msg::PassLevel::Res res;
  res.set_status(10);
  Def::Level* lvl = res.mutable_level();
  lvl->set_scene(kAtlasScene);
  lvl->set_role(st.roleId);
  lvl->set_star(stars);
  lvl->set_times(1);
  bag[kAtlasShard] += 3;
  auto record = [&](int64_t id, int32_t idx, int32_t stack) {
    Def::Item* item = res.add_reward();
    item->set_id(id);
    item->set_idx(idx);
    item->set_role(st.roleId);
    item->set_stack(stack);
  };
  // For role 7 the cleavers get ids 770, 771 and so on, while the shards stay at 769 and the
  // tickets at 78, the id AddDungeonKit gave them. Those two records carry the new total, not the
  // gain.
  record(st.roleId * 100 + 70 + st.nClears++, DevServers::kWeapon, 1);
  record(st.roleId * 100 + 69, kAtlasShard, bag[kAtlasShard]);
  record(st.roleId * 10 + 8, kAtlasTicket, bag[kAtlasTicket]);
  gs.Send("Msg.PassLevel.Res", res);
}
}  // namespace

bool HandleDungeonFrame(testnet::TestGameServer& gs, DungeonState& st, std::map<int32_t, int32_t>& bag,
                        const testnet::ClientFrame& f, bool bInDungeon) {
  if (f.name == "Msg.AutoLevel.Req") {
    Msg::AutoLevel::Req req;
    if (!req.ParseFromString(f.body) || req.type() != kAtlasSweepType) return false;
    if (req.scene_id() != kAtlasScene || bag[kAtlasTicket] < 1) {
      Msg::AutoLevel::Res res;
      res.set_code(kAtlasRefused);
      gs.Send("Msg.AutoLevel.Res", res);
      return true;
    }
    // The ticket is taken before the clear is sent because the clear reports the stack that is
    // left: 2 becomes 1.
    bag[kAtlasTicket] -= 1;
    gs.Send("Msg.AutoLevel.Res", Msg::AutoLevel::Res());
    SendDungeonClear(gs, st, bag, 3);
    return true;
  }
  if (f.name != "Msg.SetEvent.Req" || !bInDungeon) return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != 102) return false;
  // A positive arg_a is a win and its star count; zero or less sends status 12 and leaves the bag
  // and the clear counter alone.
  if (req.arg_a() > 0) {
    SendDungeonClear(gs, st, bag, req.arg_a());
  } else {
    Msg::PassLevel::Res res;
    res.set_status(12);
    gs.Send("Msg.PassLevel.Res", res);
  }
  return true;
}

}  // namespace devservers
