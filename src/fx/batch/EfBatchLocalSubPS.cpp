/*
 * Feeds its object's particle system into the shared local batch named by sBatchName every frame,
 * moving the object to the hide layer once that batch is found.
 */
#include "fx/batch/EfBatchLocalSubPS.h"

#include "core/ProjectLayers.h"
#include "fx/BatchPSMgr.h"
#include "platform/engine/Engine.h"

void EfBatchLocalSubPS::Awake() {
  mPS = GetComponent<engine::ParticleSystem>();
  if (!mPS) return;
  mParent = BatchPSMgr::Instance().GetPS_Local(sBatchName);
  if (mParent) gameObject()->SetLayer(ProjectLayers::kHide);
}

void EfBatchLocalSubPS::Update() {
  if (mParent && mPS) mParent->PushParticles(mPS.Get());
}
