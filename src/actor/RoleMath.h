#pragma once
// Rounding of the role attribute formulas: to the nearest integer, halves to the even
// neighbour, saturated to the int32 range (NaN gives 0) so that no table value overflows.
#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t RoundHalfEvenToInt(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);  // default rounding mode: halves to even
  if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}
