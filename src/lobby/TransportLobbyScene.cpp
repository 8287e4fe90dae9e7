/*
 * Gives the escort lobby its bounds, camera, zones, NPC spawns and player placing. Building the
 * content rebuilds the zones and hands the scene to mPlayerPosMgr, which then handles players that
 * enter, move or leave. Update feeds frame time to mSceneEventProc; rows passed to SceneEventOut
 * may spawn one NPC or a group through EscortSpawnRow before the base class handles them. The
 * camera controller is optional, and the code that uses it checks the handle first.
 */
#include "lobby/TransportLobbyScene.h"

#include <algorithm>

#include "Cfg/RoleNPC.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "lobby/LobbyScene.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/MainCamDirector.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneStaticConf.h"
#include "scene/SceneZone.h"
#include "ui/HUDInfo.h"

namespace {
constexpr int32_t kEscortSpawnNPC = 21;
constexpr int32_t kEscortSpawnNPCGroup = 32;

// True for players that are neither NPCs nor the main role; null gives false.
bool IsEscortOther(const Player* pl) {
  return pl && !dynamic_cast<const NPC*>(pl) && !dynamic_cast<const MainRole*>(pl);
}

// False when the row's NPC is unknown (shown with text `unknownText`).
bool EscortSpawnRow(GameScene& scene, const Config::SceneNPC::Item& row, int32_t unknownText) {
  const Config::RoleNPC::Item* npc = NPCRoleConf::Instance().Find(row.npcidx());
  if (!npc) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(unknownText), row.npcidx()));
    return false;
  }
  // Without a current mode nothing is spawned, but the result is still true, since false is kept
  // for an unknown NPC and would end a group.
  GameMode* mode = GameMode::Cur();
  if (!mode) return true;
  // Scene objects are spawned by the scene, the other types by the mode; a type that is neither
  // "obj" nor "npcp" is treated as a plain scene NPC.
  if (npc->type() == "obj") scene.SpawnSceneObj(row, *npc);
  else if (npc->type() == "npcp") mode->SpawnNPCP_Imp(row);
  else mode->SpawnSceneNPC_Imp(&row);
  return true;
}
}  // namespace

TransportLobbyScene::TransportLobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene)
    : GameScene(conf, change_scene), mPlayerPosMgr(std::make_unique<LobbyScenePlayerPosMgr>()) {
  MainRoleNotifier::Instance().AddListener(this);
  // Replaces the default limit with the player's setting from the start.
  NotifyModelNumSettingChanged();
}

TransportLobbyScene::~TransportLobbyScene() { MainRoleNotifier::Instance().RemoveListener(this); }

void TransportLobbyScene::NotifyModelNumSettingChanged() {
  // The setting is an index into the table: 0 allows 3 players, 3 allows 15. MaxNonNPCPlayerNum
  // reports the result.
  nMaxPlayerModel = arModelNumForType[LobbyScene::ModelNumSettingIdx(2)];
}

// The carts' progress is spread over these bounds, so changing them shifts where each cart stands
// at a given time.
engine::Bounds TransportLobbyScene::GetMovableBounds() { return GetTotalBounds(); }

engine::Bounds TransportLobbyScene::GetCamBounds() {
  LobbyMainCamCtrl* cam = mCamCtrl.Get();
  if (!cam) return GameScene::GetCamBounds();
  return cam->ClampToView(GetMovableBounds());
}

void TransportLobbyScene::_BuildConcreteContent() {
  GameScene::_BuildConcreteContent();
  RefreshSceneZone();
  // The position manager gets the scene only after the base content and zones are built.
  mPlayerPosMgr->InitScene(this);
}

void TransportLobbyScene::RefreshSceneZone() {
  for (auto& z : arTriggerZones)
    if (SceneZone* zone = z.Get()) zone->RebuildEntity();
}

