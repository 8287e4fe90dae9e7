// The fight's end in the running client: the level result from the game server opens the
// category's result form after the HUD's delay, the PVE win form stages its stars and gains,
// the defeat form picks its advice, the pause form's leave and resume paths, the relive, and
// a dropped link during the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../app/RequestsOf.h"
#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "battle/Battle_Duel.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattlePVEWin.h"
#include "battle/UIBattlePause.h"
#include "battle/UIBattleRelive.h"
#include "battle/UIBattleReliveTimed.h"
#include "core/ClientSettings.h"
#include "battle/UIBattleResultParts.h"
#include "battle/UIBattleWin.h"
#include "battle/UIPlayerHPPanels.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/GameLang.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "scene/CamSlowMotionMgr.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "ui/HUDInfo.h"
#include "ui/UICloneUtils.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"

namespace clienttest {
namespace {

constexpr int32_t kGold = 501001, kExp = 502000, kCleaver = 101002;
constexpr float kFrame = 0.025f;  // 40 frames a second

std::string EndNode(const std::string& name, const std::string& comps = "", bool active = true,
                    const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "layer": 5, "active": )" + (active ? "true" : "false") +
         R"(, "components": [)" + comps + R"(], "children": [)" + children + "]}";
}
const std::string kEndLabel = R"({"type": "widgets.Label"})";
const std::string kEndSprite = R"({"type": "widgets.Sprite", "fields": {"width": 20, "height": 20}})";
std::string EndBack(const std::string& method) {
  return EndNode("Back", kEndSprite + R"(, {"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": ")" +
                             method + R"("}})");
}
std::string EndStar(int i) {
  const std::string n = "Star" + std::to_string(i);
  return EndNode(n, R"({"type": "UIBattleResultStar", "fields": {"picStar": {"ref": "Stars/)" + n + R"(/Pic"}}},
      {"type": "widgets.Animator", "fields": {"events": [{"state": "Play", "time": 0.05, "function": "PlayEff"}]}})", true,
                 EndNode("Pic", kEndSprite) + ", " +
                     EndNode("Glow", "", true,
                             EndNode("Eff", R"({"type": "UIEffectObjSpawn", "fields": {"bAutoStartEffect": false}})", false)));
}
std::string EndList(const std::string& path) {
  return R"({"type": "UIList", "fields": {"mDuplicateFrom": {"ref": ")" + path + R"(/Cell"}}},
            {"type": "widgets.Grid", "fields": {"cellWidth": 40, "cellHeight": 40}})";
}

// The result forms as the result bundle ships them: the staged PVE form (its animation calls
// the stages), the plain win form, a defeat form with three advice entries.
std::map<std::string, std::string> ResultTemplates() {
  const std::string pve = R"({"name": "UIBattlePVEWin", "layer": 5, "components": [
      {"type": "UIBattlePVEWin", "fields": {"btnBack": {"ref": "Back"}, "uilstAwardItem": {"ref": "Award/List"},
        "grAwardItem": {"ref": "Award/List"}, "plStars": {"ref": "Stars"},
        "arStarEff": [{"ref": "Stars/Star1"}, {"ref": "Stars/Star2"}, {"ref": "Stars/Star3"}],
        "plDetail": {"ref": "Detail"}, "txtTotalTime": {"ref": "Detail/Time"}, "plAward": {"ref": "Award"},
        "picAwardGold": {"ref": "Detail/GoldPic"}, "txtAwardGold": {"ref": "Detail/Gold"},
        "picAwardExp": {"ref": "Detail/ExpPic"}, "txtAwardExp": {"ref": "Detail/Exp"},
        "goFirstPass": {"ref": "Detail/First"}, "goFirstPassExtraExp": {"ref": "Detail/Extra"}}},
      {"type": "widgets.Animator", "fields": {"events": [
        {"state": "BattleResult", "time": 0.1, "function": "OnAnmShowStars"},
        {"state": "BattleResult", "time": 0.1, "function": "OnAnmShowGainGold"},
        {"state": "BattleResult", "time": 0.2, "function": "OnAnmShowGainExp"}]}}], "children": [)" +
                          EndNode("Stars", "", true, EndStar(1) + ", " + EndStar(2) + ", " + EndStar(3)) + ", " +
                          EndNode("Detail", "", true,
                                  EndNode("Time", kEndLabel) + ", " + EndNode("GoldPic", kEndSprite) + ", " +
                                      EndNode("Gold", kEndLabel) + ", " + EndNode("ExpPic", kEndSprite) + ", " +
                                      EndNode("Exp", kEndLabel) + ", " + EndNode("First") + ", " + EndNode("Extra")) +
                          ", " +
                          EndNode("Award", "", true,
                                  EndNode("List", EndList("Award/List"), true,
                                          EndNode("Cell", R"({"type": "UIItemButton", "fields": {"sPressEvent": "InvokePressItem"}})", false))) +
                          ", " + EndBack("OnBattleExit") + "]}";
  const std::string fail = R"({"name": "UIBattleResultFail", "layer": 5, "components": [
      {"type": "UIBattleResultFail", "fields": {"btnBack": {"ref": "Back"}, "picRole": {"ref": "Role"}, "txtTip": {"ref": "Tip"},
        "uilstRoles": {"ref": "Roles"}, "grRoles": {"ref": "Roles"}}}], "children": [)" +
                           EndNode("Role", kEndSprite) + ", " + EndNode("Tip", kEndLabel) + ", " +
                           EndNode("Roles", EndList("Roles"), true,
                                   EndNode("Cell", R"({"type": "UIBattleResultRewardItem", "fields": {
                                       "recommd": {"ref": "Roles/Cell/Mark"}, "picIcon": {"ref": "Roles/Cell/Icon"},
                                       "txtName": {"ref": "Roles/Cell/Name"}}})",
                                           false,
                                           EndNode("Mark", kEndSprite) + ", " + EndNode("Icon", kEndSprite) + ", " +
                                               EndNode("Name", kEndLabel))) +
                           ", " + EndBack("OnBattleExit") + "]}";
  const std::string plain = R"({"name": "UIBattleResult", "layer": 5, "components": [{"type": "UIBattleWin",
      "fields": {"btnBack": {"ref": "Back"}}}], "children": [)" + EndBack("OnBattleExit") + "]}";
  return {{"UIBattlePVEWin", pve}, {"UIBattleResultFail", fail}, {"UIBattleResult", plain}, {"UIBattleTowerFail", fail}};
}

