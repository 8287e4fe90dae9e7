#pragma once
// The unattended run's settings and world map: in its turn on the road, once the role
// stands in the town over a bare hub, it opens the settings form (which logs the values it
// read from the device's store), flips the notification switch so that the next start reads
// the other value, closes the form, then travels by the world map to the other town and by the
// map again back to the road's town. Each step is logged; a form that does not come within
// kRoadAnswerSeconds, or a journey that does not arrive within kJourneySeconds, gives the step
// up. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoHubSettings : public engine::Component {
 public:
  // A journey loads another town: longer than an answer.
  static constexpr float kJourneySeconds = 20.0f;

  bool Ready() const;
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 private:
  // Travels by the world map to `to` (0: any other town) and awaits the arrival.
  engine::Routine _Travel(RoadRun& run, int32_t to);
};
