// The hooks of the fights (battle).
#include "app/Wiring.h"

#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "app/Client.h"
#include "battle/AbyssBoxConfMgr.h"
#include "battle/Battle.h"
#include "battle/BattleLuaBinding.h"
#include "battle/Battle_Duel.h"
#include "battle/Battle_PVE.h"
#include "battle/BSNetwork.h"
#include "battle/FrameSync.h"
#include "battle/CrusadeMgr.h"
#include "battle/BattleScene.h"
#include "battle/BattleScenePreload.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "combat/PlayerHitProMgr.h"
#include "actor/PlayerManager.h"
#include "actor/MainRole.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootConf.h"
#include "battle/ShootLuaBinding.h"
#include "battle/ShootMgr.h"
#include "combat/BattleDamage.h"
#include "combat/UstateLogic.h"
#include "battle/UIBattle.h"
#include "battle/BattleUISkill.h"
#include "battle/UIBattleSkillCDPop.h"
#include "app/GameSystem.h"
#include "features/social/ChatMgr.h"
#include "app/ReconnectMgr.h"
#include "lobby/Lobby.h"
#include "combat/UstateMgr.h"
#include "features/quest/WorldBossConf.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "features/quest/RoleQuestMgr.h"
#include "battle/UIBattleTeamPVECardFlip.h"
#include "battle/UIBattleTeamPVEPlayerDamage.h"
#include "features/social/MailManager.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "lobby/LobbyScene.h"
#include "lobby/PlayerPVEHistory.h"
#include "login/PlatformInterface.h"
#include "mode/StoryPlayer.h"
#include "scene/GameScene.h"

// The fight reaches the client; its projectiles, fields, scene objects, forced hits and
// ustates; the preload lists and the story player's steps; the passed-level history.
ShootObj* CreateShootInFight(Battle* b, PlayerMain* att, int32_t id, engine::Vector3 pos, engine::Vector3 dir,
                             PlayerMain* target, engine::Vector3 tpos) {
  // The manager and the projectile's row must both be there, else the caller gets nullptr and
  // nothing is made. Both the fight's own hook and PlayerMain::fnCreateShoot end here, so callers
  // on either path have to expect null.
  ShootMgr* mgr = ShootMgr::Obtain(b);
  std::shared_ptr<const ShootConf> pro = ShootConfMgr::Instance().GetPro(id);
  if (!mgr || !pro) return nullptr;
  ShootCreateParam p;
  p.mPlayer = att;
  p.mPro = pro;
  p.vInitPos = pos;
  p.vDir = dir;
  p.mTarget = target;
  p.vTargetPos = tpos;
  // The projectile takes over the attacker's last skill as it stands at this moment. Without an
  // attacker or battle skills the parameter's default skill stays.
  if (att && att->mBattleSkills) p.mSkill = att->mBattleSkills->GetLastSkill();
  return mgr->CreateShoot(p);
}

