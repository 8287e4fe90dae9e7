/*
 * Runs a fight between the main role and one robot whose strength is derived from the main role's
 * own attributes. OnSceneComplete picks, scales and spawns the rival, OnPlayerComplete then places
 * each side and gives it a team, and a death or the time limit sends the level-end event. The main
 * role's remaining HP travels between fights through a counter, written at a death and read back
 * when the main role completes. Steps common to rival fights are delegated to RivalFightSteps.
 */
#include "battle/Battle_GuildWar.h"

#include <limits>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPCMain.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/RivalFightSteps.h"
#include "battle/UIBattlePVP.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/Item.h"
#include "platform/engine/Math.h"
#include "core/PubAudioPlayer.h"
#include "script/MainRoleScriptInterface.h"

using ScriptInterface::MainRoleScriptInterface;

Battle_GuildWar::Battle_GuildWar(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle(row, reply) {}

Battle_GuildWar* Battle_GuildWar::Cur() { return dynamic_cast<Battle_GuildWar*>(GameMode::Cur()); }

Player* Battle_GuildWar::Enemy() const {
  PlayerManager* players = PlayerManager::Cur();
  // An id of 0 stands for no rival, so callers must expect null.
  return players && nEnemyId ? players->GetPlayer(nEnemyId) : nullptr;
}

void Battle_GuildWar::RecordSelfPlayerHp(int32_t nHp) {
  MainRoleScriptInterface::SendCounter(Def::COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR, nHp);
}

void Battle_GuildWar::ScaleRival(Def::Role& rival, const Def::RoleAttr& self, int32_t nPercent) {
  // Multiplied in 64 bits before dividing, so a large HP value does not overflow; 60 percent of
  // 1234 gives 740. Stats other than attack, HP and defence remain the robot's.
  auto scaled = [nPercent](int32_t v) { return static_cast<int32_t>(int64_t(nPercent) * v / 100); };
  Def::RoleAttr* a = rival.mutable_attr();
  a->set_atk(scaled(self.atk()));
  a->set_hp(scaled(self.hp()));
  a->set_def(scaled(self.def()));
}

void Battle_GuildWar::OnSceneComplete() {
  MainRole* me = PlayerManager::CurMainRole();
  if (me) me->SetDirty();
  Battle::OnSceneComplete();
  PlayerManager* players = PlayerManager::Cur();
  // Clears other characters before the rival is spawned; done afterwards, it would remove the
  // rival too.
  if (players && players->GetPlayerCount() > 1) players->RemoveAllPlayerExceptMainRole();
  if (!_BattleScene() || !me || !players) return;
  nRivalRank = mRandCache.RangeI(0, 100);
  const int64_t base = ClientSettings::lBotID;
  // A robot id base near the top of the range would wrap into another role's id.
  std::optional<Def::Role> rival;
  if (base <= std::numeric_limits<int64_t>::max() - nRivalRank && fnGetRoleForArena)
    rival = fnGetRoleForArena(base + nRivalRank);
  // Reached when the id would wrap, the hook is unset or no robot is found; the scene then carries
  // on without a rival.
  if (!rival) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Battle_GuildWar: no robot of rank " + std::to_string(nRivalRank));
    return;
  }
  nRivalPercent = mRandCache.RangeI(50, 70);
  rival->set_name(GameLang::GetText(kRivalNameText));
  ScaleRival(*rival, me->mRoleInfo.attr(), nRivalPercent);
  mCurRival = std::move(*rival);
  nEnemyId = RivalFightSteps::SpawnRival(*this, mCurRival);
}

void Battle_GuildWar::_CreateUIBattle() { RivalFightSteps::CreatePVPHUD(*this); }

