#include "GuildHallData.h"

#include <tuple>

#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/SetEvent.pb.h"
#include "support/TestGameServer.h"

namespace devservers {

std::string GuildHallTable(const Options& o, int32_t type) {
  if (!o.bTownEntry) return {};
  if (type == 500) {
    Config::SceneBase t;
    for (auto [idx, cate, name] : {std::tuple{GuildHallState::kHall, 92, "Guild Hall"},
                                   std::tuple{GuildHallState::kDungeon, 95, "Guild Vault"}}) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_type(0);
      row->set_cate(cate);
      row->set_name(name);
      row->set_model("Map/GuildHall");
    }
    return t.SerializeAsString();
  }
  if (type == 502) {
    // Scene start in the hall and the dungeon: a line on the console.
    Config::SceneEvent t;
    for (auto [idx, scene, script] :
         {std::tuple{5501, GuildHallState::kHall, "print('Banners hang in the guild hall.')"},
          std::tuple{5502, GuildHallState::kDungeon, "print('The vault door grinds open.')"}}) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_scene(scene);
      row->set_event_type(11);
      row->set_script(script);
    }
    return t.SerializeAsString();
  }
  if (type == 503) {
    Config::SceneNPC t;
    auto* row = t.add_item();
    row->set_idx(GuildHallState::kMonsterSerial);
    row->set_scene(GuildHallState::kDungeon);
    row->set_serial(GuildHallState::kMonsterSerial);
    row->set_npcidx(DevServers::kMonster);
    row->set_level("1");
    row->set_postype("p");
    row->set_cellx(6);
    row->set_cellz(0);
    row->set_face(1);
    return t.SerializeAsString();
  }
  return {};
}

bool GuildHallState::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.SetEvent.Req") return false;
  Msg::SetEvent::Req req;
  if (!req.ParseFromString(f.body) || req.evt() != kEventFight) return false;
  Msg::SetEvent::Res res;
  res.set_code(0);
  res.set_evt(kEventFight);
  res.set_arg_a(req.arg_a());
  gs.Send("Msg.SetEvent.Res", res);
  return true;
}

}  // namespace devservers
