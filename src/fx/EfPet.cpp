/*
 * Restarts a pet's effect, turns it for its facing and holds it at the followed transform. Update
 * runs the base step and then the turn; LateUpdate copies the position, so that movement made
 * during Update is included.
 */
#include "fx/EfPet.h"

#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"

void EfPet::Update() {
  EfObjOnce::Update();
  if (bFollowFace) _RefreshRotation();
}

void EfPet::_RefreshRotation() {
  if (bIsPlayingInEditorScene) return;
  engine::Transform* t = transform();
  if (bUseMirror) {
    // Mirroring keeps one rotation and flips local z for face 1, overwriting whatever local scale
    // was set before.
    t->SetLocalScale(eFace == 1 ? engine::Vector3(1, 1, -1) : engine::Vector3(1, 1, 1));
    t->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  } else {
    t->SetLocalRotation(engine::Quaternion::Euler(0, eFace == 1 ? -90.0f : 90.0f, 0));
  }
}

void EfPet::EffectStart() {
  gameObject()->SetActive(true);
  fTimeEllaps = 0;
  _RefreshRotation();
  transform()->SetLocalPosition(engine::Vector3());
  // Read after the local position is zeroed, so it is the world position of the parent's origin.
  vStartGlobalPos = transform()->position();
  for (auto& h : arPS)
    if (engine::ParticleSystem* ps = h.Get()) {
      ps->Simulate(0, false, true);
      ps->Play(false);
    }
  for (auto& h : arChildAnimation)
    if (engine::Animation* a = h.Get()) a->Rewind();
  for (auto& h : arAnt)
    if (engine::Animator* a = h.Get()) EfObjOnce::ReplayCurrentState(*a);
}

void EfPet::LateUpdate() {
  if (engine::Transform* f = trFollowPos.Get(); bFollowPos && f) transform()->SetPosition(f->position());
}
