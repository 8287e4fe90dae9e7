#pragma once
// The unattended run's walker: in its turn on the road, once the main role stands in a town
// with its hub and the play driver no longer drives, it takes the
// hub's joystick with a finger (a press in the stick's corner, then a drag the way of the
// town's battle entrance) and holds it until the entrance's level choice opens, then lifts
// the finger; its positions reach the server on the way. It walks to the entrance once per
// run. When the level is passed already (the play driver's, and the role came back standing
// in the entrance's zone) it first steps out of the zone, walks back in and closes the level
// choice the portal opens; on that walk another form only holds it until the form is gone, and
// it gives the step up after kGiveUpSeconds of walking. Kept across scene loads; main thread
// only.
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class AutoWalk : public engine::Component {
 public:
  // Town time before the walk starts (the townsfolk stand up, the town greets the role).
  static constexpr float kTownSeconds = 2.0f;
  // The finger: its id, where it comes down (fractions of the screen from the bottom left)
  // and how far it drags, in pixels.
  static constexpr int kFinger = 0;
  static constexpr float kPressRX = 0.17f, kPressRY = 0.24f;
  static constexpr float kDragPixels = 80;
  // Out of the entrance's zone: this far west of it, reached within kStepOutReach.
  static constexpr float kStepOutMeters = 2.5f;
  static constexpr float kStepOutReach = 0.3f;
  // The walk back into a passed level's portal is given up after this much walking.
  static constexpr float kGiveUpSeconds = 30.0f;

  // The play driver's quest guide walks the role while it drives.
  bool Ready() const;
  // Lets the finger go and awaits the role at the entrance (or the walk given up).
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  // The finger moves in the frame's update, where the stick reads its touches.
  void Update() override;

 private:
  void _Lift();

  enum class Stage { wait, pressed, walking, arrived };
  Stage mStage = Stage::wait;
  float mTime = 0;
  engine::Vector2 mPress, mLast;
  // A press that a pop-up took never reaches the stick: the finger is lifted and put down again
  // when the role has not moved for a while.
  static constexpr float kStuckSeconds = 1.0f;
  float mStuck = 0;
  engine::Vector3 mStuckAt;
  bool mPassed = false;   // the entrance's level is passed: the choice is closed on arrival
  bool mStepOut = false;  // walking out of the zone first
  float mWalked = 0;
  bool bGo = false;     // the step's turn came
  std::string sGaveUp;  // why the walk was given up
};
