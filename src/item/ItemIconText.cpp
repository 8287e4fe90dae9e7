/*
 * Finds the first slash, checks both halves as views, and copies them into strings only once all
 * tests passed.
 */
#include "item/ItemIconText.h"

std::optional<std::pair<std::string, std::string>> ItemIconText::SplitBundleRes(std::string_view icon) {
  const size_t cut = icon.find('/');
  // A trailing slash fails the last test: "ab/" has cut 2 and size 3, so 3 >= 3.
  if (cut == std::string_view::npos || cut == 0 || cut + 1 >= icon.size()) return std::nullopt;
  const std::string_view bundle = icon.substr(0, cut), res = icon.substr(cut + 1);
  if (res.find('/') != std::string_view::npos) return std::nullopt;
  // A NUL is refused as well, since a C file call would end the name there.
  if (bundle.find("..") != std::string_view::npos || bundle.find_first_of("\\:") != std::string_view::npos ||
      bundle.find('\0') != std::string_view::npos)
    return std::nullopt;
  return std::pair{std::string(bundle), std::string(res)};
}
