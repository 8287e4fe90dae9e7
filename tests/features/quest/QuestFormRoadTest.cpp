// The unattended run's quest form step against the dev servers with the packaged data, on its
// own in the road's town: it reads the quest form's bounty rows, enters the first secret room
// through its form and comes back, then reads the team dungeons' entry form.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../../../apps/client/AutoQuestForm.h"
#include "../../login/UnattendedRun.h"
#include "Msg/ChangeScene.pb.h"
#include "QuestFormData.h"

namespace {

class QuestFormRoadTest : public UnattendedRunFixture {
 protected:
  QuestFormRoadTest() : UnattendedRunFixture("unattended-quest-form") {}
};

TEST_F(QuestFormRoadTest, TheWalkerReadsTheQuestFormEntersASecretRoomAndReadsTheTeamDungeons) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = true;
  engine::Engine& e = StartClient(std::move(o));
  RegisterPackagedScenes(e);
  engine::GameObject* go = e.CreateGameObject("AutoQuestForm");
  e.DontDestroyOnLoad(go);
  go->AddComponent<AutoQuestForm>();
  e.scenes().LoadScene(0);
  const bool done = h.StepUntil([&] { return LineOf("AutoQuestForm: done") >= 0 || LineOf("AutoQuestForm: giving up") >= 0; },
                                420, 0.025f);
  std::string step;  // the step's lines, told when it does not end well
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoQuestForm") != std::string::npos) step += l.text + "\n";
  ASSERT_TRUE(done) << step;
  EXPECT_LT(LineOf("AutoQuestForm: giving up"), 0) << step;
  ExpectInOrder({"AutoQuestForm: the hub opens the quest form", "AutoQuestForm: the quest form opens on the quest tab",
                 "AutoQuestForm: switching to the bounty tab",
                 "AutoQuestForm: row 1: Loopback errand (quest 1201), ", "AutoQuestForm: row 2: Loopback patrol (quest 1202), ",
                 "AutoQuestForm: the first box's award view: ", "AutoQuestForm: the hub opens the secret room form",
                 "secret room 1: next lock lock, next stage " + std::to_string(devservers::kSecretRoomStage),
                 "AutoQuestForm: challenging room 1, stage " + std::to_string(devservers::kSecretRoomStage),
                 "AutoQuestForm: in the secret room; returning to the town", "AutoQuestForm: back in the town",
                 "AutoQuestForm: team dungeons open 9:05-11:35, entries ", "AutoQuestForm: done"});
  int asked = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.ChangeScene.Req")) {
    Msg::ChangeScene::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    asked += req.scene_id() == devservers::kSecretRoomStage;
  }
  EXPECT_EQ(asked, 1) << step;
}

}  // namespace
