/*
 * Keeps the last answer, null included, until the engine or either change count differs. Name and
 * tag are not compared, so one memo must serve one fixed pair.
 */
#include "platform/engine/FindMemo.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

GameObject* FindMemo::Find(const Engine& eng, std::string_view name, std::string_view tag) {
  if (mEngine == &eng && mHierarchyAt == GameObject::HierarchyChanges() && mIdentityAt == GameObject::IdentityChanges())
    return mFound.Get();
  GameObject* go = eng.Find(name);
  if (!go && !tag.empty()) go = eng.FindWithTag(tag);
  mEngine = &eng;
  mHierarchyAt = GameObject::HierarchyChanges();
  mIdentityAt = GameObject::IdentityChanges();
  mFound = go;
  return go;
}

}  // namespace engine
