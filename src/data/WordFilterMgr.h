#pragma once
// The forbidden-word test that role creation and chat apply to a text before sending it: a
// text is refused when it contains any word of the server's table (exact, case-sensitive, at
// any position). Empty words are ignored: they would occur in every text and refuse all of
// them. A delivery replaces the table whole; no row is handed out (held rows: none, each test
// reads the table of its moment). Process-wide, main thread only.
#include <memory>
#include <string_view>

#include "Cfg/WordFilter.pb.h"
#include "core/Singleton.h"

class WordFilterMgr : public Singleton<WordFilterMgr> {
 public:
  std::shared_ptr<const Config::WordFilter> mFilted;

  bool data_complete() const { return mFilted != nullptr; }
  // False while no table has been received; rows are tried in table order.
  bool IsFilted(std::string_view s) const;
};
