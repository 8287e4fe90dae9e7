#pragma once
// The logics of a ustate: one object per logic record of its configuration, made by the
// factory from the record's type key when the ustate starts, owned by the ustate and dropped
// when it ends or restarts. A logic acts at start, every logic frame, once more at the end,
// and by folding its value into the character's ustate attribute block. HP logics never act
// on a character whose HP is already zero and start its HP-zero handling when they empty it.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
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
  // What the fold of a class is. Call: its CalcWithUstateAttributes. None: nothing (the
  // base's). Any other: one step on one field with mValue, by a class whose Update, Start and
  // Init are the base's, so the ustate keeps the kind and the value itself and a frame neither
  // steps nor reads such a logic.
  enum class Fold : uint8_t {
    Call, None, HPMax, Attack, AttackRatio, Defence, DefenceRatio, CrirProb, DesProb, DamRatio, DamSelfRatio,
    DamRebound, ActTime, MoveSpeed, MoveSpeedRatio, CDRate, HPSteal, HitBackXRatio, Invincipal, Bati,
    RemoveBati, Stun, HideBody, LockInputAttack, NoHitBack, WaitCombo, TargetIgnored
  };
  // The fields of the plain kinds, in the order of Fold.
  static constexpr size_t kFirstFloat = size_t(Fold::HPMax);
  static constexpr size_t kFirstFlag = size_t(Fold::Invincipal);
  static constexpr float UstateAttr::*kFloatField[] = {
      &UstateAttr::fMaxHP,          &UstateAttr::fAttack,        &UstateAttr::fAttackRatio,  &UstateAttr::fDefence,
      &UstateAttr::fDefenceRatio,   &UstateAttr::fCrirProbAdd,   &UstateAttr::fDesProbAdd,   &UstateAttr::fDamRatioAdd,
      &UstateAttr::fDamSelfRatioAdd, &UstateAttr::fDamRebound,   &UstateAttr::fActTimeRatio, &UstateAttr::fMoveSpeedAdd,
      &UstateAttr::fMoveSpeedRatio, &UstateAttr::fCDRateChange,  &UstateAttr::fHPSteal,      &UstateAttr::fHitBackXRatioAdd};
  static constexpr bool UstateAttr::*kFlagField[] = {
      &UstateAttr::bInvincipal, &UstateAttr::bBati,     &UstateAttr::bRemoveBati, &UstateAttr::bStun,
      &UstateAttr::bHideBody,   &UstateAttr::bLockInputAttack, &UstateAttr::bNoHitBack, &UstateAttr::bWaitCombo,
      &UstateAttr::bTargetIgnored};
  static_assert(std::size(kFloatField) == kFirstFlag - kFirstFloat);
  static_assert(std::size(kFlagField) == size_t(Fold::TargetIgnored) + 1 - kFirstFlag);
  // The step of a plain fold kind (not Call or None). By table, not by switch: a fold meets
  // the kinds in no order the jump of a switch could predict.
  static void FoldPlain(Fold f, float v, UstateAttr& a) {
    const size_t i = size_t(f);
    if (i < kFirstFlag) {
      float& x = a.*kFloatField[i - kFirstFloat];
      // Damage-taken shares multiply: two of 0.2 make 0.44.
      x = f == Fold::DamSelfRatio ? (x + 1) * (v + 1) - 1 : x + v;
    } else {
      a.*kFlagField[i - kFirstFlag] = true;
    }
  }

  explicit UstateLogic(Fold f = Fold::Call) : nFold(f) {}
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
  // Set by Init only: a ustate copies it for a plain fold.
  float mValue = 0;
  bool bNoTick = false;
  Fold nFold = Fold::Call;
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
  UstateLogic_HPChange() : UstateLogic(Fold::None) {}
  void Start() override;
  std::string GetValueText() override { return IntText(mValue); }
};

class UstateLogic_HPChangeRatio : public UstateLogic {
 public:
  UstateLogic_HPChangeRatio() : UstateLogic(Fold::None) {}
  void Start() override;
  std::string GetValueText() override { return PercentText(mValue); }
};

class UstateLogic_HPOverTime : public UstateLogic {
 public:
  UstateLogic_HPOverTime() : UstateLogic(Fold::None) {}
  void Start() override;
  void Update(float fTime) override;
  void Finish() override;
  std::string GetValueText() override { return IntText(mValue); }
  float mTimeSinceLastEffect = 0;
};

class UstateLogic_HPRatioOverTime : public UstateLogic {
 public:
  UstateLogic_HPRatioOverTime() : UstateLogic(Fold::None) {}
  void Start() override;
  void Update(float fTime) override;
  void Finish() override;
  std::string GetValueText() override { return IntText(fDeltaHPPerSec); }
  float mTimeSinceLastEffect = 0;
  float fDeltaHPPerSec = 0;
};

class UstateLogic_HPChangeFromSkillOverTime : public UstateLogic {
 public:
  UstateLogic_HPChangeFromSkillOverTime() : UstateLogic(Fold::None) {}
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
// A logic whose fold is one plain step (see Fold).
#define USTATE_PLAIN_FOLD_LOGIC(Name, Kind, TextFn)                                                \
  class Name : public UstateLogic {                                                              \
   public:                                                                                       \
    Name() : UstateLogic(Fold::Kind) {}                                                          \
    void CalcWithUstateAttributes(UstateAttr& attr) override { FoldPlain(Fold::Kind, mValue, attr); } \
    std::string GetValueText() override { return TextFn; }                                       \
  };

USTATE_PLAIN_FOLD_LOGIC(UstateLogic_HPMaxChange, HPMax, IntText(mValue))
USTATE_FOLD_LOGIC(UstateLogic_HPMaxRatioChange, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_AttackChange, Attack, IntText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_AttackChangeRatio, AttackRatio, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_DefenceChange, Defence, IntText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_DefenceChangeRatio, DefenceRatio, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_CriRChange, CrirProb, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_DesRChange, DesProb, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_DamAddChangeRatio, DamRatio, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_DamSelfAddChangeRatio, DamSelfRatio, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_DamRebound, DamRebound, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_ActSpeedChange, ActTime, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_MoveSpeedChange, MoveSpeed, IntText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_MoveSpeedChangeRatio, MoveSpeedRatio, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_SkillCDRateChange, CDRate, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_HPSteal, HPSteal, PercentText(mValue))
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_HitBackXRatioAdd, HitBackXRatio, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_Invincipal, Invincipal, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_Bati, Bati, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_RemoveBati, RemoveBati, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_Stun, Stun, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_HideBody, HideBody, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_LockInputAttack, LockInputAttack, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_NoHitBack, NoHitBack, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_WaitCombo, WaitCombo, std::string())
USTATE_PLAIN_FOLD_LOGIC(UstateLogic_TargetIgnored, TargetIgnored, std::string())
USTATE_FOLD_LOGIC(UstateLogic_HPClamp, std::string())
USTATE_FOLD_LOGIC(UstateLogic_HPRClamp, std::string())
#undef USTATE_FOLD_LOGIC
#undef USTATE_PLAIN_FOLD_LOGIC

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
  UstateLogic_Grab() : UstateLogic(Fold::None) {}
  void Start() override;
};

class UstateLogic_Constrain : public UstateLogic {
 public:
  UstateLogic_Constrain() : UstateLogic(Fold::None) {}
  void Start() override;
  void Update(float fTime) override;
  engine::Vector3 vPos;
};
