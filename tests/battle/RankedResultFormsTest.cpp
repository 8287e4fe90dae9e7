// The guild boss's and the domination duel's result forms and the ruling battle's rank panel
// in the running client: this fight's damage, the boss's progress and the guild report; the
// own place and points, the top three and first blood, the leave to the town; the ranking's
// rows and medals, the best-wins holder and the streak announcements.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "StandingsFightSupport.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "battle/Battle_Guild.h"
#include "battle/UIBattleResultGuild.h"
#include "data/CounterConf.h"
#include "data/EventMgr.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/social/GuildManager.h"
#include "features/standings/UIBattleResultDomanation.h"
#include "features/quest/RankListMgr.h"
#include "features/standings/UIRulingBattleRank.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "platform/widgets/ProgressBar.h"
#include "ui/UIFormRes.h"
#include "ui/UIWaitBlock.h"

namespace clienttest {
namespace {

using namespace standingstest;
using Cell = std::tuple<int32_t, int32_t, std::string>;
constexpr int32_t kGuildCounter = 12049;  // the guild boss of room 1
constexpr int32_t kMonster = 7101, kBoss = 7102;

class RankedResultFormsTest : public StandingsFightTest {
 protected:
  void SetUp() override {
    StandingsFightTest::SetUp();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kGuildBoss) row.set_sn(1);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    ServerVariableMgr::Instance().mapVars.erase(UIBattleResultDomanation::VARIABLE_DOMINATION_FIRST_BLOOD);
    StandingsFightTest::TearDown();
  }
  // The guild reports sent since the last look, as (counter, damage).
  std::vector<std::pair<int32_t, int32_t>> Reports() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name != "Msg.SetEvent.Req") continue;
      Msg::SetEvent::Req r;
      r.ParseFromString(f.body);
      if (r.evt() == UIBattleResultGuild::EVENT_GUILD_DAM_INC) out.emplace_back(r.arg_a(), r.arg_b());
    }
    return out;
  }
};

