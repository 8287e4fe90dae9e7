#pragma once
// The unattended run's schedule step: the first time the role stands in the town with the
// system timers and the server clock at hand, it logs (info) which timed activities are open
// at the server's clock and how long until the next starts, read from the schedule. Kept
// across scene loads; main thread only.
#include "platform/engine/Component.h"

class AutoSchedule : public engine::Component {
 public:
  bool IsDone() const { return bDone; }

 protected:
  void Update() override;

 private:
  bool bDone = false;
};
