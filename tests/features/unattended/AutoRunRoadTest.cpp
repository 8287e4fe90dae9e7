// The play driver alone drives the client from its start-up scene against the dev servers:
// it logs in by the configured account name, creates the role, follows the quest guide into
// the quest's level through the stage form, fights it automatically, leaves the result and,
// back in the town, claims the quest the level finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Msg/ChangeScene.pb.h"
#include "Msg/SetQuest.pb.h"
#include "core/ClientSettings.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/unattended/AutoRunHandOver.h"
#include "features/unattended/AutoRunScript.h"
#include "support/DevServersRun.h"

namespace {

class AutoRunRoadTest : public DevServersRunTest {
 protected:
  AutoRunRoadTest() : DevServersRunTest("autorunroad") {}
  static bool Entered() { return Client::Cur() && Client::Cur()->mPlayerManager->m_MainRole; }
  static int SetQuestClaims(devservers::DevServers& s, int32_t idx) {
    int n = 0;
    for (const std::string& body : s.ReceivedBodies("Msg.SetQuest.Req")) {
      Msg::SetQuest::Req req;
      if (req.ParseFromString(body) && req.idx() == idx && req.status() == 5) ++n;
    }
    return n;
  }
};

TEST_F(AutoRunRoadTest, TheDriverLogsInGoesIntoTheGuidedLevelAndClaimsItsQuest) {
  devservers::Options o;
  o.bTownEntry = o.bPVELevel = true;
  engine::Engine& e = StartClient(std::move(o));
  e.scenes().RegisterScene("Lobby", 3, "Resources/Scenes/Lobby.json");
  e.scenes().RegisterScene("PVE", 4, "Resources/Scenes/PVE.json");
  // The driver keeps the town here: nothing takes over from it.
  AutoRunScript* driver = AutoRunScript::GetCur();
  ASSERT_NE(driver, nullptr);
  e.DestroyImmediate(driver->gameObject()->GetComponent<AutoRunHandOver>());
  e.scenes().LoadScene(0);

  ASSERT_TRUE(h.StepUntil(Entered, 60, 0.05f)) << (UILogin::Cur() ? UILogin::Cur()->sStage : "");
  // The settings' account name is the stored login name, and the created role carries it.
  EXPECT_EQ(ClientSettings::mFlags.GetS("Name"), "road");
  EXPECT_EQ(e.prefs().GetString("LoginName"), "road");
  const std::vector<std::string> names = servers->CreatedNames();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].ends_with("road")) << names[0];

  // In the town the quest guide opens the stage form on the quest's level, which is entered.
  auto askedLevel = [&] {
    const auto asked = servers->SceneRequests();
    return std::find(asked.begin(), asked.end(), devservers::DevServers::kLevelScene) != asked.end();
  };
  ASSERT_TRUE(h.StepUntil(askedLevel, 60, 0.05f));
  // Fought automatically to its end; the result is left and the town's next round claims the
  // finished quest.
  ASSERT_TRUE(h.StepUntil([&] { return SetQuestClaims(*servers, 1001) > 0; }, 120, 0.05f));
  EXPECT_FALSE(servers->LevelEnds().empty());
  EXPECT_EQ(e.scenes().GetActiveScene().name, "Lobby");
  const RoleQuest* claimed = RoleQuestMgr::Cur() ? RoleQuestMgr::Cur()->FindByIndex(1001) : nullptr;
  ASSERT_TRUE(h.StepUntil([&] {
    claimed = RoleQuestMgr::Cur() ? RoleQuestMgr::Cur()->FindByIndex(1001) : nullptr;
    return claimed && claimed->src.status() == 5;
  }, 10, 0.05f));
}

}  // namespace
