/*
 * Runs two team fights kept in step over a battle link led by one host. Building a mode creates
 * the receiver, joins the team model and opens the link; scene completion then holds the logic and
 * names the host, and a completed character is sync-started as active or remote. Later team
 * updates remove the characters of members who left and move the host to the new master. Release
 * undoes the joins and closes the link by the scene id kept since the constructor, so that id must
 * not change in between.
 */
#include "battle/Battle_PVETeam.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/BSNetwork.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "battle/UIBattle.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "item/Item.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "scene/GameScene.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/UIWaitBlock.h"

namespace {
using ScriptInterface::MainRoleScriptInterface;

const std::vector<Def::Team>* TeamList() { return TeamFight::fnTeamList ? TeamFight::fnTeamList() : nullptr; }

bool TeamContains(const Def::Team& t, int64_t id) {
  return std::any_of(t.member().begin(), t.member().end(), [id](const Def::RoleTip& m) { return m.id() == id; });
}
}  // namespace

// ---- what both team fights share ----

int64_t TeamFight::OpenLink(Battle* b, const Msg::ChangeScene::Res* reply) {
  // Without a network object or a battle nothing is opened and 0 comes back. Otherwise the caller
  // keeps the returned scene id, since CloseLink needs it to tell its own link from a later one.
  BSNetwork* net = BSNetwork::Cur();
  if (!net || !b) return 0;
  BSNetwork::StartParams sp;
  sp.ip = fnGateIp ? fnGateIp() : std::string();
  sp.port = ClientSettings::Instance().nFrameSyncServerPort;
  // The scene is built after the mode: its unique id is the answer's.
  sp.scene = b->GetScene() && b->GetScene()->lSceneUniqueID ? b->GetScene()->lSceneUniqueID : reply ? reply->dsid() : 0;
  net->DoStartAndConnect(sp);
  return sp.scene;
}

void TeamFight::CloseLink(int64_t scene) {
  // The next fight is built before this one is released and may have opened the link anew.
  BSNetwork* net = BSNetwork::Cur();
  // If this fight opened the link for scene 7 and the next one has reopened it for scene 8,
  // Release passes 7, the comparison with 8 fails and the new link stays up.
  if (net && net->mStartParam().scene == scene) net->DoEndAndDisconnect();
}

void TeamFight::SceneComplete(Battle* b) {
  // The hold comes before the team check, so the logic is held even when a missing or empty team
  // list or a missing sender ends the method early.
  b->SetHoldLogicForPlayers(true);
  const std::vector<Def::Team>* lsttm = TeamList();
  if (!lsttm || lsttm->empty() || !b->mSync) return;
  b->mSync->SetSyncHost(lsttm->front().master().id());
  if (UIBattle* ui = b->mUIBattle.Get()) {
    ui->ShowUIAllyPlayer();
    ui->ShowUITeamDamage();
  }
}

bool TeamFight::SyncStartPlayer(Battle* b, Player* player, bool bHideWaitOnNPC) {
  if (!b->mSync || !player) return false;
  PlayerMain* comp = player->PlayerComponent();
  // True tells that the battle has a sender, not that the character was started: one without a
  // component or its own sync object is passed over here.
  if (!comp || !comp->mSync) return true;
  const bool isNPC = dynamic_cast<NPC*>(player) != nullptr;
  // Computer-run characters belong to the host: they start active on the client whose main role is
  // host and remote on the rest. They are marked as playing at once, while a player's character
  // gets no status here.
  if (isNPC || dynamic_cast<NPCHidden*>(player)) {
    PlayerMain* me = PlayerManager::CurMainRoleComponent();
    const bool host = me && me->mSync && me->mSync->IsHost();
    comp->mSync->SyncStart(host ? SyncDef::SYNCM_ACTIVE : SyncDef::SYNCM_REMOTE);
    comp->mSync->mStatus = PlayerBattleSyncStatus::eReadyStatus::play;
    if (isNPC && bHideWaitOnNPC) UIWaitBlock::HideUI();
    return true;
  }
  // A team member is driven by a person, so its AI is stopped before syncing. It is active on the
  // client whose main role it is; a client takes the remote side for its teammates.
  player->SetPlayerTeam(1);
  comp->StopAI();
  const bool mine = player == PlayerManager::CurMainRole();
  comp->mSync->SyncStart(mine ? SyncDef::SYNCM_ACTIVE : SyncDef::SYNCM_REMOTE);
  return true;
}

