#include "app/ProcessWiring.h"
#include "app/ScriptReachWiring.h"

// The town's hub and its neighbours.
#include "actor/RoleUtils.h"
#include "features/social/ChatMgr.h"
#include "fx/CEffectManager.h"
#include "lobby/UILobby.h"
#include "scene/GameSceneModel.h"
#include "script/MainRoleScriptInterface.h"

#include "actor/ActorLuaBinding.h"
#include "actor/MainRoleNotifier.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "app/GameSystem.h"
#include "app/ReconnectMgr.h"
#include "battle/Battle.h"
#include "battle/BattleLuaBinding.h"
// projectiles, scene objects and force fields
#include "actor/PlayerBattleSkillMgr.h"
#include "battle/ForceField.h"
#include "battle/MPRegenConfMgr.h"
#include "battle/SceneObj.h"
#include "battle/ShootLuaBinding.h"
#include "battle/ShootMgr.h"
#include "combat/PlayerTriggerMgr.h"  // item battle triggers
#include "battle/ShootConf.h"  // skill reaches and the influence grid
#include "combat/ai/BattleInfluenceFieldMgr.h"
#include "combat/ai/PlayerStateRange.h"
#include "combat/ai/AILuaBinding.h"
#include "combat/ai/PlayerScriptAI.h"
#include "combat/ai/PlayerAI.h"  // combat AI
// fight preload and cut-scenes
#include "actor/NPC.h"
#include "actor/NPCSpawner.h"
#include "battle/BattleScene.h"
#include "battle/BattleScenePreload.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "mode/StoryPlayer.h"
#include "combat/UstateLuaBinding.h"
#include "combat/UstateMgr.h"
#include "actor/PlayerAttr.h"
#include "battle/BattleScene.h"
#include "battle/BattleStatistic.h"
#include "scene/BattleMainCamCtrl.h"
#include "core/GameAudio.h"
#include "core/PubAudioPlayer.h"
#include "core/RemoteLog.h"
#include "data/AudioResourceMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/PlayerPVEHistory.h"
#include "actor/SceneConfUtils.h"
#include "core/AppConfig.h"
#include "core/LogMgr.h"
#include "core/GameTime.h"
#include "data/GameLang.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginLuaBinding.h"
#include "login/LoginMgr.h"
#include "login/LoginPreload.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/ItemPackage.h"
#include "core/RandomCached.h"
#include "data/SceneResMgr.h"
#include "actor/ActorConfRegistry.h"
#include "actor/SkillConfMgr.h"
#include "actor/CombatConfMgr.h"
#include "actor/NPCRoleConf.h"
#include "actor/RoleExpConf.h"
#include "data/WordFilterMgr.h"
#include "login/UIRoleCreate.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneConfRegistry.h"
#include "login/LoginPreload.h"
#include "actor/PlayerActConfMgr.h"
#include "actor/PlayerActTimeLine.h"
#include "ui/GlobalOP.h"
#include "combat/ai/AIParamMgr.h"  // AI parameter sets
#include "item/ItemConfRegistry.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "mode/GameMode.h"
#include "net/LogEventSender.h"
#include "net/MsgHandler.h"
#include "net/WWWNotifier.h"
#include "platform/engine/Engine.h"
#include "script/LuaNotifier.h"
#include "script/NetworkScriptInterface.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"
#include "ui/UIGameStatus.h"
#include "ui/UILuaBinding.h"
#include "scene/ConfANMgr.h"
#include "scene/GameFunctionMap.h"
#include "login/UILogin.h"
#include "platform/engine/AssetBundle.h"
#include "scene/GameScene.h"
#include "scene/SceneZone.h"
// Attack boxes and hit resolution.
#include "actor/PlayerAttackBox.h"
#include "actor/PlayerGrab.h"
#include "combat/BattleDamage.h"
#include "combat/HitLuaBinding.h"
#include "combat/PlayerHitProMgr.h"
// Non-player characters, the scene title and the scene's script interface.
#include "actor/NPC.h"
#include "actor/NPCMain.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "mode/SceneScriptInterface.h"
#include "mode/UISceneTitle.h"

