// The second town's boost dialogs and the town's warning before a hard level, in the running
// client with the templates as the build packs them: the boost choice's prices, remaining
// counts and bought-out toggles, what buying answers and asks, the blessing shop's marks and
// purchases, and the warning form the hub opens with its powers and advice row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../app/RequestsOf.h"
#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Msg/SetCounter.pb.h"
#include "battle/BattleResultFailConf.h"
#include "battle/Battle_Duel.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleBoostDialogs.h"
#include "battle/UIBattleResultParts.h"
#include "battle/UIBattleResultWarnTip.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

constexpr int32_t kAtt = UIBattleStrong::COUNTER_BOOST_ATT, kDef = UIBattleStrong::COUNTER_BOOST_DEF,
                  kHP = UIBattleStrong::COUNTER_BOOST_HP;
constexpr int32_t kRelive = UIBattleStrong::COUNTER_TIMES_RELIVE;
constexpr int32_t kBless1 = UIBattleBlessing::COUNTER_BLESSING_1, kBless2 = UIBattleBlessing::COUNTER_BLESSING_2;

void ShipBundles(const std::filesystem::path& dataDir, std::initializer_list<const char*> names) {
  const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
  const std::filesystem::path to = dataDir / "Resources" / "Bundles" / "android";
  std::filesystem::create_directories(to);
  for (const char* b : names)
    std::filesystem::copy_file(from / (std::string(b) + ".bytes"), to / (std::string(b) + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
}

std::string LabelText(const engine::Handle<widgets::Label>& l) { return l.Get() ? l->text() : "<none>"; }

// The dialogs open in the fight's HUD, the view the running client has here, through their
// own openers (the domination lobby's hub form loads them itself).
class BoostDialogsTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    ShipBundles(h.DataDir(), {"uibattleresult", "uiequip"});
    for (auto [id, text] : std::initializer_list<std::pair<int32_t, const char*>>{
             {164, "Att {0}/{1}"}, {165, "Def {0}/{1}"}, {166, "HP {0}/{1}"}, {167, "Boosting"},
             {126, "Blessing one"}, {127, "Blessing two"}, {128, "Att +{0}%"}, {129, "Def +{0}%"},
             {130, "HP +{0}%"}, {131, "{0} of {1} left"}})
      GameLang::SetText(id, text);
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="104"><Logic type="ACRatio" ValueConst="0.1" /></Ustate>
      <Ustate id="105"><Logic type="ACRatio" ValueConst="0.1" /></Ustate>
      <Ustate id="106"><Logic type="HPMaxRatio" ValueConst="0.2" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
    EnterFight();
    // Three relives; two purchases of each boost at 10 and 20 times the counter's place; one
    // of each blessing.
    Config::CounterBase base;
    auto* limit = base.add_item();
    limit->set_idx(kRelive);
    limit->set_val(3);
    Config::CounterInc inc;
    const auto row = [&](int32_t counter, int32_t times, int32_t cost) {
      auto* r = inc.add_item();
      r->set_counter(counter);
      r->set_times(times);
      r->set_cost_num(cost);
    };
    for (int32_t t = 0; t < 3; ++t) row(kRelive, t, 5 + t);
    for (int32_t c : {kAtt, kDef, kHP})
      for (int32_t t = 0; t < 2; ++t) row(c, t, (c - kAtt + 1) * 10 * (t + 1));
    row(kBless1, 0, 88);
    row(kBless2, 0, 99);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}, {903, &inc}}));
    Sync();
  }
  void TearDown() override {
    Battle_Duel::isRulingSuccess = 0;
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    AIFightTest::TearDown();
  }

  // What the client asked for while taking the update.
  std::vector<Msg::SetCounter::Req> SetCounter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    return RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  }
  template <class F>
  F* Form() {
    Battle* b = Battle::Cur();
    UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
    return hud ? hud->gameObject()->GetComponentInChildren<F>(true) : nullptr;
  }
  UIBattleStrong* OpenStrong() {
    Battle_Duel::isRulingSuccess = 2;
    UIBattleStrong::OpenAfterLostDuel();
    EXPECT_EQ(Battle_Duel::isRulingSuccess, 0) << "the duel's flag is taken";
    return Form<UIBattleStrong>();
  }
  std::vector<Msg::SetCounter::Req> CounterAsks() { return RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req"); }
};

