// The equipment strengthen form in the running client, opened by the hub from its shipped
// template: the preselected piece, the one request each action sends and what the reply
// shows, the refusals by level and the shortfall, the pricing box and its confirmation, the
// echo wait, and the detail of advance and maxed pieces.
#include "EquipFixture.h"

#include "features/economy/UIBuyMoney.h"
#include "item/UIAttrLines.h"
#include "net/ServerEchoFlag.h"
#include "platform/widgets/Button.h"
#include "support/Mutate.h"

namespace clienttest::equiptest {
namespace {

class EquipStrengthenTest : public EquipTest {
 protected:
  void Click(const engine::Handle<widgets::Button>& b) {
    ASSERT_TRUE(b);
    b->Click();
  }
  // A tap on the slot panel's cell of a field.
  void TapSlot(int field) {
    UIRoleEquipSlot* cell = Panel()->GetSlotByField(field);
    ASSERT_TRUE(cell && cell->btnEquip);
    cell->btnEquip->OnClick();
  }
  bool BuyMoneyShown() {
    for (UIBuyMoney* f : eng->FindObjectsOfType<UIBuyMoney>())
      if (f->gameObject()->activeInHierarchy()) return true;
    return false;
  }
};

TEST_F(EquipStrengthenTest, TheHubOpensTheFormOnThePreselectedPieceOrTheHelmInItsMiniScene) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Panel()->ShownFields(), (std::vector<int32_t>{11, 12, 13, 14, 15}));
  ASSERT_TRUE(form->mCurItem());
  EXPECT_EQ(form->mCurItem()->src.id(), kHelmId) << "without a parameter the helm";
  EXPECT_NE(form->mCurItem().get(), me()->mEquipList->FindByID(kHelmId).get()) << "a fresh copy, not the worn object";
  EXPECT_TRUE(form->CheckTag("FullScreen"));
  ASSERT_TRUE(form->mMiniScene);
  EXPECT_EQ(eng->physics().LayerToName(form->mMiniScene->gameObject()->layer()), "UI3D");
  ASSERT_TRUE(form->p3dPlayerModel);
  EXPECT_EQ(form->p3dPlayerModel->mPlayerId, kHero);
  EXPECT_EQ(Text(form->txtName), "Lv20. Hero");
  // A drag over the model turns it by the share of the screen's width, and the yaw stays.
  ASSERT_TRUE(form->goRoleDrag);
  widgets::SendMessage(form->goRoleDrag.Get(), widgets::kOnDrag,
                       engine::Vector2{eng->app().screenWidth / 10.0f, 0});
  EXPECT_FLOAT_EQ(form->fLastRoleRotate, 126);

  form->OnClose();
  Frames(20);
  EXPECT_FALSE(form->gameObject()->activeSelf());
  EXPECT_FALSE(form->mMiniScene) << "the mini scene goes with the form";
  ASSERT_NE(Open(13), nullptr);
  EXPECT_FLOAT_EQ(form->fLastRoleRotate, 126);
  ASSERT_TRUE(form->mCurItem());
  EXPECT_EQ(form->mCurItem()->src.field(), 13);
  ASSERT_TRUE(Panel()->picSelect);
  EXPECT_TRUE(Shown(Panel()->picSelect.Get()));
  EXPECT_EQ(Panel()->picSelect->gameObject()->transform()->position(),
            Panel()->GetSlotByField(13)->gameObject()->transform()->position());
}

