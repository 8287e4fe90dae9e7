/*
 * Turns the gap between the role and one enemy into stick and button input, worked out afresh on
 * each call. Step picks the target, takes the gap from mLead, steers, then flips the attack button
 * on a timer. The press state and its timer carry over between calls, so Step counts on being
 * called every frame with that frame's dt. Without a living role, a fight or a target it lets go
 * of everything.
 */
#include "AutoMeleeSteer.h"

#include <cmath>

#include "AutoForms.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle_PVE.h"

PlayerMain* AutoMeleeSteer::NearestEnemy(PlayerMain* self, Battle_PVE* b) {
  PlayerMain* target = nullptr;
  float best = 0;
  for (PlayerMain* e : b->GetAllNPCs()) {
    if (!e || e->IsHPZero() || !e->mOwner || e->mOwner->nTeam == 1) continue;
    const float d = std::fabs(e->GetPos().x - self->GetPos().x);
    // The strict comparison keeps the earlier of two equally near enemies, and depth (z) plays no
    // part in the choice.
    if (!target || d < best) {
      target = e;
      best = d;
    }
  }
  return target;
}

void AutoMeleeSteer::StepMainRole(float dt) {
  if (Battle_PVE* pve = Battle_PVE::Cur(); pve && pve->mState == Battle::State::run)
    Step(PlayerManager::CurMainRoleComponent(), dt);
}

void AutoMeleeSteer::Release() {
  mHUD.ReleaseAll();
  mLead.Reset();
  mPressed = false;
}

void AutoMeleeSteer::Step(PlayerMain* self, float dt) {
  Battle_PVE* b = Battle_PVE::Cur();
  if (!self || self->IsHPZero() || !b) {
    Release();
    return;
  }
  PlayerMain* target = NearestEnemy(self, b);
  if (!target) {
    Release();
    return;
  }
  const engine::Vector3 d = mLead.Gap(self, target);
  // Within 0.1 along x the role counts as facing the target whichever way it looks, as the sign of
  // so small a gap says little.
  const bool facing = std::fabs(d.x) < 0.1f || (d.x > 0) == (self->GetFaceX() > 0);
  const bool inReach = std::fabs(d.x) <= kReachX && std::fabs(d.z) <= kReachZ && facing;
  // A gap of x 3, z -1 gives the stick (1, -1). At x 1, z 0.2 the stick rests if the role faces
  // the enemy; if it looks away, x stays at 1, toward the enemy.
  mHUD.Stick(inReach ? 0.0f : (d.x > 0 ? 1.0f : -1.0f), std::fabs(d.z) <= kReachZ ? 0.0f : (d.z > 0 ? 1.0f : -1.0f));
  mPressTime -= dt;
  if (inReach && mPressTime <= 0) {
    // Taps of the attack button, each held and let go for a tenth of a second.
    mPressed = !mPressed;
    mHUD.Hold(kAttackChain, mPressed);
    mPressTime = kPressSeconds;
  } else if (!inReach && mPressed) {
    mPressed = false;
    mHUD.Hold(kAttackChain, false);
  }
}
