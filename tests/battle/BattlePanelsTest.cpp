// The battle HUD's goal, star, team and announcement panels in a running fight, through the
// real process root and Client: the kill-and-time clock and its big count-down, kill groups
// (also of none), sections and the runner, star rows, allies with their chat bubbles, the
// damage ranking, and the announcements' times.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "../combat/ai/AIFightSupport.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/BattleStatistic.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleEffect.h"
#include "battle/UIBattleGoal.h"
#include "battle/UIBattleStarPl.h"
#include "battle/UIBattleTeamPanels.h"
#include "battle/UIPlayerHPPanels.h"
#include "data/GameLang.h"
#include "scene/SceneConfMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

// The node is built as plain JSON text: comps and children go in as they are, so the caller
// supplies finished objects with ", " between them. Nothing is escaped, and a quote in name would
// break the template.
std::string PanelNode(const std::string& name, const std::string& comps, const std::string& children = "",
                      bool active = true, float x = 0) {
  return R"({"name": ")" + name + R"(", "layer": 5, "active": )" + (active ? "true" : "false") +
         R"(, "transform": {"position": [)" + std::to_string(x) + R"(, 0, 0]}, "components": [)" + comps +
         R"(], "children": [)" + children + "]}";
}
const std::string kPanelLabel = R"({"type": "widgets.Label"})";
const std::string kPanelSprite = R"({"type": "widgets.Sprite", "fields": {"width": 20, "height": 20}})";
const std::string kPanelBar = R"({"type": "widgets.Sprite", "fields": {"width": 200, "height": 10, "type": 2}})";

// A ref is a path from the template's root, not from the node that holds the component, so each of
// the row's refs carries the row's own name in front, such as "Ally1/HP". The row and its bubble
// both start inactive; the panel has to turn them on.
std::string PanelAlly(const std::string& n) {
  const std::string p = n + "/";
  return PanelNode(n, R"({"type": "UIPlayerHP", "fields": {"m_fsHP": {"ref": ")" + p + R"(HP"}, "m_txtName": {"ref": ")" + p +
                          R"(Name"}, "goDlg": {"ref": ")" + p + R"(Dlg"}, "txtDlg": {"ref": ")" + p + R"(Dlg/Text"}}})",
                   PanelNode("HP", kPanelBar) + ", " + PanelNode("Name", kPanelLabel) + ", " +
                       PanelNode("Dlg", "", PanelNode("Text", kPanelLabel), false),
                   false);
}

// The panels' templates of the components bundle, and the announcements' own bundle.
std::map<std::string, std::string> PanelTemplates() {
  // The tests lean on some of these numbers: the runner starts at x -100 with its goal at 100, a
  // track of 200, and the star panel's Close state calls OnAnmDone after 0.3 s.
  return {
      {"UIBattleGoal",
       PanelNode("UIBattleGoal", R"({"type": "UIBattleGoal", "fields": {"plSection": {"ref": "Section"},
           "txSectionProg": {"ref": "Section/Prog"}, "picSectionBar": {"ref": "Section/Bar"}, "plMove": {"ref": "Move"},
           "picMoveRunningMan": {"ref": "Move/Man"}, "picMoveDest": {"ref": "Move/Dest"}, "plKillAndTime": {"ref": "KillTime"},
           "txtTimeRemain": {"ref": "KillTime/Time"}, "goKillNum": {"ref": "KillTime/Kills"},
           "txtKillProg": {"ref": "KillTime/Kills/Num"}, "plKillGroup": {"ref": "KillGroup"},
           "txtKillGroupProg": {"ref": "KillGroup/Prog"}, "picKillGroupBar": {"ref": "KillGroup/Bar"}}})",
                 PanelNode("Section", "", PanelNode("Prog", kPanelLabel) + ", " + PanelNode("Bar", kPanelBar)) + ", " +
                     PanelNode("Move", "", PanelNode("Man", kPanelSprite, "", true, -100) + ", " +
                                               PanelNode("Dest", kPanelSprite, "", true, 100)) + ", " +
                     PanelNode("KillTime", "", PanelNode("Time", kPanelLabel) + ", " +
                                                   PanelNode("Kills", "", PanelNode("Num", kPanelLabel))) + ", " +
                     PanelNode("KillGroup", "", PanelNode("Prog", kPanelLabel) + ", " + PanelNode("Bar", kPanelBar)))},
      {"UIBattleStarPl",
       PanelNode("UIBattleStarPl", R"({"type": "UIBattleStarPl", "fields": {
           "cc1": {"pl": {"ref": "Row1"}, "txt": {"ref": "Row1/Text"}, "pic": {"ref": "Row1/Mark"}},
           "cc2": {"pl": {"ref": "Row2"}, "txt": {"ref": "Row2/Text"}, "pic": {"ref": "Row2/Mark"}},
           "btnOpen": {"ref": "Open"}, "antPanel": {"ref": ""}, "clFail": [0.5, 0.5, 0.5, 1]}},
           {"type": "widgets.Animator", "fields": {"events": [{"state": "Close", "time": 0.3, "function": "OnAnmDone"}]}})",
                 PanelNode("Row1", "", PanelNode("Text", kPanelLabel) + ", " + PanelNode("Mark", kPanelSprite)) + ", " +
                     PanelNode("Row2", "", PanelNode("Text", kPanelLabel) + ", " + PanelNode("Mark", kPanelSprite)) + ", " +
                     PanelNode("Open", R"({"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""},
                         "onClickMethod": "OnBtnOpen"}})") + ", " +
                     PanelNode("Close", R"({"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""},
                         "onClickMethod": "OnBtnClose"}})"))},
      {"UIBattleAllies", PanelNode("UIBattleAllies", R"({"type": "UIBattleAllies", "fields": {"mAllyHP1": {"ref": "Ally1"},
           "mAllyHP2": {"ref": "Ally2"}}})", PanelAlly("Ally1") + ", " + PanelAlly("Ally2"))},
      {"UIBattleTeamDamage",
       PanelNode("UIBattleTeamDamage", R"({"type": "UIBattleTeamDamage", "fields": {"uilstPlayers": {"ref": "List"},
           "grPlayers": {"ref": "List"}}})",
                 PanelNode("List", R"({"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "List/Row"}}},
                     {"type": "widgets.Grid", "fields": {"cellWidth": 200, "cellHeight": 30, "maxPerLine": 1}})",
                           PanelNode("Row", R"({"type": "UIBattleTeamDamageInfo", "fields": {"txtName": {"ref": "List/Row/Name"},
                               "txtDamage": {"ref": "List/Row/Damage"}, "picDamage": {"ref": "List/Row/Bar"}}})",
                                     PanelNode("Name", kPanelLabel) + ", " + PanelNode("Damage", kPanelLabel) + ", " +
                                         PanelNode("Bar", kPanelBar))))},
  };
}

