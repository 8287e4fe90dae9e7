/*
 * Runs one fight from scene load to result. OnSceneComplete prepares the HUD, the main role and
 * the counters and holds the characters until BattleStart releases them. A running frame goes
 * through OnUpdate, which steps the simulation and then the visuals, and ends in OnLateUpdate.
 * Deaths pass through PostProcPlayerDead, which feeds the scene events behind goals and new
 * spawns. In a synchronised fight a passive device waits for the host: methods such as SpawnNPC
 * refuse there, and their Recv counterparts build what was announced. Hooks such as fnAddUstate
 * may be unset, so they are tested before use.
 */
#include "battle/Battle.h"

#include <algorithm>
#include <cmath>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "battle/BattleDigest.h"
#include "battle/BattleScene.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "BattleSync/PlayerAttr.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "BattleSync/SpawnNPCP.pb.h"
#include "BattleSync/SpawnSceneObj.pb.h"
#include "BattleSync/SpawnEff.pb.h"
#include "BattleSync/Ustate.pb.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "battle/SceneObj.h"
#include "combat/BattleDamage.h"
#include "combat/PlayerTriggerMgr.h"
#include "battle/UIBattle.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "ui/GlobalOP.h"
#include "ui/HUDInfo.h"
#include "fx/EffectCounts.h"
#include "fx/HitEffectMgr.h"
#include "item/SkillItem.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "scene/CColliderManager.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneSections.h"
#include "scene/SceneZone.h"

namespace {
PlayerManager* Players() { return PlayerManager::Cur(); }
bool ActiveObject(const Player* pl) {
  engine::GameObject* go = pl ? pl->PlayerGO() : nullptr;
  return go && go->activeInHierarchy();
}
// The result is a sign and not an amount: 1 for a character with HP left, 0 for a dead or null
// one. LivingWhere compares it with 0.
float HP(PlayerMain* c) { return c && !c->IsHPZero() ? 1.0f : 0.0f; }
}  // namespace

Battle::Battle(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : GameMode(row, reply) {
  bFightMode = true;
  _Init();
  if (row) mSceneAttr.reset();
  if (row)
    if (const auto* attr = SceneConfMgr::Instance().GetSceneAttr(row->cate())) mSceneAttr = *attr;
}

Battle::Battle() : GameMode(nullptr, nullptr) {
  bFightMode = true;
  _Init();
}

Battle::~Battle() {
  if (mScrObj) mScrObj->Release();
  // The fight's closing line of its hit effects.
  if (mHitEffMgr) LogMgr::Log(LogMgr::LOG_FUNCTION, DebugOut() + " " + mHitEffMgr->CountsLine());
}

void Battle::_Init() {
  mStatistics = std::make_unique<BattleStatistic>(this);
  mSync = std::make_unique<BattleSyncMgr>(this);
  // The kinds that synchronise make their receiver themselves: a base constructor cannot
  // reach their MultiplayerMode.
  if (MultiplayerMode() != eBattleMultiPlayerMode::none) mSyncRecv = std::make_unique<BattleSyncRecv>(this);
  mBattleTimeEllaps = 0;
  mHitEffMgr = std::make_unique<HitEffectMgr>();
  EffectCounts::Instance().Reset();  // this fight's act and persistent effects
  mSceneLogicRun = std::make_unique<SceneLogicRun>();
  mSceneLogicRun->Init(this);
  bStopBattleTime = false;
  bPauseEverything = false;
  mState = State::not_start;
  if (mScrObj) mScrObj->Release();
  mScrObj = std::make_unique<ScriptObject>("LuaBattle.new");
}

Battle* Battle::Cur() {
  GameMode* m = GameMode::Cur();
  // The cast relies on a mode that reports IsFightMode being a Battle; both constructors here set
  // bFightMode. When the current mode is no fight, sMiniBattle answers instead, so callers test
  // the result for null, as UI does.
  if (m && m->IsFightMode()) return static_cast<Battle*>(m);
  return sMiniBattle;
}

UIBattle* Battle::UI() {
  Battle* b = Cur();
  return b ? b->mUIBattle.Get() : nullptr;
}

const lua::LuaTable* Battle::mLuaClass() const {
  if (!mScrObj || !mScrObj->GetTable().IsValid()) return nullptr;
  return &mScrObj->GetTable();
}

void Battle::_CallLua(const char* sMember, const lua::LuaValues& args) {
  if (!mScrObj) return;
  mScrObj->CallMember(sMember, args);
}

BattleScene* Battle::_BattleScene() const { return dynamic_cast<BattleScene*>(mGameScene.get()); }

Msg::SetEvent::Req Battle::_Ev(int32_t tp, int32_t arg) {
  Msg::SetEvent::Req r;
  r.set_evt(tp);
  r.set_arg_a(arg);
  return r;
}

void Battle::_Trace(const char* step) {
  if (fnFrameTrace) fnFrameTrace(step);
}

void Battle::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  if (mGameScene) return;
  mGameScene = std::make_unique<BattleScene>(row, reply);
  mGameScene->mOwner = this;
  mGameScene->RegisterListener(this);
}

// ---- lifecycle ----

void Battle::OnSceneComplete() {
  // The processor was initialised by the scene's build (once per built scene).
  if (mGameScene) mGameScene->mSceneEventProc.DoInit(mGameScene->mSceneConf.idx(), mGameScene.get());
  _CreateUIBattle();
  if (UIBattle* ui = mUIBattle.Get()) ui->Init(this);
  if (BattleScene* bs = _BattleScene()) bs->SetOpenSection(0);
  GameMode::OnSceneComplete();  // enters section 0, makes the public-effect container
  _InitMainRole();
  mBattleTimeEllaps = 0;
  // SpawnNPC and CreateHiddenNPC raise this counter before using it, so the first character they
  // make gets 10001. Serials in the scene's NPC table have to stay below that, or lookups such as
  // GetNPCBySerial would meet two characters with one serial.
  nCurSummonNPCSerial = 10000;
  mStatistics->Clear();
  mHitEffMgr->NotifySceneChanged();
  // Characters are held from here until BattleStart clears the flag, and the battle clock stands
  // still with them.
  SetHoldLogicForPlayers(true);
  if (fnClearShoots) fnClearShoots(this);
  if (UIBattle* ui = mUIBattle.Get()) ui->RefreshGoal();
  _CallLua("OnSceneBuild");
}

void Battle::_InitMainRole() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  engine::Vector3 pos;
  if (mGameScene)
    if (SceneZone* entrance = mGameScene->mEntrance.Get()) {
      const engine::Vector3 c = entrance->transform()->position();
      // The entrance's own height is not used: the point goes in with height 0 and SnapToSlop
      // supplies the final position. Without a scene or an entrance the role starts from the
      // default vector.
      pos = GroundSlopeCalc::Instance().SnapToSlop({c.x, 0, c.z});
    }
  me->vInitPos = pos;
  me->mParentMode = this;
  me->mParamEx.bShowRide = false;
  me->Build();
}