TEST_F(EquipStrengthenTest, StrengthenOnceSendsTheOneRequestAndTheReplyShowsTheNextLevelAndItsDots) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  ASSERT_NE(Open(11), nullptr);
  EXPECT_EQ(Text(form->txtLv), "Lv.1  [00FF60]+1[-]");
  EXPECT_EQ(Text(form->txtType), "T605");
  EXPECT_TRUE(Dot(11)) << "the bag pays the helm's next level";
  ASSERT_TRUE(form->uilstCost);
  EXPECT_EQ(form->uilstCost->ActiveCount(), 3);
  auto* first = dynamic_cast<UIItemButton*>(form->uilstCost->At(0));
  ASSERT_TRUE(first && first->mItem);
  EXPECT_EQ(first->mItem->src.idx(), kStoneA) << "cost a first";
  EXPECT_EQ(Text(first->txtNameNum2), "1/1");

  Click(form->btnEnhance);
  const auto reqs = Upgrades(Sync());
  ASSERT_EQ(reqs.size(), 1u);
  Msg::OperItems::Req expected;
  expected.set_id(kHelmId);
  expected.set_times(1);
  expected.set_oper(200201);
  EXPECT_EQ(reqs[0].SerializeAsString(), expected.SerializeAsString()) << reqs[0].DebugString();
  EXPECT_TRUE(WaitShown());

  // The server's answer: the helm one level up, the stones spent.
  Msg::OperItems::Res res;
  res.set_oper(200201);
  *res.add_item() = ItemRecord(kHelmId, kHelm, 11, 2);
  for (auto [id, idx] : {std::pair{kStoneAId, kStoneA}, {kStoneBId, kStoneB}, {kStoneCId, kStoneC}})
    *res.add_item() = ItemRecord(id, idx, 0, 0, 0);
  Send("Msg.OperItems.Res", res);
  Sync();
  EXPECT_EQ(Text(form->txtLv), "Lv.2  [00FF60]+1[-]");
  EXPECT_EQ(form->mCurItem()->src.lvl(), 2);
  EXPECT_FALSE(Dot(11)) << "nothing left to pay the next level";
  EXPECT_FALSE(Shown(form->goNotifStr.Get()));
  EXPECT_EQ(Text(dynamic_cast<UIItemButton*>(form->uilstCost->At(0))->txtNameNum2), "0/1");
}

TEST_F(EquipStrengthenTest, OneKeySendsTheStepsTheScarcestStonePaysAndWaitsForTheEcho) {
  struct Case {
    const char* what;
    std::array<int, 3> stones;
    int times;  // 0: no request
    bool buyMoney;
  };
  const Case cases[] = {
      {"stones for 4, 2 and 7 levels pay two", {4, 2, 7}, 2, false},
      {"one of each pays one", {1, 1, 1}, 1, false},
      {"no stone B pays none and offers gold", {5, 0, 5}, 0, true},
  };
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStack(kStoneAId, kStoneA, c.stones[0]);
    SetStack(kStoneBId, kStoneB, c.stones[1]);
    SetStack(kStoneCId, kStoneC, c.stones[2]);
    ASSERT_NE(Open(11), nullptr);
    Click(form->btnEnhance10);
    const auto sent = Sync();
    const auto reqs = Upgrades(sent);
    ASSERT_EQ(reqs.size(), c.times ? 1u : 0u);
    EXPECT_EQ(BuyMoneyShown(), c.buyMoney);
    if (!c.times) continue;
    EXPECT_EQ(reqs[0].times(), c.times);
    EXPECT_EQ(reqs[0].id(), kHelmId);
    EXPECT_EQ(reqs[0].oper(), 200201);
    const auto echoes = Named(sent, "Msg.Echo.Req");
    ASSERT_EQ(echoes.size(), 1u) << "the echo follows the request";
    Msg::Echo::Req echo;
    ASSERT_TRUE(echo.ParseFromString(echoes[0].body));
    EXPECT_EQ(echo.code(), 1);
    EXPECT_EQ(WaitText(), "T618");
    Msg::Echo::Res back;
    back.set_code(1);
    Send("Msg.Echo.Res", back);
    Sync();
    Frames(10);
    EXPECT_FALSE(WaitShown()) << "the echo answer ends the wait";
    form->OnClose();
    Frames(20);
  }
}

TEST_F(EquipStrengthenTest, AnEchoThatNeverComesEndsTheWaitWithANotice) {
  ASSERT_NO_FATAL_FAILURE(EnterTown({1, 10, 1, 1, 1}, {3, 3, 3}));
  ASSERT_NE(Open(11), nullptr);
  ClearNotices();
  Click(form->btnEnhance10);
  ASSERT_EQ(Named(Sync(), "Msg.Echo.Req").size(), 1u);
  Frames(200, 0.02f);  // 4 s: still waiting
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(ServerEchoFlag::Instance().GetFlag(1, false));
  Frames(75, 0.02f);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T8618");
  EXPECT_FALSE(WaitShown());
  EXPECT_FALSE(ServerEchoFlag::Instance().GetFlag(1, false)) << "a later wait starts clean";
}

