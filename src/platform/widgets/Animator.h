#pragma once
// A state-only animator: it draws nothing and only remembers which state was played on
// which layer, from which normalised time, and how many plays there were. Events set on the
// template run at their time (seconds of scaled frame time after the play began): each sends
// its function name by message to the animator's object, once per play, in time order,
// from the animator's frame step. A new play restarts the events. Namespace `widgets`;
// template type "widgets.Animator" with "events": [{"state": s, "time": t, "function": f}].
// Main thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace widgets {

class Animator : public engine::Component {
 public:
  struct Event {
    std::string state;
    float time = 0;
    std::string function;
  };

  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  const std::string& currentState() const { return mState; }
  int currentLayer() const { return mLayer; }
  float startTime() const { return mStartTime; }
  int playCount() const { return mPlays; }
  // Seconds since the current state began playing.
  float stateTime() const { return mElapsed; }
  // Playback speed: state time (and so its events) runs at this multiple of frame time.
  float speed() const { return mSpeed; }
  void SetSpeed(float s) { mSpeed = s; }
  void AddEvent(Event e);
  const std::vector<Event>& events() const { return mEvents; }

  static void RegisterFields(engine::ComponentTypeBuilder<Animator>& b) { b.Field("events", &Animator::mEvents); }
  // Back to the default state: no state playing, its events not due; the play count stays.
  void Rebind();

 protected:
  void Update() override;

 private:
  std::string mState;
  int mLayer = 0;
  float mStartTime = 0;
  int mPlays = 0;
  float mElapsed = 0;
  float mSpeed = 1;
  std::vector<Event> mEvents;
  std::vector<bool> mFired;  // per event, for the current play
};

}  // namespace widgets

namespace engine::fields {
template <>
widgets::Animator::Event Read<widgets::Animator::Event>(const nlohmann::json& j, const ObjectLookup& find);
}
