// The card flips at a fight's end in the running client, with the result forms the result
// bundle ships: the bounty's win form hands over to its result cards, whose free and paid
// picks ask the server and show what the bag then gains; the atlas dungeon's win form deals
// its reward on a presentation row with decoys and repeats the level by a dungeon sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../app/RequestsOf.h"
#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "CardFlipSupport.h"
#include "actor/SceneConfUtils.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleBountyPVESucc.h"
#include "battle/UIBattleDungeonSucc.h"
#include "battle/UIBountyPVECardFlip.h"
#include "battle/UICardFlip.h"
#include "battle/UIDungeonCardFlip.h"
#include "data/GameLang.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/CamSlowMotionMgr.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

constexpr float kFlipFrame = 0.025f;
constexpr int32_t kRune = 203001, kCleaver = 101002, kTicket = 203028, kJingpo = 201001;
constexpr int32_t kMtrlA = 203456, kMtrlD = 203461;
constexpr int32_t kDecoys[] = {301001, 301002, 301003, 301004};
constexpr int32_t kGroup = 7001;
constexpr int32_t kBountyCate = 31, kAtlasCate = 16;

class CardFlipTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    CamSlowMotionMgr::Instance().Reset();
    h.WriteTemplateBundle("UIBattleResult", cardfliptest::ShippedResultTemplates());
    GameLang::SetText(184, "no card reward");
    GameLang::SetText(187, "no entries left");
    GameLang::SetText(188, "sweeping");
    GameLang::SetText(191, "you need a {0}");
    GameLang::SetText(205, "bounty of the hills");
    GameLang::SetText(211, "flipping");
    GameLang::SetText(212, "leave now");
    GameLang::SetText(213, "flipping again");
    GameLang::SetText(214, "you may leave");
  }

  // The fight of a category whose row names the win form, with the items, the reward group
  // and the counters' limits the forms read.
  void EnterCategory(int32_t cate, const std::string& resPass) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kWide) {
        row.set_cate(cate);
        row.set_group_b(kGroup);
      }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    EnterFight();
    Config::SceneAttr attr;
    auto* row = attr.add_item();
    row->set_cate(cate);
    row->set_res_pass(resPass);
    Config::ItemBase items;
    itemtest::BaseRow(items, kRune, "Rune", 2, 0, 99);
    itemtest::BaseRow(items, kCleaver, "Cleaver", 3, 0);
    itemtest::BaseRow(items, kTicket, "Atlas Ticket", 2, 0, 99);
    for (int32_t m : {kJingpo, kMtrlA, kMtrlD}) itemtest::BaseRow(items, m, "Shard", 2, 0, 999);
    for (int32_t d : kDecoys) itemtest::BaseRow(items, d, "Decoy", 2, 0, 99);
    Config::ItemGroup group;
    // The reward's own item first: never a decoy.
    for (int32_t fix : {kCleaver, kDecoys[0], kDecoys[1], kDecoys[2], kDecoys[3]}) {
      auto* g = group.add_item();
      g->set_idx(int32_t(group.item_size()));
      g->set_group(kGroup);
      g->set_fix_a(fix);
    }
    // Three entries a day in the atlas dungeons.
    Config::CounterBase limits;
    auto* entries = limits.add_item();
    entries->set_idx(SceneConfUtils::COUNTER_LEVEL_TIMES + kAtlasCate);
    entries->set_val(3);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}, {220, &items}, {226, &group}, {901, &limits}}));
    Sync();
  }

  void SendWin(std::vector<std::tuple<int64_t, int32_t, int32_t>> rewards) {
    Msg::PassLevel::Res res;
    res.set_status(10);
    res.mutable_level()->set_scene(kWide);
    res.mutable_level()->set_star(3);
    for (auto [id, idx, stack] : rewards) {
      Def::Item* r = res.add_reward();
      r->set_id(id);
      r->set_idx(idx);
      r->set_role(kHero);
      r->set_stack(stack);
    }
    Send("Msg.PassLevel.Res", res);
    Sync();
  }

  void SetCounter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
  }

  // The bag change a flip brings: the item's new stack, under an operation.
  void SendBagChange(int64_t id, int32_t idx, int32_t stack, int32_t oper, bool bSync = true) {
    Msg::GetItems::Res res;
    res.set_oper(oper);
    Def::Item* it = res.add_item();
    it->set_id(id);
    it->set_idx(idx);
    it->set_role(kHero);
    it->set_stack(stack);
    Send("Msg.GetItems.Res", res);
    if (bSync) Sync();
  }

  template <class F>
  F* Form() {
    Battle* b = Battle::Cur();
    UIBattle* ui = b ? b->mUIBattle.Get() : nullptr;
    return ui ? ui->gameObject()->GetComponentInChildren<F>(true) : nullptr;
  }

  // The flips the client asked for: (position, free).
  std::vector<std::pair<int32_t, int32_t>> Flips() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& req : RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req"))
      if (req.evt() == UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP) out.emplace_back(req.arg_a(), req.arg_b());
    return out;
  }

  // Every card shown and taking touches.
  static bool Pickable(const std::vector<engine::Handle<UICardFlipCard>>& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const auto& c) { return c.Get() && c->gameObject()->activeInHierarchy() && c->IsEnabled(); });
  }
  static bool NonePickable(const std::vector<engine::Handle<UICardFlipCard>>& row) {
    return std::none_of(row.begin(), row.end(), [](const auto& c) { return c.Get() && c->IsEnabled(); });
  }
  static void Touch(UICardFlipCard* card) { widgets::Click(card->btnClick->gameObject()); }
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }

  // A bounty win, its leave button, then its continue: the result cards, free row pickable.
  UIBountyPVECardFlip* BountyCards() {
    SendWin({{7001, kRune, 2}});
    EXPECT_TRUE(PumpUntil([&] { return Form<UIBattleBountyPVESucc>() != nullptr; }, kFlipFrame));
    UIBattleBountyPVESucc* succ = Form<UIBattleBountyPVESucc>();
    if (!succ) return nullptr;
    Frames(1, kFlipFrame);
    EXPECT_FALSE(Shown(succ->btnBack.Get()));
    Frames(61, kFlipFrame);
    EXPECT_TRUE(Shown(succ->btnBack.Get())) << "the leave button 1.5 s after the start";
    UIItemButton* cell = dynamic_cast<UIItemButton*>(succ->uilstAwardItem->At(0));
    EXPECT_TRUE(cell && cell->txtNameNum.Get() && cell->txtNameNum->text() == "+2");
    widgets::Click(succ->gameObject()->transform()->Find("Continue")->gameObject());
    EXPECT_FALSE(succ->gameObject()->activeSelf());
    UIBountyPVECardFlip* cards = Form<UIBountyPVECardFlip>();
    if (!cards) return nullptr;
    Frames(1, kFlipFrame);
    if (cards->arCards.size() != 4u || cards->arCardsBuy.size() != 4u) {
      ADD_FAILURE() << "two rows of four";
      return nullptr;
    }
    EXPECT_EQ(cards->txt2->text(), "bounty of the hills");
    EXPECT_FALSE(Shown(cards->antCards.Get()));
    EXPECT_FALSE(Shown(cards->btnReturn.Get()));
    EXPECT_TRUE(PumpUntil([&] { return Pickable(cards->arCards); }, kFlipFrame));
    EXPECT_TRUE(Shown(cards->cdAutoFlip.Get()));
    EXPECT_FALSE(Shown(cards->antCardsBuy.Get()));
    return cards;
  }
};