const char* kPauseTemplate = R"({"name": "UIBattlePause", "layer": 5, "components": [
    {"type": "UIBattlePause", "fields": {"txtSceneNum": {"ref": "Num"}, "txtChap": {"ref": "Chap"}}}], "children": [
    {"name": "Num", "layer": 5, "components": [{"type": "widgets.Label"}]},
    {"name": "Chap", "layer": 5, "components": [{"type": "widgets.Label"}]},
    {"name": "Exit", "layer": 5, "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnExit"}}]},
    {"name": "Cancel", "layer": 5, "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnCancel"}}]}]})";

const char* kReliveTemplate = R"({"name": "UIBattleRelive", "layer": 5, "components": [
    {"type": "UIBattleRelive", "fields": {"tggSel": {"ref": "Sel"}, "tgAtt": {"ref": "Sel/Att"}, "tgDef": {"ref": "Sel/Def"},
      "tgHP": {"ref": "Sel/HP"}, "txtCost": {"ref": "Cost"}, "txtCountDown": {"ref": "Count"}, "txtRemainTimes": {"ref": "Remain"}}}],
  "children": [
    {"name": "Sel", "layer": 5, "components": [{"type": "UIToggleGroup"}], "children": [
      {"name": "Att", "layer": 5, "components": [{"type": "widgets.Toggle"}]},
      {"name": "Def", "layer": 5, "components": [{"type": "widgets.Toggle"}]},
      {"name": "HP", "layer": 5, "components": [{"type": "widgets.Toggle"}]}]},
    {"name": "Cost", "layer": 5, "components": [{"type": "widgets.Label"}]},
    {"name": "Count", "layer": 5, "components": [{"type": "widgets.Label"}]},
    {"name": "Remain", "layer": 5, "components": [{"type": "widgets.Label"}]},
    {"name": "Buy", "layer": 5, "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnBuy"}}]}]})";

std::string TimedReliveTemplate(const std::string& name) {
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [{"type": ")" + name + R"(", "fields": {
      "txtCost": {"ref": "Cost"}, "txtCountDown": {"ref": "Count"}}}], "children": [
      {"name": "Cost", "layer": 5, "components": [{"type": "widgets.Label"}]},
      {"name": "Count", "layer": 5, "components": [{"type": "widgets.Label"}]}]})";
}

class BattleEndTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    // A lost level slows the fight's time down for a while; an earlier test's must not last.
    CamSlowMotionMgr::Instance().Reset();
    h.WriteTemplateBundle("UIBattleResult", ResultTemplates());
    h.WriteTemplateBundle("UIBattlePause", {{"UIBattlePause", kPauseTemplate}});
    h.WriteTemplateBundle("UIBattleRelive", {{"UIBattleRelive", kReliveTemplate}});
    for (const char* n : {"UIBattleReliveWorldBoss", "UIBattleReliveBreakThrough"})
      h.WriteTemplateBundle(n, {{n, TimedReliveTemplate(n)}});
    // The own HP panel alone of the HUD's widgets: the end hides it, and a defeat reads it.
    h.WriteTemplateBundle("UIBattleComponents", {{"UISelfPlayerHP", R"({"name": "UISelfPlayerHP", "layer": 5,
        "components": [{"type": "UISelfPlayerHP"}]})"}});
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="104"><Logic type="AC" ValueConst="10" /></Ustate>
      <Ustate id="105"><Logic type="DC" ValueConst="10" /></Ustate>
      <Ustate id="106"><Logic type="AC" ValueConst="1" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().SetConfigText("BattleResultFail",
                                        "1\t1\ta/i1\tSkills\t3\ta/i2\tForge\t15\ta/i3\tGems\n"
                                        "20\t17\ta/d\tDungeon\t0\t\t\t21\ta/w\tWeapon\n"
                                        "40\t18\ta/x\tArtifact\t1\ta/y\tSkills\t3\ta/z\tForge\n");
    BattleResultFailConf::DestroyInstance();
    GameLang::SetText(139, "Stage {0}");
    GameLang::SetText(149, "{0} relives left");
    GameLang::SetText(1243, "The link dropped");
    ScriptMgr::Instance().ScriptDoString(R"(
      enterCalls = {}
      UILobbyEnterProc = {}
      function UILobbyEnterProc.SetEnterProc(a, b) enterCalls[#enterCalls + 1] = tostring(a) .. "|" .. tostring(b) end
      function UILobbyEnterProc.EnterLobby() enterCalls[#enterCalls + 1] = "enter" end
      function EnterCallsText() return table.concat(enterCalls, ",") end)");
  }
  void TearDown() override {
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    ConfigMgr::Instance().RemoveConfigText("BattleResultFail");
    BattleResultFailConf::DestroyInstance();
    AIFightTest::TearDown();
  }

  // The fight, with the result rows of its category and the items the result names, as the
  // server delivers them.
  void EnterWithResultRows(const std::string& resPass = "UIBattlePVEWin", const std::string& resFail = "UIBattleTowerFail",
                           int32_t baseExp = 4000) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kWide) row.set_exp(baseExp);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    EnterFight();
    Config::SceneAttr attr;
    auto* row = attr.add_item();
    row->set_cate(10);
    row->set_res_pass(resPass);
    row->set_res_fail(resFail);
    Config::ItemBase items;
    itemtest::BaseRow(items, kGold, "Gold", 1, 0);
    itemtest::BaseRow(items, kExp, "Exp", 1, 0);
    itemtest::BaseRow(items, kCleaver, "Cleaver", 3, 0);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}, {220, &items}}));
    Sync();
  }

  // Three relives at most (counter 2501), at 10, 20 and 30.
  void DeliverRelives() {
    Config::CounterBase base;
    auto* limit = base.add_item();
    limit->set_idx(UIBattleRelive::COUNTER_TIMES_RELIVE);
    limit->set_val(3);
    Config::CounterInc inc;
    for (auto [times, cost] : {std::pair{0, 10}, {1, 20}, {2, 30}}) {
      auto* r = inc.add_item();
      r->set_counter(UIBattleRelive::COUNTER_TIMES_RELIVE);
      r->set_times(times);
      r->set_cost_num(cost);
    }
    Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}, {903, &inc}}));
  }

  // A level result of a status with its star count and rewards (id, idx, stack).
  void SendResult(int32_t status, int32_t stars, std::vector<std::tuple<int64_t, int32_t, int32_t>> rewards = {}) {
    Msg::PassLevel::Res res;
    res.set_status(status);
    if (stars >= 0) {
      res.mutable_level()->set_scene(kWide);
      res.mutable_level()->set_star(stars);
    }
    for (auto [id, idx, stack] : rewards) {
      Def::Item* r = res.add_reward();
      r->set_id(id);
      r->set_idx(idx);
      r->set_role(kHero);
      r->set_stack(stack);
    }
    // Frames of 1/40 s until the battle has taken the result, so that timings count from it.
    Battle* b = Battle::Cur();
    const uint64_t before = b ? b->nWon + b->nLost : 0;
    Send("Msg.PassLevel.Res", res);
    ASSERT_TRUE(PumpUntil([&] { return Battle::Cur() && Battle::Cur()->nWon + Battle::Cur()->nLost > before; }, kFrame));
  }

  UIBattle* HUD() {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  }
  template <class F>
  F* Form() {
    UIBattle* ui = HUD();
    return ui ? ui->gameObject()->GetComponentInChildren<F>(true) : nullptr;
  }
  // What the town's entry procedure was told, "a|b" per call.
  lua::LuaValue EnterCalls() {
    lua::LuaValue ret;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptStaticCall("EnterCallsText", {}, ret));
    return ret;
  }
};

