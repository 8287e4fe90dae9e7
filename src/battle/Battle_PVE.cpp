/*
 * Runs a dungeon fight from the built scene to the reported result. Scene completion resets the
 * group count, clears leftover characters and spawns the chosen friend; each completed character
 * then gets its team, AI or kept boss HP. Deaths come in through PostProcPlayerDead and cleared
 * groups through _OnNPCGroupCleared, which passes the level on the last group. Passing and failing
 * both send the level end and set mState to end, and OnReconnectSucc relies on that state and
 * bTriggerLevelPassOK to send the result again. Drops and flying orbs go through mItemDropMgr,
 * which is ticked in OnLateUpdate.
 */
#include "battle/Battle_PVE.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerModel.h"
#include "battle/BattleScene.h"
#include "battle/ItemDropObj.h"
#include "battle/SceneObj.h"
#include "battle/UIBattle.h"
#include "battle/BattleSyncRecv.h"
#include "combat/UstateMgr.h"
#include "combat/ai/PlayerAI.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaSandbox.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptMgr.h"

namespace {
using ScriptInterface::MainRoleScriptInterface;

// The current mode's scene category; 0 without a mode or a scene.
int32_t CurCate() {
  GameMode* m = GameMode::Cur();
  const Config::SceneBase::Item* row = m ? m->SceneConf() : nullptr;
  return row ? row->cate() : 0;
}

// HP over its maximum above `ratio`; a zero maximum is never above anything.
bool HPRatioAbove(PlayerMain* c, float ratio) {
  // A missing character or attribute block counts as not above, so a star condition on it fails.
  // The comparison is strict: with ratio 0.5, 500 of 1000 HP is false and 501 is true.
  if (!c || !c->mPlayerAttr) return false;
  const float mx = c->mPlayerAttr->GetMaxHp();
  if (!(mx > 0)) return false;
  return c->mPlayerAttr->GetHP() / mx > ratio;
}

// Prefers the model's hit-effect bind and falls back to the character's own transform, so a
// character without a model can still be followed. The result is null for a null character.
engine::Transform* HitPoint(PlayerMain* c) {
  if (!c) return nullptr;
  if (c->mModel && c->mModel->m_HitEffectBind) return c->mModel->m_HitEffectBind;
  return c->transform();
}

constexpr int32_t kFriendUstate = 2805;
}  // namespace

