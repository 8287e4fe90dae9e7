/*
 * Plays named clips by keeping one state per clip name and moving the time and blend weight of the
 * enabled ones. Play and CrossFade enable states and wake the frame step, Update advances them
 * through Sample, and the step goes to sleep once none is listed. mEnabled holds plain pointers to
 * states owned by mStates, so a state that gets enabled must be entered there and a removed one
 * taken out.
 */
#include "platform/engine/Animation.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameText.h"

namespace engine {

void Animation::Awake() {
  for (size_t i = 0; i < clips.size(); ++i) {
    auto c = std::make_shared<AnimationClip>();
    c->name = clips[i];
    if (i < clipLengths.size()) c->length = clipLengths[i];
    if (i < clipFrameRates.size()) c->frameRate = clipFrameRates[i];
    AddClip(c, c->name);
  }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string newName) {
  if (!clip) return;
  if (AnimationState* s = GetState(newName)) {
    // A known name keeps its state, with time, weight and enabled flag, and only swaps the clip.
    s->clip = std::move(clip);
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name = std::move(newName);
  s->clip = std::move(clip);
  mStates.push_back(std::move(s));
}

AnimationState* Animation::GetState(std::string_view name) {
  // The remembered index is only a hint: after RemoveClip it may lie past the end or on another
  // state, so range and name are both tested.
  if (mFound < mStates.size() && SameText(mStates[mFound]->name, name)) return mStates[mFound].get();
  for (size_t i = 0; i < mStates.size(); ++i)
    if (SameText(mStates[i]->name, name)) {
      mFound = i;
      return mStates[i].get();
    }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  // The target is reset along with the rest, so playing a name that already runs restarts it from
  // time 0.
  for (auto& s : mStates) {
    s->enabled = false;
    s->weight = 0;
    s->fadeRate = 0;
  }
  target->enabled = true;
  mEnabled.assign(1, target);
  WakeUpdate();
  target->weight = 1;
  target->time = 0;
  mLastPlayed = target->name;
  mLastFade = 0;
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  if (fadeLength <= 0) return Play(name);
  // A fade of 0.5 s gives a rate of 2 per second, so a frame of 0.1 s moves the weight by 0.2.
  const float rate = 1.0f / fadeLength;
  for (auto& s : mStates) {
    if (s.get() == target) continue;
    if (s->enabled) {
      s->fadeTarget = 0;
      s->fadeRate = rate;
    }
  }
  // A target that is still enabled, for example one fading out, keeps its weight and time and just
  // turns around; only a stopped one starts from 0.
  if (!target->enabled) {
    target->enabled = true;
    // A state that faded out in the last Sample is disabled but stays listed until the next one; a
    // second entry would advance it twice per frame.
    if (std::find(mEnabled.begin(), mEnabled.end(), target) == mEnabled.end()) mEnabled.push_back(target);
    WakeUpdate();
    target->weight = 0;
    target->time = 0;
  }
  target->fadeTarget = 1;
  target->fadeRate = rate;
  mLastPlayed = target->name;
  mLastFade = fadeLength;
  return true;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (auto& s : mStates)
    if (s->name == name) return s->enabled;
  return false;
}

void Animation::Stop() {
  for (auto& s : mStates) {
    s->enabled = false;
    s->weight = 0;
    s->fadeRate = 0;
  }
  mEnabled.clear();
}

void Animation::Sample(float dt) {
  // Only enabled states advance, each by itself, so the list's order does not matter.
  std::erase_if(mEnabled, [](const AnimationState* s) { return !s->enabled; });
  for (AnimationState* s : mEnabled) {
    s->time += s->speed * dt;
    if (s->fadeRate > 0) {
      const float step = s->fadeRate * dt;
      if (s->weight < s->fadeTarget) s->weight = std::min(s->fadeTarget, s->weight + step);
      else s->weight = std::max(s->fadeTarget, s->weight - step);
      // The min and max above land exactly on the target, so comparing the floats for equality
      // works.
      if (s->weight == s->fadeTarget) {
        s->fadeRate = 0;
        if (s->weight <= 0) s->enabled = false;
      }
    }
  }
}

void Animation::Update() {
  Sample(engine().time().deltaTime);
  // No state plays: the frame step has nothing to advance until one is played again.
  if (mEnabled.empty()) SleepUpdate();
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
  for (auto& s : mStates)
    if (s->name == name) return s->clip;
  return nullptr;
}

void Animation::CopyState(const AnimationState& from) {
  AnimationState* s = GetState(from.name);
  if (!s) return;
  *s = from;
  // A copy that turns the state off leaves its pointer in mEnabled, where the next Sample drops
  // it.
  if (s->enabled && std::find(mEnabled.begin(), mEnabled.end(), s) == mEnabled.end()) {
    mEnabled.push_back(s);
    WakeUpdate();
  }
}

bool Animation::RemoveClip(std::string_view name) {
  auto it = std::find_if(mStates.begin(), mStates.end(), [&](const auto& s) { return s->name == name; });
  if (it == mStates.end()) return false;
  if (mLastPlayed == name) mLastPlayed.clear();
  // Has to come before the state is erased from mStates, which destroys it; a pointer left behind
  // would dangle in the next Sample.
  std::erase(mEnabled, it->get());
  mStates.erase(it);
  return true;
}

void Animation::SamplePose() {
  mSampledPose.clear();
  for (auto& s : mStates)
    if (s->enabled && s->weight > 0) mSampledPose.push_back(SampledState{s->name, s->time, s->weight});
}

bool Animation::HoldPose(std::string_view name, float time) {
  if (!Play(name)) return false;
  AnimationState* s = GetState(name);
  // With speed 0 Sample adds nothing to the time, so the state stays enabled at full weight on one
  // pose. The time is set after Play, which puts it back to 0.
  s->speed = 0;
  s->time = time;
  SamplePose();
  return true;
}

}  // namespace engine
