/*
 * Constant negative answers for the SDK entry points. The parameters are unnamed because none is
 * read, and no state passes between calls, so their order has no effect on the results.
 */
#include "login/SDKHelper.h"

namespace Veldt {

bool SDKHelper::GameEngine_Init_f(const char*, int32_t, Handle) { return false; }
SDKHelper::Handle SDKHelper::GameEngine_GetInterface_f() { return nullptr; }
// A result of 0 leaves chParam as the caller had it, not even terminated, so the text must not be
// read then.
int32_t SDKHelper::IGetGameParam_f(Handle, char*, int32_t) { return 0; }
int32_t SDKHelper::IGetGameParamByKey_f(Handle, const char*, char*, int32_t) { return 0; }
bool SDKHelper::BShowIapPayWnd_f(Handle, const char*, const char*, const char*) { return false; }
bool SDKHelper::BShowMiniPayWnd_f(Handle, const char*, const char*, const char*, const char*, const char*, const char*,
                                  const char*) {
  return false;
}
bool SDKHelper::BShowMiniPayWndSales_f(Handle, const char*, const char*, const char*, const char*, const char*,
                                       const char*, const char*) {
  return false;
}
bool SDKHelper::BSetPayWndSize_f(Handle, int32_t, int32_t) { return false; }
bool SDKHelper::GameEngine_Release_f(Handle) { return false; }

}  // namespace Veldt
