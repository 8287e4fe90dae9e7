/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent chain. Results are kept per transform, with one bit in mKept for each kind, and
 * reused while Kept accepts that bit. Reparenting stamps mChangedAt from the shared sChanges
 * counter, which ChainChangedSince compares along the chain. Detach and SetParent also keep child
 * lists, collider counts and the hierarchy counter in step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/GameObject.h"

namespace engine {

namespace {
// Most objects keep the identity rotation and unit scale; skipping them saves the
// quaternion product on every level of every world query.
bool IsIdentityRotation(const Quaternion& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1; }
bool IsUnitScale(const Vector3& s) { return s.x == 1 && s.y == 1 && s.z == 1; }
// Comparing bytes treats 0 and -0 as different, which merely costs a recomputation.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4, kPoint = 8, kInverse = 16;
}  // namespace

uint64_t Transform::sChanges = 1;

Vector3 Transform::position() const {
  if (!mParent) return mLocalPosition;
  if (!Kept(kPosition)) {
    // ComputePoint leaves the parent's single remembered point alone, which TransformPoint would
    // overwrite.
    mWorldPosition = mParent->ComputePoint(mLocalPosition);
    mKept |= kPosition;
  }
  return mWorldPosition;
}

void Transform::SetPosition(Vector3 world) {
  Assign(mLocalPosition, mParent ? mParent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  if (!mParent) return mLocalRotation;
  if (!Kept(kRotation)) {
    mWorldRotation = IsIdentityRotation(mLocalRotation) ? mParent->rotation() : mParent->rotation() * mLocalRotation;
    mKept |= kRotation;
  }
  return mWorldRotation;
}

void Transform::SetRotation(Quaternion world) {
  // Solves parent * local = world for local, so the parent's inverse must stand on the left.
  Assign(mLocalRotation, mParent ? mParent->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
  if (!mParent) return mLocalScale;
  if (!Kept(kScale)) {
    // Multiplies axis by axis and ignores rotation, so it is inexact for a rotated child of an
    // unevenly scaled parent.
    mLossyScale = Vector3::Scale(mParent->lossyScale(), mLocalScale);
    mKept |= kScale;
  }
  return mLossyScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  if (Kept(kPoint) && SameBits(local, mPointIn)) return mPointOut;
  mPointIn = local;
  mPointOut = ComputePoint(local);
  mKept |= kPoint;
  return mPointOut;
}

Vector3 Transform::ComputePoint(Vector3 local) const {
  // Scale comes first, then rotation, then translation: with scale 2, no rotation and position (5,
  // 0, 0), the point (1, 0, 0) becomes (7, 0, 0) in the parent's space.
  const Vector3 scaled = IsUnitScale(mLocalScale) ? local : Vector3::Scale(local, mLocalScale);
  const Vector3 p = (IsIdentityRotation(mLocalRotation) ? scaled : mLocalRotation * scaled) + mLocalPosition;
  return mParent ? mParent->ComputePoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  if (Kept(kInverse) && SameBits(world, mInverseIn)) return mInverseOut;
  mInverseIn = world;
  mInverseOut = ComputeInversePoint(world);
  mKept |= kInverse;
  return mInverseOut;
}

Vector3 Transform::ComputeInversePoint(Vector3 world) const {
  // Undoes ComputePoint in reverse, starting from the outermost ancestor.
  Vector3 p = mParent ? mParent->ComputeInversePoint(world) : world;
  p = p - mLocalPosition;
  if (!IsIdentityRotation(mLocalRotation)) p = mLocalRotation.Inverse() * p;
  if (IsUnitScale(mLocalScale)) return p;
  // An axis scaled to zero cannot be inverted; it maps to 0 instead of infinity.
  auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
  return Vector3::Scale(p, {inv(mLocalScale.x), inv(mLocalScale.y), inv(mLocalScale.z)});
}

bool Transform::ChainChangedSince(uint64_t at) const {
  for (const Transform* t = this; t; t = t->mParent)
    if (t->mChangedAt > at) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->mParent) t = t->mParent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->mParent)
    if (t == other) return true;
  return false;
}

void Transform::AddColliders(Transform* from, int32_t delta) {
  // Each ancestor's count covers its whole subtree. A negative delta works through unsigned
  // wraparound: adding -2 to 5 leaves 3.
  for (Transform* t = from; t; t = t->mParent) t->mColliders += static_cast<uint32_t>(delta);
  ++sColliderMoves;
}

void Transform::Detach() {
  if (!mParent) return;
  // Must run while mParent still leads to the old ancestors, or their counts would keep this
  // subtree.
  if (mColliders) AddColliders(mParent, -static_cast<int32_t>(mColliders));
  auto& sib = mParent->mChildren;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  mParent = nullptr;
  mChangedAt = ++sChanges;
  ++GameObject::sHierarchyChanges;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == mParent) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // World values are read before Detach, because they depend on the old parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Detach();
  mParent = parent;
  if (mColliders) AddColliders(parent, static_cast<int32_t>(mColliders));
  mChangedAt = ++sChanges;
  ++GameObject::sHierarchyChanges;
  if (parent) parent->mChildren.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    // A zero parent scale gives a local scale of 0 on that axis, so the old world scale is not
    // kept there.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    Assign(mLocalScale, {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  mGameObject->OnParentChanged();
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this transform. Each
// step takes the first living child of that name and does not back up to try a namesake.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->mChildren) {
      if (!c->mGameObject->IsDestroyed() && c->mGameObject->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!mParent) return 0;
  auto& sib = mParent->mChildren;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!mParent) return;
  auto& sib = mParent->mChildren;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index counts the other siblings: among three children, 9
  // becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (mParent) SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

}  // namespace engine
