#include "platform/engine/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

void ParticleSystem::Emit(int count) {
  if (count < 1) return;
  mEmitted += count;
  ++mEmitCalls;
}

namespace {

// The particle systems strictly below `t`, inactive ones included.
template <class Fn>
void EachChildSystem(Transform* t, Fn fn) {
  for (Transform* ch : t->Children()) {
    for (ParticleSystem* ps : ch->gameObject()->GetComponents<ParticleSystem>()) fn(*ps);
    EachChildSystem(ch, fn);
  }
}

}  // namespace

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  if (restart) time = 0;
  time += t;
  ++mSimulates;
  if (withChildren && gameObject()) EachChildSystem(transform(), [&](ParticleSystem& ps) { ps.Simulate(t, false, restart); });
}

void ParticleSystem::Play(bool withChildren) {
  Play();
  if (withChildren && gameObject()) EachChildSystem(transform(), [](ParticleSystem& ps) { ps.Play(); });
}

}  // namespace engine
