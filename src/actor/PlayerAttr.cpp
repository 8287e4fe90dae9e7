#include "actor/PlayerAttr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actor/tables/BattleParamMgr.h"
#include "actor/PlayerBody.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/LogMgr.h"
#include "item/PlayerItemUtils.h"

namespace {

// rating / divisor, or 0 with a log line when the level's parameter cannot divide.
float Ratio(int32_t rating, int32_t divisor, const char* what, int32_t lvl) {
  if (divisor > 0) return float(rating) / float(divisor);
  LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("RoleDamage ") + what + " not positive at level " +
                                             std::to_string(lvl) + ": " + std::to_string(divisor));
  return 0;
}

}  // namespace

PlayerAttr::PlayerAttr(PlayerBody* body) : m_BattleAttr(std::make_unique<PlayerBattleAttr>()) {
  mBody = body;
  RefreshBattleAttr();
  ++sTargetStateChanges;  // a character's new attributes start at no HP
}

const PlayerUstateAttr* PlayerAttr::CurUstateAttr() const { return mBody ? mBody->UstateAttr() : nullptr; }

void PlayerAttr::RefreshBattleAttr() {
  if (!mBody || !mBody->HasRole()) return;

  mAttrOri = ItemBattleAttr();
  if (mRoleBAOverride) {
    const ItemBattleAttr& o = *mRoleBAOverride;
    mAttrOri.lvl = o.lvl;
    mAttrOri.hp = o.hp;
    mAttrOri.atk = o.atk;
    mAttrOri.def = o.def;
    mAttrOri.crir = o.crir;
    mAttrOri.criv = o.criv;
    mAttrOri.des = o.des;
    mAttrOri.damaddr = o.damaddr;
    mAttrOri.damresist = o.damresist;
  } else {
    mAttrOri = mBody->RoleBattleAttr();
  }

  PlayerBattleAttr& b = *m_BattleAttr;
  const ItemBattleAttr& a = mAttrOri;
  b.hpmax = float(a.hp);
  b.atk = float(a.atk);
  b.atkdev = float(a.atkdev);
  b.def = float(a.def);
  // Without the level's row the chances stay 0 rather than dividing by nothing.
  if (const BattleParamMgr::Row* p = BattleParamMgr::Instance().ParamFromLevel(a.lvl)) {
    b.crir = Ratio(a.crir, p->crir_param(), "crir_param", a.lvl);
    b.criv = Ratio(a.criv, p->criv_param(), "criv_param", a.lvl);
    b.des = Ratio(a.des, p->penetrate_param(), "penetrate_param", a.lvl);
  } else {
    // Before the table arrives this is expected of early builds; a delivered table without the
    // level is damaged.
    const std::string line = "RoleDamage has no row for level " + std::to_string(a.lvl);
    if (BattleParamMgr::Instance().data_complete()) LogMgr::LogError(LogMgr::LOG_FUNCTION, line);
    else LogMgr::LogWarning(LogMgr::LOG_FUNCTION, line + " (not delivered)");
    b.crir = b.criv = b.des = 0;
  }
  b.damaddr = float(a.damaddr) * 0.0001f;
  b.damresist = PlayerItemUtils::CalcDamResist(a.damresist);
  // Damage is taken in proportion to 1 − damresist: a rating that would make that share zero,
  // negative or undefined is not taken.
  if (!std::isfinite(b.damresist) || b.damresist >= 1.0f) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "damresist unusable: " + std::to_string(a.damresist));
    b.damresist = 0;
  }
  b.damselfaddr_us = 0;
  b.damaddr_us = 0;
  b.ActTimeRatio = 1;
  b.MoveSpeedAdd = 0;
  b.MoveSpeedRatio = 1;
  b.skcdrate = 1;

  b.skchain1.SetZero();
  b.skchain2.SetZero();
  if (const PlayerSkillList* skills = mBody->RoleSkills())
    b.skchain1 = skills->CalcSkillChainAttr_Combo1(), b.skchain2 = skills->CalcSkillChainAttr_Combo2();

  if (const PlayerUstateAttr* u = CurUstateAttr()) {
    b.hpmax += u->fMaxHP;
    b.atk += u->fAttack;
    b.atk *= u->fAttackRatio;
    b.def += u->fDefence;
    b.def *= u->fDefenceRatio;
    b.crir += u->fCrirProbAdd;
    b.des += u->fDesProbAdd;
    b.ActTimeRatio += u->fActTimeRatio;
    b.MoveSpeedRatio += u->fMoveSpeedRatio;
    b.MoveSpeedAdd += u->fMoveSpeedAdd;
    b.damselfaddr_us += u->fDamSelfRatioAdd;
    b.damaddr_us += u->fDamRatioAdd;
    b.skcdrate += u->fCDRateChange;
  }
}

void PlayerAttr::SetHP(float v) {
  if (std::isnan(v)) v = 0;
  float hp = std::max(std::min(v, m_BattleAttr->hpmax), 0.0f);
  if (const PlayerUstateAttr* u = CurUstateAttr()) {
    // The clamp-minimum comes after the cap, so it may lift HP above the maximum.
    hp = std::max(hp, u->fHPClampMin);
    if (u->fHPClampMax > 0) hp = std::min(hp, u->fHPClampMax);
  }
  m_fHP = hp;
  ++sTargetStateChanges;
}

void PlayerAttr::SetMP(float v) {
  if (std::isnan(v)) v = 0;
  m_fMP = std::max(std::min(v, m_BattleAttr->mpmax), 0.0f);
}

void PlayerAttr::OverrideBattleAttr(int32_t lvl, int64_t hp, int32_t atk, int32_t def, int32_t crir, int32_t criv,
                                    int32_t des) {
  ItemBattleAttr o;
  o.lvl = lvl;
  o.hp = hp;
  o.atk = atk;
  o.def = def;
  o.crir = crir;
  o.criv = criv;
  o.des = des;
  mRoleBAOverride = o;
  RefreshBattleAttr();
  SetHPToMax();
}