// This fight's damage is what the guild's pool had before it less the boss's HP left; the
// progress adds the earlier damage; the report goes only while the maximum holds the earlier
// damage. A boss without a configured maximum shows no progress rather than a division by 0.
TEST_F(RankedResultFormsTest, TheGuildFormShowsThisFightsDamageAndTheBossProgressAndReportsIt) {
  const struct {
    const char* name;
    int32_t max, before;
    float hp;  // -1: no boss
    int32_t status;
    const char* dealt;
    const char* shown;
    float bar;
    std::vector<std::pair<int32_t, int32_t>> reports;
  } cases[] = {
      {"2500 left", 10000, 4000, 2500, 10, "3500", "75%", 0.75f, {{kGuildCounter, 3500}}},
      {"no boss: all of it", 10000, 4000, -1, 12, "6000", "100%", 1, {{kGuildCounter, 6000}}},
      {"earlier damage beyond the maximum", 10000, 12000, 2500, 10, "0", "100%", 1, {}},
      {"a half percent", 10000, 4000, 1450, 10, "4550", "85.5%", 0.855f, {{kGuildCounter, 4550}}},
      {"no configured maximum", 0, 0, -1, 10, "0", "0%", 0, {{kGuildCounter, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Enter(kGuildBoss, {{42, "UIBattleResultGuild"}}), nullptr);
    ASSERT_NE(Battle_Guild::Cur(), nullptr);
    ASSERT_EQ(Battle_Guild::GetCounterBySceneIdx(), kGuildCounter);
    Send("Msg.GetConfig.Res", fighttest::NPCTables(kMonster, kBoss, 30));
    // Each case's counter table replaces the last one's.
    if (auto& base = CounterConf::Instance().mCounterBase) base->clear_item();
    if (c.max) Counters({{kGuildCounter, c.max}});
    Def::Guild g;
    g.set_id(5);
    auto* counter = g.add_counter();
    counter->set_type(kGuildCounter);
    counter->set_num(c.before);
    client().mGuildManager->mCurGuild = g;
    if (c.hp >= 0) {
      PlayerMain* boss = fighttest::SummonNPC(kBoss);
      ASSERT_NE(boss, nullptr);
      Frames(1);
      boss->mPlayerAttr->SetHP(c.hp);
    }
    Reports();
    SendResult(c.status);
    auto* f = AwaitForm<UIBattleResultGuild>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtDamage->text(), c.dealt);
    EXPECT_EQ(f->txtExp->text(), c.shown);
    EXPECT_NEAR(f->pbExp->value(), c.bar, 1e-5f);
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_FALSE(f->btnBack->gameObject()->activeSelf());
    Frames(int(1.0f / kFrame) + 2, kFrame);
    EXPECT_TRUE(f->btnBack->gameObject()->activeSelf()) << "1 s after the start";
    TearDown();
    SetUp();
  }
}

// The domination result: the own place in the top list and the own points, the gains, the
// top three, first blood with an empty name still shown; leaving asks for the town's scene
// without the wait overlay.
TEST_F(RankedResultFormsTest, TheDominationFormShowsThePlacePointsTopThreeAndLeavesForTheTown) {
  ASSERT_NE(Enter(kLevel, {{10, "UIBattleResultDomanation"}}), nullptr);
  Ranks(16394, {{7001, "Ann", 1, 90}, {kHero, "Hero", 0, 70}, {7003, "Cid", 3, 50}, {7004, "Dan", 4, 40}});
  Ranks(8192, {{kHero, "Hero", 2, 75}}, 10);
  Variable(UIBattleResultDomanation::VARIABLE_DOMINATION_FIRST_BLOOD, 0, "");
  Msg::PassLevel::Res res;
  res.set_status(10);
  Def::Item* r = res.add_reward();
  r->set_id(1);
  r->set_idx(kStone);
  r->set_stack(4);
  Send("Msg.PassLevel.Res", res);
  auto* f = AwaitForm<UIBattleResultDomanation>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(UIBattleResultDomanation::_instance.Get(), f);
  EXPECT_EQ(f->txtRank->text(), "2");
  EXPECT_EQ(f->txtPoint->text(), "75");
  EXPECT_EQ(Cells(f->uilstAwardItem.Get()), (std::vector<Cell>{{kStone, 4, "+4"}}));
  EXPECT_EQ(f->txtName1->text(), "Ann");
  EXPECT_EQ(f->txtPoint2->text(), "70");
  EXPECT_EQ(f->txtName3->text(), "Cid");
  EXPECT_TRUE(f->GoRank3->activeSelf());
  EXPECT_TRUE(f->GoFirstBlood->activeSelf());
  EXPECT_EQ(f->txtNameFB->text(), "");
  Frames(int(3.0f / kFrame) + 2, kFrame);
  ASSERT_TRUE(f->btnBack->gameObject()->activeSelf());
  Sync();
  ResetWait();
  widgets::Click(f->btnBack->gameObject());
  std::vector<int32_t> asked;
  for (const ClientFrame& fr : Sync())
    if (fr.name == "Msg.ChangeScene.Req") {
      Msg::ChangeScene::Req req;
      req.ParseFromString(fr.body);
      asked.push_back(req.scene_id());
    }
  EXPECT_EQ(asked, std::vector<int32_t>{991000});
  EXPECT_FALSE(WaitShown());
}

// Without the first-blood variable its entry hides.
TEST_F(RankedResultFormsTest, TheDominationFormHidesFirstBloodWithoutTheVariable) {
  ASSERT_NE(Enter(kLevel, {{10, "UIBattleResultDomanation"}}), nullptr);
  SendResult(10);
  auto* f = AwaitForm<UIBattleResultDomanation>();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->GoFirstBlood->activeSelf());
  EXPECT_EQ(f->txtRank->text(), "0");
}

// ---- the ruling battle's rank panel ----

