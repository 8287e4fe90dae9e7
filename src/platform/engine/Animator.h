#pragma once
// An animator driven by state name, headless: it keeps its controller's name, the state it
// was last told to play and whether playback is stopped; tests read them. Rebind forgets the
// state being played. Template type "Animator" (field "controller"). Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

class Animator : public Component {
 public:
  void Play(const std::string& state) {
    sPlaying = state;
    bPlaying = true;
    ++nPlays;
  }
  void StopPlayback() { bPlaying = false; }
  void Rebind() { sPlaying.clear(); }
  bool IsPlaying() const { return bPlaying; }
  const std::string& playing() const { return sPlaying; }

  std::string controller;
  int nPlays = 0;

  // ---- playback speed, root motion and replaying a layer's state, for effects' own clocks.
  float speed = 1;
  bool applyRootMotion = false;
  // The state of a layer that plays now (headless: one layer, 0), and its normalised time
  // at the last Play with a time.
  const std::string& CurrentStateName(int /*layer*/) const { return sPlaying; }
  float normalizedTime = 0;
  void Play(const std::string& state, int /*layer*/, float fNormalizedTime) {
    Play(state);
    normalizedTime = fNormalizedTime;
  }

  static void RegisterFields(ComponentTypeBuilder<Animator>& b) { b.Field("controller", &Animator::controller); }

 private:
  std::string sPlaying;
  bool bPlaying = false;
};

}  // namespace engine
