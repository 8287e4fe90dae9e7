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

 protected:
  void Awake() override {
    if (playOnAwake) Play();
  }

 private:
  bool mPlaying = false;
  int mPlays = 0;
  int mEmitted = 0;
  int mEmitCalls = 0;
};

}  // namespace engine
