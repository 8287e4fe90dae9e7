#pragma once
// Holds one running machine on a scene object named after it, under the scene's
// "ActionNodes" root; the scene's machine runner steps and releases it. No behaviour of its
// own. Main thread.
#include <memory>

#include "platform/engine/Component.h"
#include "scene/ActionMachine.h"

namespace ActionNode {

class ActionMachineComponent : public engine::Component {
 public:
  std::unique_ptr<ActionMachine> mMachine;
};

}  // namespace ActionNode
