// The defeat forms of the fight types and the secret room's buff selection in the running
// client, with the result templates as the build packs them: the category's res_fail picks
// the form and its advice, the delayed panels and leave buttons, the tower and lord-tower
// retries, the arena place, the domination and guild-war gains, the blessing pages and what
// going on sends, and a relive declined in a single-player level.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "Msg/ChangeScene.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "battle/Battle_PVE.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleDefeatForms.h"
#include "battle/UIBattleRelive.h"
#include "battle/UIBattleResultParts.h"
#include "battle/UISelectBuff.h"
#include "combat/UstateConfig.h"
#include "data/GameLang.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/CamSlowMotionMgr.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

constexpr int32_t kDefeatGold = 501001, kDefeatCleaver = 101002;
constexpr float kDefeatFrame = 0.025f;
constexpr int32_t kBabelCurrent = 9002, kLordTowerCurrent = 2161;

// The result and relive bundles as the build packs them from data-src/ui/bundles.
void ShipResultBundles(const std::filesystem::path& dataDir) {
  const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
  const std::filesystem::path to = dataDir / "Resources" / "Bundles" / "android";
  std::filesystem::create_directories(to);
  for (const char* b : {"uibattleresult", "uibattlerelive"})
    std::filesystem::copy_file(from / (std::string(b) + ".bytes"), to / (std::string(b) + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
}

class DefeatFormsTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    CamSlowMotionMgr::Instance().Reset();
    ShipResultBundles(h.DataDir());
    h.WriteTemplateBundle("UIBattleComponents", {{"UISelfPlayerHP", R"({"name": "UISelfPlayerHP", "layer": 5,
        "components": [{"type": "UISelfPlayerHP"}]})"}});
    ConfigMgr::Instance().SetConfigText("BattleResultFail",
                                        "1\t1\ta/i1\tSkills\t3\ta/i2\tForge\t15\ta/i3\tGems\n"
                                        "20\t17\ta/d\tDungeon\t0\t\t\t21\ta/w\tWeapon\n");
    BattleResultFailConf::DestroyInstance();
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="104"><Logic type="ACRatio" ValueConst="0.1" /></Ustate>
      <Ustate id="8001"><Logic type="HPMaxRatio" ValueConst="0.2" /></Ustate>
      <Ustate id="8002"><Logic type="ACRatio" ValueConst="0.155" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
    GameLang::SetText(180, "Points +{0}");
    GameLang::SetText(203, "To the floor");
    savedFloors = TowerMgr::Instance().lstPVE;
    savedLordFloors = TowerLordMgr::Instance().lstPVE;
  }
  void TearDown() override {
    TowerMgr::Instance().lstPVE = savedFloors;
    TowerLordMgr::Instance().lstPVE = savedLordFloors;
    TowerMgr::Instance().mapUstateIds.clear();
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    ConfigMgr::Instance().RemoveConfigText("BattleResultFail");
    BattleResultFailConf::DestroyInstance();
    AIFightTest::TearDown();
  }

  // The fight in a scene row of the given category and serial, with the category's result
  // rows and the items results name, as the server delivers them.
  void EnterAs(int32_t cate, int32_t sn, const std::string& resPass, const std::string& resFail) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kWide) {
        row.set_cate(cate);
        row.set_sn(sn);
        row.set_brief("Stage " + std::to_string(sn));
      }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    EnterFight();
    Config::SceneAttr attr;
    auto* row = attr.add_item();
    row->set_cate(cate);
    row->set_res_pass(resPass);
    row->set_res_fail(resFail);
    row->set_relive_type(1);
    Config::ItemBase items;
    itemtest::BaseRow(items, kDefeatGold, "Gold", 1, 0);
    itemtest::BaseRow(items, kDefeatCleaver, "Cleaver", 3, 0);
    // Each case's rows under their own digest: the client keeps a delivered table by it.
    Msg::GetConfig::Res delivery = itemtest::Delivery({{505, &attr}, {220, &items}});
    for (auto& rec : *delivery.mutable_data()) rec.set_md5(resPass + "/" + resFail + "/" + std::to_string(cate));
    Send("Msg.GetConfig.Res", delivery);
    Sync();
  }

  void SendResult(int32_t status, std::vector<std::pair<int32_t, int32_t>> rewards = {}) {
    Msg::PassLevel::Res res;
    res.set_status(status);
    int64_t id = 7000;
    for (auto [idx, stack] : rewards) {
      Def::Item* r = res.add_reward();
      r->set_id(++id);
      r->set_idx(idx);
      r->set_role(kHero);
      r->set_stack(stack);
    }
    Battle* b = Battle::Cur();
    const uint64_t before = b ? b->nWon + b->nLost : 0;
    Send("Msg.PassLevel.Res", res);
    ASSERT_TRUE(PumpUntil([&] { return Battle::Cur() && Battle::Cur()->nWon + Battle::Cur()->nLost > before; }, kDefeatFrame));
  }

  void SetCounter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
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
  template <class F>
  F* WaitForm() {
    EXPECT_TRUE(PumpUntil([&] { return Form<F>() != nullptr; }, kDefeatFrame));
    return Form<F>();
  }
  void ClickChild(engine::Component* form, const std::string& path) {
    engine::Transform* t = form->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    widgets::Click(t->gameObject());
  }
  std::vector<int32_t> ScenesAsked() {
    std::vector<int32_t> out;
    for (const auto& r : RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req")) out.push_back(r.scene_id());
    return out;
  }
  static std::vector<Config::SceneBase::Item> Floors(std::initializer_list<int32_t> ids) {
    std::vector<Config::SceneBase::Item> out;
    for (int32_t id : ids) {
      Config::SceneBase::Item row;
      row.set_idx(id);
      out.push_back(row);
    }
    return out;
  }

  std::vector<Config::SceneBase::Item> savedFloors, savedLordFloors;
};

