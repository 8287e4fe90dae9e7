/*
 * Converts points between world, viewport and screen space for a perspective camera, and runs the
 * pre-render hooks. The screen conversions go through the viewport ones, and both take their
 * aspect from pixelRect, which is worked out from the current screen size on each call. Hooked
 * cameras sit in one list shared by all engines: AddPreRender fills it, and RenderPass prunes it
 * and then walks it for a single engine.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return Quaternion::Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r.SqrMagnitude() == 0) r = Vector3::Cross(Vector3::Forward(), f).Normalized();  // looking straight up/down
  // Reached when forward lies along z and `up` is parallel to it or zero, so that neither cross
  // product gives a direction.
  if (r.SqrMagnitude() == 0) r = Vector3::Right();
  const Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. Otherwise
  // the largest diagonal element picks the largest of x, y and z, which keeps the divisor s well
  // away from zero. With no rotation tr = 3, s = 4 and q = (0, 0, 0, 1).
  const float tr = m00 + m11 + m22;
  Quaternion q;
  if (tr > 0) {
    const float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  const float n = std::sqrt(Quaternion::Dot(q, q));
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Rect Camera::pixelRect() const {
  const Application& a = engine().app();
  const float w = static_cast<float>(a.screenWidth), h = static_cast<float>(a.screenHeight);
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Stores fractions, so the viewport scales with later screen sizes: x = 320 on a 1280 wide screen
// is kept as 0.25. A screen size of zero counts as 1 to avoid dividing by zero.
void Camera::SetPixelRect(Rect px) {
  const Application& a = engine().app();
  const float w = a.screenWidth > 0 ? static_cast<float>(a.screenWidth) : 1.0f;
  const float h = a.screenHeight > 0 ? static_cast<float>(a.screenHeight) : 1.0f;
  rect = {px.x / w, px.y / h, px.width / w, px.height / h};
}

float Camera::aspect() const {
  const Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform* tr = transform();
  const Vector3 local = tr->rotation().Inverse() * (world - tr->position());
  const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // A point in the camera's own plane has no projection; it reports the viewport centre with its
  // depth.
  if (std::fabs(local.z) < 1e-12f || t <= 0) return {0.5f, 0.5f, local.z};
  // With a 90 degree view t = 1, so local y = 5 at depth 10 gives ny = 0.5 and viewport y = 0.75.
  // Behind the camera z is negative and mirrors x and y, so callers must check z before using
  // them.
  const float ny = local.y / (local.z * t);
  const float nx = local.x / (local.z * t * aspect());
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  const Transform* tr = transform();
  const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // The inverse of the projection, taken at depth 1; scaling by nearClipPlane therefore puts the
  // ray's origin exactly on the near plane.
  const Vector3 local{(viewport.x * 2 - 1) * t * aspect(), (viewport.y * 2 - 1) * t, 1};
  const Quaternion q = tr->rotation();
  return Ray{tr->position() + q * (local * nearClipPlane), (q * local).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Rect p = pixelRect();
  const float w = p.width > 0 ? p.width : 1.0f, h = p.height > 0 ? p.height : 1.0f;
  return ViewportPointToRay({(screen.x - p.x) / w, (screen.y - p.y) / h});
}

void Camera::LookAt(Vector3 target, Vector3 up) {
  Transform* tr = transform();
  tr->SetRotation(LookRotation(target - tr->position(), up));
}

void Camera::RegisterFields(ComponentTypeBuilder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine

namespace engine {
Camera* Camera::FindForLayer(const Engine& eng, int layer) {
  for (Camera* c : eng.FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->activeInHierarchy() && c->RendersLayer(layer)) return c;
  return nullptr;
}

namespace {
// Cameras that asked for the render pass; destroyed ones read as missing and are dropped.
std::vector<Handle<Camera>>& HookedCameras() {
  static std::vector<Handle<Camera>> list;
  return list;
}
}  // namespace

int Camera::AddPreRender(std::function<void()> fn) {
  auto& list = HookedCameras();
  // One entry per camera however many hooks it has, or RenderPass would run them all several times
  // a frame.
  if (std::none_of(list.begin(), list.end(), [this](const Handle<Camera>& h) { return h == this; }))
    list.emplace_back(this);
  mPreRender.push_back(PreRenderHook{mNextPreRenderId, std::move(fn)});
  return mNextPreRenderId++;
}

void Camera::RemovePreRender(int id) {
  std::erase_if(mPreRender, [id](const PreRenderHook& h) { return h.id == id; });
}

void Camera::RenderPass(Engine& eng) {
  auto& list = HookedCameras();
  // Pruned before the walk starts, since erasing during it would shift the indices.
  std::erase_if(list, [](const Handle<Camera>& h) { return !h; });
  // A hook may add cameras: walk by index over what was there at the start.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Camera* c = list[i].Get();
    if (!c || &c->engine() != &eng || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    // The size is read again each turn, so a hook added by a running hook still runs in this pass.
    for (size_t k = 0; k < c->mPreRender.size(); ++k) {
      std::function<void()> fn = c->mPreRender[k].fn;  // a hook may remove itself
      if (fn) fn();
      // The hook may have destroyed the camera, after which `c` must not be touched; the handle is
      // looked up in the list again because an added camera may have reallocated it.
      if (!list[i]) break;
    }
    if (!list[i]) continue;
    ++c->mRendered;
    if (c->targetTexture) ++c->mRenderedToTexture;
  }
}

}  // namespace engine
