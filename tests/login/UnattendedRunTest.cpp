// The unattended run against the dev servers with the packaged data: after the login road and
// the town walk, the role asks for the dev servers' level, fights it by the battle form's
// presses against the packaged monsters and their brain, reports its stars, shows the result
// and walks back into the town; the log tells each step in order and nothing fails. While it
// fights, the real managers are read each frame for what the level's data set in motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ItemRoadData.h"
#include "SocialFriendData.h"
#include "SweepData.h"
#include "ChargeData.h"
#include "UnattendedRun.h"
#include "features/social/TeamMgr.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerMaterialControl.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootMgr.h"
#include "battle/ShootObj.h"
#include "combat/PlayerTriggerMgr.h"
#include "combat/UstateMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/unattended/AutoRunScript.h"
#include "Msg/SetQuest.pb.h"
#include "item/ItemPackage.h"
#include "item/SkillItem.h"
#include "mode/StoryPlayer.h"
#include "platform/android/AndroidBridge.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/MainCamDirector.h"
#include "support/DevServersRun.h"

namespace {

constexpr int32_t kFury = 1, kBurn = 2;  // the packaged ustates: the sword's trigger, the bolts' burn
constexpr int32_t kBossSerial = 3;

// What the fight reached, read from the managers frame by frame.
struct Reached {
  std::set<int32_t> heroSkills;  // the skills the hero's chains started, by item index
  std::set<std::pair<int64_t, int>> heroShots, monsterShots;  // (owner, projectile number)
  bool heroShotHit = false, monsterShotHit = false, fieldMade = false, crateBroken = false;
  bool furyRaisedAttack = false, burnTookHP = false;
  std::set<std::string> heroLooks, monsterLooks;
  bool swordTrigger = false, levelMachine = false;
  bool storyCamera = false;
  bool storyPlayed = false, bossCameInStory = false, bossBeforeStory = false;
  std::map<int64_t, float> lastHP;
};

class UnattendedRunTest : public UnattendedRunFixture {
 protected:
  UnattendedRunTest() : UnattendedRunFixture("unattended") {}
  // Plays until the role is back in the town, reading the fight at every frame.
  void Play(devservers::Options o, float seconds = 90) {
    Boot(std::move(o));
    ASSERT_TRUE(h.StepUntil(
        [&] {
          Observe();
          return LineOf("AutoFight: back in the town") >= 0;
        },
        seconds, 0.025f)) << [&] { std::string s; for (auto& l : h.console.lines) s += l.text + "\n"; return s; }();
  }
  void Observe() {
    Battle* b = Battle::Cur();
    if (!b || b->mState != Battle::State::run) return;
    if (auto* scene = dynamic_cast<BattleScene*>(b->GetScene()))
      fightCamera = fightCamera || (scene->camMain.Get() && scene->mMainCamDirector.Get() && scene->mCamCtrl.Get());
    PlayerManager* players = PlayerManager::Cur();
    PlayerMain* hero = players && players->m_MainRole ? players->m_MainRole->PlayerComponent() : nullptr;
    if (ShootMgr* shots = ShootMgr::Cur())
      for (const auto& hs : shots->lstShoot)
        if (ShootObj* s = hs.Get()) {
          PlayerMain* owner = s->mPlayer.Get();
          if (owner && owner == hero) r.heroShots.emplace(owner->GetID(), s->nUniqueIDByPlayer);
          if (owner && owner != hero) r.monsterShots.emplace(owner->GetID(), s->nUniqueIDByPlayer);
          const bool hit = s->mHitHist && s->mHitHist->GetHitCount() > 0;
          (owner == hero ? r.heroShotHit : r.monsterShotHit) |= hit;
        }
    if (ForceFieldMgr* fields = ForceFieldMgr::Cur()) r.fieldMade = r.fieldMade || !fields->lstFF.empty();
    for (const auto& ho : b->GetScene()->lstSceneObj)
      if (auto* obj = dynamic_cast<SceneObj*>(ho.Get()))
        r.crateBroken = r.crateBroken || (obj->GetHP() <= 0 && obj->mCurStateConf && obj->mCurStateConf->id == 2);
    if (hero && hero->mUstateMgr && hero->mUstateMgr->Find(kFury))
      r.furyRaisedAttack = r.furyRaisedAttack || hero->mUstateMgr->mUstateAttr.fAttackRatio > 1.2f;
    if (hero && hero->mBattleSkills)
      if (auto skill = hero->mBattleSkills->GetLastSkill()) r.heroSkills.insert(skill->src.idx());
    if (hero && hero->mTriggerMgr) r.swordTrigger = r.swordTrigger || !hero->mTriggerMgr->lstHitTrigger3.empty();
    for (const auto& m : b->mActionMachineRun->lstRun)
      r.levelMachine = r.levelMachine || (m.Get() && m.Get()->gameObject()->name() == "Battle102001");
    if (hero && hero->mPlayerMtrlCtrl) r.heroLooks.insert(hero->mPlayerMtrlCtrl->slastPlayerState);
    const bool story = StoryPlayer::Instance().bIsPlaying;
    r.storyPlayed = r.storyPlayed || story;
    r.storyCamera = r.storyCamera || (story && StoryPlayer::Instance().mCamCtrl.Get());
    if (b->GetNPCBySerial(kBossSerial)) {
      r.bossCameInStory = r.bossCameInStory || story;
      r.bossBeforeStory = r.bossBeforeStory || !r.storyPlayed;
    }
    for (PlayerMain* e : b->GetAllNPCs()) {
      if (!e || !e->mPlayerAttr) continue;
      const float hp = e->mPlayerAttr->GetHP();
      auto last = r.lastHP.find(e->GetID());
      // Lost HP while no hit came for a while: only the burn takes it so.
      if (last != r.lastHP.end() && hp < last->second && e->mUstateMgr && e->mUstateMgr->Find(kBurn) &&
          e->mPlayerMtrlCtrl && e->mPlayerMtrlCtrl->mTimeEllapsSinceHit > 0.1f)
        r.burnTookHP = true;
      r.lastHP[e->GetID()] = hp;
      if (e->mPlayerMtrlCtrl) r.monsterLooks.insert(e->mPlayerMtrlCtrl->slastPlayerState);
    }
  }
  void ExpectCleanLog() const {
    EXPECT_EQ(LineOf("Undefined #"), -1) << "every text shown ships in the language table";
    for (const auto& l : h.console.lines) {
      EXPECT_NE(l.type, engine::LogType::Error) << l.text;
      // The fight notes every scene object it loads while it runs; the crate is one.
      if (l.text == "[8:Loading res in PVE:Crate]") continue;
      EXPECT_NE(l.type, engine::LogType::Warning) << l.text;
    }
  }