// The free pick of card 3 asks for position 2, free; a bag change of another operation while
// the card waits is ignored; the change of operation 201508 is what the card shows, and the
// paid row comes 0.2 s later, pickable 0.2 s after that. The return button shows at once and
// becomes usable when its 5 s count-down ends; it leaves for the town.
TEST_F(CardFlipTest, TheBountyFreeFlipAsksTheServerAndShowsTheItemTheBagGains) {
  EnterCategory(kBountyCate, "UIBattleBountyPVESucc");
  UIBountyPVECardFlip* cards = BountyCards();
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->arCards[2]->gameObject()->name(), "3");
  SendBagChange(9005, kDecoys[2], 1, UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP);  // before any pick
  ResetWait();
  Touch(cards->arCards[2].Get());
  EXPECT_EQ(Flips(), (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "flipping");
  EXPECT_TRUE(NonePickable(cards->arCards));
  EXPECT_FALSE(Shown(cards->cdAutoFlip.Get()));
  ASSERT_TRUE(Shown(cards->btnReturn.Get()));
  EXPECT_FALSE(cards->btnReturn->isEnabled());

  SendBagChange(9001, kRune, 5, 0);  // another operation: not the flip's
  Frames(4, kFlipFrame);
  EXPECT_EQ(cards->arCards[2]->ShownItem(), nullptr) << "neither a change before the pick nor of another operation";
  // Unsynchronised: the paid row's timing counts from the frame the card shows it.
  SendBagChange(9002, kCleaver, 1, UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP, false);
  ASSERT_TRUE(PumpUntil([&] { return cards->arCards[2]->ShownItem() != nullptr; }, kFlipFrame));
  EXPECT_EQ(cards->arCards[2]->ShownItem()->src.idx(), kCleaver);
  EXPECT_EQ(cards->arCards[2]->ant->currentState(), "Open");
  EXPECT_EQ(cards->mRew, nullptr) << "taken by the card";
  EXPECT_TRUE(Logged("card: free card 3 shows"));

  float t = 0;
  while (!Shown(cards->antCardsBuy.Get()) && t < 1) {
    Frames(1, kFlipFrame);
    t += kFlipFrame;
  }
  EXPECT_NEAR(t, 0.2f, 2 * kFlipFrame);
  EXPECT_TRUE(NonePickable(cards->arCardsBuy));
  ASSERT_TRUE(PumpUntil([&] { return Pickable(cards->arCardsBuy); }, kFlipFrame));
  EXPECT_TRUE(Flips().empty()) << "one request for one pick";

  ASSERT_TRUE(PumpUntil([&] { return cards->btnReturn->isEnabled(); }, kFlipFrame));
  EXPECT_EQ(cards->cdReturn->uitxt->text(), "you may leave");
  ResetWait();
  widgets::Click(cards->btnReturn->gameObject());
  EXPECT_TRUE(WaitShown());
  const auto names = Names(Sync());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.ChangeScene.Req"), 1) << "back to the town";
}

