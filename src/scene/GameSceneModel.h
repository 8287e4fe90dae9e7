#pragma once
// The component on the root of an instantiated scene model: the way to its parts by path.
// When the model starts, every material of every renderer below it whose shader the device
// does not support gets the shader of that name looked up again. Template type
// "GameSceneModel". Main thread only.
#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

class GameSceneModel : public engine::Component {
 public:
  // The shader re-check of the character layer, assigned by the process wiring.
  static inline std::function<void(engine::Material*)> ValidateMaterialShader;

  // The child at that path; none for an empty path or a missing child.
  engine::Transform* GetChild(std::string_view sObj) const {
    return sObj.empty() ? nullptr : transform()->Find(sObj);
  }

 protected:
  void Start() override {
    if (!ValidateMaterialShader) return;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
      for (auto& m : r->sharedMaterials()) ValidateMaterialShader(m.get());
  }
};