// Each category's res_fail picks its defeat form, which fills the advice for the role's
// level; the leave button (or the operation panel) shows only after its 1.5 s.
TEST_F(DefeatFormsTest, EachCategorysDefeatFormShowsItsAdviceAndItsButtonsAfterTheirDelay) {
  struct Case {
    const char* form;
    const char* delayed;  // what comes after 1.5 s
  };
  const Case cases[] = {{"UIBattleTowerFail", "OP"},         {"UIBattleLoardTowerFail", "OP"}, {"UIBattleArenaFail", "Back"},
                        {"UIBattleBountyPVEFail", "Back"},   {"UIBattleDungeonFail", "Back"}, {"UIBattleResultFail", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EnterAs(13, 1, "UIBattlePVEWin", c.form);
    me()->mRoleInfo.set_lvl(25);
    SendResult(12);
    UIBattleResultFail* fail = WaitForm<UIBattleResultFail>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->gameObject()->name(), c.form);
    EXPECT_EQ(fail->BattleRe.rank, 20);
    UIList* advice = fail->uilstRoles.Get();
    ASSERT_NE(advice, nullptr);
    ASSERT_EQ(advice->ActiveCount(), 3);
    auto* first = dynamic_cast<UIBattleResultRewardItem*>(advice->At(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->txtName->text(), "Dungeon");
    EXPECT_FALSE(advice->At(1)->gameObject()->activeSelf()) << "an empty suggestion is hidden";
    if (c.delayed) {
      engine::Transform* at = fail->transform()->Find(c.delayed);
      ASSERT_NE(at, nullptr);
      engine::GameObject* later = at->gameObject();
      Frames(int(1.4f / kDefeatFrame), kDefeatFrame);
      EXPECT_FALSE(later->activeInHierarchy()) << "before 1.5 s";
      Frames(int(0.2f / kDefeatFrame), kDefeatFrame);
      EXPECT_TRUE(later->activeInHierarchy()) << "after 1.5 s";
      EXPECT_TRUE(fail->btnBack->gameObject()->activeInHierarchy());
    }
    ResetWait();
    widgets::Click(fail->btnBack->gameObject());
    EXPECT_TRUE(WaitShown()) << "leaving the fight";
    TearDown();
    SetUp();
  }
}

// The advice row is the last one whose rank the role's level reaches: rank 20 from level 20.
TEST_F(DefeatFormsTest, TheAdviceRowIsTheLastOneTheRolesLevelReaches) {
  for (auto [lvl, rank] : {std::pair{19, 1}, {20, 20}}) {
    SCOPED_TRACE(lvl);
    EnterAs(13, 1, "UIBattlePVEWin", "UIBattleResultFail");
    me()->mRoleInfo.set_lvl(lvl);
    SendResult(12);
    UIBattleResultFail* fail = WaitForm<UIBattleResultFail>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->BattleRe.rank, rank);
    TearDown();
    SetUp();
  }
}