// Battle synchronisation: the characters' sync ends, the damage module and the scene events
// reach the current fight's sender and roles.
void WireBattleSync() {
  // Looks the fight up anew on each call, so the hooks that copy this lambda keep no pointer to
  // the manager of a fight that has ended. It gives null outside a fight or when the fight has no
  // sync, and its users test for that.
  const auto sync = []() -> BattleSyncMgr* {
    Battle* b = Battle::Cur();
    return b ? b->mSync.get() : nullptr;
  };
  // Without a sync manager the message is dropped silently; nothing is queued for a later fight.
  PlayerBattleSyncStatus::fnPushBS = [sync](int32_t code, const google::protobuf::MessageLite& p) {
    if (BattleSyncMgr* m = sync()) m->PushBS(code, p);
  };
  // An empty optional means there is no sync at all, which keeps that case apart from any host ID,
  // 0 included.
  PlayerBattleSyncStatus::fnBattleHost = [sync]() -> std::optional<int64_t> {
    BattleSyncMgr* m = sync();
    return m ? std::optional<int64_t>(m->lHostID) : std::nullopt;
  };
  // Returns 0 when there is no fight or the fight has no self player, so callers must read 0 as
  // nobody.
  PlayerBattleSyncStatus::fnSelfPlayerID = []() -> int64_t {
    Battle* b = Battle::Cur();
    PlayerMain* self = b ? b->GetSelfPlayer() : nullptr;
    return self ? self->GetID() : 0;
  };
  PlayerBattleSyncStatus::fnGetPlayerByID = [](int64_t id) -> PlayerMain* {
    Battle* b = Battle::Cur();
    return b ? b->GetPlayerByID(id) : nullptr;
  };
  PlayerBattleSyncStatus::fnPostProcPlayerDamage_Sync = [](PlayerHitResult& res, int32_t hitpro) {
    // The row is looked up from the hit's ID and put into the result first, so that the
    // post-processing on the next line already finds HitPro set.
    res.HitPro = PlayerHitProMgr::Instance().GetHitProRow(hitpro);
    BattleDamage::PostProcPlayerDamage_Sync(res);
  };
  // The lockstep input carries the held keys of the HUD's button panel.
  PlayerBattleSyncStatus::fnAttackBits = []() -> uint32_t {
    // A missing HUD or panel gives 0, which in a bit mask reads as no key held, so the input stays
    // well formed without a view.
    UIBattle* ui = Battle::UI();
    const BattleUISkill* panel = ui ? ui->mUISkill.Get() : nullptr;
    return panel ? panel->AttackBits() : 0u;
  };
  // A skill refused for its cool-down pops the HUD's tip.
  PlayerBattleSkillMgr::fnShowSkillActivateFail = [] {
    UIBattle* ui = Battle::UI();
    if (UIBattleSkillCDPop* pop = ui ? ui->mSkillCDTip.Get() : nullptr) pop->ShowSkillActivateFail();
  };
  SceneEventProc::CurSync = [sync]() -> SceneEventProc::SyncContext* { return sync(); };
  SceneObj::fnSyncPassive = [sync] {
    BattleSyncMgr* m = sync();
    return m && m->IsSyncPassive();
  };
  // This copies the hook as it was assigned above, so it must come after that assignment.
  // Replacing PlayerBattleSyncStatus::fnPushBS later would not change the copy held here.
  SceneObj::fnPushBS = PlayerBattleSyncStatus::fnPushBS;
  BattleDamage::fnIsEventSync = [sync] {
    BattleSyncMgr* m = sync();
    return m && m->IsEventSync();
  };
  // The hit message carries the main role's ID, so nothing is sent while there is no main role,
  // even if the sync is up.
  BattleDamage::fnSendHit = [sync](const PlayerHitResult& res) {
    BattleSyncMgr* m = sync();
    MainRole* me = PlayerManager::CurMainRole();
    if (m && me) m->PushBS(BattleSync::BS_HIT, BattleSyncMgr::MakeHit(res, me->i64ID()));
  };
  BattleDamage::fnSendKill = [sync](const PlayerHitResult& res) {
    BattleSyncMgr* m = sync();
    PlayerMain* t = res.plTarget.Get();
    // The target is reached through a handle and may be gone by now; its ID, position and facing
    // are all needed, so the kill is not sent without it. A missing attacker is allowed and goes
    // out as ID 0, and a missing state machine as state parameter 0.
    if (!m || !t) return;
    m->SendKill(t->GetID(), res.plAttacker ? res.plAttacker->GetID() : 0, t->GetPos(), t->GetFace(),
                t->mStateMgr ? t->mStateMgr->m_curStateParam : 0);
  };
  UstateMgr::fnSendUstate = [](PlayerMain* pl, int32_t id, float dur, float str, int32_t overlap, int64_t caster,
                               int32_t skidx) {
    // This goes through the character's own sync end, not through the fight's manager as hits and
    // kills do, so a character without one sends nothing.
    if (pl && pl->mSync) pl->mSync->SendUstate(id, dur, str, overlap, caster, skidx);
  };
  Battle::fnReaddUstate = [](PlayerMain* pl, int32_t id, float dur, float str, int32_t overlap, PlayerMain* caster,
                             int32_t skidx) {
    UstateMgr* um = pl ? pl->mUstateMgr : nullptr;
    if (!um) return;
    // The old state with this ID is removed before the new one is added, so AddUstate does not
    // meet a running copy and the given duration, strength and overlap start from a clean slot.
    um->Remove(id);
    UstateStartParam p;
    p.nUstateID = id;
    p.fDuration = dur;
    p.fStrength = str;
    p.nOverlap = overlap;
    p.Caster = caster;
    p.nSkillIdx = skidx;
    um->AddUstate(p);
  };
}