// The paid row: without month-card days a pick only shows the error and the card stays
// pickable; with days, position 1 of its own row goes out as paid, the return button is usable
// at once, and the card waits for its own bag change (an added count on a held item).
TEST_F(CardFlipTest, TheBountyPaidFlipNeedsTheMonthCardAndWaitsForItsOwnReward) {
  EnterCategory(kBountyCate, "UIBattleBountyPVESucc");
  SetCounter(UIBountyPVECardFlip::COUNTER_FLOP_PAY_COST, kRune);
  SetCounter(UIBountyPVECardFlip::COUNTER_FLOP_PAY_COST_NUM, 20);
  UIBountyPVECardFlip* cards = BountyCards();
  ASSERT_NE(cards, nullptr);
  ItemPtr cost = cards->arCardsBuy[0]->btnCostItem->mItem;
  ASSERT_NE(cost, nullptr) << "the paid card's price";
  EXPECT_EQ(cost->src.idx(), kRune);
  EXPECT_EQ(cost->src.stack(), 20);

  Touch(cards->arCards[0].Get());
  SendBagChange(9003, kDecoys[0], 1, UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP);
  ASSERT_TRUE(PumpUntil([&] { return Pickable(cards->arCardsBuy); }, kFlipFrame));
  Flips();

  ClearNotices();
  Touch(cards->arCardsBuy[1].Get());
  EXPECT_TRUE(Flips().empty());
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "开通月卡，可开启多倍宝箱");
  EXPECT_TRUE(Pickable(cards->arCardsBuy)) << "tried again later";

  SetCounter(UIBountyPVECardFlip::COUNTER_MONTHLY_OFFER_REST, 3);
  Touch(cards->arCardsBuy[1].Get());
  EXPECT_EQ(Flips(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_EQ(WaitText(), "flipping again");
  EXPECT_TRUE(cards->btnReturn->isEnabled()) << "usable at once after the paid flip";
  EXPECT_EQ(cards->cdReturn->uitxt->text(), "leave now");
  EXPECT_TRUE(NonePickable(cards->arCardsBuy));
  Frames(8, kFlipFrame);
  EXPECT_EQ(cards->arCardsBuy[1]->ShownItem(), nullptr) << "the free card's reward is not shown again";
  SendBagChange(9003, kDecoys[0], 4, UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP);
  ASSERT_TRUE(PumpUntil([&] { return cards->arCardsBuy[1]->ShownItem() != nullptr; }, kFlipFrame));
  EXPECT_EQ(cards->arCardsBuy[1]->ShownItem()->src.stack(), 3) << "the added count";
}

// Left alone, the free row's 5 s count-down picks exactly one card; a lowered count of the
// flip's operation sets no reward.
TEST_F(CardFlipTest, TheBountyCountDownPicksOneFreeCard) {
  EnterCategory(kBountyCate, "UIBattleBountyPVESucc");
  SendBagChange(9004, kDecoys[3], 6, 0);
  UIBountyPVECardFlip* cards = BountyCards();
  ASSERT_NE(cards, nullptr);
  Frames(int(4.9f / kFlipFrame), kFlipFrame);
  EXPECT_TRUE(Flips().empty());
  Frames(8, kFlipFrame);
  const auto flips = Flips();
  ASSERT_EQ(flips.size(), 1u);
  EXPECT_EQ(flips[0].second, 1);
  EXPECT_GE(flips[0].first, 0);
  EXPECT_LT(flips[0].first, 4);
  Frames(240, kFlipFrame);
  EXPECT_TRUE(Flips().empty()) << "no second pick";
  SendBagChange(9004, kDecoys[3], 2, UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP);
  Frames(4, kFlipFrame);
  EXPECT_EQ(cards->mRew, nullptr);
  EXPECT_FALSE(Shown(cards->antCardsBuy.Get()));
}

// An atlas clear gaining two materials and an equipment piece deals the equipment on one of
// four cards and three decoys of the group (never the reward's own item); the row's animation
// makes them pickable; the pick opens the card, plays its effects after 0.2 s, opens the other
// three grayed 0.15 s apart, then shows the exit options and the later material's bonus (2)
// over the picked card; the material cell shows the later material.
TEST_F(CardFlipTest, TheDungeonRowDealsTheRewardAmongDecoysAndShowsTheBonusOverThePick) {
  EnterCategory(kAtlasCate, "UIBattleDungeonSucc");
  // The gains come in the reverse order of the rewards: 203456, then 203461, then the cleaver.
  SendWin({{7003, kCleaver, 1}, {7002, kMtrlD, 2}, {7001, kMtrlA, 3}});
  ASSERT_TRUE(PumpUntil([&] { return Form<UIBattleDungeonSucc>() != nullptr; }, kFlipFrame));
  UIBattleDungeonSucc* succ = Form<UIBattleDungeonSucc>();
  UIDungeonCardFlip* row = succ->mCardFlip.Get();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->arCards.size(), 4u);
  EXPECT_EQ(row->nItemGroupIdx, kGroup);
  EXPECT_EQ(succ->lerpValue, 2);
  ASSERT_NE(succ->btnRewMtrl->mItem, nullptr);
  EXPECT_EQ(succ->btnRewMtrl->mItem->src.idx(), kMtrlD);
  std::multiset<int32_t> dealt;
  for (auto& c : row->arCards) {
    ASSERT_NE(c->ShownItem(), nullptr);
    dealt.insert(c->ShownItem()->src.idx());
    EXPECT_FALSE(c->IsEnabled());
  }
  EXPECT_EQ(dealt, (std::multiset<int32_t>{kCleaver, kDecoys[0], kDecoys[1], kDecoys[2]}));
  EXPECT_FALSE(Shown(succ->goExitOP.Get()));

  ASSERT_TRUE(PumpUntil([&] { return row->arCards[0]->IsEnabled(); }, kFlipFrame)) << "the row's shuffle end";
  EXPECT_TRUE(Shown(row->cdAutoFlip.Get()));
  EXPECT_TRUE(Shown(succ->goBtnFightAgain.Get()));
  UIDungeonCardFlipCard* pick = row->arCards[3].Get();
  widgets::Click(pick->btnClick->gameObject());
  EXPECT_EQ(row->mSelCard.Get(), pick);
  EXPECT_FALSE(Shown(row->cdAutoFlip.Get()));
  EXPECT_EQ(pick->ShownItem()->src.idx(), kCleaver);
  EXPECT_EQ(pick->ant->currentState(), "Open");
  for (auto& c : row->arCards) EXPECT_FALSE(c->IsEnabled());
  std::vector<float> grayed;
  float t = 0, effects = -1, done = -1;
  for (int f = 0; f < 80 && done < 0; ++f) {
    Frames(1, kFlipFrame);
    t += kFlipFrame;
    if (effects < 0 && pick->effGain->gameObject()->activeSelf() && pick->effStay->gameObject()->activeSelf()) effects = t;
    for (size_t i = grayed.size(); i < 3; ++i)
      if (row->arCards[i]->ant->currentState() == "OpenGray") grayed.push_back(t);
    if (Shown(succ->goExitOP.Get())) done = t;
  }
  EXPECT_NEAR(effects, 0.2f, kFlipFrame + 1e-4f);
  ASSERT_EQ(grayed.size(), 3u);
  EXPECT_NEAR(grayed[1] - grayed[0], 0.15f, kFlipFrame + 1e-4f);
  EXPECT_NEAR(done - grayed[2], 0.15f, kFlipFrame + 1e-4f);
  std::set<int32_t> others;
  for (size_t i = 0; i < 3; ++i) others.insert(row->arCards[i]->ShownItem()->src.idx());
  EXPECT_EQ(others, (std::set<int32_t>{kDecoys[0], kDecoys[1], kDecoys[2]}));
  ASSERT_TRUE(Shown(succ->goExtraRew.Get()));
  EXPECT_EQ(succ->getJingpo->text(), "2");
  EXPECT_EQ(succ->goExtraRew->transform()->position(), pick->transform()->position());
}

