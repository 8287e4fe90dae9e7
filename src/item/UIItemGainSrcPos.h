#pragma once
// A marker a template puts where a gained item comes from: the item index it stands for.
// Nothing in the client reads it; templates and scripts do.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

class UIItemGainSrcPos : public engine::Component {
 public:
  int32_t mItemIndex = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIItemGainSrcPos>& b) {
    b.Field("mItemIndex", &UIItemGainSrcPos::mItemIndex);
  }
};
