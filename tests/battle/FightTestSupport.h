#pragma once
// Shared pieces of the fight tests: the fight's engine scenes (the loading scene and a
// side-view fight scene with its camera place) and the scene-event rows of a fight scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cfg/SceneEvent.pb.h"
#include "scene/SceneEventConf.h"
#include "support/EngineHarness.h"

namespace fighttest {

// Writes the scenes "LoadLevel" (5) and "PVE" (6) into the harness's data folder.
inline void WriteFightScenes(EngineHarness& h) {
  h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
  h.WriteScene("PVE", 6, R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "BattleMainCamPos", "transform": {"position": [0, 5, -10], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CamPlace"},
                      {"type": "BattleMainCamCtrl", "fields": {"m_CamForInit": {"ref": ""}}}]}]})");
}

// One scene-event row: (event, arg, action, action arg, script).
struct SceneEventRow {
  int32_t ev, arg, action, action_arg;
  std::string script;
};

// Replaces the scene-event table with the rows, numbered from 1, all of the scene.
inline void SetSceneEventRows(const std::vector<SceneEventRow>& rows, int32_t scene) {
  auto t = std::make_shared<Config::SceneEvent>();
  int idx = 1;
  for (const SceneEventRow& r : rows) {
    auto* it = t->add_item();
    it->set_idx(idx++);
    it->set_scene(scene);
    it->set_event_type(r.ev);
    it->set_event_arg(r.arg);
    it->set_action_type(r.action);
    it->set_action_arg(r.action_arg);
    it->set_script(r.script);
  }
  SceneEventConf::Instance().SetConfig(t);
}

}  // namespace fighttest
