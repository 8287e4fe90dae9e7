/*
 * Collects the effect's renderers on waking, and on destruction empties the main texture of the
 * materials of those that still exist.
 */
#include "fx/EfUIObj.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

void EfUIObj::Awake() {
  EfObjOnce::Awake();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) arRenderer.emplace_back(r);
}

void EfUIObj::OnDestroy() {
  for (auto& h : arRenderer)
    if (engine::Renderer* r = h.Get())
      for (auto& m : r->materials())
        if (m) m->mainTexture.clear();
}

void EfUIObj::EffectStart() {
  fTimeEllaps = 0;
  _RestartComponents();
}

void EfUIObj::SetRenderQueue(int rq) {
  // Searches afresh instead of using arRenderer, so renderers added since Awake get the queue too.
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false))
    for (auto& m : r->materials())
      if (m) m->SetRenderQueue(rq);
}
