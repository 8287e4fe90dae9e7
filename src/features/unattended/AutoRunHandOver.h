#pragma once
// Ends the play driver of its object once the main role reaches a town ("Lobby"): from there
// the unattended player's own chain drives the road, whose later fights (the duel, the team
// fight) the driver's instant kills would spoil. Put on the driver's object before the driver,
// so that it is updated first in the frame the town loads.
#include "platform/engine/Component.h"

class AutoRunHandOver : public engine::Component {
 protected:
  void Update() override;
};