TEST_F(EquipStrengthenTest, AShortfallIsPricedInPremiumAndTheConfirmationBuysOrOpensTheCharge) {
  struct Case {
    const char* what;
    int premium;
    bool sends;
  };
  const Case cases[] = {{"exactly the price sends", 50, true}, {"one short opens the charge panel", 49, false}};
  // The boots need 3 A, 1 B and 1 C; the bag holds only C.
  ASSERT_NO_FATAL_FAILURE(EnterTown({1, 10, 1, 1, 1}, {0, 0, 5}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptMgr::Instance().ScriptDoString("EquipHub.asked = ''");
    SetStack(kPremiumId, kPremium, c.premium);
    ASSERT_NE(Open(15), nullptr);
    Click(form->btnEnhance);
    EXPECT_TRUE(Upgrades(Sync()).empty()) << "a shortfall sends nothing";
    ASSERT_TRUE(form->mbox);
    EXPECT_TRUE(Shown(form->mbox.Get()));
    EXPECT_EQ(form->nTotalPrice, 50);
    EXPECT_EQ(Text(form->mbox->txtMsg), "[00ccff]50[-]");
    form->OnConfirmEquipStrength();
    EXPECT_FALSE(Shown(form->mbox.Get()));
    const auto reqs = Upgrades(Sync());
    ASSERT_EQ(reqs.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(reqs[0].times(), 1);
      EXPECT_EQ(WaitText(), "T611");
    }
    EXPECT_EQ(HubAsked(), c.sends ? "" : "charge;");
    form->OnClose();
    Frames(20);
  }
}

TEST_F(EquipStrengthenTest, RefusalsSendNothingAndSayWhy) {
  struct Case {
    const char* what;
    int field;
    bool oneKey;
    const char* notice;  // none: no notice
    bool buyMoney;
  };
  const Case cases[] = {
      {"strengthen below the row's role level", 14, false, "T612", false},
      {"one key below the row's role level", 14, true, "T617", false},
      {"advance below the promotion's role level", 12, true, "T613", false},
      {"gold short opens the gold purchase without a box", 13, false, nullptr, true},
  };
  ASSERT_NO_FATAL_FAILURE(EnterTown({1, 10, 1, 1, 1}, {9, 9, 9}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Open(c.field), nullptr);
    ClearNotices();
    Click(c.oneKey ? form->btnEnhance10 : form->btnEnhance);
    EXPECT_TRUE(Upgrades(Sync()).empty());
    // The form's own notices; the gold purchase form may tell its own.
    std::vector<std::string> said;
    for (const auto& n : Notices())
      if (n.sMsg.rfind("T6", 0) == 0) said.push_back(n.sMsg);
    EXPECT_EQ(said, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    EXPECT_EQ(BuyMoneyShown(), c.buyMoney);
    EXPECT_FALSE(Shown(form->mbox.Get()));
    form->OnClose();
    Frames(20);
  }
}

TEST_F(EquipStrengthenTest, APromotionPointAndAMaxedPieceEachShowOneWholeDetail) {
  // The armour stands at its promotion (level 10) and the table lacks its promoted item; the
  // helm at level 10 has no row beyond.
  ASSERT_NO_FATAL_FAILURE(EnterTown({10, 10, 1, 1, 1}, {9, 9, 9}));
  ASSERT_NE(Open(12), nullptr);
  EXPECT_EQ(Text(form->txtLv), "Lv.10");
  EXPECT_EQ(Text(form->txtType), "T606");
  EXPECT_TRUE(Shown(form->txtAdvance.Get()));
  EXPECT_FALSE(Shown(form->txtEnhance10.Get()));
  EXPECT_FALSE(Shown(form->btnEnhance.Get()));
  EXPECT_TRUE(Shown(form->trAdvanceCost.Get()));
  EXPECT_EQ(Text(form->txtTips3), "T607");
  EXPECT_EQ(Text(form->txtTips2), "T604 22") << "12 + 10 / 2 + 5";
  EXPECT_EQ(form->uilstAdvance->ActiveCount(), 2) << "costs b and c; a on its own button";
  ASSERT_TRUE(form->btnAdvance2 && form->btnAdvance2->mItem);
  EXPECT_EQ(form->btnAdvance2->mItem->src.idx(), kStoneA);
  EXPECT_EQ(Text(dynamic_cast<UIItemButton*>(form->uilstAdvance->At(0))->txtNameNum2), "9/1")
      << "advance cells show what the bag holds";
  EXPECT_TRUE(h.Logged("ItemProNotFound:112002"));
  auto* line = form->uilstAttr->At(0)->gameObject()->GetComponent<UIEquipAttrUpgradeLine>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Text(line->txtName), "Atk") << "the lines still show the piece";
  EXPECT_TRUE(Dot(12) == false) << "the role is below the promotion's level";

  // The maxed helm: one tip, no costs, no action caption.
  TapSlot(11);
  EXPECT_EQ(Text(form->txtLv), "Lv.10");
  EXPECT_EQ(Text(form->txtTips3), "T608");
  EXPECT_TRUE(Shown(form->txtTips3.Get()));
  EXPECT_FALSE(Shown(form->trAdvanceCost.Get()));
  EXPECT_FALSE(Shown(form->trStrengthCost.Get()));
  EXPECT_FALSE(Shown(form->txtAdvance.Get()));
  EXPECT_FALSE(Shown(form->txtEnhance10.Get()));
  EXPECT_EQ(form->uilstCost->ActiveCount(), 0);
  EXPECT_EQ(form->uilstAdvance->ActiveCount(), 0);
  EXPECT_FALSE(Shown(form->txtTips2.Get()) && !Text(form->txtTips2).empty()) << "no advance tip of the armour left";
  Click(form->btnEnhance10);
  EXPECT_TRUE(Upgrades(Sync()).empty());
}

TEST_F(EquipStrengthenTest, OnlyTheChosenPiecesReplyAndTheMoneyNumericsRefreshTheDetail) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  ASSERT_NE(Open(11), nullptr);
  // The level label marks whether a refresh ran.
  auto mark = [&] { form->txtLv->SetText("stale"); };
  mark();
  Msg::OperItems::Res other;
  other.set_oper(200201);
  *other.add_item() = ItemRecord(kGlovesId, kGloves, 13, 3);
  Send("Msg.OperItems.Res", other);
  Sync();
  EXPECT_EQ(Text(form->txtLv), "stale") << "a reply about the gloves leaves the helm's detail";
  SetStack(906, kEnergy, 5);
  EXPECT_EQ(Text(form->txtLv), "stale") << "a numeric other than gold and premium";
  SetStack(kGoldId, kGold, 500);
  EXPECT_EQ(Text(form->txtLv), "Lv.1  [00FF60]+1[-]") << "gold refreshes";
  mark();
  SetStack(kStoneAId, kStoneA, 7);
  EXPECT_EQ(Text(form->txtLv), "Lv.1  [00FF60]+1[-]") << "a bag update of any item refreshes";
}