// The tower's retry: in a secret room the same room again; in the tower the floor after the
// last one passed (the one just lost), with its wait text; past the last floor nothing. The
// lord tower's form does the same with its own category and floors.
TEST_F(DefeatFormsTest, TheTowerRetriesTheLostFloorOrTheSameRoom) {
  struct Case {
    const char* form;
    int32_t cate;
    int32_t counter;  // the tower's last passed floor
    int32_t passed;
    std::vector<int32_t> asked;
  };
  const Case cases[] = {
      {"UIBattleTowerFail", 54, kBabelCurrent, 0, {kWide}},
      {"UIBattleTowerFail", 13, kBabelCurrent, 501, {502}},
      {"UIBattleTowerFail", 13, kBabelCurrent, 503, {}},
      {"UIBattleLoardTowerFail", 56, kLordTowerCurrent, 0, {kWide}},
      {"UIBattleLoardTowerFail", 54, kLordTowerCurrent, 601, {602}},
      {"UIBattleLoardTowerFail", 13, kBabelCurrent, 501, {601}},  // no lord floor passed: its first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form << " in category " << c.cate << " after " << c.passed);
    EnterAs(c.cate, 1, "UIBattlePVEWin", c.form);
    TowerMgr::Instance().lstPVE = Floors({501, 502, 503});
    TowerLordMgr::Instance().lstPVE = Floors({601, 602});
    if (c.passed) SetCounter(c.counter, c.passed);
    SendResult(12);
    UIBattleTowerFail* fail = WaitForm<UIBattleTowerFail>();
    ASSERT_NE(fail, nullptr);
    Frames(int(1.6f / kDefeatFrame), kDefeatFrame);
    Sync();
    ResetWait();
    ClickChild(fail, "OP/Retry");
    EXPECT_EQ(ScenesAsked(), c.asked);
    if (c.cate != 54 && c.cate != 56 && !c.asked.empty()) {
      EXPECT_EQ(WaitText(), "To the floor");
    }
    TearDown();
    SetUp();
  }
}

// Leaving for the lord tower names it for the town's arrival and leaves the fight.
TEST_F(DefeatFormsTest, TheLordTowerFormLeavesForTheLordTowerInTown) {
  ScriptMgr::Instance().ScriptDoString(R"(
    enterCalls = {}
    UILobbyEnterProc = {}
    function UILobbyEnterProc.SetEnterProc(a, b) enterCalls[#enterCalls + 1] = tostring(a) .. "|" .. tostring(b) end
    function EnterCallsText() return table.concat(enterCalls, ",") end)");
  EnterAs(56, 1, "UIBattlePVEWin", "UIBattleLoardTowerFail");
  SendResult(12);
  auto* fail = WaitForm<UIBattleLoardTowerFail>();
  ASSERT_NE(fail, nullptr);
  Frames(int(1.6f / kDefeatFrame), kDefeatFrame);
  Sync();
  ResetWait();
  ClickChild(fail, "OP/Tower");
  lua::LuaValue calls;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptStaticCall("EnterCallsText", {}, calls));
  EXPECT_EQ(calls, lua::LuaValue(std::string("suzerain_tower|")));
  EXPECT_TRUE(WaitShown());
  const auto names = Names(Sync());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.ChangeScene.Req"), 1) << "back to the town";
}

