// The running client fills the machine store from the updated machine bundle at the login
// view's configuration load, and a machine read from it runs.
#include <gtest/gtest.h>

#include "DevServers.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "app/CoreComponents.h"
#include "app/StartUp.h"
#include "data/EncryptUtil.h"
#include "data/ServerConfigMgr.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginScene.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UIAutoUpdate.h"
#include "login/UILogin.h"
#include "platform/android/ChannelSdkStandIn.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "scene/MachineTestSupport.h"
#include "support/FeedbackProbe.h"

namespace machinetest {
namespace {

class MachineLoginTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (servers) servers->Stop();
    android::ChannelSdkStandIn::Uninstall();
    UIAutoUpdate::bAutoConfirm = false;
    UILogin::bAutoPlay = false;
    PlatformInterface::sAccountHost = mAccountHost;
    ChannelConf::Reset();
    ActionNode::ConfANMgr::Instance().SetAssetList({});
  }
  // Starts the servers, then the client from its start-up scene, as in a fresh process.
  void Boot(devservers::Options o) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    engine::EngineOptions eo;
    eo.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    h.Start(eo);
    if (Client* c = Client::Cur()) c->ClearCurrentRoleData();
    FeedbackProbe::Reset();
    PlatformInterface::Reset();
    UILogin::bAutoLoggedIn = false;
    LoginFeedback::Clear();
    GameServerMgr::Instance().Clear();
    ServerConfigMgr::mapMD5.clear();
    RoleNameGen::Instance().Clear();
    RegisterCoreComponents(*h.eng);
    android::ChannelSdkStandIn::Install({});
    ChannelConf::SetCommandLine("gateUrl", servers->GateUrl());
    ChannelConf::SetCommandLine("ResUpdateUrl", servers->UpdateUrl());
    PlatformInterface::sAccountHost = servers->BaseUrl();
    UIAutoUpdate::bAutoConfirm = true;
    UILogin::bAutoPlay = true;
    h.eng->scenes().RegisterScene("StartUp", 0,
                                  [](engine::Engine& e) { e.CreateGameObject("StartUp")->AddComponent<StartUp>(); });
    h.eng->scenes().RegisterScene("Login", 1, [](engine::Engine& e) { BuildLoginScene(e); });
    h.eng->scenes().LoadScene(0);
  }
  static bool Entered() { return Client::Cur() && Client::Cur()->mPlayerManager->m_MainRole; }

  std::unique_ptr<devservers::DevServers> servers;
  EngineHarness h{"machinelogin"};
  const std::string mAccountHost = PlatformInterface::sAccountHost;
};

TEST_F(MachineLoginTest, TheUpdatedMachineBundleIsReadAtLoginAndItsMachinesRun) {
  ActionNode::ConfANMgr::Instance().SetAssetList({});
  engine::AssetBundleWriter w;
  w.Add("Battle1", engine::AssetKind::Text, Doc({StartNode(1, {}, {Assign("ran", Cons(1))})}).dump());
  devservers::Options o;
  o.mapUpdateFiles["conan.bytes"] = EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish()).value_or(std::string());
  Boot(o);
  ASSERT_TRUE(h.StepUntil(Entered, 20, 0.025f));
  auto conf = ActionNode::ConfANMgr::Instance().GetConfig("Battle1");
  ASSERT_TRUE(conf);
  ActionNode::ActionMachine mc;
  mc.SetConfig(conf);
  mc.DoStart();
  mc.DoUpdate(0.02f);
  EXPECT_EQ(mc.mVarTable.Get("ran"), ActionNode::MachineValue(1));
}

}  // namespace
}  // namespace machinetest
