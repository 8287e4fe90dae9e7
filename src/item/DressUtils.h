#pragma once
// Queries about the main role's costumes: the owned copy of a kind and sums over the costume
// rows of the six costume kinds (best battle power per kind, attribute maxima). Sums over the
// kinds are 64-bit, as six table values may pass the 32-bit range. Stateless but for the
// shared result of getAttrTotal. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "item/Item.h"

class DressUtils {
 public:
  static inline const std::vector<int32_t> DressSubClass{4101, 4102, 4103, 4104, 4105, 4106};
  static inline const std::vector<int32_t> attrType{2, 1, 3, 6, 8};
  // One entry per code of attrType, in that order; two codes whose names read alike (a
  // missing text) stay two entries.
  struct AttrTotal {
    int32_t type;
    std::string name;
    int64_t value;
  };
  static inline std::vector<AttrTotal> attrTotal;

  // The worn item of that index, else the bag's costume of it, else none.
  static ItemPtr findMyDress(int32_t idx);
  static int32_t getFightValByDressConfig(const ItemBaseRow& conf, bool isMe);
  static int32_t getFightValByType(int32_t subClass, bool isMe);
  static int64_t getAllFightVal(bool isMe);
  static int32_t getAttrValueByType(const ItemBaseRow& conf, bool isMe, int32_t type);
  static int32_t getCountByType(int32_t subClass, bool isMe, int32_t type);
  static int64_t getAllTypeCount(bool isMe, int32_t type);
  static const std::vector<AttrTotal>& getAttrTotal();
};