// Registers this object with two process-wide notifiers, which must be undone before it is
// destroyed; _Registered records that there is something to undo. Without the history hook or a
// scene row, bFirstTimeForCurPVE keeps its default of false.
Battle_PVE::Battle_PVE(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : Battle(row, reply) {
  RushChalleageScore = -1;
  if (row && fnHasPVEHistory) bFirstTimeForCurPVE = !fnHasPVEHistory(row->idx());
  MainRoleNotifier::Instance().AddListener(this);
  EventMgr::Instance().AddListener(this);
  _Registered = true;
}

Battle_PVE::~Battle_PVE() { _Unregister(); }

// Called from both Release and the destructor, so the flag makes the second call do nothing. The
// destructor's call covers a fight that is destroyed without having been released.
void Battle_PVE::_Unregister() {
  if (!_Registered) return;
  _Registered = false;
  MainRoleNotifier::Instance().RemoveListener(this);
  EventMgr::Instance().RemoveListener(this);
}

// Kinds derived from Battle_PVE match as well, since the cast accepts subclasses.
Battle_PVE* Battle_PVE::Cur() { return dynamic_cast<Battle_PVE*>(GameMode::Cur()); }

// ---- lifecycle ----

void Battle_PVE::OnSceneComplete() {
  Battle::OnSceneComplete();
  if (bAutoStartBattle) BattleStart();
  nClearedGroupCount = 0;
  mItemDropMgr.Init();
  // Removes the other characters before _SpawnFriend runs; in the other order the new friend would
  // be taken out with them.
  if (PlayerManager* players = PlayerManager::Cur(); players && players->GetPlayerCount() > 1)
    players->RemoveAllPlayerExceptMainRole();
  _SpawnFriend();
}

// Places the friend at the scene's "Entrance2" node when the logic root has one, otherwise 6 units
// along x from the main role: a role at x 10 gets its friend at x 16. Without a main role it
// returns before taking mCurFriend, which then stays set.
void Battle_PVE::_SpawnFriend() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!mCurFriend || !me) return;
  engine::Vector3 pos(me->mRoleInfo.pos().x() + 6, me->mRoleInfo.pos().y(), me->mRoleInfo.pos().z());
  engine::GameObject* root = mGameScene ? mGameScene->goLogicRoot.Get() : nullptr;
  if (engine::Transform* e2 = root ? root->transform()->Find("Entrance2") : nullptr) pos = e2->position();
  Def::Role role = std::move(*mCurFriend);
  // Moving the value out leaves the optional engaged, so it has to be reset explicitly; otherwise
  // the next PVE fight would spawn a friend from the moved-from role.
  mCurFriend.reset();
  role.mutable_pos()->set_x(pos.x);
  role.mutable_pos()->set_y(pos.y);
  role.mutable_pos()->set_z(pos.z);
  if (PlayerManager* players = PlayerManager::Cur())
    if (Player* fr = players->Spawn(role, this)) {
      nFriendId = fr->mRoleInfo.id();
      LogMgr::Log(LogMgr::LOG_SYSTEM, "PVE fight: " + fr->mRoleInfo.name() + " fights beside the role");
    }
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowUIAllyPlayer();
}

// Looks the character up by id on each call instead of keeping a pointer, which could outlive it.
// An id of 0 means no friend was spawned.
Player* Battle_PVE::Friend() const {
  PlayerManager* players = PlayerManager::Cur();
  return players && nFriendId ? players->GetPlayer(nFriendId) : nullptr;
}

void Battle_PVE::OnPlayerComplete(Player* player) {
  Battle::OnPlayerComplete(player);
  // A character built while the scene still loads is completed again with the scene.
  if (!player || !mGameScene || !mGameScene->buildComplete) return;
  // Three cases: an NPC is remembered by id and checked for the last group, an NPCHidden is left
  // alone, and the rest are player characters put on team 1.
  if (auto* npc = dynamic_cast<NPC*>(player)) {
    nLastNPCId = npc->mRoleInfo.id();
    if (npc->mSceneNPCConf && npc->mSceneNPCConf->group_id() == LAST_GROUP) bLastSpawnerExist = true;
  } else if (!dynamic_cast<NPCHidden*>(player)) {
    if (player == PlayerManager::CurMainRole()) {
      player->SetPlayerTeam(1);
    } else if (MultiplayerMode() == eBattleMultiPlayerMode::none) {
      player->SetPlayerTeam(1);
      if (PlayerMain* comp = player->PlayerComponent()) {
        comp->StartAI("s/PVEAI" + std::to_string(player->mRoleInfo.cls()));
        if (comp->mAI) comp->mAI->m_fUpdateInterval = 0.05f;
        // The duration is set very long so that the ustate does not run out during the fight.
        if (comp->mUstateMgr) comp->mUstateMgr->AddUstate(kFriendUstate, 99999, 1, 1, nullptr);
      }
    }
  }
  _KeepLordTowerBossHP(player);
}

