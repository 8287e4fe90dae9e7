#pragma once
// An axis-aligned ellipse (centre and half-axes) with inside, rim-point, random-point and
// segment tests. Plain value; a zero half-axis gives no meaningful result. The random point
// uses the current engine's shared generator.
#include "platform/engine/Math.h"

struct Ellipse2D {
  engine::Vector2 vPos{0, 0};
  engine::Vector2 vExtends{2, 1};

  void Set(engine::Vector2 pos, engine::Vector2 extends) {
    vPos = pos;
    vExtends = extends;
  }
  // The rim is outside.
  bool IsPointInside(engine::Vector2 vPt) const;
  engine::Vector2 GetRandomPoint() const;
  engine::Vector2 GetPointForDegree(int nDeg) const;
  // Whether the segment touches the ellipse.
  bool CheckCollision(engine::Vector2 vLine1, engine::Vector2 vLine2) const;
};
