/*
 * Drives the domination lobby's scene: camera, trigger zones, NPC spawns from scene events, and
 * the places of the other players. ViceLobby builds it and calls DoLateUpdate from its own late
 * update. The main role's step into a battle entrance is judged against the domination's present
 * state and either opens the ruling-battle form or shows a notice. Arrivals, moves and departures
 * of other players go to mPlayerPosMgr.
 */
#include "lobby/ViceLobbyScene.h"

#include <algorithm>

#include "Cfg/RoleNPC.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "lobby/LobbyScene.h"
#include "lobby/UIViceLobby.h"
#include "lobby/ViceLobby.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/MainCamDirector.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneStaticConf.h"
#include "scene/SceneZone.h"
#include "ui/HUDInfo.h"

namespace vice_scene {
constexpr int32_t kSpawnNPC = 21;
constexpr int32_t kSpawnNPCGroup = 32;
constexpr int32_t kVarDomination = 801322;
constexpr int32_t kConfDominationMinutes = 520216;
constexpr int32_t kTextNoCamCtrl = 767, kLogNoCamCtrl = 768, kTextNotStarted = 769, kTextOver = 770;

bool IsNPC(const Player* pl) { return dynamic_cast<const NPC*>(pl) != nullptr; }
bool IsMainRole(const Player* pl) { return dynamic_cast<const MainRole*>(pl) != nullptr; }

// One row of the scene's NPC table into the current mode.
void SpawnRow(GameMode& mode, const Config::SceneNPC::Item& row) {
  const Config::RoleNPC::Item* npc = NPCRoleConf::Instance().Find(row.npcidx());
  if (!npc) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "ViceLobbyScene: no NPC role " + std::to_string(row.npcidx()));
    return;
  }
  if (npc->type() == "npcp") mode.SpawnNPCP_Imp(row);
  else mode.SpawnSceneNPC_Imp(&row);
}
}  // namespace vice_scene
using namespace vice_scene;

// Read afresh at each call, so the answer follows the server variable and the clock. Missing
// values fall back to state 0, length 0 and, without the time hook, a large negative time before
// the start.
ViceLobbyScene::Domination ViceLobbyScene::DominationNow() {
  Domination d;
  d.state = ServerVariableMgr::Instance().GetVal(kVarDomination, 0);
  d.length = CounterConf::Instance().GetCounterValue(kConfDominationMinutes, 0);
  d.before = fnTimeBeforeDomanationStart ? fnTimeBeforeDomanationStart() : -1000000;
  return d;
}

ViceLobbyScene::ViceLobbyScene(const Config::SceneBase::Item& conf, const Msg::ChangeScene::Res* change_scene)
    : GameScene(conf, change_scene), mPlayerPosMgr(std::make_unique<LobbyScenePlayerPosMgr>()) {
  // Paired with the removals in the destructor and in OnExit; the notifier must not keep a scene
  // that is gone.
  MainRoleNotifier::Instance().AddListener(this);
  NotifyModelNumSettingChanged();
}

ViceLobbyScene::~ViceLobbyScene() { MainRoleNotifier::Instance().RemoveListener(this); }

void ViceLobbyScene::NotifyModelNumSettingChanged() {
  nMaxPlayerModel = arModelNumForType[LobbyScene::ModelNumSettingIdx(2)];
}

engine::Bounds ViceLobbyScene::GetCamBounds() {
  LobbyMainCamCtrl* cam = mCamCtrl.Get();
  // Until a camera controller is set, the base's bounds are used; after that, the movable area is
  // fitted to the view by the controller.
  if (!cam) return GameScene::GetCamBounds();
  return cam->ClampToView(GetMovableBounds());
}

void ViceLobbyScene::_BuildConcreteContent() {
  GameScene::_BuildConcreteContent();
  // The zones are rebuilt before the position manager gets the scene.
  RefreshSceneZone();
  mPlayerPosMgr->InitScene(this);
}

void ViceLobbyScene::RefreshSceneZone() {
  for (auto& z : arTriggerZones)
    if (SceneZone* zone = z.Get()) zone->RebuildEntity();
}

void ViceLobbyScene::_InitMainCamera() {
  // A failed set-up leaves mCamCtrl as it was; GetCamBounds and DoLateUpdate both check for an
  // empty one.
  if (LobbyMainCamCtrl* ctrl = LobbyMainCamCtrl::SetUpTownCamera(*this, kTextNoCamCtrl, kLogNoCamCtrl)) mCamCtrl = ctrl;
}