// Prices and remaining counts of the three boosts, and where the choice lands as boosts are
// bought out; with all three bought out, or no relive left, the dialog does not stay open.
TEST_F(BoostDialogsTest, TheBoostChoiceShowsPricesAndMovesPastBoughtOutBoosts) {
  const struct {
    const char* name;
    int32_t att, def, hp, relives;
    bool open;
    int32_t choice;
    const char *cost1, *attRemain, *cost2, *defRemain;
    bool attTouch, defTouch;
  } cases[] = {
      {"nothing bought", 0, 0, 0, 0, true, 1, "10", "Att 2/2", "20", "Def 2/2", true, true},
      {"one attack", 1, 0, 0, 0, true, 1, "20", "Att 1/2", "20", "Def 2/2", true, true},
      {"attack bought out", 2, 0, 0, 0, true, 2, "20", "Att 0/2", "20", "Def 2/2", false, true},
      {"attack and defence out", 2, 2, 1, 0, true, 3, "20", "Att 0/2", "40", "Def 0/2", false, false},
      {"everything out", 2, 2, 2, 0, false, 0, "", "", "", "", false, false},
      {"no relive left", 0, 0, 0, 3, false, 0, "", "", "", "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetCounter(kAtt, c.att);
    SetCounter(kDef, c.def);
    SetCounter(kHP, c.hp);
    SetCounter(kRelive, c.relives);
    UIBattleStrong* f = OpenStrong();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->gameObject()->activeSelf(), c.open);
    if (!c.open) continue;
    EXPECT_EQ(f->Choice(), c.choice);
    EXPECT_EQ(LabelText(f->cost1), c.cost1);
    EXPECT_EQ(LabelText(f->txtAttRemain), c.attRemain);
    EXPECT_EQ(LabelText(f->cost2), c.cost2);
    EXPECT_EQ(LabelText(f->txtDefRemain), c.defRemain);
    EXPECT_EQ(LabelText(f->cost3), c.hp == 2 ? "60" : (c.hp == 1 ? "60" : "30"));
    EXPECT_EQ(f->tgAtt->gameObject()->GetComponent<widgets::BoxCollider>()->enabled(), c.attTouch);
    EXPECT_EQ(f->tgDef->gameObject()->GetComponent<widgets::BoxCollider>()->enabled(), c.defTouch);
    f->OnClose();
    EXPECT_FALSE(f->gameObject()->activeSelf());
  }
}

// Buying answers the choice at once: the wait shows, the chosen boost's counter is asked one
// higher, the role takes the boost's relive state and the dialog closes.
TEST_F(BoostDialogsTest, BuyingAsksForTheChosenBoostAndClosesTheDialog) {
  SetCounter(kAtt, 2);
  SetCounter(kDef, 1);
  UIBattleStrong* f = OpenStrong();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->gameObject()->activeSelf());
  ASSERT_EQ(f->Choice(), 2);
  Sync();
  widgets::Click(f->transform()->Find("Buy")->gameObject());
  const auto asks = CounterAsks();
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].type(), kDef);
  EXPECT_EQ(asks[0].num(), 2);
  EXPECT_TRUE(Logged("wait: Boosting"));
  EXPECT_NE(hero->mUstateMgr->Find(105), nullptr);
  EXPECT_FALSE(f->gameObject()->activeSelf());
}

// A relive counter update above the one at showing answers the choice and hides the dialog;
// other counters only refill it, and an update after hiding reaches nobody.
TEST_F(BoostDialogsTest, AReliveUpdateAboveTheShownOneAnswersAndHides) {
  SetCounter(kRelive, 1);
  UIBattleStrong* f = OpenStrong();
  ASSERT_NE(f, nullptr);
  Sync();
  EXPECT_TRUE(SetCounter(kAtt, 1).empty());
  EXPECT_TRUE(f->gameObject()->activeSelf());
  EXPECT_EQ(LabelText(f->txtAttRemain), "Att 1/2");
  EXPECT_TRUE(SetCounter(kRelive, 1).empty());
  EXPECT_TRUE(f->gameObject()->activeSelf()) << "not above the shown count";
  const auto asks = SetCounter(kRelive, 2);
  EXPECT_FALSE(f->gameObject()->activeSelf());
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].type(), kAtt);
  EXPECT_EQ(asks[0].num(), 2);
  EXPECT_TRUE(SetCounter(kRelive, 3).empty());
}

// Without a lost domination duel the town's showing opens nothing.
TEST_F(BoostDialogsTest, NoBoostChoiceWithoutALostDuel) {
  Battle_Duel::isRulingSuccess = 1;
  UIBattleStrong::OpenAfterLostDuel();
  EXPECT_EQ(Form<UIBattleStrong>(), nullptr);
  EXPECT_EQ(Battle_Duel::isRulingSuccess, 1);
}

