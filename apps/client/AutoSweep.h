#pragma once
// The unattended run's sweep: in its turn on the road, once the role stands in the town, it
// sweeps the first level of its passed-level history once, as the sweep panel would (paid with
// a sweep ticket while the bag holds one, else with premium currency), through the hub's sweep
// report form, logs how the report ended and closes the form. A report that does not end
// within kRoadAnswerSeconds gives the step up. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoSweep : public engine::Component {
 public:
  static constexpr int32_t kTicketItem = 201002;
  static constexpr int32_t kClears = 1;

  // In the town with the bag, and no modal form up: the report is one.
  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);
};
