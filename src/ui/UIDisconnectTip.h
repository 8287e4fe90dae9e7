#pragma once
// The small overlay that shows the link's waiting, busy and reconnect tips. An empty text
// hides it; the same text asked for twice in a row changes nothing. Stand-in for the form
// object: the shown text and the active flag are kept as state instead of a loaded
// "UIDisconnectTip" object under the view's modal anchor. Main thread only.
#include <string>

class UIDisconnectTip {
 public:
  static void ShowMsg(const std::string& msg);

  static inline std::string sLastMsg;
  // The text on the tip and whether it is up.
  static inline std::string sShown;
  static inline bool bActive = false;
  // How many times the tip changed; a repeated text does not count.
  static inline int nChanges = 0;
};
