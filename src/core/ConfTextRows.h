#pragma once
// The rows of the TAB-separated configuration texts that the table holders read:
// one header line skipped, a trailing CR dropped, empty columns kept so positions hold, lines
// of fewer than `nMinCols` columns skipped; and the elements of one name anywhere in an XML
// text. Pure text work; no state.
#include <cstdint>
#include <functional>
#include <ranges>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/GameUtils.h"

namespace ConfTextRows {

inline void ForEachRow(std::string_view text, size_t nMinCols,
                       const std::function<void(const std::vector<std::string_view>&)>& fn) {
  bool header = true;
  std::vector<std::string_view> cols;
  for (auto part : std::views::split(text, '\n')) {
    std::string_view line(part.begin(), part.end());
    if (std::exchange(header, false)) continue;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    cols.clear();
    for (auto c : std::views::split(line, '\t')) cols.emplace_back(c.begin(), c.end());
    if (cols.size() >= nMinCols) fn(cols);
  }
}

// An integer column; 0 when it is not one.
inline int32_t IntOrZero(std::string_view s) {
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}

// A float column in the invariant form; 0 when it is not one.
inline float FloatOrZero(std::string_view s) {
  float v = 0;
  return GameUtils::TryParseFloat(s, v) ? v : 0.0f;
}

// Every element named `name` in document order, walked without recursion so that a deep
// document cannot exhaust the stack.
inline void ForEachElement(const pugi::xml_node& root, std::string_view name,
                           const std::function<void(const pugi::xml_node&)>& fn) {
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_element && name == n.name()) fn(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
}

}  // namespace ConfTextRows
