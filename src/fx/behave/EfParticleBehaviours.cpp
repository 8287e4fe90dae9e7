/*
 * Reads a system's live particles into a buffer, changes them there and writes them back. Attract
 * and Whirl go through BehaviourParticleGate, which turns the system's clock into a step, and then
 * through Flight, which steers by velocity. EfParticleEmitFromChildren needs no clock: Place sets
 * positions outright from each particle's seed. Awake finds the system in all three, and without
 * one they do nothing.
 */
#include "fx/behave/EfParticleBehaviours.h"

#include "platform/engine/Engine.h"

namespace {

using BehaviourSpace = engine::ParticleSystem::SimulationSpace;

// Grows the buffer to the system's maximum; true when the gate lets a step of `d` run.
bool BehaviourParticleGate(engine::ParticleSystem* ps, std::vector<engine::ParticleSystem::Particle>& buf, float& lastTime,
                  float& d) {
  // The maximum can rise after Awake, and GetParticles is given the buffer's size as its limit.
  // The buffer is never shrunk.
  if (static_cast<int>(buf.size()) < ps->maxParticleCount()) buf.resize(static_cast<size_t>(ps->maxParticleCount()));
  const float t = ps->particleTime();
  d = t - lastTime;
  // Stored even when the step is refused, so only one frame is lost: from 4.9 back to 0.1 gives d
  // = -4.8 and no step, then 0.12 gives 0.02.
  lastTime = t;
  return d > 0;
}

}  // namespace

void EfParticleAttract::RegisterFields(engine::ComponentTypeBuilder<EfParticleAttract>& b) {
  b.Field("trAttract", &EfParticleAttract::trAttract)
      .Field("fAttractSpeed", &EfParticleAttract::fAttractSpeed)
      .Field("fAttractForce", &EfParticleAttract::fAttractForce)
      .Field("fRadiusDestroy", &EfParticleAttract::fRadiusDestroy);
}

void EfParticleAttract::Awake() {
  ps = GetComponent<engine::ParticleSystem>();
  if (ps) arPt.resize(static_cast<size_t>(ps->maxParticleCount()));
}

void EfParticleAttract::Update() {
  if (!ps || !trAttract) return;
  float d = 0;
  // Runs only while enabled, since the engine steps only enabled components.
  if (BehaviourParticleGate(ps.Get(), arPt, fLastTime, d)) Flight(d);
}

void EfParticleAttract::Flight(float d) {
  if (!ps || !trAttract || arPt.empty()) return;
  const int n = ps->GetParticles(arPt.data(), static_cast<int>(arPt.size()));
  engine::Vector3 target = trAttract->transform()->position();
  // Particle positions of a local system are in its own space, so the target has to be too. Speed
  // and radius then count in local units as well.
  if (ps->space() == BehaviourSpace::Local) target = transform()->InverseTransformPoint(target);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    engine::ParticleSystem::Particle p = arPt[static_cast<size_t>(i)];
    const engine::Vector3 v = target - p.position;
    // A speed other than 0 replaces the velocity and heads straight for the target; a speed of 0
    // selects the force, which adds to the velocity and pulls harder with distance.
    if (fAttractSpeed != 0) {
      const float m = v.Magnitude();
      if (fAttractSpeed * d + m < fRadiusDestroy) continue;
      // m is above 0 here unless the radius is 0 or less: a particle on the target stays put.
      p.velocity = m > 0 ? v / m * fAttractSpeed : engine::Vector3();
    } else {
      if (v.SqrMagnitude() < fRadiusDestroy * fRadiusDestroy) continue;
      p.velocity += v * fAttractForce * d;
    }
    // Closes the gaps left by removed particles. kept never passes i, so no unread particle is
    // overwritten.
    arPt[static_cast<size_t>(kept++)] = p;
  }
  // Writing back only the first kept particles is what removes the others.
  ps->SetParticles(arPt.data(), kept);
}

void EfParticleWhirl::RegisterFields(engine::ComponentTypeBuilder<EfParticleWhirl>& b) {
  b.Field("trCenter", &EfParticleWhirl::trCenter)
      .Field("fWhirlForce", &EfParticleWhirl::fWhirlForce)
      .Field("fAttrForce", &EfParticleWhirl::fAttrForce)
      .Field("bWhirlDir", &EfParticleWhirl::bWhirlDir);
}

void EfParticleWhirl::Awake() {
  ps = GetComponent<engine::ParticleSystem>();
  if (ps) arPt.resize(static_cast<size_t>(ps->maxParticleCount()));
}

void EfParticleWhirl::Update() {
  if (!ps || !trCenter) return;
  float d = 0;
  if (BehaviourParticleGate(ps.Get(), arPt, fLastTime, d)) Flight(d);
}

void EfParticleWhirl::Flight(float d) {
  if (!ps || !trCenter || arPt.empty()) return;
  engine::Vector3 centre = trCenter->transform()->position();
  switch (ps->space()) {
    case BehaviourSpace::World: break;
    case BehaviourSpace::Local: centre = transform()->InverseTransformPoint(centre); break;
    // In any other space the centre is not converted, so the particles are left untouched.
    default: return;
  }
  const int n = ps->GetParticles(arPt.data(), static_cast<int>(arPt.size()));
  for (int i = 0; i < n; ++i) {
    engine::ParticleSystem::Particle& p = arPt[static_cast<size_t>(i)];
    const engine::Vector3 v = centre - p.position;
    // bWhirlDir flips the sign of the x and z parts, which reverses the turn about the vertical
    // axis.
    const engine::Vector3 tangent = bWhirlDir ? engine::Vector3(v.z, v.y, -v.x) : engine::Vector3(-v.z, v.y, v.x);
    p.velocity += tangent * fWhirlForce * d;
    p.velocity += v * fAttrForce * d;
  }
  ps->SetParticles(arPt.data(), n);
}

void EfParticleEmitFromChildren::RegisterFields(engine::ComponentTypeBuilder<EfParticleEmitFromChildren>& b) {
  b.Field("trStart", &EfParticleEmitFromChildren::trStart).Field("trEnd", &EfParticleEmitFromChildren::trEnd);
}

void EfParticleEmitFromChildren::Awake() {
  mPS = GetComponent<engine::ParticleSystem>();
  if (!mPS) return;
  // Read once here: unlike the buffers of the other two behaviours, this one keeps its first size.
  nMaxPt = mPS->maxParticleCount();
  if (nMaxPt > 0) arP.resize(static_cast<size_t>(nMaxPt));
}

void EfParticleEmitFromChildren::Place() {
  if (!mPS || arP.empty() || nMaxPt < 1 || !trStart || !trEnd) return;
  const engine::Vector3 a = trStart->transform()->position();
  const engine::Vector3 b = trEnd->transform()->position();
  const int n = mPS->GetParticles(arP.data(), static_cast<int>(arP.size()));
  for (int i = 0; i < n; ++i) {
    engine::ParticleSystem::Particle& p = arP[static_cast<size_t>(i)];
    // Scales the seed to a share of the line from 0 to about 1: seed 2147483648 gives about 0.5,
    // the midpoint. The seed stays the same, so the particle keeps its share while the end points
    // move.
    p.position = a + (b - a) * (static_cast<float>(p.randomSeed) * 2.3283e-10f);
  }
  mPS->SetParticles(arP.data(), n);
}
