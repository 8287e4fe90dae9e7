#pragma once
// The two reward group holders: groups of item rows (ItemGroupConfMgr) and rewards keyed by
// an event and two arguments, in steps (ItemGroupExConf). Both keep the delivered table whole
// and replace it on each delivery; they only answer what a group can give, for the main
// role's class and VIP level (0 and 0 without a main role). Held rows: none; each answer reads
// the table of its moment. Process-wide, main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Cfg/ItemGroup.pb.h"
#include "Cfg/ItemGroupEx.pb.h"
#include "core/Singleton.h"
#include "item/ItemDef.h"

class ItemGroupConfMgr : public Singleton<ItemGroupConfMgr> {
 public:
  using Row = Config::ItemGroup::Item;
  void SetGroupConf(std::shared_ptr<const Config::ItemGroup> conf) { mConf = std::move(conf); }
  bool data_complete() const { return mConf != nullptr; }

  const Row* GetAGroupConf(int32_t index) const;
  std::vector<const Row*> GetGroupConfList(int32_t index) const;
  std::vector<ItemIdxNumPair> GetItemsForGroup(int32_t idx) const;
  ItemIdxNumPair GetAFixedItemInGroup(int32_t nGroup) const;
  const Row* GetAItemInGroup(int32_t nGroup) const;
  std::vector<const Row*> GetItemsInGroup(int32_t nGroup) const;

  std::shared_ptr<const Config::ItemGroup> mConf;
};

class ItemGroupExConf : public Singleton<ItemGroupExConf> {
 public:
  using Row = Config::ItemGroupEx::Item;
  using Rows = std::vector<const Row*>;
  void SetGroupConf(std::shared_ptr<const Config::ItemGroupEx> conf) { mConf = std::move(conf); }
  bool data_complete() const { return mConf != nullptr; }

  // None while the table is absent.
  std::optional<Rows> GetGroupConfList(int32_t ev, int32_t arg_a, int32_t arg_b) const;
  static std::vector<ItemIdxNumPair> GetRewardFromItemGroupExList(const Rows* lstGr);
  std::vector<ItemIdxNumPair> GetItemsForEvent(int32_t ev) const;
  std::vector<ItemIdxNumPair> GetItemsForEvent1(int32_t idx, int32_t arg_a) const;
  std::vector<ItemIdxNumPair> GetItemsForEvent2(int32_t idx, int32_t arg_a, int32_t arg_b) const;
  std::optional<ItemIdxNumPair> GetAItemForEvent2(int32_t idx, int32_t arg_a, int32_t arg_b) const;
  std::vector<int32_t> GetprogressList(int32_t evt, int32_t arg_a) const;
  // The bracket row for a value; none when no row has the event and argument (or no table).
  const Row* GetAGroupConf(int32_t ev, int32_t arg_a, int32_t arg_b) const;
  std::optional<Rows> GetConfGroupForRankReward(int32_t evt, int32_t pa, int32_t pb) const;
  std::optional<Rows> GetNextConfGroupForQuest(int32_t evt, int32_t pa, int32_t pb) const;

  std::shared_ptr<const Config::ItemGroupEx> mConf;

 private:
  std::optional<Rows> _Step(int32_t evt, int32_t pa, int32_t pb, bool strictly) const;
};
