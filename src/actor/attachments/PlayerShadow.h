#pragma once
// A character's ground shadow, on the character template's child "shadow": after each
// frame's updates it keeps its x and z and takes the ground's height there. Main thread only.
#include "platform/engine/Component.h"

class PlayerShadow : public engine::Component {
 protected:
  void LateUpdate() override;
};
