// The hooks of hit effects and screen blurs: the fight's hit-effect manager and the
// post-effect manager (fx), reached from hit resolution, act events and scene completion.
#include "actor/act/PlayerActConf.h"
#include "actor/act/PlayerActEventProc.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "app/Wiring.h"
#include "battle/Battle.h"
#include "battle/SceneObj.h"
#include "combat/BattleDamage.h"
#include "fx/CEffectManager.h"
#include "fx/HitEffectMgr.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace {
HitEffObjConf HitEffConfOf(const PlayerHitProEffectObjConf& c) {
  return HitEffObjConf{c.file, c.angle, c.bind, c.sAttBindPt, c.sTargBindPt};
}

HitEffectMgr* FightHitEffects() {
  Battle* b = Battle::Cur();
  return b ? b->mHitEffMgr.get() : nullptr;
}

// A radial blur follows its anchor's object or starts at its present position.
void PlayRadialBlur(bool bOut, engine::Transform* anchor, bool bFollow, const PlayerActBlurConf& b) {
  if (!anchor) return;
  if (bFollow) {
    if (bOut) CEffectManager::PlayPostBlurRadialOut(anchor->gameObject(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
    else CEffectManager::PlayPostBlurRadialIn(anchor->gameObject(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
  } else if (bOut) {
    CEffectManager::PlayPostBlurRadialOut(anchor->position(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
  } else {
    CEffectManager::PlayPostBlurRadialIn(anchor->position(), b.fBlurRange, b.fTimeLengthIn, b.fTimeLengthOut);
  }
}
}  // namespace

void WireHitEffects() {
  BattleDamage::fnAddHitEffect_Player = [](const PlayerHitProEffectObjConf& c, PlayerMain* att, PlayerMain* targ,
                                           engine::Transform* trHit) {
    if (HitEffectMgr* m = FightHitEffects()) m->AddHitEffect_Player(HitEffConfOf(c), att, targ, trHit);
  };
  BattleDamage::fnAddHitEffect_PlayerSceneObj = [](const PlayerHitProEffectObjConf& c, PlayerMain* att, SceneObj* so) {
    if (HitEffectMgr* m = FightHitEffects(); m && so) m->AddHitEffect_PlayerSceneObj(HitEffConfOf(c), att, so->trHit);
  };
  BattleDamage::fnPlayPostBlurHorizontal = [](float fRange, float fIn, float fOut) {
    CEffectManager::PlayPostBlurHorizontal(fRange, fIn, fOut);
  };
  BattleDamage::fnPlayPostBlurRadial = PlayRadialBlur;
  // An act's blur, while the scene's camera is tagged the main one: horizontal by the
  // character's facing, radial on the character.
  PlayerActEventProc::fnPlayActBlur = [](PlayerMain& pl, const PlayerActBlurConf& b) {
    engine::GameObject* cam = pl.engine().FindWithTag("MainCamera");
    if (!cam || !cam->GetComponent<engine::Camera>()) return;
    using M = PlayerActBlurConf::eBlurMode;
    if (b.eMode == M::horizontal) {
      const int f = pl.GetFace();
      if (f == ePlayerFaceDir::left || f == ePlayerFaceDir::right)
        CEffectManager::PlayPostBlurHorizontal(f == ePlayerFaceDir::left ? -b.fBlurRange : b.fBlurRange, b.fTimeLengthIn,
                                               b.fTimeLengthOut);
    } else if (b.eMode == M::radial_in || b.eMode == M::radial_out) {
      PlayRadialBlur(b.eMode == M::radial_out, pl.transform(), b.bIsFollow, b);
    }
  };
  PlayerManager::fnCheckEnvironment = [] {
    if (CEffectManager* m = CEffectManager::Cur()) m->CheckEnvironment();
  };
}
