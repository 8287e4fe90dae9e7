// The whole login road against the loopback servers: start-up, hot update, gate list,
// SDK login with the account check, game-server login, server entry, configuration
// delivery, and role creation or selection; with its variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "DevServers.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "ui/HUDInfo.h"
#include "app/CoreComponents.h"
#include "app/GameSystem.h"
#include "app/StartUp.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/LoginScene.h"
#include "login/PlatformInterface.h"
#include "login/UIAutoUpdate.h"
#include "login/UILogin.h"
#include "platform/android/ChannelSdkStandIn.h"
#include "platform/engine/Engine.h"
#include "support/EngineHarness.h"
#include "support/FeedbackProbe.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class LoginRoadTest : public ::testing::Test {
 protected:
  // Starts the servers, then the client from its start-up scene, as in a fresh process.
  void Boot(devservers::Options o, android::ChannelSdkOptions sdk = {}) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    engine::EngineOptions eo;
    eo.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    h.Start(eo);
    ResetProcessState();
    for (const auto& [k, v] : prefs) eng->prefs().SetString(k, v);
    RegisterCoreComponents(*eng);
    android::ChannelSdkStandIn::Install(sdk);
    ChannelConf::SetCommandLine("gateUrl", servers->GateUrl());
    ChannelConf::SetCommandLine("ResUpdateUrl", servers->UpdateUrl());
    PlatformInterface::sAccountHost = servers->BaseUrl();
    UIAutoUpdate::bAutoConfirm = true;
    UILogin::bAutoPlay = true;
    eng->scenes().RegisterScene("StartUp", 0,
                                [](engine::Engine& e) { e.CreateGameObject("StartUp")->AddComponent<StartUp>(); });
    eng->scenes().RegisterScene("Login", 1, [](engine::Engine& e) { BuildLoginScene(e); });
    eng->scenes().LoadScene(0);
  }
  void TearDown() override {
    if (servers) servers->Stop();
    android::ChannelSdkStandIn::Uninstall();
    // The switches and addresses of Boot, which other tests of the process must not inherit.
    UIAutoUpdate::bAutoConfirm = false;
    UILogin::bAutoPlay = false;
    PlatformInterface::sAccountHost = mAccountHost;
    ChannelConf::Reset();
  }
  // What an earlier road left: the role data through the list the client clears on a return
  // to login, then the login's process-wide state.
  static void ResetProcessState() {
    if (Client* c = Client::Cur()) c->ClearCurrentRoleData();
    FeedbackProbe::Reset();
    PlatformInterface::Reset();
    UILogin::bAutoLoggedIn = false;
    ChannelConf::Reset();
    LoginFeedback::Clear();
    GameServerMgr::Instance().Clear();
    ServerConfigMgr::mapMD5.clear();
  }
  // Frames of 25 ms on the virtual clock with a short real pause for the sockets.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds = 20) {
    return h.StepUntil(done, maxSeconds, 0.025f);
  }
  static const MainRole* Me() { return Client::Cur() ? Client::Cur()->mPlayerManager->m_MainRole : nullptr; }
  static bool Entered() { return Me() != nullptr; }
  static bool HudShown(const std::string& text) { return FeedbackProbe::NoticeShown(text); }
  std::string Stage() const { return UILogin::Cur() ? UILogin::Cur()->sStage : std::string(); }
  int Count(const std::string& name) {
    int n = 0;
    for (const auto& r : servers->Received()) n += r == name;
    return n;
  }

  std::map<std::string, std::string> prefs;
  std::unique_ptr<devservers::DevServers> servers;
  EngineHarness h{"loginroad"};
  const fs::path persist = h.PersistDir();
  std::unique_ptr<engine::Engine>& eng = h.eng;

 private:
  const std::string mAccountHost = PlatformInterface::sAccountHost;
};

