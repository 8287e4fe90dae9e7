#include "scene/GroundSlopeCalc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Relative tolerance with a floor of eight times the smallest denormal.
bool Approximately(float a, float b) {
  float tol = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tol;
}
}  // namespace

GroundSlopeCalc& GroundSlopeCalc::Instance() {
  static GroundSlopeCalc* s_Instance = new GroundSlopeCalc();  // never destroyed
  return *s_Instance;
}

float GroundSlopeCalc::CalcGroundHeight(float /*x*/, float z) const {
  if (Approximately(m_vSlopeEnd.z, m_vSlopeStart.z)) return m_vSlopeEnd.y;
  float t = (z - m_vSlopeStart.z) / (m_vSlopeEnd.z - m_vSlopeStart.z);
  // The same line as t * end + (1 - t) * start, without the cancellation that form suffers
  // when a turned ground leaves the two depths only rounding noise apart.
  return m_vSlopeStart.y + t * (m_vSlopeEnd.y - m_vSlopeStart.y);
}