namespace {

// The login road reaches the client through the hooks of its lower layer.
void WireLogin() {
  LoginMgr::OnRecvErrorCode = [](const std::string& context, int32_t code) {
    ClientMsgHandler::OnRecvErrorCode(context, code);
  };
  LoginMgr::OnReturnToLogin = [] {
    if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
  };
  LoginMgr::IsReconnecting = [] {
    Client* client = Client::Cur();
    return client && client->mReconnectMgr && client->mReconnectMgr->IsReconnecting();
  };
  LoginMgr::SetMainRole = [](const Def::Role& role) {
    Client* client = Client::Cur();
    if (!client) return;
    PlayerManager& players = *client->mPlayerManager;
    client->ClearCurrentRoleData();
    players.RemovePlayer(role.id());
    if (!players.SpawnMainRole(role)) return;
    LogMgr::Log(LogMgr::LOG_SYSTEM, "login: " + role.name() + " (" + std::to_string(role.id()) + ") is the main role");
  };
  LoginMgr::MainRoleID = []() -> int64_t {
    Client* client = Client::Cur();
    MainRole* me = client ? client->mPlayerManager->m_MainRole : nullptr;
    return me ? me->i64ID() : 0;
  };
  // The role's records go where the item rules route them (bag, worn equipment, skills).
  LoginMgr::MainRoleUpdateItem = [](const Def::Item& item) {
    PlayerItemUtils::MainRoleUpdateItem(Item::ParsePB(item), false);
  };
  LoginMgr::AddUpdateQuest = [](const Def::Quest& quest) {
    if (Client* client = Client::Cur()) client->mQuestMgr->AddUpdate(quest, false);
  };
  LoginMgr::GetReloginType = [] {
    Client* client = Client::Cur();
    return client ? static_cast<int>(client->mReloginType) : 0;
  };
  RoleNameGen::RegisterHolders();
  AppConfig::mChannel.fnResUpdateUrl = [] { return ChannelConf::GetResUpdatetUrl(); };
  AppConfig::mChannel.fnResUpdateTestUrl = [] { return ChannelConf::GetResUpdatetTestUrl(); };
  AppConfig::mChannel.fnBTDesc = [] { return ChannelConf::isBT(); };
  AppConfig::mChannel.fnPlatformName = [] { return PlatformInterface::PlatformName(); };
  PlatformInterface::fnOnLogin = [](const std::string& id, const std::string& json) {
    if (Client* client = Client::Cur()) client->OnPlatformLogin(id, json);
  };
}

// Sound reaches its clips through the audio resource manager, and the scene music and its
// volume through the current game mode.
void WireAudio() {
  PubAudioPlayer::fnGetAudioRes = [](std::string_view sPath) { return AudioResourceMgr::Instance().GetRes(sPath); };
  GameAudio::Instance().SetSceneMusicSource([]() -> std::optional<GameAudio::SceneMusic> {
    const GameMode* mode = GameMode::Cur();
    const Config::SceneBase::Item* conf = mode ? mode->SceneConf() : nullptr;
    if (!conf) return std::nullopt;
    GameAudio::SceneMusic music{conf->music()};
    if (dynamic_cast<const Lobby*>(mode)) music.eVolume = GameAudio::eMusicVolume::Lobby;
    else if (dynamic_cast<const Battle*>(mode)) music.eVolume = GameAudio::eMusicVolume::Battle;
    return music;
  });
}

int64_t MainRoleId() {
  Client* client = GameSystem::Instance().mClient.get();
  if (!client || !client->mPlayerManager || !client->mPlayerManager->m_MainRole) return 0;
  return client->mPlayerManager->m_MainRole->i64ID();
}

// The remote event log's role, gate and post.
void WireRemoteLog() {
  RemoteLog::fnMainRoleId = MainRoleId;
  RemoteLog::fnGateId = [] {
    const auto& gate = GameServerMgr::Instance().mCurGate;
    return gate ? gate->id : 0;
  };
  RemoteLog::fnPost = [](const std::string& url, const std::string& body) {
    WWWNotifier::AddRequestBuf(url, "RemoteLog", std::vector<uint8_t>(body.begin(), body.end()));
  };
}

// Lua's view of the core, the script interface and the channel SDK bridge, with the
// script interface's way to the response router.
void WireLua() {
  ScriptInterface::NetworkScriptInterface::fnOnRecvErrorCode = [](const std::string& sMsg, int32_t nCode) {
    ClientMsgHandler::OnRecvErrorCode(sMsg, nCode);
  };
  ScriptLuaBinding::Publish();
  LoginLuaBinding::Publish();
  UILuaBinding::Publish();
  ActorLuaBinding::DescribeClasses();
}

// The characters reach the modes, the fight and the channel SDK above their layer.
void WireCharacters() {
  Player::fnIsBattleMode = [](const GameMode* mode) { return dynamic_cast<const Battle*>(mode) != nullptr; };
  // The scene's player root: the scene's object "PlayerRoot", while the mode has a scene.
  Player::fnScenePlayerRoot = []() -> engine::Transform* {
    GameMode* mode = GameMode::Cur();
    engine::Engine* eng = engine::Engine::Current();
    if (!mode || !mode->GetScene() || !eng) return nullptr;
    engine::GameObject* root = eng->Find("PlayerRoot");
    return root ? root->transform() : nullptr;
  };
  PlayerManager::fnCurMode = [] { return GameMode::Cur(); };
  PlayerManager::fnIsTownMode = [](const GameMode* mode) {
    return dynamic_cast<const Lobby*>(mode) || dynamic_cast<const ViceLobby*>(mode) ||
           dynamic_cast<const TransportLobby*>(mode);
  };
  PlayerMain::fnIsBattleCurrent = [] { return Battle::Cur() != nullptr; };
  PlayerActTimeLine::fnLogicStepTime = [] { return GameModeTiming::fUpdateLogicDeltaTime; };
  PlayerStateMgr::fnCheckCollideWithPlayer = [](PlayerMain* pl, float fHalfWidth, float fMoveMargin, float fDeltaMove,
                                                float& fDistance) {
    Battle* battle = Battle::Cur();
    return battle && battle->CheckCollideWithPlayer(pl, fHalfWidth, fMoveMargin, fDeltaMove, fDistance);
  };
  MainRoleNotifier::fnSetRoleData = [](const std::string& sType, const std::string& roleid, const std::string& rolename,
                                       int32_t level, int32_t serverid, const std::string& servername, int32_t balance,
                                       int32_t vip, const std::string& guild) {
    PlatformInterface::SetRoleData(sType, roleid, rolename, level, serverid, servername, balance, vip, guild);
  };
  MainRoleNotifier::fnCurGameServer = []() -> std::pair<int32_t, std::string> {
    LoginMgr* login = LoginMgr::Cur();
    if (!login || !login->mCurGameServer) return {0, ""};
    return {login->mCurGameServer->idx(), login->mCurGameServer->name()};
  };
}

// The login's resource step loads the character base bundle and preloads hero animation sets.
void WireCharacterResources() {
  LoginPreload::fnPlayerResHasBase = [] {
    PlayerResMgr* res = PlayerResMgr::Cur();
    return res && res->IsBaseBundleLoaded();
  };
  LoginPreload::fnPlayerResLoadBase = [](std::unique_ptr<engine::AssetBundle> ab) {
    if (PlayerResMgr* res = PlayerResMgr::Cur()) res->LoadBaseBundle(ab.get());
  };
  LoginPreload::fnPlayerResLoadRes = [](int32_t nType, const std::string& sGroup, const std::string& sRes) {
    if (PlayerResMgr* res = PlayerResMgr::Cur()) res->LoadRes(nType, sGroup, sRes);
  };
}

// The item rules reach the main role, its worn equipment and skills, and the skill tables.
void WireItems() {
  auto mainRole = []() -> MainRole* {
    Client* client = Client::Cur();
    return client && client->mPlayerManager ? client->mPlayerManager->m_MainRole : nullptr;
  };
  PlayerItemUtils::fnMainRoleInfo = [mainRole]() -> const Def::Role* {
    MainRole* me = mainRole();
    return me ? &me->mRoleInfo : nullptr;
  };
  PlayerItemUtils::fnMainRoleEquipList = [mainRole]() -> EquipmentList* {
    MainRole* me = mainRole();
    return me ? me->mEquipList.get() : nullptr;
  };
  PlayerItemUtils::fnSkillAddUpdate = [mainRole](const ItemPtr& it, bool bNotify) {
    if (MainRole* me = mainRole(); me && me->mSkills) me->mSkills->AddUpdate(it, bNotify);
  };
  PlayerItemUtils::fnSkillDel = [mainRole](int64_t id) {
    MainRole* me = mainRole();
    if (!me || !me->mSkills) return;
    if (ItemPtr sk = me->mSkills->FindById(id)) me->mSkills->DelItem(sk);
    if (ItemPtr dup = me->mSkills->GetRedundantSkillByID(id)) me->mSkills->DelItem(dup);
  };
  SkillItem::fnGetSkillAttr = [](int32_t idx, int32_t lvl, int32_t star) {
    return SkillConfMgr::Instance().GetSkillAttr(idx, lvl, star);
  };
  // The detail row shares its table's life, so a redelivery leaves the item's row valid.
  SkillItem::fnGetSkillDetailConf = [](int32_t idx) -> SkillItem::DetailRow {
    const SkillConfMgr& conf = SkillConfMgr::Instance();
    const Config::AbilityDetail::Item* row = conf.GetSkillDetailConf(idx);
    return row ? SkillItem::DetailRow(conf.mAbilityDetail, row) : nullptr;
  };
  RegisterItemConfHolders();
  RegisterActorConfHolders();
  // The login's loading step waits for the role and skill holders' own completeness.
  LoginPreload::RegisterComplete("SkillConfMgr", [] { return SkillConfMgr::Instance().data_complete(); });
  LoginPreload::RegisterComplete("NPCRoleConf", [] { return NPCRoleConf::Instance().data_complete(); });
  LoginPreload::RegisterComplete("RoleExpConf", [] { return RoleExpConf::Instance().data_complete(); });
  LoginPreload::RegisterComplete("CombatConfMgr", [] { return CombatConfMgr::Instance().data_complete(); });
  RegisterSceneConfHolders();
  LoginPreload::RegisterComplete("SceneConfMgr", [] { return SceneConfMgr::Instance().data_complete(); });
  UIRoleCreate::fnIsFilted = [](const std::string& s) { return WordFilterMgr::Instance().IsFilted(s); };
}

// The login loading step and the developer reload reach the act store.
void WireActs() {
  LoginPreload::fnLoadMainRoles = [](bool bForce) { PlayerActConfMgr::Instance().LoadMainRoles(bForce); };
  GlobalOP::fnReloadAct = [] { PlayerActConfMgr::Instance().Reload(); };
}

// Every load of the configuration bundles refills the machine store.
void WireMachines() {
  UILogin::fnLoadMachineBundle = [](engine::AssetBundle& b) { ActionNode::ConfANMgr::Instance().LoadAssetList(&b); };
  WireGameFunctions();  // the game operations machines call, and the fields they read
}

// The scene object and its zones reach the current mode, the client and the loading screen.
void WireScene() {
  GameScene::CurScene = []() -> GameScene* {
    GameMode* mode = GameMode::Cur();
    return mode ? mode->GetScene() : nullptr;
  };
  GameScene::PreProcLoadLevel = [] { Client::PreProcLoadLevel(); };
  GameScene::SetLoadLevelTarget = [](int32_t idx, const std::string& name, const std::string& model) {
    LoadLevel::nLevelIdx = idx;
    LoadLevel::sLevelName = name;
    LoadLevel::sLevelModelName = model;
  };
  SceneZone::MainRoleLevel = []() -> std::optional<int32_t> {
    Client* client = Client::Cur();
    MainRole* me = client && client->mPlayerManager ? client->mPlayerManager->m_MainRole : nullptr;
    if (!me) return std::nullopt;
    return me->mRoleInfo.lvl();
  };
  SceneConfUtils::fnPassedStars = [](int32_t scene) -> std::optional<int32_t> {
    const Def::Level* rec = PlayerPVEHistory::Instance().FindByScene(scene);
    if (!rec) return std::nullopt;
    return rec->star();
  };
}

// Projectiles, scene objects and force fields reach their fight and the characters reach them.
void WireShoots() {
  ShootLuaBinding::DescribeClasses();
  GlobalOP::fnReloadShoot = [] { ShootConfMgr::Instance().Reload(); };
  GameScene::fnSpawnSceneObj = [](GameScene& scene, const Config::SceneNPC::Item& spw,
                                  const Config::RoleNPC::Item& role) -> engine::Component* {
    return SceneObj::SpawnInScene(scene, spw, role);
  };
  PlayerMain::fnCreateShoot = [](PlayerMain* pl, int id, engine::Vector3 pos, engine::Vector3 dir, PlayerMain* target,
                                 engine::Vector3 tpos) -> ShootObj* {
    ShootMgr* mgr = ShootMgr::Obtain(Battle::Cur());
    std::shared_ptr<const ShootConf> pro = ShootConfMgr::Instance().GetPro(id);
    if (!mgr || !pro) return nullptr;
    ShootCreateParam p;
    p.mPlayer = pl;
    p.mPro = pro;
    p.vInitPos = pos;
    p.vDir = dir;
    p.mTarget = target;
    p.vTargetPos = tpos;
    if (pl && pl->mBattleSkills) p.mSkill = pl->mBattleSkills->GetLastSkill();
    return mgr->CreateShoot(p);
  };
  PlayerMain::fnCreateForceField = [](PlayerMain* pl, const ForceFieldConf& conf, engine::Vector3 pos, int face) {
    if (ForceFieldMgr* mgr = ForceFieldMgr::Obtain(Battle::Cur()))
      mgr->CreateForceField({pl, std::make_shared<ForceFieldConf>(conf), pos, face});
  };
  // The fight's projectiles, fields and scene objects.
  Battle::fnCreateShoot = [](Battle* b, PlayerMain* att, int32_t id, engine::Vector3 pos, engine::Vector3 dir,
                             PlayerMain* target) -> ShootObj* {
    ShootMgr* mgr = ShootMgr::Obtain(b);
    std::shared_ptr<const ShootConf> pro = ShootConfMgr::Instance().GetPro(id);
    if (!mgr || !pro) return nullptr;
    ShootCreateParam p;
    p.mPlayer = att;
    p.mPro = pro;
    p.vInitPos = pos;
    p.vDir = dir;
    p.mTarget = target;
    p.vTargetPos = target ? target->GetPos() : engine::Vector3{};
    if (att && att->mBattleSkills) p.mSkill = att->mBattleSkills->GetLastSkill();
    return mgr->CreateShoot(p);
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
        o->gameObject()->SetActive(false);
        return;
      }
    }
  };
  // Hit resolution reads the projectile and the scene object through these.
  BattleDamage::fnShoot.owner = [](ShootObj* s) { return s ? s->mPlayer : nullptr; };
  BattleDamage::fnShoot.skill = [](ShootObj* s) { return s ? s->mSkill.get() : nullptr; };
  BattleDamage::fnShoot.attackDir = [](ShootObj* s, PlayerMain* pl) { return s->GetAttackDir(pl); };
  BattleDamage::fnShoot.postProcHitPlayer = [](ShootObj* s, PlayerMain* pl, const PlayerHitResult&) {
    s->PostProcHitPlayer(pl);
  };
  BattleDamage::fnSceneObj.info = [](SceneObj* o, float& hp, bool& canBeHit, float& miss) {
    const SceneObjConf* c = o ? o->GetConf() : nullptr;
    if (!c) return false;
    hp = o->GetHP();
    canBeHit = c->HitConf.bCanBeHit;
    miss = c->HitConf.fMissProb;
    return true;
  };
  BattleDamage::fnSceneObj.notifyBeHit = [](SceneObj* o, PlayerMain* att, const BattlePlayerHitSceneObjResult& r) {
    float dmg = r.fDamage;
    o->NotifyBeHit(att, dmg);
  };
  BattleDamage::fnSceneObj.pos = [](SceneObj* o) { return o->GetPos(); };
  // A character's attack box touching a scene object's receiving box.
  PlayerAttackBoxMgr::fnPlayerHitSceneObj = [](PlayerMain* att, CAABBCollider* col, int nHitPro) {
    SceneObj* o = col && col->gameObject() ? col->gameObject()->GetComponent<SceneObj>() : nullptr;
    if (!o || !o->CanBeHitBy(att)) return;
    BattleDamage::PlayerHitSceneObj(att, o, nHitPro, o->trHit ? o->trHit->position() : o->GetPos());
  };
}

