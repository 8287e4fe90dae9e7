/*
 * Builds a plane as a unit normal n and an offset d, with dot(n, p) + d = 0 for points on it, and
 * answers ray and distance queries from that equation.
 */
#include "platform/engine/Plane.h"

#include <cmath>

namespace engine {

Plane::Plane(Vector3 inNormal, Vector3 point) {
  normal = inNormal.SqrMagnitude() > 0 ? inNormal.Normalized() : Vector3::Up();
  distance = -Vector3::Dot(normal, point);
}

bool Plane::Raycast(const Ray& ray, float* enter) const {
  const float vdot = Vector3::Dot(ray.direction, normal);
  const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
  if (std::fabs(vdot) < 1e-6f) {
    if (enter) *enter = 0;
    return false;
  }
  // A ray from (0, 5, 0) straight down onto the plane y = 0 has vdot -1 and ndot -5, so t is 5.
  const float t = ndot / vdot;
  if (enter) *enter = t;
  return t > 0;
}

float Plane::GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }

}  // namespace engine
