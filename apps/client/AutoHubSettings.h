#pragma once
// The unattended run's settings and world map: once the atlas dungeon is done and the role
// stands in the town, it opens the settings form (which logs the values it read from the
// device's store), flips the notification switch so that the next start reads the other
// value, closes the form, then travels once by the world map's town button and waits to be
// back on the town road. Each step is logged; a step that does not come within kStepSeconds
// ends the tour. Kept across scene loads; main thread only.
#include "platform/engine/Component.h"

class Lobby;

class AutoHubSettings : public engine::Component {
 public:
  static constexpr float kStepSeconds = 20.0f;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Update() override;

 private:
  enum class Stage { wait, settings, closing, map, travelling, done };
  void _GiveUp(const char* what);

  Stage mStage = Stage::wait;
  float mTime = 0;
  const Lobby* mLeftTown = nullptr;  // compared only, never followed
};
