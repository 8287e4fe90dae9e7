#include "combat/HitLuaBinding.h"

#include "actor/ActorLuaBinding.h"
#include "actor/PlayerHitResult.h"
#include "actor/PlayerMain.h"
#include "combat/BattleDamage.h"
#include "combat/PlayerHitPro.h"
#include "combat/ai/AILuaBinding.h"
#include "item/SkillItem.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

void HitLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ActorLuaBinding::DescribeClasses();
  AILuaBinding::DescribeClasses();  // the skills a hit names
  lua::Class<PlayerHitProSub>("PlayerHitProSub")
      .ReadOnly("nHitTurn", [](PlayerHitProSub& s) { return s.nHitTurn; })
      .ReadOnly("bInverseFace", [](PlayerHitProSub& s) { return s.bInverseFace; })
      .ReadOnly("m_eTargetDestState", [](PlayerHitProSub& s) { return s.m_eTargetDestState; })
      .ReadOnly("m_nTargetHurtLevel", [](PlayerHitProSub& s) { return s.m_nTargetHurtLevel; })
      .ReadOnly("m_nTargetDestStateParam", [](PlayerHitProSub& s) { return s.m_nTargetDestStateParam; })
      .ReadOnly("m_fHitSlip", [](PlayerHitProSub& s) { return s.m_fHitSlip; })
      .ReadOnly("m_fHitSlipY", [](PlayerHitProSub& s) { return s.m_fHitSlipY; });
  // Hit properties are shared configuration: scripts read them and pick one, never edit it.
  // The default reaction goes out as a copy of its own, which no reload can free.
  lua::Class<PlayerHitPro>("PlayerHitPro")
      .ReadOnly("m_nID", [](PlayerHitPro& h) { return h.m_nID; })
      .ReadOnly("m_bIgnoreBati", [](PlayerHitPro& h) { return h.m_bIgnoreBati; })
      .ReadOnly("m_HitProDefault", [](PlayerHitPro& h) { return PlayerHitProSub(h.m_HitProDefault); });
  // The record's references reach Lua shared or by handle; what a script sets is kept the same
  // way (a hit property and a reaction as copies), so a kept record never points at freed memory.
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
      .Property("HitPro", [](R& r) { return r.HitPro; },
                [](R& r, PlayerHitPro* h) { r.HitPro = h ? std::make_shared<const PlayerHitPro>(*h) : nullptr; })
      .Property("HitProSub", [](R& r) { return r.HitProSub; },
                [](R& r, PlayerHitProSub* h) { r.HitProSub = h ? std::make_shared<const PlayerHitProSub>(*h) : nullptr; })
      .Property("trHit", [](R& r) { return r.trHit.Get(); }, [](R& r, engine::Transform* t) { r.trHit = t; })
      .Property("skit", [](R& r) { return r.skit; }, [](R& r, SkillItem* sk) { r.skit = Item::SharedOf(sk); })
      .ReadOnly("plAttacker", [](R& r) { return r.plAttacker.Get(); })
      .ReadOnly("plTarget", [](R& r) { return r.plTarget.Get(); })
      .Method("Reset", [](R& r) { r.Reset(); });
  // The entry points between characters; those naming a projectile or a scene object are
  // added by the fight's binding. A resolved hit reaches Lua as its own copy.
  using D = BattleDamage;
  lua::Class<D>("BattleDamage")
      .Static("PlayerHitPlayer",
              [](PlayerMain* att, PlayerMain* targ, int id, SkillItem* sk) -> lua::LuaValue {
                std::optional<R> r = D::PlayerHitPlayer(att, targ, id, sk);
                return r ? lua::LuaValue::Object(std::make_shared<R>(*r)) : lua::LuaValue();
              })
      .Static("PlayerHitPlayer_ProcResult", [](R& r) { return D::PlayerHitPlayer_ProcResult(r); })
      .Static("PostProcPlayerDamage_Sync", [](R& r) { D::PostProcPlayerDamage_Sync(r); })
      .StaticProperty("hitres_default", &D::hitres_default);
}

void HitLuaBinding::Publish() {
  DescribeClasses();
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<BattleDamage>());
}
