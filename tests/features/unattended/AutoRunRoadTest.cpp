// The play driver alone drives the client from its start-up scene against the dev servers:
// it logs in by the configured account name, creates the role, follows the quest guide into
// the quest's level through the stage form, fights it automatically, leaves the result and,
// back in the town, claims the quest the level finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Msg/SetCounter.pb.h"
#include "Msg/SetQuest.pb.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "scene/SceneManager.h"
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
  e.scenes().RegisterScene("LoadLevel", 2, "Resources/Scenes/LoadLevel.json");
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
  ASSERT_EQ(servers->LevelEnds().size(), 1u);
  EXPECT_GT(servers->LevelEnds().front(), 0) << "won, with stars";
  EXPECT_EQ(e.scenes().GetActiveScene().name, "Lobby");
  ASSERT_TRUE(h.StepUntil([&] {
    const RoleQuest* q = RoleQuestMgr::Cur() ? RoleQuestMgr::Cur()->FindByIndex(1001) : nullptr;
    return q && q->src.status() == 5;
  }, 10, 0.05f));
  // Each claim went out once, however many rounds the town saw.
  EXPECT_EQ(SetQuestClaims(*servers, 1001), 1);
}

// A role the server sends into the newbie fight: the driver passes it at once without a blow,
// marks the tutorial counters 1100..1300 seen (one request each), and leaves the result; the
// second visit of the scene is not passed again.
TEST_F(AutoRunRoadTest, TheNewbieFightIsPassedWithoutFightingOnce) {
  devservers::Options o;
  o.bTownEntry = o.bPVELevel = true;
  engine::Engine& e = StartClient(std::move(o));
  e.scenes().RegisterScene("LoadLevel", 2, "Resources/Scenes/LoadLevel.json");
  e.scenes().RegisterScene("Lobby", 3, "Resources/Scenes/Lobby.json");
  e.scenes().RegisterScene("PVE", 4, "Resources/Scenes/PVE.json");
  AutoRunScript* driver = AutoRunScript::GetCur();
  ASSERT_NE(driver, nullptr);
  e.DestroyImmediate(driver->gameObject()->GetComponent<AutoRunHandOver>());
  e.scenes().LoadScene(0);
  ASSERT_TRUE(h.StepUntil(Entered, 60, 0.05f));
  ASSERT_TRUE(h.StepUntil([&] { return e.scenes().GetActiveScene().name == "Lobby"; }, 20, 0.05f));

  const int endsBefore = int(servers->LevelEnds().size());
  auto enterNewbie = [&] {
    SceneManager::Instance().ReqChangeScene(devservers::DevServers::kNewbieScene);
    return h.StepUntil([&] { return Battle::Cur() && Battle::Cur()->SceneIdx() == devservers::DevServers::kNewbieScene; },
                       20, 0.05f);
  };
  ASSERT_TRUE(enterNewbie());
  ASSERT_TRUE(h.StepUntil([&] { return int(servers->LevelEnds().size()) > endsBefore; }, 30, 0.05f));
  ASSERT_TRUE(h.StepUntil([&] { return !Battle::Cur() && e.scenes().GetActiveScene().name == "Lobby"; }, 60, 0.05f));
  EXPECT_EQ(int(servers->LevelEnds().size()), endsBefore + 1);
  auto tutorialCounters = [&] {
    std::vector<int32_t> sent;
    for (const std::string& body : servers->ReceivedBodies("Msg.SetCounter.Req")) {
      Msg::SetCounter::Req req;
      if (req.ParseFromString(body) && req.type() >= 1100 && req.type() <= 1300 && req.num() == 1)
        sent.push_back(req.type());
    }
    return sent;
  };
  const std::vector<int32_t> counters = tutorialCounters();
  ASSERT_EQ(counters.size(), 201u);
  EXPECT_EQ(counters.front(), 1100);
  EXPECT_EQ(counters.back(), 1300);
  EXPECT_FALSE(driver->Module<AutoRunModule_Guide>()->isFirst);

  // Again: fought like any level, not passed.
  ASSERT_TRUE(enterNewbie());
  h.Frames(200, 0.05f);
  EXPECT_EQ(int(servers->LevelEnds().size()), endsBefore + 1);
  EXPECT_EQ(tutorialCounters().size(), counters.size());
}

}  // namespace