std::string EffectTemplate() {
  // Boss, Warning, Wave and the other nodes are active here although the tests expect them hidden
  // before their first call, so the component itself has to hide them. The move-on sign's Play
  // state calls OnAnmGoEnd after 1 s.
  return PanelNode("UIBattleEffect", R"({"type": "UIBattleEffect", "fields": {"goContinue": {"ref": "Continue"},
      "goBoss": {"ref": "Boss"}, "goWarning": {"ref": "Warning"}, "plWave": {"ref": "Wave"}, "picWaveNum": {"ref": "Wave/Num"},
      "plWaveFinal": {"ref": "WaveFinal"}, "goTowerStart": {"ref": "Tower"}, "txtTowerNum": {"ref": "Tower/Text"},
      "goCountdown": {"ref": "Countdown"}, "picAbyssTitle": {"ref": "Abyss/Pic"}, "antAbyssTitle": {"ref": "Abyss"}}})",
                   PanelNode("Continue", R"({"type": "widgets.Animator", "fields": {"events": [{"state": "Play", "time": 1,
                       "function": "OnAnmGoEnd"}]}}, {"type": "UIBattleEffectAnmEvents"})") + ", " +
                       PanelNode("Boss", "") + ", " + PanelNode("Warning", "") + ", " +
                       PanelNode("Wave", "", PanelNode("Num", kPanelSprite)) + ", " + PanelNode("WaveFinal", "") + ", " +
                       PanelNode("Tower", "", PanelNode("Text", kPanelLabel)) + ", " +
                       PanelNode("Countdown", R"({"type": "widgets.Animator"})", PanelNode("Digit", kPanelSprite)) + ", " +
                       PanelNode("Abyss", R"({"type": "widgets.Animator"})",
                                 PanelNode("Pic", R"({"type": "widgets.TextureWidget"})")));
}

// Each test body calls EnterFight itself, after SetUp has put the templates and texts in place.
// Changes to the scene table therefore go between the two.
class BattlePanelsTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    h.WriteTemplateBundle("UIBattleComponents", PanelTemplates());
    h.WriteTemplateBundle("UIBattleEffect", {{"UIBattleEffect", EffectTemplate()}});
    // Short texts with a word of their own take the place of the real ones, so an expected string
    // shows both which text was used and in which order its values went in: "G{0}/{1}" with 2 and
    // 4 reads "G2/4".
    GameLang::SetText(138, "G{0}/{1}");
    GameLang::SetText(157, "HP {0} now {1}");
    GameLang::SetText(158, "Time {0} left {1}");
    GameLang::SetText(163, "Allies {0} of {1}");
  }
  void TearDown() override {
    // These two are static and outlive the panel. Left alone, the values of one test's last
    // refresh would still be there when the next test's panel starts.
    UIBattleGoal::s_iLastValue1 = UIBattleGoal::s_iLastValue2 = -1;
    AIFightTest::TearDown();
  }

  // The wide scene's two star conditions, set before the fight.
  void StarConditions(int32_t t2, int32_t a2, int32_t t3, int32_t a3) {
    // The change is made on a copy that then replaces the shared table, so whoever still holds the
    // old table keeps its old conditions.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kWide) {
        // Condition 2 fills the panel's first row, cc1, and condition 3 the second, cc2. What the
        // argument counts depends on the type beside it.
        row.set_cond_type_2(t2);
        row.set_cond_arg_2(a2);
        row.set_cond_type_3(t3);
        row.set_cond_arg_3(a3);
      }
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }

  // Null when there is no current battle. The tests use the result without a check of their own,
  // which holds only after EnterFight.
  UIBattle* HUD() {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  }
  // This reads the object's own flag and not its parents', so a child under a hidden panel can
  // still count as shown. A missing object counts as hidden, which is why the tests assert
  // separately that the panels exist.
  static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
  template <class T>
  static bool Shown(const engine::Handle<T>& h) {
    // A handle to an object is asked directly, one to a component through the object that carries
    // it. The choice is made at compile time, so each type needs only the calls of its own branch.
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return h.Get() && h->activeSelf();
    else
      return h.Get() && h->gameObject()->activeSelf();
  }
};

