#include "DungeonData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Def/Common.pb.h"
#include "LevelData.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"

namespace devservers {

namespace {
constexpr int32_t kAtlasLastGroup = 99;
constexpr int32_t kAtlasDecoyGroup = 8001;
constexpr int32_t kAtlasMonthCard = 2301;
constexpr int32_t kAtlasEntries = 17000 + kAtlasCate;  // the day's entries of the category
constexpr int32_t kAtlasSweepType = 2;
constexpr int32_t kAtlasRefused = 10990002;  // not the dungeon, or no ticket
constexpr int32_t kAtlasSword = 101001;
}  // namespace

std::string DungeonTable(const Options& o, int32_t type) {
  if (!o.bTeamFight || !o.bPVELevel) return {};
  if (type == 500) {
    Config::SceneBase t;
    auto* row = t.add_item();
    row->set_idx(kAtlasScene);
    row->set_type(Def::SCENE_PVE);
    row->set_cate(kAtlasCate);
    row->set_name("Loopback Atlas");
    row->set_model("Map/Cave");
    row->set_rolelv_limit(1);
    row->set_group_b(kAtlasDecoyGroup);
    return t.SerializeAsString();
  }
  if (type == 505) {
    Config::SceneAttr t;
    auto* row = t.add_item();
    row->set_cate(kAtlasCate);
    row->set_res_pass("UIBattleDungeonSucc");
    row->set_res_fail("UIBattleResultFail");
    return t.SerializeAsString();
  }
  if (type == 502) {
    Config::SceneEvent t;
    auto* row = t.add_item();
    row->set_idx(402);
    row->set_scene(kAtlasScene);
    row->set_event_type(11);
    row->set_action_type(32);
    row->set_action_arg(kAtlasLastGroup);
    return t.SerializeAsString();
  }
  if (type == 503) {
    Config::SceneNPC t;
    AddStageNPC(t, kAtlasScene * 10 + 1, kAtlasScene, 1, kAtlasLastGroup, DevServers::kMonster, 5);
    return t.SerializeAsString();
  }
  if (type == 220) {
    Config::ItemBase t;
    for (auto [idx, name, stack] : {std::tuple{kAtlasTicket, "Atlas Ticket", 99}, std::tuple{kAtlasShard, "Atlas Shard", 999}}) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_type(2);
      row->set_name(name);
      row->set_max_stack(stack);
    }
    return t.SerializeAsString();
  }
  if (type == 226) {
    // The decoys: the cleaver itself (never shown as a decoy), the starter sword, gold.
    Config::ItemGroup t;
    int32_t idx = 80010;
    for (int32_t fix : {DevServers::kWeapon, kAtlasSword, DevServers::kGold}) {
      auto* row = t.add_item();
      row->set_idx(++idx);
      row->set_group(kAtlasDecoyGroup);
      row->set_fix_a(fix);
    }
    return t.SerializeAsString();
  }
  if (type == 901) {
    Config::CounterBase t;
    auto* row = t.add_item();
    row->set_idx(kAtlasEntries);
    row->set_val(3);
    return t.SerializeAsString();
  }
  return {};
}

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
    bag[kAtlasTicket] -= 1;
    gs.Send("Msg.AutoLevel.Res", Msg::AutoLevel::Res());
    SendDungeonClear(gs, st, bag, 3);
    return true;
  }
  if (f.name != "Msg.SetEvent.Req" || !bInDungeon) return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != 102) return false;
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
