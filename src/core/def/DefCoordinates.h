#pragma once
// Conversion between the scene points of the records (Def.Coordinates) and engine vectors,
// component for component; both have y up.
#include "Def/Coordinates.pb.h"
#include "platform/engine/Math.h"

namespace Def {

Coordinates Convert(const engine::Vector3& v);
engine::Vector3 Convert(const Coordinates& c);

}  // namespace Def
