#pragma once
// Queries about the main role's costumes: the owned copy of a kind and sums over the costume
// rows of the six costume kinds (best battle power per kind, attribute maxima). Stateless but
// for the shared result of getAttrTotal. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "item/Item.h"

class DressUtils {
 public:
  static inline const std::vector<int32_t> DressSubClass{4101, 4102, 4103, 4104, 4105, 4106};
  static inline const std::vector<int32_t> attrType{2, 1, 3, 6, 8};
  static inline std::map<std::string, int32_t> attrTotal;

  // The worn item of that index, else the bag's costume of it, else none.
  static ItemPtr findMyDress(int32_t idx);
  static int32_t getFightValByDressConfig(const ItemBaseRow& conf, bool isMe);
  static int32_t getFightValByType(int32_t subClass, bool isMe);
  static int32_t getAllFightVal(bool isMe);
  static int32_t getAttrValueByType(const ItemBaseRow& conf, bool isMe, int32_t type);
  static int32_t getCountByType(int32_t subClass, bool isMe, int32_t type);
  static int32_t getAllTypeCount(bool isMe, int32_t type);
  static const std::map<std::string, int32_t>& getAttrTotal();
};