// The blessing shop: bought marks hide both buy buttons, prices of the first purchases, the
// boosts gained and left; a purchase is asked only for a blessing not yet bought.
TEST_F(BoostDialogsTest, TheBlessingShopShowsWhatIsBoughtAndBuysOnlyOnce) {
  SetCounter(kAtt, 2);
  SetCounter(kHP, 1);
  UIBattleBlessing::Open();
  UIBattleBlessing* f = Form<UIBattleBlessing>();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->gameObject()->activeSelf());
  EXPECT_EQ(LabelText(f->cost1), "88");
  EXPECT_EQ(LabelText(f->cost2), "99");
  EXPECT_EQ(LabelText(f->att1), "Att +20%");
  EXPECT_EQ(LabelText(f->att2), "Def +0%");
  EXPECT_EQ(LabelText(f->att3), "HP +10%");
  EXPECT_EQ(LabelText(f->txtAttRemain), "0 of 2 left");
  EXPECT_EQ(LabelText(f->txtDefRemain), "2 of 2 left");
  EXPECT_EQ(LabelText(f->txtHpRemain), "1 of 2 left");
  EXPECT_TRUE(f->btnBlessing1->gameObject()->activeSelf());
  EXPECT_FALSE(f->sp1->gameObject()->activeSelf());
  Sync();

  const struct {
    const char* name;
    const char* button;
    int32_t counter, held;
    const char* wait;
    bool asked;
  } cases[] = {
      {"first, not bought", "Blessing1/Buy", kBless1, 0, "wait: Blessing one", true},
      {"second, not bought", "Blessing2/Buy", kBless2, 0, "wait: Blessing two", true},
      {"first, bought", "Blessing1/Buy", kBless1, 1, "wait: Blessing one", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetCounter(c.counter, c.held);
    widgets::SendMessage(f->gameObject(), c.counter == kBless1 ? "OnBuy1" : "OnBuy2");
    const auto asks = CounterAsks();
    EXPECT_TRUE(Logged(c.wait));
    ASSERT_EQ(asks.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asks[0].type(), c.counter);
      EXPECT_EQ(asks[0].num(), 1);
    }
  }
  // The first blessing is held now: its mark shows and both buy buttons are gone.
  EXPECT_TRUE(f->sp1->gameObject()->activeSelf());
  EXPECT_FALSE(f->sp2->gameObject()->activeSelf());
  EXPECT_FALSE(f->btnBlessing1->gameObject()->activeSelf());
  EXPECT_FALSE(f->btnBlessing2->gameObject()->activeSelf());
  f->OnClose();
  EXPECT_FALSE(f->gameObject()->activeSelf());
}

// The packaged boost, blessing and warning templates, mutated: a bad one is refused or shows
// what it can, its buttons do no harm and the fight goes on.
TEST_F(BoostDialogsTest, MutatedBoostAndWarningTemplatesNeverBreakTheFight) {
  SetCounter(kAtt, 1);
  const std::filesystem::path dir = std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles";
  std::vector<std::string> all;
  for (const char* n : {"UIBattleResult/UIBattlegroundfailed", "UIEquip/UIMyExtraBuff", "UIBattleTips/UIBattleTips"}) {
    std::ifstream in(dir / (std::string(n) + ".prefab"));
    all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(all.back().empty()) << n;
  }
  std::mt19937 rng(4525);
  engine::Engine& eng = *engine::Engine::Current();
  engine::Transform* under = Battle::Cur()->mUIBattle->transform();
  int made = 0;
  for (int round = 0; round < 60; ++round)
    for (const std::string& json : all) {
      auto t = engine::Template::FromJson(testsupport::Mutate(json, rng), nullptr);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(eng, t, under);
      if (!go) continue;
      ++made;
      if (auto* f = go->GetComponent<UIForm>()) f->DoShowUI(nullptr);
      for (const char* m : {"ShowResult", "OnBuy", "OnBuy1", "OnBuy2", "OnClose", "OnExitToStrength"})
        widgets::SendMessage(go, m);
      SetCounter(kRelive, round % 3);
      Frames(2, 0.1f);
      eng.DestroyImmediate(go);
    }
  EXPECT_GT(made, 0);
  ASSERT_NE(Battle::Cur(), nullptr);
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
}

// ---- the town's warning form ----

const char* kTipsHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}, "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";
constexpr int32_t kTipsTown = 991000;

class BattleWarnTipTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(5, "GUI");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kTipsHub}});
    ShipBundles(h.DataDir(), {"uibattletips"});
    ConfigMgr::Instance().SetConfigText("BattleResultFail",
                                        "1\t1\ta/i1\tSkills\t3\ta/i2\tForge\t15\ta/i3\tGems\n"
                                        "20\t17\ta/d\tDungeon\t0\t\t\t21\ta/w\tWeapon\n");
    BattleResultFailConf::DestroyInstance();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTipsTown);
    row->set_cate(91);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    ConfigMgr::Instance().RemoveConfigText("BattleResultFail");
    BattleResultFailConf::DestroyInstance();
    ClientTest::TearDown();
  }
  UILobby* EnterTown(int32_t level) {
    LoginAsHero();
    me()->mRoleInfo.set_lvl(level);
    ChangeScene(kTipsTown, 7001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && Lobby::Cur()->bSceneBuiltAlready; }));
    Frames(2);
    return Lobby::UI();
  }
  static std::vector<std::string> Advice(UIBattleResultWarnTip* f) {
    std::vector<std::string> out;
    UIList* list = f->uilstRoles.Get();
    for (int i = 0; list && i < 3; ++i) {
      auto* e = dynamic_cast<UIBattleResultRewardItem*>(list->At(i));
      if (!e || !e->gameObject()->activeSelf()) out.push_back("-");
      else out.push_back(e->txtName->text() + "#" + std::to_string(e->taskId) + (e->owner1.Get() == f ? "" : "!owner"));
    }
    return out;
  }
};

// The hub's opener shows both powers and fills the advice row of the role's level (rows of
// rank 1 and 20: a level-25 role gets 20's, whose second suggestion is none) once, at the
// first load; later openings only show the new powers.
TEST_F(BattleWarnTipTest, TheHubsWarningShowsBothPowersAndTheAdviceOfTheRolesLevel) {
  UILobby* hub = EnterTown(25);
  ASSERT_NE(hub, nullptr);
  hub->InvokeBattleFailTips(1200, 3000, std::any{});
  auto* f = hub->gameObject()->GetComponentInChildren<UIBattleResultWarnTip>(true);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->gameObject()->activeSelf());
  EXPECT_EQ(f->curCombat->text(), "1200");
  EXPECT_EQ(f->curRecommondCombat->text(), "3000");
  const std::vector<std::string> rank20 = {"Dungeon#17", "-", "Weapon#21"};
  EXPECT_EQ(Advice(f), rank20);
  f->OnClose();
  EXPECT_FALSE(f->gameObject()->activeSelf());
  me()->mRoleInfo.set_lvl(5);
  hub->InvokeBattleFailTips(1500, 2800, std::any{});
  EXPECT_EQ(hub->gameObject()->GetComponentInChildren<UIBattleResultWarnTip>(true), f) << "loaded once";
  EXPECT_TRUE(f->gameObject()->activeSelf());
  EXPECT_EQ(f->curCombat->text(), "1500");
  EXPECT_EQ(f->curRecommondCombat->text(), "2800");
  EXPECT_EQ(Advice(f), rank20) << "filled at the first load only";
}

// A role below every advice row leaves the template's entries as they are.
TEST_F(BattleWarnTipTest, ARoleBelowEveryAdviceRowGetsNoAdvice) {
  UILobby* hub = EnterTown(0);
  ASSERT_NE(hub, nullptr);
  hub->InvokeBattleFailTips(10, 20, std::any{});
  auto* f = hub->gameObject()->GetComponentInChildren<UIBattleResultWarnTip>(true);
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* e = dynamic_cast<UIBattleResultRewardItem*>(f->uilstRoles->At(i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->taskId, 0);
    EXPECT_EQ(e->owner1.Get(), nullptr);
  }
}

// An advice entry of the warning form names its feature and goes to the town's entry,
// closing the form.
TEST_F(BattleWarnTipTest, AnAdviceEntryClosesTheWarningOnItsWayToTheTownsEntry) {
  UILobby* hub = EnterTown(25);
  ASSERT_NE(hub, nullptr);
  hub->InvokeBattleFailTips(1200, 3000, std::any{});
  auto* f = hub->gameObject()->GetComponentInChildren<UIBattleResultWarnTip>(true);
  ASSERT_NE(f, nullptr);
  auto* entry = dynamic_cast<UIBattleResultRewardItem*>(f->uilstRoles->At(0));
  ASSERT_NE(entry, nullptr);
  widgets::SendMessage(entry->gameObject(), "OnClickHandler");
  EXPECT_FALSE(f->gameObject()->activeSelf());
  EXPECT_NE(Lobby::UI(), nullptr) << "still in town";
}

}  // namespace
}  // namespace clienttest
