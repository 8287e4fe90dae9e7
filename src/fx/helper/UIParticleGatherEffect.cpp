/*
 * Runs in three steps, Init, EmitParticle and OpenAttract, which share the cached list of particle
 * systems that Init rebuilds.
 */
#include "fx/helper/UIParticleGatherEffect.h"

#include "fx/behave/EfParticleBehaviours.h"
#include "platform/engine/GameObject.h"

namespace {
void SetGatherAttract(engine::ParticleSystem* ps, bool on) {
  if (auto* a = ps->GetComponent<EfParticleAttract>()) a->SetEnabled(on);
}
}  // namespace

void UIParticleGatherEffect::RefreshRenderQueue() {
  if (mRqa && fnForceRefreshRenderQueue) fnForceRefreshRenderQueue(mRqa.Get());
}

void UIParticleGatherEffect::Init(int count) {
  UIList* list = lstPs.Get();
  if (!list || !grPs) return;
  list->Duplicate(count);
  grPs->Reposition();
  lstPsCached.clear();
  // Items without a particle system are skipped, so EmitParticle's index counts cached systems,
  // not list items. Inactive objects are searched too, since an earlier Init may have switched
  // them off.
  for (int i = 0; i < list->ActiveCount(); ++i)
    if (UIListItem* item = list->At(i))
      if (auto* ps = item->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true)) lstPsCached.emplace_back(ps);
  RefreshRenderQueue();
  for (auto& h : lstPsCached)
    if (engine::ParticleSystem* ps = h.Get()) {
      ps->gameObject()->SetActive(false);
      SetGatherAttract(ps, false);
    }
}

void UIParticleGatherEffect::EmitParticle(int index) {
  if (index < 0 || size_t(index) >= lstPsCached.size()) return;
  engine::ParticleSystem* ps = lstPsCached[size_t(index)].Get();
  if (!ps) return;
  ps->gameObject()->SetActive(true);
  // Rewound before playing, so emitting the same index again starts it over.
  ps->Simulate(0, false, true);
  ps->Play(false);
  // An earlier OpenAttract may have left the attractor on, and the particles would fly off at
  // once.
  SetGatherAttract(ps, false);
  RefreshRenderQueue();
}

void UIParticleGatherEffect::OpenAttract() {
  for (auto& h : lstPsCached)
    if (engine::ParticleSystem* ps = h.Get(); ps && ps->gameObject()->activeInHierarchy()) SetGatherAttract(ps, true);
}
