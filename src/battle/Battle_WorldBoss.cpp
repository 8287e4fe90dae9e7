/*
 * Keeps a local boss fight in step with HP held on the server. About once a second OnUpdate sends
 * the main role's newly dealt damage and overwrites the boss's HP with the server variable;
 * UpdatePlayerReborn runs in the same update and revives fallen copies of other players.
 * lastDamage links the reports: it holds the total already accounted for, and both OnUpdate and
 * TriggerLevelPass move it on. Award mails come in through the mailbox listener, joined in the
 * constructor and left in Release or the destructor, and bring up the result form.
 */
#include "battle/Battle_WorldBoss.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Msg/PassLevel.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BattleScene.h"
#include "battle/BattleStatistic.h"
#include "battle/UIBattle.h"
#include "combat/ai/PlayerAI.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "item/ItemContainer.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/HUDInfo.h"

namespace {
using ScriptInterface::MainRoleScriptInterface;

constexpr int32_t kWorldBossPassText = 770;

const Def::Variable* WorldBossVar(int32_t idx) { return ServerVariableMgr::Instance().GetByIndex(idx); }

// A 64-bit HP as an event argument: held inside the int32 range instead of wrapping.
int32_t ClampHpToInt32(int64_t v) {
  // 5,000,000,000 becomes 2,147,483,647, where a plain cast would give an unrelated number.
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The script is chosen by class, so class 2 gets s/PVEAI2. Used for a newly built copy and again
// after its revival.
void StartCopyAI(Player* pl, PlayerMain* comp) {
  comp->StartAI("s/PVEAI" + std::to_string(pl->mRoleInfo.cls()));
}
}  // namespace

Battle_WorldBoss::Battle_WorldBoss(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle_PVE(row, reply) {
  lastDamage = 0;
  curTime = 0;
  bAllowPause = false;
  myDam = 0;
  if (TeamFight::fnListenMail) {
    TeamFight::fnListenMail(this, true);
    _Listening = true;
  }
}

Battle_WorldBoss::~Battle_WorldBoss() { _Leave(); }

void Battle_WorldBoss::_Leave() {
  if (!_Listening) return;
  _Listening = false;
  if (TeamFight::fnListenMail) TeamFight::fnListenMail(this, false);
}

Battle_WorldBoss* Battle_WorldBoss::Cur() { return dynamic_cast<Battle_WorldBoss*>(GameMode::Cur()); }

void Battle_WorldBoss::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  // A scene that exists already is kept, so the mode is not registered as its listener twice.
  if (mGameScene) return;
  mGameScene = std::make_unique<WorldBossBattleScene>(row, reply);
  mGameScene->mOwner = this;
  mGameScene->RegisterListener(this);
}

float Battle_WorldBoss::_MainRoleDamage() {
  MainRole* me = PlayerManager::CurMainRole();
  return me && me->mStatistics ? me->mStatistics->m_fDamage : 0.0f;
}

int64_t Battle_WorldBoss::_LevelMaxHp() {
  return fnGetHpByLvl ? fnGetHpByLvl(ServerVariableMgr::Instance().GetVal(VARIABLE_WORLD_BOSS_LEVEL, 0)) : 0;
}

// ---- characters ----

void Battle_WorldBoss::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  // A character built while the scene still loads is completed again with the scene.
  if (!player || !mGameScene || !mGameScene->buildComplete) return;
  PlayerMain* comp = player->PlayerComponent();
  auto* npc = dynamic_cast<NPC*>(player);
  // What is neither an NPC, hidden nor the main role is another player's copy: it joins team 1 and
  // fights through AI.
  if (!npc) {
    if (player == PlayerManager::CurMainRole() || dynamic_cast<NPCHidden*>(player) || !comp) return;
    player->SetPlayerTeam(1);
    StartCopyAI(player, comp);
    if (comp->mAI) comp->mAI->m_fUpdateInterval = 0.15f;
    return;
  }
  PlayerMain* boss = GetBoss();
  if (!boss || !boss->mOwner || boss->mOwner->mRoleInfo.id() != npc->mRoleInfo.id() || !boss->mPlayerAttr) return;
  // A level without a row leaves the boss as the scene configured it.
  const int64_t hp = _LevelMaxHp();
  if (hp == 0) return;
  // The HP alone is replaced; the level and the other values are the NPC's own, passed along
  // because the override takes the full set.
  const Def::RoleAttr& a = npc->mRoleInfo.attr();
  boss->mPlayerAttr->OverrideBattleAttr(npc->mRoleInfo.lvl(), hp, a.atk(), a.def(), a.crir(), a.criv(), a.des());
}

void Battle_WorldBoss::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) {
  // Other players in the scene are spawned, up to the scene's cap of shown players.
  _OnRecvSyncRolesDefault(res);
}

void Battle_WorldBoss::OnReSyncRole() {
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SyncRoles.Req", Msg::SyncRoles::Req());
}

// ---- frame ----

void Battle_WorldBoss::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  // The check precedes the addition, so the report goes out in the frame after the second is full.
  // A total of 1500 after 1200 at the last report sends 300.
  if (curTime >= 1.0f) {
    const float total = _MainRoleDamage();
    // Only what was dealt since the last report; the conversion holds large or broken sums.
    if (const float dmg = total - lastDamage; dmg > 0)
      MainRoleScriptInterface::SendEvent(EVENT_SCENE_ATTACK, engine::Mathf::ToIntSaturated(dmg));
    curTime = 0;
    // A broken total is skipped: the next sound one reports what was dealt since this one.
    if (std::isfinite(total)) lastDamage = total;
    // The local HP gives way to the server's value, which includes what other players dealt.
    if (PlayerMain* boss = GetBoss(); boss && boss->mPlayerAttr)
      if (const Def::Variable* v = WorldBossVar(VARIABLE_WORLD_BOSS_HP))
        boss->mPlayerAttr->SetWorldBoosHP(static_cast<float>(v->val_i64()));
  }
  curTime += dt;
  Battle_PVE::OnUpdate();
  UpdatePlayerReborn(dt);
}

