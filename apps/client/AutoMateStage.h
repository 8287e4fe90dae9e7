#pragma once
// The unattended run's elite stage with a mate: in its turn on the road, once the role stands
// in the town with no form up, it accepts the friend requests that wait, opens the stage form on
// the elite stage, starts it from the detail and takes a friend along from the mate invitation; once the friend's record has come and
// the fight runs with the friend beside the role, it leaves for the town. Each step is logged; a
// step that does not come within kStepSeconds is given up and the player still ends. Kept across
// scene loads; main thread only.
#include <cstdint>
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoMateStage : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 15.0f;
  static constexpr int32_t kEliteStage = 112001;  // the dev world's elite stage
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, friends, form, entering, fight, returning, done };
  void _Next(Stage s);
  void _Done(const std::string& why);

  Stage mStage = Stage::wait;
  float mTime = 0;
  bool bMateHeard = false;
};
