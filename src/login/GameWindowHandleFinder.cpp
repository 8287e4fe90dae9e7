/*
 * Searches the top-level windows for one owned by this process. GetProcessWnd passes the process
 * id through lParam, and OnWindowEnum leaves its match in ptrWnd with the error cleared to 0.
 * EnumWindows here reports a full run at once, so the result is null.
 */
#include "login/GameWindowHandleFinder.h"

#include <unistd.h>

GameWindowHandleFinder::Handle GameWindowHandleFinder::GetProcessWnd() {
  const bool ranToEnd = EnumWindows(&GameWindowHandleFinder::OnWindowEnum, static_cast<intptr_t>(CurrentProcessId()));
  // A full run means no window matched. ptrWnd is not reset between searches, so it is read only
  // after a stop with error 0, which is how the callback marks its match.
  if (ranToEnd || GetLastError() != 0) return nullptr;
  return ptrWnd;
}

bool GameWindowHandleFinder::OnWindowEnum(Handle hwnd, intptr_t lParam) {
  if (GetParent(hwnd) != nullptr) return true;
  uint32_t pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (static_cast<intptr_t>(pid) != lParam) return true;
  ptrWnd = hwnd;
  SetLastError(0);
  return false;
}

// No window system here: there are no top-level windows to walk.
bool GameWindowHandleFinder::EnumWindows(EnumProc, intptr_t) { return true; }
GameWindowHandleFinder::Handle GameWindowHandleFinder::GetParent(Handle) { return nullptr; }
uint32_t GameWindowHandleFinder::GetWindowThreadProcessId(Handle, uint32_t* lpdwProcessId) {
  if (lpdwProcessId) *lpdwProcessId = 0;
  return 0;
}
void GameWindowHandleFinder::SetLastError(uint32_t dwErrCode) { nLastError = dwErrCode; }
uint32_t GameWindowHandleFinder::GetLastError() { return nLastError; }
uint32_t GameWindowHandleFinder::CurrentProcessId() { return static_cast<uint32_t>(getpid()); }