void TeamFight::TeamUpdate(Battle* b, const std::vector<Def::Team>* lsttm) {
  if (!lsttm || lsttm->empty()) return;
  const Def::Team& team = lsttm->front();
  PlayerManager* players = PlayerManager::Cur();
  if (players) {
    // Ids are gathered first and removed afterwards, because RemovePlayer changes the collection
    // that the enumerator is walking.
    std::vector<int64_t> gone;
    for (auto it = players->GetEnumerator(); it.MoveNext();)
      if (Player* pl = it.Current(); pl && !TeamContains(team, pl->mRoleInfo.id())) gone.push_back(pl->mRoleInfo.id());
    for (int64_t id : gone) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "Removing member:" + std::to_string(id));
      players->RemovePlayer(id);
    }
  }
  // With members 1, 2 and 3 under master and host 1, the departure of 2 removes its character and
  // stops here, as the host is unchanged. If 1 leaves and 3 becomes master, character 1 is removed
  // and ReSelectHost runs with 3.
  const int64_t master = team.master().id();
  if (b->mSync && b->mSync->lHostID == master) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Recalc host:" + std::to_string(master));
  ReSelectHost(b, master);
}

void TeamFight::ReSelectHost(Battle* b, int64_t lhost) {
  const std::vector<Def::Team>* lsttm = TeamList();
  if (!lsttm || lsttm->empty()) return;
  PlayerManager* players = PlayerManager::Cur();
  // The new host needs a character in this scene. If it has none, the error is logged and the
  // previous host id stays in place.
  Player* pl = players ? players->GetPlayer(lhost) : nullptr;
  if (!pl) {
    LogMgr::LogError(LogMgr::LOG_BATTLE, "select no host");
    return;
  }
  if (b->mSync) b->mSync->SetSyncHost(pl->mRoleInfo.id());
}

std::string TeamFight::SyncCounters(const Battle* b) {
  if (!b->mSyncRecv || !b->mSync) return std::string();
  return "sc=" + std::to_string(b->mSync->nSendPackCount) + ",sb=" + std::to_string(b->mSync->nSendPackLen) +
         ",rc=" + std::to_string(b->mSyncRecv->nRecvPackCount) + ",rb=" + std::to_string(b->mSyncRecv->nRecvPackLen);
}

// ---- the team dungeon ----

Battle_PVETeam::Battle_PVETeam(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle_PVE(row, reply) {
  mSyncRecv = std::make_unique<BattleSyncRecv>(this);
  if (TeamFight::fnListenTeam) {
    TeamFight::fnListenTeam(this, true);
    _Listening = true;
  }
  // The fight starts from OnRecvBattleSyncStart, together with the other clients, so automatic
  // start is off; a local pause would put this client out of step with them.
  bAutoStartBattle = false;
  bAllowPause = false;
  lLinkScene = TeamFight::OpenLink(this, reply);
}

Battle_PVETeam::~Battle_PVETeam() {
  if (_Listening && TeamFight::fnListenTeam) TeamFight::fnListenTeam(this, false);
}

Battle_PVETeam* Battle_PVETeam::Cur() { return dynamic_cast<Battle_PVETeam*>(GameMode::Cur()); }

void Battle_PVETeam::OnSceneComplete() {
  Battle_PVE::OnSceneComplete();
  TeamFight::SceneComplete(this);
}

void Battle_PVETeam::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  TeamFight::SyncStartPlayer(this, player, true);
}

void Battle_PVETeam::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) {
  // The team's roles are spawned here, unlike the single-player fight.
  _OnRecvSyncRolesDefault(res);
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowUISyncStatus();
}

void Battle_PVETeam::Release() {
  Battle_PVE::Release();
  if (_Listening && TeamFight::fnListenTeam) TeamFight::fnListenTeam(this, false);
  _Listening = false;
  TeamFight::CloseLink(lLinkScene);
}

void Battle_PVETeam::OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t /*oper*/) {
  TeamFight::TeamUpdate(this, lsttm);
}

// ---- the break-through boss fight ----

Battle_PVEBreakThrough::Battle_PVEBreakThrough(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle_PVE(row, reply) {
  mSyncRecv = std::make_unique<BattleSyncRecv>(this);
  if (TeamFight::fnListenTeam) TeamFight::fnListenTeam(this, true);
  // The list is static and may still hold the previous fight's awards. It is emptied before the
  // mailbox is joined, so nothing SaveAward adds for this fight is lost.
  lstItemGain.Clear();
  if (TeamFight::fnListenMail) TeamFight::fnListenMail(this, true);
  _Listening = true;
  bAutoStartBattle = false;
  bAllowPause = false;
  lLinkScene = TeamFight::OpenLink(this, reply);
}

Battle_PVEBreakThrough::~Battle_PVEBreakThrough() { _Leave(); }

void Battle_PVEBreakThrough::_Leave() {
  // Release and the destructor both come here, and the flag makes the second call do nothing. The
  // hooks are tested separately because the constructor sets the flag even when one is unassigned.
  if (!_Listening) return;
  _Listening = false;
  if (TeamFight::fnListenTeam) TeamFight::fnListenTeam(this, false);
  if (TeamFight::fnListenMail) TeamFight::fnListenMail(this, false);
}

Battle_PVEBreakThrough* Battle_PVEBreakThrough::Cur() {
  return dynamic_cast<Battle_PVEBreakThrough*>(GameMode::Cur());
}

PlayerMain* Battle_PVEBreakThrough::curBoss() const {
  if (!curBossId || !mNPCSpawner) return nullptr;
  Player* p = mNPCSpawner->GetPlayer(curBossId);
  return p ? p->PlayerComponent() : nullptr;
}

void Battle_PVEBreakThrough::OnSceneComplete() {
  Battle_PVE::OnSceneComplete();
  TeamFight::SceneComplete(this);
}

void Battle_PVEBreakThrough::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  if (!mSync) return;
  if (auto* npc = dynamic_cast<NPC*>(player); npc && npc->IsBoss()) curBossId = npc->mRoleInfo.id();
  TeamFight::SyncStartPlayer(this, player, false);
}

