#pragma once
// A state-only animator: it draws nothing and only remembers which state was played on
// which layer, from which normalised time, and how many plays there were. Namespace
// `widgets`; template type "widgets.Animator". Main thread.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace widgets {

class Animator : public engine::Component {
 public:
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  const std::string& currentState() const { return mState; }
  int currentLayer() const { return mLayer; }
  float startTime() const { return mStartTime; }
  int playCount() const { return mPlays; }

  static void RegisterFields(engine::ComponentTypeBuilder<Animator>& b) { (void)b; }

 private:
  std::string mState;
  int mLayer = 0;
  float mStartTime = 0;
  int mPlays = 0;
};

}  // namespace widgets
