#pragma once
// The shared particle batches. A local batch (BatchPS_Local) takes, every frame, the
// particles that the sub-systems of effect instances hand it in world coordinates and makes
// them the particles of its own system, which draws them all; a frame without contributions
// leaves it empty, and what exceeds its system's maximum in one frame is dropped. A world
// batch (BatchPS_World) only holds the system that emitters emit into. Made by BatchPSMgr;
// main thread only.
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ParticleSystem.h"

class BatchPS_Base : public engine::Component {
 public:
  // Called when the batch manager forgets the batch.
  virtual void Release() {}
};

class BatchPS_Local : public BatchPS_Base {
 public:
  int nMaxParticlePerBatch = 20;
  engine::Handle<engine::ParticleSystem> mPS;
  std::vector<engine::ParticleSystem::Particle> arPtOut;
  int nCurPtInBatch = 0;
  std::vector<engine::ParticleSystem::Particle> arPtTemp;

  // Adds a system's current particles (at most nMaxParticlePerBatch) at their world positions
  // (a local-space system's carried by its transform).
  void PushParticles(engine::ParticleSystem* ps);
  // Local batches go with the scene.
  void Release() override {}

  static void RegisterFields(engine::ComponentTypeBuilder<BatchPS_Local>& b) {
    b.Field("nMaxParticlePerBatch", &BatchPS_Local::nMaxParticlePerBatch);
  }

 protected:
  void Awake() override;
  void LateUpdate() override;
};

class BatchPS_World : public BatchPS_Base {
 public:
  engine::Handle<engine::ParticleSystem> mPS;
  void Release() override;

  static void RegisterFields(engine::ComponentTypeBuilder<BatchPS_World>& b) { b.Field("mPS", &BatchPS_World::mPS); }
};