void Battle::OnPlayerComplete(Player* player) {
  if (!player) return;
  // A character built while the fight's scene still loads is built again at its completion.
  if (!mGameScene || !mGameScene->buildComplete) {
    GameMode::OnPlayerComplete(player);
    return;
  }
  MainRole* me = PlayerManager::CurMainRole();
  if (player == me) {
    // A challenge scene starts the role with the HP it kept from the last attempt.
    if (SceneVals::GetSceneType(SceneIdx()) == SceneVals::ST_CHANLLENGE)
      if (PlayerMain* comp = player->PlayerComponent(); comp && comp->mPlayerAttr)
        comp->mPlayerAttr->SetHP(static_cast<float>(me->GetCounterNum(Def::COUNTER_USER_BLOOD, 0)));
    if (UIBattle* ui = mUIBattle.Get()) ui->OnMainRoleCreated();
    if (BattleScene* bs = _BattleScene(); bs && bs->mCamCtrl) bs->SetMainCamToMainPlayer(player);
    _CallLua("OnMainRoleBuild");
    InvokeSceneEvent(EVENT_MAINROLE_CREATE, 0);
  } else if (!_IsNPC(player)) {
    if (PlayerMain* comp = player->PlayerComponent()) _CallLua("OnOtherPlayerBuild", {lua::LuaValue::Object(comp)});
  }
  if (PlayerMain* comp = player->PlayerComponent(); comp && comp->mSync) {
    if (mSync->UseSyncing()) comp->mSync->SyncStart(mSync->GetSyncStatusForPlayer(comp));
    comp->mSync->OnPlayerBuild();
  }
  GameMode::OnPlayerComplete(player);
}

bool Battle::_IsNPC(const Player* pl) { return dynamic_cast<const NPC*>(pl) != nullptr; }

std::vector<Player*> Battle::_NPCs() const {
  std::vector<Player*> out;
  if (mNPCSpawner)
    for (int32_t i = 0; i < mNPCSpawner->GetPlayerCount(); ++i)
      if (Player* p = mNPCSpawner->GetPlayerByIndex(i)) out.push_back(p);
  return out;
}

int32_t Battle::_Serial(const Player* pl) {
  const NPC* n = dynamic_cast<const NPC*>(pl);
  // A character that is no NPC, or has no scene row, gets 0, and the spawn methods return the same
  // 0 for a failed spawn. A row that is to be found by serial therefore needs one other than 0.
  return n && n->mSceneNPCConf ? n->mSceneNPCConf->serial() : 0;
}

int32_t Battle::_Group(const Player* pl) {
  const NPC* n = dynamic_cast<const NPC*>(pl);
  return n && n->mSceneNPCConf ? n->mSceneNPCConf->group_id() : 0;
}

int32_t Battle::_Serial(const PlayerMain* pl) { return pl ? _Serial(pl->mOwner) : 0; }
int32_t Battle::_Group(const PlayerMain* pl) { return pl ? _Group(pl->mOwner) : 0; }

void Battle::BattleStart() {
  BattleDamage::LoadHitTables();
  mState = State::run;
  ++nStarted;
  SetHoldLogicForPlayers(false);
  if (UIBattle* ui = mUIBattle.Get()) ui->OnBattleStartOK();
  for (Player* pl : GetEnumerator()) {
    if (PlayerMain* comp = pl->PlayerComponent()) comp->NotifyBattleStart();
    if (pl->mStatistics) pl->mStatistics->Clear();
  }
  bStopBattleTime = false;
  bPauseEverything = false;
  // The cache is rewound before the start event goes out, so random choices made in answer to that
  // event, such as ScanOneTarget's, begin at the start of the cache.
  mRandCache.Rewind();
  if (mGameScene) InvokeSceneEvent(EVENT_SCENE_START, 0);
  mActionMachineRun->StartSceneMachine("Battle", mGameScene.get());
}

void Battle::Release() {
  // What each device of a state-synchronised fight was left with, for the two logs' comparison.
  if (MultiplayerMode() == eBattleMultiPlayerMode::bs && nOutcomeDigest != 0)
    LogMgr::Log(LogMgr::LOG_FUNCTION, "battle end HP: " + BattleDigest::EndHPText(*this));
  GameMode::Release();
  if (mScrObj) mScrObj->Release();
  mScrObj.reset();
  if (mSceneLogicRun) mSceneLogicRun->ReleaseAll();
  mSceneLogicRun.reset();
  // Once the receiver is gone, BSMsgHandler::HandleEnvelope drops envelopes that still arrive,
  // since it tests mSyncRecv before using it.
  if (mSyncRecv) mSyncRecv->Release();
  mSyncRecv.reset();
}

void Battle::OnModeExit(GameMode* next) {
  GameMode::OnModeExit(next);
  const EffectCounts& ec = EffectCounts::Instance();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "act effects: spawned " + std::to_string(ec.nSpawned) + ", reused " + std::to_string(ec.nReused) +
                                      ", destroyed " + std::to_string(ec.nDestroyed));
}

// ---- the frame ----

// The developer reloads: F1 AI parameters, F2 acts, F3 projectiles, F4 hit properties.
void Battle::_CheckDebugKeys(const engine::Input& in) {
  if (in.GetKeyDown(engine::KeyCode::F1)) GlobalOP::ReloadAI();
  if (in.GetKeyDown(engine::KeyCode::F2)) GlobalOP::ReloadAct();
  if (in.GetKeyDown(engine::KeyCode::F3)) GlobalOP::ReloadShoot();
  if (in.GetKeyDown(engine::KeyCode::F4)) GlobalOP::ReloadHitPro();
}

void Battle::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  // The two frame times are written before the pause test, so they stay current while the fight is
  // paused.
  GameModeTiming::fUpdateLogicDeltaTime = dt;
  GameModeTiming::fUpdateVisualDeltaTime = dt;
  if (bPauseEverything) return;
  if (!mGameScene) return;
  if (eng) _CheckDebugKeys(eng->input());
  _Trace("Scene.Update");
  mGameScene->Update();
  if (!mGameScene->buildComplete) {
    // A fight whose engine scene is not there yet builds the characters sent meanwhile that
    // have no scene object yet and steps the others; a rebuild waits for the scene.
    if (PlayerManager* players = Players())
      for (int i = 0; i < players->GetPlayerCount(); ++i) {
        Player* pl = players->GetPlayerByIndex(i);
        if (!pl) continue;
        if (pl->bDirty && !pl->PlayerGO()) {
          pl->Build();
          pl->bDirty = false;
        } else if (ActiveObject(pl)) {
          if (PlayerMain* comp = pl->PlayerComponent()) comp->OnUpdate(dt);
        }
      }
    return;
  }
  _Trace("Sync.BeginFrame");
  // BeginFrame precedes the logic step and EndFrame comes in OnLateUpdate, so what the logic and
  // visual steps push falls between the two.
  mSync->BeginFrame(dt);
  _DoUpdateLogicFrame(dt);
  _DoUpdateVisualFrame(dt);
}

