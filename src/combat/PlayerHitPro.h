#pragma once
// One configured kind of hit: its damage factor, MP rule, super-armour rule, the target's
// reaction by where the target is, what it shows and the unit states it applies. Built by
// the hit-property store from the "HitPro" text and read-only afterwards; hit records point
// into the store while one hit is resolved.
#include <optional>
#include <vector>

#include "actor/act/PlayerActConf.h"
#include "core/BattleAudioConf.h"
#include "core/ValueRange.h"
#include "scene/BattleCameraShakeConfig.h"

struct PlayerHitDamage {
  float m_fAttackDamage = 0;  // 0: the hit deals no damage at all
  bool bIgnoreMPAdd = false;
};

struct PlayerHitProTarget {
  bool bHitLie = false;
};

struct PlayerHitProEffectObjConf {
  std::string file;
  ValueRange angle;  // degrees
  bool bind = false;
  std::string sAttBindPt;
  std::string sTargBindPt;
};

struct PlayerHitProEffect {
  std::vector<PlayerHitProEffectObjConf> arEffObj;
  std::optional<BattleCameraShakeConfig> m_CamShake;
  std::optional<BattleSlowMotionConfig> m_SlowMotion;
  std::optional<BattleAudioConf> m_Audio;
  std::optional<PlayerActBlurConf> m_Blur;
};

struct PlayerHitUstateConf {
  int nID = 0;
  float fDuration = 0;
  float fStrength = 0;
  bool bPreProc = false;  // applied before the hit is judged
};

struct PlayerSkHitUstateConf {
  int nIndex = 0;  // into the attacking skill's hit unit states
  bool bPreProc = false;
};

// The target's reaction.
struct PlayerHitProSub {
  int nHitTurn = 0;  // 1: the target turns to the attacker
  bool bInverseFace = false;
  int m_eTargetDestState = 0;
  int m_nTargetHurtLevel = 0;
  int m_nTargetDestStateParam = 0;  // state * 10 + sub-act; 0: built from the two above
  float m_fHitSlip = 0;
  float m_fHitSlipY = 0;
  ValueRange m_fHitSlipAdjustDesiredDist;
  ValueRange m_fHitSlipAdjustDesiredDistY;
  float m_fHitSlipAdjustScale = 0;
  float m_fHitSlipAdjustScaleY = 0;
  float m_fPassiveTimeScale = 0;
  float m_fHeightRef = 0;  // low-in-the-air reaction only
};

struct PlayerHitPro {
  int m_nID = 0;
  PlayerHitDamage m_Damage;
  PlayerHitProTarget m_Target;
  PlayerHitProEffect m_Effect;
  std::vector<PlayerHitUstateConf> m_arUstateHit;
  std::vector<PlayerSkHitUstateConf> m_arUstateSkHit;
  bool m_bIgnoreBati = false;
  PlayerHitProSub m_HitProDefault;
  std::optional<PlayerHitProSub> m_HitProForFly;
  std::optional<PlayerHitProSub> m_HitProForFlyLow;
  std::optional<PlayerHitProSub> m_HitProForLie;
};
