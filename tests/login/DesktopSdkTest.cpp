// The desktop SDK's declarations in a build without that library: every entry answers as an
// unresolved one and fills no buffer; the window search finds no window of the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "login/GameWindowHandleFinder.h"
#include "login/SDKHelper.h"

namespace {

TEST(DesktopSdkTest, EveryEntryAnswersAsAnAbsentLibrary) {
  using S = Veldt::SDKHelper;
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_FALSE(S::GameEngine_Init_f("key", 1, nullptr));
  S::Handle ge = S::GameEngine_GetInterface_f();
  EXPECT_EQ(ge, nullptr);
  EXPECT_EQ(S::IGetGameParam_f(ge, buf, sizeof buf), 0);
  EXPECT_EQ(S::IGetGameParamByKey_f(ge, "k", buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf, sizeof buf), "xxxxxxxx") << "no buffer is written";
  EXPECT_FALSE(S::BShowIapPayWnd_f(ge, "u", "s", "1"));
  EXPECT_FALSE(S::BShowMiniPayWnd_f(ge, "u", "s", "1", "r", "p", "e", "k"));
  EXPECT_FALSE(S::BShowMiniPayWndSales_f(ge, "u", "s", "1", "r", "p", "e", "k"));
  EXPECT_FALSE(S::BSetPayWndSize_f(ge, 800, 600));
  EXPECT_FALSE(S::GameEngine_Release_f(ge));
}

TEST(DesktopSdkTest, TheWindowSearchFindsNoneAndTheCallbackSkipsOtherProcesses) {
  GameWindowHandleFinder::ptrWnd = nullptr;
  EXPECT_EQ(GameWindowHandleFinder::GetProcessWnd(), nullptr);
  int window = 0;
  // The only window the callback is shown belongs to no process here: it is not this one's.
  EXPECT_TRUE(GameWindowHandleFinder::OnWindowEnum(&window, static_cast<intptr_t>(getpid())));
  EXPECT_EQ(GameWindowHandleFinder::ptrWnd, nullptr);
}

}  // namespace