// The kill-and-time clock in hundredths, the kills still needed, and when the last ten
// seconds go to the big count-down.
TEST_F(BattlePanelsTest, TheKillAndTimeGoalShowsTheClockTheKillsLeftAndHandsOverItsLastSeconds) {
  EnterFight();
  Battle* b = Battle::Cur();
  UIBattleGoal* g = HUD()->mUIGoal.Get();
  UIBattleEffect* eff = HUD()->mUIBattleEff.Get();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(eff, nullptr);
  EXPECT_EQ(g->mOwner.Get(), HUD());
  // The limit is given in milliseconds: 120000 is the 120 s that the rows below count back from.
  b->SetCountDownKillEvent(120000, 0, 0, 0, "");
  EXPECT_TRUE(Shown(g->plKillAndTime));
  EXPECT_FALSE(Shown(g->plSection));
  EXPECT_TRUE(h.Logged("hud: goal kill and time"));
  struct Row {
    double left;
    int32_t kills, killed;
    const char* clock;
    int32_t countdown;  // -1: not asked for
    bool killsShown;
    const char* killsLeft;
  };
  // 75.5 s reads as 1 minute, 15 seconds and 50 hundredths. The count-down takes whole seconds
  // rounded down, 9.5 giving 9, and is not asked for once a kill goal is met, while without a kill
  // goal it always comes in the last ten seconds. Kills beyond the goal leave "0", not a negative
  // number. The last clock is 2147483647 hundredths, or 21474836.47 s: 357913 minutes, 56 seconds
  // and 47 hundredths.
  const Row rows[] = {
      {75.5, 0, 0, "01:15:50", -1, false, ""},
      {9.5, 3, 0, "00:09:50", 9, true, "3"},
      {9.5, 3, 3, "00:09:50", -1, true, "0"},
      {9.5, 3, 5, "00:09:50", -1, true, "0"},
      {5.25, 0, 0, "00:05:25", 5, false, ""},
      {-2, 0, 0, "00:00:00", 0, false, ""},
      // A limit from a script past what the clock counts in hundredths: it stops at the largest.
      {3e7, 0, 0, "357913:56:47", -1, false, ""},
  };
  for (const Row& r : rows) {
    b->mBattleTimeEllaps = 100;
    auto& c = b->mEventAndContidion;
    // The battle time stands at 100 and the start is moved instead. For 75.5 s left it is 100 -
    // 44.5 = 55.5, so 44.5 of the 120 s have gone by. A short rest gives a start below zero, such
    // as -10.5 for 9.5 s.
    c.fCountDownStartTime = float(100 - (120 - r.left));
    c.nCountKillNum = r.kills;
    b->mStatistics->m_nSelfTeamKillCount = r.killed;
    // The number and the digit of the row before have to go first. Three rows in turn have 9.5 s
    // left, and the 9 of the first would otherwise look like an answer in the two that expect
    // none.
    eff->nLastSec = -1;
    eff->goCountdown->SetActive(false);
    // The refresh is called directly and no frame runs in this loop, so the battle time stays at
    // exactly the value set above.
    HUD()->RefreshGoal();
    EXPECT_EQ(g->txtTimeRemain->text(), r.clock) << r.left;
    EXPECT_EQ(eff->nLastSec, r.countdown) << r.left << " " << r.killed;
    EXPECT_EQ(Shown(eff->goCountdown), r.countdown >= 0) << r.left;
    EXPECT_EQ(Shown(g->goKillNum), r.killsShown) << r.left;
    // The number is compared only while its object is on screen; without a kill goal the label's
    // text does not matter.
    if (r.killsShown) {
      EXPECT_EQ(g->txtKillProg->text(), r.killsLeft) << r.killed;
    }
  }
}

