#pragma once
// Catmull-Rom curves: Spline through a list of points, evaluated by a position along the
// points (dotted paths) or by key parameters (projectile curves); SplineDyn, a fixed-size
// newest-first history of points with a curve through it (trails). Evaluation allocates
// nothing. Main thread.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

// A curve key: a position (x, y, z) and its key parameter w; keys ascend along an array.
struct SplineKeyPoint {
  float x = 0, y = 0, z = 0, w = 0;
};

class Spline {
 public:
  // Shared with whoever set it: the caller may keep editing the same points.
  std::shared_ptr<std::vector<engine::Vector3>> lstPos = std::make_shared<std::vector<engine::Vector3>>();

  bool IsOK() const { return lstPos && lstPos->size() > 1; }
  int PointNum() const { return lstPos ? static_cast<int>(lstPos->size()) : 0; }
  void SetSplinePoints(std::shared_ptr<std::vector<engine::Vector3>> pts) { lstPos = std::move(pts); }
  void AddPoint(engine::Vector3 pos);
  void AddPointXYZ(float x, float y, float z) { AddPoint({x, y, z}); }
  // Position in units of points: 0 is the first point, PointNum() - 1 the last; clamped.
  engine::Vector3 GetPoint(float fLinePos) const;
  // The curve through the keys' positions at parameter w; the end points outside the keys.
  static engine::Vector3 GetSplinePoint(std::span<const SplineKeyPoint> arPt, float w);
};

class SplineDyn {
 public:
  std::optional<std::vector<engine::Vector3>> arPos;  // index 0 the newest; none before SetPointNumMax
  int PointNumMax = 10;
  int PointNumCur = 0;
  int PointPushHistory = 0;

  bool IsOK() const { return arPos.has_value(); }
  int PointNum() const { return PointNumCur; }
  int PointNumHistory() const { return PointPushHistory; }
  // A new, empty array of n points; the history count stays.
  void SetPointNumMax(int n);
  // Before SetPointNumMax (or with no slot) nothing happens.
  void PushFront(engine::Vector3 v);
  // Over every slot of the array, unfilled slots reading as zero; zero before SetPointNumMax.
  engine::Vector3 GetPoint(float fLinePos) const;
};
