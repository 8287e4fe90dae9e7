#pragma once
// The seven holders of the item base tables: item rows by index and name (ItemProMgr),
// item experience, the level that opens each equipment field, fuse, usage and combine rules,
// and the battle triggers carried by items. Each table delivered again replaces the whole of
// what its holder had. Lookups answer none, 0 or an empty list when nothing matches and never
// log. Held rows: shared ownership for item rows (Row shares its table, which items keep);
// the rules of the other six are looked up again by key at each use. Process-wide single
// instances, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemBattleTrigger.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemExp.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemFuse.pb.h"
#include "Cfg/ItemUsage.pb.h"
#include "core/Singleton.h"

class ItemProMgr : public Singleton<ItemProMgr> {
 public:
  using Row = std::shared_ptr<const Config::ItemBase::Item>;

  void SetConf(std::shared_ptr<const Config::ItemBase> conf);
  Row Find(int32_t index) const;
  Row Find(const std::string& name) const;
  int32_t FindItemBaseIdx(const std::string& name) const;
  // Rows in the order in which each index was first stored.
  const std::vector<Row>& GetAllItemPro() const { return mOrder; }
  std::vector<Row> GetAllItemInSuit(int32_t nSuitIdx) const;
  std::vector<Row> GetItemsOfType(int32_t nType) const;
  std::vector<Row> GetItemsOfTypeAndSubClass(int32_t nType, int32_t nSubclass) const;
  std::vector<Row> GetItemsOfTypeAndRoleCls(int32_t nType, int32_t nCls) const;
  std::vector<Row> GetItemsOfSubClassAndRoleCls(int32_t nSubclass, int32_t role_cls) const;
  bool data_complete() const { return !mapItemPro.empty(); }
  void Clear();

  std::unordered_map<int32_t, Row> mapItemPro;
  std::unordered_map<std::string, Row> mapItemProName;

 private:
  std::vector<Row> mOrder;
};

class ItemExpMgr : public Singleton<ItemExpMgr> {
 public:
  using Row = std::shared_ptr<const Config::ItemExp::Item>;
  void SetConf(std::shared_ptr<const Config::ItemExp> conf);
  Row Find(int32_t index) const;
  bool data_complete() const { return !mapExpConf.empty(); }
  std::unordered_map<int32_t, Row> mapExpConf;
};

class ItemFieldLimitConf : public Singleton<ItemFieldLimitConf> {
 public:
  // The role level at which the field opens; 0 when no row names it (or no table yet).
  int32_t Find(int32_t field) const;
  bool data_complete() const { return mLimitConf && mLimitConf->item_size() > 0; }
  std::shared_ptr<const Config::ItemFieldLimit> mLimitConf;
};

class ItemFuseConfigMgr : public Singleton<ItemFuseConfigMgr> {
 public:
  const Config::ItemFuse::Item* GetConfigByDestItemIdx(int32_t idx) const;
  bool data_complete() const { return m_ItemFuse != nullptr; }
  std::shared_ptr<const Config::ItemFuse> m_ItemFuse;
};

class ItemUsageConfMgr : public Singleton<ItemUsageConfMgr> {
 public:
  void SetConfig(std::shared_ptr<const Config::ItemUsage> conf) { mConf = std::move(conf); }
  std::vector<const Config::ItemUsage::Item*> GetItemUsage(int32_t idx) const;
  bool data_complete() const { return mConf != nullptr; }
  std::shared_ptr<const Config::ItemUsage> mConf;
};

class ItemCombineConfMgr : public Singleton<ItemCombineConfMgr> {
 public:
  const Config::ItemCombine::Item* GetConfByDestItem(int32_t idx) const;
  // The first rule whose cost_a or cost_b is the item.
  const Config::ItemCombine::Item* GetConfBySrcItem(int32_t idx) const;
  bool data_complete() const { return mCombineConf != nullptr; }
  std::shared_ptr<const Config::ItemCombine> mCombineConf;
};

class ItemBattleTriggerConf : public Singleton<ItemBattleTriggerConf> {
 public:
  struct ConfGroup {
    int32_t idx = 0;
    std::vector<const Config::ItemBattleTrigger::Item*> lstConf;
  };
  void SetConf(std::shared_ptr<const Config::ItemBattleTrigger> conf);
  // The row of the highest level (star) threshold reached: scanning from the last row, the
  // first level row (star 0) with lvl <= lvl, or star row (lvl 0) with star <= star.
  const Config::ItemBattleTrigger::Item* GetConfByItemAndLevel(int32_t idx, int32_t lvl) const;
  const Config::ItemBattleTrigger::Item* GetConfByItemAndStar(int32_t idx, int32_t star) const;
  bool data_complete() const { return !mapGr.empty(); }
  std::map<int32_t, ConfGroup> mapGr;

 private:
  std::shared_ptr<const Config::ItemBattleTrigger> mConf;  // owns the rows of mapGr
};
