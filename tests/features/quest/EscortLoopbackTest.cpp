// The escort forms in the running client against the test game server, with their shipped
// templates: the escort rules (escorts left, the escort quest, the robbery multiplier), the
// cart choice's purchase and use, the robbery form's loot, reputation and refusals, the
// diary's tabs and strike back, the inspirations and the level sections.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../actor/ActorTestSupport.h"
#include "../../app/ClientFixture.h"
#include "../../app/HeldServerClock.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/EscortRobReward.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/ItemMall.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleCombat.pb.h"
#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "Msg/SyncTime.pb.h"
#include "actor/SceneConfUtils.h"
#include "data/EventMgr.h"
#include "data/ServerConfigMgr.h"
#include "data/TransportConf.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/TransportUtil.h"
#include "features/quest/UIInSpire.h"
#include "features/quest/UIRobbery.h"
#include "features/quest/UITransportDiary.h"
#include "features/quest/UITransportSection.h"
#include "features/quest/UITransportSelect.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UITransportLobby.h"
#include "scene/SceneConfMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kDiamond = 501002;
constexpr int32_t kCarts[] = {980101, 980102, 980103, 980104};  // the cart items, and their load groups
constexpr int32_t kOre = 980201, kSilk = 980202, kStray = 980299;
constexpr int32_t kEscortQuest = 98001, kOtherEscort = 98002;
constexpr int64_t kRival = 77, kStranger = 78;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

std::string Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/UITransport" / (name + ".prefab"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "?"; }

class EscortLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {567, 1302, 1339, 1340, 1341, 1342, 1343, 9460}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(1340, "robbed by {0}");
    GameLang::SetText(1341, "robbed {0}");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UITransport", {{"UITransportSelect", Shipped("UITransportSelect")},
                                          {"UITransportSection", Shipped("UITransportSection")},
                                          {"UIRobbery", Shipped("UIRobbery")},
                                          {"UITransportDiary", Shipped("UITransportDiary")},
                                          {"UIInSpire", Shipped("UIInSpire")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* town = table->add_item();
    town->set_idx(kTown);
    town->set_cate(93);
    town->set_name("town");
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    QuestConfMgr::Instance().Clear();
    TransportConf::Instance().mRobRewConf.reset();
    ClientTest::TearDown();
  }

  // The town with the escort tables: four carts of rising price (pos 31-34), each loading 5
  // ore and 3 silk; the robbery shares by level difference; the escort quests.
  UILobby* Town(int32_t level) {
    UILobby* hub = EnterHubTown(kTown, level);
    Config::ItemBase base;
    itemtest::BaseRow(base, kDiamond, "diamond", 5, 0);
    for (int32_t c : kCarts) itemtest::BaseRow(base, c, "cart", 2, 0, 1);
    for (int32_t i : {kOre, kSilk, kStray}) itemtest::BaseRow(base, i, "goods", 2, 0, 99);
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString()));
    Config::ItemMall mall;
    for (int i = 0; i < 4; ++i) {
      auto* r = mall.add_item();
      r->set_mall(TransportUtil::MALL_FIX_INVISIBLE);
      r->set_pos(31 + i);
      r->set_idx(kCarts[i]);
      r->set_name("cart " + std::to_string(i + 1));
      r->set_price_a(10 * (i + 1));
      r->set_num(1);
    }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(223, mall.SerializeAsString()));
    Config::ItemGroup groups;
    for (int32_t c : kCarts)
      for (auto [item, n] : {std::pair{kOre, 5}, {kSilk, 3}}) {
        auto* r = groups.add_item();
        r->set_group(c);
        r->set_rate(10000);
        r->set_fix_a(item);
        r->set_num_min_a(n);
        r->set_num_max_a(n);
      }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(226, groups.SerializeAsString()));
    Config::EscortRobReward rob;
    for (auto [lvl, ratio] : {std::pair{-10, 5000}, {0, 3000}, {10, 1000}}) {
      auto* r = rob.add_item();
      r->set_level(lvl);
      r->set_ratio(ratio);
    }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(912, rob.SerializeAsString()));
    Config::QuestDetail qd;
    for (int32_t q : {kEscortQuest, kOtherEscort}) {
      auto* r = qd.add_item();
      r->set_idx(q);
      r->set_type(TransportUtil::QUEST_ESCORT);
      r->set_group_a(kCarts[0]);
      r->set_name("escort");
    }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(300, qd.SerializeAsString()));
    Counters({{TransportUtil::COUNTER_ESCORT_TICKET, 3}, {TransportUtil::COUNTER_TIMES_ESCORT_ROB, 2}}, {});
    Msg::SyncTime::Res clock;
    clock.set_time(1800000000);
    Send("Msg.SyncTime.Res", clock);
    Sync();
    ClearNotices();
    return hub;
  }
  // Configured values and their price steps (type, times, cost).
  void Counters(std::initializer_list<std::pair<int32_t, int32_t>> values,
                std::initializer_list<std::tuple<int32_t, int32_t, int32_t>> steps) {
    Config::CounterBase cb;
    for (auto [idx, val] : values) {
      auto* r = cb.add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(901, cb.SerializeAsString()));
    Config::CounterInc ci;
    for (auto [type, times, cost] : steps) {
      auto* r = ci.add_item();
      r->set_counter(type);
      r->set_times(times);
      r->set_cost_num(cost);
    }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(903, ci.SerializeAsString()));
  }
  void Counter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
  }
  // The client's requests meanwhile and a few frames after are returned.
  std::vector<ClientFrame> Give(int64_t id, int32_t idx, int32_t stack) {
    Msg::GetItems::Res res;
    *res.add_item() = itemtest::ItemRecord(id, idx, 0, 0, stack);
    Send("Msg.GetItems.Res", res);
    std::vector<ClientFrame> out = Sync();
    Frames(3);
    for (auto& f : Sync()) out.push_back(f);
    return out;
  }
  void Quests(std::initializer_list<std::pair<int32_t, int32_t>> idxStatus) {
    Msg::GetQuests::Res res;
    for (auto [idx, st] : idxStatus) {
      auto* q = res.add_quest();
      q->set_idx(idx);
      q->set_status(st);
    }
    Send("Msg.GetQuests.Res", res);
    Sync();
    Frames(2);
  }
  void Rival(int64_t id, int32_t lvl, int32_t combat) {
    Msg::SyncRoles::Res res;
    auto* r = res.add_role();
    r->set_id(id);
    r->set_name("rival" + std::to_string(id));
    r->set_lvl(lvl);
    r->set_combat(combat);
    Send("Msg.SyncRoles.Res", res);
    Sync();
  }
  void Escort(int64_t role, int32_t stamp, int32_t status, int32_t argB, int32_t num) {
    Msg::GetEvents::Res res;
    auto* e = res.add_evt();
    e->set_event(TransportUtil::EVENT_OPER_ESCORT);
    e->set_role_a(role);
    e->set_type(kEscortQuest);
    e->set_stamp(stamp);
    e->set_status(status);
    e->set_arg_b(argB);
    e->set_num(num);
    Send("Msg.GetEvents.Res", res);
    Sync();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  Player* PlayerOf(int64_t id) { return client().mPlayerManager->GetPlayer(id); }
};