TEST_F(LoginRoadTest, ZeroCandidatesCreateARoleAfterTheUpdateAndEnterTheGame) {
  devservers::Options o;
  o.mapUpdateFiles["conf.bytes"] = "new conf";
  o.mapUpdateFiles["ui\\extra.bytes"] = "new ui";
  o.lstDelete = {"stale.bytes"};
  std::ofstream(persist / "conf.bytes") << "old conf";
  std::ofstream(persist / "stale.bytes") << "stale";
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  // The update.
  EXPECT_EQ(ReadFile(persist / "conf.bytes"), "new conf");
  EXPECT_EQ(ReadFile(persist / "ui" / "extra.bytes"), "new ui");
  EXPECT_FALSE(fs::exists(persist / "stale.bytes"));
  // The gate list is cached, the SDK logged in, the account checked once.
  EXPECT_NE(eng->prefs().GetString("cacheServerData").find("candidates"), std::string::npos);
  ASSERT_TRUE(GameServerMgr::Instance().mCurGate);
  EXPECT_EQ(GameServerMgr::Instance().mCurGate->port, servers->GamePort());
  EXPECT_EQ(servers->counters.nAuthRequests.load(), 1);
  EXPECT_EQ(servers->LastLoginJson(), "{ \"token\": \"ticket-1\"} ");
  // The game server saw the road in order.
  std::vector<std::string> road;
  for (const auto& r : servers->Received())
    if (r != "Msg.Echo.Req" && r != "Msg.GetConfig.Req") road.push_back(r);
  EXPECT_EQ(road, (std::vector<std::string>{"Msg.Login.Req", "Msg.SetServer.Req", "Msg.CreateRole.Req",
                                            "Msg.SetCurrentRole.Req"}));
  EXPECT_EQ(Count("Msg.GetConfig.Req"), 2);
  EXPECT_EQ(Me()->mRoleInfo.name(), "Hero");
  ASSERT_NE(LoginMgr::Cur(), nullptr);
  EXPECT_EQ(LoginMgr::Cur()->mCurGameServer->idx(), 7);
  EXPECT_EQ(eng->prefs().GetString("recordUserLoginServer1"), "1");
}

TEST_F(LoginRoadTest, FourCandidatesOpenSelectionAndStartTheLastPlayed) {
  devservers::Options o;
  o.nCandidates = 4;
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(Count("Msg.CreateRole.Req"), 0);
  EXPECT_EQ(Me()->i64ID(), 1003);
  ASSERT_TRUE(UILogin::Cur()->mRoleSel);
  EXPECT_EQ(UILogin::Cur()->mRoleSel->lstItems, (std::vector<int64_t>{1000, 1001, 1002, 1003}));
  UILogin::Cur()->mRoleSel->OnBtnCreateRole();
  EXPECT_FALSE(LoginFeedback::lstErrors.empty());
}

TEST_F(LoginRoadTest, AWrongMd5KeepsTheOldFileAndAHostileNameIsRefused) {
  devservers::Options o;
  o.mapUpdateFiles["conf.bytes"] = "tampered";
  o.lstWrongMd5 = {"conf.bytes"};
  o.lstHostileNames = {"../outside.bytes"};
  std::ofstream(persist / "conf.bytes") << "old conf";
  Boot(o);
  ASSERT_TRUE(StepUntil([] { return UIAutoUpdate::Cur() && !UIAutoUpdate::Cur()->ruUpdate->lstFailed.empty(); }));
  EXPECT_EQ(ReadFile(persist / "conf.bytes"), "old conf");
  EXPECT_EQ(UIAutoUpdate::Cur()->ruUpdate->lstRefused, std::vector<std::string>{"../outside.bytes"});
  EXPECT_FALSE(fs::exists(persist.parent_path() / "outside.bytes"));
  EXPECT_EQ(Stage(), "hot update");
}