// Attack boxes and scripted hits reach hit resolution; the fight answers what it decides.
void WireHits() {
  PlayerAttackBoxMgr::fnPlayerHitPlayer = [](PlayerMain* att, PlayerMain* targ, int nHitPro, SkillItem* sk,
                                             CAABBCollider* col, const PlayerActAttackBoxConf* conf) {
    BattleDamage::PlayerHitPlayer(att, targ, nHitPro, sk, col, conf);
  };
  BattleDamage::fnIsPVE = [] { return dynamic_cast<Battle_PVE*>(Battle::Cur()) != nullptr; };
  GlobalOP::fnReloadHitPro = [] {
    try {
      PlayerHitProMgr::Instance().Reload();
    } catch (const std::exception& e) {
      LogMgr::LogException(e);
    }
  };
  HitLuaBinding::DescribeClasses();
  // The fight's forced hits, grabs, statistics and own character.
  Battle::fnHitPlayer = [](PlayerMain* att, PlayerMain* targ, int32_t nHitPro, SkillItem* sk) {
    return BattleDamage::PlayerHitPlayer(att, targ, nHitPro, sk);
  };
  PlayerGrab::fnForceBehit = [](PlayerMain* targ, int nHitPro, SkillItem* sk, PlayerMain* att, float fScale) {
    if (Battle* b = Battle::Cur()) b->PlayerForceBehit(targ, nHitPro, sk, att, fScale);
  };
  BattleDamage::fnGetSelfPlayer = []() -> PlayerMain* {
    Battle* b = Battle::Cur();
    return b ? b->GetSelfPlayer() : nullptr;
  };
  BattleDamage::fnOnPlayerDamage = [](PlayerMain* att, PlayerMain* targ, const PlayerHitResult& res) {
    Battle* b = Battle::Cur();
    if (b && b->mStatistics && att->mOwner && targ->mOwner) b->mStatistics->OnPlayerDamage(att->mOwner, targ->mOwner, res);
  };
}