void Battle_WorldBoss::UpdatePlayerReborn(float fDeltaTime) {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  const MainRole* me = PlayerManager::CurMainRole();
  const Def::Variable* hpVar = WorldBossVar(VARIABLE_WORLD_BOSS_HP);
  // With a maximum of 1,000,000 this is 200,000. It is 0 for a level without a row, which turns
  // the rule at the end of the loop off for a shared HP of 0 or more.
  const int64_t lastFifth = hpVar ? _LevelMaxHp() / 5 : 0;
  for (int i = 0; i < players->GetPlayerCount(); ++i) {
    Player* pl = players->GetPlayerByIndex(i);
    if (!pl || pl == me) continue;
    engine::GameObject* go = pl->PlayerGO();
    PlayerMain* comp = pl->PlayerComponent();
    if (!go || !go->activeInHierarchy() || !comp || !comp->mPlayerAttr) continue;
    const int64_t id = pl->mRoleInfo.id();
    if (comp->IsHPZero()) {
      auto it = std::find_if(lstRebornCD.begin(), lstRebornCD.end(), [id](const PlayerRebornCD& e) { return e.id == id; });
      const float full = static_cast<float>(ClientSettings::Instance().nWorldBossOtherPlayerReborn);
      // The first frame down stores the full time and subtracts nothing. With 5 s and frames of
      // 0.5 s, ten more frames bring it to 0 and the copy revives.
      if (it == lstRebornCD.end()) it = lstRebornCD.insert(lstRebornCD.end(), {id, full});
      else it->cd -= fDeltaTime;
      if (it->cd > 0) continue;
      // A later death waits the full time again.
      lstRebornCD.erase(it);
      comp->mPlayerAttr->SetHPToMax();
      // If the state manager refuses the reborn state, standing up is tried instead.
      if (comp->mStateMgr && !comp->mStateMgr->SetStateByType(ePlayerState::reborn))
        comp->mStateMgr->SetStateByType(ePlayerState::standup);
      StartCopyAI(pl, comp);
      continue;
    }
    // In the last fifth of the shared HP only the damage players report counts.
    if (!hpVar || !pl->mRoleInfo.has_attr() || hpVar->val_i64() >= lastFifth) continue;
    const Def::RoleAttr& a = pl->mRoleInfo.attr();
    // The third value is the attack, set to 1 so that a copy's own blows count for next to
    // nothing; the HP passed in is what the copy has now, not a stored one.
    comp->mPlayerAttr->OverrideBattleAttr(pl->mRoleInfo.lvl(),
                                          engine::Mathf::ToInt64Saturated(comp->mPlayerAttr->GetHP()), 1, a.def(),
                                          a.crir(), a.criv(), a.des());
  }
}

// ---- the end ----

void Battle_WorldBoss::_OnMainRoleDie() {
  if (UIBattle* ui = mUIBattle.Get()) ui->InvokeUIReliveWorldBoss();
}

void Battle_WorldBoss::TriggerLevelPass(Player* deadpl) {
  _EndEnemiesOnPass();
  mState = State::end;
  bTriggerLevelPassOK = true;
  bStopBattleTime = true;
  _BossKillAndDrops(deadpl);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "TriggerLevelPass END");
  // The HP that was left is the final blow's damage.
  if (const Def::Variable* v = WorldBossVar(VARIABLE_WORLD_BOSS_HP))
    MainRoleScriptInterface::SendEvent(EVENT_SCENE_ATTACK, ClampHpToInt32(v->val_i64()));
  // The final report sent the boss's remaining HP, so the main role's total is marked as accounted
  // for; otherwise the next OnUpdate could report that damage a second time.
  lastDamage = _MainRoleDamage();
  HUDInfo::ShowErrorMsg(GameLang::GetText(kWorldBossPassText));
  MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, _CalcBattleRemark());
}

void Battle_WorldBoss::OnMailAdd(const Def::Mail& newMail) {
  if (newMail.type() == MAIL_WORLD_BOSS_AWARD || newMail.type() == MAIL_WORLD_BOSS_AWARD_OLD) ShowAward(newMail);
}

void Battle_WorldBoss::OnMailUpdate(const Def::Mail& mail, int32_t /*nOldStatus*/) { OnMailAdd(mail); }

void Battle_WorldBoss::ShowAward(const Def::Mail& newMail) {
  if (!setAwardMailIds.insert(newMail.id()).second) return;
  // Added in 64 bits and then clamped: 2,000,000,000 plus 500,000,000 stays at 2,147,483,647. The
  // gold counts even when no battle is current and no form can be shown.
  _mailGold = ClampHpToInt32(static_cast<int64_t>(_mailGold) + newMail.item_stack_a());
  Battle* b = Battle::Cur();
  if (!b) return;
  b->SetHoldLogicForPlayers(true);
  // The result form fills in rank, damage and rewards itself.
  if (UIBattle* ui = b->mUIBattle.Get()) ui->DisplayWin(Msg::PassLevel::Res(), ItemContainer());
}

void Battle_WorldBoss::Release() {
  Battle_PVE::Release();
  // The mailbox is left at release, so a later award mail no longer opens the form through this
  // mode.
  _Leave();
}
