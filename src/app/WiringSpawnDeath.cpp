// The hooks of the spawn-in and death sequences of non-player characters (fx): the NPC
// builds and deaths start them, the fight's preload reads their configurations early and
// lists the death effects' files, and the sequences reach the fight's public effects.
#include "app/Wiring.h"

#include <algorithm>

#include "actor/PlayerMain.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "battle/Battle.h"
#include "battle/BattleScenePreload.h"
#include "fx/born/PlayerBornEffect.h"
#include "fx/born/PlayerBornEffectConf.h"
#include "fx/death/PlayerDieEffect.h"
#include "fx/death/PlayerDieEffectConf.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

// The hooks below capture nothing and look up the fight or configuration manager when they run, so
// a fight that starts or ends after wiring is still picked up.
void WireSpawnDeathEffects() {
  NPC::fnInitBornEffect = [](engine::GameObject* go, const std::string& sBornEff) {
    PlayerBornEffectConfPtr conf = PlayerBornEffectConfMgr::Instance().GetBornEffConf(sBornEff);
    // Checked before a component is added, so a name without a configuration leaves the object as
    // it was and returns false.
    if (!go || !conf) return false;
    PlayerBornEffect* comp = go->GetComponent<PlayerBornEffect>();
    // A component already on the object is reused, so a repeated call initialises it again instead
    // of stacking a second one.
    if (!comp) comp = go->AddComponent<PlayerBornEffect>();
    comp->Init(std::move(conf));
    return true;
  };
  PlayerBornEffect::fnSpawnPubEffect = [](const std::string& sFile, engine::Vector3 pos) {
    if (Battle* b = Battle::Cur()) b->SpawnPubEffect_Sync(sFile, pos);
  };
  NPCMain::fnRoleDieEffect = [](int32_t nRoleIdx) {
    return PlayerDieEffectConfMgr::Instance().GetDieEffNameConfForRole(nRoleIdx);
  };
  NPCMain::fnShowDieEffect = [](PlayerMain* pl, const std::string& sName) {
    engine::GameObject* go = pl ? pl->gameObject() : nullptr;
    if (!go) return;
    PlayerDieEffect* comp = go->GetComponent<PlayerDieEffect>();
    if (!comp) comp = go->AddComponent<PlayerDieEffect>();
    // Assigned on every call: a reused component drops its earlier configuration for the one named
    // now.
    comp->mConf = PlayerDieEffectConfMgr::Instance().GetDieEffConf(sName);
  };
  PlayerDieEffect::fnRefPubEffect = [](engine::GameObject* go) {
    Battle* b = Battle::Cur();
    BattlePubEffectContainer* c = b ? b->mPubEffContainer.Get() : nullptr;
    // False means that nothing was registered or moved: there is no object, no current fight or no
    // container in it.
    if (!c || !go) return false;
    c->RefPubEffect(go);
    go->transform()->SetParent(c->transform());
    return true;
  };
  BattleScenePreload::fnTouchEffectConfs = [] {
    // The calls matter only for their side effect, as a singleton is built on its first Instance()
    // call.
    PlayerDieEffectConfMgr::Instance();
    PlayerBornEffectConfMgr::Instance();
  };
  BattleScenePreload::fnDieEffectFiles = [](int32_t nRoleIdx) {
    std::vector<std::string> files;
    const PlayerDieEffectConfMgr& m = PlayerDieEffectConfMgr::Instance();
    // Two lookups, role index to effect name to configuration; a null result gives an empty list.
    // Repeated files are dropped in first-seen order: a, b, a gives a, b.
    if (PlayerDieEffectConfPtr conf = m.GetDieEffConf(m.GetDieEffNameConfForRole(nRoleIdx)))
      for (const PlayerDieEffectObj& e : conf->arEff)
        if (!e.file.empty() && std::find(files.begin(), files.end(), e.file) == files.end()) files.push_back(e.file);
    return files;
  };
}
