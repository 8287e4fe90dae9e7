/*
 * Both components work out one queue number and write it to the materials they reach, overwriting
 * what was there.
 */
#include "fx/helper/RenderQueueHelpers.h"

#include "platform/engine/GameObject.h"

void ChildrenRenderQueueAssign::Assign() {
  if (!gameObject()->activeInHierarchy()) return;
  int q = 0;
  if (mType == static_cast<int>(eType::abs)) {
    q = nValue;
  } else if (mType == static_cast<int>(eType::relative)) {
    engine::Renderer* ref = mRelativeRef.Get();
    auto m = ref ? ref->sharedMaterial() : nullptr;
    // A reference at 3000 with nValue 5 gives 3005; without a reference material the queue is 0.
    q = m ? m->renderQueue() + nValue : 0;
  }
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) {
    // Shared materials carry the new queue to every other renderer that uses them.
    const auto& mats = bSetRQForSharedMaterial ? r->sharedMaterials() : r->materials();
    for (const auto& m : mats)
      if (m) m->SetRenderQueue(q);
  }
}

void RenderQueueSetting::Assign() {
  auto* r = GetComponent<engine::Renderer>();
  if (!r) return;
  int q = 0;
  if (mBase == static_cast<int>(eBase::opage)) q = 2000 + nDelta;
  else if (mBase == static_cast<int>(eBase::transparent)) q = 3000 + nDelta;
  else return;
  for (const auto& m : r->materials())
    if (m) m->SetRenderQueue(q);
}
