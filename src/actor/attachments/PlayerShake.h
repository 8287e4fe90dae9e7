#pragma once
// One short shake of a character's body: added to the character's object for a shake, it
// pushes the direct child "model" to alternate sides along z, shrinking linearly to nothing
// over the duration, then puts the model back at rest and removes itself. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

class PlayerShake : public engine::Component {
 public:
  engine::Handle<engine::GameObject> trTarget;  // the object of the moved transform
  float fShakeMag = 0;
  float fDuration = 0;
  float fInterval = 0;
  float fTime = 0;
  float fTimeSinceLastShake = 0;
  bool bRight = false;

 protected:
  void Update() override;
  void OnDisable() override;
};