// Fight again repeats the level by a dungeon sweep only with month-card days, an entry left
// and a ticket in the bag, each refusal a floating error; the sweep's result reaches the same
// form and deals a new row.
TEST_F(CardFlipTest, TheDungeonFightAgainSweepsTheLevelWithTypeTwo) {
  EnterCategory(kAtlasCate, "UIBattleDungeonSucc");
  SendWin({{7003, kCleaver, 1}});
  ASSERT_TRUE(PumpUntil([&] { return Form<UIBattleDungeonSucc>() != nullptr; }, kFlipFrame));
  UIBattleDungeonSucc* succ = Form<UIBattleDungeonSucc>();
  Frames(2, kFlipFrame);
  auto again = [&] {
    ClearNotices();
    succ->OnFightAgain();
    const auto sent = RequestsOf<Msg::AutoLevel::Req>(Sync(), "Msg.AutoLevel.Req");
    return std::pair{sent, Notices().empty() ? std::string() : Notices().back().sMsg};
  };
  SetCounter(SceneConfUtils::COUNTER_LEVEL_TIMES + kAtlasCate, 3);  // every entry used
  SetCounter(UIBattleDungeonSucc::COUNTER_MONTHLY_OFFER_REST, 0);
  auto [sent, error] = again();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(error, "需要激活月卡") << "even without entries";
  SetCounter(UIBattleDungeonSucc::COUNTER_MONTHLY_OFFER_REST, 5);
  std::tie(sent, error) = again();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(error, "no entries left");
  SetCounter(SceneConfUtils::COUNTER_LEVEL_TIMES + kAtlasCate, 1);
  std::tie(sent, error) = again();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(error, "you need a Atlas Ticket");

  SendBagChange(9100, kTicket, 2, 0);
  EXPECT_EQ(succ->txtCurTicket->text(), "2") << "the money shown again on a bag change";
  // Fought again while the picked card is still being revealed.
  UIDungeonCardFlip* row = succ->mCardFlip.Get();
  ASSERT_TRUE(PumpUntil([&] { return row->arCards[0]->IsEnabled(); }, kFlipFrame));
  widgets::Click(row->arCards[0]->btnClick->gameObject());
  ResetWait();
  std::tie(sent, error) = again();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].scene_id(), kWide);
  EXPECT_EQ(sent[0].type(), 2);
  EXPECT_EQ(WaitText(), "sweeping");
  EXPECT_FALSE(Shown(succ->goExitOP.Get()));

  SendWin({{7004, kCleaver, 2}, {7005, kMtrlA, 4}});
  EXPECT_EQ(Form<UIBattleDungeonSucc>(), succ) << "no second form";
  EXPECT_EQ(succ->lerpValue, 4);
  EXPECT_EQ(row->mSelCard.Get(), nullptr) << "a new deal";
  Frames(40, kFlipFrame);
  for (auto& c : row->arCards) EXPECT_NE(c->ant->currentState(), "OpenGray") << "the old reveal is over";
  EXPECT_FALSE(Shown(succ->goExitOP.Get()));
}

