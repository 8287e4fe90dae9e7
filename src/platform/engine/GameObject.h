#pragma once
// A node of the scene graph: name, tag, layer, active flag, its transform and its
// components. Created and owned by the Engine; reach it through raw pointers within a
// frame and through Handle<GameObject> across frames.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;

// Hidden objects are left out of the finds by name and tag; never-saved objects belong to no
// scene, so a scene load leaves them (and what hangs under them) in place.
enum class HideFlags : unsigned {
  None = 0,
  HideInHierarchy = 1,
  DontSave = 2,
  HideAndDontSave = HideInHierarchy | DontSave,
};

class GameObject : public Object {
 public:
  GameObject(Engine* engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return mName; }
  void SetName(std::string n) {
    mName = std::move(n);
    ++sIdentityChanges;
  }
  const std::string& tag() const { return mTag; }
  void SetTag(std::string t) {
    mTag = std::move(t);
    ++sIdentityChanges;
  }
  bool CompareTag(std::string_view t) const { return mTag == t; }
  int layer() const { return mLayer; }
  void SetLayer(int l) { mLayer = l; }

  bool activeSelf() const { return mActiveSelf; }
  // Kept from the last call until an active flag or a parent changes anywhere.
  bool activeInHierarchy() const { return mActiveAt == sHierarchyChanges ? mActiveInHierarchy : _RefreshActive(); }
  // Changes whenever any object's active flag or parent does: an answer that depends only on
  // those may be kept while it stays the same.
  static uint64_t HierarchyChanges() { return sHierarchyChanges; }
  // Changes whenever an object is made, destroyed, renamed or retagged.
  static uint64_t IdentityChanges() { return sIdentityChanges; }
  // Changes whenever a component is attached to an object or destroyed: with the hierarchy
  // count, a component search's answer holds while neither moved.
  static uint64_t ComponentChanges() { return sComponentChanges; }
  void SetActive(bool on);

  Transform* transform() { return &mTransform; }
  const Transform* transform() const { return &mTransform; }
  Engine& engine() const { return *mEngine; }
  HideFlags hideFlags = HideFlags::None;
  bool HasHideFlag(HideFlags f) const { return (unsigned(hideFlags) & unsigned(f)) != 0; }
  // Build index of the scene the object was made in (-1 before any scene loaded).
  int sceneBuildIndex() const { return mScene; }
  bool keptAcrossLoads() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Attaches an already built component (used by templates); runs Awake and OnEnable.
  Component* AttachComponent(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : mComponents)
      if (!c->IsDestroyed())
        if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : mComponents)
      if (!c->IsDestroyed())
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (T* p = GetComponent<T>()) return p;
    for (Transform* ch : mTransform.Children())
      if (T* p = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &mTransform; t; t = t->parent())
      if (T* p = t->gameObject()->GetComponent<T>()) return p;
    return nullptr;
  }
  const std::pmr::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

 private:
  friend class Engine;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* p : GetComponents<T>()) out.push_back(p);
    for (Transform* ch : mTransform.Children())
      ch->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void OnParentChanged();

  static uint64_t sHierarchyChanges;  // counts every change of an active flag or a parent
  static uint64_t sIdentityChanges;
  static uint64_t sComponentChanges;
  bool _RefreshActive() const;
  // The frame's walks read the engine and the active state: they share the first cache line.
  Engine* mEngine;
  mutable uint64_t mActiveAt = 0;
  bool mActiveSelf = true;
  mutable bool mActiveInHierarchy = false;  // valid at mActiveAt
  bool mDestroyPending = false;
  bool mDestroying = false;
  bool mKeptAcrossLoads = false;
  // The second cache line: a frame's position reads and moves stay within it.
  Transform mTransform{this};
  int mLayer = 0;
  int mScene = -1;
  std::string mName;
  std::string mTag = "Untagged";
  std::pmr::vector<std::unique_ptr<Component>> mComponents{&ObjectMemory()};
};

template <class T>
T* Component::GetComponent() const {
  return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
