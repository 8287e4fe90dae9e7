#pragma once
// The login road's full-screen movies (the intro on a first start, a class's movie at role
// creation) through the video player form component, which loops its clip: the movie is
// stopped after one run of the clip. Main thread.
#include <string>

#include "platform/engine/Routine.h"

namespace engine {
class Engine;
}

class LoginMovie {
 public:
  // Plays the clip at the resource path once; ends at once when there is no such clip.
  static engine::Routine crPlay(engine::Engine& e, std::string res);
};