void Battle::_DoUpdateLogicFrame(float fTime) {
  _Trace("Logic.Clock");
  // The clock stops during a hold or a stopped battle time, though the steps below still run. The
  // countdown goal is measured on this clock, so a dialog that holds the fight costs the player no
  // time.
  if (!mHoldBattleLogic && !bStopBattleTime) mBattleTimeEllaps += fTime;
  {
    const PlayerTargetMgr::SharedChecks shared;
    _Trace("Logic.Players");
    _UpdatePlayerLogicFrame(fTime);
    _Trace("Logic.NPCs");
    _UpdateNPCLogicFrame(fTime);
  }
  _Trace("Logic.Shoot");
  if (fnUpdateShoot) fnUpdateShoot(this, fTime);
  _Trace("Logic.Collider");
  CColliderManager::Instance().Update();
  _Trace("Logic.ForceField");
  if (fnUpdateForceField) fnUpdateForceField(this, fTime);
  _Trace("Logic.SceneLogic");
  if (mSceneLogicRun) mSceneLogicRun->DoUpdate(fTime);
  _Trace("Logic.Machine");
  if (mActionMachineRun) mActionMachineRun->DoUpdate(fTime);
  _Trace("Logic.CountDown");
  if (mEventAndContidion.bIsCountingDownAndKill) _CheckCountDown();
  // In the fs mode the scene's objects and events are stepped here, with the logic frame's time,
  // and not before the fight has started. The step lies before the digest, so the digest is taken
  // from the state it leaves.
  if (MultiplayerMode() == eBattleMultiPlayerMode::fs && mState != State::not_start) _StepSceneInLockstep(fTime);
  if (MultiplayerMode() != eBattleMultiPlayerMode::none) {
    // The digest is taken after the logic steps and before the visual ones. Two devices that ran
    // the same logic frames can then be compared by the values they logged for a frame number.
    mLastDigestFields = BattleDigest::ComputeFields(*this);
    nLastDigest = BattleDigest::Combine(mLastDigestFields);
    ++nLogicFrameCount;
    // Off the road console, in the log file, so that two devices' runs can be compared.
    LogMgr::Log(LogMgr::LOG_FUNCTION,
                "battle digest frame " + std::to_string(nLogicFrameCount) + ": " + BattleDigest::ToHex(nLastDigest));
    // Zero stands for an outcome digest that has not been taken. Once a nonzero one is stored,
    // later frames of the ended fight neither compute nor log it again.
    if (mState == State::end && nOutcomeDigest == 0) {
      nOutcomeDigest = BattleDigest::ComputeOutcome(*this);
      LogMgr::Log(LogMgr::LOG_FUNCTION, "battle outcome digest at frame " + std::to_string(nLogicFrameCount) + ": " +
                                            BattleDigest::ToHex(nOutcomeDigest));
    }
  }
}

namespace {
// Walks the scene's objects until pred returns false. Dead handles and objects of another type are
// passed over without calling pred. The lookups by serial and by tag use the early stop to end at
// the first match.
template <class Pred>
void EachSceneObj(const GameScene* scene, Pred pred) {
  if (!scene) return;
  for (const auto& h : scene->lstSceneObj)
    if (auto* so = dynamic_cast<SceneObj*>(h.Get()); so && !pred(so)) return;
}
}  // namespace

void Battle::_StepSceneInLockstep(float fTime) {
  BattleScene* bs = _BattleScene();
  if (!bs) return;
  _Trace("Logic.SceneObjs");
  // The fight's roles in roster order, for the props' approach.
  const PlayerList roles = GetAllPlayers();
  // Handles are collected first because a step may add or remove scene objects while the loop
  // runs. An object destroyed meanwhile gives a null handle and is skipped; one added meanwhile
  // waits for the next frame.
  std::vector<engine::Handle<SceneObj>> objs;
  EachSceneObj(bs, [&](SceneObj* so) {
    objs.emplace_back(so);
    return true;
  });
  for (const engine::Handle<SceneObj>& h : objs)
    if (SceneObj* so = h.Get(); so && so->gameObject() && so->gameObject()->activeInHierarchy())
      so->StepLogic(fTime, roles);
  _Trace("Logic.SceneEvents");
  bs->mSceneEventProc.OnUpdate(fTime);
}

void Battle::_UpdatePlayerLogicFrame(float fTime) {
  PlayerManager* players = Players();
  if (!players) return;
  // The list's room is kept from frame to frame; a nested call meanwhile gets its own.
  std::vector<Player*> snapshot = std::move(mPlayerSnapshot);
  snapshot.clear();
  for (int i = 0; i < players->GetPlayerCount(); ++i) snapshot.push_back(players->GetPlayerByIndex(i));
  for (Player* pl : snapshot) {
    if (!pl || players->GetPlayer(pl->i64ID()) != pl || pl->bRemoveFromMainLogic) continue;
    if (pl->bDirty) pl->Build();
    if (ActiveObject(pl))
      if (PlayerMain* comp = pl->PlayerComponent()) comp->OnUpdateLogic(fTime);
  }
  snapshot.clear();
  mPlayerSnapshot = std::move(snapshot);
  // Removal has a pass of its own and goes by id, because taking a player out of the list while
  // walking it by index would shift the players behind.
  std::vector<int64_t> leaving;
  for (int i = 0; i < players->GetPlayerCount(); ++i)
    if (Player* pl = players->GetPlayerByIndex(i); pl && pl->bRemoveFromMainLogic) leaving.push_back(pl->i64ID());
  for (int64_t id : leaving) players->RemovePlayer(id);
}

void Battle::_UpdateNPCLogicFrame(float fTime) {
  if (!mNPCSpawner) return;
  for (int32_t i = 0; i < mNPCSpawner->GetPlayerCount(); ++i) {
    Player* pl = mNPCSpawner->GetPlayerByIndex(i);
    if (!pl || pl->bRemoveFromMainLogic || !ActiveObject(pl)) continue;
    if (PlayerMain* comp = pl->PlayerComponent()) comp->OnUpdateLogic(fTime);
  }
  // Marked characters leave the list; the dead ones live on in the dead list.
  std::vector<int64_t> leaving;
  for (int32_t i = 0; i < mNPCSpawner->GetPlayerCount(); ++i)
    if (Player* pl = mNPCSpawner->GetPlayerByIndex(i); pl && pl->bRemoveFromMainLogic) leaving.push_back(pl->i64ID());
  for (int64_t id : leaving) mNPCSpawner->RemovePlayer(id);
}

void Battle::_DoUpdateVisualFrame(float fTime) {
  _Trace("Visual.HitEffect");
  mHitEffMgr->Update(fTime);
  _Trace("Visual.DeadNPCs");
  // The loop goes by index because an update may lead to another death, which appends to mDeadNPCs
  // and would invalidate an iterator. A dead NPC stays until its object turns inactive; it is then
  // released here and struck from the list below.
  for (size_t i = 0; i < mDeadNPCs.size(); ++i) {
    Player* dead = mDeadNPCs[i];
    if (!dead) continue;
    dead->Update(fTime);
    if (!ActiveObject(dead)) dead->Release(false);
  }
  std::erase_if(mDeadNPCs, [](Player* p) { return !p || !ActiveObject(p); });
  _Trace("Visual.PubEffect");
  if (BattlePubEffectContainer* c = mPubEffContainer.Get()) c->DoUpdate(fTime);
  _Trace("Visual.Players");
  _UpdatePlayerVisualFrame(fTime);
}

void Battle::_UpdatePlayerVisualFrame(float fTime) {
  for (Player* pl : GetEnumerator()) {
    if (pl->bRemoveFromMainLogic || !ActiveObject(pl)) continue;
    if (PlayerMain* comp = pl->PlayerComponent()) comp->OnUpdateVisual(fTime);
  }
}

void Battle::OnLateUpdate() {
  _Trace("Late.SyncEndFrame");
  mSync->EndFrame();
  _Trace("Late.Spawners");
  if (mNPCSpawner) mNPCSpawner->OnLateUpdate();
  if (PlayerManager* players = Players()) players->LateUpdate();
  _Trace("Late.Scene");
  if (BattleScene* bs = _BattleScene()) bs->DoLateUpdate();
  _Trace("Late.InfoBoards");
  for (Player* pl : GetEnumerator())
    if (pl->PlayerGO())
      if (PlayerMain* comp = pl->PlayerComponent()) comp->UpdateInfoBoard();
}

// ---- hold, pause, goals ----

void Battle::SetHoldLogicForPlayers(bool bHold) {
  mHoldBattleLogic = bHold;
  // Lifting the hold clears the flag and does nothing else. Starting one also moves characters in
  // state 11 or an attack state to state 10, so a begun attack does not go on through the hold;
  // other states are kept.
  if (!bHold) return;
  for (Player* pl : GetEnumerator()) {
    PlayerMain* comp = pl->PlayerComponent();
    if (!comp || !comp->mStateMgr) continue;
    const int st = comp->mStateMgr->GetCurState();
    if (st == 11 || PlayerStateMgr::IsAttackState(st)) comp->mStateMgr->SetStateByType(10);
  }
}

