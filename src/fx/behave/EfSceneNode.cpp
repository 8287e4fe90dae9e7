/*
 * Keeps at most one effect instance through a handle that RebuildEff fills and Clear empties; a
 * failed load leaves it empty, so the next enabling tries again.
 */
#include "fx/behave/EfSceneNode.h"

#include "core/ClientSettings.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"

void EfSceneNode::RebuildEff() {
  if (mGoEff || sEffectPath.empty()) return;
  auto tpl = EffectResourceMgr::Instance().GetEffectPrefab(sEffectPath);
  if (!tpl) return;
  engine::GameObject* go = engine().Instantiate(tpl, transform());
  if (!go) return;
  go->transform()->SetLocalPosition(engine::Vector3());
  go->transform()->SetLocalScale(engine::Vector3::One());
  go->transform()->SetLocalRotation(engine::Quaternion::Identity());
  go->hideFlags = engine::HideFlags::DontSave;
  mGoEff = go;
}

void EfSceneNode::Clear() {
  if (engine::GameObject* go = mGoEff.Get()) engine().Destroy(go);
  // Emptied at once, so a RebuildEff straight after passes its guard and can load a changed path.
  mGoEff.Reset();
}

void EfShowConfig::OnEnable() {
  if (ClientSettings::bCheckIgnoreSubNodeEffect && m_CanOptimizeSceneEffect) gameObject()->SetActive(false);
}
