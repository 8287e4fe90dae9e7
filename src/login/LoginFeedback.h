#pragma once
// What the login road shows the player: HUD errors, the wait overlay and message boxes,
// handed to the client's HUD, wait overlay and message box (which log what they show); the
// texts are also kept, so that tests can read them.
#include <string>
#include <vector>

class LoginFeedback {
 public:
  static void ShowErrorMsg(const std::string& text);
  static void ShowWaitBlock(const std::string& text);
  static void HideWaitBlock();
  static void ShowMessageBox(const std::string& title, const std::string& text);

  static inline std::vector<std::string> lstErrors;
  static inline std::vector<std::string> lstMessageBoxes;
  static inline std::string sWaitText;
  static inline bool bWaitShown = false;
  static void Clear();
};