// Starts the lord-tower boss with the HP recorded in the counter. A record of 30000 against a
// maximum of 100000 gives 30000 for both HP and maximum. A record of 0, or one above the maximum,
// leaves the boss at its full maximum. The other battle attributes are passed back with their
// current values, because OverrideBattleAttr takes the whole set.
void Battle_PVE::_KeepLordTowerBossHP(Player* player) {
  auto* npc = dynamic_cast<NPC*>(player);
  if (CurCate() != SCENE_PVE_LORD_TOWER || !npc || !npc->IsBoss()) return;
  PlayerMain* comp = npc->PlayerComponent();
  if (!comp || !comp->mPlayerAttr) return;
  PlayerAttr& attr = *comp->mPlayerAttr;
  float m = attr.GetMaxHp();
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t r = me ? me->GetCounterNum(COUNTER_RECORD_LOARD_TOWER_BOSS_HP, 0) : 0;
  if (r > 0 && m >= static_cast<float>(r)) m = static_cast<float>(r);
  PlayerBattleAttr& ba = *attr.BattleAttr();
  ba.hpmax = m;
  attr.OverrideBattleAttr(player->mRoleInfo.lvl(), static_cast<int64_t>(m), static_cast<int32_t>(ba.atk),
                          static_cast<int32_t>(ba.def), static_cast<int32_t>(ba.crir), static_cast<int32_t>(ba.criv),
                          static_cast<int32_t>(ba.des));
}

// Matches each received role to a character by id and stops at the first match. Roles without a
// character here are ignored; nothing is spawned for them.
void Battle_PVE::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  for (const Def::Role& role : res.role())
    for (int i = 0; i < players->GetPlayerCount(); ++i)
      if (Player* pl = players->GetPlayerByIndex(i); pl && pl->i64ID() == role.id()) {
        pl->SetRoleInfoPub(role);
        break;
      }
}

void Battle_PVE::Release() {
  Battle::Release();
  _Unregister();
}

void Battle_PVE::OnLateUpdate() {
  Battle::OnLateUpdate();
  engine::Engine* eng = engine::Engine::Current();
  // Without an engine the drops are still updated, with a time step of 0.
  mItemDropMgr.DoUpdate(eng ? eng->time().deltaTime : 0.0f);
}

void Battle_PVE::OnReconnectSucc() {
  // A multiplayer fight is not resumed after a reconnect: the player is sent back to the lobby and
  // the base handling is skipped.
  if (MultiplayerMode() != eBattleMultiPlayerMode::none) {
    if (fnReturnToLastLobby) fnReturnToLastLobby();
    return;
  }
  GameMode::OnReconnectSucc();
  // A fight still in progress has no result to send. For a finished one the result goes out again,
  // with the stars worked out anew from the current state, as the earlier value is not stored.
  if (mState != State::end) return;
  if (bTriggerLevelPassOK) {
    SendGuildDungeonEvent();
    _SendLevelEnd(_CalcBattleRemark());
  } else {
    _SendLevelEnd(0);
  }
}

void Battle_PVE::CutScene(int32_t nSceneIdx, const std::string& sSceneModel, const std::string& sCutScene,
                          int32_t nStartSection) {
  Battle::CutScene(nSceneIdx, sSceneModel, sCutScene, nStartSection);
  // Drops still lying around are picked up when the scene is changed in mid-fight;
  // OnCutSceneBuilding destroys what belongs to the old scene.
  mItemDropMgr.ForcePickAll();
}

void Battle_PVE::OnCutSceneBuilding() {
  Battle::OnCutSceneBuilding();
  mItemDropMgr.ForceDestroyAll();
}

void Battle_PVE::OnEventUpdate(const Def::Event& ev) {
  // The event carries the counter id in arg_a and its new value in arg_b. The score stays at -1
  // until such an event arrives.
  if (ev.arg_a() == COUNTER_RUSH_SCORE_TODAY) RushChalleageScore = static_cast<int32_t>(ev.arg_b());
}

// ---- deaths and groups ----

