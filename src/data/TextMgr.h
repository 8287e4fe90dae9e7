#pragma once
// The numbered texts of the configuration text "Texts": a header line, then one id TAB text
// per line (lines with fewer than two columns skipped, an id that is not a number read as
// 0). A repeated id keeps its first text and logs "[Texts]Dup id:" with the id. Loaded when
// first used and again on ForceReload; without the text the table stays as it was.
// Single instance; main thread.
#include <cstdint>
#include <map>
#include <string>

#include "core/Singleton.h"

class TextMgr : public Singleton<TextMgr> {
 public:
  TextMgr() { ForceReload(); }

  void ForceReload();
  // The text for `id`; the empty text when there is none.
  const std::string& Find(int32_t id) const;

  std::map<int32_t, std::string> mapTexts;
};
