// The hooks of hits, unit states, triggers and the combat AI (combat, combat/ai).
#include "app/Wiring.h"

#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/BattleScene.h"
#include "battle/BattleStatistic.h"
#include "battle/SceneObj.h"
#include "battle/ShootConf.h"
#include "battle/ShootObj.h"
#include "combat/BattleDamage.h"
#include "combat/HitLuaBinding.h"
#include "combat/PlayerTriggerMgr.h"
#include "combat/Ustate.h"
#include "combat/UstateLuaBinding.h"
#include "combat/ai/AILuaBinding.h"
#include "combat/ai/BattleInfluenceFieldMgr.h"
#include "combat/ai/PlayerAI.h"
#include "combat/ai/PlayerScriptAI.h"
#include "combat/ai/PlayerStateRange.h"
#include "mode/GameMode.h"
#include "script/ScriptMgr.h"

// Hit resolution reads the projectile and the scene object and answers the fight; auras go out
// through the fight; the triggers ask the mode kind; skill reaches come from the projectile
// catalogue, the influence grid's bounds from a fight's scene; the script AI and its Lua view.
void WireCombat() {
  // Hit resolution reads the projectile and the scene object through these.
  // A hit's scripts may destroy the projectile or release its owner: both are read anew.
  BattleDamage::fnShoot.owner = [](ShootObj* s) { return s && !s->IsDestroyed() ? s->GetOwner() : nullptr; };
  BattleDamage::fnShoot.skill = [](ShootObj* s) { return s && !s->IsDestroyed() ? s->mSkill.get() : nullptr; };
  BattleDamage::fnShoot.attackDir = [](ShootObj* s, PlayerMain* pl) {
    return s && !s->IsDestroyed() ? s->GetAttackDir(pl) : engine::Vector3();
  };
  BattleDamage::fnShoot.postProcHitPlayer = [](ShootObj* s, PlayerMain* pl, const PlayerHitResult&) {
    if (s && !s->IsDestroyed()) s->PostProcHitPlayer(pl);
  };
  BattleDamage::fnSceneObj.info = [](SceneObj* o, float& hp, bool& canBeHit, float& miss) {
    const SceneObjConf* c = o ? o->GetConf() : nullptr;
    if (!c) return false;
    hp = o->GetHP();
    canBeHit = c->HitConf.bCanBeHit;
    miss = c->HitConf.fMissProb;
    return true;
  };
  BattleDamage::fnSceneObj.notifyBeHit = [](SceneObj* o, PlayerMain* att, BattlePlayerHitSceneObjResult& r) {
    o->NotifyBeHit(att, r.fDamage);
  };
  BattleDamage::fnSceneObj.forceOneDamage = [](SceneObj* o) {
    const SceneObjConf* c = o ? o->GetConf() : nullptr;
    return c && c->HitConf.bForceOneDamage;
  };
  BattleDamage::fnSceneObj.pos = [](SceneObj* o) { return o->GetPos(); };
  BattleDamage::fnIsPVE = [] { return dynamic_cast<Battle_PVE*>(Battle::Cur()) != nullptr; };
  BattleDamage::fnGetSelfPlayer = []() -> PlayerMain* {
    Battle* b = Battle::Cur();
    return b ? b->GetSelfPlayer() : nullptr;
  };
  BattleDamage::fnOnPlayerDamage = [](PlayerMain* att, PlayerMain* targ, const PlayerHitResult& res) {
    Battle* b = Battle::Cur();
    if (b && b->mStatistics && att->mOwner && targ->mOwner) b->mStatistics->OnPlayerDamage(att->mOwner, targ->mOwner, res);
  };
  HitLuaBinding::DescribeClasses();
  UstateLuaBinding::Publish(ScriptMgr::Instance().env());
  // Auras go out through the fight, which hands their ustate to the characters it picks.
  Ustate::fnEmitAurora = [](PlayerMain* emitter, UstateAuroraTarget eTarg, int32_t id, float dur, float str, float radius) {
    Battle* b = Battle::Cur();
    if (b && emitter && emitter->mOwner)
      b->EmitAurora(emitter->mOwner, static_cast<Battle::UstateAuroraTarget>(eTarg), id, dur, str, radius);
  };
  PlayerTriggerMgr::fnIsDuelBattle = [] { return dynamic_cast<Battle_Duel*>(Battle::Cur()) != nullptr; };
  PlayerTriggerMgr::fnIsLobbyCurrent = [] {
    GameMode* mode = GameMode::Cur();
    return mode && PlayerManager::fnIsTownMode && PlayerManager::fnIsTownMode(mode);
  };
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
  PlayerAI::fnCreateScriptAI = [](PlayerMain* p, const std::string& sClass) -> PlayerAI* {
    return PlayerScriptAI::AddTo(p, sClass);
  };
  AILuaBinding::fnToBattle = [](const lua::LuaValue& v) { return v.ToObject<Battle>(); };
  AILuaBinding::Publish(ScriptMgr::Instance().env());
}
