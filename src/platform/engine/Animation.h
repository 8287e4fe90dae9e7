#pragma once
// Legacy animation: a component holding clips as named states, each with its own speed,
// time and weight. Playing sets one state's weight to 1 at once; a cross-fade moves the
// weights toward the target over the fade length, in scaled frame time.
// A state's time advances by speed × frame time while it is enabled, so speed 0 leaves
// the time to whoever sets it (hand-driven acts). A state's enabled flag is the animation's
// to set (Play, CrossFade, Stop, the end of a fade): the frame visits only the states it
// enabled. Headless: nothing is sampled, the state is what tests read. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Component.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1.0f;     // seconds
  float frameRate = 30.0f;
};

struct AnimationState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1.0f;
  float time = 0.0f;
  float weight = 0.0f;
  bool enabled = false;  // set by the animation only (see above)
  float length() const { return clip ? clip->length : 0.0f; }
  float frameRate() const { return clip ? clip->frameRate : 0.0f; }
  // Weight the state fades to and the rate (weight per second) it fades at; 0: no fade.
  float fadeTarget = 0.0f;
  float fadeRate = 0.0f;
};

class Animation : public Component {
 public:
  // Adds (or replaces) the state `newName` playing `clip`.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string newName);
  int GetClipCount() const { return static_cast<int>(mStates.size()); }
  // The state found last is asked first: a character asks for its playing state every frame.
  AnimationState* GetState(std::string_view name);
  const std::vector<std::unique_ptr<AnimationState>>& States() const { return mStates; }

  // Plays the state at full weight, stopping the others; false when there is no such state.
  bool Play(std::string_view name);
  // Fades the state in and every other one out over `fadeLength` seconds.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  bool IsPlaying(std::string_view name) const;
  void Stop();
  // The last state asked for by Play or CrossFade, and the fade length of that call (0 for Play).
  const std::string& lastPlayed() const { return mLastPlayed; }
  float lastFadeLength() const { return mLastFade; }

  // Template form: clip names with their lengths and frame rates (missing entries: 1 s, 30).
  std::vector<std::string> clips;
  std::vector<float> clipLengths;
  std::vector<float> clipFrameRates;
  static void RegisterFields(ComponentTypeBuilder<Animation>& b) {
    b.Field("clips", &Animation::clips)
        .Field("clipLengths", &Animation::clipLengths)
        .Field("clipFrameRates", &Animation::clipFrameRates);
  }

  // Advances times and fades by `dt` seconds (also run by the engine each frame).
  void Sample(float dt);

  // ---- rewinding, for effects that drive the states' times themselves.
  // Every state's time goes back to 0.
  void Rewind() {
    for (auto& s : mStates) s->time = 0;
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<std::unique_ptr<AnimationState>> mStates;
  // Every enabled state, and perhaps some that were disabled since (dropped by the next
  // Sample): the frame reads only these instead of every clip's state.
  std::vector<AnimationState*> mEnabled;
  size_t mFound = 0;  // index of the state GetState found last
  std::string mLastPlayed;
  float mLastFade = 0.0f;

  // ---- pose sampling, for frozen copies of a model (after-images).
 public:
  // One state's contribution to the last sampled pose.
  struct SampledState {
    std::string name;
    float time = 0;
    float weight = 0;
  };
  // The clip behind a state; null when there is no such state.
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  // Gives the state named like `from` every value of `from`, its enabled flag too; nothing
  // without such a state.
  void CopyState(const AnimationState& from);
  // Removes the state of that name; false when there is none.
  bool RemoveClip(std::string_view name);
  // Poses the model once from the enabled states' current times and weights, without
  // advancing them: headless, the pose is the list of contributing states.
  void SamplePose();
  const std::vector<SampledState>& sampledPose() const { return mSampledPose; }
  // Plays the state, holds it still (speed 0) at `time` seconds and samples it once; false
  // when there is no such state.
  bool HoldPose(std::string_view name, float time);

 private:
  std::vector<SampledState> mSampledPose;
};

}  // namespace engine
