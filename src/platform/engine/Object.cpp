#include "platform/engine/Object.h"

#include <memory_resource>
#include <new>

namespace engine {

namespace {
int gNextInstanceId = 1;

// The anchors' blocks: every object takes one and its last handle gives it back, so a scene
// that makes and destroys objects reuses the same few blocks instead of asking the heap each
// time. Handles may be released on any thread and by static objects at exit, after every
// destructor of this file has run: the pool is synchronised and never destroyed (its blocks
// stay reachable from it).
std::pmr::memory_resource& AnchorPool() {
  union Kept {
    Kept() { ::new (&pool) std::pmr::synchronized_pool_resource(); }
    ~Kept() {}
    std::pmr::synchronized_pool_resource pool;
  };
  static Kept kept;
  return kept.pool;
}
}  // namespace

Object::Object()
    : mInstanceId(gNextInstanceId++),
      mAnchor(std::allocate_shared<ObjectAnchor>(std::pmr::polymorphic_allocator<ObjectAnchor>(&AnchorPool()))) {
  mAnchor->ptr = this;
}

Object::~Object() { mAnchor->ptr = nullptr; }

}  // namespace engine