// Status 3: nothing before the HUD's 2 s; then the category's form, its stars lit 0.18 s
// apart, the gold counted 5 a frame at 40 frames a second (the minimum rate wins) and the
// experience 200 a frame; only the item that is neither gold nor experience is revealed,
// and the leave button 0.2 s after it leaves for the town.
TEST_F(BattleEndTest, AWonLevelOpensTheCategorysFormAfterTheDelayAndStagesItsStarsAndGains) {
  EnterWithResultRows();
  SendResult(3, 2, {{7001, kGold, 20}, {7002, kExp, 4000}, {7003, kCleaver, 1}});
  ASSERT_TRUE(Logged("UIBattle.DisplayWin 3"));
  float t = 0;
  while (t < 1.97f) {
    Frames(1, kFrame);
    t += kFrame;
    ASSERT_EQ(Form<UIBattlePVEWin>(), nullptr) << t;
  }
  ASSERT_TRUE(PumpUntil([&] { return Form<UIBattlePVEWin>() != nullptr; }, kFrame));
  UIBattlePVEWin* w = Form<UIBattlePVEWin>();
  EXPECT_EQ(HUD()->mUIWin.Get(), w);
  EXPECT_EQ(w->mBattleRes.status(), 3);
  EXPECT_EQ(w->cnItemGain.GetItemNum(kGold), 20);
  EXPECT_TRUE(Logged("hud: result form UIBattlePVEWin"));
  ASSERT_EQ(w->arStarEff.size(), 3u);

  std::vector<float> lit;  // when each star turned on
  std::vector<std::string> gold, exp;
  float now = 0, detail = -1, back = -1;
  for (int f = 0; f < 200 && (back < 0 || detail < 0); ++f) {
    Frames(1, kFrame);
    now += kFrame;
    for (size_t i = lit.size(); i < 3; ++i)
      if (w->arStarEff[i]->picStar->spriteName() == "star") lit.push_back(now);
    if (detail < 0 && w->plDetail->activeSelf()) detail = now;
    const std::string g = w->txtAwardGold->text(), e = w->txtAwardExp->text();
    if (!g.empty() && (gold.empty() || gold.back() != g)) gold.push_back(g);
    if (!e.empty() && (exp.empty() || exp.back() != e)) exp.push_back(e);
    if (back < 0 && w->btnBack->gameObject()->activeSelf()) back = now;
  }
  ASSERT_EQ(lit.size(), 2u) << "two of three stars";
  // A lit star's animation plays the first effect spawner below it.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(w->arStarEff[i]->gameObject()->GetComponentInChildren<UIEffectObjSpawn>(true)->gameObject()->activeSelf(), i < 2) << i;
  EXPECT_NEAR(lit[1] - lit[0], 0.18f, kFrame + 1e-4f);
  EXPECT_EQ(w->arStarEff[2]->picStar->spriteName(), "star_no");
  EXPECT_NEAR(detail - lit[1], 0.18f + 0.5f, 2 * kFrame + 1e-4f);
  EXPECT_EQ(gold, (std::vector<std::string>{"+5", "+10", "+15", "+20"}));
  ASSERT_EQ(exp.size(), 20u) << testing::PrintToString(exp);
  EXPECT_EQ(exp.front(), "+200");
  EXPECT_EQ(exp.back(), "+4000");
  EXPECT_EQ(w->txtTotalTime->text().find(" : "), 2u);
  UIList* cells = w->uilstAwardItem.Get();
  ASSERT_EQ(cells->ActiveCount(), 1);
  auto* cell = dynamic_cast<UIItemButton*>(cells->At(0));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->mItem, nullptr);
  EXPECT_EQ(cell->mItem->src.idx(), kCleaver);
  EXPECT_EQ(cell->goEvent.Get(), w->gameObject());
  ASSERT_GT(back, 0);

  // A later result reaches the same form, without loading another.
  SendResult(10, 3);
  Frames(120, kFrame);
  EXPECT_EQ(Form<UIBattlePVEWin>(), w);
  EXPECT_EQ(w->mBattleRes.status(), 10);

  ResetWait();
  widgets::Click(w->btnBack->gameObject());
  EXPECT_TRUE(WaitShown());
}

// Results that arrive while the win form waits to open (the world boss sends its level result
// and award mails so) are handed to the one form the fight end opens, in their order.
TEST_F(BattleEndTest, ResultsInsideTheWinDelayReachTheOneFormTheFightEndOpens) {
  EnterWithResultRows();
  SendResult(3, 2, {{7001, kGold, 20}});
  Frames(40, kFrame);  // one second of the two
  ASSERT_EQ(Form<UIBattlePVEWin>(), nullptr);
  SendResult(10, 3);
  ASSERT_TRUE(PumpUntil([&] { return Form<UIBattlePVEWin>() != nullptr; }, kFrame));
  Frames(120, kFrame);
  const auto forms = HUD()->gameObject()->GetComponentsInChildren<UIBattleWin>(true);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(HUD()->mUIWin.Get(), forms[0]);
  EXPECT_EQ(forms[0]->mBattleRes.status(), 10) << "the later result reached the form";
}

// A fight's HUD answers its own fight only while that fight is current. On the way to the
// next fight the old HUD may outlive its fight by some frames (the fight is freed on the next
// step, the HUD with its scene): in each of those frames it answers none and its chat and
// start paths read no fight; the new HUD answers the new fight.
TEST_F(BattleEndTest, AFightsHUDNeverAnswersAFightThatIsNoLongerCurrent) {
  EnterWithResultRows();
  const engine::Handle<UIBattle> first = HUD();
  ASSERT_NE(first.Get(), nullptr);
  EXPECT_EQ(first->GetBattle(), Battle::Cur());
  const uint64_t firstFight = Battle::Cur()->ModeSerial();
  Msg::ChangeScene::Res next;
  next.set_role_id(kHero);
  next.set_scene_id(kNarrow);
  next.set_dsid(9002);
  Send("Msg.ChangeScene.Res", next);
  ASSERT_TRUE(PumpUntil([&] {
    const Battle* cur = Battle::Cur();
    const bool moved = cur && cur->ModeSerial() != firstFight;
    if (UIBattle* old = first.Get(); old && moved) {
      EXPECT_EQ(old->GetBattle(), nullptr);
      old->OnChatUpdate(7, kHero + 1, "late");
      old->OnBattleStartOK();
    }
    return moved && HUD() && HUD() != first.Get() && !first.Get();
  }));
  EXPECT_EQ(HUD()->GetBattle(), Battle::Cur());
}