// The lockstep duel: the battle link's frames and events reach its frame clock, the host's
// start comes from it, and a recorded match names the battle server's scene.
void WireDuel() {
  // Finds the current duel's frame clock on each call, for the same reason as the sync lookup: the
  // link's events can arrive when no duel is running, and then they are ignored.
  const auto clock = []() -> FrameSync* {
    Battle_Duel* d = Battle_Duel::Cur();
    return d ? d->mFrameSync.get() : nullptr;
  };
  BSMsgHandler::fnRecvFrame = [clock](int32_t frame) {
    if (FrameSync* fs = clock()) fs->RecvFrame(frame);
  };
  BattleSyncRecv::fnFrameSyncProcPacket = [clock](const Msg::BS::Event& ev, int64_t peer) {
    if (FrameSync* fs = clock()) fs->ProcPacket(ev, peer);
  };
  // An empty optional tells the caller that no frame clock exists, so no start message can be
  // built.
  PlayerBattleSyncStatus::fnFrameSyncStart = [clock]() -> std::optional<BattleSync::FSStart> {
    FrameSync* fs = clock();
    return fs ? std::optional<BattleSync::FSStart>(fs->MakeStart()) : std::nullopt;
  };
  // The recorded scene counts only while isMatch is set; otherwise the empty optional keeps a
  // leftover sceneId from being used.
  BSNetwork::fnDuelMatchScene = []() -> std::optional<int64_t> {
    return Duel_Match::isMatch ? std::optional<int64_t>(Duel_Match::sceneId) : std::nullopt;
  };
  Battle_Duel::fnRecordGuildWarUsePets = [](int32_t idx) {
    if (Client* client = Client::Cur(); client && client->mGuildManager) client->mGuildManager->RecordGuildWarUsePets(idx);
  };
  Battle_Duel::fnResetGuildWarPets = [] {
    if (Client* client = Client::Cur(); client && client->mGuildManager) client->mGuildManager->ResetGuildWarPets();
  };
}

// The one-rival fights reach the world boss's strength and the guild war's line and pets.
static void WireRivalFights() {
  Battle_Dragon::fnGetWorldBossDefense = [](int32_t lvl) { return WorldBossConf::Instance().GetDefenseByLvl(lvl); };
  auto guild = []() -> GuildManager* {
    Client* client = Client::Cur();
    return client ? client->mGuildManager.get() : nullptr;
  };
  Battle_GuildWar::fnGuildWarLine = [guild] {
    // Without a client or guild manager the line is -1, so callers have to handle that value as no
    // line.
    GuildManager* g = guild();
    return g ? g->nGuildWarLine : -1;
  };
  Battle_GuildWar::fnRecordGuildWarUsePets = [guild](int32_t idx) {
    if (GuildManager* g = guild()) g->RecordGuildWarUsePets(idx);
  };
  Battle_GuildWar::fnResetGuildWarPets = [guild] {
    if (GuildManager* g = guild()) g->ResetGuildWarPets();
  };
}

