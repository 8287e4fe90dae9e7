/*
 * Evaluates both curve types as cubic Hermite segments whose tangents come from the neighbouring
 * points. The two GetPoint methods share CurveAt, which picks the segment from a clamped position;
 * GetSplinePoint finds its segment from the keys' w values instead. PushFront stores nothing until
 * SetPointNumMax has made the slots.
 */
#include "core/Spline.h"

#include <cmath>

using engine::Vector3;

namespace {

Vector3 Hermite(Vector3 p0, Vector3 p1, Vector3 m0, Vector3 m1, float s) {
  float s2 = s * s;
  float s3 = s2 * s;
  Vector3 r = p0 * (2 * s3 - 3 * s2 + 1);
  r += p1 * (3 * s2 - 2 * s3);
  r += m0 * (s3 - 2 * s2 + s);
  r += m1 * (s3 - s2);
  return r;
}

// The curve over n points read through `at`, tangents scaled by `k`.
template <class At>
Vector3 CurveAt(int n, At at, float fLinePos, float k) {
  if (n <= 0) return {};
  float t = fLinePos;
  if (!(t > 0)) t = 0;  // also NaN
  if (t > static_cast<float>(n - 1)) t = static_cast<float>(n - 1);
  int i = static_cast<int>(std::floor(t));
  // The last point starts no segment; returning here keeps at(i + 1) inside the points and also
  // covers n = 1.
  if (i >= n - 1) return at(n - 1);
  Vector3 p0 = at(i), p1 = at(i + 1);
  // An end point has no outer neighbour and stands in for it, so its tangent becomes (p1 - p0) *
  // k.
  Vector3 prev = i == 0 ? p0 : at(i - 1);
  Vector3 next = i + 1 == n - 1 ? p1 : at(i + 2);
  return Hermite(p0, p1, (p1 - prev) * k, (next - p0) * k, t - static_cast<float>(i));
}

Vector3 Pos(const SplineKeyPoint& p) { return {p.x, p.y, p.z}; }

}  // namespace

void Spline::AddPoint(Vector3 pos) {
  if (!lstPos) lstPos = std::make_shared<std::vector<Vector3>>();
  lstPos->push_back(pos);
}

Vector3 Spline::GetPoint(float fLinePos) const {
  if (!lstPos) return {};
  const auto& pts = *lstPos;
  return CurveAt(static_cast<int>(pts.size()), [&](int i) { return pts[static_cast<size_t>(i)]; }, fLinePos, 0.5f);
}

Vector3 Spline::GetSplinePoint(std::span<const SplineKeyPoint> arPt, float w) {
  if (arPt.empty()) return {};
  // The strict comparison leaves arPt[k - 1].w <= w < arPt[k].w, so the division for s cannot be
  // by zero, even with equal keys. With keys 0, 1, 3 and w = 2, k is 2 and s is 0.5. A NaN w gives
  // the last point.
  size_t k = 0;
  while (k < arPt.size() && !(arPt[k].w > w)) ++k;
  if (k == 0) return Pos(arPt.front());
  if (k == arPt.size()) return Pos(arPt.back());
  Vector3 prev = Pos(arPt[k - 1]), cur = Pos(arPt[k]);
  Vector3 prev2 = k == 1 ? prev : Pos(arPt[k - 2]);
  Vector3 next = k + 1 == arPt.size() ? cur : Pos(arPt[k + 1]);
  float s = (w - arPt[k - 1].w) / (arPt[k].w - arPt[k - 1].w);
  return Hermite(prev, cur, (cur - prev2) * 0.5f, (next - prev) * 0.5f, s);
}

void SplineDyn::SetPointNumMax(int n) {
  PointNumMax = n;
  arPos.emplace(static_cast<size_t>(n > 0 ? n : 0));
  PointNumCur = 0;
}

void SplineDyn::PushFront(Vector3 v) {
  if (!arPos || arPos->empty()) return;
  ++PointPushHistory;
  auto& ar = *arPos;
  if (PointNumCur == 0) {
    ar[0] = v;
    PointNumCur = 1;
    return;
  }
  if (PointNumCur < PointNumMax) ++PointNumCur;
  // Shifts from the back so that no slot is overwritten before it is read. Three full slots c, b,
  // a become d, c, b when d is pushed.
  for (int i = PointNumCur - 1; i > 0; --i) ar[static_cast<size_t>(i)] = ar[static_cast<size_t>(i - 1)];
  ar[0] = v;
}

Vector3 SplineDyn::GetPoint(float fLinePos) const {
  if (!arPos) return {};
  const auto& ar = *arPos;
  return CurveAt(static_cast<int>(ar.size()), [&](int i) { return ar[static_cast<size_t>(i)]; }, fLinePos, 0.8f);
}