// Kill groups, also a challenge of none (its bar stays empty instead of dividing by zero);
// sections while walking on and after arriving; the runner along the track.
TEST_F(BattlePanelsTest, KillGroupsSectionsAndTheRunnerShowTheirProgress) {
  EnterFight();
  Battle* b = Battle::Cur();
  // The walking flag and the cleared groups belong to the PVE battle and the section index to its
  // scene, so both concrete types are needed to set the progress by hand.
  auto* pve = dynamic_cast<Battle_PVE*>(b);
  auto* bs = dynamic_cast<BattleScene*>(b->GetScene());
  ASSERT_NE(pve, nullptr);
  ASSERT_NE(bs, nullptr);
  UIBattleGoal* g = HUD()->mUIGoal.Get();
  ASSERT_NE(g, nullptr);
  // Sections: one of this map's, on screen from the scene's completion.
  EXPECT_TRUE(Shown(g->plSection));
  const int32_t total = b->GetTotalSectionCount();
  EXPECT_EQ(g->txSectionProg->text(), "1/" + std::to_string(total));
  // The index counts from zero. Index 2 shows as section 2 while the team is still walking on and
  // as section 3 once it has arrived, just as index 0 read "1" at the start.
  bs->mCurMaxSceneSection = 2;
  pve->bWaitMoveForward = true;
  // No refresh is called here: the panel has to notice the changed section by itself in the
  // updates of these frames.
  Frames(3, 0.05f);
  EXPECT_EQ(g->txSectionProg->text(), "2/" + std::to_string(total));
  pve->bWaitMoveForward = false;
  Frames(3, 0.05f);
  EXPECT_EQ(g->txSectionProg->text(), "3/" + std::to_string(total));
  const float secFill = g->picSectionBar->fillAmount();
  EXPECT_TRUE(std::isfinite(secFill));
  // The bar shows the same section number against the total and stops at full: 3 of 4 would give
  // 0.75, 3 of 2 gives 1. A map with a total of 0 has to give an empty bar, not a division by
  // zero.
  EXPECT_FLOAT_EQ(secFill, total > 0 ? std::min(1.0f, 3.0f / float(total)) : 0.0f);
  bs->mCurMaxSceneSection = 0;

  // The runner, while the section goal is hidden.
  HUD()->SetHideGoal(true);
  // The runner's place is -100 + 200 * share, so 0.5 puts it at 0 and 0.75 at 50. The second call
  // must still measure from the first position of -100; measured from where the runner stands now,
  // it would end at 75.
  HUD()->ShowGoalMoving(0.5f);
  EXPECT_TRUE(Shown(g->plMove));
  EXPECT_FALSE(Shown(g->plSection));
  EXPECT_FLOAT_EQ(g->picMoveRunningMan->transform()->localPosition().x, 0);
  HUD()->ShowGoalMoving(0.75f);
  EXPECT_FLOAT_EQ(g->picMoveRunningMan->transform()->localPosition().x, 50);
  HUD()->HideGoalMoving();
  EXPECT_FALSE(Shown(g->plMove));
  // Hiding the runner does not bring the section goal back on its own terms here; it is checked
  // only once the hide flag has been taken back as well.
  HUD()->SetHideGoal(false);
  EXPECT_TRUE(Shown(g->plSection));

  struct Row {
    int32_t groups, cleared;
    const char* text;
    float fill;
  };
  // The group being fought is the cleared ones plus one: 1 cleared of 4 reads "2/4" and fills 0.5.
  // With 0 groups the text still counts on, up to "4/0", but the bar stays at 0.
  const Row rows[] = {{4, 1, "G2/4", 0.5f}, {4, 0, "G1/4", 0.25f}, {0, 0, "G1/0", 0.0f}, {0, 3, "G4/0", 0.0f}};
  for (const Row& r : rows) {
    // The flag is taken back so that each row begins a count of its own. The cleared groups are
    // set before the event because text and bar are checked right after it, with no frame between.
    b->mEventAndContidion.bIsCountingKillGroup = false;
    pve->nClearedGroupCount = r.cleared;
    b->SetKillGroupCountEvent(r.groups, 0, "");
    EXPECT_TRUE(Shown(g->plKillGroup)) << r.text;
    EXPECT_FALSE(Shown(g->plSection)) << r.text;
    EXPECT_EQ(g->txtKillGroupProg->text(), r.text);
    EXPECT_FLOAT_EQ(g->picKillGroupBar->fillAmount(), r.fill) << r.text;
  }
  // The last row, 3 cleared of 0 groups, is still in force while these frames run. Such a goal
  // must not end the fight.
  Frames(3, 0.05f);
  EXPECT_EQ(b->mState, Battle::State::run);
  HUD()->LogShownCounts();
  // A panel is counted when it comes on screen and not at each call. The sections came on at the
  // start and again after the hiding, which makes 2, while the four kill-group rows and the two
  // runner calls count 1 each.
  EXPECT_TRUE(h.Logged("hud: shown goals sections 2 kill and time 0 kill groups 1 moving on 1"));
}