// A gained item's cell: a click hands the item to the HUD's script view as kind 5, a press
// shows the small tip at the cell and the release hides it.
TEST_F(BattleEndTest, AGainedCellShowsItsItemInTheHUDsViewAndItsTipWhilePressed) {
  h.WriteTemplateBundle("UIBattleUpdate", {{"UIBattleUpdate", R"({"name": "UIBattleUpdate", "layer": 5,
      "components": [{"type": "UILuaNode", "fields": {"sClassName": "UIBattleUpdate"}}]})"}});
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    itemLog = ''
    UIBattleUpdate = {}
    function UIBattleUpdate.new(node) return {mt = UIBattleUpdate} end
    function UIBattleUpdate:InvokeViewItem(itm, tr, kind)
      itemLog = itemLog .. string.format('view:%s:%s:%s;', itm ~= nil, tr ~= nil, kind)
    end
    HudProbe = {}
    function HudProbe.new(node) return {mt = HudProbe} end
    function HudProbe:ShowItemMiniInfo(itm, tr) itemLog = itemLog .. string.format('tip:%s:%s;', itm ~= nil, tr ~= nil) end
    function HudProbe:HideMiniInfo() itemLog = itemLog .. 'hide;' end)"));
  // The notice layer with its script side, which shows the tips.
  if (engine::GameObject* hud = HUDInfo::Instance().goUIInfo.Get()) eng->DestroyImmediate(hud);
  HUDInfo::Instance().OnUIDestroy();
  eng->resources().RegisterTemplate("Prefab/GUI/UIHudMsg", engine::Template::FromJson(R"({"name": "Hud", "components": [
      {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Line"}, "trListParent": {"ref": ""}}},
      {"type": "UILuaNode", "fields": {"sClassName": "HudProbe"}}],
    "children": [{"name": "Line", "components": [{"type": "widgets.Label"}]}]})", nullptr));
  EnterWithResultRows();
  SendResult(3, 2, {{7003, kCleaver, 1}});
  UIBattlePVEWin* w = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    w = Form<UIBattlePVEWin>();
    return w && w->uilstAwardItem->ActiveCount() == 1;
  }, kFrame));
  auto* cell = dynamic_cast<UIItemButton*>(w->uilstAwardItem->At(0));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->mItem, nullptr);
  widgets::Click(cell->gameObject());
  widgets::Press(cell->gameObject(), true);
  widgets::Press(cell->gameObject(), false);
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("itemLog").ToString(), "view:true:true:5;tip:true:true;hide;");
}

// A first clear that gains more experience than the level's base counts to the base, marks
// the first pass, waits 0.3 s twice, then counts on with the whole gain as the total.
TEST_F(BattleEndTest, AFirstClearCountsToTheBaseExperienceThenMarksTheFirstPassAndCountsOn) {
  EnterWithResultRows("UIBattlePVEWin", "UIBattleTowerFail", 100);
  ASSERT_TRUE(Battle_PVE::Cur()->bFirstTimeForCurPVE);
  SendResult(3, 3, {{7002, kExp, 150}});
  ASSERT_TRUE(PumpUntil([&] { return Form<UIBattlePVEWin>() != nullptr; }, kFrame));
  UIBattlePVEWin* w = Form<UIBattlePVEWin>();
  Frames(1, kFrame);  // its start step hides the leave button
  std::vector<std::string> exp;
  float now = 0, first = -1, extra = -1;
  for (int f = 0; f < 200 && !w->btnBack->gameObject()->activeSelf(); ++f) {
    Frames(1, kFrame);
    now += kFrame;
    const std::string e = w->txtAwardExp->text();
    if (!e.empty() && (exp.empty() || exp.back() != e)) exp.push_back(e);
    if (first < 0 && w->goFirstPass->activeSelf()) first = now;
    if (extra < 0 && w->goFirstPassExtraExp->activeSelf()) extra = now;
  }
  ASSERT_GE(exp.size(), 21u);
  EXPECT_EQ(exp[0], "+5");
  EXPECT_EQ(exp[19], "+100");
  EXPECT_EQ(exp[20], "+108") << "8 a frame: the whole 150 in 0.5 s";
  EXPECT_EQ(exp.back(), "+150");
  ASSERT_GT(first, 0);
  EXPECT_NEAR(extra - first, 0.6f, 2 * kFrame + 1e-4f);  // each wait ends on a frame
  EXPECT_TRUE(w->btnBack->gameObject()->activeSelf()) << "no item: the leave button right after the count";
}

