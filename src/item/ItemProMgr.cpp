/*
 * Stores the item tables and answers lookups by key. The first two holders keep one shared row per
 * key, so a row handed out stays valid after its table is replaced. The fuse, usage, combine and
 * trigger lookups return bare pointers instead, which last only while the holder or someone else
 * keeps that table. ItemProMgr has three views of its rows, by index, by name and in order, and
 * they are filled and cleared together.
 */
#include "item/ItemProMgr.h"

void ItemProMgr::Clear() {
  mapItemPro.clear();
  mapItemProName.clear();
  mOrder.clear();
}

// A redelivered table stands alone: rows the server dropped must not outlive it.
void ItemProMgr::SetConf(std::shared_ptr<const Config::ItemBase> conf) {
  // Comes before the null test, so a null table leaves the manager empty and data_complete false.
  Clear();
  if (!conf) return;
  mapItemPro.reserve(conf->item_size());
  mOrder.reserve(conf->item_size());
  // Where each index stands in mOrder, so that a repeated index does not search the list.
  std::unordered_map<int32_t, size_t> at;
  at.reserve(conf->item_size());
  for (const auto& row : conf->item()) {
    // Points at one row but shares ownership of the whole table, so the row lives as long as
    // anyone holds it.
    Row r(conf, &row);
    auto [it, fresh] = mapItemPro.try_emplace(row.idx(), r);
    if (fresh) {
      at.emplace(row.idx(), mOrder.size());
      mOrder.push_back(r);
    } else {
      // A repeated index takes the later row but keeps its first place: rows 7, 8, 7 leave two
      // entries, the second 7 and then 8.
      mOrder[at.at(row.idx())] = r;
      it->second = r;
    }
    // When two rows share a name, the later one is found.
    mapItemProName[row.name()] = r;
  }
}

ItemProMgr::Row ItemProMgr::Find(int32_t index) const {
  auto it = mapItemPro.find(index);
  return it == mapItemPro.end() ? nullptr : it->second;
}

ItemProMgr::Row ItemProMgr::Find(const std::string& name) const {
  auto it = mapItemProName.find(name);
  return it == mapItemProName.end() ? nullptr : it->second;
}

int32_t ItemProMgr::FindItemBaseIdx(const std::string& name) const {
  Row r = Find(name);
  return r ? r->idx() : 0;
}

namespace {
// Results keep the order of the list. The rows are dereferenced untested, which holds because
// SetConf stores only addresses of real rows in mOrder.
template <class P>
std::vector<ItemProMgr::Row> Filter(const std::vector<ItemProMgr::Row>& rows, P pred) {
  std::vector<ItemProMgr::Row> out;
  for (const auto& r : rows)
    if (pred(*r)) out.push_back(r);
  return out;
}
}  // namespace

std::vector<ItemProMgr::Row> ItemProMgr::GetAllItemInSuit(int32_t nSuitIdx) const {
  return Filter(mOrder, [&](const auto& r) { return r.set_id() == nSuitIdx; });
}
std::vector<ItemProMgr::Row> ItemProMgr::GetItemsOfType(int32_t nType) const {
  return Filter(mOrder, [&](const auto& r) { return r.type() == nType; });
}
std::vector<ItemProMgr::Row> ItemProMgr::GetItemsOfTypeAndSubClass(int32_t nType, int32_t nSubclass) const {
  return Filter(mOrder, [&](const auto& r) { return r.type() == nType && r.subclass() == nSubclass; });
}
std::vector<ItemProMgr::Row> ItemProMgr::GetItemsOfTypeAndRoleCls(int32_t nType, int32_t nCls) const {
  return Filter(mOrder, [&](const auto& r) { return r.type() == nType && r.cls() == nCls; });
}
std::vector<ItemProMgr::Row> ItemProMgr::GetItemsOfSubClassAndRoleCls(int32_t nSubclass, int32_t role_cls) const {
  return Filter(mOrder, [&](const auto& r) { return r.subclass() == nSubclass && r.cls() == role_cls; });
}

