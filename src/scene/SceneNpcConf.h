#pragma once
// Holder of the NPC placement table: the rows regrouped by scene index, each scene's rows in
// table order (they need not be adjacent). A delivery replaces the whole content; the rows
// handed out live as long as that delivery. Held rows: none; a spawned NPC keeps a copy of its
// placement, every other use looks the row up again by scene and serial. Process-wide, main
// thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Cfg/SceneNPC.pb.h"
#include "core/Singleton.h"

class SceneNpcConf : public Singleton<SceneNpcConf> {
 public:
  using Row = Config::SceneNPC::Item;
  struct SceneNpcConfInScene {
    int32_t scene = 0;
    std::vector<const Row*> npcs;
  };

  void SetConfig(std::shared_ptr<const Config::SceneNPC> conf_src);
  bool data_complete() const { return !mNpcBySceneId.empty(); }

  const SceneNpcConfInScene* GetSceneNPCConf(int32_t scene_idx) const;
  // The scene's first row with that serial, or none.
  const Row* GetNPC(int32_t scene_idx, int32_t sn) const;
  // The scene's rows of one group (maybe empty); none when the scene has no rows at all.
  std::optional<std::vector<const Row*>> GetNPCGroup(int32_t scene_idx, int32_t group) const;

  // Rows of a TAB-separated text, one a line (no header): field 0 ignored, then scene,
  // serial, group_id, npcidx, level, postype, cellx, cellz, face, borneff, ai, attr,
  // attrref, ustate, drop_group, drop_multiple; a line of fewer than 17 fields is skipped, a
  // number that does not parse reads 0, `idx` stays 0. Never throws.
  static std::shared_ptr<Config::SceneNPC> _ParseSceneNPC(std::string_view ta);

  std::map<int32_t, SceneNpcConfInScene> mNpcBySceneId;

 private:
  std::shared_ptr<const Config::SceneNPC> mConf;
};
