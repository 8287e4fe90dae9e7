#pragma once
// Item constants shared by the item features, the two small records that rewards, costs and
// battle attributes travel in, and the display helpers (rank and quality colours, attribute,
// gem and field names). Names come from the language table on first use. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct ItemIdxNumPair {
  ItemIdxNumPair() = default;
  ItemIdxNumPair(int32_t idx_, int32_t num_) : idx(idx_), num(num_) {}
  bool operator==(const ItemIdxNumPair&) const = default;
  int32_t idx = 0;
  int32_t num = 0;
};

// A character's battle attributes, filled by the character code.
struct ItemBattleAttr {
  int32_t lvl = 0;
  int64_t hp = 0;
  int32_t atk = 0;
  int32_t def = 0;
  int32_t atkdev = 0;
  int32_t dodge = 0;
  int32_t crir = 0;
  int32_t criv = 0;
  int32_t des = 0;
  int32_t damaddr = 0;
  int32_t damresist = 0;
};

class ItemDef {
 public:
  static inline const std::vector<int32_t> arBodyEquipFields = {11, 12, 13, 14, 15};
  static inline const std::vector<int32_t> arGemEquipFields = {11, 12, 13, 14, 15, 1};
  static inline const std::vector<int32_t> arRoleEquipJewelrys = {21, 22, 23, 24, 25, 26};
  static inline const std::vector<int32_t> arRoleEquipJewelryBase = {71, 72, 73, 74, 75, 76};
  static constexpr int32_t nEquipGemsNumber = 5;
  static constexpr int32_t ABYSS_TICKET = 502010;
  static constexpr int32_t ITEM_EQUIP_BASE_FIELD_BEGIN = 100;
  static constexpr int32_t ITEM_EQUIP_BASE_IDX_BEGIN = 240000;

  static const std::vector<std::string>& arEquipFieldName();
  static const std::vector<std::string>& arjewelryRanks();
  static const std::vector<std::string>& dungeonItemRanks();
  static const std::vector<std::string>& arWeaponQualityNames();
  static const std::vector<std::string>& arWeaponRanks();
  // Forgets the name lists, so the next use reads the language table again.
  static void ResetNames();

  static engine::Color RankToColor(int32_t nRank);
  // RRGGBBAA, upper-case hexadecimal.
  static std::string RankToHecColor(int32_t nRank);
  static engine::Color QualityToColor(int32_t nQuality);
  static std::string QualityToString(int32_t q);
  static int32_t EquipItemRankToShowRank(int32_t rank);
  static int32_t EquipItemRankToPlus(int32_t rank);
  static engine::Color EquipItemRankToColor(int32_t rank);
  static std::string ItemAttrTypeToString(int32_t t);
  static std::string GemTypeToString(int32_t subclass);
  static std::string GemTypeToString2(int32_t subclass);
  static std::string ItemCostToString(int32_t item_index, int32_t item_num);
  static int32_t nGemMaxLevel();
};