void Battle_GuildWar::OnPlayerComplete(Player* player) {
  Battle::OnPlayerComplete(player);
  // Until the scene is built, a character gets the base handling alone: no team, position or
  // carried HP.
  if (!player || !mGameScene || !mGameScene->buildComplete) return;
  if (RivalFightSteps::IsMainRole(player)) {
    PlayerMain* c = player->PlayerComponent();
    // Zero means nothing is carried over, so after a loss, which records 0, the main role keeps
    // the HP it was built with. A recorded 350 would start it at 350.
    const int32_t hpLeft = player->GetCounterNum(Def::COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR, 0);
    if (hpLeft != 0 && c && c->mPlayerAttr) c->mPlayerAttr->SetHP(static_cast<float>(hpLeft));
    if (player->mEquipList)
      if (ItemPtr pet = player->mEquipList->GetEquipByField(Def::ITEM_FIELD_PET); pet && fnRecordGuildWarUsePets)
        fnRecordGuildWarUsePets(pet->src.idx());
    // Teams are 1 for the main role and 2 for anyone else; _OnDie relies on these numbers to find
    // the fallen side.
    player->SetPlayerTeam(1);
    if (c) c->StopAI();
    RivalFightSteps::RepositionPlayer(*this, player, true);
    return;
  }
  player->SetPlayerTeam(2);
  RivalFightSteps::RepositionPlayer(*this, player, false);
  RivalFightSteps::StartRivalAI(player);
  RivalFightSteps::ShowRivalOnHUD(*this, player, true);
}

void Battle_GuildWar::BattleStart() {
  Battle::BattleStart();
  RivalFightSteps::SetEveryoneStanding(*this, true);
}

void Battle_GuildWar::OnUpdate() {
  Battle::OnUpdate();
  // Running out of time reports 0, the same result as the main role's death.
  if (RivalFightSteps::TimeRanOut(*this, TOTAL_TIME)) MainRoleScriptInterface::SendEvent2(EVENT_LEVEL_END, 0, _Line());
}

// Takes the losing team and forces the death of its NPC-driven members, then plays the closing
// effects; reporting the result is left to the caller.
void Battle_GuildWar::_OnDie(int32_t nTeam) {
  for (Player* pl : GetEnumerator())
    if (pl->nTeam == nTeam)
      if (auto* npc = dynamic_cast<NPCMain*>(pl->PlayerComponent())) npc->ForceDieOnBattleEnd();
  RivalFightSteps::ResultSlowMotion(*this);
  if (auto* ui = dynamic_cast<UIBattlePVP*>(mUIBattle.Get())) ui->ShowKillEffect();
  if (PubAudioPlayer* a = PubAudioPlayer::Cur()) a->PlaySound("common/AnnouncerKO", 1.0f, 1.0f);
}

void Battle_GuildWar::PostProcPlayerDead(Player* deadpl) {
  if (!deadpl) return;
  int32_t result = 0;
  if (RivalFightSteps::IsMainRole(deadpl)) {
    RecordSelfPlayerHp(0);
    if (fnResetGuildWarPets) fnResetGuildWarPets();
    _OnDie(1);
    MainRoleScriptInterface::SendEvent(Def::EVENT_PLAYER_DEATH, 0);
    LogMgr::Log(LogMgr::LOG_FUNCTION, "Battle_GuildWar End 0");
  } else {
    // Any death other than the main role's counts as a win. The HP left is recorded for the next
    // fight, or 0 if the main role's component or attributes are gone.
    PlayerMain* me = PlayerManager::CurMainRoleComponent();
    const float hp = me && me->mPlayerAttr ? me->mPlayerAttr->GetHP() : 0.0f;
    RecordSelfPlayerHp(engine::Mathf::ToIntSaturated(hp));
    _OnDie(2);
    LogMgr::Log(LogMgr::LOG_FUNCTION, "Battle_GuildWar End 1");
    result = 1;
  }
  // Sent after the HP counter, so the remaining HP is already on its way when the level end is
  // reported.
  MainRoleScriptInterface::SendEvent2(EVENT_LEVEL_END, result, _Line());
  mState = State::end;
  bStopBattleTime = true;
}

void Battle_GuildWar::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) { RivalFightSteps::TakeRoles(res); }
