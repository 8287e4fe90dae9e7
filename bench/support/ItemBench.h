#pragma once
// Shared pieces of the item benchmarks: an item made from a record of a few fields.
#include <cstdint>

#include "Def/Item.pb.h"
#include "item/Item.h"

namespace benchsupport {
inline ItemPtr MakeItem(int64_t id, int32_t idx, int32_t field, int32_t lvl, int32_t stack = 1) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_field(field);
  r.set_lvl(lvl);
  r.set_stack(stack);
  return Item::ParsePB(r);
}
}  // namespace benchsupport
