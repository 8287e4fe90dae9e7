/*
 * Parses tab-separated lines into the number-to-text table and serves lookups from it. An import
 * splits the asset into lines, cuts each into columns, and stores the chosen column under the
 * number in column 0. Lines that don't fit are skipped one by one, while an exception ends the
 * import, is logged, and leaves the entries read so far.
 */
#include "data/GameLang.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/GameUtils.h"
#include "core/TextFormat.h"
#include "data/ConfTextMgr.h"
#include "platform/engine/Debug.h"

namespace {

// Calls fn for each line; a line ends at LF, CR or CR LF.
template <class F>
void ForEachLine(std::string_view s, F fn) {
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      fn(s.substr(start));
      return;
    }
    fn(s.substr(start, end - start));
    start = end + 1;
    // Steps over the LF of a CR LF pair, so that "a\r\nb" gives two lines and not an empty one
    // between them.
    if (s[end] == '\r' && start < s.size() && s[start] == '\n') ++start;
  }
}

std::string ReplaceLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The table writes a break as a backslash followed by n; a backslash before any other
    // character is kept as it is.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

void LanguageManager::ImportGameLangTxt(const TextAsset* ta) {
  // Clearing comes before the null check, so a missing asset also drops the old texts.
  codesTxtDic.clear();
  if (!ta) {
    engine::Debug::Log("Language file not find: ");
    return;
  }
  try {
    if (GAMELANG_ROW < 0) throw std::out_of_range("GAMELANG_ROW is negative");
    const auto column = static_cast<size_t>(GAMELANG_ROW);
    // Reused for each line to save allocations; the views point into the asset's text.
    std::vector<std::string_view> cols;
    ForEachLine(ta->text, [&](std::string_view line) {
      cols.clear();
      size_t start = 0;
      while (true) {
        size_t tab = line.find('\t', start);
        cols.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
      }
      // With column 1 chosen, a line needs at least two columns.
      if (cols.size() < column + 1) return;
      int32_t n = 0;
      if (!GameUtils::TryParseInt(cols[0], n) || n == 0) return;
      if (cols[column].empty()) return;
      // A number that occurs again overwrites the earlier text.
      codesTxtDic[n] = ReplaceLineBreaks(cols[column]);
    });
  } catch (...) {
    engine::Debug::LogException(std::current_exception(), "LanguageManager.ImportGameLangTxt");
  }
}

std::string LanguageManager::GetCodeText(int32_t nIndex) {
  auto it = codesTxtDic.find(nIndex);
  if (it != codesTxtDic.end()) return it->second;
  return TextFormat::Format("Undefined #{0}", nIndex);
}

void LanguageManager::GetCodeText(int32_t nIndex, std::string& out) {
  auto it = codesTxtDic.find(nIndex);
  if (it != codesTxtDic.end()) {
    out = it->second;
    return;
  }
  // As the format above writes it, without a new string.
  char digits[16];
  // The longest value, -2147483648, takes 11 characters. No terminator is written, so the end
  // comes from r.ptr.
  const auto r = std::to_chars(digits, digits + sizeof digits, nIndex);
  out.assign("Undefined #").append(digits, r.ptr);
}

std::string LanguageDefs::GetNumDisplayShort(int64_t num) {
  // 25000 shows as 2 and 9999 as 0, each followed by the unit.
  return std::to_string(num / 10000) + GameLang::GetText(1370);
}
