#pragma once
// Reads the weapon upgrade tiers from the configuration text "WeaponUpgrade": the `rank` of
// every `Tip` below every `Group`, as written. A text that is not XML gives an empty list, a
// missing text none; levels that are not whole numbers are skipped by `TierLevel`'s readers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIWeaponUpGradeConfigUtils {
 public:
  static std::optional<std::vector<std::string>> getWeaponConfig();
  // The tiers of one document; the reader behind getWeaponConfig.
  static std::vector<std::string> ParseTiers(std::string_view xml);
  // A tier's level when it is a whole number, else none.
  static std::optional<int32_t> TierLevel(std::string_view s);
  // The first tier above `level`, 0 when none is.
  static int32_t NextTierLevel(const std::vector<std::string>& tiers, int32_t level);
  // The last tier that is a whole number, none when no tier is.
  static std::optional<int32_t> LastTierLevel(const std::vector<std::string>& tiers);
};