  Reached r;
  bool fightCamera = false;
};

TEST_F(UnattendedRunTest, TheRoleFightsTheDevLevelToAWinAndWalksBackIntoTheTown) {
  // The activity records every SDK call of the process; an earlier run's pays are not this one's.
  auto pays = [] {
    const auto& calls = android::Activity::Current().Calls();
    return std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "Pay"; });
  };
  const auto paysBefore = pays();
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  o.bItemRoad = true;
  o.bSocial = true;
  ASSERT_NO_FATAL_FAILURE(Play(o));
  // Back in the town the role view opens on the bag: the goods tab lists the pushed shards, the
  // pet's meat and the level's weapon (gold and the draught are on no tab) in the least sixteen
  // cells.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoFight: the role view's bag shows") >= 0; }, 10, 0.025f));
  EXPECT_GE(LineOf("AutoFight: the role view plays the effect Prefab/Effect/UI/StandGlow"), 0)
      << "the shipped glow, found through the shipped effect index";
  // Back in the town the role strengthens its helmet, combines its shards and sets its ruby into
  // the sword's first socket, each after the rules let it, and the answers change the bag; the
  // hub's marks named the socket the ruby could fill before it went in.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoItems: done") >= 0; }, 20, 0.025f));
  ExpectInOrder({"AutoFight: back in the town", "AutoItems: skill Pulling Wave at level 1 of at most 1",
                 "AutoItems: request Msg.OperItems.Req: strengthen Iron Helm from level 1 (the bag pays 3 steps)",
                 "AutoItems: bag Whetstone 3 -> 2", "AutoItems: answer Msg.OperItems.Res: Iron Helm stack 1 level 2 worn",
                 "AutoItems: the bag cannot pay Whetstone (short of 201201)",
                 "AutoItems: request Msg.CombineItem.Req: 3 of 201201 into Moonstone", "AutoItems: bag Moon Shard 7 -> 4",
                 "AutoItems: bag gains Moonstone x1", "AutoItems: answer Msg.CombineItem.Res",
                 "AutoItems: request Msg.OperItems.Req: set Rough Ruby into socket 1 of Starter Sword (field 1011)",
                 "AutoItems: bag loses Rough Ruby", "AutoItems: answer Msg.OperItems.Res: Rough Ruby stack 1 level 0 worn",
                 "AutoItems: socket 1011 holds Rough Ruby", "AutoItems: done"});
  ExpectInOrder({"Hub marks lit: equip: Iron Helm can be strengthened; jewelry: a jewel can be worn or washed; "
                 "artifact: an artifact can be unlocked; gem: a socket of Starter Sword can be opened, filled or bettered",
                 "AutoItems: request Msg.OperItems.Req: set Rough Ruby"});
  // The role rides its moon stag into the town; once the items are done it feeds its pet one
  // meat from the pet feeding page and gets off the stag.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoPetRide: done") >= 0; }, 20, 0.025f));
  ExpectInOrder({"ride: mounted rd9001_b", "AutoFight: back in the town", "AutoItems: done",
                 "AutoPetRide: the pet feeding page shows 2 food slots for Ember Fox at level 1",
                 "AutoPetRide: request Msg.OperItems.Req: feed the pet one of 5 Pet Meat",
                 "AutoPetRide: answer Msg.OperItems.Res: the pet is at level 2",
                 "AutoPetRide: request Msg.OperItems.Req: take off the mount Moon Stag", "ride: dismounted",
                 "AutoPetRide: answer Msg.OperItems.Res: on foot", "AutoPetRide: done"});
  // Then the second account's friend request is accepted and its mail read and emptied.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoFriends: done") >= 0; }, 20, 0.025f));
  ExpectInOrder({"AutoItems: done", "AutoFriends: friend request from Mira (level 12); accepting",
                 "Mira is now your friend", "AutoFriends: Mira is a friend now",
                 "AutoFriends: mail from Mira: \"Welcome back\" Two honey cakes for the road. (holds Honey Cake x2); reading",
                 "AutoFriends: mail read", "AutoFriends: taking Honey Cake x2", "AutoFriends: bag gains Honey Cake x2",
                 "AutoFriends: attachment taken", "AutoFriends: done"});
  // The town shows what the role gains: the mail's attachment flies in as icons on the HUD, the
  // gains before it open the award popup, which the run touches away.
  ExpectInOrder({"AutoFriends: bag gains Honey Cake x2",
                 "hud: gain icons " + std::to_string(devservers::SocialFriends::kCake) + "x2",
                 "AutoFriends: attachment taken"});
  ExpectInOrder({"award: items ", "Close UIGainAwards (1 so far)", "AutoFriends: done"});
  // Beside it, it asks for the world-boss top list and its own ranks, and shows both; the robot
  // at place 5 came without a card and shows with its robot card's name. A tap on the first other player's entry
  // asks for its role record.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoRank: role record") >= 0; }, 10, 0.025f));
  ExpectInOrder({"AutoItems: done", "AutoRank: asking for rank list 16392 and the own ranks",
                 "AutoRank: rank list 16392: #1 Mira 9000, #2 Tobin 8000, #3 Role0 7000, #4 Aster 6000, "
                 "#5 Arena Champion 5000",
                 "AutoRank: own rank 8: #3 Role0 3000", "AutoRank: opening the entry of Mira",
                 "AutoRank: role record of Mira: class 101, level 12, combat 8000"});
  // Once the ranks are shown, the role buys the first charge package through the SDK, the
  // game server credits it, and one gacha draw reaches the gacha script.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoCharge: the draw reached") >= 0; }, 10, 0.025f));
  ExpectInOrder({"AutoRank: role record of Mira", "AutoCharge: charging 60 Crystals (600): the SDK's Pay with 11 arguments",
                 "counter 2261 set to 600", "AutoCharge: premium currency ",
                 "AutoCharge: VIP 0: charged 600 of 600", "AutoCharge: drawing once from the gacha",
                 "AutoCharge: the draw reached GachaMgr.RecvGacha"});
  {
    EXPECT_EQ(pays() - paysBefore, 1);
    const auto heardNow = servers->Received();
    EXPECT_EQ(std::count(heardNow.begin(), heardNow.end(), "Msg.Charge.Req"), 1);
    EXPECT_EQ(std::count(heardNow.begin(), heardNow.end(), "Msg.Gacha.Req"), 1);
    // The role came with premium currency of its own: the charge adds the package's value.
    const int at = LineOf("AutoCharge: premium currency ");
    ASSERT_GE(at, 0);
    int before = -1, after = -1;
    const std::string& text = h.console.lines[size_t(at)].text;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("currency ") + 9, "%d -> %d", &before, &after), 2) << text;
    EXPECT_EQ(after - before, devservers::ChargeDesk::kPackageValue);
  }
  // The second account's world line arrives in the town; once the items are done the role
  // says a line, which the world hands back, and sends a GM command, whose echo the second
  // account returns.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoChat: the GM command echoed") >= 0; }, 10, 0.025f));
  ExpectInOrder({"AutoChat: heard on channel 1 from Mira: anyone up for the imp cave?", "AutoItems: done",
                 "AutoChat: saying \"hello from the town\" on the world channel", "AutoChat: sending the GM command /who",
                 "AutoChat: heard on channel 1 from Role0: hello from the town", "gm echo: Mira:ran: who",
                 "AutoChat: the GM command echoed: Mira:ran: who"});
  // Then the role's guild, fetched at the first town entry, is told, and the scripted account's
  // team invitation, shown at each arrival, is accepted through the notice and joined.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoGuild: joined team") >= 0; }, 20, 0.025f));
  ExpectInOrder({"notice: Mira invites you to a team for Sunken Crypt", "AutoItems: done",
                 "AutoGuild: guild Lanternwatch level 2, 2 members, title 5, experience 1350/2000, member limit 20",
                 "AutoGuild: accepting the invitation of Mira to team 9101",
                 "AutoGuild: joined team 9101 of Mira, 2 members, the role among them"});
  // Then the passed level is swept once, paid with the role's one ticket.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoSweep: report ended") >= 0; }, 10, 0.025f));
  ExpectInOrder({"AutoGuild: joined team 9101", "AutoSweep: sweeping level 102001 1 time(s), 1 ticket(s) held",
                 "sweep: level 102001, 1 with tickets, 0 with currency", "sweep: clear 1 of 1 gains 501001 x40",
                 "sweep: done, 1 clears reported",
                 "AutoSweep: report ended with 1 clear(s) reported; tickets 1 -> 0"});
  ASSERT_TRUE(TeamMgr::Instance().mTeam);
  EXPECT_TRUE(TeamMgr::TeamListContains(&*TeamMgr::Instance().mTeam, Client::Cur()->mPlayerManager->m_MainRole->i64ID()));
  const std::vector<std::string> heard = servers->Received();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.OperGuild.Req"), 1) << "the guild is fetched once";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.OperTeam.Req"), 1) << "one accept, no leave";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.OperBuddy.Req"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.OperMail.Req"), 2) << "read, then take";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.GetRanks.Req"), 2);
  // The rank entry's record and that of the team's other member are one role's: the team asks
  // again only when its join is answered before the rank entry's record arrives.
  const auto roleAsks = std::count(heard.begin(), heard.end(), "Msg.GetRoles.Req");
  EXPECT_TRUE(roleAsks == 1 || roleAsks == 2) << roleAsks;
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.OperItems.Req"), 6)
      << "the strengthen, the gem, the pet's feeding, the mount taken off, the recommended greaves worn and "
         "the hub showing the title that arrived in the town";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.Chat.Req"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.GameMaster.Req"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.CombineItem.Req"), 1) << "only the rule the bag pays";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Msg.AutoLevel.Req"), 1);
  // The packaged fight scene's camera is found by its name: the rig follows the hero.
  EXPECT_TRUE(fightCamera);
  ExpectInOrder({"AutoFight: asking for level 102001", "AutoFight: fight start in level 102001",
                 "AutoFight: wave 1 cleared (group 1)", "AutoFight: pressing the back key",
                 "the fight paused; going on",
                 "AutoFight: wave 2 cleared (group 99)",
                 "AutoFight: result win (status 10, 3 stars, 2 gains",
                 "AutoFight: the win form shows its leave button, 3 stars lit, gold +",
                 "AutoFight: back in the town", "bag: goods tab, 16 cells, 3 filled: Moon Shard, Pet Meat, Imp Cleaver",
                 "AutoFight: the role view's bag shows 16 cells, 3 filled: Moon Shardx7, Pet Meatx5, Imp Cleaverx1"});
  // The skill key runs the hero's skill chain through both its links: the wave, then the
  // double bolt.
  EXPECT_EQ(r.heroSkills, (std::set<int32_t>{311001, 311002}));
  // The hero's chains fire bolts, the imps spit back, and bolts land.
  EXPECT_FALSE(r.heroShots.empty());
  EXPECT_FALSE(r.monsterShots.empty());
  EXPECT_TRUE(r.heroShotHit);
  EXPECT_TRUE(r.monsterShotHit);
  EXPECT_TRUE(r.fieldMade) << "the skill's wave leaves a force field";
  EXPECT_TRUE(r.crateBroken) << "the crate among the imps breaks under the blows";
  // The sword's trigger gives fury on the second blow; the bolts' burn takes HP by itself.
  EXPECT_TRUE(r.swordTrigger);
  EXPECT_TRUE(r.furyRaisedAttack);
  EXPECT_TRUE(r.burnTookHP);
  // Material states: the hit flash on both sides, the fury glow, the burn's embers.
  EXPECT_TRUE(r.heroLooks.contains("behit"));
  EXPECT_TRUE(r.heroLooks.contains("fury"));
  EXPECT_TRUE(r.monsterLooks.contains("behit"));
  EXPECT_TRUE(r.monsterLooks.contains("burn"));
  // The level's machine plays the cut-scene and brings the chief in during it.
  EXPECT_TRUE(r.levelMachine);
  EXPECT_TRUE(r.storyPlayed);
  EXPECT_TRUE(r.storyCamera) << "the cut-scene looks through the story camera";
  EXPECT_TRUE(r.bossCameInStory);
  EXPECT_FALSE(r.bossBeforeStory);
  EXPECT_FALSE(StoryPlayer::Instance().bIsPlaying) << "the cut-scene ended";
  EXPECT_EQ(servers->SceneRequests(), (std::vector<int32_t>{devservers::DevServers::kLevelScene,
                                                            devservers::DevServers::kTownScene}));
  EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{3}));
  const ItemPackage* bag = Client::Cur()->mPackage.get();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetItemNum(devservers::DevServers::kGold), 80 + 40) << "the fought win's and the sweep's";
  EXPECT_EQ(bag->GetItemNum(devservers::kSweepTicket), 0);
  EXPECT_EQ(bag->GetItemNum(devservers::DevServers::kWeapon), 1);
  EXPECT_EQ(bag->GetItemNum(devservers::ItemRoad::kMoonstone), 1);
  EXPECT_EQ(bag->GetItemNum(devservers::SocialFriends::kCake), devservers::SocialFriends::kCakes);
  ExpectCleanLog();
}