// Unit states: every character gets its manager among its parts; the character, its attribute
// rebuild, its state machine and the fight reach the managers through these hooks.
void WireUstates() {
  UstateLuaBinding::Publish(ScriptMgr::Instance().env());
  PlayerAttr::UstateAttrOf = [](const PlayerMain& p) -> const PlayerUstateAttr* {
    return p.mUstateMgr ? &p.mUstateMgr->mUstateAttr : nullptr;
  };
  PlayerMain::fnCreateUstateMgr = [](PlayerMain* p) { UstateMgr::CreateFor(p); };
  PlayerMain::fnUpdateUstates = [](UstateMgr* m, float t) { m->Update(t); };
  PlayerMain::fnUstateBeHit = [](UstateMgr* m, PlayerMain* att, const PlayerHitResult& hit) { m->NotifyBehit(att, hit); };
  PlayerMain::fnUstateStateChanged = [](UstateMgr* m, int o, int n) { m->NotifyPlayerStateChanged(o, n); };
  PlayerMain::fnAddUstate = [](UstateMgr* m, int32_t id, float dur, float str, int32_t overlap, PlayerMain* caster,
                               int32_t skidx) {
    m->AddUstate(UstateStartParam{id, dur, str, overlap, caster, skidx});
  };
  PlayerStateMgr::fnIsStunned = [](PlayerMain* p) { return p && p->mUstateMgr && p->mUstateMgr->mUstateAttr.bStun; };
  PlayerStateMgr::fnIsGrabbed = [](PlayerMain* p) { return p && p->mUstateMgr && p->mUstateMgr->mUstateAttr.bGrab; };
  // Auras go out through the fight, which hands their ustate to the characters it picks.
  Ustate::fnEmitAurora = [](PlayerMain* emitter, UstateAuroraTarget eTarg, int32_t id, float dur, float str, float radius) {
    Battle* b = Battle::Cur();
    if (b && emitter && emitter->mOwner)
      b->EmitAurora(emitter->mOwner, static_cast<Battle::UstateAuroraTarget>(eTarg), id, dur, str, radius);
  };
  Battle::fnAddUstate = [](PlayerMain* p, int32_t id, float dur, float str, int32_t overlap, PlayerMain* caster) {
    if (p && p->mUstateMgr) p->mUstateMgr->AddUstate(UstateStartParam{id, dur, str, overlap, caster, 0});
  };
}