float Battle::GetBattleTimeScale() const {
  return (mHoldBattleLogic || bStopBattleTime || bPauseEverything) ? 0.0f : 1.0f;
}

void Battle::SetCountDownKillEvent(int32_t durationMS, int32_t nKillCount, int32_t nFinishEvent, int32_t nFailEvent,
                                   const std::string& sDisplay) {
  EventAndConditionEx& g = mEventAndContidion;
  // One countdown runs at a time: a second request is turned down with a warning, and the first
  // keeps its time and events. A request after the fight's end is ignored without a warning.
  if (g.bIsCountingDownAndKill) {
    LogMgr::LogWarning(LogMgr::LOG_BATTLE, GameLang::GetText(218));
    return;
  }
  if (mState == State::end) return;
  g.bIsCountingDownAndKill = true;
  g.fCountDownDuration = static_cast<float>(durationMS) * 0.001f;
  g.nCountKillNum = nKillCount;
  g.nCountDownKillFinishEvent = nFinishEvent;
  g.nCountDownKillFailEvent = nFailEvent;
  // The start is taken from the battle clock and not from real time. A durationMS of 90000 becomes
  // 90 seconds, so a countdown set at 12 fails on the first logic frame whose clock is past 102;
  // exactly 102 is still in time.
  g.fCountDownStartTime = mBattleTimeEllaps;
  g.sEndnDesc = sDisplay;
  if (UIBattle* ui = mUIBattle.Get()) ui->RefreshGoal();
}

void Battle::SetKillGroupCountEvent(int32_t nCount, int32_t nFinishEvent, const std::string& sDisplay) {
  EventAndConditionEx& g = mEventAndContidion;
  if (g.bIsCountingKillGroup) {
    LogMgr::LogWarning(LogMgr::LOG_BATTLE, "SetKillGroupCountEvent Err");
    return;
  }
  if (mState == State::end) return;
  g.bIsCountingKillGroup = true;
  g.nCountKillGroupNum = nCount;
  g.nCountKillGroupFinishEvent = nFinishEvent;
  // The text field is shared with the countdown goal. Both goals can run together, and the one set
  // last supplies the text.
  g.sEndnDesc = sDisplay;
  if (UIBattle* ui = mUIBattle.Get()) ui->RefreshGoal();
}

void Battle::_CheckCountDown() {
  EventAndConditionEx& g = mEventAndContidion;
  if (mBattleTimeEllaps <= g.fCountDownStartTime + g.fCountDownDuration) return;
  InvokeSceneEvent(g.nCountDownKillFailEvent, 0);
  g.bIsCountingDownAndKill = false;
}

void Battle::ShowDialog(int32_t nDialogId) {
  // A dialog id other than 0 holds the fight. Id 0 goes to the HUD without touching the hold, so
  // lifting it takes a separate SetHoldLogicForPlayers(false).
  if (nDialogId != 0) SetHoldLogicForPlayers(true);
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowBattleDialog(nDialogId);
}

void Battle::InvokeSceneEvent(int32_t tp, int32_t arg) {
  BattleScene* bs = _BattleScene();
  if (!bs) return;
  bs->mSceneEventProc.MsgInput(_Ev(tp, arg));
}

void Battle::InvokeSceneEventForce(int32_t tp, int32_t arg) {
  BattleScene* bs = _BattleScene();
  if (!bs) return;
  bs->mSceneEventProc.InvokeEventForce(_Ev(tp, arg));
}

// ---- HUD ----

void Battle::_CreateUIBattle() {
  engine::Engine* eng = engine::Engine::Current();
  // The HUD is made once. Without an engine, a GUI layer or a camera for that layer, mUIBattle
  // stays empty and the fight goes on, which is why its users test Get() first.
  if (!eng || mUIBattle) return;
  const int gui = eng->physics().NameToLayer("GUI");
  engine::Camera* cam = gui < 0 ? nullptr : engine::Camera::FindForLayer(*eng, gui);
  if (!cam) return;
  mUIBattle = UIBattle::Load(cam->transform());
}

// ---- characters ----

PlayerMain* Battle::GetSelfPlayer() const { return PlayerManager::CurMainRoleComponent(); }

namespace {
// Reduces a list to the components of living characters that satisfy pred, in the list's order.
// pred is asked last, so it sees players that have a component and HP left.
template <class Pred>
PlayerList LivingWhere(const std::vector<Player*>& all, Pred pred) {
  PlayerList out;
  for (Player* p : all) {
    PlayerMain* c = p->PlayerComponent();
    if (c && HP(c) > 0 && pred(p)) out.push_back(c);
  }
  return out;
}
}  // namespace

PlayerList Battle::GetAllPlayers() const {
  return LivingWhere(GetEnumerator(), [](Player*) { return true; });
}
PlayerList Battle::GetAllNPCs() const {
  return LivingWhere(GetEnumerator(), [this](Player* p) { return _IsNPC(p); });
}
PlayerList Battle::GetAllEnemys() const {
  // Team 1 is the ally side; a character with another team number counts as an enemy.
  return LivingWhere(GetEnumerator(), [](Player* p) { return p->nTeam != 1; });
}
PlayerList Battle::GetAllAllys() const {
  return LivingWhere(GetEnumerator(), [](Player* p) { return p->nTeam == 1; });
}

PlayerMain* Battle::GetBoss() const {
  for (PlayerMain* c : GetAllNPCs())
    if (const NPC* n = dynamic_cast<const NPC*>(c->mOwner); n && n->IsBoss()) return c;
  return nullptr;
}

PlayerMain* Battle::GetPlayerByID(int64_t id) const {
  // An id found in the roster ends the search even when the player has no scene object: the answer
  // is then null and lstHiddenNPC is not asked. Dead characters still in the roster are found too,
  // unlike with GetNPCBySerial.
  for (Player* p : GetEnumerator())
    if (p->i64ID() == id) return p->PlayerGO() ? p->PlayerComponent() : nullptr;
  for (const auto& h : lstHiddenNPC)
    if (h && h->i64ID() == id) return h->PlayerGO() ? h->PlayerComponent() : nullptr;
  return nullptr;
}

PlayerMain* Battle::GetNPCBySerial(int32_t serial) const {
  for (PlayerMain* c : GetAllNPCs())
    if (_Serial(c) == serial) return c;
  return nullptr;
}

PlayerList Battle::GetNPCListByGroup(int32_t group) const {
  PlayerList out;
  // Dead members appear as long as the spawner holds them, since the list is built from _NPCs and
  // not from GetAllNPCs. GetNPCGroupRemain therefore does the HP test itself.
  for (Player* p : _NPCs())
    if (PlayerMain* c = p->PlayerComponent(); c && _IsNPC(p) && _Group(c) == group) out.push_back(c);
  return out;
}

int32_t Battle::GetNPCGroupRemain(int32_t group) const {
  int32_t n = 0;
  for (PlayerMain* c : GetNPCListByGroup(group))
    if (!c->IsHPZero()) ++n;
  return n;
}

PlayerList Battle::GetPlayerListBySummoner(int64_t summoner) const {
  PlayerList out;
  for (Player* p : GetEnumerator())
    if (PlayerMain* c = p->PlayerComponent(); c && c->IsValidTarget() && c->lSummonerID == summoner) out.push_back(c);
  return out;
}