// The win finishes the level's two quests: the invisible one is claimed by the quest model, the
// story one by the quest taker, each once; the level the win brings opens the quest book,
// whose counter is set and whose button shows after the announcement.
TEST_F(UnattendedRunTest, TheWinsQuestsAreClaimedOnceAndItsLevelOpensTheQuestBook) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  ASSERT_NO_FATAL_FAILURE(Play(o));
  // Three answers of the server lie on the way: room for a loaded machine.
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("feature 8: its button Quest shows") >= 0; }, 30, 0.025f));
  ExpectInOrder({"AutoFight: result win", "quest 1001 changed: Clear the cave,1/1, 3", "quest 1002 claimed",
                 "AutoQuest: claiming quest 1001", "quest 1001 claimed",
                 "quest 1001 changed: Clear the cave,1/1, 5", "feature 8 (quest) opens", "counter 20008 set to 1",
                 "feature 8: its button Quest shows"});
  // Each claim once, each answered (the first answer may come before the second claim).
  int claims = 0, answers = 0;
  for (const std::string& name : servers->Received()) claims += name == "Msg.SetQuest.Req";
  for (const auto& l : h.console.lines) answers += l.text.find("quest claim answered: code 0") != std::string::npos;
  EXPECT_EQ(claims, 2);
  EXPECT_EQ(answers, 2);
  EXPECT_GT(LineOf("quest claim answered: code 0"), LineOf("quest 1002 claimed"));
  const RoleQuestMgr& quests = *Client::Cur()->mQuestMgr;
  for (int32_t idx : {1001, 1002}) {
    ASSERT_NE(quests.FindByIndex(idx), nullptr) << idx;
    EXPECT_EQ(quests.FindByIndex(idx)->src.status(), 5) << idx;
  }
  // The quest's row reads "@" where the delivered row, still as it came, has "$".
  EXPECT_EQ(quests.FindByIndex(1001)->detail->brief(), "Word of the @cave spreads");
  EXPECT_EQ(QuestConfMgr::Instance().GetQuestDetailConf(1001)->brief(), "Word of the $cave spreads");
  MainRole* me = PlayerManager::CurMainRole();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->mRoleInfo.lvl(), 2);
  EXPECT_EQ(me->GetCounterNum(20008, 0), 1);
  EXPECT_EQ(me->GetCounterNum(20001, 0), 0) << "the first row is never announced";
  ExpectCleanLog();
}

