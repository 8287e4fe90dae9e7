/*
 * Ties the base scene's hooks to the town's own parts. The build and camera hooks fill the
 * position grid and mCamCtrl, which Update, DoLateUpdate and the player calls then rely on. Event
 * rows pass through SceneEventOut to the spawn methods, which look up the NPC and hand it to the
 * current mode or to the scene itself. Preloading works apart from this and adds to the
 * process-wide lists of LoadLevel_PreloadResource.
 */
#include "lobby/LobbyScene.h"

#include <algorithm>

#include "Cfg/RoleNPC.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/Player.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "lobby/UILobby.h"
#include "mode/GameMode.h"
#include "mode/StoryPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/CColliderManager.h"
#include "scene/MainCamDirector.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneStaticConf.h"
#include "scene/SceneZone.h"
#include "ui/HUDInfo.h"

namespace {
constexpr int32_t kSpawnNPC = 21;
constexpr int32_t kSpawnNPCGroup = 32;

bool IsNPC(const Player* pl) { return dynamic_cast<const NPC*>(pl) != nullptr; }

bool IsMainRole(const Player* pl) { return dynamic_cast<const MainRole*>(pl) != nullptr; }
}  // namespace

LobbyScene::LobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene)
    : GameScene(conf, change_scene), mPlayerPosMgr(std::make_unique<LobbyScenePlayerPosMgr>()) {
  // The notifier is given this object's address, so the registration has to end before the object
  // does; OnExit and the destructor both remove it.
  MainRoleNotifier::Instance().AddListener(this);
  NotifyModelNumSettingChanged();
}

LobbyScene::~LobbyScene() { MainRoleNotifier::Instance().RemoveListener(this); }

void LobbyScene::NotifyModelNumSettingChanged() {
  // The clamped index always fits the four entries: a stored 1 allows 10 players, while a stored 7
  // is read as 3 and allows 999.
  nMaxPlayerModel = arModelNumForType[LobbyScene::ModelNumSettingIdx(3)];
}

size_t LobbyScene::ModelNumSettingIdx(int defaultIdx) {
  engine::Engine* eng = engine::Engine::Current();
  const int stored = eng ? eng->prefs().GetInt("LobbyModelNum", defaultIdx) : defaultIdx;
  return static_cast<size_t>(std::clamp(stored, 0, 3));
}

engine::Bounds LobbyScene::GetMovableBounds() { return GetTotalBounds(); }

engine::Bounds LobbyScene::GetCamBounds() {
  LobbyMainCamCtrl* cam = mCamCtrl.Get();
  // Until a camera controller is set, the base scene's bounds apply. After that the result moves
  // with the camera, so it should not be cached across frames.
  if (!cam) return GameScene::GetCamBounds();
  return cam->ClampToView(GetMovableBounds());
}

void LobbyScene::_HandleResorecePreload() {
  if (dynamic_cast<GuildLobby*>(mOwner)) {
    // A guild hall never falls through to the town preload; with the hook unset it preloads
    // nothing here.
    if (fnGuildScenePreload) fnGuildScenePreload(mSceneConf.idx());
    return;
  }
  LobbyScenePreload::HandelLobbyScenePreload(this);
}