// Which form a result opens: defeats are 0, 12 and 13; a category without its row falls back
// to the plain forms (and reads the advice table again for a defeat).
TEST_F(BattleEndTest, TheStatusAndTheCategoryRowChooseTheForm) {
  struct Case {
    int32_t status;
    bool row;
    bool win;
  };
  const Case cases[] = {{13, true, false}, {14, true, true}, {15, true, true}, {0, true, false}, {10, false, true}, {12, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << (c.row ? " with" : " without") << " a row");
    if (c.row) EnterWithResultRows("UIBattleResult", "UIBattleTowerFail");
    else EnterFight();
    SendResult(c.status, -1);
    Frames(120, kFrame);
    if (c.win) {
      ASSERT_NE(HUD()->mUIWin.Get(), nullptr);
      EXPECT_EQ(HUD()->mUIWin->gameObject()->name(), "UIBattleResult");
      EXPECT_EQ(Form<UIBattleResultFail>(), nullptr);
    } else {
      ASSERT_NE(Form<UIBattleResultFail>(), nullptr);
      EXPECT_EQ(Form<UIBattleResultFail>()->gameObject()->name(), c.row ? "UIBattleTowerFail" : "UIBattleResultFail");
      EXPECT_EQ(HUD()->mUIWin.Get(), nullptr);
    }
    EXPECT_FALSE(HUD()->SelfHP->gameObject()->activeSelf()) << "the fighting widgets go";
    TearDown();
    SetUp();
  }
}

// A defeat while the role still lives opens after one frame, one after its death after 1 s;
// the advice row is the last one at most the role's level, an id of 0 hides its entry, and
// an entry's click names the feature in town and leaves the battle.
TEST_F(BattleEndTest, TheDefeatFormComesAtOnceWhileAliveAndPicksItsAdviceByLevel) {
  EnterWithResultRows();
  me()->mRoleInfo.set_lvl(25);
  SendResult(12, -1);
  Frames(2, kFrame);
  UIBattleResultFail* fail = Form<UIBattleResultFail>();
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->BattleRe.rank, 20);
  UIList* l = fail->uilstRoles.Get();
  ASSERT_EQ(l->ActiveCount(), 3);
  auto entry = [&](int i) { return dynamic_cast<UIBattleResultRewardItem*>(l->At(i)); };
  EXPECT_TRUE(entry(0)->gameObject()->activeSelf());
  EXPECT_FALSE(entry(1)->gameObject()->activeSelf());
  EXPECT_TRUE(entry(2)->gameObject()->activeSelf());
  EXPECT_EQ(entry(0)->txtName->text(), "Dungeon");
  EXPECT_EQ(entry(2)->taskId, 21);
  EXPECT_TRUE(entry(0)->recommd->gameObject()->activeSelf());
  EXPECT_FALSE(entry(2)->recommd->gameObject()->activeSelf());
  EXPECT_EQ(fail->picRole->spriteName(), std::to_string(me()->mRoleInfo.cls()) + "Result");
  EXPECT_FALSE(fail->btnBack->gameObject()->activeSelf());
  widgets::SendMessage(fail->gameObject(), "OnAnmDone");
  EXPECT_TRUE(fail->btnBack->gameObject()->activeSelf());

  ResetWait();
  widgets::SendMessage(entry(0)->gameObject(), "OnClickHandler");
  EXPECT_EQ(EnterCalls(), lua::LuaValue(std::string("dungeon|")));
  EXPECT_TRUE(WaitShown()) << "leaving the battle";
}

TEST_F(BattleEndTest, ADefeatByDeathWaitsASecondAndAnUnknownAdviceIdCallsWithoutArguments) {
  EnterWithResultRows();
  hero->mPlayerAttr->SetHP(0);
  SendResult(12, -1);
  Frames(36, kFrame);
  EXPECT_EQ(Form<UIBattleResultFail>(), nullptr);
  // The death slows the fight's time down, and the wait is of fight time.
  ASSERT_TRUE(PumpUntil([&] { return Form<UIBattleResultFail>() != nullptr; }, kFrame));
  UIBattleResultFail* fail = Form<UIBattleResultFail>();
  EXPECT_EQ(fail->BattleRe.rank, 0) << "a level-0 role gets no row";
  auto* entry = dynamic_cast<UIBattleResultRewardItem*>(fail->uilstRoles->At(0));
  ASSERT_NE(entry, nullptr);
  entry->owner = fail;
  entry->taskId = 2;
  ResetWait();
  entry->OnClickHandler();
  EXPECT_EQ(EnterCalls(), lua::LuaValue(std::string("nil|nil")));
  EXPECT_TRUE(WaitShown());
}

// Leaving a duel of category 21 through the pause form counts as its defeat (101, then 102,
// both 0) and puts the player's button layout back; going on resumes a paused fight.
TEST_F(BattleEndTest, ThePauseFormLeavesADuelAsALossAndRestoresTheButtonLayout) {
  EnterWithResultRows();
  Battle* b = Battle::Cur();
  UIBattle* ui = HUD();
  ui->OnBtnExitBattle();
  UIBattlePause* pause = ui->mUIPause.Get();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_TRUE(b->bPauseEverything);
  EXPECT_EQ(pause->txtSceneNum->text(), "Stage 1");  // one category-10 scene before this one
  widgets::Click(pause->gameObject()->transform()->Find("Cancel")->gameObject());
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_FALSE(b->bPauseEverything);

  // The same fight as a duel of category 21 that may not pause.
  b->GetScene()->mSceneConf.set_cate(21);
  b->bAllowPause = false;
  engine::Engine::Current()->prefs().SetInt("BattleBtnModel", 2);
  Battle_Duel::oldModel = 1;
  Sync();
  client().OnKeyBack();  // the device's back key
  ASSERT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_FALSE(b->bPauseEverything) << "the fight goes on under the form";
  widgets::Click(pause->gameObject()->transform()->Find("Exit")->gameObject());
  const auto sent = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].evt(), 101);
  EXPECT_EQ(sent[0].arg_a(), 0);
  EXPECT_EQ(sent[1].evt(), 102);
  EXPECT_EQ(sent[1].arg_a(), 0);
  EXPECT_EQ(engine::Engine::Current()->prefs().GetInt("BattleBtnModel", 0), 1);
  EXPECT_FALSE(pause->gameObject()->activeSelf());
}