int32_t Battle::GetPlayerCountBySummoner(int64_t summoner) const {
  return static_cast<int32_t>(GetPlayerListBySummoner(summoner).size());
}

PlayerMain* Battle::GetLastDeadNPC() const {
  return mDeadNPCs.empty() || !mDeadNPCs.back() ? nullptr : mDeadNPCs.back()->PlayerComponent();
}

PlayerMain* Battle::ScanOneTarget(int32_t team, float px, float pz, float ex, float ez, const std::string& sSort) {
  struct Cand {
    PlayerMain* c;
    float d;
  };
  std::vector<Cand> cands;
  for (Player* p : GetEnumerator()) {
    PlayerMain* c = p->PlayerComponent();
    if (!c || !p->PlayerGO() || !c->IsValidTarget() || p->nTeam != team) continue;
    const engine::Vector3 pos = c->GetPos();
    // The area is a box, with ex and ez as half its width and depth. With px 10 and ex 3,
    // characters from x 7 to x 13 are in, both ends included.
    if (std::fabs(pos.x - px) > ex || std::fabs(pos.z - pz) > ez) continue;
    // A sort other than random or nearest takes the first match in roster order.
    if (sSort != "random" && sSort != "nearest") return c;
    cands.push_back({c, std::sqrt((pos.x - px) * (pos.x - px) + (pos.z - pz) * (pos.z - pz))});
  }
  if (cands.empty()) return nullptr;
  // A single candidate is returned without a draw, so mRandCache moves on just for a choice
  // between two or more. An extra draw here would shift the results of later ones.
  if (cands.size() == 1) return cands[0].c;
  if (sSort == "random") return cands[static_cast<size_t>(mRandCache.RangeI(0, static_cast<int32_t>(cands.size())))].c;
  PlayerMain* best = nullptr;
  // The starting bound is also a limit: a candidate 999 or more away is not chosen, so the result
  // can be null. At equal distances the earlier one in the roster wins.
  float bound = 999;
  for (const Cand& c : cands)
    if (c.d < bound) {
      bound = c.d;
      best = c.c;
    }
  return best;
}

int32_t Battle::GetTotalSectionCount() const {
  BattleScene* bs = _BattleScene();
  SceneSections* sec = bs ? bs->mSections.Get() : nullptr;
  if (!sec || sec->SectionCount() == 0) return 0;
  int32_t left = 0;
  const auto& runs = bs->mSceneEventProc.lstEvRun;
  // The run list is searched from the back for its last open-section event. Argument 2 gives 3,
  // since sections count from 0, and the scene's own section count caps the result. Without such
  // an event the answer is 0.
  for (auto it = runs.rbegin(); it != runs.rend(); ++it)
    if (it->conf && it->conf->action_type() == EVENT_OPEN_SECTION) {
      left = it->conf->action_arg() + 1;
      break;
    }
  return std::min(sec->SectionCount(), left);
}

// ---- spawning ----

int32_t Battle::SpawnNPC(int32_t npcidx, int32_t group, int32_t level, engine::Vector3 pos, int32_t face) {
  if (mSync->IsSyncPassive()) return 0;
  Config::SceneNPC::Item row;
  row.set_npcidx(npcidx);
  row.set_cellx(pos.x);
  row.set_cellz(pos.z);
  row.set_postype("p");
  row.set_group_id(group);
  row.set_level(std::to_string(level));
  row.set_serial(++nCurSummonNPCSerial);
  row.set_face(face);
  PlayerMain* npc = SpawnNPCAndSend(row);
  return npc ? _Serial(npc) : 0;
}

int32_t Battle::SpawnNPCSummon(int32_t npcidx, int32_t group, int32_t level, engine::Vector3 pos, int32_t face,
                               int64_t summoner) {
  const int32_t serial = SpawnNPC(npcidx, group, level, pos, face);
  if (serial != 0)
    if (PlayerMain* c = GetNPCBySerial(serial)) c->lSummonerID = summoner;
  return serial;
}

PlayerMain* Battle::SpawnNPCAndSend(const Config::SceneNPC::Item& row) {
  if (mSync->IsSyncPassive() || !mNPCSpawner) return nullptr;
  NPC* npc = SpawnSceneNPC_Imp(&row);
  if (!npc) return nullptr;
  if (mSync->IsSyncActive()) {
    // Every device places it at the point this one resolved.
    const PlayerMain* comp = npc->PlayerComponent();
    const engine::Vector3 at = comp ? comp->GetPos() : engine::Vector3(row.cellx(), 0, row.cellz());
    mSync->SendSpawnNPC(row, at.x, at.z);
  }
  // The born ustates follow the announcement, so a message they cause comes after the spawn it
  // refers to. A receiving device calls InitBornUstate for its own copy in RecvSpawnNPC.
  npc->InitBornUstate();
  return npc->PlayerComponent();
}

int32_t Battle::SpawnNPCInSceneNPC(int32_t serial) {
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(SceneIdx(), serial);
  if (!row) return 0;
  PlayerMain* npc = SpawnNPCAndSend(*row);
  return npc ? _Serial(npc) : 0;
}

int32_t Battle::SpawnAndSendSync(const Config::SceneNPC::Item& row) {
  const Config::RoleNPC::Item* role = NPCRoleConf::Instance().Find(row.npcidx());
  if (!role) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(220), row.npcidx()));
    return 0;
  }
  const std::string& type = role->type();
  // The role table's type picks the road: obj goes to a hook, npcp to SpawnNPCPAndSend, and other
  // types are spawned as an ordinary NPC. On the last two roads 0 means that there is no character
  // or that it has no serial.
  if (type == "obj") return fnSpawnSceneObj && !mSync->IsSyncPassive() ? fnSpawnSceneObj(this, row) : 0;
  if (type == "npcp") {
    PlayerMain* p = SpawnNPCPAndSend(row);
    return p ? _Serial(p) : 0;
  }
  PlayerMain* npc = SpawnNPCAndSend(row);
  return npc ? _Serial(npc) : 0;
}

PlayerMain* Battle::SpawnNPCPAndSend(const Config::SceneNPC::Item& row) {
  if (mSync->IsSyncPassive() || !mNPCSpawner) return nullptr;
  NPC* p = SpawnNPCP_Imp(row);
  if (!p) return nullptr;
  if (mSync->IsSyncActive()) mSync->SendSpawnNPCP(row);
  return p->PlayerComponent();
}

PlayerMain* Battle::CreateHiddenNPC(int32_t npcidx, int32_t level, float fStrength) {
  if (mSync->IsSyncPassive()) return nullptr;
  // The id comes from the same counter as summoned serials, so the two kinds do not share a
  // number. It is sent along so that the receiving device stores its copy under the same id, where
  // GetPlayerByID finds it.
  const int64_t id = ++nCurSummonNPCSerial;
  PlayerMain* c = CreateHiddenNPC_Imp(id, npcidx, static_cast<float>(level), fStrength);
  if (c && mSync->IsSyncActive()) mSync->SendSpawnHiddenNPC(id, npcidx, static_cast<float>(level), fStrength, 0);
  return c;
}

