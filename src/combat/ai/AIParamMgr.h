#pragma once
// The store of AI parameter sets by id, read from the TAB-separated configuration text
// "AIParam" (two header lines) when the store is made and again on ForceReload. Bad rows never
// stop the reading: lines of fewer than 42 cells and rows with an empty id are skipped, cells
// that do not parse read as 0, (0, 0) or their range default, and the cells a short line
// (42 to 54 cells) lacks read as empty cells. The first row of an id wins. Without the text
// the store keeps what it had. Held rows: shared ownership; a reload makes new sets and an AI
// keeps the set it started with. One shared instance; main thread only; nothing here throws.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "combat/ai/AIParam.h"

class AIParamMgr {
 public:
  // The store; made, and the text read, on first use.
  static AIParamMgr& Instance();
  static void DestroyInstance();

  // The set of that id; none when there is no row for it.
  std::shared_ptr<AIParam> Find(const std::string& id) const;
  void ForceReload() { _LoadFile(); }
  // Replaces the store by the rows of one document (no text fetch).
  void LoadText(std::string_view text);

  std::map<std::string, std::shared_ptr<AIParam>, std::less<>> mapAIParam;

 private:
  AIParamMgr() { _LoadFile(); }
  void _LoadFile();

  static inline std::unique_ptr<AIParamMgr> _inst;
};
