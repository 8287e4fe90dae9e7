#pragma once
// The unattended run's tower step: in its turn on the road, once the role stands in the
// town with no form up, it opens the tower form from the hub, logs its status, starts the next
// floor through the form's detail and leaves that fight for the town, opens the form again and
// sweeps through its sweep control, waits for the sweep to end (the form sends the sweep-over event),
// claims the reward mail through the reward panel, then opens the lord tower form, logs its
// entries and boss bar, starts its next floor through the form and leaves that fight for the
// town. Each step is logged; one that does not come within kStepSeconds is given up, and the
// step is done then too. Kept across scene loads; main thread only.
#include <string>

#include "AutoRoad.h"
#include "platform/engine/Component.h"

class UIForm;

class AutoTower : public engine::Component, public RoadTurn {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, tower, sweeping, claim, lord, lordShown, fight, returning, done };
  void _Next(Stage s);
  void _GiveUp(const std::string& what);
  void _Close(UIForm* f);
  void _ReadTower();
  void _ReadLord();

  Stage mStage = Stage::wait;
  bool bFloorFought = false;  // the tower floor entered through the form
  bool bLordFought = false;
  float mTime = 0;
};
