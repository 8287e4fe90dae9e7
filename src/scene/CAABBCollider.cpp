#include "scene/CAABBCollider.h"

#include <algorithm>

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
  if (mInDifference) {
    // A handler started another test of this box: that one works on lists of its own.
    std::vector<engine::Handle<CAABBCollider>> boxes(lstColliders.begin(), lstColliders.end());
    std::vector<int> now;
    _Difference(boxes, now);
    return;
  }
  // Touching nothing, or just the boxes touched last time in the order of their ids (a box held
  // in a crowd), changes nothing but the kept ids.
  if (lstColliders.empty()) {
    m_mapCollidersLast.clear();
    return;
  }
  if (lstColliders.size() == m_mapCollidersLast.size() &&
      std::equal(lstColliders.begin(), lstColliders.end(), m_mapCollidersLast.begin(),
                 [](const CAABBCollider* c, int id) { return c && c->nInstanceID == id; }))
    return;
  // Most tests touch only boxes already touched: no handler runs, so no box can go away and
  // the ids are kept without taking a handle on each box. The manager hands the boxes over in
  // the order they joined, which is the order of their ids: while ids rise, the kept ids are
  // walked alongside and the new list needs no sort.
  mNowScratch.clear();
  bool bAllKnown = true, bRising = true;
  auto kept = m_mapCollidersLast.begin();
  const auto keptEnd = m_mapCollidersLast.end();
  for (CAABBCollider* other : lstColliders) {
    if (!other) continue;
    const int id = other->nInstanceID;
    bRising = bRising && (mNowScratch.empty() || id > mNowScratch.back());
    mNowScratch.push_back(id);
    bool bKnown;
    if (bRising) {
      while (kept != keptEnd && *kept < id) ++kept;
      bKnown = kept != keptEnd && *kept == id;
    } else {
      bKnown = std::binary_search(m_mapCollidersLast.begin(), keptEnd, id);
    }
    if (!bKnown) {
      bAllKnown = false;
      break;
    }
  }
  if (bAllKnown) {
    if (!bRising) {
      std::sort(mNowScratch.begin(), mNowScratch.end());
      mNowScratch.erase(std::unique(mNowScratch.begin(), mNowScratch.end()), mNowScratch.end());
    }
    m_mapCollidersLast.swap(mNowScratch);
    return;
  }
  mInDifference = true;
  mBoxesScratch.assign(lstColliders.begin(), lstColliders.end());
  mNowScratch.clear();
  if (!_Difference(mBoxesScratch, mNowScratch)) return;
  mBoxesScratch.clear();
  mInDifference = false;
}

void CAABBCollider::ReserveTouches(size_t n) {
  if (m_mapCollidersLast.capacity() < n) m_mapCollidersLast.reserve(n);
  if (mNowScratch.capacity() < n) mNowScratch.reserve(n);
  if (mBoxesScratch.capacity() < n) mBoxesScratch.reserve(n);
}

bool CAABBCollider::_Difference(std::vector<engine::Handle<CAABBCollider>>& boxes, std::vector<int>& now) {
  // Handlers may destroy boxes of this test; handles keep the walk safe.
  engine::Handle<CAABBCollider> self(this);
  bool bRising = true;
  for (auto& h : boxes) {
    CAABBCollider* other = h.Get();
    if (!other) continue;
    const int id = other->nInstanceID;
    bRising = bRising && (now.empty() || id > now.back());
    now.push_back(id);
    if (std::binary_search(m_mapCollidersLast.begin(), m_mapCollidersLast.end(), id)) continue;
    ++sEnterEvents;
    OnCustomTriggerEnter(other);
    if (!self) return false;
    if (m_IsExecuteCallBackBoth && h) h->OnCustomTriggerEnter(this);
    if (!self) return false;
  }
  if (!bRising) {
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
  }
  m_mapCollidersLast.swap(now);
  return true;
}

void CAABBCollider::RegisterFields(engine::ComponentTypeBuilder<CAABBCollider>& b) { RegisterBoxFields(b); }

void CAgent::OnCustomTriggerEnter(CAABBCollider* other) {
  engine::Debug::Log(gameObject()->name() + " collisied " + other->gameObject()->name());
}