void Battle_PVE::PostProcPlayerDead(Player* deadpl) {
  // A character already taken out of the logic (the level's end kills the rest) was counted.
  const bool counted = deadpl && deadpl->bRemoveFromMainLogic;
  Battle::PostProcPlayerDead(deadpl);
  if (!deadpl || counted) return;
  const int32_t cate = CurCate();
  // The main role's death decides the level first, through the virtual _OnMainRoleDie, and then
  // stores the lord-tower boss's remaining HP for _KeepLordTowerBossHP to read on the next
  // attempt. The return keeps the role out of the NPC handling below.
  if (deadpl == PlayerManager::CurMainRole()) {
    _OnMainRoleDie();
    if (cate == SCENE_PVE_LORD_TOWER)
      if (PlayerMain* boss = GetNPCBySerial(LORD_TOWER_BOSS_SERIAL); boss && boss->mPlayerAttr)
        MainRoleScriptInterface::SendCounter(COUNTER_RECORD_LOARD_TOWER_BOSS_HP,
                                             engine::Mathf::ToIntSaturated(boss->mPlayerAttr->GetHP()));
    return;
  }
  auto* npc = dynamic_cast<NPC*>(deadpl);
  if (!npc) return;
  // Kept as an id for _BossKillAndDrops, which needs it when a level is passed by a scene event
  // that names no boss.
  nLastDeadId = npc->mRoleInfo.id();
  // Normal drops are left out only when the scene attributes give reward type 1; a scene without
  // attributes still drops.
  if (PlayerMain* comp = npc->PlayerComponent(); comp && (!mSceneAttr || mSceneAttr->reward_type() != 1))
    mItemDropMgr.ProcDropOnNPCKill(_Serial(comp), comp->GetBeHitPos(), comp->GetFace());
  EventAndConditionEx& ec = mEventAndContidion;
  // The equality ties the event to one value of the kill count: with nCountKillNum 10 it starts at
  // a count of 10 and not at 11. Deaths on the player's own side are excluded by the team check.
  if (npc->nTeam == 2 && ec.bIsCountingDownAndKill && ec.nCountDownKillFinishEvent != 0 &&
      mStatistics->m_nSelfTeamKillCount == ec.nCountKillNum)
    InvokeSceneEvent(ec.nCountDownKillFinishEvent, 0);
  // A killed boss writes 0, which _KeepLordTowerBossHP reads as no record, so the next one starts
  // at full HP.
  if (cate == SCENE_PVE_LORD_TOWER && npc->mSceneNPCConf && npc->mSceneNPCConf->serial() == LORD_TOWER_BOSS_SERIAL)
    MainRoleScriptInterface::SendCounter(COUNTER_RECORD_LOARD_TOWER_BOSS_HP, 0);
}

void Battle_PVE::_OnNPCGroupCleared(int32_t nGroup, Player* deadnpc) {
  Battle::_OnNPCGroupCleared(nGroup, deadnpc);
  // Has to be raised before TriggerLevelPass, which computes the stars from it. With three groups
  // cleared earlier, clearing group 99 makes four, and a star condition asking for four groups is
  // met.
  ++nClearedGroupCount;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Battle_PVE group cleared " + std::to_string(nGroup));
  if (nGroup == LAST_GROUP) TriggerLevelPass(deadnpc);
  EventAndConditionEx& ec = mEventAndContidion;
  if (ec.bIsCountingKillGroup && nClearedGroupCount >= ec.nCountKillGroupNum) {
    InvokeSceneEvent(ec.nCountKillGroupFinishEvent, 0);
    // Switched off after the event, because the >= test would hold again for each further cleared
    // group.
    ec.bIsCountingKillGroup = false;
  }
}

// Where the scene allows reliving, the level stays undecided and the relive UI takes over. A scene
// without attributes, or with relive type 0, is lost at once.
void Battle_PVE::_OnMainRoleDie() {
  const Config::SceneAttr::Item* attr = SceneConfMgr::Instance().GetSceneAttrByIdx(SceneIdx());
  if (attr && attr->relive_type() > 0) {
    if (UIBattle* ui = mUIBattle.Get()) ui->InvokeUIRelive();
    return;
  }
  SetLevelFail();
}

// ---- the level's end ----

void Battle_PVE::_SendLevelEnd(int32_t stars) { MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, stars); }

