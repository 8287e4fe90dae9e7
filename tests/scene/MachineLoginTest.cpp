// The running client fills the machine store from the updated machine bundle at the login
// view's configuration load, and a machine read from it runs.
#include <gtest/gtest.h>

#include "actor/PlayerManager.h"
#include "data/EncryptUtil.h"
#include "platform/engine/AssetBundle.h"
#include "scene/MachineTestSupport.h"
#include "support/DevServersRun.h"

namespace machinetest {
namespace {

class MachineLoginTest : public DevServersRunTest {
 protected:
  MachineLoginTest() : DevServersRunTest("machinelogin") {}
  void TearDown() override {
    DevServersRunTest::TearDown();
    ActionNode::ConfANMgr::Instance().SetAssetList({});
  }
  // Starts the servers, then the client from its start-up scene, as in a fresh process.
  void Boot(devservers::Options o) { StartClient(std::move(o)).scenes().LoadScene(0); }
  static bool Entered() { return Client::Cur() && Client::Cur()->mPlayerManager->m_MainRole; }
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
