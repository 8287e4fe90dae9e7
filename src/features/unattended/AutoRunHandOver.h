#pragma once
// Ends the play driver of its object once the main role is in a town ("Lobby") after the
// driver has fought `nLevelsFirst` levels there and back: from then on the unattended player's
// own chain drives the road, whose later fights (the duel, the team fight) the driver's instant
// kills would spoil. Put on the driver's object before the driver, so that it is updated first
// in the frame the town loads, before the driver's next town round.
#include <cstdint>

#include "platform/engine/Component.h"

class AutoRunHandOver : public engine::Component {
 public:
  int32_t nLevelsFirst = 0;
  // Levels the driver has left for the town so far.
  int32_t nLevelsFought = 0;

 protected:
  void Update() override;

 private:
  bool mInLevel = false;
};
