/*
 * Ages the effect by frame time, moves it to the followed object and switches it off once its life
 * span is over. Reset rewinds it without activating the object.
 */
#include "fx/hit/EfHitObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

void EfHitObject::RegisterFields(engine::ComponentTypeBuilder<EfHitObject>& b) {
  b.Field("fLifeSpan", &EfHitObject::fLifeSpan)
      .Field("trFollow", &EfHitObject::trFollow)
      .Field("bKeepFollow", &EfHitObject::bKeepFollow);
}

void EfHitObject::Reset() {
  fTimeEllaps = 0;
  bFirstFollow = true;
  for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    ps->Simulate(0, false, true);
    ps->Play(false);
  }
}

void EfHitObject::LateUpdate() {
  fTimeEllaps += engine().time().deltaTime;
  if (engine::GameObject* follow = trFollow.Get()) {
    // With bKeepFollow off, the position is copied once, on the first frame the followed object
    // exists.
    if (bKeepFollow || bFirstFollow) transform()->SetPosition(follow->transform()->position());
    bFirstFollow = false;
  }
  if (fTimeEllaps > fLifeSpan) gameObject()->SetActive(false);
}
