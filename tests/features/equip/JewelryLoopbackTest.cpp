// The jewelry and grail forms in the running client, opened by the hub from their shipped
// templates: the stone feed, the one-key strengthen groups and their estimate, the one-key
// sell with its stored ticks, and the grail's rows, choice and feed.
#include <random>

#include "JewelryFixture.h"
#include "platform/engine/Preferences.h"
#include "support/Mutate.h"
#include "ui/UIFormManager.h"

namespace clienttest::equiptest {
namespace {

// The ring in field 21 stands on base A and the necklace in field 22 on base B. Base B is one
// level above the role, so the same chosen stone is accepted through one slot and refused through
// the other.
TEST_F(JewelryTest, AChosenStoneFeedsTheBaseBehindTheTappedPieceInOneRequest) {
  ASSERT_NO_FATAL_FAILURE(EnterJewelryTown({Stack(kStone1Id, kStone1, 4)}, 0, {1, kRoleLevel + 1}));
  ASSERT_NE(OpenJewelry(), nullptr);
  EXPECT_TRUE(jew->CheckTag("FullScreen"));
  EXPECT_EQ(Text(jew->txtName), "Lv20. Hero");
  ASSERT_TRUE(jew->mUIRoleEquip);
  EXPECT_EQ(jew->mUIRoleEquip->ShownFields(), (std::vector<int32_t>{21, 22, 23, 24, 25, 26}));
  UIRoleEquipSlot* ring = jew->mUIRoleEquip->GetSlotByField(21);
  UIRoleEquipSlot* neck = jew->mUIRoleEquip->GetSlotByField(22);
  ASSERT_TRUE(ring && neck);

  // No stone chosen: nothing goes out.
  ring->OnClick();
  EXPECT_TRUE(Opers(Sync(), 200225).empty());

  SelectTab(jew->tgStrengthenStone);
  UIJewelryItemButton* stone = Cell(jew->uilstJew.Get(), 0);
  ASSERT_TRUE(stone && stone->mItem);
  stone->OnClick();
  EXPECT_EQ(jew->mChoseStone.Get(), stone);
  ring->OnClick();
  const auto reqs = Opers(Sync(), 200225);
  ASSERT_EQ(reqs.size(), 1u);
  // Comparing the serialized bytes checks the whole request: the base as target, the full stack
  // record of four, and no further field set.
  Msg::OperItems::Req expected;
  expected.set_id(kBaseAId);
  expected.set_oper(200225);
  *expected.add_item() = Stack(kStone1Id, kStone1, 4);
  EXPECT_EQ(reqs[0].SerializeAsString(), expected.SerializeAsString()) << reqs[0].DebugString();
  EXPECT_EQ(WaitText(), "T598");

  // A base above the role's level takes no more: the refusal names it and nothing is sent.
  neck->OnClick();
  EXPECT_TRUE(Opers(Sync(), 200225).empty());
  EXPECT_TRUE(ErrorShown("T596 Base B"));

  // The same stone again clears the choice.
  stone->OnClick();
  EXPECT_FALSE(jew->mChoseStone);
}

// A base takes ten pieces per request and each kind goes to the base behind its own slot: subclass
// 21 to base A, 22 to base B. The estimate must follow the same limits, so twelve rings cost 10 *
// 1001 = 10010, not 12012.
TEST_F(JewelryTest, OneKeyStrengthenSendsAtMostTenPiecesPerBaseAndTheEstimateCountsOnlyWhatIsFed) {
  struct Case {
    const char* what;
    std::vector<Def::Item> bag;
    bool baseB;
    std::vector<std::pair<int64_t, size_t>> sent;  // base id, pieces
    // In the order of the requests: base B's necklaces (22) come before base A's rings (21).
    std::vector<int32_t> fedSubclasses;
    int cost;  // ratio 10000: the summed experience
  };
  auto mix = [](std::vector<Def::Item> a, const std::vector<Def::Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"twelve rings: one request with ten", Pieces(kRing1, 12, 5000), true, {{kBaseAId, 10}}, {21}, 10 * 1001},
      {"rings and necklaces: one request per base, the last listed kind first", mix(Pieces(kRing1, 2, 5000), Pieces(kNeck1, 3, 5100)), true,
       {{kBaseBId, 3}, {kBaseAId, 2}}, {22, 21}, 2 * 1001 + 3 * 3},
      {"necklaces without their base are neither fed nor counted", mix(Pieces(kRing1, 1, 5000), Pieces(kNeck1, 3, 5100)),
       false, {{kBaseAId, 1}}, {21}, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 100000 gold is well above the dearest case, 10010, so the gold check cannot be what limits
    // the requests.
    ASSERT_NO_FATAL_FAILURE(EnterJewelryTown(mix(c.bag, {Stack(kJewGoldId, kGold, 100000)}), 10000, {1, 1}, c.baseB));
    ASSERT_NE(OpenJewelry(), nullptr);
    jew->OnOneKeyToStrength();
    EXPECT_EQ(jew->eOKSatus, UIEquipJewelry::STRENGTH);
    // Rank 1 covers both kRing1 and kNeck1, so this single tick selects the pieces of both kinds.
    Tick({1});
    EXPECT_EQ(Text(jew->txtCost), std::to_string(c.cost));
    jew->OnSureToSell();
    const auto reqs = Opers(Sync(), 200225);
    // The sizes must match before the loop, which indexes c.sent by the position of the request.
    ASSERT_EQ(reqs.size(), c.sent.size());
    for (size_t i = 0; i < reqs.size(); ++i) {
      EXPECT_EQ(reqs[i].id(), c.sent[i].first);
      EXPECT_EQ(static_cast<size_t>(reqs[i].item_size()), c.sent[i].second);
    }
    EXPECT_EQ(jew->lstStrengthSubclass, c.fedSubclasses);
    EXPECT_FALSE(Shown(jew->plOneKeySell.Get()));
    // Gives the next case a fresh client and bag. After the last case the extra SetUp leaves a
    // live state for the TearDown that gtest runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(JewelryTest, TheStrengthenCostIsTheFedExperienceTimesTheRatioAndTooLittleGoldOpensThePurchase) {
  struct Case {
    int ratio, gold;
    const char* cost;
    bool sent;
  };
  // One ring of 1001 experience at ratio 5000 costs 1001 * 5000 / 10000 = 500.5, shown as 500.
  // Exactly 500 gold sends the request and 499 does not. With ratio 0 the counter row is absent,
  // the cost is 0 and the feed goes out without gold.
  const Case cases[] = {{0, 0, "0", true}, {5000, 500, "500", true}, {5000, 499, "500", false}};
  for (const Case& c : cases) {
    // Joins both inputs into one number for the failure text: ratio 5000 with 499 gold traces as
    // 5000499.
    SCOPED_TRACE(c.ratio * 1000 + c.gold);
    ASSERT_NO_FATAL_FAILURE(EnterJewelryTown({ItemRecord(5000, kRing1, 0, 1), Stack(kJewGoldId, kGold, c.gold)}, c.ratio));
    ASSERT_NE(OpenJewelry(), nullptr);
    jew->OnOneKeyToStrength();
    Tick({1});
    EXPECT_EQ(Text(jew->txtCost), c.cost);
    jew->OnSureToSell();
    EXPECT_EQ(Opers(Sync(), 200225).size(), c.sent ? 1u : 0u);
    TearDown();
    SetUp();
  }
}

// The rank-3 stone is listed first and base A comes before base B, so taking the first of either
// would fail. The right pair is the rank-1 stone and base B, at level 2 against 4.
TEST_F(JewelryTest, TheStoneKeyFeedsTheLowestStoneIntoTheLowestBase) {
  ASSERT_NO_FATAL_FAILURE(EnterJewelryTown({Stack(kStone3Id, kStone3, 2), Stack(kStone1Id, kStone1, 5)}, 0, {4, 2}));
  ASSERT_NE(OpenJewelry(), nullptr);
  // The selected tab decides what the key does: here it sends oper 200226 at once, while in the
  // piece tests it opens the rank panel and sends 200225.
  SelectTab(jew->tgStrengthenStone);
  jew->OnOneKeyToStrength();
  const auto reqs = Opers(Sync(), 200226);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].id(), kBaseBId);
  EXPECT_EQ(Ids(reqs[0]), (std::vector<int64_t>{kStone1Id}));
  EXPECT_EQ(jew->lstStrengthSubclass, (std::vector<int32_t>{22}));
  EXPECT_FALSE(Shown(jew->plOneKeySell.Get())) << "the stone key needs no panel";
}

TEST_F(JewelryTest, OneKeySellSendsTheTickedRanksAndKeepsTheTicksInThePreferenceFile) {
  ASSERT_NO_FATAL_FAILURE(EnterJewelryTown({ItemRecord(5000, kRing1, 0, 1), ItemRecord(5001, kRing2, 0, 1),
                                            ItemRecord(5002, kNeck1, 0, 1), Stack(5003, kRefine, 2)}));
  ASSERT_NE(OpenJewelry(), nullptr);
  jew->OnOneKeyToSell();
  ASSERT_TRUE(jew->uilstRanks);
  ASSERT_EQ(jew->uilstRanks->ActiveCount(), 4);
  EXPECT_TRUE(jew->lstRanks.empty()) << "nothing stored yet";
  EXPECT_EQ(Text(jew->txtOneKeyTitle), "T591 T588");
  // Rank 1 holds pieces 5000 and 5002 and rank 2 holds 5001; the refine stack 5003 is rank 3 and
  // must stay in the bag.
  Tick({1, 2});
  jew->OnSureToSell();
  const auto reqs = Opers(Sync(), 200106);
  ASSERT_EQ(reqs.size(), 1u);
  auto ids = Ids(reqs[0]);
  // The order of the sold ids is not part of the rule, so they are sorted before the comparison.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int64_t>{5000, 5001, 5002})) << "worn pieces and rank 3 stay";
  Frames(1);
  // A second Preferences object reads the file itself, which proves that the ticks were written
  // and are not just held in memory.
  EXPECT_EQ(engine::Preferences(eng->prefs().File()).GetString("JewelryOneKeySell"), ",1,2");

  // The next panel shows the stored ticks; the strengthen panel keeps its own; a cancel
  // stores nothing.
  jew->OnOneKeyToStrength();
  EXPECT_TRUE(jew->lstRanks.empty());
  Tick({4});
  jew->OnCancelToSell();
  EXPECT_FALSE(eng->prefs().HasKey("JewelryOneKeyStren"));
  jew->OnOneKeyToSell();
  EXPECT_EQ(jew->lstRanks, (std::vector<int32_t>{1, 2}));
  // Rows 0 and 2 stand for ranks 1 and 3, one stored and one not.
  auto* first = jew->uilstRanks->At(0)->gameObject()->GetComponentInChildren<widgets::Toggle>(true);
  auto* third = jew->uilstRanks->At(2)->gameObject()->GetComponentInChildren<widgets::Toggle>(true);
  ASSERT_TRUE(first && third);
  EXPECT_TRUE(first->value());
  EXPECT_FALSE(third->value());
}

// The order of first appearance is kept, so ",2,2,1" gives 2 then 1. A piece must be a whole
// number as a whole: "1.5" is dropped, not cut to 1. 9999999999 exceeds the int32 range and is
// dropped too, and the leading comma is optional.
TEST(JewelryStoredRanks, ReadingSkipsEmptyRepeatedAndNonNumericPieces) {
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"", {}},           {",1,3", {1, 3}},     {",2,2,1", {2, 1}},    {",,3,", {3}},
      {",1,x,2", {1, 2}}, {",1.5,4", {4}},      {",9999999999", {}},   {"2", {2}},
  };
  for (const auto& [stored, ranks] : cases) EXPECT_EQ(UIEquipJewelry::ParseStoredRanks(stored), ranks) << stored;
  // Formatting sorts the ranks and puts a comma before each one, the first included.
  EXPECT_EQ(UIEquipJewelry::FormatStoredRanks({3, 1}), ",1,3");
  EXPECT_EQ(UIEquipJewelry::FormatStoredRanks({}), "");
}