PlayerMain* Battle::CreateHiddenNPC_Imp(int64_t id, int32_t npcidx, float level, float fStrength) {
  NPCRoleConf& conf = NPCRoleConf::Instance();
  const Config::RoleNPC::Item* row = conf.Find(npcidx);
  if (!row) return nullptr;
  NPCRoleConf::StPtr attr = conf.GetAttrNoRef(row->attr() != 0 ? row->attr() : row->idx(), level);
  if (!attr) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Attr npc not found:" + std::to_string(row->idx()));
    return nullptr;
  }
  Def::Role role;
  role.set_id(id);
  role.set_lvl(static_cast<int32_t>(std::lround(level)));
  Def::RoleAttr* a = role.mutable_attr();
  NPCRoleConf::CopyRoleAttr(*a, *attr, true);
  // Strength scales the attack and leaves the other attributes alone: an attack of 200 with
  // fStrength 1.5 becomes 300. The product is formed in double and rounded to the nearest integer.
  a->set_atk(static_cast<int32_t>(std::lround(static_cast<double>(attr->atk()) * fStrength)));
  role.mutable_pos();
  auto hidden = std::make_unique<NPCHidden>(role, *row);
  hidden->Build();
  PlayerMain* comp = hidden->PlayerComponent();
  // lstHiddenNPC becomes the owner here. The returned component is a plain pointer, so it must not
  // be used once that entry is gone.
  lstHiddenNPC.push_back(std::move(hidden));
  return comp;
}

engine::GameObject* Battle::SpawnPubEffect(const std::string& sRes, engine::Vector3 pos) {
  if (mSync->IsSyncPassive()) return nullptr;
  engine::GameObject* go = SpawnPubEffect_Sync(sRes, pos);
  if (go && mSync->IsSyncActive()) {
    BattleSync::SpawnEff e;
    e.set_file(sRes);
    e.set_x(pos.x);
    e.set_y(pos.y);
    e.set_z(pos.z);
    mSync->PushBS(BattleSync::BS_SPAWN_EFF, e);
  }
  return go;
}

engine::GameObject* Battle::SpawnPubEffect_Sync(const std::string& sRes, engine::Vector3 pos) {
  return SpawnPubEffectRot(sRes, pos, engine::Quaternion::Identity());
}

void Battle::SetBlockerZone(int32_t zid, bool bEnable) {
  if (mGameScene) mGameScene->SetBlockerZone(zid, bEnable);
}

void Battle::RepositionCameraRef(float y, float z) {
  if (BattleScene* bs = _BattleScene()) bs->RepositionCameraRef(y, z);
}

void Battle::CutScene(int32_t nSceneIdx, const std::string& sSceneModel, const std::string& sCutScene,
                      int32_t nStartSection) {
  if (BattleScene* bs = _BattleScene()) bs->StartCutScene(nSceneIdx, sSceneModel, sCutScene, nStartSection);
}

// ---- deaths ----

void Battle::PostProcPlayerDead(Player* pl) {
  // The flag marks an NPC whose death has been handled, so a second call for it counts no second
  // kill and raises no second round of events.
  if (!pl || pl->bRemoveFromMainLogic) return;
  PlayerMain* dc = pl->PlayerComponent();
  PlayerMain* kc = dc && dc->mTargetMgr ? dc->mTargetMgr->GetLastAttacker() : nullptr;
  Player* killer = kc ? kc->mOwner : nullptr;
  mStatistics->OnPlayerKill(killer, pl);
  if (UIBattle* ui = mUIBattle.Get()) ui->NotifyPlayerDead(pl);
  if (_IsNPC(pl) && mNPCSpawner) {
    pl->bRemoveFromMainLogic = true;
    ++PlayerAttr::sTargetStateChanges;
    if (std::find(mDeadNPCs.begin(), mDeadNPCs.end(), pl) == mDeadNPCs.end()) mDeadNPCs.push_back(pl);
    const int32_t group = _Group(pl);
    const int32_t serial = _Serial(pl);
    bool alive = false;
    // The dying NPC can still be in the spawner's list at this point, and the mark set above makes
    // the test pass it over. Another unmarked member, even one with no HP left, keeps the group
    // alive until its own death is processed.
    for (Player* p : _NPCs())
      if (!p->bRemoveFromMainLogic && p->PlayerComponent() && _Group(p) == group) alive = true;
    // A wave still to come keeps a group open. While an EVENT_NPC_BORN entry for group 3 is
    // waiting, killing the last member present raises EVENT_NPC_DIE but not EVENT_GROUP_OFF.
    if (!alive && !_CheckHasNPCWillBorn(group)) _OnNPCGroupCleared(group, pl);
    InvokeSceneEvent(EVENT_NPC_DIE, serial);
    InvokeSceneEvent(EVENT_NPC_DIE_COUNT, mStatistics->m_nSelfTeamKillCount);
  }
  if (kc && kc->mTriggerMgr) kc->mTriggerMgr->NotifyEvent(PlayerTriggerMgr::TRIGGER_KILL, 0);
}

bool Battle::_CheckHasNPCWillBorn(int32_t group) const {
  BattleScene* bs = _BattleScene();
  if (!bs) return false;
  for (const auto& run : bs->mSceneEventProc.lstEvRun) {
    if (run.stat != SceneEventProc::eSceneEventRunStatus::wait || !run.conf) continue;
    if (run.conf->action_type() != EVENT_NPC_BORN) continue;
    const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(SceneIdx(), run.conf->action_arg());
    if (row && row->group_id() == group) return true;
  }
  return false;
}

// ---- what the host announced ----

void Battle::RecvSpawnNPC(const BattleSync::SpawnNPC& p) {
  // The host's own announcements come back; it spawned them already.
  if (!mSync->IsSyncPassive()) return;
  if (p.ishidden()) {
    CreateHiddenNPC_Imp(p.id(), p.npcidx(), p.level(), p.hiddenstr());
    return;
  }
  // Announcements that cannot be used are dropped: the id must fit a positive int32 serial, and a
  // living NPC that already bears it is not spawned twice.
  if (!mNPCSpawner || p.id() <= 0 || p.id() > INT32_MAX || GetNPCBySerial(int32_t(p.id()))) return;
  Config::SceneNPC::Item row;
  row.set_npcidx(p.npcidx());
  row.set_cellx(p.x());
  row.set_cellz(p.z());
  row.set_postype("p");
  row.set_group_id(p.group_id());
  // The level is limited before the cast because converting a float beyond the integer's range is
  // undefined. The cast cuts off the fraction, so 12.7 is written as 12.
  row.set_level(std::to_string(int64_t(std::clamp(p.level(), -1e9f, 1e9f))));
  row.set_serial(int32_t(p.id()));
  row.set_face(p.face());
  row.set_attr(p.attr());
  row.set_attrref(p.attrref());
  // Only a name looked up in the spawn-in configurations.
  row.set_borneff(p.borneff());
  if (NPC* npc = SpawnSceneNPC_Imp(&row)) npc->InitBornUstate();
}

void Battle::RecvSpawnNPCP(const BattleSync::SpawnNPCP& p) {
  if (!mSync->IsSyncPassive() || !mNPCSpawner || p.serial() <= 0 || p.serial() > INT32_MAX) return;
  if (const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(SceneIdx(), int32_t(p.serial())))
    SpawnNPCP_Imp(*row);
}

void Battle::RecvSpawnSO(const BattleSync::SpawnSceneObj& p) {
  if (!mSync->IsSyncPassive() || !mGameScene) return;
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(SceneIdx(), p.serial());
  const Config::RoleNPC::Item* role = NPCRoleConf::Instance().Find(p.rolenpc());
  if (row && role) mGameScene->SpawnSceneObj(*row, *role);
}

void Battle::RecvUstate(const BattleSync::Ustate& p) {
  PlayerMain* pl = GetPlayerByID(p.player());
  // A ustate from the network is applied to characters in the remote mode; one simulated on this
  // device keeps its own. Dead characters and those without an object are passed over.
  if (!pl || !pl->gameObject() || pl->IsHPZero() || !pl->mSync || pl->mSync->mSyncMode != SyncDef::SYNCM_REMOTE) return;
  if (fnReaddUstate) fnReaddUstate(pl, p.uid(), p.udur(), p.ustr(), p.uoverlap(), GetPlayerByID(p.plattacker()), p.skidx());
}

