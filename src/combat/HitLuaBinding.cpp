#include "combat/HitLuaBinding.h"

#include "actor/ActorLuaBinding.h"
#include "actor/PlayerHitResult.h"
#include "actor/PlayerMain.h"
#include "combat/PlayerHitPro.h"
#include "platform/lua/LuaClass.h"

void HitLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ActorLuaBinding::DescribeClasses();
  using R = PlayerHitResult;
  lua::Class<R>("PlayerHitResult")
      .Property("eBeHitType", [](R& r) { return int(r.eBeHitType); },
                [](R& r, int v) { r.eBeHitType = eBattlePlayerBeHitType(v); })
      .Property("eDamageType", [](R& r) { return int(r.eDamageType); },
                [](R& r, int v) { r.eDamageType = eBattlePlayerDamageType(v); })
      .Property("eDamageModifyType", [](R& r) { return int(r.eDamageModifyType); },
                [](R& r, int v) { r.eDamageModifyType = eBattlePlayerDamageModifyType(v); })
      .Property("fDamage", &R::fDamage)
      .Property("nDestStateParam", &R::nDestStateParam)
      .Property("nHurtStateParamOverride", &R::nHurtStateParamOverride)
      .Property("bIsDead", &R::bIsDead)
      .Property("bHitWhenFly", &R::bHitWhenFly)
      .Property("bHitWhenAttacking", &R::bHitWhenAttacking)
      .Property("sUstateTip", &R::sUstateTip)
      .Property("nTargSlipF", &R::nTargSlipF)
      .Property("nAttSlipF", &R::nAttSlipF)
      .Property("bNoHitEffect", &R::bNoHitEffect)
      .Property("fAttHitLagRate", &R::fAttHitLagRate)
      .Property("fAttHitLagDur", &R::fAttHitLagDur)
      .Property("fTargHitLagRate", &R::fTargHitLagRate)
      .Property("fTargHitLagDur", &R::fTargHitLagDur)
      .Property("fAttackerAddMP", &R::fAttackerAddMP)
      .Property("fTargetAddMP", &R::fTargetAddMP)
      .Property("vHitPos", &R::vHitPos)
      .Property("vTargSlip", &R::vTargSlip)
      .Property("vAttSlip", &R::vAttSlip)
      .ReadOnly("plAttacker", [](R& r) { return r.plAttacker; })
      .ReadOnly("plTarget", [](R& r) { return r.plTarget; })
      .Method("Reset", [](R& r) { r.Reset(); });
}
