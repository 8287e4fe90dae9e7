/*
 * Stages a duel between the main role and a local copy of a stored rival role. Scene completion
 * clears other characters and spawns the copy; the completion of either fighter then sets its
 * team, position, buffs and full HP, and gives the rival its AI. The fight's outcome goes out as
 * EVENT_LEVEL_END, with 1 when the rival dies and with 0 when the main role dies or time runs out.
 * Item gains arrive separately through the notifier and outlive the mode in a static list.
 */
#include "battle/Battle_TransportRob.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/RivalFightSteps.h"
#include "battle/UIBattle.h"
#include "combat/UstateMgr.h"
#include "core/LogMgr.h"
#include "script/MainRoleScriptInterface.h"

using ScriptInterface::MainRoleScriptInterface;

Battle_TransportRob::Battle_TransportRob(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle(row, reply) {
  mLifelong.JoinInstance<ItemOPNotifier>(this);
}

Battle_TransportRob::~Battle_TransportRob() { mLifelong.LeaveAll(); }

Battle_TransportRob* Battle_TransportRob::Cur() { return dynamic_cast<Battle_TransportRob*>(GameMode::Cur()); }

Player* Battle_TransportRob::Enemy() const {
  PlayerManager* players = PlayerManager::Cur();
  return players && nEnemyId ? players->GetPlayer(nEnemyId) : nullptr;
}

void Battle_TransportRob::OnSceneComplete() {
  MainRole* me = PlayerManager::CurMainRole();
  if (me) me->SetDirty();
  Battle::OnSceneComplete();
  PlayerManager* players = PlayerManager::Cur();
  if (players && players->GetPlayerCount() > 1) players->RemoveAllPlayerExceptMainRole();
  if (!_BattleScene() || !me || !players) return;
  const Def::Role* dest = fnGetRobberyRival ? fnGetRobberyRival() : nullptr;
  if (!dest) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Battle_TransportRob: no escort to rob");
    return;
  }
  // With main role id 1000 the copy gets 1001, while the source record keeps its own id.
  // PostProcPlayerDead recognises the rival by this new id, so it must be set before the spawn.
  mCurRival = *dest;
  // Its own id may be the main role's or a roster's: the fight's copy takes one of its own.
  mCurRival.set_id(me->i64ID() + 1);
  nEnemyId = RivalFightSteps::SpawnRival(*this, mCurRival);
}

void Battle_TransportRob::_CreateUIBattle() { RivalFightSteps::CreatePVPHUD(*this); }

void Battle_TransportRob::AddInspireBuffs(Player* pl) {
  PlayerMain* c = pl ? pl->PlayerComponent() : nullptr;
  if (!c) return;
  struct Inspire {
    int32_t counter, ustate;
    float strength;
  };
  const Inspire kinds[] = {{kInspireAttCounter, kInspireAttUstate, INSPIRE_ADD_ATT},
                           {kInspireDefCounter, kInspireDefUstate, INSPIRE_ADD_DEF},
                           {kInspireHpCounter, kInspireHpUstate, INSPIRE_ADD_HP}};
  for (const Inspire& k : kinds) {
    // A counter of 3 at 0.1 per step adds a strength of 0.3; a counter of 0 adds no state.
    const int32_t n = pl->GetCounterNum(k.counter, 0);
    if (n > 0 && c->mUstateMgr) c->mUstateMgr->AddUstate(k.ustate, 99999, k.strength * float(n), 1, nullptr);
  }
  // After the buffs, so that an HP inspiration raises the starting HP.
  if (c->mPlayerAttr) c->mPlayerAttr->SetHPToMax();
}

void Battle_TransportRob::OnPlayerComplete(Player* player) {
  Battle::OnPlayerComplete(player);
  if (!player || !mGameScene || !mGameScene->buildComplete) return;
  if (RivalFightSteps::IsMainRole(player)) {
    player->SetPlayerTeam(1);
    if (PlayerMain* c = player->PlayerComponent()) c->StopAI();
    RivalFightSteps::RepositionPlayer(*this, player, true);
    AddInspireBuffs(player);
    // Shown after the buffs, so the HUD is given the HP that AddInspireBuffs has just filled to
    // the raised maximum.
    if (UIBattle* ui = mUIBattle.Get()) ui->SetSelfHP(player->PlayerComponent());
    return;
  }
  player->SetPlayerTeam(2);
  RivalFightSteps::RepositionPlayer(*this, player, false);
  AddInspireBuffs(player);
  RivalFightSteps::StartRivalAI(player);
  RivalFightSteps::ShowRivalOnHUD(*this, player, mState == State::not_start);
}

void Battle_TransportRob::BattleStart() {
  Battle::BattleStart();
  RivalFightSteps::SetEveryoneStanding(*this, false);
}

void Battle_TransportRob::OnUpdate() {
  Battle::OnUpdate();
  if (RivalFightSteps::TimeRanOut(*this, TOTAL_TIME)) MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 0);
}

void Battle_TransportRob::PostProcPlayerDead(Player* deadpl) {
  if (!deadpl) return;
  int32_t result = 0;
  if (RivalFightSteps::IsMainRole(deadpl)) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "BattleTransport Send Lose");
  } else if (deadpl->i64ID() == mCurRival.id()) {
    result = 1;
    LogMgr::Log(LogMgr::LOG_FUNCTION, "BattleTransport Send Win");
  } else {
    // Deaths of other characters do not decide the duel.
    return;
  }
  RivalFightSteps::ResultSlowMotion(*this);
  MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, result);
  mState = State::end;
  bStopBattleTime = true;
}

void Battle_TransportRob::OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  // Gains from other operations are ignored. A robbery or its counter replaces the kept list
  // instead of adding to it.
  if (oper == EVENT_OPER_ESCORT_ROB || oper == EVENT_OPER_ESCORT_ROB_ANTI) lstResultGain = lstDelta;
}

void Battle_TransportRob::Release() {
  Battle::Release();
  // Leaving here stops item notices as soon as the mode is released; the destructor repeats it for
  // a mode that was not.
  mLifelong.LeaveAll();
}

void Battle_TransportRob::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) { RivalFightSteps::TakeRoles(res); }
