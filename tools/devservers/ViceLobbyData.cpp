/*
 * Returns the serialised rows of the domination lobby for the four table types it serves, and an
 * empty string for other types or without the town option. The scene row and its start event are
 * tied by the same scene id.
 */
#include "ViceLobbyData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Def/Common.pb.h"

namespace devservers {

std::string ViceLobbyTable(const Options& o, int32_t type) {
  if (!o.bTownEntry) return {};
  if (type == 500) {
    Config::SceneBase t;
    auto* row = t.add_item();
    row->set_idx(kViceLobbyScene);
    row->set_type(Def::SCENE_LOBBY);
    row->set_cate(Def::SCENE_LOBBY_BATTLE);
    row->set_name("Loopback Domination Lobby");
    row->set_model("Map/Town");
    return t.SerializeAsString();
  }
  if (type == 901) {
    Config::CounterBase t;
    // Two counters share this table: 30 is the domination's length in minutes, 50 the multiplier
    // on the reference fighter's HP.
    for (auto [idx, val] : {std::pair{520216, 30}, std::pair{501112, 50}}) {
      auto* row = t.add_item();
      row->set_idx(idx);
      row->set_val(val);
    }
    return t.SerializeAsString();
  }
  if (type == 502) {
    // The lobby's one event: its start, as every scene lists events.
    Config::SceneEvent t;
    auto* row = t.add_item();
    row->set_idx(391);
    row->set_scene(kViceLobbyScene);
    row->set_event_type(11);
    row->set_script("print('The domination lobby gathers its fighters.')");
    return t.SerializeAsString();
  }
  if (type == 418) {
    Config::RoleDamage t;
    auto* row = t.add_item();
    // The row belongs to level 99 alone, so these equal parameters leave the fights of other
    // levels as they are.
    row->set_lvl(99);
    row->set_def_param(100);
    row->set_hit_param(100);
    row->set_dodge_param(100);
    row->set_crir_param(100);
    row->set_criv_param(100);
    row->set_penetrate_param(100);
    return t.SerializeAsString();
  }
  return {};
}

}  // namespace devservers
