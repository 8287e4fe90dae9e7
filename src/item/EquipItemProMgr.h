#pragma once
// Holder of the equipment configuration: attribute rows grouped by attr_idx and sorted by row
// kind, with linear interpolation between configured levels; upgrade rows by up_idx; promote
// rows by item index; suit rows by suit index with the suit bonus texts; the random
// attribute groups of weapon washing, the weapon effects and recycle rates by level, and the
// model suffixes of weapons, wings and mounts from the texts "WeaponLevel", "WingLevel" and
// "RideLevel" (read when the holder is made). Each delivery replaces the groups of its table.
// Level lookups return a new row (none when the level lies outside the configured rows); the
// star and kind lookups return the configured row itself.
// Held rows: an item keeps its own row (a new or copied row, shared); other users look a row
// up again at each use. Process-wide single instance, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemPromote.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/ItemSet.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Cfg/ItemWeaponEf.pb.h"
#include "Cfg/WeaponFuse.pb.h"
#include "core/Singleton.h"

class Item;

// One attribute of a row for display: code t (1 to 10) and value v.
struct EquipItemAttrValue {
  EquipItemAttrValue() = default;
  EquipItemAttrValue(int32_t t_, int32_t v_) : t(t_), v(v_) {}
  bool operator==(const EquipItemAttrValue&) const = default;
  // Damage-add (9) in hundredths of a percent: "12.50%"; anything else in decimal.
  std::string FormatValue() const;
  // Empty for a code without a name; else sFormat (or "+{0} {1}") with name and value.
  std::string FormatString(const std::string& sFormat) const;
  int32_t t = 0;
  int32_t v = 0;
};

struct EquipItemAttrCompare {
  EquipItemAttrCompare() = default;
  EquipItemAttrCompare(int32_t t_, int32_t v_, int32_t d) : t(t_), v(v_), delta(d) {}
  bool operator==(const EquipItemAttrCompare&) const = default;
  int32_t t = 0;
  int32_t v = 0;
  int32_t delta = 0;
};

// One line of "WeaponLevel": the weapon model and effect suffixes of a class from a level on.
struct WeaponItemLevelConf {
  int32_t cls = 0;
  int32_t lvl = 0;
  std::string model_surfix, eff1_surfix, eff1_bind, eff2_surfix, eff2_bind;
};
// One line of "WingLevel": the wing model suffix from a level on.
struct WingItemLevelConf {
  int32_t lvl = 0;
  std::string model_surfix;
};
// One line of "RideLevel": the mount model suffix from a star on.
struct RideStarEffConf {
  int32_t star = 0;
  std::string model_surfix;
};

class EquipItemProMgr : public Singleton<EquipItemProMgr> {
 public:
  EquipItemProMgr();

  using AttrRow = Config::ItemAttr::Item;
  using AttrPtr = std::shared_ptr<AttrRow>;
  using AttrList = std::vector<const AttrRow*>;

  struct AttrGroupForEq {
    int32_t idx = 0;
    AttrList lstLvlAttr, lstStarAttr, lstWeaponBaseAttr, lstWeaponExAttr, lstWingBaseAttr, lstWingExAttr,
        lstWeaponExAttrOther, lstWeaponAwakenAttr, lstAwakenAttr;

    AttrPtr GetAttrForLvl(int32_t lvl) const;
    AttrPtr GetAttr_StrengthenOnly(int32_t lvl) const;
    AttrPtr GetAttr_WeaponOtherOnly(int32_t lvl) const;
    AttrPtr GetWeaponBaseAttr(int32_t lvl) const;
    AttrPtr GetWeaponExtraAttr(int32_t lvl) const;
    AttrPtr GetWingBaseAttr(int32_t lvl) const;
    AttrPtr GetWingExtraAttr(int32_t lvl) const;
    AttrPtr GetAwakenExtraAttr(int32_t lvl) const;
    const AttrRow* GetAttrForStar(int32_t star) const;
    const AttrRow* GetAttrForStarLvl(int32_t star, int32_t lvl) const;
    const AttrRow* GetAttrForType(int32_t type) const;
    AttrList GetTheListOfWeaponOtherAttr(int32_t idx) const;
    AttrList GetTheListOfWeaponAwakenAttr(int32_t idx) const;
    static const AttrRow* GetConfigLastAttr(const AttrList* list);
  };
  struct UpgradeGroupForItem {
    int32_t idx = 0;
    std::vector<const Config::ItemUpgrade::Item*> lstUpgrade;
  };
  struct PromoteGroupForItem {
    int32_t idx = 0;
    std::vector<const Config::ItemPromote::Item*> lstPromote;
  };
  struct AttrGroupForSuit {
    int32_t suitidx = 0;
    std::vector<const Config::ItemSet::Item*> lstSuit;
  };

