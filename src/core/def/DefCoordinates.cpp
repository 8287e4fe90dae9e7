/*
 * Copies points component by component between records and engine vectors, and tests points
 * against the coordinate bound.
 */
#include "core/def/DefCoordinates.h"

#include <cmath>

namespace Def {

Coordinates Convert(const engine::Vector3& v) {
  Coordinates c;
  c.set_x(v.x);
  c.set_y(v.y);
  c.set_z(v.z);
  return c;
}

engine::Vector3 Convert(const Coordinates& c) {
  return {c.x(), c.y(), c.z()};
}

namespace {
// NaN fails the comparison too.
bool Within(float f) { return std::fabs(f) <= kMaxCoordinate; }
}  // namespace

// The bound is inclusive, so -1000000 passes; one infinite or NaN component rejects the point.
bool IsPlace(const Coordinates& c) { return Within(c.x()) && Within(c.y()) && Within(c.z()); }
bool IsPlace(const engine::Vector3& v) { return Within(v.x) && Within(v.y) && Within(v.z); }

}  // namespace Def