void Battle_PVE::_SlowMotion(const std::vector<std::pair<float, float>>& nodes) {
  auto p = std::make_shared<CamSlowMotionParam>();
  for (const auto& [d, r] : nodes) p->m_lstParam.push_back({d, r});
  // The manager takes over this caller's reference to the parameters, which are filled completely
  // beforehand.
  CamSlowMotionMgr::Instance().SetSlowMotion(std::move(p));
}

// The pass quietens the music, brings every enemy down and slows the camera.
void Battle_PVE::_EndEnemiesOnPass() {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    audio->SetMusicVolume(ClientSettings::Instance().fBossMusicVolume * 0.3f);
  for (Player* pl : GetEnumerator()) {
    // Team 1 is the main role's side, so its allies stay standing.
    if (pl->nTeam == 1) continue;
    auto* npcMain = dynamic_cast<NPCMain*>(pl->PlayerComponent());
    if (!npcMain) continue;
    npcMain->ForceDieOnBattleEnd();
    // Makes a later PostProcPlayerDead for this character return early, so that the forced death
    // brings no drops and no kill events.
    pl->bRemoveFromMainLogic = true;
    ++PlayerAttr::sTargetStateChanges;
    mDeadNPCs.push_back(pl);
  }
  if (!bNoSlowMotionAtResult) _SlowMotion({{0.5f, 0.0f}, {1.0f, 0.1f}, {2.0f, 0.3f}});
}

// The boss's kill effect at its hit point and its drops: the one that died last, else the
// last dead one.
void Battle_PVE::_BossKillAndDrops(Player* deadpl) {
  // A null deadpl falls back to nLastDeadId through the NPC spawner. If that finds nobody either,
  // the effect is still created, at its prefab's own position, and there are no drops.
  Player* boss = deadpl ? deadpl : (mNPCSpawner && nLastDeadId ? mNPCSpawner->GetPlayer(nLastDeadId) : nullptr);
  PlayerMain* bossComp = boss ? boss->PlayerComponent() : nullptr;
  engine::Engine* eng = engine::Engine::Current();
  if (auto t = EffectResourceMgr::Instance().GetEffectPrefab("Prefab/Effect/common/BossKill"); t && eng)
    if (engine::GameObject* go = eng->Instantiate(t))
      if (engine::Transform* at = bossComp && bossComp->mModel ? bossComp->mModel->m_HitEffectBind : nullptr)
        go->transform()->SetPosition(at->position());
  if (bossComp) {
    // A boss whose scene object is gone from the scene (a deactivated corpse) drops nothing.
    const engine::GameObject* go = bossComp->gameObject();
    mItemDropMgr.DoBossItemDrops(go && go->activeInHierarchy(), bossComp->GetBeHitPos(), bossComp->GetFace());
  }
}

// The enemies are brought down before the report, and the guild dungeon event goes out before the
// level end, an order OnReconnectSucc repeats. bTriggerLevelPassOK is what tells that method to
// send stars instead of 0. deadpl may be null.
void Battle_PVE::TriggerLevelPass(Player* deadpl) {
  _EndEnemiesOnPass();
  SendGuildDungeonEvent();
  _SendLevelEnd(_CalcBattleRemark());
  bTriggerLevelPassOK = true;
  mState = State::end;
  bStopBattleTime = true;
  _BossKillAndDrops(deadpl);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "TriggerLevelPass END");
}

// Unlike SetLevelFail, this stops the battle clock and plays no slow motion.
void Battle_PVE::TriggerLevelFail(Player* /*deadpl*/) {
  _SendLevelEnd(0);
  bTriggerLevelPassOK = false;
  mState = State::end;
  bStopBattleTime = true;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "TriggerLevelFail END");
}

void Battle_PVE::SetLevelFail() {
  _SendLevelEnd(0);
  if (!bNoSlowMotionAtResult) _SlowMotion({{0.5f, 0.0f}, {1.0f, 0.3f}});
  // bTriggerLevelPassOK is not touched here; it is false unless the level was passed, so a
  // reconnect sends 0 stars again.
  mState = State::end;
}

