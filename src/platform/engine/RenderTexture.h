#pragma once
// An off-screen render target, headless: its size, depth-buffer bits, filtering and name are
// kept for the cameras and materials that use it; nothing is drawn. Main thread only.
#include <memory>
#include <string>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class RenderTexture {
 public:
  RenderTexture(int w, int h, int depthBits) : width(w), height(h), depth(depthBits) {}
  static std::shared_ptr<RenderTexture> Create(int w, int h, int depthBits) {
    ++sCreated;
    return std::make_shared<RenderTexture>(w, h, depthBits);
  }
  // Render textures made through Create since start-up.
  static int CreatedCount() { return sCreated; }

  int width;
  int height;
  int depth;
  FilterMode filterMode = FilterMode::Bilinear;
  std::string name;

 private:
  static inline int sCreated = 0;
};

}  // namespace engine
