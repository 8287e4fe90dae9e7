#pragma once
// A form effect whose particles appear one by one and then fly to a target: Init shows as
// many list items as asked and caches their particle systems, switched off with their
// attractors disabled; EmitParticle starts one of them from time 0; OpenAttract lets every
// shown one fly to its attractor's target. Content (its Lua) drives it. Main thread only.
#include <functional>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ParticleSystem.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIParticleGatherEffect : public engine::Component {
 public:
  engine::Handle<UIList> lstPs;
  engine::Handle<UIWidgetRepositioner> grPs;
  // The object of the form's render-queue assigner (may be none).
  engine::Handle<engine::GameObject> mRqa;
  std::vector<engine::Handle<engine::ParticleSystem>> lstPsCached;

  void Init(int count);
  void EmitParticle(int index);
  void OpenAttract();

  // Re-sorts the render queues of the form object under the assigner; assigned where the
  // assigner lives.
  static inline std::function<void(engine::GameObject* rqa)> fnForceRefreshRenderQueue;

  static void RegisterFields(engine::ComponentTypeBuilder<UIParticleGatherEffect>& b) {
    b.Field("lstPs", &UIParticleGatherEffect::lstPs)
        .Field("grPs", &UIParticleGatherEffect::grPs)
        .Field("mRqa", &UIParticleGatherEffect::mRqa);
  }

 private:
  void RefreshRenderQueue();
};
