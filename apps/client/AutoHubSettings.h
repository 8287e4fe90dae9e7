#pragma once
// The unattended run's settings and world map: in its turn on the road, once the role
// stands in the town, it opens the settings form (which logs the values it read from the
// device's store), flips the notification switch so that the next start reads the other
// value, closes the form, then travels by the world map to the other town and by the map
// again back to the road's town. Each step is logged; a step that does not come within
// kStepSeconds ends the tour. Kept across scene loads; main thread only.
#include <cstdint>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class AutoHubSettings : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, settings, closing, map, travelling, done };
  void _GiveUp(const char* what);
  // Opens the map once no form is up; true once it is shown and the journey asked for (or
  // given up).
  bool _Travel(int32_t to);

  Stage mStage = Stage::wait;
  float mTime = 0;
  int32_t nHome = 0;    // the road's town
  int32_t nTarget = 0;  // where the journey under way goes
  bool bMapAsked = false;
};
