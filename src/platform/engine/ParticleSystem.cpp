#include "platform/engine/ParticleSystem.h"

namespace engine {

void ParticleSystem::Emit(int count) {
  if (count < 1) return;
  mEmitted += count;
  ++mEmitCalls;
}

}  // namespace engine
