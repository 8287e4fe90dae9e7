#pragma once
// Base of the one-shot effect objects: a life span and a clock of the effect's own, stepped
// by the engine's frame time (`component` mode) or by an owner with a time scale (`manual`),
// keeping the legacy animations, particle systems, animators and timing parts of the object
// and its descendants in line with that clock. A played-out effect is deactivated, not
// destroyed, so owners pool it and restart it with EffectStart. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

namespace engine {
class Animation;
class Animator;
class ParticleSystem;
struct AnimationState;
}  // namespace engine
class EfSubTimingBase;
class ModelTagPoint;

enum class eTimeUpdateMode { component = 0, manual = 1 };

class EfObjOnce : public engine::Component {
 public:
  using CBGetTimeScale = std::function<float()>;

  std::string sDesc;
  float fLifeSpan = 1;
  bool CanOptimizeOtherEffect = false;
  bool bDeactivateMeshByAlpha = false;
  std::string sEffTag;
  float fDelayFrameHint = 0;
  bool bSceneBoundaryPush = false;
  float fSceneBoundaryPushX = 1, fSceneBoundaryPushZMin = 1, fSceneBoundaryPushZMax = 1;
  float fTimeScaleSelf = 1;
  float fTimeEllaps = 0;
  std::string sBindHint;
  int nIDGen = 0;
  engine::Handle<engine::Object> oOwnerObject;
  engine::Vector3 vOriScale{1, 1, 1};
  eTimeUpdateMode mUpdateMode = eTimeUpdateMode::manual;
  CBGetTimeScale mcbGetTimeScale;

  // While set and the application plays, act and pet effects do not refresh their facing.
  static inline bool bIsPlayingInEditorScene = false;

  virtual void _ReInitSubComponentCache();
  virtual void SetScale(float fScale);
  virtual void EffectStart();
  // In `manual` mode: one step, then deactivation once ended; nothing in `component` mode.
  void EffectUpdateManual(float fDeltaRealTime, float fTimeScale);
  bool IsEnded() const { return fTimeEllaps > fLifeSpan; }
  float GetTimeScale() const { return mcbGetTimeScale ? mcbGetTimeScale() : 1.0f; }
  // Deactivates the object after `fDelay` seconds of engine time; nothing when inactive.
  void DelayAndDeactivate(float fDelay);
  // Stretches the effect from one world point toward another.
  void DoLink(engine::Vector3 vFrom, engine::Vector3 vTo, bool bSyncScaleAxis);
  void BindToTagPoint(ModelTagPoint* /*tagp*/) {}
  // Restarts one part: particle system, legacy animation, animator or timing part.
  static void RestartComponent(engine::Component* c);
  // The animator's current state of layer 0 again from normalised time 0.
  static void ReplayCurrentState(engine::Animator& a);

  int UpdateMode() const { return static_cast<int>(mUpdateMode); }
  void SetUpdateMode(int m) { mUpdateMode = static_cast<eTimeUpdateMode>(m); }
  const std::string& CachedName() const { return sCachedName; }
  void SetCachedName(std::string n) { sCachedName = std::move(n); }
  std::vector<engine::Handle<engine::Animation>> arChildAnimation;
  std::vector<engine::Handle<engine::ParticleSystem>> arPS;
  std::vector<engine::Handle<engine::Animator>> arAnt;
  std::vector<engine::Handle<EfSubTimingBase>> arSubTiming;

  static void RegisterFields(engine::ComponentTypeBuilder<EfObjOnce>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("sDesc", &T::sDesc)
        .Field("fLifeSpan", &T::fLifeSpan)
        .Field("CanOptimizeOtherEffect", &T::CanOptimizeOtherEffect)
        .Field("bDeactivateMeshByAlpha", &T::bDeactivateMeshByAlpha)
        .Field("sEffTag", &T::sEffTag)
        .Field("fDelayFrameHint", &T::fDelayFrameHint)
        .Field("bSceneBoundaryPush", &T::bSceneBoundaryPush)
        .Field("fSceneBoundaryPushX", &T::fSceneBoundaryPushX)
        .Field("fSceneBoundaryPushZMin", &T::fSceneBoundaryPushZMin)
        .Field("fSceneBoundaryPushZMax", &T::fSceneBoundaryPushZMax)
        .Field("sBindHint", &T::sBindHint);
  }

  // Keeps an effect inside the battle scene's movable bounds (x margin, z margins); the
  // process wiring assigns it. Unassigned: no push.
  static inline std::function<engine::Vector3(engine::Vector3 pos, float x, float zMin, float zMax)> fnSceneBoundaryPush;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void _EffectUpdate(float fDeltaRealTime, float fTimeScale);
  // The restart of all cached parts that EffectStart runs.
  void _RestartComponents();
  // Legacy animation states that were enabled when the cache was built, by animation and
  // state index (the states belong to their animation).
  struct AnimStateRef {
    engine::Handle<engine::Animation> anim;
    size_t idx = 0;
    engine::AnimationState* Get() const;
  };
  std::vector<AnimStateRef> lstChildAnimationState;

 private:
  std::string sCachedName;
};

// A death effect: a one-shot effect that adds nothing.
class EfObjDeath : public EfObjOnce {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<EfObjDeath>& b) { AddFields(b); }
};