TEST_F(EquipStrengthenTest, TheRankBonusLinesFollowTheQualityAndItemsWithoutAPriceAskWhereToGetThem) {
  // Helm and armour at level 10: attack 1000 and defence 100; the helm's quality 0 has a
  // bonus of 250 (2.5 %), the armour's quality 1 none.
  ASSERT_NO_FATAL_FAILURE(EnterTown({10, 10, 1, 1, 1}, {9, 9, 0}));
  Config::CounterBase counters;
  auto* c = counters.add_item();
  c->set_idx(502200);
  c->set_val(250);
  Send("Msg.GetConfig.Res", Delivery({{901, &counters}}));
  Def::Item armour = ItemRecord(kArmourId, kArmour, 12, 10);
  armour.set_quality(1);
  Msg::OperItems::Res res;
  *res.add_item() = armour;
  Send("Msg.OperItems.Res", res);
  Sync();
  ASSERT_NE(Open(11), nullptr);
  auto rankLine = [&](int i) { return form->uilstAttrUpRank->At(i)->gameObject()->GetComponent<widgets::Label>()->text(); };
  ASSERT_EQ(form->uilstAttrUpRank->ActiveCount(), 2);
  EXPECT_EQ(rankLine(0), "AtkT1246：[00FF60]2%（25）[-]");
  EXPECT_EQ(rankLine(1), "DefT1246：[00FF60]2%（2）[-]") << "2.5 truncated";
  TapSlot(12);
  EXPECT_EQ(rankLine(0), "");
  EXPECT_EQ(rankLine(1), "");

  // The boots lack only stone C, which has no price: the item source view, no box.
  TapSlot(15);
  Click(form->btnEnhance);
  EXPECT_TRUE(Upgrades(Sync()).empty());
  EXPECT_EQ(HubAsked(), "source5;");
  EXPECT_FALSE(Shown(form->mbox.Get()));
}