void Battle_PVE::SendGuildDungeonEvent() {
  const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(SceneIdx());
  // Scenes of other categories return without sending, which lets the pass and the reconnect call
  // this unconditionally.
  if (!row || row->cate() != SCENE_PVE_GUILD_DUNGEON_BOSS || !mGameScene) return;
  MainRoleScriptInterface::SendEvent(
      EVENT_GUILD_DUNGEON, mGameScene->GetGuildDungeonData("GuildDungeonCounter.GetBySceneIdx", SceneIdx(), 0));
}

// ---- stars ----

int32_t Battle_PVE::_CalcBattleRemark() {
  const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(SceneIdx());
  if (!PlayerManager::CurMainRole() || !row) return 0;
  // A cond_script replaces the three conditions altogether, and its number is not limited to 0-3.
  if (!row->cond_script().empty()) return _RunCondScript(row->cond_script());
  int32_t n = 0;
  // Each condition met adds one star. With types 1, 5 and 0 and arguments 120, 5000 and 0, a win
  // after 90 s at 40 % HP gets 1 + 0 + 1 = 2 stars. Type 0 counts as met, so a row with three
  // unset conditions gives 3.
  if (CheckStarAdd(row->cond_type_1(), row->cond_arg_1())) ++n;
  if (CheckStarAdd(row->cond_type_2(), row->cond_arg_2())) ++n;
  if (CheckStarAdd(row->cond_type_3(), row->cond_arg_3())) ++n;
  return n;
}

int32_t Battle_PVE::_RunCondScript(const std::string& chunk) {
  // The text comes with the server's scene table: it runs closed off, like the scene events.
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return 0;
  static constexpr lua::SandboxEnv kCondScriptEnv{"cond_script"};
  const lua::CallResult r = lua::LuaSandbox::Run(*ls, kCondScriptEnv, chunk);
  // A failed run, an empty result or a first value that is not an integer rates 0 stars; a script
  // returning true gets 0, not 1.
  if (!r.ok || r.values.empty() || r.values[0].GetType() != lua::LuaValue::Type::Integer) return 0;
  const int64_t v = r.values[0].ToInt64();
  // The range is checked before narrowing, as 4294967297 would otherwise wrap to 1 star.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(v);
}

bool Battle_PVE::CheckStarAdd(int32_t star_type, int32_t num) {
  switch (star_type) {
    case SCENE_STAR_NOCHECK:
      return true;
    case SCENE_STAR_TIME_BELOW:
      // Both time limits are inclusive: exactly 120 s meets "below 120" and "above 120" alike.
      return mBattleTimeEllaps <= static_cast<float>(num);
    case SCENE_STAR_TIME_ABOVE:
      return mBattleTimeEllaps >= static_cast<float>(num);
    case SCENE_STAR_KILL_COUNT:
      return mStatistics && mStatistics->m_nSelfTeamKillCount >= num;
    case SCENE_STAR_KILL_GROUP_COUNT:
      return nClearedGroupCount >= num;
    case SCENE_STAR_HP_ABOVE:
      // The argument is in ten-thousandths of the maximum: 5000 becomes 0.5, so the role must have
      // more than half its HP.
      return HPRatioAbove(PlayerManager::CurMainRoleComponent(), static_cast<float>(num) * 0.0001f);
    case SCENE_STAR_FRIEND_HP_ABOVE: {
      PlayerMain* last = nullptr;
      // With several team 1 NPCs, the last one in the list decides. Without one, last stays null
      // and the condition fails.
      for (Player* p : _NPCs())
        if (p->nTeam == 1) last = p->PlayerComponent();
      return HPRatioAbove(last, static_cast<float>(num) * 0.0001f);
    }
    case SCENE_STAR_FRIEND_ALIVE: {
      int32_t n = 0;
      for (Player* p : _NPCs())
        if (p->nTeam == 1) ++n;
      // An argument of 0 is met even with no team 1 NPC present.
      return n >= num;
    }
    // An unknown condition type gives no star.
    default:
      return false;
  }
}