// Star rows: text with its values, the mark and the colour; the time row fails once the
// battle time rounds to its limit, the HP row as soon as HP falls below the share.
TEST_F(BattlePanelsTest, StarRowsShowTheirConditionsMetOrFailed) {
  // Type 5 is the HP share in hundredths of a percent, so 5000 reads as 50. Type 1 is the time
  // limit in seconds.
  StarConditions(5, 5000, 1, 120);
  EnterFight();
  UIBattleStarPl* st = HUD()->mStarPl.Get();
  ASSERT_NE(st, nullptr);
  EXPECT_TRUE(st->gameObject()->activeSelf());
  // The fight's start opened it for three seconds.
  EXPECT_EQ(st->antPanel->currentState(), "Open");
  Battle* b = Battle::Cur();
  struct Row {
    float hp;
    float time;
    const char* hpText;
    bool hpMet;
    const char* timeText;
    bool timeMet;
  };
  // The text is rounded but the HP check is not: 499 of 1000 still reads 50 and has already
  // failed. For the time, 119.4 rounds to 119 and leaves 1, while 119.6 rounds to 120 and fails.
  // Past the limit the rest stays at 0 instead of going negative.
  const Row rows[] = {
      {1000, 10, "HP 50 now 100", true, "Time 120 left 110", true},
      {500, 119.4f, "HP 50 now 50", true, "Time 120 left 1", true},
      {499, 119.6f, "HP 50 now 50", false, "Time 120 left 0", false},
      {1, 300, "HP 50 now 0", false, "Time 120 left 0", false},
  };
  for (const Row& r : rows) {
    hero->mPlayerAttr->SetHP(r.hp);
    b->mBattleTimeEllaps = r.time;
    // Both values are set by hand and the refresh is called at once, so no regeneration or running
    // clock can shift them before the check.
    st->RefreshStarCondition();
    EXPECT_EQ(st->cc1.txt->text(), r.hpText);
    EXPECT_EQ(st->cc1.pic->spriteName(), r.hpMet ? "st1" : "st2") << r.hp;
    EXPECT_EQ(st->cc1.txt->color(), r.hpMet ? st->clSucc : st->clFail) << r.hp;
    EXPECT_EQ(st->cc2.txt->text(), r.timeText);
    EXPECT_EQ(st->cc2.pic->spriteName(), r.timeMet ? "st1" : "st2") << r.time;
  }
  // The last row left the hero at 1 HP and the battle time at 300. Both go back to healthy values
  // before the fight runs on for 70 frames.
  hero->mPlayerAttr->SetHP(1000);
  b->mBattleTimeEllaps = 10;
  // 70 frames of 0.05 s are 3.5 s, enough to pass the three seconds after which the panel closes
  // by itself.
  Frames(70, 0.05f);
  EXPECT_EQ(st->antPanel->currentState(), "Close");
  // The player's buttons; the close animation's end enables the open button again.
  widgets::Click(st->transform()->Find("Open")->gameObject());
  EXPECT_EQ(st->antPanel->currentState(), "Open");
  // The button is disabled by hand so that a later enabled state is proof of the animation's end
  // event. The click on Close alone must leave it disabled.
  st->btnOpen->SetIsEnabled(false);
  widgets::Click(st->transform()->Find("Close")->gameObject());
  EXPECT_EQ(st->antPanel->currentState(), "Close");
  EXPECT_FALSE(st->btnOpen->isEnabled());
  // Half a second, which takes the Close state past its event at 0.3 s.
  Frames(10, 0.05f);
  EXPECT_TRUE(st->btnOpen->isEnabled());
  EXPECT_TRUE(h.Logged("hud: star HP 50 now 100 (met)"));
}

// A scene without star conditions shows no star panel; the friendly-NPC row counts team-1
// NPCs.
TEST_F(BattlePanelsTest, StarPanelHidesWithoutConditionsAndCountsFriendlyNPCs) {
  StarConditions(0, 0, 0, 0);
  EnterFight();
  UIBattleStarPl* st = HUD()->mStarPl.Get();
  ASSERT_NE(st, nullptr);
  Frames(2, 0.05f);
  EXPECT_FALSE(st->gameObject()->activeSelf());
  // The fight is already running, so the conditions are changed in the scene it uses and not in
  // the table as StarConditions does. The panel had hidden itself and is switched on by hand for
  // the refresh.
  Battle::Cur()->mGameScene->mSceneConf.set_cond_type_2(7);
  Battle::Cur()->mGameScene->mSceneConf.set_cond_arg_2(1);
  st->gameObject()->SetActive(true);
  st->RefreshStarCondition();
  // This fight has no friendly NPC, so one asked for is not met, and the row takes the failed
  // mark.
  EXPECT_EQ(st->cc1.txt->text(), "Allies 0 of 1");
  EXPECT_EQ(st->cc1.pic->spriteName(), "st2");
  // As many friendly NPCs as asked for is met.
  Battle::Cur()->mGameScene->mSceneConf.set_cond_arg_2(0);
  st->RefreshStarCondition();
  EXPECT_EQ(st->cc1.txt->text(), "Allies 0 of 0");
  EXPECT_EQ(st->cc1.pic->spriteName(), "st1");
}

