/*
 * Reads skill attribute rows by numeric code and turns the values into display text.
 * GetAttrValueList walks DISPLAY_ORDER through SkillAttrGetValue, and each entry's ToString adds
 * the name and the number format. A code must therefore agree in the switch, the name table,
 * IsPercent and DISPLAY_ORDER to be shown properly.
 */
#include "actor/skill/SkillConfUtils.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "actor/RoleMath.h"
#include "actor/skill/SkillConfMgr.h"
#include "data/GameLang.h"

namespace {

// Language texts of the names. 37 has no text of its own: it takes 954, the one number the
// run leaves open.
constexpr std::pair<int32_t, int32_t> kNameText[] = {{2, 943},  {3, 944},  {6, 945},  {7, 946},  {8, 947},
                                                     {21, 948}, {32, 949}, {33, 950}, {34, 951}, {35, 952},
                                                     {36, 953}, {31, 955}, {37, 954}};

// Fractions shown as percentages; attack, defence and the critical rating stay plain.
bool IsPercent(int32_t t) { return t == 7 || t == 8 || t == 21 || t == 32 || (t >= 34 && t <= 37) || t == 31; }

// Built inside the function so that the language table is read on the first name lookup and not
// during static initialisation.
const std::map<int32_t, std::string>& Names() {
  static const std::map<int32_t, std::string> names = [] {
    std::map<int32_t, std::string> m;
    for (auto [code, text] : kNameText) m[code] = GameLang::GetText(text);
    return m;
  }();
  return names;
}

bool InDisplayOrder(int32_t t) {
  return std::find(std::begin(SkillConfUtils::DISPLAY_ORDER), std::end(SkillConfUtils::DISPLAY_ORDER), t) !=
         std::end(SkillConfUtils::DISPLAY_ORDER);
}

}  // namespace

// Whole-number fields are widened to float so that all codes share one value type. The 0 for an
// unknown code looks the same as an empty field, and GetAttrValueList leaves both out.
float SkillConfUtils::SkillAttrGetValue(const Config::AbilityAttr::Item& r, int32_t code) {
  switch (code) {
    case 2: return float(r.atk());
    case 3: return float(r.def());
    case 6: return r.crir();
    case 7: return r.criv();
    case 8: return r.des();
    case 21: return r.dam();
    case 31: return r.dam_ch();
    case 32: return float(r.atk_ch());
    case 33: return float(r.def_ch());
    case 34: return r.crir_ch();
    case 35: return r.criv_ch();
    case 36: return r.des_ch();
    case 37: return r.cddec();
    default: return 0.0f;
  }
}

// Only an exact 0 is dropped, so negative values stay. A row with atk 40 and dam 1.5 and nothing
// else gives {2, 40} and {21, 1.5}.
std::vector<SkillConfUtils::SkillAttrValue> SkillConfUtils::GetAttrValueList(const Config::AbilityAttr::Item& row) {
  std::vector<SkillAttrValue> out;
  for (int32_t t : DISPLAY_ORDER)
    if (float v = SkillAttrGetValue(row, t); v != 0.0f) out.push_back({t, v});
  return out;
}

std::vector<SkillConfUtils::SkillAttrValue> SkillConfUtils::GetAttrValueListExceptDam(
    const Config::AbilityAttr::Item& row) {
  std::vector<SkillAttrValue> out = GetAttrValueList(row);
  // Removes code 21 alone; the dam_ch value under code 31 stays in the list.
  std::erase_if(out, [](const SkillAttrValue& a) { return a.t == 21; });
  return out;
}

std::string SkillConfUtils::SkillAttrTypeToString(int32_t t) {
  auto it = Names().find(t);
  return it == Names().end() ? std::string() : it->second;
}

// For code 7 a value of 0.125 becomes 12.5 and then 12, so the text ends in "+12%"; for code 2 a
// value of 40 ends in "+40".
std::string SkillConfUtils::SkillAttrValue::ToString() const {
  if (!InDisplayOrder(t)) return {};
  const std::string name = SkillAttrTypeToString(t);
  if (IsPercent(t)) return name + " +" + std::to_string(RoundHalfEvenToInt(double(v) * 100.0)) + "%";
  return name + " +" + std::to_string(RoundHalfEvenToInt(double(v)));
}

std::string SkillConfUtils::DamPercentText(float dam) {
  return std::to_string(RoundHalfEvenToInt(double(dam) * 100.0)) + "%";
}

// Both overloads forward to SkillConfMgr, so the rounding of whole numbers is the same in either
// class.
int32_t SkillConfUtils::AttrLerp(int32_t vmin, int32_t vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl) {
  return SkillConfMgr::AttrLerp(vmin, vmax, lvlmin, lvlmax, lvl);
}

float SkillConfUtils::AttrLerp(float vmin, float vmax, int32_t lvlmin, int32_t lvlmax, int32_t lvl) {
  return SkillConfMgr::AttrLerp(vmin, vmax, lvlmin, lvlmax, lvl);
}