// Escorts left never go below 0; the escort quest is the first running or finished one of
// type 17; the robbery multiplier is (1 + level / 100) × the clamped combat share, sent in
// ten-thousandths.
TEST_F(EscortLoopbackTest, EscortRulesCountEscortsFindTheQuestAndWeighRobberies) {
  ASSERT_NE(Town(40), nullptr);
  struct Tickets {
    int32_t started, left;
  };
  for (const Tickets& t : {Tickets{1, 2}, Tickets{3, 0}, Tickets{5, 0}}) {
    Counter(TransportUtil::COUNTER_ESCORT_TICKET, t.started);
    EXPECT_EQ(TransportUtil::GetTicketStatus().Left(), t.left) << t.started << " started";
  }
  Quests({{kEscortQuest, 5}, {kOtherEscort, 2}});
  const RoleQuest* q = TransportUtil::GetTransportQuest();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->src.idx(), kOtherEscort);
  EXPECT_TRUE(TransportUtil::isTransporting());
  EXPECT_FALSE(TransportUtil::isTransported());
  Quests({{kOtherEscort, 3}});
  EXPECT_TRUE(TransportUtil::isTransported());

  // Without attribute tables the target's level has no recommended combat: a target without
  // combat takes the lower bound, one with combat the upper one (never an undefined quotient).
  struct Case {
    const char* what;
    int32_t myLvl, targLvl, combat, want;
  };
  for (const Case& c : {Case{"no combat", 40, 40, 0, 2800}, Case{"unknown level, some combat", 40, 40, 500, 28000},
                        Case{"level 0 robber", 0, 40, 0, 2000},
                        Case{"an own level whose multiplier passes the range", INT32_MAX, 40, 0, INT32_MAX}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TransportUtil::ReputationMulTenThousandths(TransportUtil::GetReputationMul(c.myLvl, c.targLvl, c.combat)),
              c.want);
  }
  Config::RoleAttr st;
  for (int lv : {10, 60}) actortest::StRow(st, 2, lv, 100 * lv, 10 * lv, lv);
  Config::RoleAttrCalc calc;
  actortest::CalcRow(calc, 2, 0, 10, 5, 3);
  Config::RoleCombat combat;
  actortest::CombatRow(combat, 2, 0, 2.0f);
  actortest::CombatRow(combat, 1, 0, 0.5f);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{400, &st}, {403, &calc}, {412, &combat}}));
  Sync();
  const int32_t R = SceneConfUtils::GetRecommandCombatByRoleLevel(2, 40);
  ASSERT_GT(R, 0);
  for (const Case& c : {Case{"the recommended combat", 40, 40, R, 16800}, Case{"four times it", 40, 40, 4 * R, 28000},
                        Case{"a tenth of it", 40, 40, R / 10, 2800}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TransportUtil::ReputationMulTenThousandths(TransportUtil::GetReputationMul(c.myLvl, c.targLvl, c.combat)),
              c.want);
  }
}

// The robbery form previews the share of the load (ratio 3000 at the same level × 5 ore → 1,
// the 3 silk left out), the reputation, the robberies left (never negative), refuses a cart
// that cannot be robbed with its text (a robbery in progress up to the second before its
// end), and otherwise sends the robbery with the multiplier.
TEST_F(EscortLoopbackTest, RobberyPreviewsTheLootAndRefusesOrSends) {
  ASSERT_NE(Town(40), nullptr);
  Counter(TransportUtil::COUNTER_TIMES_ESCORT_ROB, 3);  // more than the two allowed
  Rival(kRival, 40, 0);
  Rival(kStranger, 40, 0);
  ASSERT_NE(PlayerOf(kRival), nullptr);
  Escort(kRival, 100, 0, 0, 0);
  auto* form = dynamic_cast<UIRobbery*>(UITransportLobby::InvokeForm("UIRobbery"));
  ASSERT_NE(form, nullptr);
  Frames(2);
  ASSERT_NE(EventMgr::Instance().GetEvent(TransportUtil::EVENT_OPER_ESCORT, kRival, 0), nullptr);
  ASSERT_NE(QuestConfMgr::Instance().GetQuestDetailConf(kEscortQuest), nullptr);
  form->ShowInfo(PlayerOf(kRival));
  EXPECT_EQ(form->lstLoot, (std::vector<ItemIdxNumPair>{{kOre, 1}}));
  EXPECT_EQ(form->nReputationMul, 2800);
  EXPECT_EQ(Text(form->txtReputation), "+280");
  EXPECT_EQ(Text(form->txtRemainTimes), "今日剩余劫镖次数:0");
  EXPECT_EQ(Text(form->txtPlayerName), "rival77");

  struct Case {
    const char* what;
    int64_t target;
    int32_t status, argB, num;
    std::string refusal;  // empty: the robbery goes out
  };
  const int32_t now = 1800000000;
  const Case cases[] = {
      {"no escort record", kStranger, 0, 0, 0, "无法获取玩家"},
      {"a cart that cannot be robbed", kRival, 1, 0, 0, "该玩家的状态无法被劫镖"},
      {"a robbery in progress", kRival, 0, now + 60, 0, "该镖正在被劫"},
      {"a robbery in progress to the next second", kRival, 0, now + 1, 0, "该镖正在被劫"},
      {"robbed once already", kRival, 0, 0, 1, "该物资被劫得太惨了，放过他吧……"},
      {"a cart to rob", kRival, 0, now - 60, 0, ""},
      {"a robbery in progress to this second", kRival, 0, now, 0, ""},
  };
  int32_t stamp = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Escort(kRival, ++stamp, c.status, c.argB, c.num);
    form = dynamic_cast<UIRobbery*>(UITransportLobby::InvokeForm("UIRobbery"));
    Frames(2);
    form->ShowInfo(PlayerOf(c.target));
    ClearNotices();
    HoldServerClockAt(now);
    form->OnBtnOK();
    const auto sent = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
    if (c.refusal.empty()) {
      EXPECT_TRUE(Shown().empty());
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].evt(), TransportUtil::EVENT_OPER_ESCORT_ROB);
      EXPECT_EQ(sent[0].role(), kRival);
      EXPECT_EQ(sent[0].arg_a(), 2800);
      Frames(20);
      EXPECT_NE(form->eStatus(), UIForm::show);
    } else {
      EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
      EXPECT_TRUE(sent.empty());
    }
  }
}

