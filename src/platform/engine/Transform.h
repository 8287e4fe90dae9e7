#pragma once
// Position, rotation and scale of one game object, its parent and its ordered children.
// Every game object has exactly one transform, owned by the object; world values are
// computed through the parent chain when asked, and each transform keeps its last world
// position, rotation and scale until it or a transform above it changes (main thread only).
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ObjectMemory.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : mGameObject(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return mGameObject; }

  Vector3 localPosition() const { return mLocalPosition; }
  void SetLocalPosition(Vector3 p) { Assign(mLocalPosition, p); }
  Quaternion localRotation() const { return mLocalRotation; }
  void SetLocalRotation(Quaternion q) { Assign(mLocalRotation, q); }
  Vector3 localEulerAngles() const { return mLocalRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { Assign(mLocalRotation, Quaternion::Euler(e)); }
  Vector3 localScale() const { return mLocalScale; }
  void SetLocalScale(Vector3 s) { Assign(mLocalScale, s); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the scales up the chain (exact only without rotated, non-uniform parents).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  // The last point asked for each way is kept: a collider asks for its centre every frame,
  // and a standing character is put where it stands.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

  // Moves on every change of any transform's local values or parent: a value computed from
  // world values holds while it stands still.
  static uint64_t Changes() { return sChanges; }
  // True while neither this transform nor one above it changed since Changes() read `at`: a
  // value computed from this transform's world values then still holds.
  bool UnchangedSince(uint64_t at) const { return at == sChanges || !ChainChangedSince(at); }
  // Moves on every change that can move a collider: of a transform with a collider on its
  // object or below it. A town where only effects move leaves it standing.
  static uint64_t ColliderMoves() { return sColliderMoves; }

  Transform* parent() const { return mParent; }
  Transform* root();
  // worldPositionStays keeps the world position, rotation and scale across the move.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(mChildren.size()); }
  Transform* GetChild(int i) const { return mChildren.at(static_cast<size_t>(i)); }
  const std::pmr::vector<Transform*>& Children() const { return mChildren; }
  // Descendant by slash path of child names ("Body/Hand/Weapon"); first match at each step.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend class Engine;
  void Detach();
  Vector3 ComputePoint(Vector3 local) const;
  Vector3 ComputeInversePoint(Vector3 world) const;
  // A value set to what it holds, bit for bit, changes nothing and keeps every kept value.
  template <class T>
  void Assign(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    mChangedAt = ++sChanges;
    sColliderMoves += mColliders != 0;
  }
  // Kept world values are valid while neither this transform nor one above it changed since
  // they were taken: a town where one effect moves keeps every other object's values.
  bool Kept(uint8_t what) const {
    if (mKeptAt != sChanges) {
      if (mKept && ChainChangedSince(mKeptAt)) mKept = 0;
      mKeptAt = sChanges;
    }
    return mKept & what;
  }
  bool ChainChangedSince(uint64_t at) const;
  // Colliders filed on an object (+1), gone from it (-1) or moved with it under another
  // parent: counted at `from` and every transform above it.
  static void AddColliders(Transform* from, int32_t delta);

  static uint64_t sChanges;  // counts every change of any local value or parent
  static inline uint64_t sColliderMoves = 1;
  // What a position read or move touches comes first, in the first 64 bytes: characters ask for
  // their positions every frame, each time from a cold object.
  Transform* mParent = nullptr;
  mutable uint64_t mKeptAt = 0;
  uint64_t mChangedAt = 0;  // sChanges as this transform's last change of local values or parent left it
  Vector3 mLocalPosition;
  mutable Vector3 mWorldPosition;
  mutable uint8_t mKept = 0;  // which of the kept world values are valid
  uint32_t mColliders = 0;    // colliders filed on this object and the objects below it
  GameObject* mGameObject;
  Quaternion mLocalRotation;
  Vector3 mLocalScale = Vector3::One();
  std::pmr::vector<Transform*> mChildren{&ObjectMemory()};
  mutable Vector3 mLossyScale, mPointIn, mPointOut, mInverseIn, mInverseOut;
  mutable Quaternion mWorldRotation;
};

}  // namespace engine
