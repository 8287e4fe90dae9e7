/*
 * Answers which items a reward group or an event grants, by scanning the two group tables row by
 * row. ItemGroupConfMgr filters by group and, in some lookups, by the main role's class, and takes
 * some amounts from the role's VIP level. ItemGroupExConf filters by event and up to two
 * arguments, and most of its item lists are built from GetGroupConfList. Returned row pointers
 * lead into the table in mConf and are good only while that table is held.
 */
#include "item/ItemGroupConfMgr.h"

#include <algorithm>

#include "data/CounterConf.h"
#include "item/PlayerItemUtils.h"

namespace {
// Gives 0 when there is no main role, a value the callers below treat in different ways.
int32_t RoleCls() {
  const Def::Role* r = PlayerItemUtils::MainRoleInfo();
  return r ? r->cls() : 0;
}
int32_t VipValue(int32_t counter) {
  const Def::Role* r = PlayerItemUtils::MainRoleInfo();
  return CounterConf::Instance().GetVipConfValue(counter, r ? r->vip() : 0, 0);
}
}  // namespace

const ItemGroupConfMgr::Row* ItemGroupConfMgr::GetAGroupConf(int32_t index) const {
  if (!mConf) return nullptr;
  for (const Row& r : mConf->item())
    if (r.group() == index) return &r;
  return nullptr;
}

// Takes the rows of the group for every class; GetItemsInGroup is the variant that filters by the
// role's class.
std::vector<const ItemGroupConfMgr::Row*> ItemGroupConfMgr::GetGroupConfList(int32_t index) const {
  std::vector<const Row*> out;
  if (!mConf) return out;
  for (const Row& r : mConf->item())
    if (r.group() == index) out.push_back(&r);
  return out;
}

std::vector<ItemIdxNumPair> ItemGroupConfMgr::GetItemsForGroup(int32_t idx) const {
  std::vector<ItemIdxNumPair> out;
  if (!mConf) return out;
  const int32_t cls = RoleCls();
  for (const Row& r : mConf->item()) {
    if (r.group() != idx) continue;
    // Without a role, cls is 0 and the rows of all classes are listed. GetAItemInGroup and
    // GetItemsInGroup differ: there a class of 0 matches only rows that are open to every class.
    if (cls != 0 && r.cls() != 0 && r.cls() != cls) continue;
    if (r.spec_idx() != 0) out.emplace_back(r.spec_idx(), 1);
    // Only fix_a and fix_b depend on the rate; the special, random and VIP entries of the same row
    // are listed regardless. Amounts are the lower bounds.
    if (r.rate() >= 1) {
      if (r.fix_a() != 0) out.emplace_back(r.fix_a(), r.num_min_a());
      if (r.fix_b() != 0) out.emplace_back(r.fix_b(), r.num_min_b());
    }
    // Each candidate of a random draw is listed with an amount of 1, so the result shows what may
    // drop, not one outcome.
    for (int32_t rnd : {r.rand_a(), r.rand_b(), r.rand_c()})
      if (rnd != 0) out.emplace_back(rnd, 1);
    if (r.fix_c() != 0) {
      // The amount comes from the counter at the role's VIP level, and a value below 1 leaves the
      // item out.
      const int32_t v = VipValue(r.counter_c());
      if (v >= 1) out.emplace_back(r.fix_c(), v);
    }
  }
  return out;
}

const ItemGroupConfMgr::Row* ItemGroupConfMgr::GetAItemInGroup(int32_t nGroup) const {
  if (!mConf) return nullptr;
  const int32_t cls = RoleCls();
  for (const Row& r : mConf->item())
    if (r.group() == nGroup && (r.cls() == 0 || r.cls() == cls)) return &r;
  return nullptr;
}

std::vector<const ItemGroupConfMgr::Row*> ItemGroupConfMgr::GetItemsInGroup(int32_t nGroup) const {
  std::vector<const Row*> out;
  if (!mConf) return out;
  const int32_t cls = RoleCls();
  for (const Row& r : mConf->item())
    if (r.group() == nGroup && (r.cls() == 0 || r.cls() == cls)) out.push_back(&r);
  return out;
}

// Looks at a single row, the first that fits the role, and takes fix_a before fix_b before fix_c.
// An index of 0 in the result means nothing fixed was found.
ItemIdxNumPair ItemGroupConfMgr::GetAFixedItemInGroup(int32_t nGroup) const {
  const Row* r = GetAItemInGroup(nGroup);
  if (!r) return {0, 0};
  if (r->fix_a() != 0) return {r->fix_a(), r->num_min_a()};
  if (r->fix_b() != 0) return {r->fix_b(), r->num_min_b()};
  if (r->fix_c() != 0) {
    const int32_t v = VipValue(r->counter_c());
    if (v >= 1) return {r->fix_c(), v};
  }
  return {0, 0};
}

// ---- ItemGroupExConf ----