std::string RulingPanelTemplate() {
  auto rowCell = R"({"type": "UIRulingBattleRankInfo", "fields": {"picRank3": {"ref": "PlPM/Rows/Cell/Medal"},
      "txtRank": {"ref": "PlPM/Rows/Cell/Rank"}, "txtName": {"ref": "PlPM/Rows/Cell/Name"},
      "txtPoint": {"ref": "PlPM/Rows/Cell/Point"}, "txtDamage": {"ref": "PlPM/Rows/Cell/Dam"},
      "picDamage": {"ref": "PlPM/Rows/Cell/Bar"}}})";
  const std::string rows = List("Rows", "PlPM/Rows", rowCell,
                                Node("Medal", kSprite) + ", " + Labels({"Rank", "Name", "Point", "Dam"}) + ", " + Node("Bar", kSprite));
  const std::string lines = List("Mes", "PlZB/Mes", R"({"type": "UIRulingBattleAnnounceInfo", "fields": {"txtContent": {"ref": "PlZB/Mes/Cell/Text"}}})",
                                 Node("Text", kLabel));
  return R"({"name": "UIRulingBattleRank", "layer": 5, "components": [{"type": "UIRulingBattleRank", "fields": {
      "uilstPlayers": {"ref": "PlPM/Rows"}, "grPlayers": {"ref": "PlPM/Rows"}, "uilstMes": {"ref": "PlZB/Mes"}, "grMes": {"ref": "PlZB/Mes"},
      "antPanel": {"ref": ""}, "tggTabs": {"ref": "Tabs"}, "tgZb": {"ref": "Tabs/tgZB"}, "PlZB": {"ref": "PlZB"}, "PlPM": {"ref": "PlPM"},
      "PlZBLabel": {"ref": "ZBLabel"}, "PlPMLabel": {"ref": "PMLabel"}, "plMaxCombat": {"ref": "Max"},
      "txtMaxCombat": {"ref": "Max/Val"}, "txtMaxCombatName": {"ref": "Max/Name"}, "txtCombat": {"ref": "Combat"},
      "txtPoint": {"ref": "Point"}, "txtMyRank": {"ref": "MyRank"}, "BtnIcon": {"ref": "Icon"}}},
      {"type": "widgets.Animator"}], "children": [)" +
         Node("Tabs", R"({"type": "UIToggleGroup"})", true,
              Node("tgZB", R"({"type": "widgets.Toggle"})") + ", " + Node("tgPM", R"({"type": "widgets.Toggle"})")) +
         ", " + Node("PlZB", "", true, lines) + ", " + Node("PlPM", "", true, rows) + ", " +
         Node("Max", "", true, Labels({"Val", "Name"})) + ", " + Labels({"ZBLabel", "PMLabel", "Combat", "Point", "MyRank"}) +
         ", " + Node("Icon", kSprite) + "]}";
}

std::string RulingTipTemplate() {
  return R"({"name": "UIRulingBattleRankTip", "layer": 5, "components": [{"type": "UIRulingBattleRankTip", "fields": {
      "Ulist": {"ref": "Rows"}, "Gr": {"ref": "Rows"}, "txtMyRank": {"ref": "MyRank"}}}], "children": [)" +
         List("Rows", "Rows", R"({"type": "UIRulingBattleRankInfo", "fields": {"txtName": {"ref": "Rows/Cell/Name"}}})",
              Node("Name", kLabel)) +
         ", " + Node("MyRank", kLabel) + "]}";
}

class RulingRankPanelTest : public RankedResultFormsTest {
 protected:
  void SetUp() override {
    RankedResultFormsTest::SetUp();
    h.WriteTemplateBundle("UIRulingBattleRank",
                          {{"UIRulingBattleRank", RulingPanelTemplate()}, {"UIRulingBattleRankTip", RulingTipTemplate()}});
    for (int n = 170; n <= 176; ++n) GameLang::SetText(n, "T" + std::to_string(n) + (n == 175 ? " {0} {1} {2}" : " {0}"));
    for (int n : {177, 178}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(179, "wins {0}");
  }
  // The panels sit in a screen of the mode; a bare object stands for it.
  template <class P = UIRulingBattleRank>
  P* Show(const char* name = "UIRulingBattleRank") {
    engine::GameObject* screen = eng->CreateGameObject("Screen");
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("UIRulingBattleRank", name, screen->transform());
    return go ? go->GetComponent<P>() : nullptr;
  }
  // Ruling events, newest last in the call, as (kind, holder, other, streak).
  void Events(const std::vector<std::tuple<int32_t, std::string, std::string, int32_t>>& evs) {
    Msg::GetEvents::Res res;
    for (auto [kind, a, b, n] : evs) {
      Def::Event* e = res.add_evt();
      e->set_event(kind);
      e->set_role_a(++stamp);  // one holder per event: the store keeps one per holder pair
      e->mutable_role_tip_a()->set_name(a);
      e->mutable_role_tip_b()->set_name(b);
      e->set_arg_a(n);
      e->set_stamp(stamp);
    }
    Send("Msg.GetEvents.Res", res);
    Sync();
  }
  int32_t stamp = 100;
  static std::vector<std::string> Lines(UIRulingBattleRank* p) {
    std::vector<std::string> out;
    for (int i = 0; i < p->uilstMes->ActiveCount(); ++i)
      out.push_back(dynamic_cast<UIRulingBattleAnnounceInfo*>(p->uilstMes->At(i))->txtContent->text());
    return out;
  }
};

// Seven kept events show five lines, the fifth newest on top and the newest at the bottom;
// a streak of 2 is dropped; a term event of 2 stays with the text its line had.
TEST_F(RulingRankPanelTest, AnnouncementsShowTheNewestFiveOldestOnTop) {
  ASSERT_NE(Enter(kLevel, {}), nullptr);
  UIRulingBattleRank* p = Show();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->txtMyRank->text(), "T177");
  EXPECT_FALSE(p->plMaxCombat->activeSelf());
  EXPECT_TRUE(p->PlZB->activeSelf());
  EXPECT_FALSE(p->PlPM->activeSelf());
  constexpr int32_t kWin = 207001, kTerm = 207002, kLose = 207003;
  Events({{kWin, "a", "", 3}, {kWin, "b", "", 4}, {kTerm, "c", "d", 5}, {kLose, "e", "", 3}, {kWin, "f", "", 2},
          {kWin, "g", "", 6}, {kWin, "h", "", 7}, {kWin, "i", "", 5}});
  EXPECT_EQ(Lines(p), (std::vector<std::string>{"T175 c d 5", "T176 e", "T173 g", "T174 h", "T172 i"}));
  // The newest is now a term of 2: kept, on the bottom line, which keeps its text.
  Events({{kTerm, "x", "y", 2}});
  EXPECT_EQ(Lines(p), (std::vector<std::string>{"T176 e", "T173 g", "T174 h", "T172 i", "T172 i"}));
}