// The fight reaches the client, and the characters and camera rig reach the fight.
// The tables a level load touches (AI parameter sets, character materials, MP regeneration),
// each loading itself on first use; the AI sets are reloaded by the debug key.
void WireAIParams() {
  LoadLevel::TouchTables = [] {
    AIParamMgr::Instance();
    PlayerMaterialConf::ConfInstance();
    MPRegenConfMgr::Instance();
  };
  GlobalOP::fnReloadAI = [] { AIParamMgr::Instance().ForceReload(); };
}

void WireBattle() {
  Battle::fnReturnToLastLobby = [] {
    if (Client* client = Client::Cur()) client->ReturnToLastLobby();
  };
  Battle::fnDisconnectAndReturnToLogin = [] {
    if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
    if (PlatformInterface::bLoggedIn) PlatformInterface::DoLogout();
  };
  Player::fnNewStatistics = [](Player*) { return std::make_shared<BattleStatisticForPlayer>(); };
  BattleLuaBinding::Publish();
  PlayerMain::fnBattlePlayerDead = [](Player* pl) {
    if (Battle* b = Battle::Cur()) b->PostProcPlayerDead(pl);
  };
  PlayerMain::fnBattleHoldsLogic = [] {
    Battle* b = Battle::Cur();
    return b && b->mHoldBattleLogic;
  };
  PlayerMain::fnBattleState = [] {
    Battle* b = Battle::Cur();
    return b ? static_cast<int>(b->mState) : 0;
  };
  // Only once a section has opened do the bounds hold the characters.
  PlayerMain::fnMovableBounds = [](engine::Vector3& vMin, engine::Vector3& vMax) {
    Battle* b = Battle::Cur();
    auto* scene = b ? dynamic_cast<BattleScene*>(b->GetScene()) : nullptr;
    if (!scene || !scene->bMoveBoundsInited) return false;
    const engine::Bounds bb = scene->GetMovableBounds();
    vMin = bb.min();
    vMax = bb.max();
    return true;
  };
  BattleMainCamCtrl::fnMainRolePos = [](engine::Vector3& p) {
    Client* client = Client::Cur();
    MainRole* me = client && client->mPlayerManager ? client->mPlayerManager->m_MainRole : nullptr;
    PlayerMain* comp = me && me->PlayerGO() ? me->PlayerComponent() : nullptr;
    if (!comp) return false;
    p = comp->GetPos();
    return true;
  };
  BattleMainCamCtrl::fnPlayerPos = [](Player* pl, engine::Vector3& p) {
    PlayerMain* comp = pl && pl->PlayerGO() ? pl->PlayerComponent() : nullptr;
    if (!comp) return false;
    p = comp->GetPos();
    return true;
  };
}

