#pragma once
// The immediate-mode GUI layer, headless: once a frame, after the late updates, the engine
// calls OnGUI on every started, active and enabled component that overrides it; texture
// draws made during that pass are recorded for the frame (Engine::guiDraws, cleared when the
// next pass starts) instead of drawn. Positions are screen pixels with the origin at the top
// left and y growing downwards; texture coordinates are parts of the texture, origin bottom
// left. A draw outside the pass is dropped. Main thread only.
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

struct GUIDraw {
  Rect position;
  std::string texture;
  Rect texCoords{0, 0, 1, 1};
};

class GUI {
 public:
  static void DrawTexture(Rect position, std::string_view texture);
  static void DrawTextureWithTexCoords(Rect position, std::string_view texture, Rect texCoords);
};

}  // namespace engine
