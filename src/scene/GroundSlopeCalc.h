#pragma once
// The one ground-height answer for everything that stands on, lands on or flies over the
// ground: a straight slope along depth (z) between two world points, set by the scene's
// Ground component. Both points are the origin until a ground sets them, so the height is 0
// everywhere; the slope outlives scene changes. One shared instance; main thread only.
#include "platform/engine/Math.h"

class GroundSlopeCalc {
 public:
  static GroundSlopeCalc& Instance();

  void Init(engine::Vector3 v1, engine::Vector3 v2) {
    m_vSlopeStart = v1;
    m_vSlopeEnd = v2;
  }
  // x is ignored; beyond either point the line goes on with the same slope. When both points
  // share (nearly) one depth the height is the end's height everywhere.
  float CalcGroundHeight(float x, float z) const;
  engine::Vector3 SnapToSlop(engine::Vector3 vPos) const {
    vPos.y = CalcGroundHeight(vPos.x, vPos.z);
    return vPos;
  }

  engine::Vector3 m_vSlopeStart;
  engine::Vector3 m_vSlopeEnd;
};