// A relive with the defence bonus adds unit state 105, fills HP and reborns the role; a
// choice outside 1 to 3 gives the level up.
TEST_F(BattleEndTest, APVEReliveAddsItsBonusStateAndFillsHP) {
  EnterWithResultRows();
  hero->mPlayerAttr->SetHP(0);
  HUD()->cbUIRelive(2);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 1000);
  // Reborn, or stand-up where the character has no reborn state.
  const int st = hero->mStateMgr->GetCurState();
  EXPECT_TRUE(st == int(ePlayerState::reborn) || st == int(ePlayerState::standup)) << st;
  ASSERT_NE(hero->mUstateMgr->Find(105), nullptr);
  EXPECT_EQ(hero->mUstateMgr->Find(104), nullptr);
  Sync();
  HUD()->cbUIRelive(0);
  const auto sent = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].evt(), 102);
  EXPECT_EQ(sent[0].arg_a(), 0);
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::end);
}

// The relive dialog: three relives at most, two bought: one left at the price of the third;
// buying raises counter 2501 to 3, and its update brings the role back with the picked boost.
// With all three bought the dialog does not stay: the role goes back to the town.
TEST_F(BattleEndTest, TheReliveDialogBuysThroughTheCounterAndItsUpdateBringsTheRoleBack) {
  EnterWithResultRows();
  DeliverRelives();
  auto counter = [&](int32_t num) {
    Msg::SetCounter::Res res;
    Def::Counter* c = res.mutable_counter();
    c->set_role(kHero);
    c->set_type(UIBattleRelive::COUNTER_TIMES_RELIVE);
    c->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
  };
  counter(2);
  hero->mPlayerAttr->SetHP(0);
  HUD()->InvokeUIRelive();
  UIBattleRelive* dlg = HUD()->mUIRelive.Get();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->gameObject()->activeSelf());
  EXPECT_EQ(dlg->txtRemainTimes->text(), "1 relives left");
  EXPECT_EQ(dlg->txtCost->text(), "30");
  EXPECT_EQ(dlg->Choice(), 1);
  dlg->tggSel->SetSelection(dlg->tgDef.Get(), false);
  widgets::Click(dlg->gameObject()->transform()->Find("Buy")->gameObject());
  EXPECT_TRUE(WaitShown());
  const auto asked = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type(), 2501);
  EXPECT_EQ(asked[0].num(), 3);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 0) << "nothing before the server's answer";
  counter(3);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 1000);
  const int st = hero->mStateMgr->GetCurState();
  EXPECT_TRUE(st == int(ePlayerState::reborn) || st == int(ePlayerState::standup)) << st;
  ASSERT_NE(hero->mUstateMgr->Find(105), nullptr) << "the defence boost";
  EXPECT_FALSE(dlg->gameObject()->activeSelf());

  // Nothing left: the dialog sends the role back to the town at once.
  hero->mPlayerAttr->SetHP(0);
  HUD()->InvokeUIRelive();
  const auto names = Names(Sync());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.SetCounter.Req"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.ChangeScene.Req"), 1) << "back to the town";
}

// In a team fight the dialog counts 10 s down while nobody is alive and then leaves for the
// town once; the count-down stops there rather than leaving again every second.
TEST_F(BattleEndTest, TheReliveCountDownLeavesForTheTownOnce) {
  EnterWithResultRows();
  DeliverRelives();
  Sync();
  Battle::Cur()->GetScene()->mSceneConf.set_cate(50);
  hero->mPlayerAttr->SetHP(0);
  HUD()->InvokeUIRelive();
  UIBattleRelive* dlg = HUD()->mUIRelive.Get();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->gameObject()->activeSelf());
  const auto leaves = [&] {
    const auto names = Names(Sync());
    return std::count(names.begin(), names.end(), "Msg.ChangeScene.Req");
  };
  ASSERT_TRUE(PumpUntil([&] { return dlg->nCountDown < UIBattleRelive::kCountDownSeconds; }));
  Frames(85, 0.1f);  // half a second off each tick
  EXPECT_EQ(dlg->nCountDown, 1);
  EXPECT_EQ(leaves(), 0) << "not before the tenth second";
  Frames(10, 0.1f);
  EXPECT_EQ(leaves(), 1) << "back to the town";
  Frames(5 * 10, 0.1f);
  EXPECT_EQ(leaves(), 0) << "and only once";
}

