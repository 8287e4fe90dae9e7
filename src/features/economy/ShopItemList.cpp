/*
 * Wraps the rows of a mall table as shop items and answers the shop's queries with filtered lists.
 * Each filter goes through _Keep, which builds a new list that shares the item pointers and keeps
 * their order, so filters can be chained without changing the source list. Level limits are
 * checked against GetRefreshLevel, which may differ from the role's current level.
 */
#include "features/economy/ShopItemList.h"

#include <algorithm>
#include <utility>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "data/ServerVariableMgr.h"
#include "item/ItemProMgr.h"

std::shared_ptr<ShopItem> ShopItem::ParsePB(Src src) {
  auto it = std::make_shared<ShopItem>();
  if (src) it->pro = ItemProMgr::Instance().Find(src->idx());
  // Moved last, since the lookup above still reads the row through src.
  it->src = std::move(src);
  return it;
}

std::shared_ptr<ShopItemList> ShopItemList::ParsePB(std::shared_ptr<const Config::ItemMall> src) {
  auto list = std::make_shared<ShopItemList>();
  if (!src) return list;
  list->lstShopItem.reserve(static_cast<size_t>(src->item_size()));
  // The pointer addresses one row but shares ownership of the whole table, so a single held item
  // keeps the table alive.
  for (const auto& row : src->item()) list->lstShopItem.push_back(ShopItem::ParsePB(ShopItem::Src(src, &row)));
  return list;
}

template <class P>
std::shared_ptr<ShopItemList> ShopItemList::_Keep(P&& pred) const {
  auto out = std::make_shared<ShopItemList>();
  // Entries without a row are dropped here, which lets the predicates read s.src unchecked.
  for (const Item& it : lstShopItem)
    if (it && it->src && pred(*it)) out->lstShopItem.push_back(it);
  return out;
}

std::shared_ptr<ShopItemList> ShopItemList::GetByGroup(int32_t nGroup, int32_t nMall) const {
  // One level for the whole walk: the role's counters do not change inside it.
  const int32_t lvl = GetRefreshLevel();
  // Without a role the level is 0, which would still pass rows with no lower limit; this flag
  // makes the result empty instead.
  const bool hasRole = PlayerManager::CurMainRole() != nullptr;
  return _Keep([&](const ShopItem& s) {
    return s.src->mall() == nMall && s.src->group() == nGroup && hasRole && IsLvlBetweenLimit(*s.src, lvl);
  });
}

std::shared_ptr<ShopItemList> ShopItemList::GetByGroupWithOutLevelLimit(int32_t nGroup, int32_t nMall) const {
  return _Keep([&](const ShopItem& s) { return s.src->mall() == nMall && s.src->group() == nGroup; });
}

std::shared_ptr<ShopItemList> ShopItemList::GetByGroupAndCate(int32_t nGroup, int32_t nMall, int32_t cate) const {
  return _Keep([&](const ShopItem& s) {
    return s.src->mall() == nMall && s.src->group() == nGroup && s.src->cate() == cate;
  });
}

std::shared_ptr<ShopItemList> ShopItemList::GetArenaByGroup(int32_t nGroup, int32_t nMall) const {
  auto kept = GetByGroup(nGroup, nMall);
  const MainRole* role = PlayerManager::CurMainRole();
  auto underLimit = [&](const Item& it) {
    const int32_t bought = role ? role->GetCounterNum(Def::COUNTER_MALL_ITEM + 1100 + it->src->pos(), 0) : 0;
    return bought < it->src->limit();
  };
  // Moves sold-out items to the back and keeps the order within both halves: with a limit of 3, an
  // item bought 3 times goes behind one bought twice. The list is GetByGroup's fresh one, so this
  // object's order is untouched.
  std::stable_partition(kept->lstShopItem.begin(), kept->lstShopItem.end(), underLimit);
  return kept;
}

std::shared_ptr<ShopItemList> ShopItemList::FilterByClass(int32_t nClass) const {
  return _Keep([&](const ShopItem& s) { return s.pro && s.pro->cls() == nClass; });
}

std::shared_ptr<ShopItemList> ShopItemList::FilterCate(int32_t nCate) const {
  // A row of category 0 belongs to every category.
  return _Keep([&](const ShopItem& s) { return s.src->cate() == 0 || s.src->cate() == nCate; });
}

ShopItemList::Item ShopItemList::GetByItemIdx(int32_t nMall, int32_t idx) const {
  for (const Item& it : lstShopItem)
    if (it && it->src && it->src->mall() == nMall && it->src->idx() == idx) return it;
  return nullptr;
}

int32_t ShopItemList::GetRefreshLevel() {
  const MainRole* role = PlayerManager::CurMainRole();
  if (!role) return 0;
  int32_t s = ServerVariableMgr::Instance().GetStamp(Def::VARIABLE_MALL_GROUP + 1, 0);
  if (const Def::Counter* c = role->GetCounter(Def::COUNTER_TIMES_MALL_REFRESH + 1)) s = std::max(s, c->stamp());
  // The stored level counts only when it is newer than both refresh stamps. With stamps 100 and
  // 150, a level of 40 stored at 160 is used; stored at 150 it is not, and the current level
  // applies.
  if (const Def::Counter* c = role->GetCounter(Def::COUNTER_MALL_LEVEL + 1); c && c->stamp() > s) return c->num();
  return role->mRoleInfo.lvl();
}

bool ShopItemList::IsLvlBetweenLimit(const ShopItem& shit) {
  if (!shit.src || !PlayerManager::CurMainRole()) return false;
  return IsLvlBetweenLimit(*shit.src, GetRefreshLevel());
}

bool ShopItemList::IsLvlBetweenLimit(const Config::ItemMall::Item& row, int32_t lvl) {
  const int32_t lo = row.limit_lvl_low(), hi = row.limit_lvl_up();
  // An upper limit of 0 means no upper bound: 30 and 0 admit level 30 and above, while 30 and 39
  // admit 39 but not 40.
  return (hi == 0 && lvl >= lo) || (lo <= lvl && lvl <= hi);
}
