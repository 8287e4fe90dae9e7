#include "platform/engine/Object.h"

namespace engine {

namespace {
int gNextInstanceId = 1;
}

Object::Object() : mInstanceId(gNextInstanceId++), mAnchor(std::make_shared<ObjectAnchor>()) {
  mAnchor->ptr = this;
}

Object::~Object() { mAnchor->ptr = nullptr; }

}  // namespace engine