// The allies panel: the first two teammates in roster order, a leaver gone within 0.2 s,
// bubbles for shown allies only, each lasting 3 s from its latest line.
TEST_F(BattlePanelsTest, TheAlliesPanelShowsTwoTeammatesAndTheirChatBubbles) {
  EnterFight();
  // Fighters are named in the order they are made, beginning with f0: a is f0 and c is f1, which
  // the name and log checks below rely on.
  PlayerMain* a = Fighter(1, 2);
  PlayerMain* c = Fighter(1, 3);
  PlayerMain* d = Fighter(1, 4);
  Fighter(2, 5);
  ASSERT_TRUE(a && c && d);
  UIBattleAllies* al = HUD()->mUIAlly.Get();
  ASSERT_NE(al, nullptr);
  EXPECT_FALSE(al->gameObject()->activeSelf());
  HUD()->ShowUIAllyPlayer();
  // The roster is looked at again every 0.2 s; five frames make 0.25 s and so contain at least one
  // look.
  Frames(5, 0.05f);
  ASSERT_TRUE(Shown(al->mAllyHP1));
  ASSERT_TRUE(Shown(al->mAllyHP2));
  EXPECT_EQ(al->mAllyHP1->mPlayer.Get(), a);
  EXPECT_EQ(al->mAllyHP2->mPlayer.Get(), c);
  EXPECT_EQ(al->mAllyHP1->m_txtName->text(), "f0");

  // The ids are read while all three are still in the fight; a is not touched again after its
  // player is removed.
  const int64_t idA = a->mOwner->i64ID(), idC = c->mOwner->i64ID(), idD = d->mOwner->i64ID();
  // d is a teammate too, but only the third and so without a row. Its line must not land in the
  // bubble of someone else.
  al->ShowChat(idD, "not shown");
  EXPECT_FALSE(Shown(al->mAllyHP1->goDlg.Get()));
  EXPECT_FALSE(Shown(al->mAllyHP2->goDlg.Get()));
  al->ShowChat(idC, "first");
  EXPECT_TRUE(Shown(al->mAllyHP2->goDlg.Get()));
  EXPECT_EQ(al->mAllyHP2->txtDlg->text(), "first");
  Frames(40, 0.05f);  // 2 s
  al->ShowChat(idC, "second");
  Frames(50, 0.05f);  // 2.5 s after the second line, 4.5 s after the first
  EXPECT_TRUE(Shown(al->mAllyHP2->goDlg.Get()));
  EXPECT_EQ(al->mAllyHP2->txtDlg->text(), "second");
  // Together with the 50 frames before, this is 3.1 s after the second line, just past the
  // bubble's time.
  Frames(12, 0.05f);
  EXPECT_FALSE(Shown(al->mAllyHP2->goDlg.Get()));
  EXPECT_TRUE(h.Logged("hud: ally f1 says second"));

  client().mPlayerManager->RemovePlayer(idA);
  Frames(5, 0.05f);
  // The rows close up after the leaver: c moves from the second to the first, and d, until now
  // without a row, takes the second.
  EXPECT_EQ(al->mAllyHP1->mPlayer.Get(), c);
  EXPECT_EQ(al->mAllyHP2->mPlayer.Get(), d);
}

// The damage ranking: highest first, bars against the leader's damage, all full before
// anyone has dealt damage; the player's row in its own colour.
TEST_F(BattlePanelsTest, TheDamageRankingOrdersByDamageWithBarsAgainstTheLeader) {
  EnterFight();
  PlayerMain* a = Fighter(1, 2);
  PlayerMain* c = Fighter(2, 3);
  Fighter(1, 4);  // a third other player is not ranked
  ASSERT_TRUE(a && c);
  UIBattleTeamDamage* dm = HUD()->mUITeamDamage.Get();
  ASSERT_NE(dm, nullptr);
  EXPECT_FALSE(dm->gameObject()->activeSelf());
  HUD()->ShowUITeamDamage();
  Frames(5, 0.05f);
  UIList* list = dm->uilstPlayers.Get();
  // The three rows are the player and the first two others, and a fighter of the other team is
  // among them.
  ASSERT_EQ(list->ActiveCount(), 3);
  // The row is looked up anew at each use, because the same index stands for another player once
  // the order has changed.
  auto row = [&](int i) { return dynamic_cast<UIBattleTeamDamageInfo*>(list->At(i)); };
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(row(i)->picDamage->fillAmount(), 1) << i;
  // With no damage dealt all are equal, and the player's own row comes first.
  EXPECT_EQ(row(0)->txtName->text(), "1." + me()->mRoleInfo.name() + "：");

  me()->mStatistics->m_fDamage = 600;
  // The fraction shows the rounding: the text becomes "1000", while the second bar is 600 /
  // 1000.4, a little under 0.6, hence the tolerance in its check.
  a->mOwner->mStatistics->m_fDamage = 1000.4f;
  c->mOwner->mStatistics->m_fDamage = 0;
  Frames(5, 0.05f);
  EXPECT_EQ(row(0)->txtName->text(), "1.f0：");
  EXPECT_EQ(row(0)->txtDamage->text(), "1000");
  EXPECT_FLOAT_EQ(row(0)->picDamage->fillAmount(), 1);
  EXPECT_EQ(row(1)->txtName->text(), "2." + me()->mRoleInfo.name() + "：");
  EXPECT_NEAR(row(1)->picDamage->fillAmount(), 0.6f, 1e-3);
  EXPECT_EQ(row(1)->txtName->color(), (engine::Color{114 / 255.0f, 160 / 255.0f, 222 / 255.0f, 1}));
  EXPECT_EQ(row(0)->txtName->color(), (engine::Color{215 / 255.0f, 235 / 255.0f, 247 / 255.0f, 1}));
  EXPECT_EQ(row(2)->txtName->text(), "3.f1：");
  // No damage now means an empty bar, unlike at the start, because there is a leader to measure
  // against.
  EXPECT_FLOAT_EQ(row(2)->picDamage->fillAmount(), 0);
  HUD()->LogShownCounts();
  EXPECT_TRUE(h.Logged("damage ranking 1.f0 1000, 2." + me()->mRoleInfo.name() + " 600, 3.f1 0"));
}

