#pragma once
// A particle system, headless: nothing is simulated or drawn; what was asked of it (plays,
// stops, particles emitted one call at a time) is recorded for tests and logs to read.
// Template type "ParticleSystem" with "playOnAwake". Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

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

  static void RegisterFields(ComponentTypeBuilder<ParticleSystem>& b) { b.Field("playOnAwake", &ParticleSystem::playOnAwake); }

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

 private:
  bool mPlaying = false;
  int mPlays = 0;
  int mEmitted = 0;
  int mEmitCalls = 0;
  int mSimulates = 0;
};

}  // namespace engine
