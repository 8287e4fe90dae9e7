/*
 * Replaces a sprite's own renderer with a place in a shared batch: Update finds mBatch by name,
 * and until it does LateUpdate pushes nothing.
 */
#include "fx/behave/EfSprite.h"

#include "fx/BatchPSMgr.h"
#include "fx/batch/BatchedSprite.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

void EfSprite::OnEnable() {
  // The flag is never cleared, so later enables leave renderers alone.
  if (bAlreadyRemovedRenderer) return;
  bAlreadyRemovedRenderer = true;
  if (auto* r = GetComponent<engine::Renderer>()) engine().Destroy(r);
}

void EfSprite::Update() {
  if (!mBatch && !sBatchName.empty()) mBatch = BatchPSMgr::Instance().GetBatchedSprite(sBatchName);
}

void EfSprite::LateUpdate() {
  if (mBatch) mBatch->PushSprite(this);
}
