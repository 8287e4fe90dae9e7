#pragma once
// A running PVE fight built headless for the benchmarks: the process wired as the client wires
// it, the character template with its attack box, the role and NPC tables delivered through the
// table path, a Battle_PVE made current with its scene completed and the fight started, the main
// role built in it and N monsters spawned from an NPC row whose AI column names a parameter set.
// Main thread only; one fight at a time (it owns the engine and the current mode).
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "actor/MainRole.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "actor/act/PlayerStateMgr.h"
#include "app/CoreComponents.h"
#include "app/ProcessWiring.h"
#include "battle/Battle.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/ai/AIParamMgr.h"
#include "data/ConfigMgr.h"
#include "data/ServerConfigMgr.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace benchsupport {

// Stand 100; 200 the swing (attack state 20) with a box reaching 1.5 ahead; 301 the hurt act.
inline constexpr const char* kFightActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000000" AnmLoop="1"/></Anm>
  <Anm id="200"><SubAct TimeRange="0,30"/>
    <AttackBox TimeRange="10,14"><Box HitPro="1" Min="-0.5,0,0" Max="0.5,2,1.5"/></AttackBox></Anm>
  <Anm id="301"><SubAct TimeRange="0,10"/></Anm>
</AnmType>)";

// One melee parameter set, "melee_bench" (two header lines, then 55 TAB-separated cells): it
// sees the hero across the stage, roams, waits, approaches from either side and swings act 200
// from 0.5 to 1.5 away; hits may make it pause.
inline std::string MeleeAIParamText() {
  const char* cells[] = {
      "melee_bench", "melee", "20,5", "30,10", "3,2", "0.3", "2",           // 0-6 id, brain, idle
      "0.2", "2,1", "1", "0.2", "0.5", "0.3", "0.3",                         // 7-13 alarm
      "0.5", "0.1", "0.7", "0.3", "0.2",                                     // 14-18 approach, pre-attack
      "0", "0", "", "0", "0", "0",                                           // 19-24 special attack: none
      "1", "0.5,1.5", "0.5", "1", "200",                                     // 25-29 the swing
      "0", "", "0", "0", "0", "0", "", "0", "0", "0",                        // 30-39 no more attacks
      "0.5", "0.2,0.4", "0", "0", "0", "0", "0", "0", "", "0", "0", "0", "", // 40-52 hit reactions
      "0", "0"};                                                             // 53-54 no opening act
  std::string row;
  for (const char* c : cells) row.append(row.empty() ? "" : "\t").append(c);
  return "id\tbrain\nheader\n" + row + "\n";
}

inline constexpr const char* kFightHitPro = R"(<HitProList><HitPro id="1"><Damage Attack="1"/>
  <HitProc type="Default" DestStateParam="301" HitSlip="0"/></HitPro></HitProList>)";

// On the characters' layer (8), where attack boxes look for bodies.
inline constexpr const char* kCharacterTemplate = R"({"name": "Player", "layer": 8,
  "components": [{"type": "CharacterController"}],
  "children": [{"name": "EfManager"},
               {"name": "AttBoxM", "components": [{"type": "PlayerAttackBoxMgr"}],
                "children": [{"name": "AttBox", "components": [{"type": "PlayerAttackBox"}]}]}]})";

// The body every character wears: it sizes the passive hit box.
inline constexpr const char* kModelTemplate = R"({
  "name": "Model",
  "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4}}]
})";

inline constexpr int kActGroup = 7, kMonsterRow = 5001, kHeroClass = 101;

