#include "actor/skill/PlayerSkillCDShakeCtrl.h"

#include "actor/PlayerBody.h"
#include "actor/act/PlayerStateMgr.h"

void PlayerSkillCDShakeCtrl::Update(float time) {
  const int s = mOwner ? mOwner->CurStateType() : 0;
  if (PlayerStateMgr::IsAttackState(s))
    fTimeSinceLastAttack = 0;
  else
    fTimeSinceLastAttack += time;
}

void PlayerSkillCDShakeCtrl::InvokeShake(float fDuration) {
  if (!mOwner) return;
  const int s = mOwner->CurStateType();
  if (s != ePlayerState::stand && s != ePlayerState::move) return;
  // A shake right after an attack would read as part of its recoil.
  if (fTimeSinceLastAttack < 0.15f) return;
  mOwner->ShakeBody(fDuration, 0.05f, 0.03f);
}