// Hits and heals go to the current fight's HUD, when it has one.
static void WireBattleHUD() {
  // The HUD is resolved at each call through the fight's handle. Hits, heals and story steps that
  // come when no fight or view exists find null here and show nothing.
  auto hud = []() -> UIBattle* {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  };
  BattleDamage::fnShowHitResult = [hud](PlayerMain* att, PlayerMain* targ, const PlayerHitResult& res) {
    if (UIBattle* ui = hud()) ui->ShowHitResult(att, targ, res);
  };
  BattleDamage::fnShowHitNumOnly = [hud](PlayerMain* targ, float d) {
    if (UIBattle* ui = hud()) ui->ShowHitNumOnly(targ, d);
  };
  UstateLogic::fnShowHitNumOnly = [hud](PlayerMain* targ, float d) {
    if (UIBattle* ui = hud()) ui->ShowHitNumOnly(targ, d);
  };
  UstateLogic::fnShowHeal = [hud](PlayerMain* targ, float d) {
    if (UIBattle* ui = hud()) ui->ShowHeal(targ, d);
  };
  UIBattle::fnPreloadDialogs = [] { return LoadLevel_PreloadResource::Instance().lstDialog; };
  // The break-through scene's chat reaches the view through one relay on the chat manager.
  struct HUDChatRelay : ChatMgr::Listener {
    // A handle and not a plain pointer, because the chat manager may still call the relay after
    // the view has been destroyed; Get then gives null and the message is skipped.
    engine::Handle<UIBattle> ui;
    void OnChatUpdate(const Msg::Chat::Res& chat) override {
      if (UIBattle* v = ui.Get()) v->OnChatUpdate(chat.channel(), chat.src_role().id(), chat.content());
    }
  };
  // The chat manager is given this object's address, so it has to outlive every call of the hook;
  // being static, it also serves whichever view registered last.
  static HUDChatRelay relay;
  UIBattle::fnChatListen = [](UIBattle* ui, bool bAdd) {
    // A view may close after its successor has opened. If A registers, then B, the relay holds B;
    // A's late removal matches neither condition below and is ignored, so B keeps its chat. A
    // removal is carried out when it comes from the held view or when the held view is already
    // gone.
    if (bAdd) {
      relay.ui = ui;
      // Removing before adding keeps the relay listed once even when two views register in a row;
      // otherwise one chat message could be shown twice.
      ChatMgr::Instance().RemoveListener(&relay);
      ChatMgr::Instance().AddListener(&relay);
    } else if (relay.ui.Get() == ui || !relay.ui.Get()) {
      relay.ui.Reset();
      ChatMgr::Instance().RemoveListener(&relay);
    }
  };
  Battle_Duel::fnKeepOldBtnModel = [](int32_t model) { GameSystem::Instance().oldModel = model; };
  // The story hides the view's widgets and opens its dialogs.
  StoryPlayer::Hooks& h = StoryPlayer::hooks;
  // The result says whether a HUD was there to act on, not whether anything was visible, so the
  // story can tell when its step had no effect.
  h.fnHUDHideComponents = [hud](bool bHide) {
    UIBattle* ui = hud();
    if (!ui) return false;
    if (bHide) ui->HideComponentsForStory();
    else ui->ShowComponentsForStory();
    return true;
  };
  h.fnHUDInvokeDlg = [hud](int32_t id) {
    UIBattle* ui = hud();
    if (ui) ui->InvokeUINPCDlg(id, "");
    return ui != nullptr;
  };
  // Three answers: empty without a HUD, false while the dialog runs, true once it has finished.
  // Folding empty into false could leave a story waiting for a dialog that has no view.
  h.fnHUDDialogFinished = [hud]() -> std::optional<bool> {
    UIBattle* ui = hud();
    if (!ui) return std::nullopt;
    return ui->IsNPCDialogFinished();
  };
}

// The team result form: the friend list behind its damage rows, the role's quests behind its
// extra award.
static void WireTeamCardFlip() {
  // Empty means the ID is not in the friend list or the list does not exist; otherwise the
  // friend's status is passed on unchanged.
  UIBattleTeamPVEPlayerDamage::fnFriendStatus = [](int64_t id) -> std::optional<int32_t> {
    FriendManager* friends = FriendManager::Cur();
    const BuddyPtr fr = friends ? friends->GetFriend(id) : nullptr;
    if (!fr) return std::nullopt;
    return fr->status();
  };
  UIBattleTeamPVEPlayerDamage::fnReqAddNewFriend = [](int64_t id, const std::string& name) {
    if (FriendManager* friends = FriendManager::Cur()) friends->ReqAddNewFriend(id, name);
  };
  UIBattleTeamPVECardFlip::fnQuestRewards =
      [](int32_t quest) -> std::optional<std::vector<std::pair<int32_t, int32_t>>> {
    Client* client = Client::Cur();
    const RoleQuest* q = client && client->mQuestMgr ? client->mQuestMgr->FindByIndex(quest) : nullptr;
    // The quest may be found while its detail row is not there, and the rewards are read from that
    // row, so both are tested.
    if (!q || !q->detail) return std::nullopt;
    // Always two pairs of reward and number, a before b, with no filtering: a quest that fills
    // only the first reward still yields a second pair, which the receiver has to deal with.
    return std::vector<std::pair<int32_t, int32_t>>{{q->detail->reward_a(), q->detail->num_a()},
                                                    {q->detail->reward_b(), q->detail->num_b()}};
  };
}