// The decoys of a deal and their shuffle, at their edges.
TEST_F(CardFlipTest, DecoysComeFromTheGroupWithoutTheRewardsItem) {
  EnterCategory(kAtlasCate, "UIBattleDungeonSucc");
  struct Case {
    int32_t reward;
    int32_t group;
    int32_t count;
    std::vector<int32_t> want;
  };
  const Case cases[] = {{kCleaver, kGroup, 3, {kDecoys[0], kDecoys[1], kDecoys[2]}},
                        {kDecoys[1], kGroup, 3, {kCleaver, kDecoys[0], kDecoys[2]}},
                        {kCleaver, kGroup, 9, {kDecoys[0], kDecoys[1], kDecoys[2], kDecoys[3]}},
                        {kCleaver, 999, 3, {}},
                        {kCleaver, kGroup, 0, {}}};
  for (const Case& c : cases) {
    std::vector<int32_t> got;
    for (const ItemPtr& it : UICardFlip::_GenFakeItem(Item::CreateTempItem(c.reward, 1), c.group, c.count)) {
      got.push_back(it->src.idx());
      EXPECT_EQ(it->src.stack(), 1);
    }
    EXPECT_EQ(got, c.want) << "reward " << c.reward << " group " << c.group << " count " << c.count;
  }
  // A group whose every row holds the reward's item gives no decoy.
  Config::ItemGroup same;
  for (int i = 0; i < 3; ++i) {
    auto* g = same.add_item();
    g->set_group(kGroup + 1);
    g->set_fix_a(kCleaver);
  }
  Send("Msg.GetConfig.Res", itemtest::Delivery({{226, &same}}));
  Sync();
  EXPECT_TRUE(UICardFlip::_GenFakeItem(Item::CreateTempItem(kCleaver, 1), kGroup + 1, 3).empty());
  std::vector<ItemPtr> lst;
  for (int32_t d : kDecoys) lst.push_back(Item::CreateTempItem(d, 1));
  UICardFlip::ShuffleFakes(lst);
  std::multiset<int32_t> kept;
  for (const ItemPtr& it : lst) kept.insert(it->src.idx());
  EXPECT_EQ(kept, (std::multiset<int32_t>(std::begin(kDecoys), std::end(kDecoys)))) << "a shuffle loses nothing";
}

