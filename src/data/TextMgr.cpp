/*
 * Parses the tab-separated text "Texts" into the id map in one pass, over views of the loaded
 * string.
 */
#include "data/TextMgr.h"

#include <string_view>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"

void TextMgr::ForceReload() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("Texts");
  if (!text) return;
  // Cleared only once the new text is in hand. References into the map that Find gave out earlier
  // are invalid from here on.
  mapTexts.clear();
  std::string_view rest(*text);
  bool header = true;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      continue;
    }
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string_view txt = line.substr(tab + 1);
    // Columns after the second are dropped: 7 TAB Hello TAB x stores Hello under 7.
    txt = txt.substr(0, txt.find('\t'));
    int32_t id = 0;
    // All unreadable ids share 0, so the second such line is logged as a duplicate.
    if (!GameUtils::TryParseInt(line.substr(0, tab), id)) id = 0;
    if (!mapTexts.emplace(id, std::string(txt)).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "[Texts]Dup id:" + std::to_string(id));
  }
}

const std::string& TextMgr::Find(int32_t id) const {
  static const std::string kNone;
  auto it = mapTexts.find(id);
  return it == mapTexts.end() ? kNone : it->second;
}
