/*
 * Answers the activity's calls as the account SDK would, by queueing fixed callbacks to the object
 * "Platform".
 */
#include "platform/android/ChannelSdkStandIn.h"

#include <nlohmann/json.hpp>

namespace android {

// The initialisation result is only queued here, so a receiver registered after Install still gets
// it, as long as it registers before the next Pump.
void ChannelSdkStandIn::Install(ChannelSdkOptions opts) {
  sOpts = std::move(opts);
  Activity::Current().SetSdk(&ChannelSdkStandIn::OnCall);
  // The SDK comes up with the activity and reports how its initialisation went, unasked.
  if (sOpts.bInitFails)
    Messages::SendMessage("Platform", "OnInitFailCallBack", sOpts.sInitFailMsg);
  else
    Messages::SendMessage("Platform", "OnInitCallBack", "OK");
}

void ChannelSdkStandIn::Uninstall() { Activity::Current().SetSdk(nullptr); }

std::string ChannelSdkStandIn::LoginPayload() {
  nlohmann::json j{{"userId", sOpts.sUserId}, {"token", sOpts.sToken}, {"pid", sOpts.sPid}};
  return j.dump();
}

// A call name not matched here gets no answer, though it stays in the activity's record, since
// CallMethod stores each call before handing it over.
void ChannelSdkStandIn::OnCall(const MethodCall& call) {
  if (call.name == "LoginSDK") {
    if (sOpts.bAutoLogin) Messages::SendMessage("Platform", "OnLoginSuccessedCallBack", LoginPayload());
  } else if (call.name == "Logout") {
    Messages::SendMessage("Platform", "OnLogoutSuccessedCallBack", "0");
  } else if (call.name == "Pay") {
    Messages::SendMessage("Platform", "OnPaySuccessedCallBack", "0");
  }
}

}  // namespace android