// ---- relive ----

void Battle_PVE::AddReliveUstate(int32_t idx) {
  // Keeps one entry for each ustate and counts repeats in its stack: adding 5, 7 and 5 leaves 5
  // with stack 2 and 7 with stack 1.
  auto it = std::find_if(lstUsStack.begin(), lstUsStack.end(), [&](const UstateStackNode& n) { return n.us == idx; });
  if (it != lstUsStack.end()) ++it->stack;
  else lstUsStack.push_back({idx, 1});
}

void Battle_PVE::ApplyReliveUstate() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me || !me->mUstateMgr) return;
  // The list is not emptied, so each call hands out everything collected so far with its current
  // stack.
  for (const UstateStackNode& n : lstUsStack) me->mUstateMgr->AddUstate(n.us, 9999999, 1, n.stack, nullptr);
}

// ---- sections ----

void Battle_PVE::MoveToNextSection() {
  BattleScene* bs = _BattleScene();
  if (!bs) return;
  bs->SetOpenSection(bs->mCurMaxSceneSection + 1);
  bWaitMoveForward = true;
  if (UIBattle* ui = mUIBattle.Get()) ui->OnSceneSectionOpen(bs->mCurMaxSceneSection);
}

// Second half of the change begun by MoveToNextSection. The new section is entered before the
// waiting flag is dropped.
void Battle_PVE::OnSectionMoveDone() {
  if (BattleScene* bs = _BattleScene()) EnterSection(bs->mCurMaxSceneSection);
  if (UIBattle* ui = mUIBattle.Get()) ui->OnAnmGoEnd();
  bWaitMoveForward = false;
}

void Battle_PVE::TeleportSection(int32_t nSection) {
  if (BattleScene* bs = _BattleScene()) bs->TeleportSection(nSection);
}

// ---- for the fight scripts ----

void Battle_PVE::PlayerSpawnUstateFly(PlayerMain* plSpawner, PlayerMain* plTarget, int32_t nUsID, float fUsDuration,
                                      float fStrength, int32_t nUsStack, const std::string& sFlyRes) {
  if (!plSpawner || !plTarget) return;
  _SpawnUstateFly(plSpawner->GetPos(), plTarget, {plTarget, nUsID, fUsDuration, fStrength, nUsStack}, sFlyRes);
}

void Battle_PVE::SceneObjSpawnUstateFly(SceneObj* so, PlayerMain* pl, int32_t nUsID, float fUsDuration,
                                        float fStrength, int32_t nUsStack, const std::string& sFlyRes) {
  if (!so || !pl) return;
  // The orb starts at the object's hit transform if it has one, otherwise at the object's own
  // position.
  const engine::Vector3 from = so->trHit ? so->trHit->position() : so->transform()->position();
  _SpawnUstateFly(from, pl, {pl, nUsID, fUsDuration, fStrength, nUsStack}, sFlyRes);
}

// An orb from `from` that follows the target's hit point and adds the ustate when it arrives.
void Battle_PVE::_SpawnUstateFly(engine::Vector3 from, PlayerMain* target, const PickFlyEndParam& end,
                                 const std::string& sFlyRes) {
  PickFlyObj* fly = mItemDropMgr.SpawnPickFly(from, "ustate", sFlyRes);
  // The orb carries the ustate in mEndParam, so when no orb can be made the ustate is not added
  // either.
  if (!fly) return;
  fly->SetFollow(HitPoint(target));
  fly->mEndParam = end;
}

void Battle_PVE::SpawnDropGold(int32_t num, engine::Vector3 vPos) { mItemDropMgr.SpawnItem(ITEM_GOLD, num, vPos, 1); }
