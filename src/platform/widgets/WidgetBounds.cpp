/*
 * Grows one box around the corners of the widgets under a transform. Both public functions share
 * Collect and differ only in the function that maps a world point into the target space.
 */
#include "platform/widgets/WidgetBounds.h"

#include <algorithm>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {

template <class ToSpace>
Bounds Collect(const engine::Transform* content, bool considerInactive, ToSpace toSpace) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The inverted infinite box makes the first corner replace both ends, with no special case for
  // it.
  engine::Vector3 mn{inf, inf, inf}, mx{-inf, -inf, -inf};
  bool any = false;
  for (Widget* w : content->gameObject()->GetComponentsInChildren<Widget>(considerInactive)) {
    if (!considerInactive && !w->enabled()) continue;
    // Each corner is mapped on its own, so rotation widens the box: a 100 x 100 square turned by
    // 45 degrees measures about 141 across.
    for (engine::Vector3 c : w->worldCorners()) {
      engine::Vector3 p = toSpace(c);
      mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
      mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
      any = true;
    }
  }
  if (!any) return {toSpace(content->position()), {}};
  return Bounds::FromMinMax(mn, mx);
}

}  // namespace

Bounds RelativeWidgetBounds(const engine::Transform* relativeTo, const engine::Transform* content,
                            bool considerInactive) {
  if (!content) return {};
  return Collect(content, considerInactive, [relativeTo](engine::Vector3 world) {
    return relativeTo ? relativeTo->InverseTransformPoint(world) : world;
  });
}

Bounds WorldWidgetBounds(const engine::Transform* content, bool considerInactive) {
  if (!content) return {};
  return Collect(content, considerInactive, [](engine::Vector3 world) { return world; });
}

}  // namespace widgets
