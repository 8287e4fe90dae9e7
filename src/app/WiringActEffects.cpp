// The hooks of the effect objects, the act effects and the persistent effects (fx).
#include "app/Wiring.h"

#include <algorithm>

#include "actor/act/PlayerActEventProc.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "combat/UstateEffectMgr.h"
#include "data/EffectResourceMgr.h"
#include "fx/EfOverlay.h"
#include "fx/EfPersistObj.h"
#include "fx/EffectCounts.h"
#include "fx/PlayerEffectMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace {

PlayerEffectMgr* ActEffectMgrOf(PlayerMain& pl) { return static_cast<PlayerEffectMgr*>(pl.mActEffectMgr.Get()); }

}  // namespace

// Characters find their act-effect manager and step it; act frames start act and screen
// effects; unit states run persistent effects; shadows take effect templates.
void WireActEffects() {
  PlayerMain::fnBindActEffectMgr = [](PlayerMain& pl, bool deep) -> engine::Component* {
    PlayerEffectMgr* m = nullptr;
    if (deep) m = pl.gameObject()->GetComponentInChildren<PlayerEffectMgr>(true);
    else if (engine::Transform* t = pl.transform()->Find("EfManager")) m = t->gameObject()->GetComponent<PlayerEffectMgr>();
    if (m) m->mPlayer = &pl;
    return m;
  };
  PlayerMain::fnActEffectUpdate = [](PlayerMain& pl, float t) {
    if (PlayerEffectMgr* m = ActEffectMgrOf(pl)) m->OnUpdate(t);
  };
  PlayerMain::fnActEffectFaceChange = [](PlayerMain& pl, int face) {
    if (PlayerEffectMgr* m = ActEffectMgrOf(pl)) m->OnFaceChange(face);
  };
  PlayerMain::fnActEffectInterupt = [](PlayerMain& pl) {
    if (PlayerEffectMgr* m = ActEffectMgrOf(pl)) m->OnInterupt();
  };
  PlayerMain::fnStartActEffectByName = [](PlayerMain& pl, const std::string& sPrefab) {
    if (PlayerEffectMgr* m = ActEffectMgrOf(pl)) m->StartEffect(sPrefab);
  };
  // The act's event decides the hit stop and, when it names one, the bind position.
  PlayerActEventProc::fnStartActEffect = [](PlayerMain& pl, const PlayerActEffectConf& conf) {
    PlayerEffectMgr* m = ActEffectMgrOf(pl);
    EfAct* ef = m ? m->StartEffect(conf) : nullptr;
    if (!ef) return;
    ef->bInteruptByHit = conf.m_bHitStop;
    if (conf.nBindPos >= 0) ef->bLockPosition = conf.nBindPos == 0;
  };
  PlayerActEventProc::fnStartScreenEffect = [](const std::string& sFile) {
    if (EfOverlayRoot* root = EfOverlayRoot::GetCur()) root->StartEffect(sFile);
  };
  PlayerMain::fnInstantiateEffect = [](const std::string& sRes, engine::Transform* parent) -> engine::GameObject* {
    engine::Engine* eng = engine::Engine::Current();
    std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(sRes);
    return eng && t ? eng->Instantiate(t, parent) : nullptr;
  };
  PlayerModel::fnRebindEfBind = [](PlayerMain* owner, engine::Component* efb) {
    if (PlayerEffectMgr* m = owner ? ActEffectMgrOf(*owner) : nullptr) m->RebindEfBind(efb);
  };
  // Inside the fight scene's movable bounds by the margins (lower bounds first), at the same
  // height above the ground; unchanged without a running fight with a scene.
  EfObjOnce::fnSceneBoundaryPush = [](engine::Vector3 p, float x, float zMin, float zMax) {
    engine::Vector3 lo, hi;
    if (!PlayerMain::fnIsBattleCurrent || !PlayerMain::fnIsBattleCurrent() || !PlayerMain::fnMovableBounds ||
        !PlayerMain::fnMovableBounds(lo, hi))
      return p;
    engine::Vector3 q = p;
    q.x = std::min(std::max(q.x, lo.x + x), hi.x - x);
    q.z = std::min(std::max(q.z, lo.z + zMin), hi.z - zMax);
    float g0 = 0, g1 = 0;
    if (PlayerMain::fnGroundHeight && PlayerMain::fnGroundHeight(p.x, p.z, g0) && PlayerMain::fnGroundHeight(q.x, q.z, g1))
      q.y = p.y - g0 + g1;
    return q;
  };
  UstateEffectMgr::fnStartPersist = [](engine::GameObject* go, engine::Transform* follow) {
    EfPersistObj* p = go ? go->GetComponent<EfPersistObj>() : nullptr;
    if (!p) return false;
    p->trFollow = follow;
    p->EffectStart();
    EffectCounts::Instance().nSpawned++;
    return true;
  };
  UstateEffectMgr::fnFadeOutPersist = [](engine::GameObject* go) {
    if (EfPersistObj* p = go ? go->GetComponent<EfPersistObj>() : nullptr) p->EffectFadeOut();
  };
  UstateEffectMgr::fnPersistEnded = [](engine::GameObject* go) {
    EfPersistObj* p = go ? go->GetComponent<EfPersistObj>() : nullptr;
    return !p || p->IsEnded();
  };
  UstateEffectMgr::fnActEffectAnchor = [](PlayerMain* pl) -> engine::Transform* {
    PlayerEffectMgr* m = pl ? ActEffectMgrOf(*pl) : nullptr;
    return m ? m->transform() : nullptr;
  };
}
