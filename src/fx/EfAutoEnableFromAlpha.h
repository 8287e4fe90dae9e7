#pragma once
// Hides the mesh objects of an effect whose colour alpha is animated down to (almost)
// nothing: each frame a mesh renderer's object is active exactly when the alpha of its
// property block's "_Color" (or, without it, "_TintColor") exceeds THRESHOLD_ALPHA. The
// alpha is read from the block, where animated values are kept. Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/MaterialPropertyBlock.h"
#include "platform/engine/Object.h"

namespace engine {
class Renderer;
}

class EfAutoEnableFromAlpha : public engine::Component {
 public:
  static constexpr float THRESHOLD_ALPHA = 0.1f;
  std::vector<engine::Handle<engine::Renderer>> arMeshRenderer;
  static inline int idColorProp = 0;
  static inline int idTintColorProp = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  // One block shared by every instance, reused for each read.
  static engine::MaterialPropertyBlock& mpb();
};
