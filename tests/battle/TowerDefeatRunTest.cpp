// The unattended run's lost fight against the dev servers with the packaged data: after the
// won cave the role climbs the tower's first floor, falls to its brute, relives once through
// the relive dialog (counter 2501 raised to 1, answered by the server, full HP and the attack
// boost), falls again with no relive left, so the floor is reported lost, and leaves the tower
// defeat form, with its advice for the role's level, by its leave button back to the town.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../login/UnattendedRun.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "TowerFloorData.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "combat/ai/PlayerAI.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "app/Client.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattlePause.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Message.h"

namespace {

class TowerDefeatRunTest : public UnattendedRunFixture {
 protected:
  TowerDefeatRunTest() : UnattendedRunFixture("tower_defeat_run") {}
  // The town, the cave and the tower's first floor for one candidate.
  static devservers::Options TowerRoad() {
    devservers::Options o;
    o.nCandidates = 1;
    o.bTownEntry = true;
    o.bPVELevel = true;
    o.bTowerFloor = true;
    return o;
  }
  // Boots the road and waits for the floor's fight and its brute's brain; none when they do not come.
  PlayerMain* FloorBrute() {
    Boot(TowerRoad());
    if (!h.StepUntil([&] { return LineOf("AutoTowerFight: fight start on floor") >= 0; }, 120, 0.025f)) return nullptr;
    Battle_PVE* pve = Battle_PVE::Cur();
    if (!pve || !h.StepUntil([&] { return !pve->GetAllNPCs().empty() && pve->GetAllNPCs().front()->mAI; }, 5, 0.025f))
      return nullptr;
    return pve->GetAllNPCs().front();
  }
  // The floor as it goes unpaused: a relive, the loss, back in the town.
  void ExpectTheFloorEndsAsUsual() {
    ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoTowerFight: back in the town") >= 0; }, 120, 0.025f));
    ExpectInOrder({"AutoTowerFight: fight start on floor 113001", "AutoTowerFight: the relive dialog shows",
                   "AutoTowerFight: relived with", "AutoTowerFight: the relive dialog has no relive left",
                   "AutoTowerFight: result status 12 after 1 relive(s)", "AutoTowerFight: back in the town"});
    EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{3, 0}));
  }
};

TEST_F(TowerDefeatRunTest, TheRoleRelivesOnceThenLosesTheFloorAndLeavesByTheDefeatForm) {
  Boot(TowerRoad());
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoTowerFight: back in the town") >= 0; }, 120, 0.025f));
  ExpectInOrder({"AutoFight: back in the town", "AutoTowerFight: asking for tower floor 113001",
                 "AutoTowerFight: fight start on floor 113001",
                 "AutoTowerFight: the relive dialog shows \"1 relives left\", price 10",
                 "AutoTowerFight: buying relive 1", "counter 2501 set to 1",
                 "AutoTowerFight: relived with 1000 of 1000 HP and the attack boost",
                 "AutoTowerFight: the relive dialog has no relive left; the level is lost",
                 "AutoTowerFight: result status 12 after 1 relive(s)", "hud: result form UIBattleTowerFail",
                 "AutoTowerFight: the defeat form's advice for level 1 and up: Learn a skill, Strengthen your gear, Set a gem",
                 "AutoTowerFight: the UIBattleTowerFail form shows its leave button; leaving by it",
                 "AutoTowerFight: back in the town"});
  // One purchase, of the next relive; the cave's win and then the floor's loss reported.
  std::vector<int32_t> relives;
  for (const std::string& body : servers->ReceivedBodies("Msg.SetCounter.Req")) {
    Msg::SetCounter::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    if (req.type() == 2501) relives.push_back(req.num());
  }
  EXPECT_EQ(relives, (std::vector<int32_t>{1}));
  EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(servers->SceneRequests(),
            (std::vector<int32_t>{devservers::DevServers::kLevelScene, devservers::DevServers::kTownScene,
                                  devservers::kTowerFloor, devservers::DevServers::kTownScene}));
  // The walker fought the cave and paused it: the floor is not paused again.
  ExpectInOrder({"AutoFight: pressing the back key", "AutoFight: the pause form shows", "AutoTowerFight: fight start"});
  EXPECT_EQ(LineOf("AutoTowerFight: pressing the back key"), -1);
  // The town's steps come after the floor.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoItems: skill") >= 0; }, 20, 0.025f));
  EXPECT_GT(LineOf("AutoItems: skill"), LineOf("AutoTowerFight: back in the town"));
}

