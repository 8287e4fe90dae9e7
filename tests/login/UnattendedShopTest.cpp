// The unattended run's shop against the dev servers with the packaged data: back in the town
// the walker opens the shop's first group (its rows and price texts from the delivered mall
// table), buys the first row it can pay, and buys gold through the money panel's plus button
// and the purchase form; the server's answers change the bag, the counter and the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChargeData.h"
#include "UnattendedRun.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "features/economy/ShopMgr.h"
#include "features/economy/UIBuyMoney.h"
#include "features/economy/UIMoneyPl.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Label.h"

namespace {

class UnattendedShopTest : public UnattendedRunFixture {
 protected:
  UnattendedShopTest() : UnattendedRunFixture("unattended-shop") {}
};

TEST_F(UnattendedShopTest, TheWalkerBuysInTheShopAndBuysGoldThroughTheMoneyPanel) {
  BootWholeRoad();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoShop: gold purchases made") >= 0; }, 150, 0.025f));
  // The role starts with 500 gems; the town's charge may have added its package before the shop.
  const int buyAt = LineOf("AutoShop: buying row 1 (item 203101) for 20 gems, ");
  ASSERT_GE(buyAt, 0);
  int held = -1;
  {
    const std::string& text = h.console.lines[size_t(buyAt)].text;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("gems, ") + 6, "%d held", &held), 1) << text;
  }
  EXPECT_TRUE(held == 500 || held == 500 + devservers::ChargeDesk::kPackageValue) << held;
  std::vector<std::string> want = {"AutoItems: done", "AutoShop: shop 101 group 1: 3 row(s)",
                                   "AutoShop: buying row 1 (item 203101) for 20 gems, " + std::to_string(held) + " held",
                                   "AutoShop: bought item 203101: 1 held, " + std::to_string(held - 20) + " gems left",
                                   "AutoShop: buying gold: ", "AutoShop: gold purchases made: 1"};
  int at = -1;
  for (const std::string& line : want) {
    const int i = LineOf(line);
    EXPECT_GT(i, at) << line;
    at = std::max(at, i);
  }
  const ItemPackage* bag = ItemPackage::Cur();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetItemNum(203101), 1);
  EXPECT_EQ(PlayerManager::CurMainRole()->GetCounterNum(UIBuyMoney::kCounterGold, 0), 1);
  // The dev shop's own rows; the escort mall's carts share the table.
  int shopRows = 0;
  for (const auto& row : ShopMgr::Instance().Get()->lstShopItem) shopRows += row->src->mall() == 101;
  ASSERT_EQ(shopRows, 3);
  EXPECT_EQ(ShopMgr::ShopItemPriceString(*ShopMgr::Instance().Get()->GetByIndex(1)), "300 coins");
  // Once the purchase's bag change is in, the panel lands on the bag's values after its roll.
  // 20 for the goods, 10 for the first gold, and the charge's package if it came after the shop.
  auto wantYB = [&] {
    return held - 30 + (LineOf("AutoCharge: premium currency ") > buyAt ? devservers::ChargeDesk::kPackageValue : 0);
  };
  ASSERT_TRUE(h.StepUntil([&] { return bag->GetYBNum() == wantYB(); }, 5, 0.025f)) << bag->GetYBNum();
  h.Frames(12, 0.025f);
  UILobby* hub = Lobby::UI();
  ASSERT_TRUE(hub && hub->plMoney);
  UIMoneyPl* pl = hub->plMoney->GetComponent<UIMoneyPl>();
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->txtGold->text(), UIMoneyPl::GoldText(bag->GetGoldNum()));
  EXPECT_EQ(pl->txtYB->text(), std::to_string(bag->GetYBNum()));
  EXPECT_GE(bag->GetGoldNum(), 1000);
  auto* form = dynamic_cast<UIBuyMoney*>(hub->mBuyMoney.Get());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->gameObject()->activeInHierarchy()) << "closed after the purchase";
}

}  // namespace
