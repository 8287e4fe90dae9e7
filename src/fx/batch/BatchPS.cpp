/*
 * Merges the particles of many systems into one: contributors call PushParticles during the frame,
 * which appends to arPtOut, and LateUpdate hands the result to the batch's own system and starts
 * over.
 */
#include "fx/batch/BatchPS.h"

#include <algorithm>

#include "platform/engine/Engine.h"

void BatchPS_Local::Awake() {
  mPS = GetComponent<engine::ParticleSystem>();
  if (!mPS) return;
  arPtOut.resize(static_cast<size_t>(mPS->maxParticleCount()));
  arPtTemp.resize(static_cast<size_t>(std::clamp(nMaxParticlePerBatch, 0, engine::ParticleSystem::kParticleLimit)));
}

void BatchPS_Local::PushParticles(engine::ParticleSystem* ps) {
  if (!ps || arPtOut.empty() || arPtTemp.empty()) return;
  // With 100 slots and 90 taken, a system offering 20 particles gets only 10 in.
  const int room = static_cast<int>(arPtOut.size()) - nCurPtInBatch;
  if (room <= 0) return;
  const int n = ps->GetParticles(arPtTemp.data(), std::min(static_cast<int>(arPtTemp.size()), room));
  const engine::Transform* tr = ps->transform();
  // A system simulating in world space already holds world positions.
  const bool local = ps->space() == engine::ParticleSystem::SimulationSpace::Local;
  for (int i = 0; i < n; ++i) {
    engine::ParticleSystem::Particle& p = arPtTemp[static_cast<size_t>(i)];
    if (local) p.position = tr->TransformPoint(p.position);
    arPtOut[static_cast<size_t>(nCurPtInBatch + i)] = p;
  }
  nCurPtInBatch += n;
}

void BatchPS_Local::LateUpdate() {
  // A count of 0 is passed on as well, which clears last frame's particles.
  if (mPS) mPS->SetParticles(arPtOut.data(), nCurPtInBatch);
  nCurPtInBatch = 0;
}

void BatchPS_World::Release() { engine().Destroy(gameObject()); }
