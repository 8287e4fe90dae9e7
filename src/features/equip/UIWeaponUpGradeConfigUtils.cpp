/*
 * Turns the tier configuration into a list of strings in document order and answers level
 * questions on it. Conversion is left to TierLevel, so one unreadable tier is skipped by the two
 * searches and does not spoil the list.
 */
#include "features/equip/UIWeaponUpGradeConfigUtils.h"

#include <charconv>
#include <pugixml.hpp>

#include "core/LogMgr.h"
#include "data/ConfigMgr.h"

std::optional<std::vector<std::string>> UIWeaponUpGradeConfigUtils::getWeaponConfig() {
  TextAssetPtr ta = ConfigMgr::Instance().GetConfigText("WeaponUpgrade");
  if (!ta) return std::nullopt;
  return ParseTiers(ta->text);
}

std::vector<std::string> UIWeaponUpGradeConfigUtils::ParseTiers(std::string_view xml) {
  std::vector<std::string> out;
  pugi::xml_document doc;
  const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
  if (!ok) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, std::string("WeaponUpgrade: ") + ok.description());
    return out;
  }
  for (const pugi::xpath_node& g : doc.select_nodes("//Group"))
    for (const pugi::xpath_node& tip : g.node().select_nodes(".//Tip")) out.emplace_back(tip.node().attribute("rank").value());
  return out;
}

std::optional<int32_t> UIWeaponUpGradeConfigUtils::TierLevel(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  int32_t v = 0;
  // from_chars stops at the first character that is no digit, so the end is compared too: " 40 "
  // gives 40, "40a" gives none.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Goes by list order without sorting: for 20, 40, 60 and level 40 the answer is 60.
int32_t UIWeaponUpGradeConfigUtils::NextTierLevel(const std::vector<std::string>& tiers, int32_t level) {
  for (const std::string& t : tiers)
    if (std::optional<int32_t> v = TierLevel(t); v && *v > level) return *v;
  return 0;
}

std::optional<int32_t> UIWeaponUpGradeConfigUtils::LastTierLevel(const std::vector<std::string>& tiers) {
  // Walks backwards, so 20, 40, "x" gives 40.
  for (auto it = tiers.rbegin(); it != tiers.rend(); ++it)
    if (std::optional<int32_t> v = TierLevel(*it)) return v;
  return std::nullopt;
}