void ViceLobbyScene::Update() {
  GameScene::Update();
  engine::Engine* eng = engine::Engine::Current();
  mSceneEventProc.OnUpdate(eng ? eng->time().deltaTime : 0.0f);
  if (MainCamDirector* dir = mMainCamDirector.Get()) dir->DoUpdate();
}

void ViceLobbyScene::DoLateUpdate() {
  // The town camera controller moves first and the director after it, within the same frame.
  if (LobbyMainCamCtrl* cam = mCamCtrl.Get()) cam->DoLateUpdate();
  if (MainCamDirector* dir = mMainCamDirector.Get()) dir->DoLateUpdate();
}

// Handles two kinds of action itself, both through the current mode: action 21 spawns the one NPC
// row that action_arg names, action 32 each row of the group it names. An argument with no row in
// the table spawns nothing. The base gets the event afterwards in every case, spawn or not.
void ViceLobbyScene::SceneEventOut(const Config::SceneEvent::Item& evout) {
  GameMode* mode = GameMode::Cur();
  if (mode && evout.action_type() == kSpawnNPC) {
    if (const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(mode->SceneIdx(), evout.action_arg()))
      SpawnRow(*mode, *row);
  } else if (mode && evout.action_type() == kSpawnNPCGroup) {
    if (auto rows = SceneNpcConf::Instance().GetNPCGroup(mode->SceneIdx(), evout.action_arg()))
      for (const Config::SceneNPC::Item* row : *rows)
        if (row) SpawnRow(*mode, *row);
  }
  // The row's script comes with the server's table: only the base's sandbox runs it.
  GameScene::SceneEventOut(evout);
}

void ViceLobbyScene::OnMainRoleTriggerZone(SceneZone* sz) {
  if (!sz || sz->m_eEventType != eSceneZoneEventType::battle_entrance || !ViceLobby::Cur()) return;
  // Remembered before the state is checked, so the zone is kept even when the entrance turns the
  // role away. ViceLobby::OnMainRoleEnter uses the id to choose the zone for the role's place.
  if (MainRole* me = PlayerManager::CurMainRole()) me->m_lastEnterTriggerId = sz->m_Id;
  const Domination d = DominationNow();
  // Three outcomes: not started and over each show their own text, and only a running domination
  // opens the form. The "over" text is the fallback for whatever is neither of the first two.
  if (d.NotStarted()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTextNotStarted));
  } else if (d.Running()) {
    if (UIViceLobby* ui = ViceLobby::UI()) ui->InvokeRulingBattleField(nullptr);
  } else {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTextOver));
  }
}

int32_t ViceLobbyScene::GetEntranceIDByLobbyID(int32_t id) { return FindLobbyEntrance(id); }

int32_t ViceLobbyScene::GetAPveEntrance() { return FirstBattleEntrance(); }

engine::Vector3 ViceLobbyScene::GetEntrancePos(int32_t id) { return ZonePosition(id); }

void ViceLobbyScene::ProcPlayerEnter(Player* pl) {
  // NPCs and the main role are left out: the main role is placed by ViceLobby, and only other
  // people's characters take a place from the position manager. A player without a game object
  // cannot be placed yet.
  if (!pl || !pl->PlayerGO() || !mPlayerPosMgr || IsNPC(pl) || IsMainRole(pl)) return;
  mPlayerPosMgr->PlaceArrival(*pl);
}

void ViceLobbyScene::ProcPlayerMove(Player* pl, engine::Vector3 vpos) {
  if (pl && mPlayerPosMgr) mPlayerPosMgr->WalkTo(*pl, vpos);
}

void ViceLobbyScene::ProcPlayerLeave(int64_t pid) {
  if (mPlayerPosMgr) mPlayerPosMgr->RemovePlayer(pid);
}

void ViceLobbyScene::OnLevelChange(int32_t nOld, int32_t nCur) {
  // Only a rise in level rebuilds the zones; an equal or lower level leaves them as they are.
  if (nCur > nOld) RefreshSceneZone();
}

void ViceLobbyScene::OnExit() {
  GameScene::OnExit();
  // Stops counter and level news as soon as the scene is left, while the object may live on; the
  // destructor covers a scene that never got an exit.
  MainRoleNotifier::Instance().RemoveListener(this);
}