// A bought cart is used once it arrives, and only that cart: other items the bag receives
// meanwhile are neither used nor discarded; a purchase never answered is given up; the random
// purchase shows the cart it brought.
// The carts are the rows of the hidden mall at positions 31 to 94 that serve the section
// (their least level not above it); of more than four only the last four stay.
TEST_F(EscortLoopbackTest, TheCartsAreTheLastFourRowsWithinTheirPositionsAndSection) {
  struct Row {
    int32_t mall, pos, lvl;
  };
  const std::vector<Row> rows = {{111, 31, 0},  {111, 94, 40}, {111, 95, 0}, {111, 30, 0},
                                 {111, 50, 41}, {115, 60, 0},  {111, 60, 0}, {111, 70, 20}};
  std::vector<CartRow> table;
  for (const Row& r : rows) {
    CartRow c;
    c.set_mall(r.mall);
    c.set_pos(r.pos);
    c.set_limit_lvl_low(r.lvl);
    table.push_back(c);
  }
  const auto positions = [](const std::vector<CartRow>& carts) {
    std::vector<int32_t> out;
    for (const CartRow& c : carts) out.push_back(c.pos());
    return out;
  };
  EXPECT_EQ(positions(UITransportSelect::CartsFor(table, 40)), (std::vector<int32_t>{31, 94, 60, 70}));
  // At section 20 the row of 40 no longer serves: three remain.
  EXPECT_EQ(positions(UITransportSelect::CartsFor(table, 20)), (std::vector<int32_t>{31, 60, 70}));
  // At section 41 five serve: the first goes.
  EXPECT_EQ(positions(UITransportSelect::CartsFor(table, 41)), (std::vector<int32_t>{94, 50, 60, 70}));
}

// A cart is bought with exactly its price in diamonds, one short is refused; the random
// purchase asks for the fourth cart's price the same way.
TEST_F(EscortLoopbackTest, ACartIsBoughtWithExactlyItsPriceInDiamonds) {
  ASSERT_NE(Town(57), nullptr);
  auto* form = dynamic_cast<UITransportSelect*>(UITransportLobby::InvokeForm("UITransportSelect"));
  ASSERT_NE(form, nullptr);
  Frames(2);
  const auto entries = form->ShownItems();
  ASSERT_EQ(entries.size(), 3u);
  entries[1]->gameObject()->GetComponent<widgets::Toggle>()->SetValue(true);  // 20 diamonds
  struct Row {
    bool random;
    int32_t diamonds;
    int32_t bought;  // the row bought, 0 for a refusal
  };
  for (const Row& r : {Row{false, 19, 0}, Row{false, 20, 32}, Row{true, 39, 0}, Row{true, 40, 34}}) {
    Give(1, kDiamond, r.diamonds);
    ClearNotices();
    if (r.random) form->OnRandomBuy();
    else form->OnBuy();
    const auto buys = RequestsOf<Msg::GetItems::Req>(Sync(), "Msg.GetItems.Req");
    if (r.bought) {
      ASSERT_EQ(buys.size(), 1u) << r.diamonds;
      EXPECT_EQ(buys[0].index(), r.bought) << r.diamonds;
    } else {
      EXPECT_TRUE(buys.empty()) << r.diamonds;
      EXPECT_EQ(Shown(), std::vector<std::string>{"钻石不足"}) << r.diamonds;
    }
  }
}

