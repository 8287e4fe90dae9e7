/*
 * Keeps a list of live particles, stepped each frame while playing, beside counters of what was
 * asked of the system. Update scales the frame time and hands it to SimulateParticles, which
 * moves, ages and removes particles and then emits through the same Emit that callers use.
 * Simulate moves a separate clock, `time`, and steps no particle. The calls with children walk the
 * transform tree below the system.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

void ParticleSystem::Emit(int count) {
  if (count < 1) return;
  mEmitted += count;
  ++mEmitCalls;
  EmitParams p;
  p.startLifetime = startLifetime;
  if (space() == SimulationSpace::World) p.position = transform()->position();
  // The counters above take the asked count, the list only what fits: 50 asked with 990 of 1000
  // live counts 50 and adds 10.
  const int n = std::min(count, maxParticleCount() - particleCount());
  for (int i = 0; i < n; ++i) AddParticle(p);
}

void ParticleSystem::Emit(const EmitParams& p, int count) {
  if (count < 1) return;
  mEmitted += count;
  ++mEmitCalls;
  const int n = std::min(count, maxParticleCount() - particleCount());
  for (int i = 0; i < n; ++i) AddParticle(p);
}

void ParticleSystem::AddParticle(const EmitParams& p) {
  if (static_cast<int>(mParticles.size()) >= maxParticleCount()) return;
  Particle pt;
  pt.position = p.position;
  pt.velocity = p.velocity;
  pt.startSize = p.startSize;
  pt.startLifetime = p.startLifetime;
  pt.remainingLifetime = p.startLifetime;
  pt.startColor = p.startColor;
  pt.randomSeed = mSeeds.NextU32();
  mParticles.push_back(pt);
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
  const int n = std::clamp(size, 0, particleCount());
  if (out) std::copy_n(mParticles.begin(), n, out);
  return out ? n : 0;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
  // A null `in` gives n = 0, which clears the list.
  const int n = in ? std::clamp(count, 0, maxParticleCount()) : 0;
  mParticles.assign(in, in + n);
}

void ParticleSystem::SimulateParticles(float dt) {
  if (dt <= 0) return;
  mParticleTime += dt;
  for (Particle& p : mParticles) {
    p.position += p.velocity * dt;
    p.remainingLifetime -= dt;
  }
  // The dead leave before emission, so their places are free again in the same step; newborns come
  // after the move and start unmoved with their full lifetime.
  std::erase_if(mParticles, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!emissionEnabled || rateOverTime <= 0) return;
  // Whole particles now, the fraction carried; never more than the system can hold.
  mEmitCarry = std::min(mEmitCarry + rateOverTime * dt, static_cast<float>(kParticleLimit));
  // At 30 per second and dt 0.05 the carry is 1.5: one particle now, 0.5 kept; the next step
  // reaches 2.0 and emits two.
  const int n = Mathf::ToIntSaturated(mEmitCarry);
  mEmitCarry -= static_cast<float>(n);
  if (n > 0) Emit(n);
}

void ParticleSystem::Update() {
  // The simulation speed scales the live particles too: an effect's time scale 0 stands them still.
  if (mPlaying) SimulateParticles(engine().time().deltaTime * std::max(simulationSpeed, 0.0f));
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
  if (restart) {
    time = 0;
    RestartParticles();
  }
  time += t;
  ++mSimulates;
  // The walk already reaches every depth, so each system is called without children; otherwise a
  // grandchild would advance by t more than once.
  if (withChildren && gameObject()) EachChildSystem(transform(), [&](ParticleSystem& ps) { ps.Simulate(t, false, restart); });
}

void ParticleSystem::Play(bool withChildren) {
  Play();
  if (withChildren && gameObject()) EachChildSystem(transform(), [](ParticleSystem& ps) { ps.Play(); });
}

}  // namespace engine