TEST(JewelryStoredRanks, MutatedStoredValuesGiveDistinctRanksThatSurviveARoundTrip) {
  // The fixed seed makes a failing string come up again on the next run.
  std::mt19937 rng(4902);
  const std::string valid[] = {",1,2", ",1,2,3,4", ",3", ""};
  for (int i = 0; i < 2000; ++i) {
    const std::string stored = testsupport::Mutate(valid[i % 4], rng);
    const std::vector<int32_t> ranks = UIEquipJewelry::ParseStoredRanks(stored);
    std::vector<int32_t> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << stored;
    // The round trip is compared with the sorted copy because formatting sorts, while parsing
    // keeps the order it reads.
    EXPECT_EQ(UIEquipJewelry::ParseStoredRanks(UIEquipJewelry::FormatStoredRanks(ranks)), sorted) << stored;
  }
}

// Defense at 599 lies just below the 600 of hp, and the two rows carry different colour codes, so
// the test sees a tier change between 5.99% and 6%.
TEST_F(JewelryTest, TheGrailShowsItsTiersRowsAndTheRangeOfTheChosenPieces) {
  ASSERT_NO_FATAL_FAILURE(EnterJewelryTown(Pieces(kRingOrange, 20, 6000)));
  ASSERT_NE(OpenJewelry(), nullptr);
  ASSERT_TRUE(jew->uiGrail);
  EXPECT_EQ(Text(jew->uiGrail->txtHp), "+6%");
  EXPECT_EQ(Text(jew->uiGrail->txtAttack), "+12.5%");
  EXPECT_EQ(Text(jew->uiGrail->txtDefense), "+5.99%");
  EXPECT_EQ(jew->uiGrail->txtAttack->color(), jew->uiGrail->cBlue);
  EXPECT_EQ(jew->uiGrail->txtDefense->color(), jew->uiGrail->cWhite);
  ASSERT_NE(OpenGrail(), nullptr);

  auto rowText = [&](int i) {
    UIListItem* row = grail->uilstAttrsNow->At(i);
    auto* l = row ? row->gameObject()->GetComponentInChildren<widgets::Label>(true) : nullptr;
    return l ? l->text() : std::string("<none>");
  };
  ASSERT_EQ(grail->uilstAttrsNow->ActiveCount(), 3);
  EXPECT_EQ(rowText(0), "[7b9edf]Atk[-][006ee9]+12.5%[-] ") << "hp goes last";
  EXPECT_EQ(rowText(2), "[7b9edf]Hp[-][2ae037]+6%[-] ");

  // Two orange pieces of 125 experience each carry attack: +2% to +3%.
  grail->OnChooseItem(Cell(grail->uilstJew.Get(), 0));
  grail->OnChooseItem(Cell(grail->uilstJew.Get(), 1));
  EXPECT_EQ(rowText(0), "[7b9edf]Atk[-][006ee9]+12.5%[-] [2ae037](+2%-3%)[-]");
  EXPECT_EQ(rowText(1), "[7b9edf]Def[-][e2f2fe]+5.99%[-] ") << "no gain for a type the pieces lack";

  // Fast select flips the first fifteen cells: the two chosen become unchosen.
  grail->OnBtnFastSelect();
  // Of fifteen cells two were chosen, so the flip leaves 15 - 2 = 13. The second flip turns those
  // off and the first two on again.
  EXPECT_EQ(grail->mLstChoseItem.size(), 13u);
  grail->OnBtnFastSelect();
  EXPECT_EQ(grail->mLstChoseItem.size(), 2u);
  grail->OnClose();
  Frames(2);
  ASSERT_NE(OpenGrail(), nullptr);
  // Closing dropped the choice, so the next flip starts from nothing and marks the full fifteen.
  // Cells 14 and 15 check both sides of that limit.
  EXPECT_TRUE(grail->mLstChoseItem.empty());
  grail->OnBtnFastSelect();
  EXPECT_EQ(grail->mLstChoseItem.size(), 15u);
  ASSERT_TRUE(Cell(grail->uilstJew.Get(), 14) && Cell(grail->uilstJew.Get(), 15));
  EXPECT_TRUE(Shown(Cell(grail->uilstJew.Get(), 14)->picEquipped.Get()));
  EXPECT_FALSE(Shown(Cell(grail->uilstJew.Get(), 15)->picEquipped.Get()));
}