TEST_F(EscortLoopbackTest, CartPurchaseUsesOnlyTheBoughtCart) {
  ASSERT_NE(Town(57), nullptr);
  Give(1, kDiamond, 100);
  auto* form = dynamic_cast<UITransportSelect*>(UITransportLobby::InvokeForm("UITransportSelect"));
  ASSERT_NE(form, nullptr);
  Frames(2);
  ASSERT_EQ(form->shopItems.size(), 4u);
  const auto entries = form->ShownItems();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(Text(form->txtCost), "40");
  EXPECT_EQ(Text(form->txtRemainTimes), "剩余运镖次数:3");

  ClearNotices();
  form->OnBuy();
  EXPECT_EQ(Shown(), std::vector<std::string>{"请选择一个镖车"});
  entries[1]->gameObject()->GetComponent<widgets::Toggle>()->SetValue(true);
  ASSERT_TRUE(form->CurSelectItem.has_value());
  EXPECT_EQ(form->CurSelectItem->idx(), kCarts[1]);
  form->OnBuy();
  auto sent = Sync();
  const auto buys = RequestsOf<Msg::GetItems::Req>(sent, "Msg.GetItems.Req");
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0].oper(), UITransportSelect::EVENT_MALL_BUY);
  EXPECT_EQ(buys[0].type(), 111);
  EXPECT_EQ(buys[0].index(), 32);
  EXPECT_EQ(buys[0].num(), 1);
  // Something else reaches the bag first: the wait goes on.
  EXPECT_TRUE(RequestsOf<Msg::OperItems::Req>(Give(50, kStray, 2), "Msg.OperItems.Req").empty());
  EXPECT_TRUE(form->IsWaiting());
  auto used = RequestsOf<Msg::OperItems::Req>(Give(51, kCarts[1], 1), "Msg.OperItems.Req");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].oper(), UITransportSelect::EVENT_ITEM_USE);
  EXPECT_EQ(used[0].id(), 51);
  ASSERT_EQ(used[0].item_size(), 1);
  EXPECT_EQ(used[0].item(0).idx(), kCarts[1]);
  EXPECT_FALSE(form->IsWaiting());

  // A cart already held is used at once.
  entries[0]->gameObject()->GetComponent<widgets::Toggle>()->SetValue(true);
  Give(52, kCarts[0], 1);
  form->OnBuy();
  used = RequestsOf<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].id(), 52);

  // A purchase never answered is given up; a late cart is then left alone.
  entries[2]->gameObject()->GetComponent<widgets::Toggle>()->SetValue(true);
  form->OnBuy();
  Sync();
  ClearNotices();
  Frames(int(UITransportSelect::kWaitSeconds / 0.1f) + 5, 0.1f);
  EXPECT_FALSE(form->IsWaiting());
  EXPECT_EQ(Shown(), std::vector<std::string>{"T9460"});
  EXPECT_TRUE(RequestsOf<Msg::OperItems::Req>(Give(53, kCarts[2], 1), "Msg.OperItems.Req").empty());

  // The random purchase buys the fourth row; the preview redraws while it waits, then shows
  // the cart that came, which the use button uses.
  form->OnRandomBuy();
  sent = Sync();
  const auto random = RequestsOf<Msg::GetItems::Req>(sent, "Msg.GetItems.Req");
  ASSERT_EQ(random.size(), 1u);
  EXPECT_EQ(random[0].index(), 34);
  EXPECT_FALSE(form->CurSelectItem.has_value());
  EXPECT_TRUE(form->plRandom->activeSelf());
  for (int i = 0; i < 20; ++i) {
    Frames(5);
    EXPECT_TRUE(form->nPreviewPos == 1 || form->nPreviewPos == 2) << form->nPreviewPos;
  }
  EXPECT_TRUE(RequestsOf<Msg::OperItems::Req>(Give(54, kCarts[3], 1), "Msg.OperItems.Req").empty());
  EXPECT_EQ(form->nPreviewPos, 4);
  form->OnUse();
  used = RequestsOf<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].id(), 54);
  EXPECT_FALSE(form->plRandom->activeSelf());

  // Refusals: no escorts left; a running escort; too few diamonds for the random cart.
  struct Case {
    const char* what;
    int32_t started, diamonds, questStatus;
    std::string refusal;
  };
  for (const Case& c : {Case{"escorts used up", 3, 100, 0, "运镖次数已用完"}, Case{"an escort runs", 0, 100, 2, "正在运送镖车"},
                        Case{"an escort waits for its reward", 0, 100, 3, "镖车已运送完,等待领奖"},
                        Case{"too few diamonds", 0, 30, 0, "钻石不足"}}) {
    SCOPED_TRACE(c.what);
    Counter(TransportUtil::COUNTER_ESCORT_TICKET, c.started);
    Give(1, kDiamond, c.diamonds);
    Quests({{kEscortQuest, c.questStatus == 0 ? 6 : c.questStatus}});
    ClearNotices();
    form->OnRandomBuy();
    EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
    EXPECT_TRUE(RequestsOf<Msg::GetItems::Req>(Sync(), "Msg.GetItems.Req").empty());
  }
}

