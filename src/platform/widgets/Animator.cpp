#include "platform/widgets/Animator.h"

namespace widgets {

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  mState = state;
  mLayer = layer;
  mStartTime = normalizedTime;
  ++mPlays;
}

}  // namespace widgets