TEST_F(JewelryTest, AGrailFeedIsOneRequestInFlightUntilItsAnswer) {
  ASSERT_NO_FATAL_FAILURE(EnterJewelryTown(Pieces(kRingOrange, 3, 6000)));
  ASSERT_NE(OpenJewelry(), nullptr);
  ASSERT_NE(OpenGrail(), nullptr);
  grail->OnBtnStrengthen();
  EXPECT_TRUE(ErrorShown("T587")) << "nothing chosen";
  EXPECT_TRUE(Opers(Sync(), 200240).empty());

  // Cells 0 and 2 leave a gap, so the ids 6000 and 6002 show that the chosen pieces are sent and
  // not simply the first two.
  grail->OnChooseItem(Cell(grail->uilstJew.Get(), 0));
  grail->OnChooseItem(Cell(grail->uilstJew.Get(), 2));
  grail->OnBtnStrengthen();
  grail->OnBtnStrengthen();
  const auto reqs = Opers(Sync(), 200240);
  ASSERT_EQ(reqs.size(), 1u) << "the second press waits for the answer";
  EXPECT_EQ(reqs[0].id(), kGrailId);
  EXPECT_EQ(Ids(reqs[0]), (std::vector<int64_t>{6000, 6002}));
  EXPECT_TRUE(grail->IsFeeding());

  // The answer: the grail's attack a level up, the pieces gone; the widget follows at once,
  // the list after the flight.
  Msg::OperItems::Res res;
  res.set_oper(200240);
  Def::Item up = ItemRecord(kGrailId, kGrail, 90, 1);
  // Type 2 is the attack row. Level 10 is the last one in the grail's table, hence +30% and the
  // (max) mark, while types 1 and 3 stay as they were.
  for (auto [t, lvl] : {std::pair{1, 1}, {2, 10}, {3, 1}}) {
    Def::ItemAttr* a = up.mutable_rnd_attr()->add_item();
    a->set_type(t);
    a->set_lvl(lvl);
  }
  *res.add_item() = up;
  *res.add_item() = ItemRecord(6000, kRingOrange, 0, 1, 0);
  *res.add_item() = ItemRecord(6002, kRingOrange, 0, 1, 0);
  Send("Msg.OperItems.Res", res);
  Sync();
  EXPECT_FALSE(grail->IsFeeding());
  EXPECT_EQ(Text(grail->uiGrail->txtAttack), "+30%");
  // Long enough for the flight to end. Only then are the choice and the list checked, since they
  // follow later than the widget.
  Frames(60);
  EXPECT_TRUE(grail->mLstChoseItem.empty());
  EXPECT_EQ(grail->uilstJew->ActiveCount(), 1);
  UIListItem* row = grail->uilstAttrsNow->At(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->gameObject()->GetComponentInChildren<widgets::Label>(true)->text(), "[7b9edf]Atk[-][ffb904]+30%(max)[-] ");

  // Hidden by anything but its close button and shown again, the form keeps no choice: the
  // cells now show other pieces.
  grail->OnChooseItem(Cell(grail->uilstJew.Get(), 0));
  ASSERT_EQ(grail->mLstChoseItem.size(), 1u);
  UIFormManager::Cur()->HideUIForm(grail);
  Frames(5);
  ASSERT_NE(OpenGrail(), nullptr);
  EXPECT_TRUE(grail->mLstChoseItem.empty());
  grail->OnBtnStrengthen();
  EXPECT_TRUE(Opers(Sync(), 200240).empty()) << "nothing the player marked";

  // An answer that never comes frees the button after the wait.
  grail->OnChooseItem(Cell(grail->uilstJew.Get(), 0));
  grail->OnBtnStrengthen();
  EXPECT_EQ(Opers(Sync(), 200240).size(), 1u);
  // A frame is 0.02 seconds, so the division gives the wait in frames, and ten more carry the test
  // past its end.
  Frames(static_cast<int>(UIEquipGrail::kFeedWaitSeconds / 0.02f) + 10);
  grail->OnBtnStrengthen();
  EXPECT_EQ(Opers(Sync(), 200240).size(), 1u);
}

}  // namespace
}  // namespace clienttest::equiptest