// Replaced whole, as ItemProMgr.
void ItemExpMgr::SetConf(std::shared_ptr<const Config::ItemExp> conf) {
  mapExpConf.clear();
  if (!conf) return;
  // A repeated index is overwritten by the later row.
  for (const auto& row : conf->item()) mapExpConf[row.idx()] = Row(conf, &row);
}

ItemExpMgr::Row ItemExpMgr::Find(int32_t index) const {
  auto it = mapExpConf.find(index);
  return it == mapExpConf.end() ? nullptr : it->second;
}

int32_t ItemFieldLimitConf::Find(int32_t field) const {
  if (!mLimitConf) return 0;
  // The first row for the field decides. Callers compare the role's level with the result, so 0
  // works as open from the start.
  for (const auto& row : mLimitConf->item())
    if (row.field() == field) return row.lvl();
  return 0;
}

const Config::ItemFuse::Item* ItemFuseConfigMgr::GetConfigByDestItemIdx(int32_t idx) const {
  if (!m_ItemFuse) return nullptr;
  for (const auto& row : m_ItemFuse->item())
    if (row.idx() == idx) return &row;
  return nullptr;
}

std::vector<const Config::ItemUsage::Item*> ItemUsageConfMgr::GetItemUsage(int32_t idx) const {
  std::vector<const Config::ItemUsage::Item*> out;
  if (!mConf) return out;
  // One item may have several rows, so the search runs to the end and keeps table order.
  for (const auto& row : mConf->item())
    if (row.idx() == idx) out.push_back(&row);
  return out;
}

const Config::ItemCombine::Item* ItemCombineConfMgr::GetConfByDestItem(int32_t idx) const {
  if (!mCombineConf) return nullptr;
  for (const auto& row : mCombineConf->item())
    if (row.idx() == idx) return &row;
  return nullptr;
}

const Config::ItemCombine::Item* ItemCombineConfMgr::GetConfBySrcItem(int32_t idx) const {
  if (!mCombineConf) return nullptr;
  // An item named only as cost_c or cost_d finds no rule here.
  for (const auto& row : mCombineConf->item())
    if (row.cost_a() == idx || row.cost_b() == idx) return &row;
  return nullptr;
}

void ItemBattleTriggerConf::SetConf(std::shared_ptr<const Config::ItemBattleTrigger> conf) {
  // The groups point into the table held by mConf, so they are dropped before that table is let
  // go.
  mapGr.clear();
  mConf = std::move(conf);
  if (!mConf) return;
  for (const auto& row : mConf->item()) {
    ConfGroup& g = mapGr[row.idx()];
    g.idx = row.idx();
    // Rows keep their table order, and the two lookups below depend on it.
    g.lstConf.push_back(&row);
  }
}

const Config::ItemBattleTrigger::Item* ItemBattleTriggerConf::GetConfByItemAndLevel(int32_t idx, int32_t lvl) const {
  if (idx == 0) return nullptr;
  auto it = mapGr.find(idx);
  if (it == mapGr.end()) return nullptr;
  const auto& rows = it->second.lstConf;
  // Needs the level rows in rising order: with thresholds 1, 10 and 20, level 15 passes over 20
  // and stops at 10. A level under the lowest threshold gives null.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r)
    if ((*r)->star() == 0 && (*r)->lvl() <= lvl) return *r;
  return nullptr;
}

const Config::ItemBattleTrigger::Item* ItemBattleTriggerConf::GetConfByItemAndStar(int32_t idx, int32_t star) const {
  if (idx == 0) return nullptr;
  auto it = mapGr.find(idx);
  if (it == mapGr.end()) return nullptr;
  const auto& rows = it->second.lstConf;
  // Level and star rows share one list, and lvl 0 picks out the star rows. With stars 1, 3 and 5,
  // star 4 gets the row of 3.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r)
    if ((*r)->lvl() == 0 && (*r)->star() <= star) return *r;
  return nullptr;
}
