/*
 * Converts pivots to fractions and appends quads, keeping the three vertex arrays the same length.
 */
#include "platform/widgets/Geometry.h"

namespace widgets {

engine::Vector2 PivotOffset(Pivot p) {
  // The enum runs row by row from the top left: Right is 5, so 5 % 3 = 2 gives x 1 and 5 / 3 = 1
  // gives y 0.5.
  int i = static_cast<int>(p);
  float x = (i % 3) * 0.5f;
  float y = 1.0f - (i / 3) * 0.5f;
  return {x, y};
}

Bounds Bounds::FromMinMax(engine::Vector3 mn, engine::Vector3 mx) { return {(mn + mx) * 0.5f, mx - mn}; }

void Geometry::AddQuad(const engine::Rect& r, const engine::Rect& uv, engine::Color c) {
  verts.push_back({r.x, r.y, 0});
  verts.push_back({r.x, r.yMax(), 0});
  verts.push_back({r.xMax(), r.yMax(), 0});
  verts.push_back({r.xMax(), r.y, 0});
  uvs.push_back({uv.x, uv.y});
  uvs.push_back({uv.x, uv.yMax()});
  uvs.push_back({uv.xMax(), uv.yMax()});
  uvs.push_back({uv.xMax(), uv.y});
  for (int i = 0; i < 4; ++i) cols.push_back(c);
}

}  // namespace widgets
