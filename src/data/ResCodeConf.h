#pragma once
// Holder of the result-code texts: the text shown for a non-zero response code.
// Process-wide, main thread only; the table is replaced whole on each delivery. Held rows:
// none; each use looks its text up again by code.
#include <cstdint>
#include <memory>
#include <string>

#include "Cfg/ResCode.pb.h"
#include "core/Singleton.h"

class ResCodeConf : public Singleton<ResCodeConf> {
 public:
  std::shared_ptr<Config::ResCode> mConf;

  bool data_complete() const { return mConf != nullptr; }
  // `info` of the first row of `code`; empty without a row or a table.
  std::string GetMsg(int32_t code) const;
};