  void SetEquipAttrConf(std::shared_ptr<const Config::ItemAttr> conf);
  void SetUpgradeConf(std::shared_ptr<const Config::ItemUpgrade> conf);
  void SetPromoteConf(std::shared_ptr<const Config::ItemPromote> conf);
  void SetSuitConf(std::shared_ptr<const Config::ItemSet> conf);
  // Groups the rows by (field, idx, lvl), the key GetRandAttr asks with (idx in the rank's place).
  void SetItemRandAttrConf(std::shared_ptr<const Config::ItemRandAttr> conf);

  bool attr_data_complete() const { return !mapItemAttr.empty(); }
  bool upgrade_data_complete() const { return !mapUpgrade.empty(); }
  bool promote_data_complete() const { return !mapPromote.empty(); }
  bool suit_data_complete() const { return !mapSuit.empty(); }
  bool randattr_data_complete() const { return !mapRandAttr.empty(); }
  bool weaponef_data_complete() const { return mWeaponEfConf != nullptr; }
  bool weaponfuse_data_complete() const { return mWeaponFuseConf != nullptr; }

  const AttrGroupForEq* GetEqAttrGroup(int32_t attr_idx) const;
  AttrPtr GetAttr(const Item& itm) const;
  AttrPtr GetItemAttr(int32_t attr_idx, int32_t lvl) const;
  AttrPtr GetItemOtherAttr(int32_t attr_idx, int32_t lvl) const;
  AttrPtr GetWeaponUpgradeBaseAttr(int32_t attr_idx, int32_t lvl) const;
  AttrPtr GetWeaponUpgradeExtraAttr(int32_t attr_idx, int32_t lvl) const;
  AttrPtr GetWingItemBaseAttr(int32_t attr_idx, int32_t lvl) const;
  AttrPtr GetWingItemExtraAttr(int32_t attr_idx, int32_t lvl) const;
  AttrPtr GetAwakenItemAttr(int32_t attr_idx, int32_t lvl) const;
  const AttrRow* GetItemAttrByStar(int32_t attr_idx, int32_t star) const;
  const AttrRow* GetItemAttrByStarLvl(int32_t attr_idx, int32_t lvl, int32_t star) const;
  const AttrRow* GetItemAttrType(int32_t attr_idx, int32_t type, int32_t lvl) const;
  AttrList GetTheListWeaponOther(const Item& item) const;
  AttrList GetTheListWeaponAwaken(const Item& item) const;