void Battle::RecvSyncAttr(const BattleSync::PlayerAttr& p) {
  PlayerMain* pl = GetPlayerByID(p.player());
  if (!pl || !pl->mPlayerAttr || !pl->mSync || pl->mSync->mSyncMode != SyncDef::SYNCM_REMOTE) return;
  // The maximum HP is kept at 1 or more. The attributes go in first, so SetHP runs with the
  // announced values already in place.
  pl->mPlayerAttr->OverrideBattleAttr(p.lvl(), std::max(p.hpmax(), 1), engine::Mathf::RoundToInt(p.atk()), engine::Mathf::RoundToInt(p.def()),
                                      engine::Mathf::RoundToInt(p.crir()), engine::Mathf::RoundToInt(p.criv()), engine::Mathf::RoundToInt(p.des()));
  pl->mPlayerAttr->SetHP(p.hp());
}

void Battle::_OnNPCGroupCleared(int32_t nGroup, Player* /*lastNpc*/) { InvokeSceneEvent(EVENT_GROUP_OFF, nGroup); }

void Battle::NotifyPlayerWake(Player* pl, bool bWakeStart) {
  if (UIBattle* ui = mUIBattle.Get()) ui->NotifyPlayerWake(pl, bWakeStart);
}

void Battle::InstantKill(PlayerMain* pl) {
  // Players are left alone here, and so are sync-passive characters: their kill is done on the
  // device that holds the active copy, which then sends it.
  if (!pl || pl->IsSyncPassive() || !pl->mOwner || !_IsNPC(pl->mOwner)) return;
  // End scripts and the death's scene events may release the character: read it before them.
  const bool active = pl->IsSyncActive();
  const int64_t id = pl->GetID();
  Player* owner = pl->mOwner;
  if (auto* npc = dynamic_cast<NPCMain*>(pl)) npc->ForceDieOnBattleEnd();
  const engine::Handle<PlayerMain> alive(pl);
  const engine::Vector3 pos = pl->GetPos();
  const int face = pl->GetFace();
  const int statep = pl->mStateMgr ? pl->mStateMgr->m_curStateParam : 0;
  PostProcPlayerDead(owner);
  if (active) {
    // The handle tells whether the character outlived the scripts. If it did, its present
    // position, face and state parameter are sent; otherwise the values saved above are used.
    PlayerMain* still = alive.Get();
    mSync->SendKill(id, 0, still ? still->GetPos() : pos, still ? still->GetFace() : face,
                    still && still->mStateMgr ? still->mStateMgr->m_curStateParam : statep);
  }
}

void Battle::InstantKillQuiet(PlayerMain* pl) {
  if (!pl || !pl->mOwner || pl->IsSyncPassive()) return;
  Player* owner = pl->mOwner;
  const bool active = pl->IsSyncActive();
  const int64_t id = pl->GetID();
  const engine::Vector3 pos = pl->GetPos();
  const int face = pl->GetFace();
  const int statep = pl->mStateMgr ? pl->mStateMgr->m_curStateParam : 0;
  owner->Release(false);
  if (mNPCSpawner) mNPCSpawner->RemovePlayer(owner->i64ID());
  PostProcPlayerDead(owner);
  if (active) mSync->SendKill(id, 0, pos, face, statep);
}

void Battle::InstantKillAEnemy() {
  for (Player* p : GetEnumerator())
    if (p->nTeam != 1) {
      InstantKill(p->PlayerComponent());
      return;
    }
}

void Battle::DestroyAllEnemyQuiet() {
  // Enemies are collected first because RemovePlayer changes the spawner's list.
  // PostProcPlayerDead is not called for them, so these removals raise no death events and count
  // no kills.
  std::vector<Player*> enemies;
  for (Player* p : _NPCs())
    if (p->nTeam != 1) enemies.push_back(p);
  for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
    const int64_t id = (*it)->i64ID();
    (*it)->Release(false);
    if (mNPCSpawner) mNPCSpawner->RemovePlayer(id);
  }
  for (Player* dead : mDeadNPCs)
    if (dead) dead->Release(false);
  mDeadNPCs.clear();
}

void Battle::OnCutSceneBuilding() {
  DestroyAllEnemyQuiet();
  if (BattlePubEffectContainer* c = mPubEffContainer.Get()) c->ForceClear();
  if (fnClearShoots) fnClearShoots(this);
  if (fnPetsAside) fnPetsAside(this);
}

// ---- combat ----

void Battle::EmitAurora(Player* caster, UstateAuroraTarget kind, int32_t nUstateId, float fDuration, float fStrength,
                        float fRadius) {
  if (!caster || fRadius <= 0 || nUstateId == 0) return;
  PlayerMain* cc = caster->PlayerComponent();
  if (!cc) return;
  // The centre is read once, so the area stays where the caster stood even if a ustate moves or
  // removes the caster during the loop.
  const engine::Vector3 cp = cc->GetPos();
  // Start scripts of the ustates may release characters, the caster too: read by handle.
  const engine::Handle<PlayerMain> hCaster(cc);
  for (Player* p : GetEnumerator()) {
    PlayerMain* c = p->PlayerComponent();
    if (!c || !ActiveObject(p) || c->IsHPZero()) continue;
    const bool same = p->nTeam == caster->nTeam, self = p == caster;
    bool pick = false;
    switch (kind) {
      case UstateAuroraTarget::ally: pick = same; break;
      case UstateAuroraTarget::allyExceptSelf: pick = same && !self; break;
      case UstateAuroraTarget::enemy: pick = !same; break;
      case UstateAuroraTarget::all: pick = true; break;
      case UstateAuroraTarget::allExceptSelf: pick = !self; break;
    }
    if (!pick) continue;
    const engine::Vector3 q = c->GetPos();
    const float dx = q.x - cp.x, dz = q.z - cp.z;
    // Distance is measured on the ground plane, so height plays no part, and a character exactly
    // on the radius is included. An offset of 3 in x and 4 in z gives a distance of 5.
    if (std::sqrt(dx * dx + dz * dz) > fRadius) continue;
    if (fnAddUstate) fnAddUstate(c, nUstateId, fDuration, fStrength, 1, hCaster.Get());
  }
}

float Battle::CanMoveDistance(engine::Vector3 pos, int32_t face) {
  if (!mGameScene) return 0;
  const engine::Bounds b = mGameScene->GetMovableBounds();
  const float margin = ClientSettings::Instance().fMoveBoundsMargin;
  // Face 2 looks towards rising x and face 1 towards falling x. With bounds from -10 to 10, a
  // margin of 0.5 and the character at 4, face 2 leaves 5.5 and face 1 leaves 13.5. The result is
  // negative once the character stands inside the margin.
  if (face == 2) return b.max().x - pos.x - margin;
  if (face == 1) return pos.x - b.min().x - margin;
  return 0;
}

