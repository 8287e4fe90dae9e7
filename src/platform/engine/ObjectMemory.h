#pragma once
// Where game objects, components and their lists of children and components take their
// memory: a pool of blocks by size that is never given back, so that a scene that makes and
// destroys objects (a character rebuilt, an effect spawned) reuses the same blocks instead
// of asking the heap each time. Under the address sanitizer it is the heap itself, so that a
// use after destroy is still caught. Safe from any thread.
#include <memory_resource>

namespace engine {

std::pmr::memory_resource& ObjectMemory();

}  // namespace engine
