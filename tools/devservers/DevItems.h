#pragma once
// The dev data's item maps (id → record) of one role: the next record added, and the lookups
// by id and by item row.
#include <cstdint>
#include <map>

#include "Def/Item.pb.h"

namespace devitems {

using Items = std::map<int64_t, Def::Item>;

// A new record of `idx` under the next id.
inline Def::Item& Add(Items& items, int64_t& nextId, int64_t role, int32_t idx, int32_t stack) {
  Def::Item& it = items[++nextId];
  it.set_id(nextId);
  it.set_idx(idx);
  it.set_role(role);
  it.set_stack(stack);
  return it;
}

inline Def::Item* Find(Items& items, int64_t id) {
  auto it = items.find(id);
  return it == items.end() ? nullptr : &it->second;
}

// The first record of `idx` with a stack left; none.
inline Def::Item* OfIndex(Items& items, int32_t idx) {
  for (auto& [id, it] : items)
    if (it.idx() == idx && it.stack() > 0) return &it;
  return nullptr;
}

}  // namespace devitems
