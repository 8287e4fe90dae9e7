// The fight scene's preload of a scene with 3,000 NPC rows over 1,000 roles that share one
// act group (each role once, its model and animation group, its acts' effects and sounds
// once each), the process wired as the client wires it; beside walking the same spawn rows
// and collecting their role ids alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/act/PlayerActConfMgr.h"
#include "app/ProcessWiring.h"
#include "battle/BattleScenePreload.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "scene/SceneNpcConf.h"

namespace {

constexpr int kScene = 500, kRoles = 1000, kRows = 3000;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  WireProcessServices();
  pugi::xml_document acts;
  acts.load_string(R"(<AnmType><Anm id="1"><Effect Effect="slash" /><Audio file="whoosh" /></Anm>
    <Anm id="2"><Effect Effect="slash2" /><Audio file="whoosh" /></Anm></AnmType>)");
  PlayerActConfMgr::Instance().m_mapActGroup[50] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 50);
  auto roles = std::make_shared<Config::RoleNPC>();
  for (int i = 1; i <= kRoles; ++i) {
    auto* r = roles->add_item();
    r->set_idx(i);
    r->set_actid(50);
    r->set_model(std::to_string(10000 + i));
  }
  NPCRoleConf::Instance().mNPCTypes = roles;
  auto spawns = std::make_shared<Config::SceneNPC>();
  for (int i = 0; i < kRows; ++i) {
    auto* s = spawns->add_item();
    s->set_scene(kScene);
    s->set_serial(i + 1);
    s->set_npcidx(1 + i % kRoles);
  }
  SceneNpcConf::Instance().SetConfig(spawns);
}

void Clear() {
  auto& r = LoadLevel_PreloadResource::Instance();
  r.lstEffect.clear();
  r.lstNPCRole.clear();
  r.lstNPCAnm.clear();
  r.lstAudio.clear();
}

void PreloadSubject(benchmark::State& st) {
  Setup();
  for (auto _ : st) {
    Clear();
    BattleScenePreload::_PreloadForScene(kScene, nullptr);
    benchmark::DoNotOptimize(LoadLevel_PreloadResource::Instance().lstNPCRole.data());
  }
}
BENCHMARK(PreloadSubject)->Name("target/battle_preload_lists/subject");

void PreloadAnchor(benchmark::State& st) {
  Setup();
  for (auto _ : st) {
    std::vector<int32_t> ids;
    for (const auto* row : SceneNpcConf::Instance().GetSceneNPCConf(kScene)->npcs)
      if (std::find(ids.begin(), ids.end(), row->npcidx()) == ids.end()) ids.push_back(row->npcidx());
    benchmark::DoNotOptimize(ids.data());
  }
}
BENCHMARK(PreloadAnchor)->Name("target/battle_preload_lists/anchor");

}  // namespace