std::optional<ItemGroupExConf::Rows> ItemGroupExConf::GetGroupConfList(int32_t ev, int32_t arg_a, int32_t arg_b) const {
  if (!mConf) return std::nullopt;
  Rows out;
  for (const Row& r : mConf->item()) {
    if (r.evt() != ev) continue;
    // An arg_b other than -1 makes both arguments count, so arg_a is then compared even when it is
    // -1. With arg_b at -1, arg_a alone filters, and -1 for both takes every row of the event.
    if (arg_b != -1) {
      if (r.arg_a() != arg_a || r.arg_b() != arg_b) continue;
    } else if (arg_a != -1 && r.arg_a() != arg_a) {
      continue;
    }
    out.push_back(&r);
  }
  // An empty list means that no row matched; nullopt is kept for a table that is not there.
  return out;
}

std::vector<ItemIdxNumPair> ItemGroupExConf::GetRewardFromItemGroupExList(const Rows* lstGr) {
  std::vector<ItemIdxNumPair> out;
  if (!lstGr) return out;
  for (const Row* r : *lstGr) out.emplace_back(r->item_idx(), r->item_num_min());
  return out;
}

std::vector<ItemIdxNumPair> ItemGroupExConf::GetItemsForEvent(int32_t ev) const {
  auto l = GetGroupConfList(ev, -1, -1);
  // A missing table is passed on as null, which gives an empty reward list.
  return GetRewardFromItemGroupExList(l ? &*l : nullptr);
}
std::vector<ItemIdxNumPair> ItemGroupExConf::GetItemsForEvent1(int32_t idx, int32_t arg_a) const {
  auto l = GetGroupConfList(idx, arg_a, -1);
  return GetRewardFromItemGroupExList(l ? &*l : nullptr);
}
std::vector<ItemIdxNumPair> ItemGroupExConf::GetItemsForEvent2(int32_t idx, int32_t arg_a, int32_t arg_b) const {
  auto l = GetGroupConfList(idx, arg_a, arg_b);
  return GetRewardFromItemGroupExList(l ? &*l : nullptr);
}

std::optional<ItemIdxNumPair> ItemGroupExConf::GetAItemForEvent2(int32_t idx, int32_t arg_a, int32_t arg_b) const {
  auto l = GetGroupConfList(idx, arg_a, arg_b);
  if (!l) return std::nullopt;
  for (const Row* r : *l)
    if (r->weight() == 0 && r->item_idx() != 0) return ItemIdxNumPair(r->item_idx(), r->item_num_min());
  return std::nullopt;
}

std::vector<int32_t> ItemGroupExConf::GetprogressList(int32_t evt, int32_t arg_a) const {
  std::vector<int32_t> out;
  auto l = GetGroupConfList(evt, arg_a, -1);
  if (!l || l->empty()) return out;
  for (size_t i = 0; i + 1 < l->size(); ++i) {
    const int32_t b = (*l)[i]->arg_b();
    // Keeps each value once, in the order in which the rows bring it; nothing is sorted.
    if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  }
  return out;
}

const ItemGroupExConf::Row* ItemGroupExConf::GetAGroupConf(int32_t ev, int32_t arg_a, int32_t arg_b) const {
  if (!mConf) return nullptr;
  Rows rows;
  for (const Row& r : mConf->item())
    if (r.evt() == ev && r.arg_a() == arg_a) rows.push_back(&r);
  // No row: nothing to index.
  if (rows.empty()) return nullptr;
  // Relies on rows standing in ascending arg_b. With 10, 20 and 30, asking for 15 gives the row of
  // 20, and 45 gives the row of 30, because the last row also serves everything above it.
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    if (rows[i]->arg_b() >= arg_b) return rows[i];
  return rows.back();
}

// Finds the first row at or, if strictly, above pb, then gathers the rows that share its arg_b.
// With rows at 10, 10 and 20 and pb 10, the plain search gives both rows of 10 and the strict one
// the row of 20. Rows must ascend in arg_b for the first hit to be the nearest step; past the last
// step the result is nullopt.
std::optional<ItemGroupExConf::Rows> ItemGroupExConf::_Step(int32_t evt, int32_t pa, int32_t pb, bool strictly) const {
  if (!mConf) return std::nullopt;
  const auto& items = mConf->item();
  for (int i = 0; i < items.size(); ++i) {
    const Row& r = items[i];
    if (r.evt() != evt || r.arg_a() != pa || (strictly ? r.arg_b() <= pb : r.arg_b() < pb)) continue;
    Rows out;
    // Starting at i loses nothing, since an earlier row with the same arg_b would have been the
    // first hit itself.
    for (int j = i; j < items.size(); ++j)
      if (items[j].evt() == evt && items[j].arg_a() == pa && items[j].arg_b() == r.arg_b()) out.push_back(&items[j]);
    return out;
  }
  return std::nullopt;
}

std::optional<ItemGroupExConf::Rows> ItemGroupExConf::GetConfGroupForRankReward(int32_t evt, int32_t pa, int32_t pb) const {
  return _Step(evt, pa, pb, false);
}
std::optional<ItemGroupExConf::Rows> ItemGroupExConf::GetNextConfGroupForQuest(int32_t evt, int32_t pa, int32_t pb) const {
  return _Step(evt, pa, pb, true);
}
