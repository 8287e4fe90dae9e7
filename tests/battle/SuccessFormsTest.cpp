// The per-mode win forms in the running client: the tower's and the lord tower's count-down
// to the next floor, the escort robbery's gains, the domination and guild-war form's points
// and win counts, the crusade's and the rush challenge's count-ups; each opened by a level
// result from the game server through the category's result row.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "../app/RequestsOf.h"
#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "DuelData.h"
#include "SocialRankData.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/LogEvent.pb.h"
#include "Msg/PassLevel.pb.h"
#include "battle/ArenaRival.h"
#include "battle/Battle_Arena.h"
#include "battle/Battle_PVE.h"
#include "battle/Battle_TransportRob.h"
#include "battle/CrusadeMgr.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleArena.h"
#include "battle/UIBattleArenaSucc.h"
#include "battle/UIBattleArenaManualSucc.h"
#include "battle/UIBattleCrusadeWin.h"
#include "battle/UIBattleTowerSucc.h"
#include "battle/UIBattleTransportWin.h"
#include "battle/BattleStatistic.h"
#include "combat/UstateConfig.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "features/social/MailManager.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/Template.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"
#include "features/standings/UIGuildDungeonRank.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFormRes.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

// EnterWithForm delivers an item row for each of these three indexes, so a reward with another
// index would have no row until one is added there.
constexpr int32_t kSuccGold = 501001, kSuccCleaver = 101002, kSuccGem = 203001;
// The time checks below accept two of these steps either way, 0.05 s.
constexpr float kSuccFrame = 0.025f;  // 40 frames a second

// Both fragments are pasted unescaped between the brackets, so a caller passes bare,
// comma-separated JSON objects, and a quote in a name would break the whole template. No active
// flag is written, which is why the hidden list cell in SuccAward is spelled out by hand.
std::string SuccNode(const std::string& name, const std::string& comps = "", const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [)" + comps + R"(], "children": [)" + children + "]}";
}
const std::string kSuccLabel = R"({"type": "widgets.Label"})";
// The method is bound by its name as text, so a renamed handler still compiles and fails only when
// a test clicks the button.
std::string SuccButton(const std::string& name, const std::string& method) {
  return SuccNode(name, R"({"type": "widgets.Sprite", "fields": {"width": 20, "height": 20}},
      {"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": ")" + method + R"("}})");
}
// The gained-item list under "Award": cells with their name-and-count label.
std::string SuccAward() {
  // The references are paths counted from the form's root, not from the list, hence
  // "Award/Cell/Num". The cell stays inactive because it is only the pattern the list clones; the
  // cells the tests count are its copies.
  return SuccNode("Award", R"({"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Award/Cell"}}},
      {"type": "widgets.Grid", "fields": {"cellWidth": 40, "cellHeight": 40}})",
                  R"({"name": "Cell", "layer": 5, "active": false, "components": [{"type": "UIItemButton",
                      "fields": {"txtNameNum": {"ref": "Award/Cell/Num"}}}], "children": [)" + SuccNode("Num", kSuccLabel) + "]}");
}
// A form's template: its component with the fields, the list, the leave and next buttons and
// a label per named field.
std::string SuccForm(const std::string& type, const std::vector<std::string>& labels, const std::vector<std::string>& objects = {}) {
  // The list and grid fields both point at the one "Award" node, which carries both components.
  std::string fields = R"("btnBack": {"ref": "Back"}, "uilstAwardItem": {"ref": "Award"}, "grAwardItem": {"ref": "Award"})";
  std::string children = SuccAward() + ", " + SuccButton("Back", "OnBattleExit") + ", " + SuccButton("Next", "OnBtnNext");
  // One name serves as the field and as the node it refers to, so it must match the component's
  // field name exactly and be unique among the form's children; tests then reach the node through
  // the field.
  for (const std::string& l : labels) {
    fields += R"(, ")" + l + R"(": {"ref": ")" + l + R"("})";
    children += ", " + SuccNode(l, kSuccLabel);
  }
  for (const std::string& o : objects) {
    fields += R"(, ")" + o + R"(": {"ref": ")" + o + R"("})";
    // The effects are spawners, as the shipped forms carry them.
    children += ", " + SuccNode(o, o.starts_with("eff") ? R"({"type": "UIEffectObjSpawn", "fields": {"bAutoStartEffect": false}})" : "");
  }
  return R"({"name": ")" + type + R"(", "layer": 5, "components": [{"type": ")" + type + R"(", "fields": {)" + fields +
         "}}], \"children\": [" + children + "]}";
}

// Maps each template name to its JSON. The map's sorted order also fixes the order in which the
// mutation test walks the templates, which its fixed random seed relies on to repeat the same
// damage.
std::map<std::string, std::string> SuccTemplates() {
  const std::vector<std::string> crusade = {"txtTotalTime", "txtCombo", "txtHP"};
  const std::vector<std::string> crusadeObjs = {"plDetail", "effCombo", "effHP"};
  // The rush form is also a crusade win form, as the casts in the tests show, so its template
  // needs all the crusade fields besides its own score ones.
  std::vector<std::string> rushObjs = crusadeObjs;
  rushObjs.insert(rushObjs.end(), {"plScore", "plBestScore"});
  std::vector<std::string> rush = crusade;
  rush.push_back("txtScore");
  const std::string arena = SuccForm("UIBattleArenaSucc", {"txtOldRank", "txtNewRank", "txtOldMaxRank", "txtNewMaxRank", "txtDeltaRank", "txtAwardNum"},
                                     {"plNewRecord", "plAward"});
  return {{"UIBattleArenaSucc", arena},
          {"UIBattleTowerSucc", SuccForm("UIBattleTowerSucc", {"countdownLabel"})},
          {"UIBattleLoardTowerSucc", SuccForm("UIBattleLoardTowerSucc", {"countdownLabel"})},
          {"UIBattleTransportWin", SuccForm("UIBattleTransportWin", {})},
          {"UIBattleArenaManualSucc", SuccForm("UIBattleArenaManualSucc", {"txtMaxCombat", "txtAddPoint", "txtGuildWarPoint"},
                                               {"goRewardTitle", "goNoReward"})},
          {"UIBattleCrusadeWin", SuccForm("UIBattleCrusadeWin", crusade, crusadeObjs)},
          {"UIBattleActiveSuccess", SuccForm("UIBattleActiveSuccess", rush, rushObjs)}};
}