// Town entry: every processed scene event reaches the current mode's runners; the shown
// players are capped by the current scene.
void WireTown() {
  SceneEventProc::OnSceneEventTriggered = [](int32_t ev, int32_t param) {
    if (GameMode* mode = GameMode::Cur()) mode->OnSceneEventTriggered(ev, param);
  };
  PlayerManager::fnMaxNonNPCPlayerNum = [] {
    GameMode* mode = GameMode::Cur();
    return mode && mode->GetScene() ? mode->GetScene()->MaxNonNPCPlayerNum() : 9999;
  };
}

// Non-player characters: what the character parts ask of them, the scene title's mode
// kinds and the fight rules of their deaths.
void WireNPCs() {
  PlayerStateMgr::fnIsNPCComponent = [](const PlayerMain* pl) { return dynamic_cast<const NPCMain*>(pl) != nullptr; };
  PlayerStateMgr::fnIsNPCPlayer = [](const PlayerMain* pl) {
    return pl && dynamic_cast<const NPC*>(pl->mOwner) != nullptr;
  };
  PlayerModel::fnNPCAnmIdx = [](Player* p) {
    const NPC* npc = dynamic_cast<const NPC*>(p);
    return npc ? npc->GetAnmIdx() : 0;
  };
  UISceneTitle::fnModeKind = [](const GameMode* mode) {
    if (dynamic_cast<const Lobby*>(mode)) return UISceneTitle::eModeKind::town;
    if (dynamic_cast<const ViceLobby*>(mode)) return UISceneTitle::eModeKind::vicetown;
    if (dynamic_cast<const Battle*>(mode)) return UISceneTitle::eModeKind::battle;
    return UISceneTitle::eModeKind::other;
  };
  ScriptInterface::SceneScriptInterface::Describe();
  // What the NPCs and the material states read and clear of the unit states.
  PlayerMaterialControl::fnUstateModelEffect = [](PlayerMain* p) {
    return p && p->mUstateMgr ? p->mUstateMgr->GetCurModelEffect() : std::string();
  };
  NPC::fnRefreshUstateAttrForce = [](PlayerMain* p) {
    if (p && p->mUstateMgr) p->mUstateMgr->RefreshUstateAttrForce();
  };
  NPCMain::fnRemoveAllUstates = [](PlayerMain* p) {
    if (p && p->mUstateMgr) p->mUstateMgr->RemoveAll();
  };
  NPCMain::fnUstateDieEffect = [](PlayerMain* p) {
    if (p && p->mUstateMgr)
      for (const auto& u : p->mUstateMgr->lstUstate)
        if (u->mConfig && !u->mConfig->sDieEffect.empty()) return u->mConfig->sDieEffect;
    return std::string();
  };
}

// The fight's preload lists and the story player's reach into fights, towns and rosters.
void WirePreloadAndStory() {
  BattleScenePreload::fnPreloadLists = [] {
    LoadLevel_PreloadResource& r = LoadLevel_PreloadResource::Instance();
    BattleScenePreload::PreloadLists l;
    l.lstEffect = &r.lstEffect;
    l.lstNPCRole = &r.lstNPCRole;
    l.lstNPCAnm = &r.lstNPCAnm;
    l.lstAudio = &r.lstAudio;
    l.AddDialog = [&r](int32_t id) { return r.AddDialog(id); };
    return l;
  };
  BattleScene::fnPreload = [](BattleScene* scene) { BattleScenePreload::HandelBattleScenePreload(scene); };
  BattleScene::fnStoryUpdate = [] {
    if (StoryPlayer::IsStoryPlaying()) StoryPlayer::Instance().DoUpdate();
  };
  BattleScene::fnStoryLateUpdate = [] {
    if (StoryPlayer::IsStoryPlaying()) StoryPlayer::Instance().DoLateUpdateCamera();
  };
  StoryPlayer::Hooks& h = StoryPlayer::hooks;
  h.fnIsBattle = [] { return Battle::Cur() != nullptr; };
  h.fnIsLobby = [] {
    GameMode* mode = GameMode::Cur();
    return mode && PlayerManager::fnIsTownMode && PlayerManager::fnIsTownMode(mode);
  };
  h.fnBattleSetHoldLogicForPlayers = [](bool b) {
    if (Battle* bt = Battle::Cur()) bt->SetHoldLogicForPlayers(b);
  };
  h.fnBattleSpawnNPCInSceneNPC = [](int32_t n) {
    if (Battle* bt = Battle::Cur()) bt->SpawnNPCInSceneNPC(n);
  };
  h.fnBattleInstantKill = [](PlayerMain* pl) {
    if (Battle* bt = Battle::Cur()) bt->InstantKill(pl);
  };
  h.fnBattleInstantKillQuiet = [](PlayerMain* pl) {
    if (Battle* bt = Battle::Cur()) bt->InstantKillQuiet(pl);
  };
  // The scene NPC of a serial in the current mode's NPC roster.
  auto npcOfSerial = [](int32_t n) -> NPC* {
    NPCSpawner* sp = NPCSpawner::OfMode(GameMode::Cur());
    if (!sp) return nullptr;
    for (Player* p : sp->GetAllNPCs())
      if (auto* npc = dynamic_cast<NPC*>(p); npc && npc->mSceneNPCConf && npc->mSceneNPCConf->serial() == n) return npc;
    return nullptr;
  };
  h.fnGetNPCBySn = [npcOfSerial](int32_t n) -> PlayerMain* {
    NPC* npc = npcOfSerial(n);
    return npc ? npc->PlayerComponent() : nullptr;
  };
  h.fnLobbyRemoveNPC = [npcOfSerial](int32_t n) {
    NPC* npc = npcOfSerial(n);
    NPCSpawner* sp = NPCSpawner::OfMode(GameMode::Cur());
    if (!npc || !sp) return;
    const int64_t id = npc->i64ID();
    npc->Release();
    sp->RemovePlayer(id);
  };
  h.fnAllNPCs = [] {
    std::vector<PlayerMain*> out;
    if (NPCSpawner* sp = NPCSpawner::OfMode(GameMode::Cur()))
      for (Player* p : sp->GetAllNPCs())
        if (PlayerMain* c = p ? p->PlayerComponent() : nullptr) out.push_back(c);
    return out;
  };
  h.fnPlayersExceptMainRole = [] {
    std::vector<PlayerMain*> out;
    if (PlayerManager* pm = PlayerManager::Cur())
      for (Player* p : pm->GetAllPlayerExceptMainRole())
        if (PlayerMain* c = p && !dynamic_cast<NPC*>(p) ? p->PlayerComponent() : nullptr) out.push_back(c);
    return out;
  };
  h.fnLobbyEntrance = []() -> engine::GameObject* {
    GameMode* mode = GameMode::Cur();
    GameScene* scene = mode ? mode->GetScene() : nullptr;
    engine::GameObject* logic = scene ? scene->goLogicRoot.Get() : nullptr;
    engine::Transform* root = logic ? logic->transform() : nullptr;
    engine::Transform* tr = root ? root->Find("triggers/pve1") : nullptr;
    return tr ? tr->gameObject() : nullptr;
  };
  // The hub form hides its widgets for a story and opens its dialogs; the fight's HUD is a
  // seam until the battle HUD lands.
  h.fnHubHideComponents = [](bool bHide) {
    UILobby* ui = Lobby::UI();
    if (!ui) return false;
    if (bHide) ui->HideComponentsForStory();
    else ui->ShowComponentsForStory();
    return true;
  };
  h.fnHubInvokeDlg = [](int32_t id) {
    UILobby* ui = Lobby::UI();
    if (ui) ui->InvokeUINPCDlgDelay(id);
    return ui != nullptr;
  };
  h.fnHubDialogFinished = []() -> std::optional<bool> {
    UILobby* ui = Lobby::UI();
    if (!ui) return std::nullopt;
    UIForm* dlg = ui->mUINPCDlg.Get();
    return !dlg || !dlg->gameObject()->activeInHierarchy();
  };
  StoryPlayer::BindGameFunctions();
}

