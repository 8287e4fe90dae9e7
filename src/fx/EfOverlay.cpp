/*
 * Spawns overlay effects under the root, answers whether one of them is opaque now, and destroys
 * overlays that have gone inactive. The handles in lstObj join these steps: StartEffect adds one
 * and the root's Update erases it.
 */
#include "fx/EfOverlay.h"

#include "data/EffectResourceMgr.h"
#include "fx/EffectCounts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

void EfOverlayRoot::StartEffect(const std::string& sFile) {
  std::shared_ptr<engine::Template> t = EffectResourceMgr::Instance().GetEffectPrefab(sFile);
  if (!t) return;
  engine::GameObject* go = engine().Instantiate(t, nullptr);
  if (!go) return;
  EffectCounts::Instance().nSpawned++;
  if (EfOverlay* ov = go->GetComponent<EfOverlay>()) {
    lstObj.emplace_back(ov);
    // In component mode the overlay steps itself and goes inactive past its life span, which is
    // the signal Update waits for.
    ov->mUpdateMode = eTimeUpdateMode::component;
  }
  go->SetActive(true);
  engine::Transform* tr = go->transform();
  tr->SetParent(transform(), false);
  tr->SetLocalPosition(engine::Vector3());
  tr->SetLocalRotation(engine::Quaternion::Identity());
  tr->SetLocalScale(engine::Vector3(1, 1, 1));
}

bool EfOverlayRoot::IsBGOpague() const {
  for (const auto& h : lstObj)
    if (const EfOverlay* ov = h.Get(); ov && ov->IsBGOpague()) return true;
  return false;
}

void EfOverlayRoot::Update() {
  // The predicate also counts and destroys; an overlay already gone is just dropped from the list.
  std::erase_if(lstObj, [this](const engine::Handle<EfOverlay>& h) {
    EfOverlay* ov = h.Get();
    if (!ov) return true;
    if (ov->gameObject()->activeInHierarchy()) return false;
    EffectCounts::Instance().nDestroyed++;
    engine().Destroy(ov->gameObject());
    return true;
  });
}