// Rows: medals for places 1 to 3, a place label from 4; the best-wins holder from the wins
// list; inside the domination lobby the own place from the top list or the own record.
TEST_F(RulingRankPanelTest, RowsMedalsBestWinsAndTheOwnPlace) {
  ASSERT_NE(Enter(kLevel, {}), nullptr);
  UIRulingBattleRank* p = Show();
  ASSERT_NE(p, nullptr);
  Ranks(16394, {{7001, "Ann", 1, 90}, {7002, "Bob", 2, 80}, {7003, "Cid", 3, 50}, {7004, "Dan", 4, 45}});
  Ranks(16395, {{7009, "Zed", 1, 12}});
  Frames(int(1.0f / kFrame) + 2, kFrame);
  ASSERT_EQ(p->uilstPlayers->ActiveCount(), 4);
  auto row = [&](int i) { return dynamic_cast<UIRulingBattleRankInfo*>(p->uilstPlayers->At(i)); };
  EXPECT_EQ(row(0)->picRank3->spriteName(), "1");
  EXPECT_EQ(row(0)->txtRank->text(), "");
  EXPECT_EQ(row(2)->picRank3->spriteName(), "3");
  EXPECT_EQ(row(3)->picRank3->spriteName(), "");
  EXPECT_EQ(row(3)->txtRank->text(), "4");
  EXPECT_EQ(row(3)->txtDamage->text(), "45");
  EXPECT_NEAR(row(3)->picDamage->fillAmount(), 0.5f, 1e-5f);
  EXPECT_TRUE(p->plMaxCombat->activeSelf());
  EXPECT_EQ(p->txtMaxCombatName->text(), "[00FF60]Zed[-]");
  EXPECT_EQ(p->txtMaxCombat->text(), "wins 12");
  EXPECT_EQ(p->txtMyRank->text(), "T177") << "the place shows only in the domination lobby";
  p->gameObject()->SetActive(false);

  ChangeScene(104, 9002);
  ASSERT_EQ(ModeName(), "ViceLobby");
  Frames(5, kFrame);
  p = Show();
  ASSERT_NE(p, nullptr);
  Ranks(8192, {{kHero, "Hero", 37, 120}}, 10);
  Ranks(16394, {{7001, "Ann", 1, 90}, {7002, "Bob", 2, 80}});
  // Outside a fight the lists show at the panel's next second.
  ASSERT_TRUE(PumpUntil([&] { return p->uilstPlayers->ActiveCount() == 2; }, kFrame)) << "the own record is not added";
  EXPECT_EQ(p->txtMyRank->text(), "37");
  EXPECT_EQ(p->txtPoint->text(), "120");
}

