#pragma once
// Desktop stand-in of the channel's account SDK behind the activity, so that the client
// runs without a person: installing it reports the SDK's initialisation ("OnInitCallBack",
// or "OnInitFailCallBack" with the configured message); "LoginSDK" answers
// "OnLoginSuccessedCallBack" with the configured account, "Logout" answers
// "OnLogoutSuccessedCallBack". Answers go to the object "Platform" through Messages, so
// they arrive at the next pump. Installed on the current activity by Install; tests may
// leave it out and inject callbacks themselves.
#include <string>

#include "platform/android/AndroidBridge.h"

namespace android {

struct ChannelSdkOptions {
  bool bInitFails = false;
  std::string sInitFailMsg = "network unreachable";
  bool bAutoLogin = true;  // answer "LoginSDK" at once
  std::string sUserId = "dev001";
  std::string sToken = "dev-token";
  std::string sPid = "gh";
};

class ChannelSdkStandIn {
 public:
  static void Install(ChannelSdkOptions opts = {});
  static void Uninstall();
  static ChannelSdkOptions& Options() { return sOpts; }
  // The login answer's payload for the configured account.
  static std::string LoginPayload();

 private:
  static void OnCall(const MethodCall& call);
  static inline ChannelSdkOptions sOpts;
  static inline bool sLoggedOut = false;
};

}  // namespace android