// A role without an arena record sees "?" as its place.
TEST_F(DefeatFormsTest, AnArenaDefeatWithoutARecordShowsAQuestionMark) {
  EnterAs(13, 1, "UIBattlePVEWin", "UIBattleArenaFail");
  SendResult(12);
  auto* fail = WaitForm<UIBattleArenaFail>();
  ASSERT_NE(fail, nullptr);
  ASSERT_NE(fail->txtCurRank.Get(), nullptr);
  EXPECT_EQ(fail->txtCurRank->text(), "?");
}

// Domination and guild-war defeats outside a duel: the gains listed with "+count" under the
// reward title, or the no-reward mark; a dragon fight never shows that mark, a guild war shows
// its points instead.
TEST_F(DefeatFormsTest, TheGuildWarDefeatListsItsGainsOrItsPoints) {
  struct Case {
    int32_t cate;
    bool gains;
    bool title, noReward, points;
  };
  const Case cases[] = {{13, true, true, false, false}, {13, false, false, true, false},
                        {24, false, false, false, false}, {25, false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.cate << (c.gains ? " with" : " without") << " gains");
    EnterAs(c.cate, 1, "UIBattlePVEWin", "UIBattleArenaManualFail");
    if (c.gains) SendResult(12, {{kDefeatCleaver, 2}, {kDefeatGold, 30}});
    else SendResult(12);
    auto* fail = WaitForm<UIBattleArenaManualFail>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->goRewardTitle->activeSelf(), c.title);
    EXPECT_EQ(fail->goNoReward->activeSelf(), c.noReward);
    EXPECT_EQ(fail->txtGuildWarPoint->gameObject()->activeSelf(), c.points);
    if (c.points) {
      EXPECT_EQ(fail->txtGuildWarPoint->text(), "Points +0");
    }
    UIList* list = fail->uilstAwardItem.Get();
    ASSERT_EQ(list->ActiveCount(), c.gains ? 2 : 0);
    if (c.gains) {
      auto* cell = dynamic_cast<UIItemButton*>(list->At(0));
      ASSERT_NE(cell, nullptr);
      ASSERT_NE(cell->mItem, nullptr);
      EXPECT_EQ(cell->txtNameNum->text(), "+" + std::to_string(cell->mItem->src.stack()));
      EXPECT_EQ(cell->goEvent.Get(), fail->gameObject());
    }
    TearDown();
    SetUp();
  }
}

