#pragma once
// The modal wait overlay shown while a request is under way. Stand-in until the overlay form
// lands: it keeps whether it is up and its text (no object, no 5-second self-hide yet).
// Main thread only.
#include <string>

class UIWaitBlock {
 public:
  static void ShowUI(const std::string& msg);
  // Nothing when the overlay is not up.
  static void HideUI();

  static inline bool bShown = false;
  static inline std::string sMsg;
};