void TransportLobbyScene::_InitMainCamera() {
  // If no controller comes back the handle stays empty: GetCamBounds then uses the base bounds and
  // DoLateUpdate skips that step.
  if (LobbyMainCamCtrl* ctrl = LobbyMainCamCtrl::SetUpTownCamera(*this, 767, 768)) mCamCtrl = ctrl;
}

void TransportLobbyScene::DoLateUpdate() {
  if (LobbyMainCamCtrl* cam = mCamCtrl.Get()) cam->DoLateUpdate();
  if (MainCamDirector* dir = mMainCamDirector.Get()) dir->DoLateUpdate();
}

void TransportLobbyScene::Update() {
  GameScene::Update();
  engine::Engine* eng = engine::Engine::Current();
  mSceneEventProc.OnUpdate(eng ? eng->time().deltaTime : 0.0f);
  if (MainCamDirector* dir = mMainCamDirector.Get()) dir->DoUpdate();
}

// The spawn comes first, and the base call follows for every row, including the two spawn actions.
void TransportLobbyScene::SceneEventOut(const Config::SceneEvent::Item& evout) {
  if (evout.action_type() == kEscortSpawnNPCGroup) _ProcSceneEventSpawnNPCGroup(evout);
  else if (evout.action_type() == kEscortSpawnNPC) _ProcSceneEventSpawnNPC(evout);
  GameScene::SceneEventOut(evout);  // the row's script, in the sandbox
}

void TransportLobbyScene::_ProcSceneEventSpawnNPC(const Config::SceneEvent::Item& evout) {
  GameMode* mode = GameMode::Cur();
  if (!mode) return;
  const int32_t scene = mode->SceneIdx();
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(scene, evout.action_arg());
  if (!row) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(923), scene, evout.action_arg()));
    return;
  }
  EscortSpawnRow(*this, *row, 924);
}

void TransportLobbyScene::_ProcSceneEventSpawnNPCGroup(const Config::SceneEvent::Item& evout) {
  GameMode* mode = GameMode::Cur();
  if (!mode) return;
  auto rows = SceneNpcConf::Instance().GetNPCGroup(mode->SceneIdx(), evout.action_arg());
  if (!rows) return;
  // Null rows are skipped. With three rows and the second one's NPC unknown, the first is spawned
  // and the third is not.
  for (const Config::SceneNPC::Item* row : *rows)
    if (row && !EscortSpawnRow(*this, *row, 925)) return;  // the pass ends at an unknown NPC
}

int32_t TransportLobbyScene::GetEntranceIDByLobbyID(int32_t id) { return FindLobbyEntrance(id); }

int32_t TransportLobbyScene::GetAPveEntrance() { return FirstBattleEntrance(); }

engine::Vector3 TransportLobbyScene::GetEntrancePos(int32_t id) { return ZonePosition(id); }

void TransportLobbyScene::ProcPlayerEnter(Player* pl) {
  // The main role and NPCs are not placed by the position manager, and a player without a game
  // object has nothing to place yet.
  if (!IsEscortOther(pl) || !pl->PlayerGO() || !mPlayerPosMgr) return;
  mPlayerPosMgr->PlaceArrival(*pl);
}

void TransportLobbyScene::ProcPlayerMove(Player* pl, engine::Vector3 vpos) {
  if (pl && mPlayerPosMgr) mPlayerPosMgr->WalkTo(*pl, vpos);
}

void TransportLobbyScene::ProcPlayerLeave(int64_t pid) {
  if (mPlayerPosMgr) mPlayerPosMgr->RemovePlayer(pid);
}

void TransportLobbyScene::OnLevelChange(int32_t nOld, int32_t nCur) {
  // Zones are rebuilt only when the level rises; an equal or lower level leaves them as they are.
  if (nCur > nOld) RefreshSceneZone();
}

void TransportLobbyScene::OnExit() {
  GameScene::OnExit();
  // The destructor removes the listener too, which covers a scene destroyed without OnExit.
  MainRoleNotifier::Instance().RemoveListener(this);
}