  const Config::ItemUpgrade::Item* GetUpgradeConf(int32_t up_idx, int32_t lvl) const;
  const Config::ItemUpgrade::Item* GetUpgradeConfByItem(const Item& it) const;
  const Config::ItemUpgrade::Item* GetUpgradeConfWithType(int32_t up_idx, int32_t lvl, int32_t nType) const;
  const std::vector<const Config::ItemUpgrade::Item*>* GetUpgradeConfList(int32_t up_idx) const;
  const Config::ItemUpgrade::Item* GetEquipItemRankUpgradeConf(const Item& itm) const;
  const Config::ItemPromote::Item* GetPromoteConf(int32_t idx, int32_t star) const;
  const Config::ItemPromote::Item* GetPromoteConf(const Item& it) const;
  const AttrGroupForSuit* GetSuitAttr(int32_t nSuitIdx) const;
  std::string GetSuitAttrDesc(const Config::ItemSet::Item* attrconf) const;
  std::string GetSuitAttrDescFightSoul(const Config::ItemSet::Item* attrconf) const;
  using RandAttrRow = Config::ItemRandAttr::Item;
  // The random attribute rows that share one key, in table order; lvl and rank of the first.
  struct RandAttrGroup {
    // Three whole numbers, so that no level or rank reaches into another's place.
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    static Key MapKeyFromLvlRank(int32_t field, int32_t lvl, int32_t rank) { return {field, rank, lvl}; }
    // The largest max of the rows, at least 1.
    int32_t GetMaxAttr() const;
    int32_t field = 0;
    int32_t lvl = 0;
    int32_t rank = 0;
    std::vector<const RandAttrRow*> lstRandAttr;
  };
  // The random attributes of an equipment field at a level and rank; none.
  const RandAttrGroup* GetRandAttr(int32_t field, int32_t nLvl, int32_t nRank) const;
  // The first row of the group with that type, attribute and rank; none.
  static const RandAttrRow* FilterRandAttrByTypeAttrRank(const RandAttrGroup* group, int32_t nType, int32_t nAttr,
                                                         int32_t nRank);
  // The effect an item has reached at a level: the last row of the item not above the level.
  const Config::ItemWeaponEf::Item* GetWeaponEf(int32_t idx, int32_t lvl) const;
  // The item's last effect row.
  const Config::ItemWeaponEf::Item* GetWeaponItem(int32_t idx) const;
  // The recycle rate of a weapon level as a fraction; 0 without a row.
  float GetWeaponRecycleRateByLevel(int32_t lvl) const;
  // The line of the highest threshold reached, walking each text from its last line; none.
  const WeaponItemLevelConf* GetWeaponModelConfByLevel(int32_t cls, int32_t lvl) const;
  const WingItemLevelConf* GetWingModelConfByLevel(int32_t lvl) const;
  const RideStarEffConf* GetRideStarEff(int32_t star) const;
  // Reads "WeaponLevel", "WingLevel" and "RideLevel" from the configuration texts again; a
  // missing text is logged on LOG_FUNCTION and leaves its list empty. The constructor calls it.
  void LoadModelConfs();

  // 64-bit intermediate, clamped to 32 bits; the division truncates toward zero.
  static int32_t AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);
  // The interpolated lookup of a list of rows in rising lvl order; none outside the rows.
  static AttrPtr LerpList(const AttrList& list, int32_t lvl);

  // The table that owns the upgrade rows: a row kept past a redelivery shares it.
  std::shared_ptr<const Config::ItemUpgrade> UpgradeTable() const { return mUpgradeConf; }

  std::map<int32_t, AttrGroupForEq> mapItemAttr;
  std::map<int32_t, UpgradeGroupForItem> mapUpgrade;
  std::map<int32_t, PromoteGroupForItem> mapPromote;
  std::map<int32_t, AttrGroupForSuit> mapSuit;
  std::map<RandAttrGroup::Key, RandAttrGroup> mapRandAttr;
  std::shared_ptr<const Config::ItemWeaponEf> mWeaponEfConf;
  std::shared_ptr<const Config::WeaponFuse> mWeaponFuseConf;
  std::vector<WeaponItemLevelConf> lstWeaponLvl;
  std::vector<WingItemLevelConf> lstWingLvl;
  std::vector<RideStarEffConf> lstRideStar;

 private:
  const Config::ItemSet::Item& _PrevTier(const Config::ItemSet::Item& attrconf) const;
  // The tables that own the grouped rows.
  std::shared_ptr<const Config::ItemAttr> mAttrConf;
  std::shared_ptr<const Config::ItemUpgrade> mUpgradeConf;
  std::shared_ptr<const Config::ItemPromote> mPromoteConf;
  std::shared_ptr<const Config::ItemSet> mSuitConf;
  std::shared_ptr<const Config::ItemRandAttr> mRandAttrConf;
};
