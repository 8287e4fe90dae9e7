/*
 * Turns the chosen UI height into a uniform local scale of 2 / height, so a height of 640 spans 2
 * parent units, reapplied every frame.
 */
#include "platform/widgets/Root.h"

#include "platform/engine/Engine.h"

namespace widgets {

void Root::SetManualHeight(int h) {
  mManualHeight = h > 0 ? h : 1;
  ApplyScale();
}

float Root::pixelSizeAdjustment() const {
  int h = engine().app().screenHeight;
  return h > 0 ? static_cast<float>(mManualHeight) / static_cast<float>(h) : 1.0f;
}

void Root::ApplyScale() {
  float s = mManualHeight > 0 ? 2.0f / static_cast<float>(mManualHeight) : 1.0f;
  transform()->SetLocalScale({s, s, s});
}

}  // namespace widgets
