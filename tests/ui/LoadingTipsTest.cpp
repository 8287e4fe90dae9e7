// Loading tips: groups by level range and class, the weighted draw over the engine's seeded
// generator, defaults of missing attributes, and damaged tables.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "data/ConfigMgr.h"
#include "platform/engine/Random.h"
#include "ui/LoadingMsgMgr.h"
#include "ui/UIGameStatus.h"
#include "ui/UIFixture.h"

namespace {

// Feeds tip tables to the tip manager as XML text. Config manager and tip manager are both shared
// instances that outlive a test, so whatever a test loads has to be taken out again.
class LoadingTipsTest : public UITest {
 protected:
  // The text must be removed before _LoadConf runs: loading without a table empties the groups,
  // while the reverse order would keep this test's tips for the next one.
  void TearDown() override {
    ConfigMgr::Instance().RemoveConfigText("LoadingTips");
    LoadingMsgMgr::Instance()._LoadConf();
    UITest::TearDown();
  }
  // Returns the shared manager, so a later Load replaces the groups seen through a reference
  // obtained earlier.
  LoadingMsgMgr& Load(const std::string& xml) {
    ConfigMgr::Instance().SetConfigText("LoadingTips", xml);
    LoadingMsgMgr::Instance()._LoadConf();
    return LoadingMsgMgr::Instance();
  }
  static Def::Role Role(int lvl, int cls) {
    Def::Role r;
    r.set_lvl(lvl);
    r.set_cls(cls);
    return r;
  }
  // Five groups, each for one rule: two equal weights, a class condition with a nested tip that
  // has no weight, no attributes at all, weights that are all zero, and no tips. The first two
  // overlap at levels 5 to 10 for class 2, which lets the tests check which one wins.
  static constexpr const char* kTips = R"(<Root><Any><Group LevelMin="1" LevelMax="10"><Tip Text="a" Weight="100"/><Tip Text="b" Weight="100"/></Group></Any>
      <Group LevelMin="5" LevelMax="20" Class="2"><List><Tip Text="c"/></List></Group>
      <Group><Tip Text="zero"/></Group>
      <Group LevelMin="30" LevelMax="40"><Tip Text="w0" Weight="0"/><Tip Text="w1" Weight="0"/></Group>
      <Group LevelMin="50" LevelMax="60"/></Root>)";
};

// Two weights of 100 do not split evenly, because a draw equal to the first weight still picks the
// first tip: 101 of the 200 values give "a" and 99 give "b".
TEST_F(LoadingTipsTest, WeightedDrawSplits101To99) {
  LoadingMsgMgr& m = Load(kTips);
  const Def::Role r = Role(7, 2);
  eng->random().InitState(1234);
  // A second generator with the same seed predicts each draw. This holds only while GetRandomMsg
  // takes exactly one number per call from the engine's generator; an extra draw would put the two
  // out of step.
  engine::Random replay(1234);
  int first = 0;
  for (int i = 0; i < 2000; ++i) {
    const int draw = replay.Range(0, 200);  // the same draws: 0..100 the first tip, 101..199 the second
    const std::string tip = m.GetRandomMsg(&r);
    ASSERT_EQ(tip, draw <= 100 ? "a" : "b") << draw;
    first += tip == "a";
  }
  EXPECT_NEAR(first / 2000.0, 101 / 200.0, 0.03);
}

TEST_F(LoadingTipsTest, GroupsAndDefaults) {
  LoadingMsgMgr& m = Load(kTips);
  ASSERT_EQ(m.lstGroups.size(), 5u);
  EXPECT_EQ(m.lstGroups[1].arMsg[0].weight, 100);  // missing weight, tip nested deeper
  struct Case {
    int lvl, cls;
    const char* tip;
  };
  // In order: level and class match; the class differs; no attributes serves level 0; a total
  // weight of zero falls to the first tip; a matching group has no tips; no group covers the
  // level.
  const Case cases[] = {
      {15, 2, "c"}, {15, 1, ""}, {0, 3, "zero"}, {30, 1, "w0"}, {55, 1, ""}, {99, 0, ""},
  };
  for (const Case& c : cases) {
    const Def::Role r = Role(c.lvl, c.cls);
    EXPECT_EQ(m.GetRandomMsg(&r), c.tip) << c.lvl;
  }
  for (int i = 0; i < 50; ++i) {  // the first serving group wins, never the later one
    const Def::Role r = Role(7, 2);
    EXPECT_NE(m.GetRandomMsg(&r), "c");
  }
  EXPECT_EQ(m.GetRandomMsg(nullptr), "");
  ConfigMgr::Instance().RemoveConfigText("LoadingTips");
  m._LoadConf();
  EXPECT_TRUE(m.lstGroups.empty());
}

