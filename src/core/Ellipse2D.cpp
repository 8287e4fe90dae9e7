/*
 * Divides points by the half-axes around the centre, which turns the ellipse into a unit circle,
 * so the tests compare lengths with 1.
 */
#include "core/Ellipse2D.h"

#include <cmath>

#include "core/CircularValue.h"
#include "core/GameUtils.h"
#include "platform/engine/Engine.h"

using engine::Vector2;

namespace {
Vector2 Div(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
Vector2 Normalized(Vector2 v) {
  float m = v.Magnitude();
  return m > 1e-5f ? v / m : Vector2{};
}
}  // namespace

bool Ellipse2D::IsPointInside(Vector2 vPt) const { return Div(vPt - vPos, vExtends).SqrMagnitude() < 1; }

Vector2 Ellipse2D::GetRandomPoint() const {
  engine::Engine* e = engine::Engine::Current();
  Vector2 p = e ? e->random().insideUnitCircle() : Vector2{};
  return Vector2{p.x * vExtends.x, p.y * vExtends.y} + vPos;
}

Vector2 Ellipse2D::GetPointForDegree(int nDeg) const {
  // Wraps first, so -90 acts as 270. The angle is the ellipse's parameter, not the direction seen
  // from the centre.
  float a = RepeatValue(static_cast<float>(nDeg), 360) * 0.017453292f;
  return vPos + Vector2{std::cos(a) * vExtends.x, std::sin(a) * vExtends.y};
}

bool Ellipse2D::CheckCollision(Vector2 vLine1, Vector2 vLine2) const {
  Vector2 a = Div(vLine1 - vPos, vExtends);
  Vector2 b = Div(vLine2 - vPos, vExtends);
  Vector2 d = Normalized(a - b);
  Vector2 n{d.y, -d.x};
  float dist = Vector2::Dot(a, n);
  if (dist < 0) {
    n = -n;
    dist = -dist;
  }
  if (dist >= 1) return false;
  float ca = GameUtils::Vector2Cross(a, n);
  float cb = GameUtils::Vector2Cross(b, n);
  // Opposite signs put the foot of the perpendicular between the ends; otherwise the nearer end
  // decides, also for a zero-length segment.
  if (ca * cb < 0) return true;
  Vector2 nearer = std::fabs(ca) > std::fabs(cb) ? b : a;
  return nearer.SqrMagnitude() < 1;
}
