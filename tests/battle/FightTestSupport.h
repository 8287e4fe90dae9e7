#pragma once
// Shared pieces of the fight tests: the fight's engine scenes (the loading scene and a
// side-view fight scene with its camera place), the one-rival fights' stage, the scene-event
// rows of a fight scene, the NPC tables of a monster and a boss, and an NPC summoned as the
// fight's host does.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "../actor/ActorTestSupport.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Def/Common.pb.h"
#include "Msg/OperTeam.pb.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneEventConf.h"
#include "support/EngineHarness.h"

namespace fighttest {

// An NPC of the row index summoned into the running fight as its host does (level 5, placed
// by cell 5); serial 0 takes the fight's next summon serial. Null when it cannot be made.
inline PlayerMain* SummonNPC(int32_t npcidx, int32_t group = 1, int32_t serial = 0) {
  Battle* b = Battle::Cur();
  if (!b) return nullptr;
  Config::SceneNPC::Item r;
  r.set_scene(b->SceneIdx());
  r.set_serial(serial ? serial : ++b->nCurSummonNPCSerial);
  r.set_npcidx(npcidx);
  r.set_group_id(group);
  r.set_level("5");
  r.set_postype("p");
  r.set_cellx(5);
  return b->SpawnNPCAndSend(r);
}

// The two one-member duel teams the server syncs: `self` in camp 1, `rival` in camp 2.
inline Msg::OperTeam::Res DuelTeams(int64_t self, int64_t rival) {
  Msg::OperTeam::Res team;
  team.set_oper(Def::EVENT_TEAM_SYNC);
  for (auto [id, camp] : {std::pair<int64_t, int32_t>{self, 1}, {rival, 2}}) {
    Def::Team* t = team.add_team();
    t->set_id(100 + camp);
    t->set_type(Def::SCENE_PVP_DUEL);
    t->set_camp(camp);
    t->add_member()->set_id(id);
  }
  return team;
}

// The one-rival fights' stage: the fight scene with a UI camera on the layer `guiLayer`, and
// the map "Rival" (one section 0 to 20, the entrance at (2, 0, 1), "Entrance2" at (9, 0, 2))
// under the given scene rows.
inline void ShipRivalFightScene(EngineHarness& h, int guiLayer, std::initializer_list<int32_t> scenes) {
  h.WriteScene("PVE", 6, std::string(R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "GUICamera", "components": [{"type": "Camera", "fields": {"cullingMask": )") +
                              std::to_string(1 << guiLayer) + R"(}}]}]})");
  scenetest::ShipMapModel(h.DataDir(), "Rival", R"({"name": "Rival", "children": [{"name": "logic",
      "components": [{"type": "SceneSections", "fields": {"m_sections": [{"m_left": 0, "m_right": 20}], "m_fSizeZ": 4}}],
      "children": [{"name": "Entrance", "transform": {"position": [2, 0, 1]}, "components": [{"type": "SceneZone"}]},
                   {"name": "Entrance2", "transform": {"position": [9, 0, 2]}}]}]})");
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& row : *table->mutable_item())
    for (int32_t idx : scenes)
      if (row.idx() == idx) row.set_model("Map/Rival");
  SceneConfMgr::Instance().mSceneBaseConf = table;
}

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

// The fight's scenes without a side-view camera place, and the map model "Map/Fight" (one
// section of 100 along x, 40 deep, its entrance at the origin, and the extra children given)
// for the scene rows named.
inline void ShipSectionFight(EngineHarness& h, std::initializer_list<int32_t> scenes, const std::string& extra = "") {
  h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
  h.WriteScene("PVE", 6, R"({"objects": [{"name": "Scene", "tag": "SceneRoot"},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
  scenetest::ShipMapModel(h.DataDir(), "Fight", R"({"name": "Fight", "components": [{"type": "SceneStaticConf"}],
      "children": [{"name": "logic", "components": [{"type": "SceneSections",
          "fields": {"m_sections": [{"m_left": -50, "m_right": 50}], "m_fSizeZ": 40}}],
        "children": [{"name": "Entrance", "transform": {"position": [0, 0, 0]}, "components": [{"type": "SceneZone"}]}]})" +
                                                 (extra.empty() ? "" : ", " + extra) + "]}");
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& row : *table->mutable_item())
    for (int32_t idx : scenes)
      if (row.idx() == idx) row.set_model("Map/Fight");
  SceneConfMgr::Instance().mSceneBaseConf = table;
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

// The NPC tables of two kinds, a monster (type 2) and a boss (type 4), of attribute row 1 (about
// 24000 HP at level 5), with damage rows up to the given level, as the server delivers them.
inline Msg::GetConfig::Res NPCTables(int32_t monster, int32_t boss, int damageLevels) {
  Config::RoleAttr st;
  actortest::StRow(st, 1, 1, 500, 10, 0);
  actortest::StRow(st, 1, 20, 900, 20, 0);
  Config::RoleAttrCalc calc;
  actortest::CalcRow(calc, 1, 5, 2000, 5, 1);
  Config::RoleDamage dam;
  for (int lvl = 1; lvl <= damageLevels; ++lvl) actortest::DamRow(dam, lvl, 1000);
  Config::RoleNPC npc;
  for (auto [idx, type] : {std::pair{monster, "2"}, std::pair{boss, "4"}}) {
    auto* r = npc.add_item();
    r->set_idx(idx);
    r->set_type(type);
    r->set_model("0");
    r->set_attr(1);
    r->set_name("n" + std::to_string(idx));
  }
  return itemtest::Delivery({{400, &st}, {403, &calc}, {418, &dam}, {414, &npc}});
}

}  // namespace fighttest
