#pragma once
// A particle system that draws nothing: it records how many particles were emitted, so that
// code and tests can see a burst happened. Template type "ParticleSystem" (no fields); main
// thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  void Emit(int count) {
    if (count > 0) mEmitted += count;
  }
  long emitted() const { return mEmitted; }
  static void RegisterFields(ComponentTypeBuilder<ParticleSystem>&) {}

 private:
  long mEmitted = 0;
};

}  // namespace engine
