/*
 * Converts floats to steps of 1/256: 0.1 gives 25.6, is stored as 26 and reads back as 0.1015625.
 */
#include "core/FixPoint.h"

#include <cmath>

#include "core/TextFormat.h"

int32_t FixPoint::FloatToFixPoint(float f) {
  if (std::isnan(f)) return 0;
  // A double holds both 32-bit limits exactly, so the final cast cannot overflow.
  double v = std::nearbyint(static_cast<double>(f) * 256.0);
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

std::string FixPoint::ToString() const { return ToString({}); }

std::string FixPoint::ToString(std::string_view format) const {
  std::string out;
  FormatArg(ToFloat()).AppendTo(out, format);
  return out;
}