TEST_F(LoginRoadTest, TheCachedGateListIsUsedWhenTheServerIsDown) {
  devservers::Options o;
  o.bGateDown = true;
  Boot(o);
  // The cache names the loopback game server the test servers just opened.
  eng->prefs().SetString("cacheServerData", R"({"candidates":[{"id":4,"name":"Cached","ip":"127.0.0.1","port":)" +
                                                std::to_string(servers->GamePort()) + "}]}");
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(GameServerMgr::Instance().mCurGate->id, 4);
  EXPECT_GE(servers->counters.nGateRequests.load(), 1);
}

TEST_F(LoginRoadTest, ABadGateListBodyLeavesTheCachedListInPlace) {
  devservers::Options o;
  o.sGateBody = "<html>busy</html>";
  Boot(o);
  const std::string cached = R"({"candidates":[{"id":4,"name":"Cached","ip":"127.0.0.1","port":)" +
                             std::to_string(servers->GamePort()) + "}]}";
  eng->prefs().SetString("cacheServerData", cached);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(eng->prefs().GetString("cacheServerData"), cached);
  EXPECT_EQ(GameServerMgr::Instance().lstGateInfo.size(), 1u);
}

TEST_F(LoginRoadTest, WithoutGateListOrCacheTheDownloadIsRetriedEverySecond) {
  devservers::Options o;
  o.bGateDown = true;
  Boot(o);
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->sStage == "gate list"; }));
  StepUntil([] { return false; }, 2.6f);
  EXPECT_GE(servers->counters.nGateRequests.load(), 2);
  EXPECT_LE(servers->counters.nGateRequests.load(), 4);
  EXPECT_EQ(Stage(), "gate list");
}

TEST_F(LoginRoadTest, TheAccountCheckIsRetriedOnceASecondUntilItAnswers) {
  devservers::Options o;
  o.nAuthFailures = 2;
  Boot(o);
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->sStage == "SDK login"; }));
  double start = eng->time().realtimeSinceStartup;
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(servers->counters.nAuthRequests.load(), 3);
  EXPECT_GE(eng->time().realtimeSinceStartup - start, 2.0);
}

TEST_F(LoginRoadTest, AnAccountAnswerWithoutATicketStopsTheLoginWithAMessage) {
  devservers::Options o;
  o.sTicket = "";
  Boot(o);
  ASSERT_TRUE(StepUntil([&] { return servers->counters.nAuthRequests.load() > 0; }));
  StepUntil([] { return false; }, 1.0f);
  EXPECT_EQ(Count("Msg.Login.Req"), 0);
  ASSERT_FALSE(LoginFeedback::lstErrors.empty());
  EXPECT_EQ(LoginFeedback::lstErrors.back(), "服务器忙，请重新登录");
}

TEST_F(LoginRoadTest, AnEmptyServerListStopsTheRoad) {
  devservers::Options o;
  o.bEmptyServerList = true;
  Boot(o);
  // Text 781, then back to login, where the player (acting once per process) stays.
  ASSERT_TRUE(StepUntil([] { return HudShown(GameLang::GetText(781)); })) << Stage();
  StepUntil([] { return false; }, 2.0f);
  EXPECT_EQ(Count("Msg.SetServer.Req"), 0);
  EXPECT_EQ(Count("Msg.Login.Req"), 1);
  EXPECT_TRUE(GameServerMgr::Instance().lstServers.empty());
  EXPECT_EQ(Stage(), "login panel");
}

TEST_F(LoginRoadTest, AnSdkInitialisationFailureStopsTheLoginWithItsMessage) {
  android::ChannelSdkOptions sdk;
  sdk.bInitFails = true;
  sdk.sInitFailMsg = "no network";
  Boot({}, sdk);
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->bLoginStopped; })) << Stage();
  EXPECT_NE(Stage().find("no network"), std::string::npos);
  EXPECT_EQ(servers->counters.nAuthRequests.load(), 0);
  EXPECT_FALSE(LoginFeedback::lstMessageBoxes.empty());
}

}  // namespace