void LobbyScenePreload::HandelLobbyScenePreload(GameScene* scene) {
  if (!scene) return;
  const auto* rows = SceneNpcConf::Instance().GetSceneNPCConf(scene->mSceneConf.idx());
  if (!rows) return;
  std::vector<int32_t> npcs;
  // Several rows may place the same NPC, so each index is kept once. The role and animation lists
  // are checked again below, because different NPCs can share a model.
  for (const auto* row : rows->npcs)
    if (row && std::find(npcs.begin(), npcs.end(), row->npcidx()) == npcs.end()) npcs.push_back(row->npcidx());
  LoadLevel_PreloadResource& pre = LoadLevel_PreloadResource::Instance();
  for (int32_t idx : npcs) {
    const Config::RoleNPC::Item* npc = NPCRoleConf::Instance().Find(idx);
    if (!npc) continue;
    if (!NPCRoleConf::IsSafeModelName(npc->model())) {
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "NPC model name refused: " + npc->model());
      // A refused name adds to neither list, and the remaining NPCs are still handled.
      continue;
    }
    const std::string role = "NPC/" + npc->model();
    if (std::find(pre.lstNPCRole.begin(), pre.lstNPCRole.end(), role) == pre.lstNPCRole.end())
      pre.lstNPCRole.push_back(role);
    int32_t m = 0;
    try {
      size_t used = 0;
      m = std::stoi(npc->model(), &used);
      // std::stoi stops at the first character that is no digit, so "120a" would pass as 120;
      // comparing the used length rejects it. The role entry added above stays in either case.
      if (used != npc->model().size()) continue;
    } catch (...) {
      continue;  // a model that is no number has no animation group
    }
    // The group is the model number without its last digit: 1203 and 1207 both give 120, which is
    // listed once.
    if (std::find(pre.lstNPCAnm.begin(), pre.lstNPCAnm.end(), m / 10) == pre.lstNPCAnm.end())
      pre.lstNPCAnm.push_back(m / 10);
  }
}

void LobbyScene::_BuildConcreteContent() {
  GameScene::_BuildConcreteContent();
  if (mFakeLightMgr) mFakeLightMgr->Refresh(this);
  RefreshSceneZone();
  // The grid takes its origin and size from the movable bounds, so it is set up after the base
  // build. Building again empties it.
  mPlayerPosMgr->InitScene(this);
}

void LobbyScene::RefreshSceneZone() {
  for (auto& z : arTriggerZones)
    if (SceneZone* zone = z.Get()) zone->RebuildEntity();
}

void LobbyScene::_InitMainCamera() {
  // On failure mCamCtrl stays as it was; its users check it for null, so the scene runs on without
  // the controller.
  if (LobbyMainCamCtrl* ctrl = LobbyMainCamCtrl::SetUpTownCamera(*this, 731, 732)) mCamCtrl = ctrl;
}

void LobbyScene::DoLateUpdate() {
  if (LobbyMainCamCtrl* cam = mCamCtrl.Get()) cam->DoLateUpdate();
  if (StoryPlayer::IsStoryPlaying()) StoryPlayer::Instance().DoLateUpdateCamera();
  if (MainCamDirector* dir = mMainCamDirector.Get()) dir->DoLateUpdate();
}

void LobbyScene::Update() {
  GameScene::Update();
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  // The event machine also advances while the scene is still being built; everything below waits
  // for buildComplete. Without an engine it gets a step of 0.
  mSceneEventProc.OnUpdate(dt);
  if (!buildComplete) return;
  CColliderManager::Instance().Update();
  if (mFakeLightMgr && mFakeLightMgr->Stale(this)) mFakeLightMgr->Refresh(this);
  if (MainCamDirector* dir = mMainCamDirector.Get()) dir->DoUpdate();
  if (StoryPlayer::IsStoryPlaying()) StoryPlayer::Instance().DoUpdate();
}

// Spawning comes on top of the base handling, which runs for every row, even when nothing could be
// spawned.
void LobbyScene::SceneEventOut(const Config::SceneEvent::Item& evout) {
  if (evout.action_type() == kSpawnNPCGroup) _ProcSceneEventSpawnNPCGroup(evout);
  else if (evout.action_type() == kSpawnNPC) _ProcSceneEventSpawnNPC(evout);
  GameScene::SceneEventOut(evout);  // the row's script, sandboxed
}

void LobbyScene::_ProcSceneEventSpawnNPC(const Config::SceneEvent::Item& evout) {
  GameMode* mode = GameMode::Cur();
  if (!mode) return;
  const int32_t scene = mode->SceneIdx();
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(scene, evout.action_arg());
  if (!row) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(923), scene, evout.action_arg()));
    return;
  }
  _SpawnRow(*row, 924);
}

