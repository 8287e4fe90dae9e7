#pragma once
// A particle system, headless: nothing is simulated or drawn; what was asked of it (plays,
// stops, particles emitted one call at a time) is recorded for tests and logs to read.
// Template type "ParticleSystem" with "playOnAwake". Main thread only.
//
// Live particles: each has a position, velocity, start size, colour and lifetime, its
// remaining life and a 32-bit random seed fixed at birth. While playing, every frame the
// system's time advances by the frame time, particles move by their velocity, age and die,
// and emission adds `rateOverTime` particles per second (fractions carried over); the count
// never exceeds `maxParticles`. Positions are in the system's local space, or in world
// space when it simulates in world space. Seeds come from the system's own generator, never
// from the engine's shared one, so particles change no fight's random sequence.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  bool playOnAwake = false;

  void Play() { mPlaying = true; ++mPlays; }
  void Stop() { mPlaying = false; }
  bool isPlaying() const { return mPlaying; }
  // Emits `count` particles at once, playing or not; a count below 1 emits nothing.
  void Emit(int count);

  int playCount() const { return mPlays; }
  // Particles emitted since creation, and the Emit calls that emitted any.
  int emittedCount() const { return mEmitted; }
  int emitCalls() const { return mEmitCalls; }

  // ---- Live particles, maximum, simulation space and emission.
  enum class SimulationSpace { Local = 0, World = 1, Custom = 2 };
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startSize = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
    Color startColor;
    uint32_t randomSeed = 0;
  };
  // Values of one emitted particle; its seed is drawn by the system.
  struct EmitParams {
    Vector3 position;
    Vector3 velocity;
    float startSize = 1;
    float startLifetime = 1;
    Color startColor;
  };
  int maxParticles = 1000;
  // The most particles any system holds, whatever its template asks.
  static constexpr int kParticleLimit = 100000;
  int maxParticleCount() const { return maxParticles < 0 ? 0 : (maxParticles > kParticleLimit ? kParticleLimit : maxParticles); }
  int simulationSpace = 0;  // SimulationSpace
  bool emissionEnabled = true;
  float rateOverTime = 0;   // particles per second while playing
  float startLifetime = 1;  // of particles the system emits itself
  float particleTime() const { return mParticleTime; }
  SimulationSpace space() const { return static_cast<SimulationSpace>(simulationSpace); }
  int particleCount() const { return static_cast<int>(mParticles.size()); }
  // Copies up to `size` live particles into `out`; gives how many.
  int GetParticles(Particle* out, int size) const;
  // The first `count` entries become the live particles (at most `maxParticles`).
  void SetParticles(const Particle* in, int count);
  // Emits `count` particles with these values (one each), playing or not.
  void Emit(const EmitParams& p, int count);
  // Moves, ages and emits over `dt`; the engine does it each frame while the system plays.
  void SimulateParticles(float dt);
  // Back to time 0 without particles.
  void RestartParticles() {
    mParticles.clear();
    mParticleTime = 0;
    mEmitCarry = 0;
  }

  static void RegisterFields(ComponentTypeBuilder<ParticleSystem>& b) {
    b.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime);
  }

  // ---- playback time, simulation and speed, driven by effects that keep their own clock.
  // Playback time in seconds; Simulate advances it (restart: from 0) by t × 1, whatever the
  // speed, as a pre-warm does; with children the particle systems below do the same.
  float time = 0;
  // The main module's simulation speed; 0 stands still.
  float simulationSpeed = 1;
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Plays this system and, with children, every particle system below it.
  void Play(bool withChildren);
  int simulateCount() const { return mSimulates; }

 protected:
  void Awake() override {
    if (playOnAwake) Play();
  }
  void Update() override;

 private:
  bool mPlaying = false;
  int mPlays = 0;
  int mEmitted = 0;
  int mEmitCalls = 0;
  std::vector<Particle> mParticles;
  float mParticleTime = 0;
  float mEmitCarry = 0;
  Random mSeeds{0x5eed};
  void AddParticle(const EmitParams& p);
  int mSimulates = 0;
};

}  // namespace engine
