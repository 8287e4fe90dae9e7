#pragma once
// An animator driven by state name, headless: it keeps its controller's name, the state it
// was last told to play and whether playback is stopped; tests read them. Rebind forgets the
// state being played. Template type "Animator" (field "controller"). Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AnimatorController.h"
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

  // ---- controllers from resources.
  // The animator's own copy of its controller; null until one is given.
  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  // Takes a copy of `c`, names it in `controller` and plays its default state from its start;
  // null drops the controller and the state being played.
  void SetController(const std::shared_ptr<const AnimatorController>& c);
  // Whether the controller has that state; false without a controller.
  bool HasState(std::string_view state) const;

 private:
  std::string sPlaying;
  bool bPlaying = false;
};

}  // namespace engine
