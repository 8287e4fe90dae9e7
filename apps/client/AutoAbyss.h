#pragma once
// The unattended run's abyss and crusade step: in its turn on the road, once the role
// stands in the town with no form up, it opens the abyss form from the hub, logs its chapter,
// picks the hard difficulty and enters by the form's enter control (going alone when the mate
// invitation opens), fights the abyss level to its end (the joystick to the nearest enemy, the
// attack button in reach) and leaves by the result form; back in the town it opens the crusade
// form, logs the run, sweeps the best run once when the form offers it (the report form's runs
// logged), taps the next stage and starts it from the stage detail, fights it to its end and
// leaves by the result form, closing the crusade form the town reopens. A step that does not come
// within kStepSeconds is given up. Kept across scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "AutoHUDTouch.h"
#include "AutoResultListener.h"

class Battle_PVE;

class AutoAbyss : public AutoResultListener, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  static constexpr float kFightSeconds = 60.0f;
  static constexpr float kReachX = 1.2f;
  static constexpr float kPressSeconds = 0.1f;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage {
    wait, abyss, entering, fight, result, returning, crusade, crusadeSweep, crusadeFight, crusadeBattle, crusadeResult,
    crusadeReturn, crusadeClose, done
  };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  void _EnterAbyss();
  void _Fight(Battle_PVE* pve);
  void _ReadCrusade();

  Stage mStage = Stage::wait;
  float mTime = 0;
  bool bSwept = false;
  float mPressTime = 0;
  bool mPressed = false;
  AutoHUDTouch mHUD;
};
