#pragma once
// The wing configurations by wing id, read once from the "Wing" text when the one instance is
// first used and kept for the process. A malformed document is reported on the HUD (text 863)
// and leaves no configuration; an element whose integer attribute is not a number is dropped
// with a warning, the rest stays; a repeated wing id keeps the first. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "actor/attachments/PlayerWingConf.h"

class PlayerWingConfMgr {
 public:
  static PlayerWingConfMgr& Instance();
  // None when the id has no configuration; the row stays valid for whoever keeps it.
  std::shared_ptr<const PlayerWingConf> GetPro(int32_t id) const;
  // Reads a document into `out`; false with `sError` set when it is not XML.
  static bool ParseText(const std::string& text, std::map<int32_t, std::shared_ptr<const PlayerWingConf>>& out,
                        std::string& sError);

  std::map<int32_t, std::shared_ptr<const PlayerWingConf>> mapConf;
  // Made on first use; a test drops it to read a new text.
  static inline std::unique_ptr<PlayerWingConfMgr> s_Instance;

 private:
  void Load();
};
