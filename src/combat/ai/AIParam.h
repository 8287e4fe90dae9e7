#pragma once
// One parameter set of a parameter-driven AI: the brain's name, the melee brain's decision
// ranges, probabilities and times, its attack choices and hit reactions, the opening act and
// the AI step interval. Built by AIParamMgr from one row of the "AIParam" text and shared
// (std::shared_ptr) with every AI started from it; a reload makes new sets, running AIs keep
// theirs. Plain values; main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "combat/Ustate.h"
#include "core/ValueRange.h"
#include "platform/engine/Math.h"

class AIParam {
 public:
  // A unit state that a hit reaction adds; id 0: none.
  struct UstateParam {
    int32_t id = 0;
    float dur = 0;
    float str = 1;
    int32_t stack = 1;
    // Ustate id, duration, strength, overlap = stack; no caster, skill index 0.
    UstateStartParam GetUsStartParam() const;
  };
  struct IdleParam {
    engine::Vector2 AlarmRange;  // half extents of the target scan
    engine::Vector2 RoamRange;   // half width in x, half depth in z around the birth point
    float WaitProb = 0;
    float WaitTime = 0;
  };
  struct AlarmParam {
    engine::Vector2 LostAlarmRange;
    float RandomMoveProb = 0;
    engine::Vector2 RandomMoveRange;
    float RandomMoveTime = 0;
    float WaitProb = 0;
    float WaitTime = 0;
    float MoveToPlayerProb = 0;
    float MoveToPlayerBackProb = 0;
    // Never read from the text: the direct attack takes what the other weights leave.
    float AttackProb = 0;
  };
  struct ApproachParam {
    float CheckTime = 0;
    float MoveStopProb = 0;
  };
  struct PreAttackParam {
    float AbortProb = 0;
    float WaitProb = 0;
    float WaitTime = 0;
  };
  struct AttackParam {
    float fCD = 0;
    ValueRange AttackDist;  // near and far end of the horizontal band
    float AttackDistZ = 0;
    float fProb = 0;
    // State x 10 + act (x 100 for acts of 1000 and above); 0 or below: never taken.
    int32_t nActParam = 0;
  };
  struct PreSpecAttackParam {
    float fHPRatio = 0;
    AttackParam AttParam;
  };
  struct HitProcParam {
    float WaitProb = 0;
    ValueRange WaitTime;
    float InstantAttackProb = 0;
    int32_t InstantAttackParam = 0;
    float StandAttackProb = 0;
    int32_t StandAttackParam = 0;
    float HitFlyInstantAttackProb = 0;
    int32_t HitFlyInstantAttackParam = 0;
    UstateParam HitFlyInstantUstate;
    int32_t HitCountCounter = 0;
    float HitCountCounterCD = 0;  // kept; no rule reads it
    int32_t HitCountCounterParam = 0;
    UstateParam HitCountCounterUstate;
  };

  std::string id;
  std::string brain;
  IdleParam mIdleParam;
  AlarmParam mAlarmParam;
  ApproachParam mApproachParam;
  PreAttackParam mPreAttackParam;
  PreSpecAttackParam mPreSpecAttackParam;
  std::array<AttackParam, 3> arAttParam{};
  HitProcParam mHitProcParam;
  int32_t nBornState = 0;  // act parameter played at the start; 0: none
  float fUpdateInterval = 0;  // 0 or below: the component's default
};
