#pragma once
// The unattended run's tower climb: once the fighter is back from its level, it asks for the
// first tower floor of the scene table and fights it (the joystick to the nearest enemy, the
// attack button in reach); when the hero falls it relives once through the relive dialog's
// buy button, logging what the dialog shows, and when the level is lost it reads the defeat
// form's advice and leaves by its leave button back to the town. The run's pause (AutoPause)
// is taken here, once the relived hero stands, when no fight before has taken it. Without a tower floor it is
// done at once. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "AutoHUDTouch.h"
#include "AutoResultListener.h"
#include "lobby/PassLevelNotifier.h"
#include "platform/engine/Component.h"

class Battle_PVE;

class AutoTowerFight : public AutoResultListener, public RoadTurn {
 public:
  static constexpr int32_t kTowerCate = 13;
  static constexpr int kRelives = 1;
  // Closer than this along x the attack is pressed instead of walking.
  static constexpr float kReachX = 1.2f;
  static constexpr float kPressSeconds = 0.1f;
  // A fight that has not ended by then is left.
  static constexpr float kFightSeconds = 60.0f;

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, asked, fight, result, returning, done };
  void _InTown();
  void _InFight(Battle_PVE* pve);
  // True while the relive dialog is up (bought from once).
  bool _AtReliveDialog(Battle_PVE* pve);
  void _InResult();

  Stage mStage = Stage::wait;
  float mTime = 0;
  float mPressTime = 0;
  bool mPressed = false;
  int mRelives = 0;
  bool mDialogSeen = false;
  bool mAwaitRelive = false;  // bought, until the role stands again
  AutoHUDTouch mHUD;
};