// As `make run` starts it: the play driver follows the quest guide into the level, fights it
// automatically and leaves the result; in the town it hands over. Only then do the walker and
// the fighter look: they find the level passed and neither walk to it nor fight it again; the
// win's quests are claimed once each, and the elder's report, finished by the win, is left to
// his dialog.
TEST_F(UnattendedRunTest, TheDriverFightsTheGuidedLevelFirstAndThenHandsTheTownOver) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = o.bPVELevel = true;
  nDriverLevels = 1;
  ASSERT_NO_FATAL_FAILURE(Play(o, 180));  // the driver steps once a second
  EXPECT_EQ(AutoRunScript::GetCur(), nullptr);
  EXPECT_EQ(servers->SceneRequests(), (std::vector<int32_t>{devservers::DevServers::kLevelScene,
                                                            devservers::DevServers::kTownScene}));
  ASSERT_EQ(servers->LevelEnds().size(), 1u);
  EXPECT_GT(servers->LevelEnds().front(), 0) << "won, with stars";
  ExpectInOrder({"AutoRun: in the town after 1 levels", "AutoFight: level 102001 is passed already",
                 "AutoFight: back in the town"});
  // Back from the level the role stands in the entrance's zone: the walker steps out of it and
  // walks into the portal again, and closes the level choice it opens; the level is not asked
  // for again (the scene requests above), and the fighter waits for the walk. (The zone may
  // report the entry on the role's first steps inside it, before the role is out.)
  EXPECT_GT(LineOf("AutoWalk: the level of the battle entrance (scene 102001) is passed already"),
            LineOf("AutoRun: in the town after 1 levels"));
  ExpectInOrder({"AutoRun: in the town after 1 levels",
                 "AutoWalk: the level of the battle entrance (scene 102001) is passed already; stepping out of its zone",
                 // (It walks out, or stands outside already; the zone may take it back before it
                 // is out: how it leaves depends on where the town sets it down.)
                 "AutoWalk: reached the battle entrance",
                 "AutoWalk: its level is passed; closing the level choice", "AutoFight: level 102001 is passed already"});
  EXPECT_EQ(LineOf("AutoWalk: did not reach"), -1);
  int claims1001 = 0, claims1003 = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.SetQuest.Req")) {
    Msg::SetQuest::Req req;
    if (!req.ParseFromString(body)) continue;
    claims1001 += req.idx() == 1001;
    claims1003 += req.idx() == 1003;
  }
  EXPECT_EQ(claims1001, 1);
  EXPECT_EQ(claims1003, 0);
  const RoleQuest* report = Client::Cur()->mQuestMgr->FindByIndex(1003);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->src.status(), 3);
  ExpectCleanLog();
}

// Monsters that hit a hundred times harder: the hero falls, the level ends lost with no
// stars, and the role still walks back into the town.
TEST_F(UnattendedRunTest, AgainstCrushingMonstersTheHeroFallsAndTheLevelEndsLost) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  o.bStrongMonsters = true;
  ASSERT_NO_FATAL_FAILURE(Play(o));
  ExpectInOrder({"AutoFight: fight start in level 102001", "AutoFight: result lose (status 12, 0 stars, 0 gains",
                 "AutoFight: the defeat form shows 3 suggestions and its leave button; returning to the town",
                 "AutoFight: back in the town"});
  EXPECT_EQ(LineOf("AutoFight: wave 2 cleared"), -1);
  EXPECT_EQ(servers->LevelEnds(), (std::vector<int32_t>{0}));
  const ItemPackage* bag = Client::Cur()->mPackage.get();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetItemNum(devservers::DevServers::kWeapon), 0);
  ExpectCleanLog();
}

}  // namespace
