#pragma once
// Finds the top-level window of the game's own process, whose handle the desktop SDK's
// initialisation takes; for a Windows desktop build only, never called by the Android
// client. This build has no window system: the enumeration finds no window, so the search
// answers 0.
#include <cstdint>

class GameWindowHandleFinder {
 public:
  using Handle = void*;
  using EnumProc = bool (*)(Handle hwnd, intptr_t lParam);

  static inline Handle ptrWnd = nullptr;  // the window found by the last search

  static Handle GetProcessWnd();
  // The enumeration's callback: false stops it (the window is the process's own).
  static bool OnWindowEnum(Handle hwnd, intptr_t lParam);

 private:
  // The window system's calls; true from EnumWindows when it ran to its end.
  static bool EnumWindows(EnumProc lpEnumFunc, intptr_t lParam);
  static Handle GetParent(Handle hWnd);
  static uint32_t GetWindowThreadProcessId(Handle hWnd, uint32_t* lpdwProcessId);
  static void SetLastError(uint32_t dwErrCode);
  static uint32_t GetLastError();
  static uint32_t CurrentProcessId();

  static inline uint32_t nLastError = 0;
};