void Battle_PVEBreakThrough::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) {
  // The team's roles are spawned here, unlike the single-player fight.
  _OnRecvSyncRolesDefault(res);
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowUISyncStatus();
}

void Battle_PVEBreakThrough::Release() {
  Battle_PVE::Release();
  _Leave();
  TeamFight::CloseLink(lLinkScene);
}

void Battle_PVEBreakThrough::OnUpdate() {
  Battle_PVE::OnUpdate();
  PlayerMain* boss = GetBoss();
  PlayerMain* cur = curBoss();
  if (!boss || !cur || !boss->mPlayerAttr || !cur->mPlayerAttr) return;
  // If the tracked boss has 5000 maximum HP and GetBoss returns one with 8000, tracking moves to
  // the latter and maxBossHp becomes 8000. A later boss with 3000 changes neither, so
  // TriggerLevelPass reports the largest maximum seen.
  const float mx = boss->mPlayerAttr->GetMaxHp();
  if (mx > cur->mPlayerAttr->GetMaxHp() && boss->mOwner) curBossId = boss->mOwner->mRoleInfo.id();
  if (mx > maxBossHp) maxBossHp = mx;
}

void Battle_PVEBreakThrough::OnRecvBattleSyncStart() {
  BattleStart();
  if (UIBattle* ui = mUIBattle.Get()) ui->ShowUIBreakThroughSceneEndTime();
}

void Battle_PVEBreakThrough::_OnMainRoleDie() {
  if (UIBattle* ui = mUIBattle.Get()) ui->InvokeUIRelivePveBreakThrough();
}

void Battle_PVEBreakThrough::TriggerLevelPass(Player* deadpl) {
  _EndEnemiesOnPass();
  isKillBoss = true;
  if (UIBattle* ui = mUIBattle.Get()) ui->StopBreakThroughSceneEndTime();
  MainRoleScriptInterface::SendEvent2(EVENT_LEVEL_END, 3, engine::Mathf::ToIntSaturated(maxBossHp));
  mState = State::end;
  bTriggerLevelPassOK = true;
  bStopBattleTime = true;
  _BossKillAndDrops(deadpl);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "TriggerLevelPass END");
}

void Battle_PVEBreakThrough::TriggerLevelFail(Player* /*deadpl*/) {
  isKillBoss = false;
  // Without a living boss no damage is known: the report says none was done.
  int32_t damage = 0;
  // With 1,000,000 maximum HP and 250,000 left the report is 750,000. Both values are brought into
  // the int32 range first and subtracted as doubles, so the difference cannot overflow before the
  // last conversion.
  if (PlayerMain* boss = GetBoss(); boss && boss->mPlayerAttr)
    damage = engine::Mathf::ToIntSaturated(static_cast<double>(
        engine::Mathf::ToIntSaturated(boss->mPlayerAttr->GetMaxHp())) -
                                           engine::Mathf::ToIntSaturated(boss->mPlayerAttr->GetHP()));
  MainRoleScriptInterface::SendEvent2(EVENT_LEVEL_END, 1, damage);
  mState = State::end;
  bTriggerLevelPassOK = false;
  bStopBattleTime = true;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "TriggerLevelFail END");
}

void Battle_PVEBreakThrough::OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t /*oper*/) {
  TeamFight::TeamUpdate(this, lsttm);
}

void Battle_PVEBreakThrough::OnMailAdd(const Def::Mail& newMail) {
  if (newMail.type() == MAIL_PVE_BOSS_DAMAGE_AWARD || newMail.type() == MAIL_PVE_BOSS_KILL_AWARD) SaveAward(newMail);
}

void Battle_PVEBreakThrough::OnMailUpdate(const Def::Mail& mail, int32_t /*nOldStatus*/) { OnMailAdd(mail); }

void Battle_PVEBreakThrough::SaveAward(const Def::Mail& newMail) {
  // The id is recorded before the items are read, and insert reports false for a known id, so a
  // repeat adds nothing to the list.
  if (!setAwardMailIds.insert(newMail.id()).second) return;
  if (newMail.has_detail())
    for (const auto& e : newMail.detail().item()) lstItemGain.AppendItem(Item::CreateTempItem(e.idx(), e.num()), false);
  lstItemGain.AppendItem(Item::CreateTempItem(newMail.item_idx_a(), newMail.item_stack_a()), false);
  lstItemGain.AppendItem(Item::CreateTempItem(newMail.item_idx_b(), newMail.item_stack_b()), false);
}