bool Battle::CheckCollideWithPlayer(PlayerMain* pl, float fHalfWidth, float fMoveMargin, float fDeltaMove,
                                    float& fDistance) {
  fDistance = 99999;
  if (!pl || !pl->mOwner || std::fabs(fDeltaMove) <= 0.001f) return false;
  const engine::Vector3 p = pl->GetPos();
  // The band covers the way to be moved, widened by the margin on both sides. From x 0 with a move
  // of 1 and a margin of 0.5 it runs from -0.5 to 1.5.
  const float lo = p.x + std::min(fDeltaMove, 0.0f) - fMoveMargin, hi = p.x + std::max(fDeltaMove, 0.0f) + fMoveMargin;
  bool hit = false;
  for (Player* other : GetEnumerator()) {
    PlayerMain* oc = other->PlayerComponent();
    if (!oc || oc == pl || other->i64ID() == pl->GetID() || other->nTeam == pl->mOwner->nTeam) continue;
    if (!ActiveObject(other)) continue;
    const engine::Vector3 q = oc->GetPos();
    if (q.x < lo || q.x > hi || std::fabs(q.y - p.y) >= 2 || std::fabs(q.z - p.z) > fHalfWidth) continue;
    const float gap = fDeltaMove > 0 ? q.x - p.x : p.x - q.x;
    // The margin is taken off the gap, so in the same example an opponent at 1.2 leaves 0.7. One
    // just behind the character but within the margin gives 0. The nearest opponent decides;
    // without a hit fDistance stays 99999.
    fDistance = std::min(fDistance, std::max(gap - fMoveMargin, 0.0f));
    hit = true;
  }
  return hit;
}

float Battle::_EvaluateSkillDamage(const SkillItem* skill) {
  if (!skill) return 0;
  const float star = static_cast<float>(skill->src.star());
  const float level = static_cast<float>(skill->src.lvl());
  // A star adds 0.2 to the first factor, and the second grows evenly from 1 at level 1 to 3 at
  // level 30. A skill with 2 stars at level 30 gives 1.4 * 3 = 4.2.
  return (1 + 0.2f * star) * (1 + 2 * (level - 1) / 29);
}

float Battle::_EvaluateAllSkillDamageMul(PlayerMain* pl) const {
  if (!pl || !pl->mBattleSkills) return 1;
  float sum = 0;
  int n = 0;
  // The result is the average over the skills of chains 1 and 2. Without a skill in them it is 1,
  // so a multiplier built on it changes nothing.
  for (int i : {1, 2})
    if (PlayerSkillChain* ch = pl->mBattleSkills->GetChainByIndex(i))
      for (const auto& sk : ch->arSkills) {
        sum += _EvaluateSkillDamage(sk.get());
        ++n;
      }
  return n == 0 ? 1.0f : sum / static_cast<float>(n);
}

std::optional<PlayerHitResult> Battle::PlayerForceBehit_Sync(PlayerMain* target, int32_t nHitPro, SkillItem* skill,
                                                             PlayerMain* attacker) {
  // Without a given skill the attacker's last one is used. This variant hands the hit to the hook
  // and sends nothing itself; PlayerForceBehit adds the message for the other devices.
  if (!skill && attacker && attacker->mBattleSkills) skill = attacker->mBattleSkills->GetLastSkill().get();
  if (!fnHitPlayer) return std::nullopt;
  return fnHitPlayer(attacker, target, nHitPro, skill);
}

void Battle::PlayerForceBehit(PlayerMain* target, int32_t nHitPro, SkillItem* skill, PlayerMain* attacker,
                              float /*fDamageScale*/) {
  if (!target) return;
  const std::optional<PlayerHitResult> res = PlayerForceBehit_Sync(target, nHitPro, skill, attacker);
  // A hit that ended as type none is not sent. The message names the main role's id as its sender,
  // so without a main role nothing goes out.
  if (res && res->eBeHitType != eBattlePlayerBeHitType::none && PlayerManager::CurMainRole() && mSync->IsInUse())
    mSync->PushBS(BattleSync::BS_HIT, BattleSyncMgr::MakeHit(*res, PlayerManager::CurMainRole()->i64ID()));
}

ShootObj* Battle::CreateShoot(PlayerMain* attacker, int32_t nShootId, engine::Vector3 vPos, engine::Vector3 vDir,
                              PlayerMain* target) {
  // With an attacker, that character's own sync role decides whether this device may fire; without
  // one the fight's role does. A null result can thus mean that the shot is left to another
  // device.
  if (attacker ? attacker->IsSyncPassive() : mSync->IsSyncPassive()) return nullptr;
  return fnCreateShoot ? fnCreateShoot(this, attacker, nShootId, vPos, vDir, target) : nullptr;
}

void Battle::RemoveASceneObj(const std::string& sTag) {
  if (fnRemoveASceneObj) fnRemoveASceneObj(this, sTag);
}

// ---- result and exit ----

// The loss display for 0, 12 (lose) and 13 (time-out), the win display for any other status.
void Battle::OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain) {
  const int32_t st = res.status();
  const bool win = !(st == 0 || st == 12 || st == 13);
  // A step of the road: on the console of an unattended run.
  LogMgr::Log(LogMgr::LOG_SYSTEM, DebugOut() + ".OnBattleResult " + (win ? "win" : "lose") + " status=" +
                                      std::to_string(st) + " gains=" + std::to_string(lstPassGain.Count()));
  // The tally is raised before the HUD is looked for, so an outcome counts even when there is no
  // HUD to show it.
  ++(win ? nWon : nLost);
  UIBattle* ui = mUIBattle.Get();
  if (!ui) return;
  if (win) ui->DisplayWin(res, lstPassGain);
  else ui->DisplayLose(res, lstPassGain);
}

void Battle::ReturnToLobby(int32_t eReturnType) {
  // The scene set as nNewbieSceneIdx leads to scene 991000, while others leave through the hook.
  // Slow motion is reset on both paths before the script hears of the return.
  if (SceneIdx() == ClientSettings::Instance().nNewbieSceneIdx) SceneManager::Instance().ReqChangeScene(991000);
  else if (fnReturnToLastLobby) fnReturnToLastLobby();
  CamSlowMotionMgr::Instance().Reset();
  _CallLua("ReturnToLobby", {lua::LuaValue(eReturnType)});
}

void Battle::ReturnToViceLobby() { SceneManager::Instance().ReqChangeScene(991001); }

void Battle::DirectGoToNextBattle() { CamSlowMotionMgr::Instance().Reset(); }

void Battle::OnDisconnect() {
  // With a HUD the disconnect notice is shown and the method stops there. Without one there is
  // nothing to show it on, so the return to the login is called straight away.
  if (UIBattle* ui = mUIBattle.Get()) {
    ui->ShowDisconnect();
    return;
  }
  if (fnDisconnectAndReturnToLogin) fnDisconnectAndReturnToLogin();
}

void Battle::OnReconnectSucc() {
  GameMode::OnReconnectSucc();
  if (fnReturnToLastLobby) fnReturnToLastLobby();
}


SceneObj* Battle::GetSceneObjBySerial(int32_t sn) const {
  SceneObj* found = nullptr;
  // On a match the comma expression stores the object and yields false, which ends the walk;
  // otherwise true moves on. found stays null when no serial fits.
  EachSceneObj(GetScene(), [&](SceneObj* so) { return so->Serial() == sn ? (found = so, false) : true; });
  return found;
}

SceneObj* Battle::GetSceneObjWithTag(const std::string& sTag) const {
  SceneObj* found = nullptr;
  EachSceneObj(GetScene(), [&](SceneObj* so) { return so->CheckTag(sTag) ? (found = so, false) : true; });
  return found;
}

std::vector<SceneObj*> Battle::GetSceneObjListWithTag(const std::string& sTag) const {
  std::vector<SceneObj*> out;
  EachSceneObj(GetScene(), [&](SceneObj* so) {
    if (so->CheckTag(sTag)) out.push_back(so);
    // True is returned for a match as well, so the walk reaches the end and later matches are
    // collected too.
    return true;
  });
  return out;
}
