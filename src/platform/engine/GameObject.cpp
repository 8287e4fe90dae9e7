#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine* engine, std::string name) : mEngine(engine), mName(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &mTransform; t; t = t->parent())
    if (!t->gameObject()->mActiveSelf) return false;
  return true;
}

bool GameObject::keptAcrossLoads() const {
  return const_cast<Transform&>(mTransform).root()->gameObject()->mKeptAcrossLoads;
}

void GameObject::SetActive(bool on) {
  if (mActiveSelf == on || IsDestroyed()) return;
  mActiveSelf = on;
  mEngine->RefreshActivation(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->mGameObject = this;
  mComponents.push_back(std::move(c));
  mEngine->AttachNew(raw);
  return raw;
}

void GameObject::OnParentChanged() { mEngine->RefreshActivation(this); }

}  // namespace engine
