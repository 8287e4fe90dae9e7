#pragma once
// The icon text of an item row that names a bundled icon object: "<bundle>/<resource>". The
// text comes with the server's item table, so it is checked before it names a file: exactly
// one "/", both names non-empty, and a bundle name that stays inside the bundle folder (no
// "..", no "\", no ":"). Main thread or any; no state.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class ItemIconText {
 public:
  // The bundle and resource names, or none for a text that does not name both.
  static std::optional<std::pair<std::string, std::string>> SplitBundleRes(std::string_view icon);
};
