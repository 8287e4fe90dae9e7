#pragma once
// Base of the process-wide managers (CRTP): one instance per class, made with its public
// default constructor on the first call of Instance(). No lock (main thread only) and no
// teardown: the instance is never destroyed, so nothing can reach a dead manager at exit.
#include <memory>

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T* const instance = std::make_unique<T>().release();
    return *instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};
