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
  }
  Entries& rigid = mRigidScratch[depth];
  rigid.assign(lstRigidBodys.begin(), lstRigidBodys.end());
  for (const Entry& r : rigid) {
    lstCollidersCurrent.clear();
    CAABBCollider* a = r.box.Get();
    if (!a || a->bDestroyed || !a->bEnable) continue;
    for (const Entry& e : lstColliders) {
      CAABBCollider* b = e.box.Get();
      if (!b || b->bDestroyed || !b->bEnable || b->nInstanceID == a->nInstanceID) continue;
      engine::GameObject* go = b->gameObject();
      if (!go || !go->activeInHierarchy()) continue;
      const int layer = go->layer();
      if (layer < 0 || layer > 31 || !(uint32_t(a->m_CullingMask) & (1u << layer))) continue;
      if (a->CollisionAABB(*b)) lstCollidersCurrent.push_back(b);
    }
    std::vector<CAABBCollider*>& found = mFoundScratch[depth];
    found.assign(lstCollidersCurrent.begin(), lstCollidersCurrent.end());
    a->ProcessDifference(found);
  }
  rigid.clear();
  lstCollidersCurrent.clear();
}
