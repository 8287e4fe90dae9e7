// The money panel and the money purchase form in the running client's town: the panel's
// numbers roll toward the bag's values and its plus buttons open the purchase form through
// the hub; a purchase is one counter request for the next count, refused by the form when
// the premium currency or the purchases run out; the reply's counter and bag changes reach
// the form and the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "features/economy/UIBuyMoney.h"
#include "features/economy/UIMoneyPl.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Message.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kGold = 501001, kPremium = 501002, kEnergy = 502002;

// The hub with the shipped panel's parts: the three numbers, the energy flash, the buttons.
constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "plMoney": {"ref": "Money"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"},
    {"name": "Money", "components": [{"type": "UIMoneyPl", "fields": {"txtGold": {"ref": "Money/Gold"},
        "txtYB": {"ref": "Money/YB"}, "txtEnergy": {"ref": "Money/Energy"}, "antGainEnergy": {"ref": "Money/Energy"}}}],
     "children": [{"name": "Gold", "components": [{"type": "widgets.Label"}]}, {"name": "YB", "components": [{"type": "widgets.Label"}]},
       {"name": "Energy", "components": [{"type": "widgets.Label"}, {"type": "widgets.Animator"}]},
       {"name": "AddGold", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": "Money"}, "onClickMethod": "OnBtnAddGold"}}]},
       {"name": "AddEnergy", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": "Money"}, "onClickMethod": "OnBtnAddEnergy"}}]}]}]})";

std::string Shipped(const std::string& path) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Def::Counter Counter(int32_t type, int32_t num) {
  Def::Counter c;
  c.set_type(type);
  c.set_num(num);
  return c;
}

class MoneyLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    MakeScreenRoot();
    for (int n : {225, 291, 1087, 1125, 1201, 1202, 1203, 1240, 1241, 1242}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(1200, "left {0} of {1}");
    GameLang::SetText(521, "{0}w");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIBuymoney", {{"UIBuymoney", Shipped("data-src/ui/bundles/UIBuymoney/UIBuymoney.prefab")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    Config::ItemBase base;
    for (int idx : {kGold, kPremium, kEnergy}) itemtest::BaseRow(base, idx, "money", 5, 0);
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString()));
    // Five gold purchases a day below VIP 5, eight from it; prices 10, 20, 40 for the first three.
    Config::CounterBase limits;
    auto* lim = limits.add_item();
    lim->set_idx(UIBuyMoney::kCounterGold);
    lim->set_val(5);
    lim = limits.add_item();
    lim->set_idx(UIBuyMoney::kCounterEnergy);
    lim->set_val(2);
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(901, limits.SerializeAsString()));
    Config::CounterVIP vip;
    auto* v = vip.add_item();
    v->set_idx(UIBuyMoney::kCounterGold);
    for (int lvl = 0; lvl <= 15; ++lvl) {
      const int32_t n = lvl < 5 ? 5 : 8;
      // vip_0 is field 10, vip_15 field 25: set through the reflection of the row.
      const auto* fd = v->GetDescriptor()->FindFieldByName("vip_" + std::to_string(lvl));
      ASSERT_NE(fd, nullptr) << lvl;
      v->GetReflection()->SetInt32(v, fd, n);
    }
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(902, vip.SerializeAsString()));
    Config::CounterInc inc;
    int n = 0;
    for (auto [counter, times, cost, gain] : {std::tuple{UIBuyMoney::kCounterGold, 0, 10, 1000}, {UIBuyMoney::kCounterGold, 1, 20, 1100},
                                             {UIBuyMoney::kCounterGold, 2, 40, 1200}, {UIBuyMoney::kCounterEnergy, 0, 15, 60},
                                             {UIBuyMoney::kCounterGold, 5, 80, 1500}, {UIBuyMoney::kCounterGold, 7, 90, 1600}}) {
      auto* r = inc.add_item();
      r->set_idx(++n);
      r->set_counter(counter);
      r->set_times(times);
      r->set_cost_num(cost);
      r->set_evt_arg_b(gain);
    }
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(903, inc.SerializeAsString()));
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // Logged in as the hero with its money, VIP level and counters, in the built town.
  UILobby* EnterTown(int32_t gold, int32_t premium, int32_t vip, const std::vector<Def::Counter>& counters) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_vip(vip);
    for (const Def::Counter& c : counters) *cur.mutable_role()->add_counter() = c;
    *cur.mutable_role()->add_item() = itemtest::ItemRecord(1, kGold, 0, 0, gold);
    *cur.mutable_role()->add_item() = itemtest::ItemRecord(2, kPremium, 0, 0, premium);
    *cur.mutable_role()->add_item() = itemtest::ItemRecord(3, kEnergy, 0, 0, 35);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    Sync();
    ClearNotices();
    ResetWait();
    return Lobby::UI();
  }
  static UIMoneyPl* Panel() {
    UILobby* hub = Lobby::UI();
    return hub && hub->plMoney ? hub->plMoney->GetComponent<UIMoneyPl>() : nullptr;
  }
  static UIBuyMoney* Form() {
    UILobby* hub = Lobby::UI();
    return hub ? dynamic_cast<UIBuyMoney*>(hub->mBuyMoney.Get()) : nullptr;
  }
  static bool FormShown() { return Form() && Form()->gameObject()->activeInHierarchy(); }
  // A bag change of one money item, as the server sends it.
  void Money(int64_t id, int32_t idx, int32_t stack) {
    Msg::GetItems::Res res;
    *res.add_item() = itemtest::ItemRecord(id, idx, 0, 0, stack);
    Send("Msg.GetItems.Res", res);
  }
  std::vector<Msg::SetCounter::Req> CounterRequests() {
    Frames(2);
    return RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  }
  void Click(const char* path) {
    UILobby* hub = Lobby::UI();
    ASSERT_NE(hub, nullptr);
    engine::Transform* t = hub->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    widgets::Click(t->gameObject());
  }
};

