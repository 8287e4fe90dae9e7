#pragma once
// Holder of the card-atlas tables: the atlases (906) and their card groups (907) kept whole,
// the group bonuses (908) turned into bonus records; each delivery replaces what its table
// gave. After login AfterDataComplete builds, per atlas, the item rows of every card its
// groups name. Rows are shared with their tables, so a record kept survives a redelivery.
// Process-wide single instance, main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/AtlasGroupAttr.pb.h"
#include "core/Singleton.h"
#include "item/ItemProMgr.h"

class AtlasItem;

class DungeonConf : public Singleton<DungeonConf> {
 public:
  using BaseRow = Config::AtlasBase::Item;
  using GroupRow = Config::AtlasGroup::Item;

  // A group's card slots, a to e, each a card index (0: empty) and a count.
  struct CardSlot {
    int32_t card, num;
  };
  static std::array<CardSlot, 5> Slots(const GroupRow& g) {
    return {{{g.card_a(), g.num_a()}, {g.card_b(), g.num_b()}, {g.card_c(), g.num_c()}, {g.card_d(), g.num_d()},
             {g.card_e(), g.num_e()}}};
  }

  // One bonus entry: attribute code, flat amount and percentage (ratio / 100).
  struct Attr {
    Attr() = default;
    Attr(int32_t t_, int32_t v_, int32_t ratio) : t(t_), v(v_), r(float(ratio) / 100.0f) {}
    // "{0}: +{1}", "{0}: +{1}, +{2}%", "{0}: +{1}%" or "{0}: +0"; empty for a code without a name.
    std::string ToString() const;
    // Adds or_ into the first entry of its code in des, else appends a copy.
    static void AddUp(const Attr& or_, std::vector<Attr>& des);
    int32_t t = 0;
    int32_t v = 0;
    float r = 0;
  };
  // The bonus of one group: its row and the accepted entries of it, in the order a, b, c.
  struct AtlasGroupAttr {
    // Codes 1, 2, 3, 5, 6, 7 and 8.
    static bool CheckAttr(int32_t type);
    std::shared_ptr<const Config::AtlasGroupAttr::Item> item;
    std::vector<Attr> attr;
  };
  // The item rows of the cards of one atlas, each card once, highest rank first.
  struct AtlasItems4Package {
    int32_t atlas_idx = 0;
    std::vector<ItemProMgr::Row> lstItPro;
  };
  // One group that uses a card.
  struct AtlasItemBelongInfo {
    int32_t atlas_idx = 0;
    int32_t group_idx = 0;
    std::string group_name;
  };

  void SetAtlasGroupAttr(const Config::AtlasGroupAttr& attr) { SetAtlasGroupAttr(std::make_shared<Config::AtlasGroupAttr>(attr)); }
  void SetAtlasGroupAttr(std::shared_ptr<const Config::AtlasGroupAttr> attr);
  // The mAtlasGroup property: the setter ignores an empty value.
  const std::shared_ptr<const Config::AtlasGroup>& mAtlasGroup() const { return _mAtlasGroup; }
  void SetAtlasGroup(std::shared_ptr<const Config::AtlasGroup> conf) {
    if (conf) _mAtlasGroup = std::move(conf);
  }
  bool data_complete() const { return mAtlasBase && _mAtlasGroup && mbGroupAttr; }
  // Back to no tables and no packages, as a fresh process has it.
  void Clear();
  // Builds mAtlasItemPackagesList from the groups; a card without an item row is logged on
  // LOG_NETWORK and takes an empty row of idx 0.
  void AfterDataComplete();

  int32_t GetAltasBaseCount() const { return mAtlasBase ? mAtlasBase->item_size() : 0; }
  // The name of the row at position atlasIdx - 1; empty outside the rows.
  std::string GetAtlasNameByIdx(int32_t atlasIdx) const;
  const BaseRow* GetAtlasBaseItemByIdx(int32_t idx) const;
  // The atlas of the first group naming the card in a slot; else the atlas of index 0.
  const BaseRow* GetAltasBaseByCardIdx(int32_t card_idx) const;
  std::vector<const GroupRow*> GetAtlasGropItemListByAtlasIdx(int32_t atlasIdx) const;
  const GroupRow* GetAtlasGropItemByIdx(int32_t atlasIdx, int32_t groupIdx) const;
  const AtlasGroupAttr* GetAtlasGroupAttrByIdx(int32_t atlas, int32_t idx) const;
  // None before AfterDataComplete and for an atlas without a package.
  const std::vector<ItemProMgr::Row>* GetAtlasItems4PackageByAtlasIdx(int32_t atlasIdx) const;
  // The groups holding the card in a slot of non-zero count, in table order; none for no item.
  std::optional<std::vector<AtlasItemBelongInfo>> GetAtlasItemBelongInfoList(const AtlasItem* it) const;

  std::shared_ptr<const Config::AtlasBase> mAtlasBase;
  std::vector<AtlasGroupAttr> mAtlasGroupAttr;
  std::optional<std::vector<AtlasItems4Package>> mAtlasItemPackagesList;

 private:
  std::shared_ptr<const Config::AtlasGroup> _mAtlasGroup;
  bool mbGroupAttr = false;
};