// As the sample run plays it: the play driver fights the cave, so the floor is the first fight
// the walker fights itself. Once the relived hero stands the back key pauses the fight and the
// pause form resumes it; the floor is then lost as before.
TEST_F(TowerDefeatRunTest, AfterTheDriversCaveTheFloorTakesTheRunsPause) {
  nDriverLevels = 1;
  Boot(TowerRoad());
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoTowerFight: back in the town") >= 0; }, 240, 0.025f));
  EXPECT_EQ(LineOf("AutoFight: pressing the back key"), -1) << "the walker fought no cave";
  ExpectInOrder({"AutoRun: in the town after 1 levels", "AutoTowerFight: fight start on floor 113001",
                 "AutoTowerFight: relived with", "AutoTowerFight: pressing the back key",
                 "AutoTowerFight: the pause form shows", "AutoTowerFight: the relive dialog has no relive left",
                 "AutoTowerFight: back in the town"});
  const int shown = LineOf("AutoTowerFight: the pause form shows");
  ASSERT_GE(shown, 0);
  EXPECT_NE(h.console.lines[size_t(shown)].text.find("the fight paused; going on"), std::string::npos)
      << h.console.lines[size_t(shown)].text;
  EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{3, 0}));
}

// A pause taken a second into the floor's fight, while the brute is still coming on and the
// fighter holds the stick: while the pause form shows nobody moves; its "go on" resumes the fight,
// which ends as it does unpaused.
TEST_F(TowerDefeatRunTest, AnEarlyPauseHoldsEveryoneInPlaceAndTheFightGoesOnToItsEnd) {
  Boot(TowerRoad());
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoTowerFight: fight start on floor") >= 0; }, 120, 0.025f));
  h.Frames(40, 0.025f);
  Battle_PVE* pve = Battle_PVE::Cur();
  ASSERT_NE(pve, nullptr);
  ASSERT_EQ(pve->mState, Battle::State::run);
  PlayerMain* hero = PlayerManager::CurMainRoleComponent();
  ASSERT_NE(hero, nullptr);
  Client::Cur()->OnKeyBack();
  h.Frames(1, 0.025f);
  auto places = [&] {
    std::vector<float> xs{hero->GetPos().x};
    for (PlayerMain* e : pve->GetAllNPCs())
      if (e) xs.push_back(e->GetPos().x);
    return xs;
  };
  const std::vector<float> paused = places();
  ASSERT_EQ(paused.size(), 2u) << "the hero and the brute";
  h.Frames(20, 0.025f);
  EXPECT_EQ(places(), paused);
  UIBattlePause* form = pve->mUIBattle.Get() ? pve->mUIBattle->mUIPause.Get() : nullptr;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->gameObject()->activeInHierarchy());
  EXPECT_TRUE(pve->bPauseEverything);
  engine::Transform* goOn = form->transform()->Find("Cancel");
  ASSERT_NE(goOn, nullptr);
  widgets::Click(goOn->gameObject());
  h.Frames(1, 0.025f);
  EXPECT_FALSE(pve->bPauseEverything);
  ExpectTheFloorEndsAsUsual();
}

// The hero reaches the brute and strikes first (its brain holds still until the first blow
// lands, as when the fight's answers come a few frames late), and goes on striking: the struck
// brute still strikes back, so the floor goes as it does when the brute strikes first.
TEST_F(TowerDefeatRunTest, ABruteStruckFirstStillStrikesBackAndTheFloorEndsAsUsual) {
  PlayerMain* brute = FloorBrute();
  ASSERT_NE(brute, nullptr);
  const float full = brute->mPlayerAttr->GetHP();
  brute->mAI->SetEnabled(false);
  ASSERT_TRUE(h.StepUntil([&] { return brute->mPlayerAttr->GetHP() < full; }, 20, 0.025f)) << "the hero's first blow";
  brute->mAI->SetEnabled(true);
  ExpectTheFloorEndsAsUsual();
  EXPECT_EQ(LineOf("AutoTowerFight: the fight did not end"), -1);
}

// The brute's claw-back strikes at once, the way the brute faces, and the hero's blows slide it
// through the brute into its back; so the claw reaches both sides of the brute: a hero at the
// brute's back is caught as well (else the two trade places blow after blow and neither falls).
TEST_F(TowerDefeatRunTest, TheBrutesClawCatchesAHeroStandingAtItsBack) {
  PlayerMain* brute = FloorBrute();
  ASSERT_NE(brute, nullptr);
  PlayerMain* hero = PlayerManager::CurMainRoleComponent();
  ASSERT_NE(hero, nullptr);
  brute->mAI->SetEnabled(false);
  // Held in a state without an act (the relive's stand-up), the hero stays where it stands.
  hero->mStateMgr->SetStateByType(ePlayerState::standup);
  ASSERT_EQ(hero->mStateMgr->GetCurState(), ePlayerState::standup);
  h.Frames(1, 0.025f);
  const engine::Vector3 at = hero->GetPos();
  brute->transform()->SetPosition(engine::Vector3(at.x + 0.8f, brute->GetPos().y, at.z));
  brute->mStateMgr->SetFaceDir(ePlayerFaceDir::right);
  ASSERT_TRUE(brute->mStateMgr->SetStateByParam(200)) << "the claw";
  const float full = hero->mPlayerAttr->GetHP();
  EXPECT_TRUE(h.StepUntil([&] { return hero->mPlayerAttr->GetHP() < full; }, 1, 0.025f)) << "the claw missed the hero";
  brute->mAI->SetEnabled(true);
  ExpectTheFloorEndsAsUsual();
}

}  // namespace
