#pragma once
// The floating error and notice texts of the HUD. Stand-in until the notice layer lands: it
// keeps every notice asked for, in order, so that the callers' effects can be read.
// Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

class HUDInfo {
 public:
  struct Notice {
    std::string sMsg;
    engine::Color cl;
    bool bError = false;
    bool operator==(const Notice&) const = default;
  };

  // In the error colour of the client settings.
  static void ShowErrorMsg(const std::string& sMsg);
  static void ShowErrorMsg(const std::string& sMsg, engine::Color cl);
  static void ShowNotifyMsg(const std::string& msg, engine::Color color);

  static inline std::vector<Notice> lstShown;
};
