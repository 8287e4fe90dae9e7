#pragma once
// Particle behaviours that rewrite the live particles of the particle system on their own
// object every frame: EfParticleAttract flies them at a point and removes those that reach
// it, EfParticleWhirl turns them about a centre, EfParticleEmitFromChildren spreads them on
// the line between two points, each particle at its own fixed place by its seed. The first
// two run on the system's own time and skip a frame in which it went back (a restart or a
// loop). One particle buffer per behaviour, grown only with the system's maximum; main
// thread only.
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ParticleSystem.h"

class EfParticleAttract : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> ps;
  std::vector<engine::ParticleSystem::Particle> arPt;
  engine::Handle<engine::GameObject> trAttract;
  float fAttractSpeed = 0;
  float fAttractForce = 0.01f;
  float fRadiusDestroy = 1;
  float fLastTime = 0;

  // One flight step over d seconds of the system's time.
  void Flight(float d);

  static void RegisterFields(engine::ComponentTypeBuilder<EfParticleAttract>& b);

 protected:
  void Awake() override;
  void Update() override;
};

class EfParticleWhirl : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> ps;
  std::vector<engine::ParticleSystem::Particle> arPt;
  engine::Handle<engine::GameObject> trCenter;
  float fWhirlForce = 0.01f;
  float fAttrForce = 0.01f;
  bool bWhirlDir = false;
  float fLastTime = 0;

  void Flight(float d);

  static void RegisterFields(engine::ComponentTypeBuilder<EfParticleWhirl>& b);

 protected:
  void Awake() override;
  void Update() override;
};

class EfParticleEmitFromChildren : public engine::Component {
 public:
  engine::Handle<engine::GameObject> trStart;
  engine::Handle<engine::GameObject> trEnd;
  engine::Handle<engine::ParticleSystem> mPS;
  int nMaxPt = 0;
  std::vector<engine::ParticleSystem::Particle> arP;

  // Puts every live particle at its place on the line.
  void Place();

  static void RegisterFields(engine::ComponentTypeBuilder<EfParticleEmitFromChildren>& b);

 protected:
  void Awake() override;
  void LateUpdate() override { Place(); }
};
