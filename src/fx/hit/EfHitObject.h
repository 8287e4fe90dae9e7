#pragma once
// A stand-alone hit effect that follows a point set on its template and deactivates itself
// when its life span has passed. Reset restarts it; HitEffectMgr resets one taken back from
// its pool, so a reused effect runs its whole life again. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class EfHitObject : public engine::Component {
 public:
  float fLifeSpan = 1;
  float fTimeEllaps = 0;
  engine::Handle<engine::GameObject> trFollow;
  bool bKeepFollow = true;
  bool bFirstFollow = true;

  // Time 0, first follow again, the particle systems played from their start.
  void Reset();
  bool IsEnded() const { return fTimeEllaps > fLifeSpan; }

  static void RegisterFields(engine::ComponentTypeBuilder<EfHitObject>& b);

 protected:
  void LateUpdate() override;
};
