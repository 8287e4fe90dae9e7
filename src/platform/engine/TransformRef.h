#pragma once
// A weak reference to a transform, kept through its object's handle: reads as none once the
// object is destroyed. Effects keep the points they follow, and hit records the point hit,
// this way. Main thread only.
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(Transform* t) : mObj(t ? t->gameObject() : nullptr) {}  // NOLINT: implicit on purpose
  Transform* Get() const {
    GameObject* go = mObj.Get();
    return go ? go->transform() : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Handle<GameObject> mObj;
};

}  // namespace engine
