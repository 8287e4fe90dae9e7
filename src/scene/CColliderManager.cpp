#include "scene/CColliderManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "scene/CAABBCollider.h"

namespace {

using Entries = std::vector<CColliderManager::Entry>;

int64_t KeyOf(const CColliderManager::Entry& e) {
  const CAABBCollider* b = e.box.Get();
  return b ? b->nOrderKey : 0;
}

// Stable, in place and without allocating: the lists are short and mostly in order already.
void SortByKey(Entries& l) {
  for (size_t i = 1; i < l.size(); ++i) {
    const int64_t k = KeyOf(l[i]);
    size_t j = i;
    if (KeyOf(l[j - 1]) <= k) continue;
    CColliderManager::Entry moving = std::move(l[i]);
    while (j > 0 && KeyOf(l[j - 1]) > k) {
      l[j] = std::move(l[j - 1]);
      --j;
    }
    l[j] = std::move(moving);
  }
}

bool Has(const Entries& l, int id) {
  return std::any_of(l.begin(), l.end(), [id](const auto& e) { return e.id == id; });
}
void Drop(Entries& l, int id) {
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.id == id; }), l.end());
}

// A box's world corners, the same sums as pos + m_Min and pos + m_Max. Kept out of line and
// given the position as three floats: inlined, the compiler paired y and z through the stack
// with a load that straddled two stores, a stall on every box of the walk.
[[gnu::noinline]] void Corners(float x, float y, float z, const CAABBCollider& box, engine::Vector3& lo,
                               engine::Vector3& hi) {
  lo = {x + box.m_Min.x, y + box.m_Min.y, z + box.m_Min.z};
  hi = {x + box.m_Max.x, y + box.m_Max.y, z + box.m_Max.z};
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

void CColliderManager::_See(std::vector<Seen>& seen, const Entries& rigid) const {
  seen.clear();
  // The boxes a test may touch, in key order too: one box's enter events come in this order.
  mCandidates.assign(lstColliders.begin(), lstColliders.end());
  SortByKey(mCandidates);
  uint32_t wanted = 0;
  for (const Entry& r : rigid)
    if (const CAABBCollider* a = r.box.Get(); a && !a->bDestroyed && a->bEnable) wanted |= uint32_t(a->m_CullingMask);
  for (const Entry& e : mCandidates) {
    CAABBCollider* box = e.box.Get();
    // The switches first: a closed box's object pointer sits on a line nothing else reads.
    if (!box || box->bDestroyed || !box->bEnable) continue;
    engine::GameObject* go = box->gameObject();
    if (!go) continue;
    // An open attack box sits on a layer no box looks for: its world corners are never read.
    const int layer = go->layer();
    const uint32_t layerBit = layer >= 0 && layer <= 31 ? 1u << layer : 0u;
    if (!(layerBit & wanted) || !go->activeInHierarchy()) continue;
    const engine::Vector3 pos = go->transform()->position();
    seen.push_back({box, {}, {}, layerBit});
    Corners(pos.x, pos.y, pos.z, *box, seen.back().min, seen.back().max);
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
  SortByKey(rigid);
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
      _See(seen, rigid);
      seenValid = true;
    }
    const engine::Vector3 p = a->transform()->position();
    engine::Vector3 amin, amax;
    Corners(p.x, p.y, p.z, *a, amin, amax);
    const uint32_t mask = uint32_t(a->m_CullingMask);
    // Every pair is tested without a branch: in a crowd about half the boxes touch, a guess
    // the branches would miss at random. Each box is written, the count moves on a touch.
    lstCollidersCurrent.resize(seen.size());
    CAABBCollider** out = lstCollidersCurrent.data();
    size_t n = 0;
    for (const Seen& s : seen) {
      const bool touch = ((mask & s.layerBit) != 0) & (s.box != a) & (amin.x <= s.max.x) & (amax.x >= s.min.x) &
                         (amin.y <= s.max.y) & (amax.y >= s.min.y) & (amin.z <= s.max.z) & (amax.z >= s.min.z);
      out[n] = s.box;
      n += touch;
    }
    lstCollidersCurrent.resize(n);
    std::vector<CAABBCollider*>& found = mFoundScratch[depth];
    found.assign(lstCollidersCurrent.begin(), lstCollidersCurrent.end());
    const uint64_t events = CAABBCollider::EnterEvents();
    a->ProcessDifference(found);
    if (CAABBCollider::EnterEvents() != events) seenValid = false;
  }
  rigid.clear();
  lstCollidersCurrent.clear();
}
