#pragma once
// The forbidden-word test that role creation and chat apply to a text before sending it.
// Stand-in until the server's forbidden-word table (configuration type 800) arrives with
// its holder in the step of the server tables: no table is ever received, so no text is
// refused. Single instance; main thread.
#include <string_view>

#include "core/Singleton.h"

class WordFilterMgr : public Singleton<WordFilterMgr> {
 public:
  bool data_complete() const { return false; }
  // False while no table has been received.
  bool IsFilted(std::string_view /*s*/) const { return false; }
};
