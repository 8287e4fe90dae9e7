#pragma once
// The unattended run's fight-panel step: in its turn on the road, over a bare hub, it taps the
// hub's fight button, logs what the panel's buttons show (locked or open, marked or not; the
// panel logs its marks itself), and closes the panel again, once. A form left open on the hub
// or a panel that does not show within kRoadAnswerSeconds gives the step up. Kept across scene
// loads; main thread only.
#include <memory>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoFightPanel : public engine::Component {
 public:
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);
};
