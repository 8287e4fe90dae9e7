#pragma once
// Display helpers over a skill attribute row: the value of an attribute code, the non-zero
// values in display order, their localised names and texts. Names are read from the language
// table on first use and kept. Static; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Cfg/AbilityAttr.pb.h"

class SkillConfUtils {
 public:
  struct SkillAttrValue {
    int32_t t = 0;
    float v = 0;
    // "<name> +<v×100>%" for a percentage code, "<name> +<v>" otherwise (halves to even);
    // empty for a code outside the display order.
    std::string ToString() const;
  };

  // The field of `row` under an attribute code; 0 for a code a skill row does not carry.
  static float SkillAttrGetValue(const Config::AbilityAttr::Item& row, int32_t code);
  static std::vector<SkillAttrValue> GetAttrValueList(const Config::AbilityAttr::Item& row);
  static std::vector<SkillAttrValue> GetAttrValueListExceptDam(const Config::AbilityAttr::Item& row);
  static std::string SkillAttrTypeToString(int32_t t);
  // A damage ratio as the skill forms show it: ratio × 100 to the nearest whole, "%" after.
  static std::string DamPercentText(float dam);

  static int32_t AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);
  static float AttrLerp(float vmin, float vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl);

  // The codes in display order.
  static constexpr int32_t DISPLAY_ORDER[] = {2, 3, 6, 7, 8, 21, 32, 33, 34, 35, 36, 31, 37};
};
