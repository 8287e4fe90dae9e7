/*
 * Switches renderer objects on or off by the alpha in their property blocks. Awake gathers the
 * renderers once, OnEnable turns all their objects on, and each Update then decides again for
 * every renderer that still exists.
 */
#include "fx/EfAutoEnableFromAlpha.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

// One block serves all instances; it is refilled for each renderer just before it is read.
engine::MaterialPropertyBlock& EfAutoEnableFromAlpha::mpb() {
  static engine::MaterialPropertyBlock block;
  return block;
}

void EfAutoEnableFromAlpha::Awake() {
  // Zero means the property ids have not been looked up yet.
  if (idColorProp == 0) {
    idColorProp = engine::MaterialPropertyBlock::PropertyToID("_Color");
    idTintColorProp = engine::MaterialPropertyBlock::PropertyToID("_TintColor");
  }
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) arMeshRenderer.emplace_back(r);
}

void EfAutoEnableFromAlpha::OnEnable() {
  for (auto& h : arMeshRenderer)
    if (engine::Renderer* r = h.Get()) r->gameObject()->SetActive(true);
}

void EfAutoEnableFromAlpha::Update() {
  engine::MaterialPropertyBlock& b = mpb();
  for (auto& h : arMeshRenderer) {
    engine::Renderer* r = h.Get();
    if (!r) continue;
    r->GetPropertyBlock(b);
    std::shared_ptr<engine::Material> m = r->sharedMaterial();
    if (!m) continue;
    // The material only tells which property counts, with _Color before _TintColor; the alpha
    // comes from the block. An alpha equal to the threshold switches the object off.
    if (m->HasProperty("_Color")) r->gameObject()->SetActive(b.GetColor(idColorProp).a > THRESHOLD_ALPHA);
    else if (m->HasProperty("_TintColor")) r->gameObject()->SetActive(b.GetColor(idTintColorProp).a > THRESHOLD_ALPHA);
  }
}
