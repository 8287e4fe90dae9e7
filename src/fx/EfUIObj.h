#pragma once
// An effect shown inside a form (the forms' effect widget runs it in component mode): its
// render queue is set from the form, and its renderers drop their main texture when it is
// destroyed, so the texture is no longer referenced. Main thread only.
#include <vector>

#include "fx/EfObjOnce.h"

namespace engine {
class Renderer;
}

class EfUIObj : public EfObjOnce {
 public:
  std::vector<engine::Handle<engine::Renderer>> arRenderer;
  // Restarts clock and parts; activating and stepping are the widget's.
  void EffectStart() override;
  void SetRenderQueue(int rq);
  static void RegisterFields(engine::ComponentTypeBuilder<EfUIObj>& b) { AddFields(b); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