// The world-boss dialog counts 15 s down, showing 14 at once, and revives for free 14 s later;
// buying sends the counter with 0 and revives on its update. The break-through dialog starts
// from the client setting.
TEST_F(BattleEndTest, TheTimedReliveDialogsReviveWhenTheirCountDownEndsOrTheCounterComes) {
  EnterWithResultRows();
  GameLang::SetText(154, "s to revive");
  // Hurt, not dead: a death would slow the fight's time down.
  hero->mPlayerAttr->SetHP(500);
  HUD()->InvokeUIReliveWorldBoss();
  UIBattleReliveWorldBoss* boss = HUD()->mUIReliveWorldBoss.Get();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->txtCountDown->text(), "14s to revive");
  EXPECT_EQ(boss->txtCost->text(), "1") << "no price row";
  Frames(13 * 50 + 1, 0.02f);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 500);
  EXPECT_EQ(boss->txtCountDown->text(), "1s to revive");
  Frames(50, 0.02f);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 1000);
  EXPECT_FALSE(boss->gameObject()->activeSelf());

  hero->mPlayerAttr->SetHP(500);
  Sync();
  HUD()->InvokeUIRelivePveBreakThrough();
  UIBattleReliveBreakThrough* bt = HUD()->mUIReliveBreakThrough.Get();
  ASSERT_NE(bt, nullptr);
  EXPECT_EQ(bt->nCountDown, ClientSettings::Instance().nWorldBossPlayerReborn - 1);
  widgets::SendMessage(bt->gameObject(), "OnBuy");
  const auto asked = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type(), UIBattleReliveBreakThrough::COUNTER_TIMES_RELIVE_BREAKTHROUGH);
  EXPECT_EQ(asked[0].num(), 0);
  Msg::SetCounter::Res res;
  res.mutable_counter()->set_role(kHero);
  res.mutable_counter()->set_type(UIBattleReliveBreakThrough::COUNTER_TIMES_RELIVE_BREAKTHROUGH);
  res.mutable_counter()->set_num(1);
  Send("Msg.SetCounter.Res", res);
  Sync();
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 1000);
  EXPECT_FALSE(bt->gameObject()->activeSelf());
}

// A dropped link that cannot reconnect asks with an OK box, whose answer returns to login.
TEST_F(BattleEndTest, ADroppedLinkThatCannotReconnectAsksThenReturnsToLogin) {
  EnterWithResultRows();
  auto can = UIBattle::fnCanReconnect;
  UIBattle::fnCanReconnect = [] { return false; };
  HUD()->ShowDisconnect();
  UIBattle::fnCanReconnect = can;
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(BoxMsg()->txt, "The link dropped");
  EXPECT_EQ(BoxMsg()->title, "Error");
  EXPECT_EQ(BoxStyle(), UIMessageBox::OPSTYLE_OK);
}

// The count-up step and the pass time, at their edges.
TEST(BattleEndRules, CountUpStepsAndPassTimes) {
  struct Step {
    int32_t total;
    float dt;
    int32_t want;
  };
  for (const Step& s : {Step{20, 0.025f, 5}, Step{4000, 0.025f, 200}, Step{0, 0.025f, 5}, Step{100, 0.0125f, 2}})
    EXPECT_EQ(UIBattlePVEWin::CountStep(s.total, 0.5f, 200, s.dt), s.want) << s.total << " at " << s.dt;
  EXPECT_EQ(UIBattlePVEWin::CountStep(30, 0, 0, 0.02f), 30) << "no duration: at once";
  for (auto [sec, text] : {std::pair{59.6f, "01 : 00"}, std::pair{3725.0f, "62 : 05"}, std::pair{6000.0f, "100 : 00"},
                           std::pair{-3.0f, "00 : 00"}})
    EXPECT_EQ(UIBattlePVEWin::PassTimeText(sec), text) << sec;
}

// The result forms' templates, mutated: a bad one is refused or shows what it can, and the
// fight's HUD stays.
TEST_F(BattleEndTest, MutatedResultTemplatesNeverBreakTheFight) {
  EnterWithResultRows();
  std::mt19937 rng(3102);
  const auto all = ResultTemplates();
  engine::Engine& eng = *engine::Engine::Current();
  Msg::PassLevel::Res res;
  res.set_status(3);
  res.mutable_level()->set_star(3);
  ItemContainer gains;
  gains.AppendItem(Item::CreateTempItem(kGold, 50), false);
  gains.AppendItem(Item::CreateTempItem(kCleaver, 1), false);
  int made = 0;
  for (int round = 0; round < 200; ++round)
    for (const char* name : {"UIBattlePVEWin", "UIBattleResultFail"}) {
      auto t = engine::Template::FromJson(testsupport::Mutate(all.at(name), rng), nullptr);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(eng, t, HUD()->transform());
      if (!go) continue;
      ++made;
      if (auto* w = go->GetComponent<UIBattleWin>()) w->ShowResult(res, gains);
      if (auto* f = go->GetComponent<UIBattleResultFail>()) f->ShowResult(res, gains);
      for (const char* m : {"OnAnmShowStars", "OnAnmShowGainGold", "OnAnmShowGainExp", "OnAnmResultSmash", "OnAnmDone"})
        widgets::SendMessage(go, m);
      Frames(3, 0.2f);
      eng.DestroyImmediate(go);
    }
  EXPECT_GT(made, 0);
  EXPECT_NE(HUD(), nullptr);
}

}  // namespace
}  // namespace clienttest
