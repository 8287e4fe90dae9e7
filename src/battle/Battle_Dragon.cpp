/*
 * Stages an offline fight against a copy of another role's record. Scene completion clears the
 * other characters, adjusts the copied record and spawns it; each character is then given its team
 * and place as it completes. The main role's death brings up the relive form and the fight goes
 * on, while the rival's death or the time limit sends the level end.
 */
#include "battle/Battle_Dragon.h"

#include <limits>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BattleScene.h"
#include "battle/RivalFightSteps.h"
#include "battle/UIBattle.h"
#include "combat/UstateMgr.h"
#include "core/LogMgr.h"
#include "data/ServerVariableMgr.h"
#include "item/ItemProMgr.h"
#include "script/MainRoleScriptInterface.h"

using ScriptInterface::MainRoleScriptInterface;

Battle_Dragon::Battle_Dragon(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle(row, reply) {}

Battle_Dragon* Battle_Dragon::Cur() { return dynamic_cast<Battle_Dragon*>(GameMode::Cur()); }

Player* Battle_Dragon::Enemy() const {
  PlayerManager* players = PlayerManager::Cur();
  return players && nEnemyId ? players->GetPlayer(nEnemyId) : nullptr;
}

int32_t Battle_Dragon::RivalHP(int64_t nRankVal, int64_t nDivisor) {
  // The variable is read as 32 bits; a value that turns to 0 or below would divide by 0 or
  // flip the sign, so it falls back to the per-second divisor as 0 does.
  int64_t div = static_cast<int32_t>(static_cast<uint64_t>(nDivisor) & 0xFFFFFFFFu);
  // With a ranking value of 1200000 and a divisor of 600, the share is 2000 and the HP 240000. The
  // integer division drops the rest, so a value of 100 over 120 gives 0 and takes the fixed 100000
  // below.
  if (div <= 0) div = 120;
  const int64_t per = nRankVal / div;
  if (per <= 0) return 100000;
  // A ranking value beyond what the role record holds keeps the largest HP it can.
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // The limit is tested before multiplying: a share above 17895697 would exceed 32 bits once taken
  // times 120.
  return static_cast<int32_t>(per > kMax / 120 ? kMax : per * 120);
}

void Battle_Dragon::OnSceneComplete() {
  MainRole* me = PlayerManager::CurMainRole();
  if (me) me->SetDirty();
  Battle::OnSceneComplete();
  PlayerManager* players = PlayerManager::Cur();
  if (players && players->GetPlayerCount() > 1) players->RemoveAllPlayerExceptMainRole();
  const Def::Role* chosen = fnGetArenaRival ? fnGetArenaRival() : nullptr;
  // When one of these is missing nothing is spawned, nEnemyId keeps its value of 0 and Enemy()
  // gives none.
  if (!_BattleScene() || !me || !chosen || !players) {
    if (!chosen) LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Battle_Dragon: no rival chosen");
    return;
  }
  // The changes below go into this copy, so the chosen record itself stays as it was.
  mCurRival = *chosen;
  const int32_t level = ServerVariableMgr::Instance().GetVal(Def::VARIABLE_WORLD_BOSS_DIETIME, 0);
  Def::RoleAttr* attr = mCurRival.mutable_attr();
  attr->set_atk(me->mRoleInfo.attr().atk());
  attr->set_def(fnGetWorldBossDefense ? fnGetWorldBossDefense(level) : 0);
  if (std::optional<int64_t> val = fnGetWorldBossRankVal ? fnGetWorldBossRankVal(mCurRival.id()) : std::nullopt)
    attr->set_hp(RivalHP(*val, ServerVariableMgr::Instance().GetLongVal(Def::VARIABLE_WORLD_BOSS_DIETIME, 0)));
  // The pet has to leave the record before the spawn, which takes the record as it then is.
  _ReleasePetItem(mCurRival);
  nEnemyId = RivalFightSteps::SpawnRival(*this, mCurRival);
}

void Battle_Dragon::_ReleasePetItem(Def::Role& role) {
  auto* items = role.mutable_item();
  for (int i = 0; i < items->size(); ++i) {
    const Def::Item& it = items->Get(i);
    const ItemProMgr::Row pro = ItemProMgr::Instance().Find(it.idx());
    if (pro && pro->subclass() == Def::ITEM_EQUIP_PET && it.field() != 0) {
      // Deleting shifts the later items down, so the loop ends here; one matching pet is removed
      // per call.
      items->DeleteSubrange(i, 1);
      return;
    }
  }
}

void Battle_Dragon::_CreateUIBattle() { RivalFightSteps::CreatePVPHUD(*this); }

void Battle_Dragon::OnPlayerComplete(Player* player) {
  Battle::OnPlayerComplete(player);
  if (!player || !mGameScene || !mGameScene->buildComplete) return;
  if (RivalFightSteps::IsMainRole(player)) {
    player->SetPlayerTeam(1);
    if (PlayerMain* c = player->PlayerComponent()) c->StopAI();
    RivalFightSteps::RepositionPlayer(*this, player, true);
    _PlayerAddBuff();
    return;
  }
  // Whoever is not the main role is treated as the rival here.
  player->SetPlayerTeam(2);
  RivalFightSteps::RepositionPlayer(*this, player, false);
  RivalFightSteps::StartRivalAI(player);
  RivalFightSteps::ShowRivalOnHUD(*this, player, true);
}

void Battle_Dragon::_PlayerAddBuff() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me || nUstateId == 0) return;
  if (me->mUstateMgr) me->mUstateMgr->AddUstate(nUstateId, 99999, 1, 1, nullptr);
  // The HP is filled after the buff is added and shown last, so the HUD gets the filled value.
  if (me->mPlayerAttr) me->mPlayerAttr->SetHPToMax();
  if (UIBattle* ui = mUIBattle.Get()) ui->SetSelfHP(me);
}

void Battle_Dragon::BattleStart() {
  Battle::BattleStart();
  RivalFightSteps::SetEveryoneStanding(*this, true);
}

void Battle_Dragon::OnUpdate() {
  Battle::OnUpdate();
  if (RivalFightSteps::TimeRanOut(*this, TIME_LIMIT)) MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 0);
}

void Battle_Dragon::PostProcPlayerDead(Player* deadpl) {
  if (!deadpl) return;
  if (RivalFightSteps::IsMainRole(deadpl)) {
    if (mState != State::end)
      if (UIBattle* ui = mUIBattle.Get()) ui->InvokeUIReliveWorldBoss();
    return;
  }
  // The death of a character other than the rival does not decide the fight.
  if (deadpl->i64ID() != mCurRival.id()) return;
  RivalFightSteps::ResultSlowMotion(*this);
  MainRoleScriptInterface::SendEvent(EVENT_LEVEL_END, 1);
  mState = State::end;
  bStopBattleTime = true;
}

void Battle_Dragon::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) { RivalFightSteps::TakeRoles(res); }