// Runs a fight up to a level result and hands the opened form to the test. The usual order is
// tower lists or gains first, then EnterWithForm, then the counters and battle values, and
// WinAndOpen last, since the form takes its data from what is in place when it opens.
class SuccessFormsTest : public AIFightTest {
 protected:
  // The lists are saved before the assertion at the end, because TearDown runs even when SetUp
  // fails and would otherwise put empty lists back.
  void SetUp() override {
    AIFightTest::SetUp();
    h.WriteTemplateBundle("UIBattleResult", SuccTemplates());
    savedTower = TowerMgr::Instance().lstPVE;
    savedLord = TowerLordMgr::Instance().lstPVE;
    Battle_TransportRob::lstResultGain.clear();
    // Fixed texts make the labels predictable: with 183 set to "{0} wins", two wins read "2 wins".
    GameLang::SetText(204, "To the next floor");
    GameLang::SetText(182, "+{0} points");
    GameLang::SetText(183, "{0} wins");
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
      succCalls = {}
      LuaBattle = {}
      function LuaBattle.new() return {mt = LuaBattle} end
      function LuaBattle:OnNextBattleDirect() succCalls[#succCalls + 1] = "next" end
      function LuaBattle:ReturnToLobby(t) succCalls[#succCalls + 1] = "lobby " .. t end
      UILobbyEnterProc = {}
      function UILobbyEnterProc.SetEnterProc(a, b) succCalls[#succCalls + 1] = tostring(a) .. "|" .. tostring(b) end
      function SuccCallsText() return table.concat(succCalls, ",") end)"));
  }
  // The tower managers and the robbery's gains are process-wide, so what a test leaves in them
  // would reach the next one.
  void TearDown() override {
    TowerMgr::Instance().lstPVE = savedTower;
    TowerLordMgr::Instance().lstPVE = savedLord;
    Battle_TransportRob::lstResultGain.clear();
    AIFightTest::TearDown();
  }

  // The fight of scene category `cate` (still a single-player level), its result row naming `form`.
  void EnterWithForm(const std::string& form, int32_t cate = 10) {
    // The shared table is copied, changed and swapped in rather than edited, so holders of the old
    // pointer keep their rows. This comes before EnterFight so that the level is entered with its
    // category already changed.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kWide) row.set_cate(cate);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    EnterFight();
    // The result row is needed only when the fight is won, so it can arrive after entering. Its
    // category must equal the one given to the scene row above, or the win would not find this
    // form.
    Config::SceneAttr attr;
    auto* row = attr.add_item();
    row->set_cate(cate);
    row->set_res_pass(form);
    Config::ItemBase items;
    itemtest::BaseRow(items, kSuccGold, "Gold", 1, 0);
    itemtest::BaseRow(items, kSuccCleaver, "Cleaver", 3, 0);
    itemtest::BaseRow(items, kSuccGem, "Gem", 1, 0);
    // Each table travels under its own number, 505 for the scene attributes and 220 for the items;
    // Sync lets the client take them before the test goes on.
    Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}, {220, &items}}));
    Sync();
  }

  // A win with rewards (id, idx, stack), then frames until the form is there.
  template <class F>
  F* WinAndOpen(std::vector<std::tuple<int64_t, int32_t, int32_t>> rewards = {}) {
    // Sends the level result and polls the battle's HUD for a component of type F. F may be a base
    // class: the lord tower form is found as UIBattleTowerSucc and the rush form as
    // UIBattleCrusadeWin, and the tests then cast. Null comes back after a failed wait, so callers
    // must check before using it.
    Msg::PassLevel::Res res;
    res.set_status(10);
    for (auto [id, idx, stack] : rewards) {
      Def::Item* r = res.add_reward();
      r->set_id(id);
      r->set_idx(idx);
      r->set_role(kHero);
      r->set_stack(stack);
    }
    Send("Msg.PassLevel.Res", res);
    F* form = nullptr;
    // The HUD is fetched anew on each pass because it may not be there yet, and inactive objects
    // are searched too, so a form still hidden counts as opened.
    EXPECT_TRUE(PumpUntil([&] {
      UIBattle* ui = Battle::UI();
      form = ui ? ui->gameObject()->GetComponentInChildren<F>(true) : nullptr;
      return form != nullptr;
    }, kSuccFrame));
    return form;
  }

  // Consecutive scenes with nothing but their index set: Floors(8001, 3) gives 8001, 8002 and
  // 8003.
  static std::vector<Config::SceneBase::Item> Floors(int32_t first, int n) {
    std::vector<Config::SceneBase::Item> floors;
    for (int i = 0; i < n; ++i) {
      Config::SceneBase::Item f;
      f.set_idx(first + i);
      floors.push_back(f);
    }
    return floors;
  }
  // Returns the recorded script calls in call order, joined by commas. The record is never emptied
  // within a test, so a second reading still contains the earlier calls.
  static std::string Calls() {
    lua::LuaValue ret;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptStaticCall("SuccCallsText", {}, ret));
    return ret.ToString();
  }
  // Looks the name up from the form's own transform and gives null when it is missing.
  static engine::GameObject* Child(engine::Component* form, const std::string& name) {
    engine::Transform* t = form->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  // Reads only the scene requests that came since the previous Sync, so a test calls Sync first to
  // drop older ones, and two readings in a row do not report the same request twice.
  std::vector<int32_t> SceneAsks() {
    std::vector<int32_t> out;
    for (const auto& r : RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req")) out.push_back(r.scene_id());
    return out;
  }

  std::vector<Config::SceneBase::Item> savedTower, savedLord;
};

// One tower run: the form to name in the result row, which tower it belongs to, and the floor
// expected to be requested.
struct SuccTowerCase {
  const char* name;
  const char* form;
  bool lord;
  int32_t passed;  // the last passed floor's scene
  int32_t asked;   // 0: nothing
};
class SuccTowerTest : public SuccessFormsTest, public testing::WithParamInterface<SuccTowerCase> {};

// The count-down shows 8 down to 1 and about 8 s after the form's start asks for the next
// floor behind the wait overlay, telling the battle script; the leave button is there from
// 1.5 s. After the last floor the count-down ends and nothing is asked.
TEST_P(SuccTowerTest, TowerFormsCountDownEightSecondsThenAskForTheNextFloor) {
  const SuccTowerCase& c = GetParam();
  // Both towers are filled with separate ranges, so a form that read the wrong manager would ask
  // for a scene of the other range.
  TowerMgr::Instance().lstPVE = Floors(8001, 3);
  TowerLordMgr::Instance().lstPVE = Floors(7001, 3);
  EnterWithForm(c.form, c.lord ? 56 : 13);
  // The counter holds the scene of the last passed floor and the next one is its successor in the
  // list: 8001 leads to 8002, while 8003 is the end and leads nowhere.
  me()->UpdateCounterValue(c.lord ? Def::COUNTER_LORD_TOWER_CURRENT : Def::COUNTER_BABEL_CURRENT, c.passed, false);
  UIBattleTowerSucc* w = WinAndOpen<UIBattleTowerSucc>({{7001, kSuccGold, 30}, {7002, kSuccCleaver, 1}});
  ASSERT_NE(w, nullptr);
  // The form was searched by its base type, so this cast is what tells the lord tower's form from
  // the plain one, in both directions.
  EXPECT_EQ(c.lord, dynamic_cast<UIBattleLoardTowerSucc*>(w) != nullptr);
  // Entering the fight and winning may have left requests, a destination scene and the wait
  // overlay behind; all three are cleared so that whatever appears afterwards comes from the
  // count-down.
  Sync();
  SceneManager::Instance().m_changeDestSceneId = 0;
  ResetWait();
  std::vector<std::string> shown;
  float now = 0, back = -1, asked = -1;
  // 400 frames of 0.025 s make 10 s, two more than the count-down, so the last-floor case also
  // proves that nothing is asked after it ends.
  for (int f = 0; f < 400; ++f) {
    Frames(1, kSuccFrame);
    now += kSuccFrame;
    const std::string t = w->countdownLabel->text();
    // Only changes are kept, which reduces hundreds of frames to one entry per shown second.
    if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
    if (back < 0 && w->btnBack->gameObject()->activeSelf()) back = now;
    if (asked < 0 && SceneManager::Instance().m_changeDestSceneId != 0) asked = now;
  }
  std::vector<std::string> want;
  // The prefix is expected literally and is not one of the texts put in by SetUp, so a change of
  // the form's wording has to be repeated here.
  for (int s = 8; s >= 1; --s) want.push_back("下一关: " + std::to_string(s));
  EXPECT_EQ(shown, want);
  EXPECT_NEAR(back, 1.5f, 2 * kSuccFrame);
  UIList* list = w->uilstAwardItem.Get();
  ASSERT_EQ(list->ActiveCount(), 2);
  // Gold was sent first but is expected in the second cell, since the list follows the container
  // and not the message.
  auto* cell = dynamic_cast<UIItemButton*>(list->At(1));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->mItem, nullptr);
  EXPECT_EQ(cell->mItem->src.idx(), kSuccGold) << "the gains in their container's order";
  EXPECT_EQ(cell->txtNameNum->text(), "+30");
  const std::vector<int32_t> asks = SceneAsks();
  // After the last floor every trace of a request must be missing: no destination, no message, no
  // overlay and no script call.
  if (!c.asked) {
    EXPECT_LT(asked, 0);
    EXPECT_TRUE(asks.empty());
    EXPECT_FALSE(WaitShown());
    EXPECT_EQ(Calls(), "");
    return;
  }
  EXPECT_NEAR(asked, 8.0f, 2 * kSuccFrame);
  EXPECT_EQ(asks, std::vector<int32_t>{c.asked});
  EXPECT_EQ(WaitText(), "To the next floor");
  EXPECT_EQ(Calls(), "next");
}
// The third case starts from 8003, the end of the three-floor list, and so takes the early return
// above.
INSTANTIATE_TEST_SUITE_P(Floors, SuccTowerTest,
                         testing::Values(SuccTowerCase{"Tower", "UIBattleTowerSucc", false, 8001, 8002},
                                         SuccTowerCase{"LordTower", "UIBattleLoardTowerSucc", true, 7002, 7003},
                                         SuccTowerCase{"AfterTheLastFloor", "UIBattleTowerSucc", false, 8003, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The next button asks at once; the count-down still runs and asks again at 8 s.
TEST_F(SuccessFormsTest, TheNextButtonAsksAtOnceAndTheCountDownAsksAgain) {
  TowerMgr::Instance().lstPVE = Floors(8001, 3);
  EnterWithForm("UIBattleTowerSucc", 13);
  me()->UpdateCounterValue(Def::COUNTER_BABEL_CURRENT, 8001, false);
  UIBattleTowerSucc* w = WinAndOpen<UIBattleTowerSucc>();
  ASSERT_NE(w, nullptr);
  // Four frames, 0.1 s, let the form start before the click, and the Sync after them drops
  // requests from before it.
  Frames(4, kSuccFrame);
  Sync();
  widgets::Click(Child(w, "Next"));
  EXPECT_EQ(SceneAsks(), std::vector<int32_t>{8002});
  // Another 320 frames or so, 8 s; with the four frames already run the form has lived about 8.1
  // s, just past the end of the count-down.
  Frames(int(8.0f / kSuccFrame), kSuccFrame);
  // The earlier reading consumed the click's request, so this 8002 is a second one, sent by the
  // count-down.
  EXPECT_EQ(SceneAsks(), std::vector<int32_t>{8002});
  EXPECT_EQ(Calls(), "next,next");
}

// The lord tower's way back names the lord tower for the town and leaves without a duel test.
TEST_F(SuccessFormsTest, TheLordTowerFormReturnsToTheTownsLordTower) {
  EnterWithForm("UIBattleLoardTowerSucc", 56);
  // The search by the base type accepts either tower form; the cast makes the test fail if the
  // plain one was opened.
  auto* w = dynamic_cast<UIBattleLoardTowerSucc*>(WinAndOpen<UIBattleTowerSucc>());
  ASSERT_NE(w, nullptr);
  ResetWait();
  // The handler is reached by name, as a template's own event would do it.
  widgets::SendMessage(w->gameObject(), "returnCurUi");
  EXPECT_TRUE(WaitShown());
  // The order matters: the place to open in the town is registered before the return to the lobby
  // is asked for.
  EXPECT_EQ(Calls(), "suzerain_tower|,lobby 1");
}

class SuccEscortTest : public SuccessFormsTest, public testing::WithParamInterface<bool> {};

// The escort robbery's gains appear with the leave button 1.5 s after the start, one cell per
// recorded pair, its label left to the cell (no count); without recorded gains the list stays empty.
TEST_P(SuccEscortTest, TheEscortRobberyFormShowsItsRecordedGainsAfterOneAndAHalfSeconds) {
  const bool gains = GetParam();
  // The gains must be in place before the win. Without them the list is the empty one left by
  // SetUp, which is the "None" case.
  if (gains) Battle_TransportRob::lstResultGain = {{kSuccGold, 120}, {kSuccGem, 2}};
  EnterWithForm("UIBattleTransportWin");
  // The cleaver is a decoy: it comes with the level result and must not show up among the
  // robbery's gains.
  UIBattleTransportWin* w = WinAndOpen<UIBattleTransportWin>({{7003, kSuccCleaver, 1}});
  ASSERT_NE(w, nullptr);
  float now = 0, back = -1;
  // Stops at the first frame with the leave button, or after 120 frames, 3 s. If the button never
  // comes, back stays -1 and the time check fails.
  for (int f = 0; f < 120 && back < 0; ++f) {
    Frames(1, kSuccFrame);
    now += kSuccFrame;
    if (w->btnBack->gameObject()->activeSelf()) back = now;
    else EXPECT_FALSE(w->uilstAwardItem->gameObject()->activeSelf()) << now;
  }
  EXPECT_NEAR(back, 1.5f, 2 * kSuccFrame);
  UIList* list = w->uilstAwardItem.Get();
  // The list is switched on even when it has nothing to show.
  EXPECT_TRUE(list->gameObject()->activeSelf());
  ASSERT_EQ(list->ActiveCount(), gains ? 2 : 0) << "not the level result's rewards";
  for (int i = 0; i < list->ActiveCount(); ++i) {
    auto* cell = dynamic_cast<UIItemButton*>(list->At(i));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->mItem, nullptr);
    EXPECT_EQ(cell->mItem->src.idx(), i == 0 ? kSuccGold : kSuccGem);
    EXPECT_EQ(cell->mItem->src.stack(), i == 0 ? 120 : 2);
    // Unlike the tower form, whose cell reads "+30", this one must not write a count into the
    // label.
    EXPECT_EQ(cell->txtNameNum->text().find('+'), std::string::npos);
  }
}
INSTANTIATE_TEST_SUITE_P(Gains, SuccEscortTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Recorded" : "None"); });

// The flags are the expected visibility of each part; gains says whether the level result carries
// a reward.
struct SuccManualCase {
  const char* name;
  int32_t cate, guildWins;
  bool gains, title, noReward, winCount, warPoints;
};
class SuccManualTest : public SuccessFormsTest, public testing::WithParamInterface<SuccManualCase> {};

// Guild wars show the points and the win count from 2 wins; a dragon-slayer fight without
// gains shows neither the reward title nor the no-reward mark; elsewhere the no-reward mark.
TEST_P(SuccManualTest, TheDominationFormShowsPointsAndWinCountsByCategory) {
  const SuccManualCase& c = GetParam();
  EnterWithForm("UIBattleArenaManualSucc", c.cate);
  // Set after entering, when the player exists, and before the win, when the form reads it.
  me()->UpdateCounterValue(UIBattleArenaManualSucc::COUNTER_PVP_GUILD_WIN, c.guildWins, false);
  std::vector<std::tuple<int64_t, int32_t, int32_t>> rewards;
  if (c.gains) rewards = {{7003, kSuccCleaver, 1}};
  UIBattleArenaManualSucc* w = WinAndOpen<UIBattleArenaManualSucc>(rewards);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->goRewardTitle->activeSelf(), c.title);
  EXPECT_EQ(w->goNoReward->activeSelf(), c.noReward);
  EXPECT_EQ(w->txtMaxCombat->gameObject()->activeSelf(), c.winCount);
  // The text is checked only while the label is shown; a hidden one may hold anything.
  if (c.winCount) {
    EXPECT_EQ(w->txtMaxCombat->text(), std::to_string(c.guildWins) + " wins");
  }
  EXPECT_EQ(w->txtGuildWarPoint->gameObject()->activeSelf(), c.warPoints);
  if (c.warPoints) {
    EXPECT_EQ(w->txtGuildWarPoint->text(), "+0 points") << "no PVP HUD, no points";
  }
  EXPECT_EQ(w->txtAddPoint->text(), "");
  EXPECT_EQ(w->uilstAwardItem->ActiveCount(), c.gains ? 1 : 0);
}
// One guild-war win hides the count but still shows the points, and two wins show both. The last
// two cases have five wins outside the guild-war categories, so the count must stay hidden because
// of the category and not the number.
INSTANTIATE_TEST_SUITE_P(
    Categories, SuccManualTest,
    testing::Values(SuccManualCase{"GuildWarOneWin", 25, 1, false, false, false, false, true},
                    SuccManualCase{"GuildWarRobotTwoWins", 26, 2, true, true, false, true, true},
                    SuccManualCase{"DragonSlayerNoGains", 24, 5, false, false, false, false, false},
                    SuccManualCase{"OtherNoGains", 10, 5, false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The crusade counts the best combo and the carried HP's share up at 1000 a second at least;
// the HP line ends with the leave button, which leaves for the town's crusade.
TEST_F(SuccessFormsTest, TheCrusadeFormCountsTheComboAndTheCarriedHPUp) {
  EnterWithForm("UIBattleCrusadeWin");
  // A carried HP of 750 against the maximum of 1000 set on the next line gives the 75% the line
  // must end on.
  me()->UpdateCounterValue(CrusadeMgr::COUNTER_USER_CRUSADE_HP, 750, false);
  hero->mPlayerAttr->OverrideBattleAttr(10, 1000, 10, 0, 0, 0, 0);
  // 60 is no multiple of the 25 counted per frame, so the combo's last step has to be cut short.
  Battle::Cur()->mStatistics->m_nMaxCombo = 60;
  UIBattleCrusadeWin* w = WinAndOpen<UIBattleCrusadeWin>();
  ASSERT_NE(w, nullptr);
  // The rush form would also satisfy the search, so its absence is checked explicitly.
  EXPECT_EQ(dynamic_cast<UIBattleActiveSuccess*>(w), nullptr);
  Frames(1, kSuccFrame);
  EXPECT_FALSE(w->btnBack->gameObject()->activeSelf());
  EXPECT_FALSE(w->plDetail->activeSelf());
  // The template has no animation to raise these events, so the test sends them in the order of a
  // performance: first the details open, then the combo and the HP start counting.
  widgets::SendMessage(w->gameObject(), "OnAnmPerformanceDone");
  EXPECT_TRUE(w->plDetail->activeSelf());
  widgets::SendMessage(w->gameObject(), "OnAnmShowCombo");
  widgets::SendMessage(w->gameObject(), "OnAnmShowHP");
  // No frame has run since the message, so the first step of 25 is taken within the call itself.
  EXPECT_EQ(w->txtCombo->text(), "25") << "1000 a second at 40 frames is 25 a frame";
  EXPECT_EQ(w->txtHP->text(), "25%");
  std::vector<std::string> hp{w->txtHP->text()};
  // The loop ends with the leave button; ten frames are ample, since 75 takes only three steps of
  // 25.
  for (int f = 0; f < 10 && !w->btnBack->gameObject()->activeSelf(); ++f) {
    Frames(1, kSuccFrame);
    if (hp.back() != w->txtHP->text()) hp.push_back(w->txtHP->text());
  }
  EXPECT_EQ(hp, (std::vector<std::string>{"25%", "50%", "75%"}));
  // The combo went 25, 50 and then 60, the third step being capped at the target instead of
  // reaching 75.
  EXPECT_EQ(w->txtCombo->text(), "60");
  EXPECT_TRUE(w->btnBack->gameObject()->activeSelf());
  widgets::Click(w->btnBack->gameObject());
  // The target in the town is registered first, then the return is asked for.
  EXPECT_EQ(Calls(), "UICrusade|,lobby 1");
}

// shown lists the distinct texts of the score label in order, beginning with the one right after
// the performance event.
struct SuccRushCase {
  const char* name;
  int32_t score, best;
  std::vector<std::string> shown;
  bool bestMark;
};
class SuccRushTest : public SuccessFormsTest, public testing::WithParamInterface<SuccRushCase> {};

// The rush score runs 5000 a frame to the fight's score, the best-score mark against today's
// best; without a score the label stays 0. The HP shows at once, the leave button a frame later.
TEST_P(SuccRushTest, TheRushFormRunsItsScoreUpAndShowsTheHPAtOnce) {
  const SuccRushCase& c = GetParam();
  EnterWithForm("UIBattleActiveSuccess");
  // The best score and the fight's score are both set before the win, because the form compares
  // them to decide on the mark.
  me()->UpdateCounterValue(Battle_PVE::COUNTER_RUSH_SCORE_TODAY, c.best, false);
  Battle_PVE::Cur()->RushChalleageScore = c.score;
  hero->mPlayerAttr->OverrideBattleAttr(10, 1000, 10, 0, 0, 0, 0);
  // 333 of the maximum of 1000 set just above is 33.3%, shown as 33%.
  hero->mPlayerAttr->SetHP(333);
  auto* w = dynamic_cast<UIBattleActiveSuccess*>(WinAndOpen<UIBattleCrusadeWin>());
  ASSERT_NE(w, nullptr);
  // Two frames without the performance event prove that time alone does not start the score.
  Frames(2, kSuccFrame);
  EXPECT_EQ(w->txtScore->text(), "0");
  EXPECT_FALSE(w->plScore->activeSelf());
  widgets::SendMessage(w->gameObject(), "OnAnmPerformanceDone");
  EXPECT_TRUE(w->plScore->activeSelf());
  std::vector<std::string> shown{w->txtScore->text()};
  // Six frames are twice what 12345 needs (5000, 10000, 12345), so a score that ran on past its
  // target would be caught as an extra entry.
  for (int f = 0; f < 6; ++f) {
    Frames(1, kSuccFrame);
    if (shown.back() != w->txtScore->text()) shown.push_back(w->txtScore->text());
  }
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(w->plBestScore->activeSelf(), c.bestMark);
  // The text is complete right after the message, without the counting of the crusade form, and
  // only the leave button waits for the next frame.
  widgets::SendMessage(w->gameObject(), "OnAnmShowHP");
  EXPECT_EQ(w->txtHP->text(), "33%");
  EXPECT_FALSE(w->btnBack->gameObject()->activeSelf());
  Frames(1, kSuccFrame);
  EXPECT_TRUE(w->btnBack->gameObject()->activeSelf());
}
// 12345 beats the best of 12000 and earns the mark. A score of -1 leaves the label at 0, whereas
// the lowest 32-bit value is taken as a score and reached in a single step, with no mark although
// the best is 0.
INSTANTIATE_TEST_SUITE_P(Scores, SuccRushTest,
                         testing::Values(SuccRushCase{"Scored", 12345, 12000, {"0", "5000", "10000", "12345"}, true},
                                         SuccRushCase{"NoScore", -1, 10, {"0"}, false},
                                         SuccRushCase{"FarBelow", std::numeric_limits<int32_t>::min(), 0,
                                                      {"0", "-2147483648"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The arena fight of the running client against a player rival, its own rank told before.
class SuccArenaTest : public SuccessFormsTest {
 protected:
  static constexpr int32_t kSuccArena = 210001;
  // The same layer the form templates carry. The GUI camera's mask is 1 << 5, that is 32, so it
  // draws this layer and no other.
  static constexpr int kSuccGui = 5;
  void SetUp() override {
    SuccessFormsTest::SetUp();
    eng->physics().SetLayerName(kSuccGui, "GUI");
    h.WriteScene("Arena", 7, std::string(R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "GUICamera", "components": [{"type": "Camera", "fields": {"cullingMask": )") +
                                 std::to_string(1 << kSuccGui) + "}}]}]}");
    // The arena has no row in the fixture's table, so one is added to a copy, which then replaces
    // the shared table as in EnterWithForm.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kSuccArena);
    row->set_type(2);
    row->set_cate(20);
    row->set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    SetAIParams({Row("PVP0", "probe", 0), Row("PVP101", "probe", 0), Row("PVP102", "probe", 0)});
    // The cached instance is dropped after the text is set, so that the next use builds it from
    // this text instead of keeping an older one.
    ConfigMgr::Instance().SetConfigText("Ustate", "<UstateList><Ustate id=\"103\"/></UstateList>");
    UstateConfigMgr::s_Instance.reset();
    // A rival left by an earlier test would otherwise still be the current one.
    ArenaRival::mCurRival.reset();
  }
  void TearDown() override {
    // The rival, the config text and the instance built from it live outside the fixture, so they
    // are removed here; dropping the text alone would leave the parsed states in use.
    ArenaRival::mCurRival.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    UstateConfigMgr::s_Instance.reset();
    AIFightTest::TearDown();
  }

  // The own arena record (place, best place) as a rank answer of the own records.
  void SendOwnRank(int32_t place, int32_t best) {
    // Answers as the list of own records, with one record of type 1 that belongs to the hero. It
    // does not wait for the client, so a caller that needs the record taken must call Sync or pump
    // frames.
    Msg::GetRanks::Res own;
    own.set_type(8192);
    Def::Rank* mine = own.add_rank();
    mine->set_type(1);
    mine->set_rid(kHero);
    mine->set_cur_rank(place);
    mine->set_top_rank(best);
    Send("Msg.GetRanks.Res", own);
  }
  // Logged in with the own record, the arena started from the town against a player.
  UIBattleArena* EnterArena(int32_t place, int32_t best) {
    // The own record and the result row are delivered and taken before the arena starts. The
    // function returns once the battle runs, or gives null if there is no arena battle or its HUD
    // is of another type.
    LoginAsHero();
    SendOwnRank(place, best);
    Config::SceneAttr attr;
    auto* row = attr.add_item();
    row->set_cate(20);
    row->set_res_pass("UIBattleArenaSucc");
    Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}}));
    Sync();
    Def::Role rival;
    rival.set_id(77);
    rival.set_name("Rival");
    rival.set_cls(101);
    rival.mutable_attr()->set_hp(1000);
    // This lobby lives only for the call, to start the arena the way the town does; the scene
    // change afterwards plays the server's answer.
    Lobby town(nullptr, nullptr);
    town.StartArena(&rival);
    Sync();
    ChangeScene(kSuccArena, 9200);
    Battle_Arena* b = nullptr;
    // The battle is looked up again on every pass because it appears only after the scene change.
    EXPECT_TRUE(PumpUntil([&] {
      b = Battle_Arena::Cur();
      return b && b->mState == Battle::State::run;
    }));
    return b ? dynamic_cast<UIBattleArena*>(b->mUIBattle.Get()) : nullptr;
  }
  // The event carries the place before the fight in arg_a and the place after it in arg_b. Like
  // the other senders here it does not wait for the client.
  void SendRankEvent(int32_t before, int32_t after) {
    Msg::LogEvent::Res ev;
    ev.mutable_evt()->set_event(Def::EVENT_RANK_UPDATE_ARENA);
    ev.mutable_evt()->set_arg_a(before);
    ev.mutable_evt()->set_arg_b(after);
    Send("Msg.LogEvent.Res", ev);
  }
  // A normal mail of a type with an attachment of `stack` (already taken when `taken`).
  void SendMail(int64_t id, int32_t type, int32_t stack, bool taken) {
    // Each call delivers one mail with only its first attachment filled, so several mails need
    // several calls, and their order of sending is the order the tests mean by "last".
    Msg::GetMails::Res res;
    Def::Mail* m = res.add_mail();
    m->set_id(id);
    m->set_type(type);
    m->set_expired(2000000000);
    m->set_item_idx_a(kSuccGold);
    m->set_item_stack_a(stack);
    if (taken) m->set_status(2);
    Send("Msg.GetMails.Res", res);
  }
};

// One fight's places: before and after come with the rank event, best and newBest with the own
// records. The last two are the expected label texts.
struct SuccArenaCase {
  const char* name;
  int32_t before, best, after, newBest;  // newBest 0: no own-rank answer during the fight
  bool record;
  const char* oldShown;
  const char* newShown;
};
class SuccArenaRankTest : public SuccArenaTest, public testing::WithParamInterface<SuccArenaCase> {};

// The arena HUD hands the fight's rank change and the own records to the win form; 2.3 s
// after its start the leave button shows, and the best-rank record only when the best got
// better; a rank event that worsens shows the old place twice.
TEST_P(SuccArenaRankTest, TheArenaWinFormShowsTheRankChangeAndTheBestRankRecord) {
  const SuccArenaCase& c = GetParam();
  UIBattleArena* hud = EnterArena(c.before, c.best);
  ASSERT_NE(hud, nullptr);
  // The event and the new record have to be sent before the win, since the HUD passes on to the
  // form what it has received by then.
  SendRankEvent(c.before, c.after);
  if (c.newBest) SendOwnRank(c.after, c.newBest);
  UIBattleArenaSucc* w = WinAndOpen<UIBattleArenaSucc>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->txtOldRank->text(), c.oldShown);
  EXPECT_EQ(w->txtNewRank->text(), c.newShown);
  EXPECT_EQ(w->mNewRank.has_value(), c.newBest != 0) << "rank records only when the fight brought one";
  float now = 0, back = -1;
  // At most 200 frames, 5 s. Until the leave button shows, the record panel must stay hidden even
  // in the cases that end with a record.
  for (int f = 0; f < 200 && back < 0; ++f) {
    Frames(1, kSuccFrame);
    now += kSuccFrame;
    if (w->btnBack->gameObject()->activeSelf()) back = now;
    else EXPECT_FALSE(w->plNewRecord->activeSelf());
  }
  EXPECT_NEAR(back, 2.3f, 2 * kSuccFrame);
  EXPECT_EQ(w->plNewRecord->activeSelf(), c.record);
  if (c.record) {
    EXPECT_EQ(w->txtOldMaxRank->text(), std::to_string(c.best));
    EXPECT_EQ(w->txtNewMaxRank->text(), std::to_string(c.newBest));
    // Widened before subtracting: in the last case 2147483647 minus -2147483647 is 4294967294,
    // which does not fit in 32 bits.
    EXPECT_EQ(w->txtDeltaRank->text(), std::to_string(int64_t(c.best) - c.newBest));
  }
}
// A new best needs a better top place: 100 to 95 is one, while 110 is a better place than 120 but
// still behind the best of 100. In "NoRankAnswer" the place of 95 would beat the best, yet no own
// record arrived, so no record is shown.
INSTANTIATE_TEST_SUITE_P(Ranks, SuccArenaRankTest,
                         testing::Values(SuccArenaCase{"NewBest", 120, 100, 95, 95, true, "120", "95"},
                                         SuccArenaCase{"BestKept", 120, 100, 110, 100, false, "120", "110"},
                                         SuccArenaCase{"Worse", 50, 40, 60, 40, false, "50", "50"},
                                         SuccArenaCase{"NoRankAnswer", 120, 100, 95, 0, false, "120", "95"},
                                         SuccArenaCase{"FarApart", 2147483647, 2147483647, -2147483647, -2147483647, true,
                                                       "2147483647", "-2147483647"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dev server's arena win, as the unattended run plays it: one place up from the rank
// lists' own place, a new best, and the reward mail.
TEST_F(SuccArenaTest, TheDevServersArenaWinShowsOnePlaceUpAsANewBestWithItsReward) {
  constexpr int32_t place = devservers::SocialRank::kOwnPlace;
  // Current and best place start out equal, so climbing a single place must also be a new best,
  // with a difference of 1.
  UIBattleArena* hud = EnterArena(place, place);
  ASSERT_NE(hud, nullptr);
  // This local hides the fixture's me() for the rest of the test.
  Def::RoleTip me;
  me.set_id(kHero);
  me.set_name("Hero");
  devservers::SendArenaWinRecords(server, me);
  UIBattleArenaSucc* w = WinAndOpen<UIBattleArenaSucc>();
  ASSERT_NE(w, nullptr);
  // 2.4 s, just beyond the 2.3 s after which the form shows its leave button and record.
  Frames(int(2.4f / kSuccFrame), kSuccFrame);
  EXPECT_EQ(w->txtOldRank->text(), std::to_string(place));
  EXPECT_EQ(w->txtNewRank->text(), std::to_string(place - 1));
  EXPECT_TRUE(w->plNewRecord->activeSelf());
  EXPECT_EQ(w->txtDeltaRank->text(), "1");
  EXPECT_EQ(w->txtAwardNum->text(), "500");
  // The log line has to carry the same numbers as the labels, so a change of its wording must be
  // made here too.
  const std::string shown = "hud: arena result, rank " + std::to_string(place) + " -> " + std::to_string(place - 1) +
                            ", best " + std::to_string(place) + " -> " + std::to_string(place - 1) + ", reward 500";
  EXPECT_TRUE(Logged(shown)) << shown;
}

// The reward is the first attachment of the last arena reward mail still holding it; none
// (or one already taken) hides the reward line.
TEST_F(SuccArenaTest, TheArenaRewardComesFromTheLastArenaMailStillHoldingItsItems) {
  // The test has two stages: the mailbox lookup alone for each case, then one whole fight whose
  // form has to show the looked-up number.
  struct Case {
    const char* name;
    std::vector<std::tuple<int32_t, int32_t, bool>> mails;  // type, stack, taken
    const char* shown;  // nullptr: hidden
  };
  // Only mails of type 10101 count, so the 999 of type 10102 is never the answer. With 300 and
  // then 450 the later one wins, but once the 450 is taken the lookup falls back to 300. An
  // attachment of zero counts as no reward.
  const std::vector<Case> cases = {
      {"two arena mails", {{10101, 300, false}, {10101, 450, false}, {10102, 999, false}}, "450"},
      {"the last taken", {{10101, 300, false}, {10101, 450, true}}, "300"},
      {"none", {{10102, 999, false}}, nullptr},
      {"a zero attachment", {{10101, 0, false}}, nullptr},
  };
  LoginAsHero();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without emptying the box, the mails of the case before would still be candidates and could
    // supply the answer.
    if (Client* cl = Client::Cur(); cl && cl->mMailManager) cl->mMailManager->Clear();
    int64_t id = 500;
    for (auto [type, stack, taken] : c.mails) SendMail(++id, type, stack, taken);
    Sync();
    // The form reads the mailbox through the client's own lookup.
    ASSERT_TRUE(UIBattleArenaSucc::fnArenaRewardNum);
    const int32_t n = UIBattleArenaSucc::fnArenaRewardNum();
    // The lookup reports "no reward" as 0, which is why the hidden cases expect that number.
    EXPECT_EQ(n, c.shown ? std::stoi(c.shown) : 0);
  }
  UIBattleArena* hud = EnterArena(10, 10);
  ASSERT_NE(hud, nullptr);
  // The last case's mails are removed after the new login, so that the 250 can come only from the
  // mail sent next.
  if (Client* cl = Client::Cur(); cl && cl->mMailManager) cl->mMailManager->Clear();
  SendMail(900, 10101, 250, false);
  UIBattleArenaSucc* w = WinAndOpen<UIBattleArenaSucc>();
  ASSERT_NE(w, nullptr);
  Frames(int(2.4f / kSuccFrame), kSuccFrame);
  EXPECT_TRUE(w->plAward->activeSelf());
  EXPECT_EQ(w->txtAwardNum->text(), "250");
}

// The domination lobby's scripts sweep a passed level once, paid with premium currency; the
// same call outside that lobby sends nothing.
TEST_F(SuccessFormsTest, TheDominationLobbysScriptSweepsALevelOnlyInThatLobby) {
  constexpr int32_t kViceLobby = 104, kTown = 100;
  // Each scene gets its own login and scene change, so the town's run does not start from the
  // state of the lobby's.
  for (int32_t scene : {kViceLobby, kTown}) {
    SCOPED_TRACE(scene);
    LoginAsHero();
    ChangeScene(scene, 9300 + scene);
    // Confirms the setup first: the domination lobby exists in the one scene and not in the other,
    // so an empty answer below is due to its absence.
    ASSERT_EQ(ViceLobby::Cur() != nullptr, scene == kViceLobby) << ModeName();
    // Drops what entering the scene sent, leaving only the script's own request to be read.
    Sync();
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ViceLobby.DoAutoLevel(" + std::to_string(kWide) + ")"));
    const auto asked = RequestsOf<Msg::AutoLevel::Req>(Sync(), "Msg.AutoLevel.Req");
    if (scene != kViceLobby) {
      EXPECT_TRUE(asked.empty());
      continue;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].scene_id(), kWide);
    EXPECT_EQ(asked[0].type(), 1);
  }
}

// The templates the build packs from data-src: each builds its form with its component, the
// fields' references all found.
TEST_F(SuccessFormsTest, TheShippedTemplatesBuildTheirForms) {
  // The build's packed bundles are copied into the test's data folder. copy_file fails on an
  // existing target by default, so overwrite_existing is needed where the fixture has already
  // written a bundle of that name.
  const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
  const std::filesystem::path to = h.DataDir() / "Resources" / "Bundles" / "android";
  for (const char* b : {"uibattleresult", "uiguilddungeonrank"})
    std::filesystem::copy_file(from / (std::string(b) + ".bytes"), to / (std::string(b) + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
  engine::Transform* anchor = eng->CreateGameObject("Anchor")->transform();
  // The pointer argument only carries the form's type to the lambda; it is null and never
  // dereferenced.
  auto built = [&](const char* name, auto* type) {
    const char* bundle = std::string_view(name) == "UIGuildDungeonRank" ? "" : "UIBattleResult";
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(bundle, name, anchor);
    using T = std::remove_pointer_t<decltype(type)>;
    return go && go->GetComponent<T>();
  };
  EXPECT_TRUE(built("UIBattleTowerSucc", static_cast<UIBattleTowerSucc*>(nullptr)));
  EXPECT_TRUE(built("UIBattleLoardTowerSucc", static_cast<UIBattleLoardTowerSucc*>(nullptr)));
  EXPECT_TRUE(built("UIBattleArenaSucc", static_cast<UIBattleArenaSucc*>(nullptr)));
  EXPECT_TRUE(built("UIBattleArenaManualSucc", static_cast<UIBattleArenaManualSucc*>(nullptr)));
  EXPECT_TRUE(built("UIBattleTransportWin", static_cast<UIBattleTransportWin*>(nullptr)));
  EXPECT_TRUE(built("UIBattleCrusadeWin", static_cast<UIBattleCrusadeWin*>(nullptr)));
  EXPECT_TRUE(built("UIBattleActiveSuccess", static_cast<UIBattleActiveSuccess*>(nullptr)));
  EXPECT_TRUE(built("UIGuildDungeonRank", static_cast<UIGuildDungeonRank*>(nullptr)));
  // A form can be built with its component while something inside it failed, so the log is checked
  // as well.
  EXPECT_FALSE(Logged("cannot instantiate"));
}

// Damaged templates of the win forms build what they can, or nothing: the forms then skip
// what they lack, and the fight goes on.
TEST_F(SuccessFormsTest, MutatedWinFormTemplatesNeverBreakTheFight) {
  EnterWithForm("UIBattleTowerSucc");
  // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 rng(1442);
  const auto all = SuccTemplates();
  engine::Engine& e = *engine::Engine::Current();
  Msg::PassLevel::Res res;
  res.set_status(10);
  // One result, one set of gains and one rank change serve every round, so the forms differ only
  // in how their template was damaged.
  ItemContainer gains;
  gains.AppendItem(Item::CreateTempItem(kSuccGold, 50), false);
  gains.AppendItem(Item::CreateTempItem(kSuccCleaver, 1), false);
  Battle_TransportRob::lstResultGain = {{kSuccGem, 2}};
  Def::Event ev;
  ev.set_arg_a(7);
  ev.set_arg_b(3);
  Def::Rank before, after;
  before.set_top_rank(9);
  after.set_top_rank(3);
  int made = 0;
  // 60 rounds over seven templates, 420 attempts. Damage that prevents parsing or building is
  // skipped, as only what does get built can be exercised.
  for (int round = 0; round < 60; ++round)
    for (const auto& [name, json] : all) {
      auto t = engine::Template::FromJson(testsupport::Mutate(json, rng), nullptr);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(e, t, Battle::UI()->transform());
      if (!go) continue;
      ++made;
      // The component itself may have been lost to the damage, so each lookup is checked before
      // use.
      if (auto* w = go->GetComponent<UIBattleWin>()) w->ShowResult(res, gains);
      if (auto* a = go->GetComponent<UIBattleArenaSucc>()) {
        a->ShowRankChange(ev);
        a->SetRankMaxChange(before, after);
      }
      // The animation events go to every form regardless of its type, including those whose fields
      // are now missing.
      for (const char* m : {"OnAnmResultSmash", "OnAnmShowPassTime", "OnAnmPerformanceDone", "OnAnmShowCombo", "OnAnmShowHP"})
        widgets::SendMessage(go, m);
      // 13 steps of 0.2 s make 2.6 s: past the 1.5 s and 2.3 s at which leave buttons appear, but
      // short of the 8 s after which a tower form would ask for another scene and end this fight.
      Frames(13, 0.2f);
      // Destroyed at once rather than at the end of a frame, so no damaged form runs on beside the
      // next one.
      e.DestroyImmediate(go);
    }
  // Had every template been skipped, the loop would have tested nothing and still passed.
  EXPECT_GT(made, 0);
  ASSERT_NE(Battle::UI(), nullptr);
  EXPECT_EQ(Battle::Cur()->SceneIdx(), kWide);
}

// The HP share rounds halves to even and never divides by a missing maximum.
TEST(CrusadeWinHPTest, TheHPShareRoundsAndSurvivesAMissingMaximum) {
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(750, 1000), 75);
  // 5 of 1000 is 0.5% and 15 is 1.5%; rounding halves up would give 1 for the first, so this line
  // is the one that tells the two rules apart.
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(5, 1000), 0) << "0.5 to even";
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(15, 1000), 2) << "1.5 to even";
  // A maximum of zero or below gives 0 instead of a division.
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(300, 0), 0);
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(300, -5), 0);
  // The share would be a hundred times the 32-bit limit. Converting such a double to a 32-bit
  // integer is undefined in C++, so it has to be limited first, at both ends.
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(2147483647.0, 1), std::numeric_limits<int32_t>::max()) << "capped";
  EXPECT_EQ(UIBattleCrusadeWin::HPPercent(-2147483647.0, 1), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace clienttest
