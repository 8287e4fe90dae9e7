#pragma once
// An infinite plane (unit normal, signed distance from the origin) and the ray test on it,
// for rays cast from a camera onto a ground plane.
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

namespace engine {

struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;
  Plane() = default;
  // Through `point` facing `inNormal` (normalised; a zero normal gives the up direction).
  Plane(Vector3 inNormal, Vector3 point);
  // Distance along the ray to the plane; false when the ray is parallel to it or points away.
  bool Raycast(const Ray& ray, float* enter) const;
  float GetDistanceToPoint(Vector3 p) const;
};

}  // namespace engine