// Applies 1 to 6 random edits per round to the valid table: overwrite a character, erase up to 8,
// or insert one. The fixed seed makes a failure repeatable, and the damaged text is printed if
// loading throws.
TEST_F(LoadingTipsTest, DamagedTablesNeverThrow) {
  const std::string valid = kTips;
  std::mt19937 rng(26);
  const std::string junk = "<>/=\" x9-";
  std::set<std::string> known = {"", "a", "b", "c", "zero", "w0", "w1"};
  for (int round = 0; round < 300; ++round) {
    std::string s = valid;
    for (int k = 0, n = 1 + static_cast<int>(rng() % 6); k < n; ++k) {
      size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[at] = junk[rng() % junk.size()]; break;
        case 1: s.erase(at, 1 + rng() % 8); break;
        default: s.insert(at, std::string(1, junk[rng() % junk.size()])); break;
      }
      // An empty string would make the next rng() % s.size() divide by zero.
      if (s.empty()) s = "x";
    }
    LoadingMsgMgr* m = nullptr;
    ASSERT_NO_THROW(m = &Load(s)) << s;
    for (int lvl : {0, 7, 15, 35}) {
      const Def::Role r = Role(lvl, 2);
      std::string tip;
      ASSERT_NO_THROW(tip = m->GetRandomMsg(&r));
      // An edit may change a tip's text itself, so the texts that were really loaded count as
      // known too. The check is that a returned tip comes from the table or is empty.
      for (auto& g : m->lstGroups)
        for (auto& t : g.arMsg) known.insert(t.msg);
      EXPECT_TRUE(known.count(tip)) << tip;
    }
  }
}

}  // namespace

// The status overlay: made once under the anchor, refreshed after a second of real time.
class GameStatusTest : public UITest {
 protected:
  // Replaces the static debug-text hook with one that counts its calls, so asks tells how often
  // the overlay has refreshed.
  void SetUp() override {
    UITest::SetUp();
    Resource("Prefab/GUI/UIStatus", R"({"name": "UIStatus", "components": [{"type": "UIGameStatus",
      "fields": {"txtFPS": {"ref": "Text"}}}], "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]})");
    saved = UIGameStatus::fnDebugOut;
    UIGameStatus::fnDebugOut = [this] { return "mode" + std::to_string(++asks); };
  }
  // The hook captures this fixture, so it must be put back before the fixture goes away.
  void TearDown() override {
    UIGameStatus::fnDebugOut = saved;
    UITest::TearDown();
  }
  std::function<std::string()> saved;
  int asks = 0;
};

TEST_F(GameStatusTest, OneOverlayPerSceneRefreshedOnRealTime) {
  UIGameStatus::MakeSureUIExist();  // no anchor yet: nothing
  EXPECT_EQ(UIGameStatus::Cur(), nullptr);
  MakeView();
  UIGameStatus::MakeSureUIExist();
  UIGameStatus* st = UIGameStatus::Cur();
  ASSERT_TRUE(st);
  UIGameStatus::MakeSureUIExist();
  EXPECT_EQ(UIGameStatus::Cur(), st);
  EXPECT_EQ(st->transform()->parent(), Anchor("Anchor_Center_Up"));

  eng->time().timeScale = 0.1f;  // slow motion does not slow the refresh
  // Ten frames of 0.1 s only reach one second, and the refresh needs more, so it comes with the
  // eleventh. Scaled game time would be at a mere 0.11 s by then.
  Frames(10, 0.1f);
  EXPECT_EQ(asks, 0);
  Frames(1, 0.1f);
  EXPECT_EQ(st->txtFPS->text(), "mode1");
  // A refresh starts the frame count again, so the five frames that follow read as 5.
  EXPECT_EQ(st->frames, 0);
  Frames(5, 0.1f);
  EXPECT_EQ(st->frames, 5);
  eng->time().timeScale = 1;

  // The battle sync's brief grows with every input of a fight and nothing clears it: only its
  // tail is kept.
  for (int i = 0; i < 1000; ++i) UIGameStatus::AppendNetworkBrief(i % 2 ? "-PRinput" : "-Sinput");
  // The loop appends 500 x 7 + 500 x 8 = 7500 characters, more than the limit keeps. The last
  // index, 999, is odd, so the text ends in "-PRinput" with "-Sinput" before it.
  EXPECT_EQ(st->sNetworkBrief.size(), UIGameStatus::kNetworkBriefMax);
  EXPECT_TRUE(st->sNetworkBrief.ends_with("-Sinput-PRinput"));

  eng->Destroy(st->gameObject());
  Frames(1);
  EXPECT_EQ(UIGameStatus::Cur(), nullptr);
  UIGameStatus::AppendNetworkBrief("-Sinput");  // without an overlay: nothing, and no fault
}
