#pragma once
// A find by name with a tag as the fallback, asked every frame: the answer is kept while no
// object is made, destroyed, renamed, retagged, switched on or off or moved between parents,
// so it is always what the two finds would give. Hide flags are taken as set at creation.
#include <cstdint>
#include <string_view>

#include "platform/engine/Object.h"

namespace engine {

class Engine;
class GameObject;

class FindMemo {
 public:
  GameObject* Find(const Engine& eng, std::string_view name, std::string_view tag);

 private:
  const Engine* mEngine = nullptr;
  uint64_t mHierarchyAt = 0;
  uint64_t mIdentityAt = 0;
  Handle<GameObject> mFound;
};

}  // namespace engine