// The plain presentation row: dealt face down and unpickable, pickable with its 60 s
// count-down at the shuffle's end; left alone the count-down picks one card, a touch picks
// first and hides it; either way the reward shows on the pick, the decoys stay face down, and
// the owner hears of it once, 0.3 s later.
TEST_F(CardFlipTest, ThePresentationRowRevealsOnePickAndCallsItsOwnerOnce) {
  EnterCategory(kAtlasCate, "UIBattleDungeonSucc");
  std::string cards;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = "Card" + std::to_string(i);
    cards += std::string(i > 1 ? ", " : "") + R"({"name": ")" + n + R"(", "layer": 5, "components": [
        {"type": "UICardFlipCard", "fields": {"btnItem": {"ref": ")" + n + R"(/Item"}, "ant": {"ref": ")" + n +
             R"("}, "btnClick": {"ref": ")" + n + R"(/Click"}, "goEvent": {"ref": ""}}}, {"type": "widgets.Animator"}],
        "children": [{"name": "Item", "layer": 5, "components": [{"type": "UIItemButton"}]},
          {"name": "Click", "layer": 5, "components": [{"type": "widgets.Button", "fields": {
            "onClickTarget": {"ref": ")" + n + R"("}, "onClickMethod": "OnClick"}}]}]})";
  }
  const std::string row = R"({"name": "Row", "layer": 5, "components": [{"type": "UICardFlip", "fields": {
      "arCards": [{"ref": "Card1"}, {"ref": "Card2"}, {"ref": "Card3"}, {"ref": "Card4"}], "antCards": {"ref": ""},
      "cdAutoFlip": {"ref": "Auto"}}}, {"type": "widgets.Animator"}], "children": [)" + cards +
                          R"(, {"name": "Auto", "layer": 5, "components": [{"type": "widgets.Label"},
                             {"type": "UICountDown", "fields": {"sFormat": "{0}", "bOnlySec": true}}]}]})";
  engine::Engine& eng = *engine::Engine::Current();
  for (bool byTouch : {false, true}) {
    SCOPED_TRACE(byTouch ? "picked by a touch" : "picked by the count-down");
    auto t = engine::Template::FromJson(row, nullptr);
    ASSERT_NE(t, nullptr);
    engine::GameObject* go = UICloneUtils::Instantiate(eng, t, Battle::Cur()->mUIBattle->transform());
    ASSERT_NE(go, nullptr);
    UICardFlip* flip = go->GetComponent<UICardFlip>();
    int done = 0;
    flip->cbOnFlipDone = [&] { ++done; };
    flip->ShowCard(Item::CreateTempItem(kCleaver, 1), kGroup);
    int rewards = 0;
    for (auto& c : flip->arCards) {
      EXPECT_FALSE(c->IsEnabled());
      rewards += c->ShownItem() && c->ShownItem()->src.idx() == kCleaver;
    }
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(flip->cdAutoFlip->gameObject()->activeSelf());
    widgets::SendMessage(go, "ShuffleEnd");
    EXPECT_TRUE(flip->arCards[1]->IsEnabled());
    ASSERT_TRUE(flip->cdAutoFlip->gameObject()->activeSelf());
    UICardFlipCard* picked = nullptr;
    if (byTouch) {
      picked = flip->arCards[1].Get();
      widgets::Click(picked->btnClick->gameObject());
      EXPECT_FALSE(flip->cdAutoFlip->gameObject()->activeSelf());
    } else {
      Frames(int(59.9f / 0.1f), 0.1f);
      for (auto& c : flip->arCards) EXPECT_NE(c->ant->currentState(), "Open") << "not before 60 s";
      Frames(2, 0.1f);
      for (auto& c : flip->arCards)
        if (c->ant->currentState() == "Open") picked = c.Get();
    }
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->ShownItem()->src.idx(), kCleaver);
    Frames(1, 0.25f);
    EXPECT_EQ(done, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(done, 1);
    for (auto& c : flip->arCards) {
      EXPECT_FALSE(c->IsEnabled());
      if (c.Get() != picked) {
        EXPECT_NE(c->ant->currentState(), "Open") << "decoys stay face down";
        ASSERT_NE(c->ShownItem(), nullptr);
        EXPECT_NE(c->ShownItem()->src.idx(), kCleaver);
      }
    }
    Frames(700, 0.1f);
    EXPECT_EQ(done, 1) << "one pick only";
    eng.DestroyImmediate(go);
  }
}