// Each timed announcement is visible for its time and gone after; waves only 1 to 9.
TEST_F(BattlePanelsTest, AnnouncementsShowForTheirTimes) {
  EnterFight();
  UIBattle* ui = HUD();
  UIBattleEffect* eff = ui->mUIBattleEff.Get();
  ASSERT_NE(eff, nullptr);
  // The numbers just outside 1 to 9 and a negative one have to be dropped before anything is
  // shown, so the count of shown announcements stays at 0.
  for (int w : {10, 0, -1}) {
    ui->ShowWave(w);
    EXPECT_FALSE(Shown(eff->plWave.Get())) << w;
  }
  EXPECT_EQ(eff->nShown, 0);
  struct Row {
    const char* what;
    std::function<void()> show;
    // A pointer to member names the object that each announcement shows, so a single loop can
    // check all the rows on the same panel.
    engine::Handle<engine::GameObject> UIBattleEffect::*obj;
    float seconds;
  };
  // The two warnings take their time in milliseconds, 1500 for 1.5 s, while the others have a
  // fixed time of their own. The last column is in seconds for all.
  const Row rows[] = {
      {"boss warning", [&] { ui->ShowBossWarning(1500); }, &UIBattleEffect::goBoss, 1.5f},
      {"warning", [&] { ui->ShowWarning(700); }, &UIBattleEffect::goWarning, 0.7f},
      {"wave", [&] { ui->ShowWave(3); }, &UIBattleEffect::plWave, 2},
      {"final wave", [&] { ui->ShowFinalWave(); }, &UIBattleEffect::plWaveFinal, 2.5f},
      {"tower", [&] { eff->ShowTowerLevel("F12"); }, &UIBattleEffect::goTowerStart, 2},
  };
  for (const Row& r : rows) {
    engine::GameObject* go = (eff->*r.obj).Get();
    ASSERT_NE(go, nullptr) << r.what;
    EXPECT_FALSE(go->activeSelf()) << r.what;
    r.show();
    EXPECT_TRUE(go->activeSelf()) << r.what;
    // One frame less than the full time must still show it, and two more must not. For 1.5 s that
    // is 29 frames, 1.45 s, and then 1.55 s. The added 0.5 rounds the quotient, which as a float
    // can fall just below the whole number.
    Frames(int(r.seconds / 0.05f + 0.5f) - 1, 0.05f);
    EXPECT_TRUE(go->activeSelf()) << r.what;
    Frames(2, 0.05f);
    EXPECT_FALSE(go->activeSelf()) << r.what;
  }
  // Two calls of one row overlap: the first call's hide comes at its own time.
  ui->ShowWarning(1000);
  Frames(10, 0.05f);
  ui->ShowWarning(1000);
  // This is 1.05 s after the first call but only 0.55 s after the second, whose own second is not
  // over yet.
  Frames(11, 0.05f);
  EXPECT_FALSE(eff->goWarning->activeSelf());
  // The wave's sprite and the tower's text stay as the rows above set them, although both panels
  // are hidden by now.
  EXPECT_EQ(eff->picWaveNum->spriteName(), "Wave3");
  EXPECT_EQ(eff->txtTowerNum->text(), "F12");
  EXPECT_TRUE(h.Logged("hud: boss warning"));

  // The abyss title plays its animation; the move-on sign goes at its animation's end or
  // when the section move is done.
  ui->ShowAbyssTitle("Tex/Abyss1");
  EXPECT_TRUE(eff->antAbyssTitle->gameObject()->activeSelf());
  EXPECT_EQ(eff->antAbyssTitle->currentState(), "Play");
  ui->OnSceneSectionOpen(1);
  EXPECT_TRUE(Shown(eff->goContinue.Get()));
  // 1.25 s, past the event that ends the sign's Play state at 1 s.
  Frames(25, 0.05f);
  EXPECT_FALSE(Shown(eff->goContinue.Get()));
  ui->OnSceneSectionOpen(1);
  // No frame runs between showing and hiding this time, so the sign goes through this call and not
  // through its animation.
  ui->OnAnmGoEnd();
  EXPECT_FALSE(Shown(eff->goContinue.Get()));
}

