#include "core/def/DefCoordinates.h"

namespace Def {

Coordinates Convert(const engine::Vector3& v) {
  Coordinates c;
  c.set_x(v.x);
  c.set_y(v.y);
  c.set_z(v.z);
  return c;
}

engine::Vector3 Convert(const Coordinates& c) {
  return {c.x(), c.y(), c.z()};
}

}  // namespace Def
