#pragma once
// An animator controller as a resource: the states an animator can play (name, clip length
// in seconds, looping) and the state it enters first. Resources read it from the JSON file
// "<path>.controller":
//   {"defaultState": "idle", "states": [{"name": "idle", "length": 1, "loop": true}, ...]}
// A missing "defaultState" means the first state; a document without states is refused.
// An animator gets its own copy, so changing one animator's states changes no other.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorControllerState {
  std::string name;
  float length = 1;
  bool loop = false;
};

class AnimatorController {
 public:
  std::string name;  // the resource path it came from
  std::string defaultState;
  std::vector<AnimatorControllerState> states;

  const AnimatorControllerState* FindState(std::string_view state) const;
  // Null, with the reason in `err`, for text that is no controller document.
  static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string name, std::string* err);
};

}  // namespace engine
