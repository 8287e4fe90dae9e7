#pragma once
// The logics of a ustate: one object per logic record of its configuration, made by the
// factory from the record's type key when the ustate starts, owned by the ustate and dropped
// when it ends or restarts. A logic acts at start, every logic frame, once more at the end,
// and by folding its value into the character's ustate attribute block. HP logics never act
// on a character whose HP is already zero and start its HP-zero handling when they empty it.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "actor/PlayerUstateAttr.h"
#include "combat/UstateConfig.h"
#include "platform/engine/Math.h"

class Ustate;
class PlayerMain;

using UstateAttr = PlayerUstateAttr;

class UstateLogic {
 public:
  virtual ~UstateLogic() = default;
  virtual void Init(Ustate* owner, float fValue, const UstateLogicConf& conf);
  virtual void Start() {}
  // The base hook marks the logic as one that only folds: its ustate stops stepping it, so a
  // frame reads only the logics with work.
  virtual void Update(float /*fTime*/) { bNoTick = true; }
  virtual void Finish() {}
  virtual void CalcWithUstateAttributes(UstateAttr& /*attr*/) {}
  virtual std::string GetValueText() { return {}; }

  // One HP change of d on the character, with its number and its HP-zero handling.
  void ChangeHP(float d);
  // The value as text: the nearest integer (halves to even) / that of value × 100 and "%".
  static std::string IntText(float v);
  static std::string PercentText(float v);

  // The fight HUD's heal and damage numbers; unassigned until the battle HUD exists, and then
  // nothing shows.
  static inline std::function<void(PlayerMain* pl, float d)> fnShowHeal;
  static inline std::function<void(PlayerMain* pl, float d)> fnShowHitNumOnly;

  // The value first: a fold reads it and the class pointer in front of it, one cache line.
  float mValue = 0;
  bool bNoTick = false;
  Ustate* mOwner = nullptr;
  PlayerMain* mPlayer = nullptr;
  // Its own copy of the record, held apart so that a logic with its fields fits one cache
  // line: a frame's step and fold read only that line. None until Init.
  std::unique_ptr<const UstateLogicConf> mConf;
};

class UstateLogicFactory {
 public:
  // A new logic of the class whose key equals sUstateType exactly, or none.
  static std::unique_ptr<UstateLogic> CreateUstateLogic(const std::string& sUstateType);
};

// ---- instant and over-time HP ----

class UstateLogic_HPChange : public UstateLogic {
 public:
  void Start() override;
  std::string GetValueText() override { return IntText(mValue); }
};

class UstateLogic_HPChangeRatio : public UstateLogic {
 public:
  void Start() override;
  std::string GetValueText() override { return PercentText(mValue); }
};

class UstateLogic_HPOverTime : public UstateLogic {
 public:
  void Start() override;
  void Update(float fTime) override;
  void Finish() override;
  std::string GetValueText() override { return IntText(mValue); }
  float mTimeSinceLastEffect = 0;
};

class UstateLogic_HPRatioOverTime : public UstateLogic {
 public:
  void Start() override;
  void Update(float fTime) override;
  void Finish() override;
  std::string GetValueText() override { return IntText(fDeltaHPPerSec); }
  float mTimeSinceLastEffect = 0;
  float fDeltaHPPerSec = 0;
};

class UstateLogic_HPChangeFromSkillOverTime : public UstateLogic {
 public:
  void Start() override;
  void Update(float fTime) override;
  void Finish() override;
  std::string GetValueText() override { return IntText(fDeltaHPPerSec); }
  float mTimeSinceLastEffect = 0;
  float fDeltaHPPerSec = 0;
};

// ---- folds ----

#define USTATE_FOLD_LOGIC(Name, TextFn)                                        \
  class Name : public UstateLogic {                                          \
   public:                                                                   \
    void CalcWithUstateAttributes(UstateAttr& attr) override;                \
    std::string GetValueText() override { return TextFn; }                   \
  };

USTATE_FOLD_LOGIC(UstateLogic_HPMaxChange, IntText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_HPMaxRatioChange, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_AttackChange, IntText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_AttackChangeRatio, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_DefenceChange, IntText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_DefenceChangeRatio, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_CriRChange, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_DesRChange, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_DamAddChangeRatio, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_DamSelfAddChangeRatio, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_DamRebound, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_ActSpeedChange, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_MoveSpeedChange, IntText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_MoveSpeedChangeRatio, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_SkillCDRateChange, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_HPSteal, PercentText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_HitBackXRatioAdd, std::string())
USTATE_FOLD_LOGIC(UstateLogic_Invincipal, std::string())
USTATE_FOLD_LOGIC(UstateLogic_Bati, std::string())
USTATE_FOLD_LOGIC(UstateLogic_RemoveBati, std::string())
USTATE_FOLD_LOGIC(UstateLogic_Stun, std::string())
USTATE_FOLD_LOGIC(UstateLogic_HideBody, std::string())
USTATE_FOLD_LOGIC(UstateLogic_LockInputAttack, std::string())
USTATE_FOLD_LOGIC(UstateLogic_NoHitBack, std::string())
USTATE_FOLD_LOGIC(UstateLogic_WaitCombo, std::string())
USTATE_FOLD_LOGIC(UstateLogic_TargetIgnored, std::string())
USTATE_FOLD_LOGIC(UstateLogic_HPClamp, std::string())
USTATE_FOLD_LOGIC(UstateLogic_HPRClamp, std::string())
#undef USTATE_FOLD_LOGIC

class UstateLogic_ConditionalAddDamage : public UstateLogic {
 public:
  void Init(Ustate* owner, float fValue, const UstateLogicConf& conf) override;
  void CalcWithUstateAttributes(UstateAttr& attr) override;
  float fAttackRatioAddForFly = 0;
  float fAttackRatioAddForAttacking = 0;
};

// ---- movement and grabs ----

class UstateLogic_Grab : public UstateLogic {
 public:
  void Start() override;
};

class UstateLogic_Constrain : public UstateLogic {
 public:
  void Start() override;
  void Update(float fTime) override;
  engine::Vector3 vPos;
};