class PVEFight {
 public:
  // sAI: the monsters' AI column (a parameter-set id); empty for monsters without AI.
  PVEFight(int nMonsters, const std::string& sAI) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    static bool wired = false;
    if (!wired) WireProcessServices();
    wired = true;
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterCoreComponents(*eng);
    std::string err;
    eng->resources().RegisterTemplate("Prefab/Player/Player", engine::Template::FromJson(kCharacterTemplate, &err));
    PlayerResMgr::Init();
    // The models as the level load leaves them: already in the character store's caches.
    auto model = engine::Template::FromJson(kModelTemplate, &err);
    PlayerResMgr::Cur()->mapHeroModelPrefab["1011"] = model;
    PlayerResMgr::Cur()->mapNPCModelPrefab["10011"] = model;
    _Tables(sAI);
    PlayerManager::SetCur(&players);
    Config::SceneBase::Item row;
    row.set_idx(122);
    battle = GameMode::Create<Battle_PVE>(&row, nullptr);
    GameMode::SetCur(battle.get());
    Def::Role hero;
    hero.set_id(1);
    hero.set_name("Hero");
    hero.set_cls(kHeroClass);
    hero.set_lvl(10);
    hero.mutable_attr()->set_hp(1000000000);
    players.SpawnMainRole(hero);
    battle->OnSceneComplete();
    players.m_MainRole->Build();
    for (int i = 0; i < nMonsters; ++i)
      battle->SpawnNPC(kMonsterRow, 1, 10, engine::Vector3(2.0f + 0.5f * float(i % 10), 0, 0.4f * float(i / 10)), 1);
    battle->BattleStart();
    eng->Step(0.02f);  // every character's component starts
  }
  ~PVEFight() {
    GameMode::SetCur(nullptr);
    if (battle) battle->Release();
    battle.reset();
    players.RemoveAllPlayer();
    PlayerManager::SetCur(nullptr);
    eng.reset();
  }
  PVEFight(const PVEFight&) = delete;
  PVEFight& operator=(const PVEFight&) = delete;

  PlayerMain* Hero() const { return players.m_MainRole ? players.m_MainRole->PlayerComponent() : nullptr; }
  PlayerList Monsters() const { return battle->GetAllNPCs(); }

  std::unique_ptr<engine::Engine> eng;
  PlayerManager players;
  std::unique_ptr<Battle_PVE> battle;

 private:
  static void _Tables(const std::string& sAI) {
    pugi::xml_document acts;
    acts.load_string(kFightActs);
    PlayerActConfMgr::Instance().m_mapActGroup[kActGroup] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), kActGroup);
    ConfigMgr::Instance().SetConfigText("HitPro", kFightHitPro);
    PlayerHitProMgr::DestroyInstance();
    ConfigMgr::Instance().SetConfigText("AIParam", MeleeAIParamText());
    AIParamMgr::DestroyInstance();
    Config::RoleBase classes;
    classes.add_item()->set_cls(kHeroClass);
    classes.mutable_item(0)->set_act_id(kActGroup);
    Config::RoleAttr st;
    for (int lvl : {1, 30}) {
      auto* r = st.add_item();
      r->set_idx(1);
      r->set_level(lvl);
      r->set_hp(1000);  // monsters hit for about 200
      r->set_atk(100);
      r->set_def(5);
    }
    Config::RoleAttrCalc calc;
    for (int lvl = 1; lvl <= 30; ++lvl) {
      auto* r = calc.add_item();
      r->set_idx(1);
      r->set_level(lvl);
      r->set_killc(10);
      r->set_behitc(5);
      r->set_skdam(1);
    }
    Config::RoleDamage dam;
    for (int lvl = 1; lvl <= 30; ++lvl) {
      auto* r = dam.add_item();
      r->set_lvl(lvl);
      r->set_crir_param(1000);
      r->set_criv_param(1000);
      r->set_penetrate_param(1000);
    }
    Config::RoleNPC npc;
    auto* m = npc.add_item();
    m->set_idx(kMonsterRow);
    m->set_type("2");
    m->set_name("Ogre");
    m->set_model("10011");
    m->set_attr(1);
    m->set_actid(kActGroup);
    m->set_move_speed(3.5f);
    m->set_srv(sAI);
    ServerConfigMgr::SetConfigFromBuffer(410, classes.SerializeAsString());
    ServerConfigMgr::SetConfigFromBuffer(400, st.SerializeAsString());
    ServerConfigMgr::SetConfigFromBuffer(403, calc.SerializeAsString());
    ServerConfigMgr::SetConfigFromBuffer(418, dam.SerializeAsString());
    ServerConfigMgr::SetConfigFromBuffer(414, npc.SerializeAsString());
  }
};

}  // namespace benchsupport