// The diary lists suffered robberies on one tab and committed ones on the other, newest
// first; a suffered one already struck back shows so; strike back names the robber and the
// record; an empty diary says so on both tabs.
TEST_F(EscortLoopbackTest, DiaryTabsAndStrikeBack) {
  ASSERT_NE(Town(40), nullptr);
  engine::GameObject* go = UITransportLobby::InvokePanel("UITransportDiary");
  ASSERT_NE(go, nullptr);
  auto* diary = go->GetComponent<UITransportDiary>();
  ASSERT_NE(diary, nullptr);
  Frames(2);
  EXPECT_TRUE(diary->txtNoData->activeSelf());
  diary->tgDug->SetValue(true);
  Frames(1);
  EXPECT_TRUE(diary->txtNoData->activeSelf());
  diary->tgTransport->SetValue(true);

  Msg::GetEventLogs::Res logs;
  auto rob = [&](int64_t id, int64_t a, int64_t b, int32_t stamp, int32_t share) {
    auto* e = logs.add_evt();
    e->set_id(id);
    e->set_event(TransportUtil::EVENT_OPER_ESCORT_ROB);
    e->set_role_a(a);
    e->set_role_b(b);
    e->set_type(kEscortQuest);
    e->set_arg_a(share);
    e->set_arg_64(id * 10);
    e->set_stamp(stamp);
    e->mutable_role_tip_a()->set_name(a == kHero ? "Hero" : "rival");
    e->mutable_role_tip_b()->set_name(b == kHero ? "Hero" : "victim");
  };
  const int32_t now = 1800000000;
  rob(1, kRival, kHero, now - 300, 2000);
  rob(2, kRival, kHero, now - 100, 5000);
  rob(3, kHero, kStranger, now - 200, 3000);
  rob(4, kRival, kStranger, now - 50, 3000);  // neither side is the hero
  auto* anti = logs.add_evt();
  anti->set_id(5);
  anti->set_event(TransportUtil::EVENT_OPER_ESCORT_ROB_ANTI);
  anti->set_arg_64(10);
  anti->set_role_b(kRival);
  anti->set_num(1);
  anti->set_stamp(now - 10);
  Send("Msg.GetEventLogs.Res", logs);
  Sync();
  Frames(1);
  auto rows = diary->ShownItems();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->mEvent.id(), 2);
  EXPECT_EQ(rows[1]->mEvent.id(), 1);
  EXPECT_TRUE(rows[0]->btnFightBack->gameObject()->activeSelf());
  EXPECT_FALSE(rows[0]->txtFightBack->gameObject()->activeSelf());
  EXPECT_FALSE(rows[1]->btnFightBack->gameObject()->activeSelf());
  EXPECT_TRUE(rows[1]->txtFightBack->gameObject()->activeSelf());
  EXPECT_EQ(Text(rows[0]->txtMainTip), "robbed by rival");
  EXPECT_EQ(Text(rows[0]->txtType), "T1342");
  EXPECT_FALSE(diary->txtNoData->activeSelf());
  rows[0]->OnFightBack();
  const auto sent = RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].evt(), TransportUtil::EVENT_OPER_ESCORT_ROB_ANTI);
  EXPECT_EQ(sent[0].role(), kRival);
  EXPECT_EQ(sent[0].arg_64(), 2);

  diary->tgDug->SetValue(true);
  Frames(1);
  rows = diary->ShownItems();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->mEvent.id(), 3);
  EXPECT_EQ(Text(rows[0]->txtMainTip), "robbed victim");
  EXPECT_EQ(Text(rows[0]->txtType), "T567:");
  EXPECT_FALSE(rows[0]->btnFightBack->gameObject()->activeSelf());
}

