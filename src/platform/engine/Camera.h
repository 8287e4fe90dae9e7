#pragma once
// A perspective scene camera: vertical field of view, clip planes and a viewport rectangle
// (normalised; the pixel rectangle follows the configured screen size, Application's
// screenWidth/screenHeight). Projects world points to viewport and screen points and casts
// rays through them; the view looks along the object's forward (+z), up +y, screen origin
// bottom-left. Scale of the camera object plays no part. Template type "Camera".
// Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RenderTexture.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Engine;

// The rotation whose forward is `forward` and whose up is as close to `up` as it can be;
// identity for a zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};   // viewport in parts of the screen
  int cullingMask = -1;    // the layers it renders, one bit per layer (all by default)

  Rect pixelRect() const;
  // Takes a pixel rectangle of the present screen.
  void SetPixelRect(Rect px);
  float aspect() const;

  // x, y in viewport parts (0..1 across the rectangle), z the depth in front of the camera.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // x, y in screen pixels, z the depth in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // From the near plane through the point, unit direction.
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  // Turns the camera object to look at a world point.
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());

  // Whether the camera renders that layer (0-31).
  bool RendersLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
  // The first camera of an active object that renders the layer; none when none does.
  static Camera* FindForLayer(const Engine& eng, int layer);

  static void RegisterFields(ComponentTypeBuilder<Camera>& b);

  // ---- render targets and the pre-render hook ----
  // Where the camera draws: null, the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  // Runs just before the camera renders, in the engine's render pass at the end of every
  // frame in which its object is active and it is enabled; in the order they were added.
  // Gives an id for RemovePreRender.
  int AddPreRender(std::function<void()> fn);
  void RemovePreRender(int id);
  // Frames this camera rendered, and of them those into a target texture.
  int renderedFrames() const { return mRendered; }
  int renderedToTexture() const { return mRenderedToTexture; }
  // The engine's render pass: every camera with a pre-render hook, in the order of its first hook.
  static void RenderPass(Engine& eng);

 private:
  struct PreRenderHook {
    int id;
    std::function<void()> fn;
  };
  std::vector<PreRenderHook> mPreRender;
  int mNextPreRenderId = 1;
  int mRendered = 0;
  int mRenderedToTexture = 0;
};

}  // namespace engine
