#pragma once
// Value types of the toolkit: pivots, axis-aligned boxes, and the vertices a widget fills.
// Namespace `widgets`. Widget sizes are in the local units of the widget's transform; a
// UI root (Root.h) makes one unit one design pixel.
#include <array>
#include <vector>

#include "platform/engine/Math.h"

namespace widgets {

// Where a widget's transform sits on its rectangle.
enum class Pivot { TopLeft = 0, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The pivot as a fraction of the rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top.
engine::Vector2 PivotOffset(Pivot p);

// An axis-aligned box. A box built from no point is empty: its size is zero.
struct Bounds {
  engine::Vector3 center;
  engine::Vector3 size;

  static Bounds FromMinMax(engine::Vector3 min, engine::Vector3 max);
  engine::Vector3 min() const { return center - size * 0.5f; }
  engine::Vector3 max() const { return center + size * 0.5f; }
  engine::Vector3 extents() const { return size * 0.5f; }
  bool operator==(const Bounds&) const = default;
};

// Vertices, texture coordinates and colours, four per quad (bottom-left, top-left,
// top-right, bottom-right), in the widget's local space.
struct Geometry {
  std::vector<engine::Vector3> verts;
  std::vector<engine::Vector2> uvs;
  std::vector<engine::Color> cols;

  void Clear() {
    verts.clear();
    uvs.clear();
    cols.clear();
  }
  int vertexCount() const { return static_cast<int>(verts.size()); }
  // Appends one quad over the rectangle (x, y, width, height) with the uv rectangle.
  void AddQuad(const engine::Rect& r, const engine::Rect& uv, engine::Color c);
};

// Corners of a rectangle in the order bottom-left, top-left, top-right, bottom-right.
using Corners = std::array<engine::Vector3, 4>;

}  // namespace widgets