// An inspiration costs its counter's next price step and sends the next count; two attack
// purchases read +20%; a counter notice that changes no inspiration adds no stack; beyond the
// last price step it is refused with text 1302 and nothing is sent.
TEST_F(EscortLoopbackTest, InspirationsBuyAtTheirStepsAndStackOncePerPurchase) {
  ASSERT_NE(Town(40), nullptr);
  const int32_t atk = TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + 1;
  Counters({{TransportUtil::COUNTER_ESCORT_TICKET, 3}}, {{atk, 0, 10}, {atk, 1, 20}, {atk, 2, 40}});
  engine::GameObject* go = UITransportLobby::InvokePanel("UIInSpire");
  ASSERT_NE(go, nullptr);
  auto* panel = go->GetComponent<UIInSpire>();
  ASSERT_NE(panel, nullptr);
  Frames(2);
  EXPECT_EQ(Text(panel->txtCost), "10");
  panel->OnInSpireAddValues();
  auto sent = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type(), atk);
  EXPECT_EQ(sent[0].num(), 1);
  Counter(atk, 1);
  Counter(atk, 2);
  EXPECT_EQ(Text(panel->m_AttackLabel), "+20%");
  EXPECT_EQ(Text(panel->m_DefenceLabel), "+0%");
  EXPECT_EQ(Text(panel->txtCost), "40");
  for (int i = 0; i < 3; ++i) Counter(TransportUtil::COUNTER_ESCORT_TICKET, i);
  ASSERT_EQ(panel->lstUsStack.size(), 1u);
  EXPECT_EQ(panel->lstUsStack[0].us, 111);
  EXPECT_EQ(panel->lstUsStack[0].stack, 2);
  Counter(atk, 3);
  ClearNotices();
  panel->OnInSpireAddValues();
  EXPECT_TRUE(RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req").empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"T1302"});
}

// The sections run from the escort's opening level in steps of 20 up to the role's level,
// the role's own section marked; choosing outside the escort lobby, the marked section or one
// above the role's level sends nothing.
TEST_F(EscortLoopbackTest, SectionsListTheRolesLevelsAndChooseOnlyInTheEscortLobby) {
  ASSERT_NE(Town(57), nullptr);
  engine::GameObject* go = UITransportLobby::InvokePanel("UITransportSection");
  ASSERT_NE(go, nullptr);
  auto* panel = go->GetComponent<UITransportSection>();
  ASSERT_NE(panel, nullptr);
  Frames(2);
  EXPECT_EQ(UITransportSection::GetSectionLevel(), 40);
  const auto items = panel->ShownItems();
  ASSERT_EQ(items.size(), 3u);
  std::vector<std::string> labels;
  for (auto* e : items) labels.push_back(Text(e->txtTip));
  EXPECT_EQ(labels, (std::vector<std::string>{"0-19T1339", "20-39T1339", "40-59T1339"}));
  EXPECT_TRUE(items[2]->picChose->gameObject()->activeSelf());
  EXPECT_FALSE(items[0]->picChose->gameObject()->activeSelf());
  for (auto* e : items) e->OnSection();
  EXPECT_TRUE(RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req").empty());
  // At the top level one entry fewer, and the top section marks the one below it.
  struct Row {
    int32_t level;
    size_t entries;
    size_t marked;
  };
  for (const Row& r : {Row{99, 5, 4}, Row{100, 5, 4}}) {
    me()->mRoleInfo.set_lvl(r.level);
    panel->ShowSections();
    const auto shown = panel->ShownItems();
    ASSERT_EQ(shown.size(), r.entries) << r.level;
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i]->picChose->gameObject()->activeSelf(), i == r.marked) << r.level << " entry " << i;
  }
}

}  // namespace
}  // namespace clienttest