// Outside a fight the panel reads the lists again on the frame that makes a whole second
// since its last reading, not on the frame before.
TEST_F(RulingRankPanelTest, OutsideAFightTheListsAreReadOnTheFrameASecondIsFull) {
  ASSERT_NE(Enter(kLevel, {}), nullptr);
  ChangeScene(104, 9002);
  ASSERT_EQ(ModeName(), "ViceLobby");
  Frames(5, kFrame);
  UIRulingBattleRank* p = Show();
  ASSERT_NE(p, nullptr);
  // Stored as an answer stores it, with no frame of a round trip.
  const auto store = [](int rows) {
    Msg::GetRanks::Res res;
    res.set_type(16394);
    for (int i = 1; i <= rows; ++i) {
      Def::Rank* r = res.add_rank();
      r->set_rid(7000 + i);
      r->mutable_role()->set_name("P" + std::to_string(i));
      r->set_cur_rank(i);
      r->set_cur_val(100 - i);
    }
    RankListMgr::Instance().SetRankList(res);
  };
  store(2);
  // Quarter-second frames until the rows show: the panel's timer starts from 0 there.
  int frames = 0;
  while (p->uilstPlayers->ActiveCount() != 2 && frames < 8) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_EQ(p->uilstPlayers->ActiveCount(), 2) << "no reading within two seconds";
  store(3);
  Frames(3, 0.25f);
  EXPECT_EQ(p->uilstPlayers->ActiveCount(), 2) << "three quarters of a second";
  Frames(1, 0.25f);
  EXPECT_EQ(p->uilstPlayers->ActiveCount(), 3) << "a whole second";
}

// The tip asks for the points list when it shows and fills its rows as the list arrives;
// without the role in it the own place comes from the own record, else text 178.
TEST_F(RulingRankPanelTest, TheTipAsksForTheListWhenShownAndShowsTheOwnPlace) {
  ASSERT_NE(Enter(kLevel, {}), nullptr);
  Sync();
  auto* tip = Show<UIRulingBattleRankTip>("UIRulingBattleRankTip");
  ASSERT_NE(tip, nullptr);
  std::vector<int32_t> asked;
  for (const ClientFrame& fr : Sync())
    if (fr.name == "Msg.GetRanks.Req") {
      Msg::GetRanks::Req req;
      req.ParseFromString(fr.body);
      asked.push_back(req.type());
    }
  EXPECT_EQ(asked, std::vector<int32_t>{16394});
  Ranks(16394, {{7001, "Ann", 1, 90}, {kHero, "Hero", 0, 70}});
  EXPECT_EQ(tip->Ulist->ActiveCount(), 2);
  EXPECT_EQ(tip->txtMyRank->text(), "2");
  Ranks(16394, {{7001, "Ann", 1, 90}});
  EXPECT_EQ(tip->txtMyRank->text(), "T178");
}

// The guild-dungeon rows: the member list marks the role's own name, the guild list the
// role's guild, each under its own heading.
TEST_F(RulingRankPanelTest, GuildRowsMarkTheOwnNameOrGuild) {
  GameLang::SetText(1138, "Grade");
  GameLang::SetText(1140, "Rank");
  ASSERT_NE(Enter(kLevel, {}), nullptr);
  Def::Guild g;
  g.set_id(5);
  g.set_name("Wolves");
  client().mGuildManager->mCurGuild = g;
  UIRulingBattleRank* p = Show();
  ASSERT_NE(p, nullptr);
  p->uilstPlayers->Duplicate(1);
  auto* row = dynamic_cast<UIRulingBattleRankInfo*>(p->uilstPlayers->At(0));
  ASSERT_NE(row, nullptr);
  const engine::Color own{0, 1, 1, 1};
  const struct {
    int type;
    const char* name;
    const char* heading;
    bool marked;
  } cases[] = {{1, "Hero", "Grade", true}, {1, "Ann", "Grade", false}, {0, "Wolves", "Rank", true}, {0, "Hero", "Rank", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.name);
    row->ShowGuildDungeonInfo(5, c.name, 321, c.type);
    EXPECT_EQ(row->txtDamage->text(), c.heading);
    EXPECT_EQ(row->txtName->text(), c.name);
    EXPECT_EQ(row->txtPoint->text(), "321");
    EXPECT_EQ(row->txtRank->text(), "5");
    EXPECT_EQ(row->txtName->color() == own, c.marked);
    EXPECT_EQ(row->picDamage->spriteName(), c.marked ? "Ui/xiaBG" : "Ui/zs_huibaidi");
  }
}

}  // namespace
}  // namespace clienttest