// Most of what is set here are hooks that look up the client, fight or view when they are called,
// so this can run before any of those exist. The registrations, the crusade's Listen and the Lua
// bindings take effect at once.
void WireBattle() {
  WireBattleSync();
  WireTeamCardFlip();
  WireDuel();
  WireBattleHUD();
  AbyssBoxConfMgr::RegisterConfHolder();
  // The crusade's HP record follows recovery events in every mode, from the start.
  CrusadeMgr::Instance().Listen();
  CrusadeMgr::fnFindTakeableSpecialMail = [](int32_t type) -> std::optional<Def::Mail> {
    MailManager* mails = MailManager::Cur();
    if (!mails) return std::nullopt;
    // The first mail of the wanted type in the list's order wins, and a copy is returned, so the
    // caller holds no pointer into the mail list.
    for (const MailPtr& m : mails->GetSpecialMailList().GetMailByReadAndItem(-1, 1).lstMail)
      if (m->type() == type) return *m;
    return std::nullopt;
  };
  Battle_Guild::fnGetGuildCounterNum = [](int32_t type, int32_t def) {
    Client* client = Client::Cur();
    const Def::Guild* guild = client && client->mGuildManager ? client->mGuildManager->CurGuild() : nullptr;
    // The caller's default stands for both a missing guild and a guild without this counter. With
    // def 5, a guild holding only a counter of another type gives 5, while a matching counter at 0
    // gives 0.
    if (!guild) return def;
    for (const Def::Counter& c : guild->counter())
      if (c.type() == type) return c.num();
    return def;
  };
  WireRivalFights();
  Battle::fnReturnToLastLobby = [] {
    if (Client* client = Client::Cur()) client->ReturnToLastLobby();
  };
  Battle::fnDisconnectAndReturnToLogin = [] {
    // The client leaves first and the platform logout follows. The logout does not depend on the
    // client, so a logged-in session is ended even when no client exists.
    if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
    if (PlatformInterface::bLoggedIn) PlatformInterface::DoLogout();
  };
  // The HUD's end side: a dropped link reconnects through the link's manager when it may; the
  // pause button waits for the tutorial.
  UIBattle::fnCanReconnect = [] {
    Client* client = Client::Cur();
    return client && client->mReconnectMgr && client->mReconnectMgr->CanReconnect();
  };
  UIBattle::fnReconnect = [] {
    if (Client* client = Client::Cur(); client && client->mReconnectMgr) client->mReconnectMgr->Reconnect();
  };
  // Lobby::IsGuideBlockingInput is itself a hook that may be unset; calling it empty would fail,
  // so it is tested first and an unset hook counts as not blocking.
  UIBattle::fnIsGuideBlockingInput = [] { return Lobby::IsGuideBlockingInput && Lobby::IsGuideBlockingInput(); };
  BattleLuaBinding::Publish();
  ShootLuaBinding::DescribeClasses();
  // The fight's projectiles, fields and scene objects.
  Battle::fnCreateShoot = [](Battle* b, PlayerMain* att, int32_t id, engine::Vector3 pos, engine::Vector3 dir,
                             PlayerMain* target) {
    // The aim point is the target's position at the moment of creation, or the default vector
    // without a target. PlayerMain::fnCreateShoot differs in that its caller supplies the point.
    return CreateShootInFight(b, att, id, pos, dir, target, target ? target->GetPos() : engine::Vector3{});
  };
  Battle::fnUpdateShoot = [](Battle* b, float t) {
    if (ShootMgr* mgr = ShootMgr::Obtain(b)) mgr->OnUpdate(t);
  };
  Battle::fnClearShoots = [](Battle* b) {
    if (ShootMgr* mgr = ShootMgr::ForBattle(b)) mgr->Clear();
  };
  Battle::fnUpdateForceField = [](Battle* b, float t) {
    if (ForceFieldMgr* mgr = ForceFieldMgr::Obtain(b)) mgr->OnUpdate(t);
  };
  Battle::fnSpawnSceneObj = [](Battle* b, const Config::SceneNPC::Item& row) -> int32_t {
    // The result is the row's serial on success and 0 when the role row or scene is missing or the
    // spawn fails, so a row whose serial is 0 cannot be told from a failure.
    const Config::RoleNPC::Item* role = NPCRoleConf::Instance().Find(row.npcidx());
    GameScene* scene = b ? b->GetScene() : nullptr;
    if (!role || !scene) return 0;
    return scene->SpawnSceneObj(row, *role) ? row.serial() : 0;
  };
  Battle::fnRemoveASceneObj = [](Battle* b, const std::string& tag) {
    GameScene* scene = b ? b->GetScene() : nullptr;
    if (!scene) return;
    for (auto& h : scene->lstSceneObj) {
      auto* o = dynamic_cast<SceneObj*>(h.Get());
      if (o && o->gameObject()->activeSelf() && !o->CheckTag(tag)) {
        // The object is only switched off and stays in lstSceneObj. The activeSelf test passes it
        // over on the next call, so repeated calls move on to another object, at most one per
        // call.
        o->gameObject()->SetActive(false);
        return;
      }
    }
  };
  Battle::fnHitPlayer = [](PlayerMain* att, PlayerMain* targ, int32_t nHitPro, SkillItem* sk) {
    return BattleDamage::PlayerHitPlayer(att, targ, nHitPro, sk);
  };
  Battle::fnAddUstate = [](PlayerMain* p, int32_t id, float dur, float str, int32_t overlap, PlayerMain* caster) {
    // This hook has no skill index parameter, so it passes 0; the re-add hook and
    // PlayerMain::fnAddUstate hand theirs through. The values follow the field order of
    // UstateStartParam, which must not be changed without changing this line.
    if (p && p->mUstateMgr) p->mUstateMgr->AddUstate(UstateStartParam{id, dur, str, overlap, caster, 0});
  };
  BattleScenePreload::fnPreloadLists = [] {
    // The struct gets pointers to the resource singleton's own lists, not copies, so whatever the
    // preload adds through them lands there directly. AddDialog likewise captures the singleton by
    // reference.
    LoadLevel_PreloadResource& r = LoadLevel_PreloadResource::Instance();
    BattleScenePreload::PreloadLists l;
    l.lstEffect = &r.lstEffect;
    l.lstHeroRole = &r.lstHeroRole;
    l.lstNPCRole = &r.lstNPCRole;
    l.lstNPCAnm = &r.lstNPCAnm;
    l.lstAnmCurve = &r.lstAnmCurve;
    l.lstAudio = &r.lstAudio;
    l.AddDialog = [&r](int32_t id) { return r.AddDialog(id); };
    return l;
  };
  BattleScene::fnPreload = [](BattleScene* scene) { BattleScenePreload::HandelBattleScenePreload(scene); };
  LobbyScene::fnGuildScenePreload = [](int32_t idx) { BattleScenePreload::HandelGameScenePreloadByIdx(idx); };
  BattleScene::fnStoryUpdate = [] {
    // The player's instance is touched only while a story plays; the late camera step below makes
    // the same test again, since the story may end between the two.
    if (StoryPlayer::IsStoryPlaying()) StoryPlayer::Instance().DoUpdate();
  };
  BattleScene::fnStoryLateUpdate = [] {
    if (StoryPlayer::IsStoryPlaying()) StoryPlayer::Instance().DoLateUpdateCamera();
  };
  // Any record of the scene counts as history, whatever its star number;
  // SceneConfUtils::fnPassedStars reads the stars from the same lookup.
  Battle_PVE::fnHasPVEHistory = [](int32_t scene) { return PlayerPVEHistory::Instance().FindByScene(scene) != nullptr; };
}
