#pragma once
// Base of game objects and components: a name, an instance id and the anchor that weak
// handles watch. After destroy (deferred or immediate) every handle reads as missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace engine {

class Object;

// Shared between an object and its handles; cleared when the object is destroyed.
struct ObjectAnchor {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects and components take their memory from ObjectMemory (ObjectMemory.h); over-aligned
  // kinds take theirs from the heap.
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;
  static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
  static void operator delete(void* p, std::size_t n, std::align_val_t a) noexcept { ::operator delete(p, n, a); }

  int GetInstanceID() const { return mInstanceId; }
  // True from the moment destroy ran its hooks; the memory may live to the end of the frame.
  bool IsDestroyed() const { return mDestroyed; }
  const std::shared_ptr<ObjectAnchor>& Anchor() const { return mAnchor; }

 protected:
  friend class Engine;
  void MarkDestroyed() {
    mDestroyed = true;
    mAnchor->ptr = nullptr;
  }

 private:
  int mInstanceId;
  bool mDestroyed = false;  // the anchor's state, read here without touching the anchor
  std::shared_ptr<ObjectAnchor> mAnchor;
};

// Weak handle to an engine object or component. Reads as null once the target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : mAnchor(p ? p->Anchor() : nullptr) {}  // NOLINT: implicit on purpose
  T* Get() const { return mAnchor && mAnchor->ptr ? static_cast<T*>(mAnchor->ptr) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { mAnchor.reset(); }

 private:
  std::shared_ptr<ObjectAnchor> mAnchor;
};

}  // namespace engine
