// The hooks of the characters, their parts and tables (actor).
#include "app/Wiring.h"

#include "actor/tables/ActorConfRegistry.h"
#include "actor/ActorLuaBinding.h"
#include "actor/tables/CombatConfMgr.h"
#include "actor/MainRole.h"
#include "actor/MainRoleNotifier.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/Player.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerAttackBox.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerGrab.h"
#include "actor/attachments/PlayerGhostMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "actor/tables/RoleExpConf.h"
#include "actor/SceneConfUtils.h"
#include "actor/skill/SkillConfMgr.h"
#include "app/Client.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/BattleStatistic.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "combat/BattleDamage.h"
#include "combat/PlayerTriggerMgr.h"
#include "combat/UstateMgr.h"
#include "combat/ai/PlayerAI.h"
#include "combat/ai/PlayerScriptAI.h"
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/ViceLobby.h"
#include "mode/GameMode.h"
#include "scene/GameScene.h"
#include "scene/GroundSlopeCalc.h"
#include "scene/SceneSections.h"
#include "lobby/PlayerPVEHistory.h"
#include "login/LoginMgr.h"
#include "login/LoginPreload.h"
#include "login/PlatformInterface.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"

namespace {

// The characters reach the modes, the fight and the channel SDK above their layer.
void WireModeQueries() {
  Player::fnIsBattleMode = [](const GameMode* mode) { return dynamic_cast<const Battle*>(mode) != nullptr; };
  // The scene's player root: the scene's object "PlayerRoot", while the mode has a scene.
  Player::fnScenePlayerRoot = []() -> engine::Transform* {
    GameMode* mode = GameMode::Cur();
    engine::Engine* eng = engine::Engine::Current();
    if (!mode || !mode->GetScene() || !eng) return nullptr;
    engine::GameObject* root = eng->Find("PlayerRoot");
    return root ? root->transform() : nullptr;
  };
  // After-images are left under the same root.
  PlayerGhostMgr::fnSceneRoot = Player::fnScenePlayerRoot;
  PlayerManager::fnCurMode = [] { return GameMode::Cur(); };
  PlayerManager::fnIsTownMode = [](const GameMode* mode) {
    return dynamic_cast<const Lobby*>(mode) || dynamic_cast<const ViceLobby*>(mode) ||
           dynamic_cast<const TransportLobby*>(mode);
  };
  // A fight is the current mode: a skill preview's mini battle in the town makes no town
  // character run fight logic (targets, battle skills) on what the last fight left.
  PlayerMain::fnIsBattleCurrent = [] {
    const GameMode* mode = GameMode::Cur();
    return mode && mode->IsFightMode();
  };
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
  SceneConfUtils::fnPassedStars = [](int32_t scene) -> std::optional<int32_t> {
    const Def::Level* rec = PlayerPVEHistory::Instance().FindByScene(scene);
    if (!rec) return std::nullopt;
    return rec->star();
  };
  PlayerManager::fnMaxNonNPCPlayerNum = [] {
    GameMode* mode = GameMode::Cur();
    return mode && mode->GetScene() ? mode->GetScene()->MaxNonNPCPlayerNum() : 9999;
  };
}

// Non-player characters: what the character parts ask of them and the fight rules of their
// deaths; what the NPCs and the material states read and clear of the unit states.
void WireNPCs() {
  PlayerStateMgr::fnIsNPCComponent = [](const PlayerMain* pl) { return dynamic_cast<const NPCMain*>(pl) != nullptr; };
  PlayerStateMgr::fnIsNPCPlayer = [](const PlayerMain* pl) {
    return pl && pl->mOwner && pl->mOwner->IsNPC();
  };
  PlayerModel::fnNPCAnmIdx = [](Player* p) {
    const NPC* npc = dynamic_cast<const NPC*>(p);
    return npc ? npc->GetAnmIdx() : 0;
  };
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
  NPCMain::fnPVELastSpawnerExist = [] {
    Battle_PVE* pve = Battle_PVE::Cur();
    return pve && pve->bLastSpawnerExist;
  };
}

// The fight's view from the characters: deaths, the held logic, the state and the bounds;
// target scans walk the fight's characters in its order, players then NPCs.
void WireFight() {
  PlayerTargetMgr::fnBattlePlayers = [](std::vector<PlayerMain*>& out) {
    out.clear();
    if (Battle* b = Battle::Cur())
      b->ForEachCharacter([&out](Player* p) {
        if (PlayerMain* c = p ? p->PlayerComponent() : nullptr) out.push_back(c);
      });
  };
  Player::fnNewStatistics = [](Player*) { return std::make_shared<BattleStatisticForPlayer>(); };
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
  // The current scene's bounds hold the characters, a fight's only once a section has opened,
  // a town's only when it has its sections (else the bounds are a unit box at the origin); its
  // active blocker pushes them out.
  PlayerMain::fnMovableBounds = [](engine::Vector3& vMin, engine::Vector3& vMax) {
    GameMode* mode = GameMode::Cur();
    GameScene* scene = mode ? mode->GetScene() : nullptr;
    if (!scene) return false;
    if (!scene->MovableBoundsReady()) return false;
    const engine::Bounds bb = scene->GetMovableBounds();
    vMin = bb.min();
    vMax = bb.max();
    return true;
  };
  // Characters stand on the scene's one ground slope.
  PlayerMain::fnGroundHeight = [](float x, float z, float& y) {
    y = GroundSlopeCalc::Instance().CalcGroundHeight(x, z);
    return true;
  };
  PlayerMain::fnBlockerBounds = [](engine::Bounds& bb) {
    GameMode* mode = GameMode::Cur();
    GameScene* scene = mode ? mode->GetScene() : nullptr;
    return scene && scene->GetBlockerBounds(bb);
  };
  PlayerMain::fnBattlePlayerDeadOver = [](Player* pl) {
    if (Battle* b = Battle::Cur()) b->NotifyPlayerDeadOver(pl);
  };
}

// Projectiles and force fields made by a character; attack boxes reach hit resolution.
void WireShoots() {
  PlayerMain::fnCreateShoot = [](PlayerMain* pl, int id, engine::Vector3 pos, engine::Vector3 dir, PlayerMain* target,
                                 engine::Vector3 tpos) { return CreateShootInFight(Battle::Cur(), pl, id, pos, dir, target, tpos); };
  PlayerMain::fnCreateForceField = [](PlayerMain* pl, const ForceFieldConf& conf, engine::Vector3 pos, int face) {
    if (ForceFieldMgr* mgr = ForceFieldMgr::Obtain(Battle::Cur()))
      mgr->CreateForceField({pl, std::make_shared<ForceFieldConf>(conf), pos, face});
  };
  // A character's attack box touching a scene object's receiving box.
  PlayerAttackBoxMgr::fnPlayerHitSceneObj = [](PlayerMain* att, CAABBCollider* col, int nHitPro) {
    SceneObj* o = col && col->gameObject() ? col->gameObject()->GetComponent<SceneObj>() : nullptr;
    if (!o || !o->CanBeHitBy(att)) return;
    BattleDamage::PlayerHitSceneObj(att, o, nHitPro, o->trHit ? o->trHit->position() : o->GetPos());
  };
  PlayerAttackBoxMgr::fnPlayerHitPlayer = [](PlayerMain* att, PlayerMain* targ, int nHitPro, SkillItem* sk,
                                             CAABBCollider* col, const PlayerActAttackBoxConf* conf) {
    BattleDamage::PlayerHitPlayer(att, targ, nHitPro, sk, col, conf);
  };
  PlayerGrab::fnForceBehit = [](PlayerMain* targ, int nHitPro, SkillItem* sk, PlayerMain* att, float fScale) {
    if (Battle* b = Battle::Cur()) b->PlayerForceBehit(targ, nHitPro, sk, att, fScale);
  };
}

// Unit states: every character gets its manager among its parts; the character, its attribute
// rebuild and its state machine reach the managers through these hooks.
void WireUstates() {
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
}

// Combat AI: started by name on a character, stepped by its logic step, told of hits,
// released at zero HP and at an NPC's forced death, disabled by StopAI; the script AI's table.
void WireAI() {
  PlayerMain::fnCreateAI = [](PlayerMain* p, const std::string& sName) { return PlayerAI::CreateFor(p, sName); };
  PlayerMain::fnAIUpdate = [](PlayerAI* ai, float t, bool bHeld) { ai->DoUpdate(t, bHeld); };
  PlayerMain::fnAIBeHit = [](PlayerAI* ai, PlayerMain* attacker, const PlayerHitResult& hit) { ai->OnBeHit(attacker, hit); };
  PlayerMain::fnAIRelease = [](PlayerAI* ai) { ai->Release(); };
  PlayerMain::fnAIStop = [](PlayerAI* ai) { ai->SetEnabled(false); };
  PlayerMain::fnGetAITable = [](const PlayerMain* p) -> lua::LuaRef {
    auto* sai = dynamic_cast<PlayerScriptAI*>(p->mAI);
    return sai && sai->mScriptObj ? sai->mScriptObj->GetTable().Ref() : lua::LuaRef{};
  };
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
}

}  // namespace

void WireCharacters() {
  WireModeQueries();
  WireNPCs();
  WireFight();
  WireShoots();
  WireUstates();
  WireAI();
  WireTriggers();
  RegisterActorConfHolders();
  // The login's loading step waits for the role and skill holders' own completeness.
  LoginPreload::RegisterComplete("SkillConfMgr", [] { return SkillConfMgr::Instance().data_complete(); });
  LoginPreload::RegisterComplete("NPCRoleConf", [] { return NPCRoleConf::Instance().data_complete(); });
  LoginPreload::RegisterComplete("RoleExpConf", [] { return RoleExpConf::Instance().data_complete(); });
  LoginPreload::RegisterComplete("CombatConfMgr", [] { return CombatConfMgr::Instance().data_complete(); });
  ActorLuaBinding::DescribeClasses();
}