TEST_F(EquipStrengthenTest, APromotionDotLightsAtTheLevelWithoutTheMaterialsAndOpenTabsHideTheirLocks) {
  ASSERT_NO_FATAL_FAILURE(EnterTown({1, 10, 1, 1, 1}, {0, 0, 0}));
  ASSERT_NE(Open(12), nullptr);
  EXPECT_FALSE(Dot(12));
  Def::Role up = me()->mRoleInfo;
  up.set_lvl(22);
  me()->SetRoleInfoPub(up);
  SetStack(kStoneAId, kStoneA, 1);  // any bag change shows the dots again
  EXPECT_TRUE(Dot(12)) << "12 + 10 / 2 + 5 reached; the costs are not looked at";
  EXPECT_TRUE(Shown(form->goNotifStr.Get()));
  // Without unlock rows the up-rank and up-star pages are open: their toggles, no locks; a
  // lock's tap tells the level that opens the page.
  EXPECT_TRUE(Shown(form->tgUprank.Get()));
  EXPECT_FALSE(Shown(form->goLockUprank.Get()));
  EXPECT_FALSE(Shown(form->goLockUpStar.Get()));
  ClearNotices();
  form->OnBtnLockedEquipUpRank();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg.rfind("Needs level", 0), 0u) << Notices()[0].sMsg;
}

// Damaged operation replies while the form shows the helm: none crashes the client, and the
// form keeps a piece and a level caption.
TEST_F(EquipStrengthenTest, DamagedRepliesNeverBreakTheShownForm) {
  ASSERT_NO_FATAL_FAILURE(EnterTown({1, 10, 1, 1, 1}, {3, 3, 3}));
  ASSERT_NE(Open(11), nullptr);
  Msg::OperItems::Res valid;
  valid.set_oper(200201);
  *valid.add_item() = ItemRecord(kHelmId, kHelm, 11, 2);
  *valid.add_item() = ItemRecord(kStoneAId, kStoneA, 0, 0, 2);
  *valid.add_item() = ItemRecord(kArmourId, kArmour, 12, 10);
  const std::string body = valid.SerializeAsString();
  std::mt19937 rng(4801);
  for (int i = 0; i < 300; ++i) {
    server.SendRaw("Msg.OperItems.Res", testsupport::Mutate(body, rng), server.Keyed());
    if (i % 20 == 19) Sync();
  }
  Sync();
  ASSERT_NE(me(), nullptr);
  ASSERT_TRUE(form->mCurItem());
  EXPECT_EQ(form->mCurItem()->src.id(), kHelmId);
  EXPECT_EQ(Text(form->txtLv).rfind("Lv.", 0), 0u) << Text(form->txtLv);
  Click(form->btnEnhance);  // the form still acts on what it shows
  Sync();
}

TEST_F(EquipStrengthenTest, TheTabsSwapTheStrengthenPageForTheLuaPagesFedWithTheChosenPiece) {
  ASSERT_NO_FATAL_FAILURE(EnterTown());
  ASSERT_NE(Open(11), nullptr);
  // The shipped hosts carry no page class yet; the up-rank host gets one here.
  form->nodeUprankOP->InitScriptObject("EquipPage");
  auto said = [] { return ScriptMgr::Instance().GetByPath("EquipPage.said").ToString(); };
  form->OnSelectTab(form->tgUprank.Get());
  EXPECT_TRUE(Shown(form->nodeUprankOP.Get()));
  EXPECT_FALSE(Shown(form->goStrength.Get()));
  EXPECT_EQ(said(), "show811;");
  // Another piece chosen while the page is up feeds the page again.
  TapSlot(13);
  EXPECT_EQ(said(), "show811;show813;");
  form->OnSelectTab(form->tgStr.Get());
  EXPECT_FALSE(Shown(form->nodeUprankOP.Get()));
  EXPECT_TRUE(Shown(form->goStrength.Get()));
  form->OnClose();
  Frames(20);
  EXPECT_EQ(said(), "show811;show813;hide;");

  // A cost cell's tap asks the hub's script for the item's view of the bag kind.
  ASSERT_NE(Open(11), nullptr);
  dynamic_cast<UIItemButton*>(form->uilstCost->At(1))->OnClick();
  EXPECT_EQ(HubAsked(), "view201102/1;");
}

}  // namespace
}  // namespace clienttest::equiptest