// The secret room's form after stage 2: the blessing page with each strength, truncated; the
// HP left goes into the group's counter at once; going on with the attack blessing saves it
// for the scene (event 200501 with 14520 + sn) and asks for the next scene.
TEST_F(DefeatFormsTest, TheSecretRoomsBlessingIsSavedAndTheNextStageAskedFor) {
  EnterAs(54, 2, "UISelectBuff", "UIBattleTowerFail");
  hero->mPlayerAttr->OverrideBattleAttr(10, 2000, 10, 0, 0, 0, 0);
  hero->mPlayerAttr->SetHP(1234.9f);
  SendResult(10, {{kDefeatCleaver, 1}});
  auto* buff = WaitForm<UISelectBuff>();
  ASSERT_NE(buff, nullptr);
  Frames(1, kDefeatFrame);
  EXPECT_TRUE(buff->goBuff->activeSelf());
  EXPECT_FALSE(buff->goResult->activeSelf());
  EXPECT_EQ(buff->txtSceneDesc->text(), "Stage 2");
  EXPECT_EQ(buff->txtAttack->text(), "+15%") << "0.155 truncated";
  EXPECT_EQ(buff->txtHp->text(), "+20%");
  EXPECT_EQ(buff->txtDefense->text(), "+0%") << "no configuration";
  EXPECT_EQ(buff->uilstAwardItem->ActiveCount(), 1) << "the gains in the blessing page's list";
  EXPECT_EQ(buff->uilstAwards->ActiveCount(), 0);
  const auto frames = Sync();
  const auto counters = RequestsOf<Msg::SetCounter::Req>(frames, "Msg.SetCounter.Req");
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_EQ(counters[0].type(), 11001);
  EXPECT_EQ(counters[0].num(), 1234);
  EXPECT_EQ(me()->GetCounterNum(11001, 0), 1234) << "the role's counter at once";

  ASSERT_EQ(buff->tggAll->GetSelection(), buff->tgAttack.Get()) << "the template's first blessing";
  ClickChild(buff, "Buff/Next");
  const auto sent = Sync();
  const auto events = RequestsOf<Msg::SetEvent::Req>(sent, "Msg.SetEvent.Req");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].evt(), 200501);
  EXPECT_EQ(events[0].arg_a(), 14520 + 2);
  EXPECT_EQ(events[0].arg_b(), 8002);
  EXPECT_EQ(TowerMgr::Instance().mapUstateIds[kWide], 8002);
  const auto scenes = RequestsOf<Msg::ChangeScene::Req>(sent, "Msg.ChangeScene.Req");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].scene_id(), kWide + 1);
}

// Rooms 1 to 9 keep their HP in the counters 11001 to 11003; a room past them has no counter,
// and nothing is written (not counter 0).
TEST_F(DefeatFormsTest, OnlyTheNineRoomsKeepTheirHPInACounter) {
  for (auto [sn, counter] : {std::pair{9, 11003}, {10, 0}}) {
    SCOPED_TRACE(sn);
    EnterAs(54, sn, "UISelectBuff", "UIBattleTowerFail");
    hero->mPlayerAttr->OverrideBattleAttr(10, 2000, 10, 0, 0, 0, 0);
    hero->mPlayerAttr->SetHP(700);
    SendResult(10, {{kDefeatCleaver, 1}});
    ASSERT_NE(WaitForm<UISelectBuff>(), nullptr);
    Frames(1, kDefeatFrame);
    std::vector<int32_t> written;
    for (const auto& c : RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req")) written.push_back(c.type());
    EXPECT_EQ(written, counter ? std::vector<int32_t>{counter} : std::vector<int32_t>{});
    EXPECT_EQ(me()->GetCounterNum(0, -1), -1) << "no counter 0 on the role";
    TearDown();
    SetUp();
  }
}

// The defence blessing saves 8003; after the third stage of a group the final page holds
// the gains; outside a secret room the form writes no HP and lists nothing.
TEST_F(DefeatFormsTest, TheSecretRoomsFinalPageAndTheFormOutsideARoom) {
  EnterAs(54, 3, "UISelectBuff", "UIBattleTowerFail");
  SendResult(10, {{kDefeatCleaver, 1}, {kDefeatGold, 5}});
  auto* buff = WaitForm<UISelectBuff>();
  ASSERT_NE(buff, nullptr);
  Frames(1, kDefeatFrame);
  EXPECT_FALSE(buff->goBuff->activeSelf());
  EXPECT_TRUE(buff->goResult->activeSelf());
  EXPECT_EQ(buff->uilstAwards->ActiveCount(), 2);
  Sync();
  buff->tggAll->SetSelection(buff->tgDefense.Get(), false);
  buff->OnNextStep();
  const auto events = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].arg_a(), 14520 + 3);
  EXPECT_EQ(events[0].arg_b(), 8003);
  TearDown();
  SetUp();

  EnterAs(13, 2, "UISelectBuff", "UIBattleTowerFail");
  SendResult(10, {{kDefeatCleaver, 1}});
  buff = WaitForm<UISelectBuff>();
  ASSERT_NE(buff, nullptr);
  const auto names = Names(Sync());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.SetCounter.Req"), 0);
  EXPECT_EQ(buff->uilstAwardItem->ActiveCount(), 0);
  buff->OnNextStep();
  EXPECT_TRUE(RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req").empty()) << "not a secret room";
}

