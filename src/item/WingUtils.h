#pragma once
// Queries about the main role's wings: which copy of a kind it owns, which copies are spares
// that a fuse may take, and sums over the wing catalogue. Stateless but for the shared result
// of getAttrTotal. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "item/Item.h"

class WingUtils {
 public:
  static constexpr int32_t kWingField = 81;  // worn field and item subclass of a wing
  static inline const std::vector<int32_t> WingSubClass{81};
  static inline const std::vector<int32_t> attrType{2, 1, 3, 6, 8};
  static inline std::map<std::string, int32_t> attrTotal;

  // Higher levels first; equal levels keep their order under a stable sort.
  struct WingLvlCompare {
    bool operator()(const ItemPtr& a, const ItemPtr& b) const { return a->src.lvl() > b->src.lvl(); }
  };

  // The worn item of that index, else the bag's copy of the highest level above 0 (the first
  // on a tie), else none.
  static ItemPtr findMyWing(int32_t idx);
  // The worn copy first, then the bag's wings of that index in bag order.
  static std::vector<ItemPtr> findMyWings(int32_t idx);
  // Spare copies by catalogue row: every bag copy when one is worn, else all but the first copy
  // of the highest level.
  static std::vector<ItemPtr> findUnUseWing();

  static int32_t getFightValByDressConfig(const ItemBaseRow& row, bool isMe);
  static int32_t getFightValByType(int32_t subClass, bool isMe);
  static int32_t getAllFightVal(bool isMe);
  static int32_t getCountByTitleConfig(const ItemBaseRow& row, bool isMe);
  static int32_t getCountByType(int32_t subClass, bool isMe);
  static int32_t getAllCount(bool isMe);
  static int32_t getAttrValueByType(const ItemBaseRow& row, bool isMe, int32_t type);
  static int32_t getCountByType(int32_t subClass, bool isMe, int32_t type);
  static int32_t getAllTypeCount(bool isMe, int32_t type);
  static const std::map<std::string, int32_t>& getAttrTotal();
};
