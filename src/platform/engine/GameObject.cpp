/*
 * Holds the change counts that tell callers when a kept answer is stale, and passes activation,
 * parent and component changes on to the engine.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine* engine, std::string name) : mEngine(engine), mName(std::move(name)) {
  ++sIdentityChanges;
}

GameObject::~GameObject() = default;

// Starts at 1 while mActiveAt starts at 0, so an object's first activeInHierarchy read always
// computes.
uint64_t GameObject::sHierarchyChanges = 1;
uint64_t GameObject::sIdentityChanges = 1;
uint64_t GameObject::sComponentChanges = 1;

bool GameObject::_RefreshActive() const {
  mActiveAt = sHierarchyChanges;
  mActiveInHierarchy = true;
  for (const Transform* t = &mTransform; t && mActiveInHierarchy; t = t->parent())
    mActiveInHierarchy = t->gameObject()->mActiveSelf;
  return mActiveInHierarchy;
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool GameObject::keptAcrossLoads() const {
  return const_cast<Transform&>(mTransform).root()->gameObject()->mKeptAcrossLoads;
}

void GameObject::SetActive(bool on) {
  if (mActiveSelf == on || IsDestroyed()) return;
  mActiveSelf = on;
  ++sHierarchyChanges;
  mEngine->RefreshActivation(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before AttachNew, because Awake may already look up sibling components
  // through it.
  raw->mGameObject = this;
  mComponents.push_back(std::move(c));
  ++sComponentChanges;
  mEngine->AttachNew(raw);
  return raw;
}

void GameObject::OnParentChanged() { mEngine->RefreshActivation(this); }

}  // namespace engine
