#include "scene/CColliderManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "scene/CAABBCollider.h"

namespace {

using Entries = std::vector<CColliderManager::Entry>;

bool Has(const Entries& l, int id) {
  return std::any_of(l.begin(), l.end(), [id](const auto& e) { return e.id == id; });
}
void Drop(Entries& l, int id) {
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.id == id; }), l.end());
}

}  // namespace

CColliderManager& CColliderManager::Instance() {
  if (!sInstance) sInstance = std::make_unique<CColliderManager>();
  return *sInstance;
}

void CColliderManager::DestroyInstance() {
  if (sInstance) sInstance->Clear();
  sInstance.reset();
}

void CColliderManager::AddCollider(CAABBCollider* c) {
  if (!c) return;
  if (!c->m_IsRigidBody)
    Drop(lstRigidBodys, c->nInstanceID);
  else if (!Has(lstRigidBodys, c->nInstanceID))
    lstRigidBodys.push_back({c, c->nInstanceID});
  if (!Has(lstColliders, c->nInstanceID)) lstColliders.push_back({c, c->nInstanceID});
  ++nAdded;
}

void CColliderManager::RemoveCollider(CAABBCollider* c) {
  if (c) RemoveColliderImme(c->nInstanceID);
}

void CColliderManager::RemoveColliderImme(int iInstanceID) {
  Drop(lstRigidBodys, iInstanceID);
  Drop(lstColliders, iInstanceID);
}

void CColliderManager::Clear() {
  lstRigidBodys.clear();
  lstColliders.clear();
  lstCollidersCurrent.clear();
}

void CColliderManager::_See(std::vector<Seen>& seen) const {
  seen.clear();
  for (const Entry& e : lstColliders) {
    Seen s;
    s.box = e.box.Get();
    engine::GameObject* go = s.box ? s.box->gameObject() : nullptr;
    s.usable = s.box && !s.box->bDestroyed && s.box->bEnable && go && go->activeInHierarchy();
    if (s.usable) {
      s.layer = go->layer();
      s.pos = s.box->transform()->position();
    }
    seen.push_back(s);
  }
}

void CColliderManager::Update() {
  lstRemoveColliders.clear();
  for (const Entry& e : lstColliders)
    if (!e.box || e.box->bDestroyed) lstRemoveColliders.push_back(e.id);
  for (int id : lstRemoveColliders) RemoveColliderImme(id);

  // Handlers may register boxes; this update tests the active boxes present at its start.
  const size_t depth = mDepth++;
  struct Leave {
    size_t& d;
    ~Leave() { --d; }
  } leave{mDepth};
  if (mRigidScratch.size() <= depth) {
    mRigidScratch.emplace_back();
    mFoundScratch.emplace_back();
    mSeenScratch.emplace_back();
  }
  Entries& rigid = mRigidScratch[depth];
  rigid.assign(lstRigidBodys.begin(), lstRigidBodys.end());
  // A test touches at most every box: lists sized so whenever boxes were added keep a fight's
  // frames free of allocations, however the characters crowd.
  const size_t most = lstColliders.size();
  if (nSizedAt != nAdded) {
    nSizedAt = nAdded;
    lstCollidersCurrent.reserve(most);
    mFoundScratch[depth].reserve(most);
    mSeenScratch[depth].reserve(most);
    for (const Entry& r : rigid)
      if (CAABBCollider* a = r.box.Get()) a->ReserveTouches(most);
  }
  std::vector<Seen>& seen = mSeenScratch[depth];
  bool seenValid = false;
  for (const Entry& r : rigid) {
    lstCollidersCurrent.clear();
    CAABBCollider* a = r.box.Get();
    if (!a || a->bDestroyed || !a->bEnable) continue;
    if (!seenValid) {
      _See(seen);
      seenValid = true;
    }
    const engine::Vector3 p = a->transform()->position();
    const engine::Vector3 amin = p + a->m_Min, amax = p + a->m_Max;
    for (const Seen& s : seen) {
      if (!s.usable || s.box == a) continue;
      if (s.layer < 0 || s.layer > 31 || !(uint32_t(a->m_CullingMask) & (1u << s.layer))) continue;
      const engine::Vector3 bmin = s.pos + s.box->m_Min, bmax = s.pos + s.box->m_Max;
      if (amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
          amax.z >= bmin.z)
        lstCollidersCurrent.push_back(s.box);
    }
    std::vector<CAABBCollider*>& found = mFoundScratch[depth];
    found.assign(lstCollidersCurrent.begin(), lstCollidersCurrent.end());
    const uint64_t events = CAABBCollider::EnterEvents();
    a->ProcessDifference(found);
    if (CAABBCollider::EnterEvents() != events) seenValid = false;
  }
  rigid.clear();
  lstCollidersCurrent.clear();
}