// Combat AI: started by name on a character, stepped by its logic step, told of hits,
// released at zero HP and at an NPC's forced death, disabled by StopAI.
void WireAI() {
  PlayerMain::fnCreateAI = [](PlayerMain* p, const std::string& sName) { return PlayerAI::CreateFor(p, sName); };
  PlayerMain::fnAIUpdate = [](PlayerAI* ai, float t) { ai->DoUpdate(t); };
  PlayerMain::fnAIBeHit = [](PlayerAI* ai, PlayerMain* attacker, const PlayerHitResult& hit) { ai->OnBeHit(attacker, hit); };
  PlayerMain::fnAIRelease = [](PlayerAI* ai) { ai->Release(); };
  PlayerMain::fnAIStop = [](PlayerAI* ai) { ai->SetEnabled(false); };
}

// Item battle triggers: made with each character, fired by its build, hits and state changes.
void WireTriggers() {
  PlayerMain::fnCreateTriggerMgr = [](PlayerMain* p) { PlayerTriggerMgr::AddTo(p); };
  PlayerMain::fnTriggerBuildComplete = [](PlayerMain* p) {
    p->mTriggerMgr->RefreshTriggerList();
    p->mTriggerMgr->NotifyEvent(PlayerTriggerMgr::TRIGGER_START, 0);
  };
  PlayerMain::fnTriggerNotifyHit = [](PlayerMain* p, int nKind, PlayerMain* other, const PlayerHitResult& hit) {
    if (nKind == 0) p->mTriggerMgr->NotifyPreHit(other, hit);
    else if (nKind == 1) p->mTriggerMgr->NotifyHit(other, hit);
    else p->mTriggerMgr->NotifyBeHit(other, hit);
  };
  PlayerMain::fnTriggerNotifyAct = [](PlayerMain* p, int nAct) { p->mTriggerMgr->NotifyAct(nAct); };
  PlayerStateMgr::fnCheckTriggerChangeAct = [](PlayerMain* p, int nParam, int& nParamOut) {
    return p->mTriggerMgr && p->mTriggerMgr->CheckTriggerChangeAct(nParam, nParamOut);
  };
  PlayerTriggerMgr::fnIsDuelBattle = [] { return dynamic_cast<Battle_Duel*>(Battle::Cur()) != nullptr; };
  PlayerTriggerMgr::fnIsLobbyCurrent = [] {
    GameMode* mode = GameMode::Cur();
    return mode && PlayerManager::fnIsTownMode && PlayerManager::fnIsTownMode(mode);
  };
}

