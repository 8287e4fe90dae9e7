#pragma once
// A looping effect without a life span (unit-state auras, projectile flight effects): it
// fades in, runs until told to fade out, then fades out by the alpha of its meshes'
// "_TintColor" and deactivates. Owners take a fresh instance per use and drop it once
// IsEnded. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/TransformRef.h"

namespace engine {
class Animation;
class Animator;
class ParticleSystem;
class Renderer;
}  // namespace engine

enum class eEfState { none = 0, fade_in = 1, normal = 2, fade_out = 3 };

class EfPersistObj : public engine::Component {
 public:
  using CBGetTimeScale = std::function<float()>;

  float fFadeInDuration = 0.3f;
  float fFadeOutDuration = 0.5f;
  bool bLockRotation = false;
  engine::TransformRef trFollow;
  std::string sEffTag;
  bool bFadeOut = false;
  CBGetTimeScale mcbGetTimeScale;
  float fFadeTime = 0;
  std::vector<engine::Handle<engine::Renderer>> arMeshRenderer;
  std::vector<engine::Handle<engine::Animation>> arChildAnimation;
  std::vector<engine::Handle<engine::ParticleSystem>> arPS;
  std::vector<engine::Handle<engine::Animator>> arAnt;
  std::vector<float> arOriAlphaForMeshRenderer;
  eEfState estate = eEfState::none;

  void EffectStart();
  void EffectFadeOut();
  bool IsRunning() const { return estate == eEfState::fade_in || estate == eEfState::normal; }
  bool IsEnded() const { return !gameObject()->activeSelf() || estate == eEfState::none; }

  static void RegisterFields(engine::ComponentTypeBuilder<EfPersistObj>& b) {
    b.Field("fFadeInDuration", &EfPersistObj::fFadeInDuration)
        .Field("fFadeOutDuration", &EfPersistObj::fFadeOutDuration)
        .Field("bLockRotation", &EfPersistObj::bLockRotation)
        .Field("sEffTag", &EfPersistObj::sEffTag);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void _SetAlphaFactor(float factor);
};
