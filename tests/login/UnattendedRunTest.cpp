// The unattended run against the dev servers with the packaged data: after the login road and
// the town walk, the role asks for the dev servers' level, fights it by the battle form's
// presses against the packaged monsters and their melee brain, reports its stars, shows the
// win and walks back into the town; the log tells each step in order and nothing fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../apps/client/AutoFight.h"
#include "../../apps/client/AutoWalk.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/MainCamDirector.h"
#include "item/ItemPackage.h"
#include "support/DevServersRun.h"

namespace {

class UnattendedRunTest : public DevServersRunTest {
 protected:
  UnattendedRunTest() : DevServersRunTest("unattended") {}
  // The servers, then the client from its start-up scene with the packaged scenes and the
  // unattended walker and fighter, as the client executable starts with --auto.
  void Boot(devservers::Options o) {
    engine::Engine& e = StartClient(std::move(o));
    e.scenes().RegisterScene("LoadLevel", 2, "Resources/Scenes/LoadLevel.json");
    e.scenes().RegisterScene("Lobby", 3, "Resources/Scenes/Lobby.json");
    e.scenes().RegisterScene("PVE", 4, "Resources/Scenes/PVE.json");
    engine::GameObject* walker = e.CreateGameObject("AutoWalk");
    e.DontDestroyOnLoad(walker);
    walker->AddComponent<AutoWalk>();
    walker->AddComponent<AutoFight>();
    e.scenes().LoadScene(0);
  }
  int LineOf(const std::string& part) const {
    for (size_t i = 0; i < h.console.lines.size(); ++i)
      if (h.console.lines[i].text.find(part) != std::string::npos) return int(i);
    return -1;
  }
};

TEST_F(UnattendedRunTest, TheRoleFightsTheDevLevelToAWinAndWalksBackIntoTheTown) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  Boot(o);
  // The packaged fight scene's camera is found by its name: the rig follows the hero.
  bool fightCamera = false;
  ASSERT_TRUE(h.StepUntil(
      [&] {
        if (Battle* b = Battle::Cur())
          if (auto* scene = dynamic_cast<BattleScene*>(b->GetScene()))
            fightCamera = fightCamera || (scene->camMain.Get() && scene->mMainCamDirector.Get() && scene->mCamCtrl.Get());
        return LineOf("AutoFight: back in the town") >= 0;
      },
      90, 0.025f));
  EXPECT_TRUE(fightCamera);
  const std::vector<std::string> steps = {"AutoFight: asking for level 102001", "AutoFight: fight start in level 102001",
                                          "AutoFight: wave 1 cleared (group 1)", "AutoFight: wave 2 cleared (group 99)",
                                          "AutoFight: result win (status 10, 3 stars, 2 gains",
                                          "AutoFight: returning to the town", "AutoFight: back in the town"};
  int last = -1;
  for (const std::string& s : steps) {
    const int at = LineOf(s);
    EXPECT_GT(at, last) << s;
    last = at;
  }
  EXPECT_EQ(servers->SceneRequests(), (std::vector<int32_t>{devservers::DevServers::kLevelScene,
                                                            devservers::DevServers::kTownScene}));
  EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{3}));
  const ItemPackage* bag = Client::Cur()->mPackage.get();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetItemNum(devservers::DevServers::kGold), 80);
  EXPECT_EQ(bag->GetItemNum(devservers::DevServers::kWeapon), 1);
  EXPECT_EQ(LineOf("Undefined #"), -1) << "every text shown ships in the language table";
  for (const auto& l : h.console.lines) {
    EXPECT_NE(l.type, engine::LogType::Error) << l.text;
    EXPECT_NE(l.type, engine::LogType::Warning) << l.text;
  }
}

}  // namespace