// The town's hub: the link's reconnect, the back key, the escort bracket's counter; the
// scene's clear stops the screen effects and scene models re-check their shaders.
void WireHub() {
  UILobby::fnCanReconnect = [] {
    Client* client = Client::Cur();
    return client && client->mReconnectMgr && client->mReconnectMgr->CanReconnect();
  };
  UILobby::fnReconnect = [] {
    if (Client* client = Client::Cur(); client && client->mReconnectMgr) client->mReconnectMgr->Reconnect();
  };
  LoginMgr::OnKeyBack = [] {
    if (Client* client = Client::Cur()) client->OnKeyBack();
  };
  ScriptInterface::MainRoleScriptInterface::fnUpdateMainRoleCounter = [](int32_t type, int32_t num) {
    if (PlayerManager* players = PlayerManager::Cur(); players && players->m_MainRole)
      players->m_MainRole->UpdateCounterValue(type, num, true);
  };
  ChatMgr::fnRunLocalScript = [](const std::string& line) { ScriptMgr::Instance().ScriptDoString(line); };
  GameScene::StopScreenEffects = [] { CEffectManager::StopAll(); };
  GameSceneModel::ValidateMaterialShader = [](engine::Material* m) { RoleUtils::ValidateMaterialShader(m); };
}

// The PVE fight's reach: the boss death effect, the passed-level history, scene attribute rows.
void WirePVE() {
  NPCMain::fnPVELastSpawnerExist = [] {
    Battle_PVE* pve = Battle_PVE::Cur();
    return pve && pve->bLastSpawnerExist;
  };
  Battle_PVE::fnHasPVEHistory = [](int32_t scene) { return PlayerPVEHistory::Instance().FindByScene(scene) != nullptr; };
  ScriptInterface::MainRoleScriptInterface::fnGetSceneAttrByIdx = [](int32_t idx) {
    return SceneConfMgr::Instance().GetSceneAttrByIdx(idx);
  };
}

// Skill reaches and the influence grid: projectile reaches from the projectile catalogue,
// the grid's bounds from a fight's scene. The script AI.
void WireReach() {
  PlayerStateRange::fnGetShootRange = [](int nShootID) {
    engine::Vector2 r;
    const std::shared_ptr<const ShootConf> sc = ShootConfMgr::Instance().GetPro(nShootID);
    if (!sc) return r;
    for (const ShootStateConf& st : sc->arShootState)
      for (const ShootAttackBoxConf& ab : st.arAttBox) {
        r.x = std::max(r.x, ab.m_Box.m_v3Sup.x);
        r.y = std::max(r.y, ab.m_Box.m_v3Sup.z);
      }
    return r;
  };
  BattleInfluenceFieldMgr::fnGetMovableBounds = [](Battle* btt) -> std::optional<engine::Bounds> {
    auto* bs = btt ? dynamic_cast<BattleScene*>(btt->GetScene()) : nullptr;
    if (!bs) return std::nullopt;
    return bs->GetMovableBounds();
  };
  // Script AIs: "s/<class>" names, the character's script table, scripts' view of the AI.
  PlayerAI::fnCreateScriptAI = [](PlayerMain* p, const std::string& sClass) -> PlayerAI* {
    return PlayerScriptAI::AddTo(p, sClass);
  };
  PlayerMain::fnGetAITable = [](const PlayerMain* p) -> lua::LuaRef {
    auto* sai = dynamic_cast<PlayerScriptAI*>(p->mAI);
    return sai && sai->mScriptObj ? sai->mScriptObj->GetTable().Ref() : lua::LuaRef{};
  };
  AILuaBinding::fnToBattle = [](const lua::LuaValue& v) { return v.ToObject<Battle>(); };
  AILuaBinding::Publish(ScriptMgr::Instance().env());
}

}  // namespace

void WireProcessServices() {
  LogEventSender::Install([]() -> NetworkManager* { return GameSystem::Instance().mNetworkManager.get(); },
                          []() -> int64_t {
                            Client* client = GameSystem::Instance().mClient.get();
                            if (!client || !client->mPlayerManager || !client->mPlayerManager->m_MainRole) return 0;
                            return client->mPlayerManager->m_MainRole->i64ID();
                          });
  // A Lua handler only learns that a message of its name arrived: it gets an empty table.
  MsgHandler::SetScriptCall([](const std::string& sLuaFunc, const Msg::AnyMsg::Res&) {
    ScriptMgr& sm = ScriptMgr::Instance();
    if (!sm.env()) return;
    sm.ScriptStaticCall(sLuaFunc, {lua::LuaValue(sm.ScriptNewTable())});
  });
  ScriptMgr::Instance().fnTouchNotifierRelay = [] { ScriptInterface::LuaNotifier::Instance().Attach(); };
  RandomCached::fnModeTable = []() -> RandomCached* {
    GameMode* mode = GameMode::Cur();
    return mode ? &mode->mRandCache : nullptr;
  };
  GameTime::fnGetText = [](int32_t id) { return GameLang::GetText(id); };
  SceneResMgr::fnGCAtChangeScene = [] { GameSystem::Instance().GCAtChangeScene(); };
  UIGameStatus::fnDebugOut = []() -> std::string {
    GameMode* mode = GameMode::Cur();
    return mode ? mode->DebugOut() : std::string();
  };
  WireLogin();
  WireAudio();
  WireRemoteLog();
  WireLua();
  WireItems();
  WireActs();
  WireCharacters();
  WireCharacterResources();
  WireMachines();
  WireScene();
  WireTriggers();  // item battle triggers
  WireAI();  // combat AI
  WirePreloadAndStory();  // fight preload and cut-scenes
  WireShoots();  // projectiles, scene objects, force fields
  WireHits();
  WireUstates();
  WireAIParams();  // AI parameter sets
  WireBattle();  // the fight, its camera rig and the characters' view of it
  WireTown();  // town entry: scene events to the mode's runners, the scene's player cap
  WireNPCs();  // non-player characters, the scene title and the scene light script call
  WireHub();   // the town's hub form, chat sending, the scene's effect stop and shader re-check
  WirePVE();   // the PVE fight's hooks
  WireReach();  // skill reaches, the influence grid and the script AI
}
