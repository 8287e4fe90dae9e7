#pragma once
// The unattended run's sweep: in its turn on the road, once the role stands in the town, it
// sweeps the first level of its passed-level history once, as the sweep panel would (paid with
// a sweep ticket while the bag holds one, else with premium currency), through the hub's sweep
// report form, logs how the report ended and closes the form. A sweep that does not end within
// kEndSeconds is given up. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoSweep : public engine::Component, public RoadTurn {
 public:
  static constexpr int32_t kTicketItem = 201002;
  static constexpr int32_t kClears = 1;
  static constexpr float kEndSeconds = 10.0f;

  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, sweeping, done };
  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nTicketsBefore = 0;
};