// The panel starts at the bag's values without rolling; a bag change from 100 to 228 gold
// rolls on ten frames (halving the distance, landing on the tenth); energy reads out of 200.
TEST_F(MoneyLoopbackTest, PanelRollsTowardTheBagsValues) {
  ASSERT_NE(EnterTown(100, 7, 0, {}), nullptr);
  UIMoneyPl* pl = Panel();
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->txtGold->text(), "100");
  EXPECT_EQ(pl->txtYB->text(), "7");
  EXPECT_EQ(pl->txtEnergy->text(), "35/200");
  Money(1, kGold, 228);
  // The frame that brings the change takes the first step.
  ASSERT_TRUE(PumpUntil([&] { return pl->txtGold->text() != "100"; }));
  std::vector<std::string> shown = {pl->txtGold->text()};
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    shown.push_back(pl->txtGold->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"164", "196", "212", "220", "224", "226", "227", "227", "227", "228", "228"}));
  EXPECT_TRUE(Logged("hud: money gold 228"));
  const int plays = pl->antGainEnergy->playCount();
  Money(3, kEnergy, 40);
  Sync();
  Frames(12);
  EXPECT_EQ(pl->txtEnergy->text(), "40/200");
  EXPECT_EQ(pl->antGainEnergy->playCount(), plays + 1) << "an energy gain flashes";
  struct Case {
    int32_t gold;
    const char* text;
  };
  for (const Case& c : {Case{1000000, "1000000"}, Case{1000001, "100w"}, Case{25000000, "2500w"}})
    EXPECT_EQ(UIMoneyPl::GoldText(c.gold), c.text) << c.gold;
}

