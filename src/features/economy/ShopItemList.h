#pragma once
// One shop list: catalogue rows joined with their item rows, and the filters the shop screens
// use (by mall and group within the role's level window, by category, by class, the arena
// order). Filters answer new lists in table order; rows share their delivered table.
#include <cstdint>
#include <memory>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemMall.pb.h"

class ShopItem {
 public:
  using Src = std::shared_ptr<const Config::ItemMall::Item>;
  using Pro = std::shared_ptr<const Config::ItemBase::Item>;

  // The row with the item table's row of its idx (none when the item table lacks it now).
  static std::shared_ptr<ShopItem> ParsePB(Src src);

  Src src;
  Pro pro;
};

class ShopItemList {
 public:
  using Item = std::shared_ptr<ShopItem>;

  // One row per table row, in table order, in a list with id 0.
  static std::shared_ptr<ShopItemList> ParsePB(std::shared_ptr<const Config::ItemMall> src);

  int32_t Count() const { return static_cast<int32_t>(lstShopItem.size()); }
  const Item& GetByIndex(int32_t i) const { return lstShopItem.at(static_cast<size_t>(i)); }

  std::shared_ptr<ShopItemList> GetByGroup(int32_t nGroup, int32_t nMall) const;
  std::shared_ptr<ShopItemList> GetByGroupWithOutLevelLimit(int32_t nGroup, int32_t nMall) const;
  std::shared_ptr<ShopItemList> GetByGroupAndCate(int32_t nGroup, int32_t nMall, int32_t cate) const;
  // GetByGroup with the rows still under their purchase limit first.
  std::shared_ptr<ShopItemList> GetArenaByGroup(int32_t nGroup, int32_t nMall) const;
  // Rows whose item row exists and is of that class.
  std::shared_ptr<ShopItemList> FilterByClass(int32_t nClass) const;
  // Rows of that category or of category 0.
  std::shared_ptr<ShopItemList> FilterCate(int32_t nCate) const;
  // The first row of the mall for the item; none when the mall does not sell it.
  Item GetByItemIdx(int32_t nMall, int32_t idx) const;

  // The level recorded at the role's last mall refresh when newer than the groups' refresh,
  // else the role's level; 0 without a main role.
  static int32_t GetRefreshLevel();
  static bool IsLvlBetweenLimit(const ShopItem& shit);
  // The same test at a given level.
  static bool IsLvlBetweenLimit(const Config::ItemMall::Item& row, int32_t lvl);

  int32_t id = 0;
  std::vector<Item> lstShopItem;

 private:
  template <class P>
  std::shared_ptr<ShopItemList> _Keep(P&& pred) const;
};
