#pragma once
// Shared pieces of the item benchmarks: an item made from a record of a few fields, and the
// upgrade table of long upgrade groups.
#include <cstdint>

#include "Cfg/ItemUpgrade.pb.h"
#include "Def/Item.pb.h"
#include "data/ServerConfigMgr.h"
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

// Delivers `groups` upgrade groups of `levels` levels each: level l needs role level l, every
// tenth is a promotion, and costs l of the group's stone and one of the next group's.
template <class StoneOf>
void DeliverUpgradeGroups(int groups, int levels, StoneOf stoneIdx) {
  Config::ItemUpgrade up;
  for (int g = 1; g <= groups; ++g)
    for (int l = 1; l <= levels; ++l) {
      auto* r = up.add_item();
      r->set_idx(g);
      r->set_lvl(l);
      r->set_role_lvl(l);
      r->set_promoted(l % 10 == 0);
      r->set_cost_a(stoneIdx(g));
      r->set_num_a(l);
      r->set_cost_b(stoneIdx(g + 1));
      r->set_num_b(1);
    }
  ServerConfigMgr::SetConfigFromBuffer(227, up.SerializeAsString());
}
}  // namespace benchsupport
