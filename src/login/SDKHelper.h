#pragma once
// Entry points of the desktop game-platform SDK library "VeldtGameEngine.dll", for a Windows
// desktop build only; the Android client never calls them. This build has no such library:
// each entry answers as an unresolved one would (false, 0, no interface) and fills no buffer.
#include <cstdint>

namespace Veldt {

class SDKHelper {
 public:
  using Handle = void*;  // the SDK interface or a native window
  static constexpr const char* kLibrary = "VeldtGameEngine.dll";

  static bool GameEngine_Init_f(const char* chGkey, int32_t gType, Handle hWndGameHwnd);
  static Handle GameEngine_GetInterface_f();
  static int32_t IGetGameParam_f(Handle ge, char* chParam, int32_t iSize);
  static int32_t IGetGameParamByKey_f(Handle ge, const char* chKey, char* chParam, int32_t iSize);
  static bool BShowIapPayWnd_f(Handle ge, const char* chUserID, const char* chSkey, const char* chAmount);
  static bool BShowMiniPayWnd_f(Handle ge, const char* chUserID, const char* chSkey, const char* chAmount,
                                const char* chRid, const char* chPid, const char* strExtscp, const char* strPayKey);
  static bool BShowMiniPayWndSales_f(Handle ge, const char* chUserID, const char* chSkey, const char* chAmount,
                                     const char* chRid, const char* chPid, const char* strExtscp,
                                     const char* strPayKey);
  static bool BSetPayWndSize_f(Handle ge, int32_t w, int32_t h);
  static bool GameEngine_Release_f(Handle ge);
};

}  // namespace Veldt
