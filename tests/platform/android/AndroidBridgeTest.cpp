// The activity bridge records named calls; callbacks by name wait for the pump; the
// desktop SDK answers the calls it knows.
#include <gtest/gtest.h>

#include "platform/android/AndroidBridge.h"
#include "platform/android/ChannelSdkStandIn.h"

namespace {

using android::Activity;
using android::Messages;

// The call log and the message queue are reached through static functions, so they outlast a
// single test. SetUp empties both before it registers the "Platform" handler, which writes method
// and parameter into got as "method:parameter".
class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Messages::Clear();
    Activity::Current().ClearCalls();
    Messages::Register("Platform", [this](const std::string& m, const std::string& p) { got.push_back(m + ":" + p); });
  }
  // The handler captures this fixture, so it must not be called once the fixture is gone.
  void TearDown() override {
    android::ChannelSdkStandIn::Uninstall();
    Messages::Clear();
  }
  std::vector<std::string> got;
};

TEST_F(AndroidBridgeTest, CallsAreRecordedWithTheirArguments) {
  // The arguments are spelled as std::string and int32_t because std::get below asks for exactly
  // those types and throws for another one.
  Activity::Current().CallMethod("SetRoleData", {std::string("12"), int32_t{5}});
  EXPECT_EQ(Activity::Current().CallStringMethod("getPackageName"), Activity::Current().packageName);
  // Asking for the package name is recorded as a call too, hence two. The ASSERT ends the test
  // before an index could run past the list.
  ASSERT_EQ(Activity::Current().Calls().size(), 2u);
  EXPECT_EQ(Activity::Current().Calls()[0].name, "SetRoleData");
  EXPECT_EQ(std::get<std::string>(Activity::Current().Calls()[0].args[0]), "12");
  EXPECT_EQ(std::get<int32_t>(Activity::Current().Calls()[0].args[1]), 5);
}

TEST_F(AndroidBridgeTest, CallbacksArriveInOrderAtThePumpAndUnknownObjectsAreDropped) {
  Messages::SendMessage("Platform", "A", "1");
  Messages::SendMessage("Nobody", "B", "2");
  Messages::SendMessage("Platform", "C", "3");
  EXPECT_TRUE(got.empty());
  Messages::Pump();
  EXPECT_EQ(got, (std::vector<std::string>{"A:1", "C:3"}));
  EXPECT_EQ(Messages::Pending(), 0u);
}

TEST_F(AndroidBridgeTest, ACallbackQueuedDuringThePumpWaitsForTheNext) {
  // Registering a name again replaces its handler: the entries below read "first", not the
  // "first:" that the one from SetUp would add.
  Messages::Register("Platform", [this](const std::string& m, const std::string&) {
    got.push_back(m);
    // If Pump also delivered what its handlers queue, a handler that answers itself could keep it
    // from returning.
    if (m == "first") Messages::SendMessage("Platform", "second", "");
  });
  Messages::SendMessage("Platform", "first", "");
  Messages::Pump();
  EXPECT_EQ(got, std::vector<std::string>{"first"});
  Messages::Pump();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AndroidBridgeTest, TheDesktopSdkAnswersInitLoginAndLogout) {
  struct Case {
    const char* what;
    android::ChannelSdkOptions opts;
    std::string call;
    std::vector<std::string> answers;
  };
  android::ChannelSdkOptions failing;
  failing.bInitFails = true;
  failing.sInitFailMsg = "no network";
  android::ChannelSdkOptions manual;
  manual.bAutoLogin = false;
  android::ChannelSdkOptions account;
  account.sUserId = "u7";
  account.sToken = "t7";
  account.sPid = "p7";
  // Installing reports the initialisation unasked; an empty call stands for no call.
  Case cases[] = {
      {"init", {}, "", {"OnInitCallBack:OK"}},
      {"init fails", failing, "", {"OnInitFailCallBack:no network"}},
      {"the old init call is no method of the SDK", {}, "InitSDK", {}},
      {"login", account, "LoginSDK", {R"(OnLoginSuccessedCallBack:{"pid":"p7","token":"t7","userId":"u7"})"}},
      {"login left to the test", manual, "LoginSDK", {}},
      {"logout", {}, "Logout", {"OnLogoutSuccessedCallBack:0"}},
      {"unknown call", {}, "ShowUserCenter", {}},
  };
  for (const Case& c : cases) {
    android::ChannelSdkStandIn::Install(c.opts);
    Messages::Pump();
    const bool initCase = c.call.empty();
    // Install itself queues an init answer. Rows with a call throw it away here, so that "logout"
    // compares just OnLogoutSuccessedCallBack:0, while the init rows keep it as the answer to
    // check.
    if (!initCase) got.clear();
    else EXPECT_EQ(got.size(), 1u) << c.what;
    if (!initCase) Activity::Current().CallMethod(c.call);
    Messages::Pump();
    EXPECT_EQ(got, c.answers) << c.what;
    got.clear();
  }
}

}  // namespace
