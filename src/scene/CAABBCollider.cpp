#include "scene/CAABBCollider.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/CColliderManager.h"

void CAABBCollider::DoInit(bool bIsRigid) {
  m_IsRigidBody = bIsRigid;
  nInstanceID = sNextInstanceID++;
  CColliderManager::Instance().AddCollider(this);
}

void CAABBCollider::SetEnabled(bool v) {
  if (v == bEnable) return;
  bEnable = v;
  if (!v) m_mapCollidersLast.clear();
}

void CAABBCollider::Release() {
  bDestroyed = true;
  m_mapCollidersLast.clear();
}

bool CAABBCollider::CollisionAABB(const CAABBCollider& other) const {
  const engine::Vector3 p = transform()->position(), q = other.transform()->position();
  const engine::Vector3 amin = p + m_Min, amax = p + m_Max, bmin = q + other.m_Min, bmax = q + other.m_Max;
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
         amax.z >= bmin.z;
}

void CAABBCollider::ProcessDifference(const std::vector<CAABBCollider*>& lstColliders) {
  // Handlers may destroy boxes of this test; handles keep the walk safe.
  std::vector<engine::Handle<CAABBCollider>> boxes(lstColliders.begin(), lstColliders.end());
  std::set<int> now;
  engine::Handle<CAABBCollider> self(this);
  for (auto& h : boxes) {
    CAABBCollider* other = h.Get();
    if (!other) continue;
    now.insert(other->nInstanceID);
    if (m_mapCollidersLast.count(other->nInstanceID)) continue;
    OnCustomTriggerEnter(other);
    if (!self) return;
    if (m_IsExecuteCallBackBoth && h) h->OnCustomTriggerEnter(this);
    if (!self) return;
  }
  m_mapCollidersLast = std::move(now);
}

void CAABBCollider::RegisterFields(engine::ComponentTypeBuilder<CAABBCollider>& b) { RegisterBoxFields(b); }

void CAgent::OnCustomTriggerEnter(CAABBCollider* other) {
  engine::Debug::Log(gameObject()->name() + " collisied " + other->gameObject()->name());
}
