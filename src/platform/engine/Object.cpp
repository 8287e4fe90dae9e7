#include "platform/engine/Object.h"

#include <cstddef>
#include <memory_resource>
#include <new>

#include "platform/engine/ObjectMemory.h"

namespace engine {

namespace {
int gNextInstanceId = 1;

// Handles may be released by static objects at exit, after every destructor of this file has
// run: the pools are never destroyed (their blocks stay reachable from them).
union KeptPool {
  KeptPool() { ::new (&pool) std::pmr::synchronized_pool_resource(); }
  ~KeptPool() {}
  std::pmr::synchronized_pool_resource pool;
};

// The anchors' blocks: every object takes one and its last handle gives it back.
std::pmr::memory_resource& AnchorPool() {
  static KeptPool kept;
  return kept.pool;
}
}  // namespace

std::pmr::memory_resource& ObjectMemory() {
#if defined(__SANITIZE_ADDRESS__)
  return *std::pmr::new_delete_resource();
#else
  static KeptPool kept;
  return kept.pool;
#endif
}

void* Object::operator new(std::size_t n) { return ObjectMemory().allocate(n, alignof(std::max_align_t)); }

void Object::operator delete(void* p, std::size_t n) noexcept {
  ObjectMemory().deallocate(p, n, alignof(std::max_align_t));
}

Object::Object()
    : mInstanceId(gNextInstanceId++),
      mAnchor(std::allocate_shared<ObjectAnchor>(std::pmr::polymorphic_allocator<ObjectAnchor>(&AnchorPool()))) {
  mAnchor->ptr = this;
}

Object::~Object() { mAnchor->ptr = nullptr; }

}  // namespace engine