// The count-down: a repeated number shows once; a new number restarts the digit and is not
// hidden by the previous number's 0.6 s.
TEST_F(BattlePanelsTest, TheCountdownShowsEachNewNumberForItsOwnTime) {
  EnterFight();
  UIBattle* ui = HUD();
  UIBattleEffect* eff = ui->mUIBattleEff.Get();
  ASSERT_NE(eff, nullptr);
  engine::GameObject* cd = eff->goCountdown.Get();
  auto* digit = cd->transform()->Find("Digit")->gameObject()->GetComponent<widgets::Sprite>();
  auto* ant = cd->GetComponent<widgets::Animator>();
  ui->ShowTimeCountdown(3);
  ui->ShowTimeCountdown(3);
  EXPECT_EQ(eff->nShown, 1);
  // The play count tells a restarted animation from one that simply runs on: the repeated 3 leaves
  // it at 1, and the 2 below raises it.
  EXPECT_EQ(ant->playCount(), 1);
  EXPECT_EQ(digit->spriteName(), "Wave3");
  EXPECT_FLOAT_EQ(ant->speed(), 2);
  Frames(8, 0.05f);  // 0.4 s
  ui->ShowTimeCountdown(2);
  EXPECT_EQ(digit->spriteName(), "Wave2");
  EXPECT_EQ(ant->playCount(), 2);
  Frames(6, 0.05f);  // 0.7 s after 3, 0.3 s after 2
  // The hide that belongs to 3 was due 0.6 s after it and has passed by now. It must not take away
  // the 2, which is still within its own time.
  EXPECT_TRUE(cd->activeSelf());
  Frames(7, 0.05f);  // 0.65 s after 2
  EXPECT_FALSE(cd->activeSelf());
  EXPECT_TRUE(h.Logged("countdown: 3"));
  EXPECT_TRUE(h.Logged("countdown: 2"));
}

// The panels' templates, mutated: a bad one is refused or makes a panel that shows what it
// can; the fight goes on.
TEST_F(BattlePanelsTest, MutatedPanelTemplatesNeverBreakTheFight) {
  EnterFight();
  PlayerMain* ally = Fighter(1, 2);
  ASSERT_NE(ally, nullptr);
  // The fixed seed, together with the map's sorted order, gives the same mutations on every run,
  // so a failing round can be repeated.
  std::mt19937 rng(3126);
  auto all = PanelTemplates();
  all["UIBattleEffect"] = EffectTemplate();
  engine::Engine& eng = *engine::Engine::Current();
  int made = 0;
  for (int round = 0; round < 150; ++round) {
    for (const auto& [name, json] : all) {
      std::string err;
      // A refused template comes back as null and is skipped; the mutated ones that still parse
      // are the interesting ones.
      auto t = engine::Template::FromJson(testsupport::Mutate(json, rng), &err);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(eng, t, HUD()->transform());
      if (!go) continue;
      ++made;
      // A mutation can remove or rename the component, so each one is looked up first, and only
      // those present are driven through their calls.
      if (auto* g = go->GetComponent<UIBattleGoal>()) {
        g->OnConditionSet();
        g->ShowGoalMoving(true, 0.3f);
        g->UpdatePerFrame();
      }
      if (auto* s = go->GetComponent<UIBattleStarPl>()) {
        s->DoStart();
        s->OnBtnOpen();
        s->RefreshStarCondition();
      }
      if (auto* a = go->GetComponent<UIBattleAllies>()) {
        a->StartShow();
        a->OnUpdate();
        a->ShowChat(ally->mOwner->i64ID(), "hi");
      }
      if (auto* d = go->GetComponent<UIBattleTeamDamage>()) d->OnUpdate();
      if (auto* e = go->GetComponent<UIBattleEffect>()) {
        e->InvokeWave(2);
        e->ShowCountdown(3);
        e->InvokeBattleContinue();
        e->ShowAbyssTitle("x");
      }
      // 0.3 s of running fight gives the half-built panel its updates, among them the allies' look
      // at the roster every 0.2 s.
      Frames(2, 0.15f);
      // The panel is removed before the next one is made, so up to 750 of them never pile up under
      // the HUD. The count-down's 0.6 s is not over by then, so its end falls after the panel is
      // gone.
      eng.DestroyImmediate(go);
    }
  }
  // Without this the test would also pass if every template had been refused and no panel ever
  // ran.
  EXPECT_GT(made, 0);
  // The HUD's own announcement panel, made from the good template, must still work after all of
  // this.
  HUD()->ShowWave(4);
  EXPECT_TRUE(HUD()->mUIBattleEff->plWave->activeSelf());
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
}

}  // namespace
}  // namespace clienttest
