#pragma once
// The unattended run's fight-panel step: once the level and the tower are fought and the role
// stands in the town over a bare hub, it taps the hub's fight button, logs what the panel's
// buttons show (locked or open, marked or not; the panel logs its marks itself), and closes
// the panel again, once. A panel that does not show is given up after kShowSeconds. Kept
// across scene loads; main thread only.
#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoFightPanel : public engine::Component, public RoadTurn {
 public:
  static constexpr float kShowSeconds = 3.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, opening, done };
  Stage mStage = Stage::wait;
  float mTime = 0;
};