// The gold button opens the form on the next purchase (made 2: price row of times 2); OK sends
// the counter for purchase 3 behind the wait overlay and the form stays for more; the
// server's reply moves the counter, the next price follows.
TEST_F(MoneyLoopbackTest, GoldPurchaseAsksForTheNextCountAndStaysOpen) {
  ASSERT_NE(EnterTown(500, 100, 0, {Counter(UIBuyMoney::kCounterGold, 2)}), nullptr);
  Click("Money/AddGold");
  ASSERT_TRUE(FormShown());
  UIBuyMoney* f = Form();
  EXPECT_EQ(f->mCurType, UIBuyMoney::eBuyType::GOLD);
  EXPECT_EQ(f->txtLastCount->text(), "left 3 of 5");
  EXPECT_EQ(f->txtCostYB->text(), "40");
  EXPECT_EQ(f->txtGetNum->text(), "1200");
  EXPECT_EQ(f->txtDesc->text(), "T1201");
  EXPECT_TRUE(f->picGold->gameObject()->activeSelf());
  EXPECT_FALSE(f->picEnergy->gameObject()->activeSelf());
  widgets::SendMessage(f->gameObject(), "OnBtnOK");
  auto reqs = CounterRequests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].type(), UIBuyMoney::kCounterGold);
  EXPECT_EQ(reqs[0].num(), 3);
  EXPECT_EQ(reqs[0].peer(), 0);
  EXPECT_EQ(reqs[0].num_64(), 0);
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "T1240T1241");
  EXPECT_TRUE(FormShown()) << "a gold purchase leaves the form open";

  Msg::SetCounter::Res res;
  *res.mutable_counter() = Counter(UIBuyMoney::kCounterGold, 3);
  res.mutable_counter()->set_role(kHero);
  Send("Msg.SetCounter.Res", res);
  Money(2, kPremium, 60);
  Money(1, kGold, 1700);
  Sync();
  // The overlay goes on the frame after the answer, which may share the barrier's frame.
  EXPECT_TRUE(PumpUntil([] { return !WaitShown(); })) << "the purchase's answer takes the overlay down";
  EXPECT_EQ(me()->GetCounterNum(UIBuyMoney::kCounterGold, 0), 3);
  EXPECT_EQ(f->txtLastCount->text(), "left 2 of 5");
  EXPECT_TRUE(FeedbackProbe::NoticeShown("无法获取配置")) << "no price row for the fourth purchase";
  EXPECT_EQ(f->txtCostYB->text(), "40") << "the old price stays";
  Frames(12);
  EXPECT_EQ(Panel()->txtGold->text(), "1700");
  EXPECT_EQ(Panel()->txtYB->text(), "60");
}

// The refusals: too little premium currency gives the box (title 225, text 1125) and no
// request; no purchases left gives text 1203 at the highest VIP level and the VIP hint below it.
struct Refusal {
  const char* what;
  int32_t premium, vip, made;
  const char* notice;  // empty: a box with boxText
  const char* boxText;
};

class MoneyRefusalTest : public MoneyLoopbackTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MoneyRefusalTest, PurchaseIsRefusedWithoutARequest) {
  const Refusal& c = GetParam();
  ASSERT_NE(EnterTown(0, c.premium, c.vip, {Counter(UIBuyMoney::kCounterGold, c.made)}), nullptr);
  Lobby::UI()->InvokeBuyGold();
  ASSERT_TRUE(FormShown());
  widgets::SendMessage(Form()->gameObject(), "OnBtnOK");
  EXPECT_TRUE(CounterRequests().empty());
  Frames(2);
  if (std::string(c.notice).empty()) {
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxMsg()->txt, c.boxText);
  } else {
    EXPECT_TRUE(FeedbackProbe::NoticeShown(c.notice));
    EXPECT_FALSE(BoxShown());
  }
  EXPECT_FALSE(WaitShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyRefusalTest,
                         ::testing::Values(Refusal{"too little premium", 39, 0, 2, "", "T1125"},
                                           Refusal{"out of purchases at VIP 15", 999, 15, 8, "T1203", ""},
                                           Refusal{"out of purchases at VIP 14", 999, 14, 8, "", "T291"},
                                           Refusal{"out of purchases at VIP 3", 999, 3, 5, "", "T291"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The energy button opens the form on energy; a purchase closes it at once.
TEST_F(MoneyLoopbackTest, EnergyPurchaseClosesTheForm) {
  ASSERT_NE(EnterTown(0, 100, 0, {}), nullptr);
  Click("Money/AddEnergy");
  ASSERT_TRUE(FormShown());
  EXPECT_EQ(Form()->txtDesc->text(), "T1202");
  EXPECT_EQ(Form()->txtCostYB->text(), "15");
  EXPECT_TRUE(Form()->picEnergy->gameObject()->activeSelf());
  widgets::SendMessage(Form()->gameObject(), "OnBtnOK");
  auto reqs = CounterRequests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].type(), UIBuyMoney::kCounterEnergy);
  EXPECT_EQ(reqs[0].num(), 1);
  EXPECT_FALSE(FormShown()) << "an energy purchase closes the form";
}

}  // namespace
}  // namespace clienttest
