#include "data/WordFilterMgr.h"

bool WordFilterMgr::IsFilted(std::string_view s) const {
  if (!mFilted) return false;
  for (const auto& row : mFilted->item()) {
    const std::string& w = row.word();
    if (!w.empty() && s.find(w) != std::string_view::npos) return true;
  }
  return false;
}
