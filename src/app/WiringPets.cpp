#include "app/Wiring.h"

#include "actor/PlayerMain.h"
#include "actor/attachments/pet/PetConfMgr.h"
#include "actor/attachments/pet/PetEffectMgr.h"
#include "actor/attachments/pet/PetMain.h"
#include "actor/attachments/pet/PetState.h"
#include "battle/Battle.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "data/EffectResourceMgr.h"
#include "fx/EfPet.h"
#include "mode/BattlePubEffectContainer.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "ui/GlobalOP.h"

// Pets: their projectiles, teleport effects and owner unit states reach the fight and the
// current mode; their own effects are the effects layer's pet effects.
void WirePets() {
  PetMain::fnSpawnPubEffectRot = [](const std::string& sFile, engine::Vector3 pos, engine::Quaternion rot) {
    SpawnModePubEffectRot(sFile, pos, rot);
  };
  PetState::fnModeRandom = [](float& r) {
    GameMode* mode = GameMode::Cur();
    if (!mode) return false;
    r = mode->mRandCache.value();
    return true;
  };
  PetState::fnCreatePetShoot = [](PlayerMain* owner, int id, engine::Vector3 pos, engine::Vector3 dir, PlayerMain* target,
                                  engine::Vector3 tpos, std::shared_ptr<SkillItem> skill) -> ShootObj* {
    // A remote character's pet fires through the remote end's sync, not here.
    if (!owner || owner->IsSyncPassive()) return nullptr;
    ShootMgr* mgr = ShootMgr::Obtain(Battle::Cur());
    std::shared_ptr<const ShootConf> pro = ShootConfMgr::Instance().GetPro(id);
    if (!mgr || !pro) return nullptr;
    ShootCreateParam p;
    p.mPlayer = owner;
    p.mPro = pro;
    p.vInitPos = pos;
    p.vDir = dir;
    p.mTarget = target;
    p.vTargetPos = tpos;
    p.mSkill = std::move(skill);
    return mgr->CreateShoot(p);
  };
  PetEffectMgr::fnBindPetEffect = [](engine::GameObject* go, engine::Transform* tag, int face) -> engine::Component* {
    EfPet* ef = go ? go->GetComponent<EfPet>() : nullptr;
    if (!ef) return nullptr;
    ef->trFollowPos = tag;
    ef->mUpdateMode = eTimeUpdateMode::component;
    ef->eFace = face;
    return ef;
  };
  PetEffectMgr::fnRestartPetEffect = [](engine::Component* c, int face) {
    auto* ef = dynamic_cast<EfPet*>(c);
    if (!ef) return;
    ef->mUpdateMode = eTimeUpdateMode::component;
    ef->eFace = face;
    ef->EffectStart();
  };
  // The fight's developer reload of projectiles reads the pets' acts again too.
  GlobalOP::fnReloadShoot = [reloadShoot = GlobalOP::fnReloadShoot] {
    if (reloadShoot) reloadShoot();
    PetConfMgr::Instance().ReloadConf();
  };
  // A fight going into a cut-scene stands every pet by its owner.
  Battle::fnPetsAside = [](Battle* b) {
    for (PlayerMain* pl : b->GetAllPlayers())
      if (PetMain* pet = pl ? pl->mPet.Get() : nullptr) pet->SetState(PetMain::PET_STATE_IDLE);
  };
}
