#pragma once
// The component of the start-up scene: at its creation makes sure the process-wide engine
// objects exist ("GameFramework", the public audio player, the post-effect manager, the
// channel SDK object) and then loads the scene "Login".
#include "platform/engine/Component.h"

class StartUp : public engine::Component {
 public:
  void LoadToLogin();

 protected:
  void Awake() override;
};
