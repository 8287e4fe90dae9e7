/*
 * Places a transform's children in a grid of equal cells or in a table sized by their widgets.
 * LayoutChildren fixes the order and leaves out unwanted children first, so a skipped child leaves
 * no gap. The grid sets x and y afresh from the cell, while the table measures bounds and shifts
 * each child by the difference. Both keep the local z.
 */
#include "platform/widgets/Layout.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/WidgetBounds.h"

namespace widgets {

std::vector<engine::Transform*> LayoutChildren(const engine::Transform* t, LayoutSorting sorting, bool hideInactive) {
  std::vector<engine::Transform*> out;
  for (engine::Transform* c : t->Children())
    if (!c->gameObject()->IsDestroyed() && (!hideInactive || c->gameObject()->activeInHierarchy())) out.push_back(c);
  // The stable sort keeps equal names in child order. Names compare character by character, so
  // "Item10" comes before "Item2".
  if (sorting == LayoutSorting::Alphabetic)
    std::stable_sort(out.begin(), out.end(), [](const engine::Transform* a, const engine::Transform* b) {
      return a->gameObject()->name() < b->gameObject()->name();
    });
  return out;
}

void LayoutGrid(engine::Transform* t, const GridSettings& s) {
  std::vector<engine::Transform*> kids = LayoutChildren(t, s.sorting, s.hideInactive);
  if (kids.empty()) return;
  int n = static_cast<int>(kids.size());
  int perLine = s.maxPerLine > 0 ? s.maxPerLine : n;
  int maxRow = 0, maxCol = 0;
  std::vector<std::pair<int, int>> cells;  // (row, column)
  for (int i = 0; i < n; ++i) {
    // With 3 per line, child 3 has a = 0 and b = 1: row 1, column 0 when horizontal, but row 0,
    // column 1 otherwise.
    int a = i % perLine, b = i / perLine;
    int row = s.arrangement == Arrangement::Horizontal ? b : a;
    int col = s.arrangement == Arrangement::Horizontal ? a : b;
    cells.push_back({row, col});
    maxRow = std::max(maxRow, row);
    maxCol = std::max(maxCol, col);
  }
  engine::Vector2 po = PivotOffset(s.pivot);
  // Shifts by the steps between cells, not by the cell count: three columns of 100 with a centre
  // pivot give -100, so the children stand at -100, 0 and 100.
  float shiftX = -po.x * static_cast<float>(maxCol) * s.cellWidth;
  float shiftY = (1.0f - po.y) * static_cast<float>(maxRow) * s.cellHeight;
  for (int i = 0; i < n; ++i) {
    engine::Vector3 p = kids[static_cast<size_t>(i)]->localPosition();
    p.x = static_cast<float>(cells[static_cast<size_t>(i)].second) * s.cellWidth + shiftX;
    p.y = -static_cast<float>(cells[static_cast<size_t>(i)].first) * s.cellHeight + shiftY;
    kids[static_cast<size_t>(i)]->SetLocalPosition(p);
  }
}

void LayoutTable(engine::Transform* t, const TableSettings& s) {
  std::vector<engine::Transform*> kids = LayoutChildren(t, s.sorting, s.hideInactive);
  if (kids.empty()) return;
  size_t n = kids.size();
  size_t cols = s.columns > 0 ? static_cast<size_t>(s.columns) : n;
  // Rounds up so a part-filled last row counts: 7 children in 3 columns need 3 rows.
  size_t rows = (n + cols - 1) / cols;
  std::vector<Bounds> b(n);
  std::vector<float> colW(cols, 0), rowH(rows, 0);
  // All children are measured before one is moved, because a column's start depends on the widest
  // child of each column before it.
  for (size_t i = 0; i < n; ++i) {
    b[i] = RelativeWidgetBounds(t, kids[i]);
    colW[i % cols] = std::max(colW[i % cols], b[i].size.x);
    rowH[i / cols] = std::max(rowH[i / cols], b[i].size.y);
  }
  std::vector<float> colX(cols, 0), rowY(rows, 0);
  // Widths 50 and 30 with padding 10 put the first three columns at 0, 60 and 100.
  for (size_t c = 1; c < cols; ++c) colX[c] = colX[c - 1] + colW[c - 1] + s.padding.x;
  float sign = s.direction == TableDirection::Down ? -1.0f : 1.0f;
  for (size_t r = 1; r < rows; ++r) rowY[r] = rowY[r - 1] + sign * (rowH[r - 1] + s.padding.y);
  for (size_t i = 0; i < n; ++i) {
    engine::Vector3 p = kids[i]->localPosition();
    // Moves the child's left edge, not its pivot, to the column start: a child at x 5 with its
    // edge at -20 goes to 85 for a column at 60.
    p.x += colX[i % cols] - b[i].min().x;
    // Rows growing down line up by their top edges, rows growing up by their bottom edges.
    float edge = s.direction == TableDirection::Down ? b[i].max().y : b[i].min().y;
    p.y += rowY[i / cols] - edge;
    kids[i]->SetLocalPosition(p);
  }
}

}  // namespace widgets
