#pragma once
// A weak reference to a transform, kept through its object's handle: reads as none once the
// object is destroyed. Effects keep the points they follow this way. Main thread only.
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(engine::Transform* t) : mObj(t ? t->gameObject() : nullptr) {}  // NOLINT: implicit on purpose
  engine::Transform* Get() const {
    engine::GameObject* go = mObj.Get();
    return go ? go->transform() : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  engine::Handle<engine::GameObject> mObj;
};
