#pragma once
// The component on the root of an instantiated scene model: the way to its parts by path.
// Template type "GameSceneModel". Main thread only.
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

class GameSceneModel : public engine::Component {
 public:
  // The child at that path; none for an empty path or a missing child.
  engine::Transform* GetChild(std::string_view sObj) const {
    return sObj.empty() ? nullptr : transform()->Find(sObj);
  }
};