// With its one relive bought, the fallen role's dialog gives the single-player level up: the
// level's end goes out lost, the role stays in the fight, and the result brings the defeat
// form and hides the dialog.
TEST_F(DefeatFormsTest, ARelivePastTheLastLosesTheLevelAndTheDefeatFormFollows) {
  EnterAs(13, 1, "UIBattlePVEWin", "UIBattleTowerFail");
  Config::CounterBase base;
  auto* limit = base.add_item();
  limit->set_idx(UIBattleRelive::COUNTER_TIMES_RELIVE);
  limit->set_val(1);
  Config::CounterInc inc;
  auto* price = inc.add_item();
  price->set_counter(UIBattleRelive::COUNTER_TIMES_RELIVE);
  price->set_cost_num(10);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}, {903, &inc}}));
  SetCounter(UIBattleRelive::COUNTER_TIMES_RELIVE, 1);
  hero->mPlayerAttr->SetHP(0);
  HUD()->InvokeUIRelive();
  const auto frames = Sync();
  const auto events = RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].evt(), 102);
  EXPECT_EQ(events[0].arg_a(), 0);
  const auto names = Names(frames);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.ChangeScene.Req"), 0) << "still in the fight";
  SendResult(12);
  ASSERT_NE(WaitForm<UIBattleTowerFail>(), nullptr);
  EXPECT_FALSE(HUD()->mUIRelive->gameObject()->activeSelf());
}

// The packaged defeat and buff templates, mutated: a bad one is refused or shows what it can,
// its buttons do no harm, and the fight's HUD stays.
TEST_F(DefeatFormsTest, MutatedDefeatAndBuffTemplatesNeverBreakTheFight) {
  EnterAs(54, 2, "UISelectBuff", "UIBattleTowerFail");
  const std::filesystem::path dir = std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/UIBattleResult";
  std::vector<std::string> all;
  for (const char* n : {"UIBattleTowerFail", "UIBattleLoardTowerFail", "UIBattleArenaFail", "UIBattleArenaManualFail",
                        "UIBattleBountyPVEFail", "UIBattleDungeonFail", "UISelectBuff"}) {
    std::ifstream in(dir / (std::string(n) + ".prefab"));
    all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(all.back().empty()) << n;
  }
  std::mt19937 rng(1436);
  engine::Engine& eng = *engine::Engine::Current();
  Msg::PassLevel::Res res;
  res.set_status(12);
  ItemContainer gains;
  gains.AppendItem(Item::CreateTempItem(kDefeatGold, 50), false);
  gains.AppendItem(Item::CreateTempItem(kDefeatCleaver, 1), false);
  int made = 0;
  for (int round = 0; round < 60; ++round)
    for (const std::string& json : all) {
      auto t = engine::Template::FromJson(testsupport::Mutate(json, rng), nullptr);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(eng, t, HUD()->transform());
      if (!go) continue;
      ++made;
      if (auto* w = go->GetComponent<UIBattleWin>()) w->ShowResult(res, gains);
      if (auto* f = go->GetComponent<UIBattleResultFail>()) f->ShowResult(res, gains);
      for (const char* m : {"OnAnmDone", "OnShare", "OnToggleSelect"}) widgets::SendMessage(go, m);
      Frames(10, 0.2f);
      eng.DestroyImmediate(go);
    }
  EXPECT_GT(made, 0);
  EXPECT_NE(HUD(), nullptr);
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
}

}  // namespace
}  // namespace clienttest
