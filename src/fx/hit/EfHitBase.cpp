/*
 * Init stores the follow points and clears the elapsed time, Update adds to that time, and
 * LateUpdate places the effect and switches it off after its life span. Init must run on each
 * reuse: with the old time left in place, the effect would end again at once.
 */
#include "fx/hit/EfHitBase.h"

#include "fx/EfObjOnce.h"
#include "fx/FxMainCamera.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace {
engine::GameObject* HitPointObject(engine::Transform* tr) { return tr ? tr->gameObject() : nullptr; }
}  // namespace

void EfHitBase::Init(const HitEffStartParam& /*hesp*/) { fTimeEllaps = 0; }

void EfHitBase::Update() { fTimeEllaps += engine().time().deltaTime; }

void EfHitBase::RestartParts() {
  // Gathered once per component and kept across reuses, so parts added later are not restarted;
  // destroyed ones drop out through their handles.
  if (!bPartsGathered) {
    bPartsGathered = true;
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) arPS.emplace_back(ps);
    for (engine::Animator* a : gameObject()->GetComponentsInChildren<engine::Animator>()) arAnt.emplace_back(a);
  }
  for (auto& h : arPS)
    if (engine::ParticleSystem* ps = h.Get()) {
      // From their first frame: a pooled effect must not go on where it stopped.
      ps->Simulate(0, false, true);
      ps->Play(false);
    }
  for (auto& h : arAnt)
    if (engine::Animator* a = h.Get()) EfObjOnce::ReplayCurrentState(*a);
}

void EfHitBlast::Init(const HitEffStartParam& hesp) {
  fTimeEllaps = 0;
  trFollow = HitPointObject(hesp.trTarg);
  // Without bind the blast is placed once and then stays where it is while the target moves on.
  bKeepFollow = hesp.conf.bind;
  bFirstUpdate = true;
}

void EfHitBlast::LateUpdate() {
  const bool first = bFirstUpdate;
  if (first) RestartParts();
  if (engine::GameObject* follow = trFollow.Get()) {
    if (bKeepFollow || first) {
      // Half a unit toward the camera, so the blast is not hidden inside the body it hits.
      if (engine::Camera* cam = FxMainCamera())
        transform()->SetPosition(follow->transform()->position() + cam->transform()->forward() * -0.5f);
    }
    bFirstUpdate = false;
  }
  if (fTimeEllaps > fLifeSpan) gameObject()->SetActive(false);
}

void EfHitLink::Init(const HitEffStartParam& hesp) {
  fTimeEllaps = 0;
  trFollowStart = HitPointObject(hesp.trAtt);
  trFollowTarg = HitPointObject(hesp.trTarg);
  bKeepFollow = hesp.conf.bind;
  bFirstUpdate = true;
}

void EfHitLink::LateUpdate() {
  if (bFirstUpdate) RestartParts();
  engine::GameObject* from = trFollowStart.Get();
  engine::GameObject* to = trFollowTarg.Get();
  // If either end is gone, the link keeps its last placement until its time runs out.
  if (from && to && (bKeepFollow || bFirstUpdate)) {
    const engine::Vector3 a = from->transform()->position(), b = to->transform()->position();
    engine::Transform* tr = transform();
    tr->SetPosition(a);
    tr->SetRotation(engine::LookRotation(b - a));
    // Only z is stretched, so the model must be one unit long along z: ends 5 apart give a z scale
    // of 5. This fits the gap only while no parent scales the object.
    const engine::Vector3 s = tr->localScale();
    tr->SetLocalScale({s.x, s.y, engine::Vector3::Distance(a, b)});
  }
  bFirstUpdate = false;
  if (fTimeEllaps > fLifeSpan) gameObject()->SetActive(false);
}