void LobbyScene::_ProcSceneEventSpawnNPCGroup(const Config::SceneEvent::Item& evout) {
  GameMode* mode = GameMode::Cur();
  if (!mode) return;
  auto rows = SceneNpcConf::Instance().GetNPCGroup(mode->SceneIdx(), evout.action_arg());
  // Unlike an unknown single row, a group that is not found ends here without a message.
  if (!rows) return;
  for (const Config::SceneNPC::Item* row : *rows)
    if (row && !_SpawnRow(*row, 925)) return;  // the pass ends at an unknown NPC
}

// The result speaks only about the NPC lookup: without a current mode nothing spawns, yet it is
// true, so a group pass goes on.
bool LobbyScene::_SpawnRow(const Config::SceneNPC::Item& row, int32_t unknownText) {
  GameMode* mode = GameMode::Cur();
  const Config::RoleNPC::Item* npc = NPCRoleConf::Instance().Find(row.npcidx());
  if (!npc) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(unknownText), row.npcidx()));
    return false;
  }
  if (!mode) return true;
  // Type "obj" is spawned by the scene itself; "npcp" has its own call on the mode, and any other
  // type is treated as a plain scene NPC.
  if (npc->type() == "obj") {
    SpawnSceneObj(row, *npc);
  } else if (npc->type() == "npcp") {
    mode->SpawnNPCP_Imp(row);
  } else {
    mode->SpawnSceneNPC_Imp(&row);
  }
  return true;
}

void LobbyScene::OnMainRoleTriggerZone(SceneZone* sz) {
  // Zone hits count only while the mode that owns this scene is the current one.
  if (!sz || sz->m_eEventType != eSceneZoneEventType::battle_entrance || !mOwner || GameMode::Cur() != mOwner) return;
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  me->m_lastEnterTriggerId = sz->m_Id;
  FunctionParamSet fps;
  const std::string scene = GuideSceneQuestArg ? GuideSceneQuestArg() : std::string();
  if (!scene.empty()) fps.Set("scene", scene);
  // Null, not an empty set, tells the selection that there is no scene argument. The set lives on
  // this stack frame, so the pointer is valid only during the call.
  if (UILobby* ui = Lobby::UI()) ui->InvokeBattleSelect(scene.empty() ? nullptr : &fps);
  if (PlayerMain* comp = me->PlayerComponent())
    if (comp->mInput) comp->mInput->RemoveHelper();
}

int32_t LobbyScene::GetEntranceIDByLobbyID(int32_t id) { return FindLobbyEntrance(id); }

int32_t LobbyScene::GetAPveEntrance() { return FirstBattleEntrance(); }

engine::Vector3 LobbyScene::GetEntrancePos(int32_t id) { return ZonePosition(id); }

void LobbyScene::ProcPlayerEnter(Player* pl) {
  // NPCs and the main role keep the position they appeared at; only other players are moved to a
  // free cell.
  if (!pl || !pl->PlayerGO() || !mPlayerPosMgr || IsNPC(pl) || IsMainRole(pl)) return;
  mPlayerPosMgr->PlaceArrival(*pl);
}

void LobbyScene::ProcPlayerMove(Player* pl, engine::Vector3 vpos) {
  if (pl && mPlayerPosMgr) mPlayerPosMgr->WalkTo(*pl, vpos);
}

void LobbyScene::ProcPlayerLeave(int64_t pid) {
  if (mPlayerPosMgr) mPlayerPosMgr->RemovePlayer(pid);
}

void LobbyScene::OnLevelChange(int32_t nOld, int32_t nCur) {
  // Entrances are hidden by level, so only a rise can reveal one and call for a rebuild.
  if (nCur > nOld) RefreshSceneZone();
}

void LobbyScene::OnExit() {
  GameScene::OnExit();
  // Stops role events as soon as the scene is left, even if the object lives on for a while.
  MainRoleNotifier::Instance().RemoveListener(this);
}
