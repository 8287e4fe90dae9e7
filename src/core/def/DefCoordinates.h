#pragma once
// Conversion between the scene points of the records (Def.Coordinates) and engine vectors,
// component for component; both have y up.
#include "Def/Coordinates.pb.h"
#include "platform/engine/Math.h"

namespace Def {

Coordinates Convert(const engine::Vector3& v);
engine::Vector3 Convert(const Coordinates& c);
// A point from outside (server, peer, table) is a place when every component is a number
// within ±kMaxCoordinate: no scene reaches that far, and squares of larger values overflow
// the distance sums that walks and ranges take.
inline constexpr float kMaxCoordinate = 1.0e6f;
bool IsPlace(const Coordinates& c);
bool IsPlace(const engine::Vector3& v);

}  // namespace Def
