#pragma once
// Bounds of widgets: the axis-aligned box around the rectangles of every widget under a
// transform (the transform's own included), in another transform's space or in world
// space. Only enabled widgets active in the hierarchy count unless `considerInactive`.
// With no widget the box is empty (size zero) at the content's position. Namespace
// `widgets`.
#include "platform/engine/Transform.h"
#include "platform/widgets/Geometry.h"

namespace widgets {

Bounds RelativeWidgetBounds(const engine::Transform* relativeTo, const engine::Transform* content,
                            bool considerInactive = false);
Bounds WorldWidgetBounds(const engine::Transform* content, bool considerInactive = false);

}  // namespace widgets