// The card-flip templates, mutated: each either is refused or shows what it can, and picks,
// bag changes and animation events on it never break the fight.
TEST_F(CardFlipTest, MutatedCardFlipTemplatesNeverBreakTheFight) {
  EnterCategory(kBountyCate, "UIBattleBountyPVESucc");
  std::mt19937 rng(14160);
  const auto all = cardfliptest::ShippedResultTemplates();
  engine::Engine& eng = *engine::Engine::Current();
  Battle* b = Battle::Cur();
  ASSERT_NE(b, nullptr);
  Msg::PassLevel::Res res;
  res.set_status(10);
  ItemContainer gains;
  gains.AppendItem(Item::CreateTempItem(kCleaver, 1), false);
  gains.AppendItem(Item::CreateTempItem(kMtrlA, 2), false);
  int made = 0;
  for (int round = 0; round < 120; ++round)
    for (const char* name : {"UIBattleBountyPVESucc", "UIBountyPVEResultCards", "UIBattleDungeonSucc"}) {
      auto t = engine::Template::FromJson(testsupport::Mutate(all.at(name), rng), nullptr);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(eng, t, b->mUIBattle->transform());
      if (!go) continue;
      ++made;
      if (auto* w = go->GetComponent<UIBattleWin>()) w->ShowResult(res, gains);
      if (auto* cards = go->GetComponent<UIBountyPVECardFlip>()) {
        cards->StartShow();
        Frames(20, kFlipFrame);
        for (auto& c : cards->arCards)
          if (c.Get()) cards->OnSelectCard(c.Get());
        cards->OnItemAdd(Item::CreateTempItem(kRune, 1), UIBountyPVECardFlip::EVENT_ITEM_REWARD_FLOP);
      }
      if (auto* row = go->GetComponentInChildren<UIDungeonCardFlip>(true)) {
        for (const char* ev : {"FlipOpen", "FlipClose", "ShuffleEnd"}) widgets::SendMessage(row->gameObject(), ev);
        if (!row->arCards.empty() && row->arCards[0].Get()) row->OnSelectCard(row->arCards[0].Get());
      }
      Frames(8, 0.1f);
      eng.DestroyImmediate(go);
    }
  EXPECT_GT(made, 0);
  EXPECT_NE(Battle::Cur(), nullptr);
  Sync();
}

}  // namespace
}  // namespace clienttest
