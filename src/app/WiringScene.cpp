// The hooks of the scenes, their zones, machines and camera rigs (scene).
#include "app/Wiring.h"
#include "app/ScriptReachWiring.h"

#include "actor/MainRole.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/RoleUtils.h"
#include "app/Client.h"
#include "battle/Battle.h"
#include "battle/SceneObj.h"
#include "fx/CEffectManager.h"
#include "lobby/LoadLevel.h"
#include "login/LoginPreload.h"
#include "mode/GameMode.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/GameFunctionMap.h"
#include "scene/GameScene.h"
#include "scene/GameSceneModel.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneConfRegistry.h"
#include "scene/SceneEventProc.h"
#include "scene/SceneZone.h"

// The scene object and its zones reach the current mode, the client and the loading screen;
// the scene's clear stops the screen effects and scene models re-check their shaders.
void WireScene() {
  GameScene::CurScene = []() -> GameScene* {
    GameMode* mode = GameMode::Cur();
    return mode ? mode->GetScene() : nullptr;
  };
  GameScene::PreProcLoadLevel = [] { Client::PreProcLoadLevel(); };
  GameScene::SetLoadLevelTarget = [](int32_t idx, const std::string& name, const std::string& model) {
    LoadLevel::nLevelIdx = idx;
    LoadLevel::sLevelName = name;
    LoadLevel::sLevelModelName = model;
  };
  // A zone's visitor is the main role when its object carries the main role's character.
  SceneZone::IsMainRoleObject = [](engine::GameObject* go) {
    const PlayerMain* comp = go ? go->GetComponent<PlayerMain>() : nullptr;
    const MainRole* me = PlayerManager::CurMainRole();
    return comp && me && comp->mOwner == me;
  };
  // A scene shown again restarts the acts of the mode's shown characters from their start.
  GameScene::RestartActTimelines = [](GameMode* mode) {
    std::vector<Player*> chars;
    if (PlayerManager* players = PlayerManager::Cur())
      for (int i = 0; i < players->GetPlayerCount(); ++i) chars.push_back(players->GetPlayerByIndex(i));
    if (NPCSpawner* npcs = NPCSpawner::OfMode(mode))
      for (Player* p : npcs->GetAllNPCs()) chars.push_back(p);
    for (Player* p : chars) {
      PlayerMain* comp = p ? p->PlayerComponent() : nullptr;
      if (!comp || !comp->gameObject()->activeInHierarchy() || !comp->mStateMgr) continue;
      if (PlayerState* st = comp->mStateMgr->curState; st && st->mTimeLine) st->mTimeLine->ForceStart();
    }
  };
  SceneZone::MainRoleLevel = []() -> std::optional<int32_t> {
    MainRole* me = PlayerManager::CurMainRole();
    if (!me) return std::nullopt;
    return me->mRoleInfo.lvl();
  };
  GameScene::StopScreenEffects = [] { CEffectManager::StopAll(); };
  GameSceneModel::ValidateMaterialShader = [](engine::Material* m) { RoleUtils::ValidateMaterialShader(m); };
  GameScene::fnSpawnSceneObj = [](GameScene& scene, const Config::SceneNPC::Item& spw,
                                  const Config::RoleNPC::Item& role) -> engine::Component* {
    return SceneObj::SpawnInScene(scene, spw, role);
  };
  // Every processed scene event reaches the current mode's runners.
  SceneEventProc::OnSceneEventTriggered = [](int32_t ev, int32_t param) {
    if (GameMode* mode = GameMode::Cur()) mode->OnSceneEventTriggered(ev, param);
  };
  // The fight's camera rig follows the characters.
  BattleMainCamCtrl::fnMainRolePos = [](engine::Vector3& p) {
    MainRole* me = PlayerManager::CurMainRole();
    PlayerMain* comp = me && me->PlayerGO() ? me->PlayerComponent() : nullptr;
    if (!comp) return false;
    p = comp->GetPos();
    return true;
  };
  BattleMainCamCtrl::fnPlayerPos = [](Player* pl, engine::Vector3& p) {
    PlayerMain* comp = pl && pl->PlayerGO() ? pl->PlayerComponent() : nullptr;
    if (!comp) return false;
    p = comp->GetPos();
    return true;
  };
  WireGameFunctions();  // the game operations machines call, and the fields they read
  RegisterSceneConfHolders();
  LoginPreload::RegisterComplete("SceneConfMgr", [] { return SceneConfMgr::Instance().data_complete(); });
}
