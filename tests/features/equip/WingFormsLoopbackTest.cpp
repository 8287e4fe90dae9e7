// The wing rules, the wing forms and the costume form in the running client, the forms opened
// by the hub from their shipped templates: spare copies by level and wear, the fuse, wear and
// take-off requests and their answers, the detail's lines, the strengthen panel; the costume
// statuses, the VIP panel, the charge package reaching the SDK stand-in, the wear request and
// the purchase with its refusals; and the costume's charge text read as outside input.
#include <random>
#include <tuple>

#include "Cfg/ChargeBase.pb.h"
#include "Cfg/ItemMall.pb.h"
#include "EquipFixture.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "features/equip/UIDressDetail.h"
#include "features/equip/UIEquipDress.h"
#include "features/equip/UIEquipWind.h"
#include "features/equip/UIEquipWingStr.h"
#include "features/equip/UIWingDetail.h"
#include "core/AppConfig.h"
#include "item/DressUtils.h"
#include "item/UIAttrLines.h"
#include "item/WingUtils.h"
#include "login/LoginMgr.h"
#include "platform/android/AndroidBridge.h"

namespace clienttest::equiptest {
namespace {

// Four wings in catalogue order; the fourth is never owned.
constexpr int kWingA = 810001, kWingB = 810002, kWingC = 810003, kWingD = 810004;
constexpr int kWingAttr = 7501, kWingUp = 7502, kFeather = 202007;
constexpr int kVipDress = 410101, kChargeDress = 410102, kBadDress = 410103, kBagDress = 410104, kWornDress = 410105;
constexpr int kSpecDress = 410201;
constexpr int kDressAttr = 7601, kChargePkg = 123;
constexpr int kCounterDress = 10000101, kCounterWing = 10000103;
// A once in the bag; B worn and once in the bag; C three times in the bag at levels 2, 5, 5.
constexpr int64_t kA1 = 1001, kBWorn = 1002, kB2 = 1003, kC2 = 1004, kC5a = 1005, kC5b = 1006, kFeatherId = 1007;
constexpr int64_t kBagDressId = 1101, kWornDressId = 1102;

class WingFormsTest : public EquipTest {
 protected:
  void SetUp() override {
    PlatformInterface::Reset();
    h.WriteTemplateBundle("UIEquipWing", hudtest::ShippedBundleTemplates("UIEquipWing"));
    h.WriteTemplateBundle("UIEquipDress", hudtest::ShippedBundleTemplates("UIEquipDress"));
    EquipTest::SetUp();
    std::string err;
    auto mini = engine::Template::FromJson(
        ShippedFile("data-src/ui/Resources/Prefab/GUI/MiniScene/UIMiniSceneEquipDecorate.json"), &err);
    ASSERT_TRUE(mini) << err;
    eng->resources().RegisterTemplate("Prefab/GUI/MiniScene/UIMiniSceneEquipDecorate", mini);
    for (int n : {178, 476, 477, 479, 481, 482, 483, 562, 563, 564, 578, 581, 582, 683, 684, 685, 686, 687, 697,
                  722, 723, 724, 832})
      GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(1157, "Pay {0}");
    GameLang::SetText(1158, "Charge {0} for it");
    GameLang::SetText(557, "Atk {0}");
    android::Activity::Current().ClearCalls();
  }

  void EnterWingTown() {
    ASSERT_NO_FATAL_FAILURE(EnterTown());
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "function EquipHub:InvokeUICharge(fps) EquipHub.asked = EquipHub.asked .. 'charge ' .. fps:GetS('Type') .. ';' end"
        " function EquipHub:InvokeUIGachaWingFromRoleView() EquipHub.asked = EquipHub.asked .. 'gacha;' end"));
    Config::ItemBase items;
    for (auto [idx, name] : {std::pair{kWingA, "Wing A"}, {kWingB, "Wing B"}, {kWingC, "Wing C"}, {kWingD, "Wing D"}})
      BaseRow(items, idx, name, 1, 81, 1, kWingAttr, kWingUp);
    BaseRow(items, kFeather, "Feather", 2, 200, 999);
    BaseRow(items, kPremium, "Gem", 5, 0);
    auto dress = [&](int idx, int subclass, const char* detail, int price) {
      BaseRow(items, idx, "Dress", 1, subclass, 1, kDressAttr);
      auto* r = items.mutable_item(items.item_size() - 1);
      r->set_cls(101);
      r->set_detail(detail);
      r->set_buy_price(price);
    };
    dress(kVipDress, 4101, "VIP", 0);
    dress(kChargeDress, 4101, "123", 0);
    dress(kBadDress, 4101, "12x", 40);
    dress(kBagDress, 4101, "", 0);
    dress(kWornDress, 4101, "", 0);
    dress(kSpecDress, 4102, "", 30);
    Config::ItemAttr attrs;
    for (int lvl : {1, 10}) {
      auto* r = attrs.add_item();  // the wing base attributes
      r->set_idx(kWingAttr);
      r->set_type(3);
      r->set_lvl(lvl);
      r->set_atk(10 * lvl);
      r->set_crir(3 * lvl);
      r->set_criv(70 * lvl);
      auto* s = attrs.add_item();  // the level rows the sums read
      s->set_idx(kWingAttr);
      s->set_lvl(lvl);
      s->set_atk(10 * lvl);
      s->set_crir(3 * lvl);
    }
    auto* d = attrs.add_item();
    d->set_idx(kDressAttr);
    d->set_lvl(1);
    d->set_hp(50);
    Config::ItemUpgrade up;
    for (int lvl = 1; lvl < 10; ++lvl) Upgrade(up, kWingUp, lvl, 1, {kFeather, 2}, {0, 0}, {0, 0});
    Config::ItemMall mall;
    auto* row = mall.add_item();
    row->set_mall(111);
    row->set_idx(kSpecDress);
    row->set_pos(17);
    Msg::GetConfig::Res second = Delivery({{220, &items}, {222, &attrs}, {227, &up}, {223, &mall}});
    for (auto& rec : *second.mutable_data()) rec.set_md5("wing" + std::to_string(rec.type()));
    Send("Msg.GetConfig.Res", second);
    Config::ChargeBase pkgs;
    auto* p = pkgs.add_item();
    p->set_idx(kChargePkg);
    p->set_price(600);
    p->set_name("pack123");
    p->set_product_id("com.game.pack123");
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(130, pkgs.SerializeAsString()));
    Msg::OperItems::Res bag;
    *bag.add_item() = ItemRecord(kA1, kWingA, 0, 1);
    *bag.add_item() = ItemRecord(kBWorn, kWingB, 81, 3);
    *bag.add_item() = ItemRecord(kB2, kWingB, 0, 9);
    *bag.add_item() = ItemRecord(kC2, kWingC, 0, 2);
    *bag.add_item() = ItemRecord(kC5a, kWingC, 0, 5);
    *bag.add_item() = ItemRecord(kC5b, kWingC, 0, 5);
    *bag.add_item() = ItemRecord(kFeatherId, kFeather, 0, 0, 3);
    *bag.add_item() = ItemRecord(kBagDressId, kBagDress, 0, 1);
    *bag.add_item() = ItemRecord(kWornDressId, kWornDress, 0, 1);
    *bag.add_item() = ItemRecord(kPremiumId, kPremium, 0, 0, 35);
    Send("Msg.OperItems.Res", bag);
    SetCounters({{kCounterWing, kWingB}, {kCounterDress, kWornDress}});
    Def::App app;
    app.set_idx(7);
    LoginMgr::Cur()->mCurGameServer = app;
    LoginMgr::Cur()->sLoginName = "user-1";
  }

  void SetCounters(std::initializer_list<std::pair<int, int>> values) {
    Msg::GetCounters::Res res;
    for (auto [type, num] : values) {
      auto* c = res.add_counter();
      c->set_role(kHero);
      c->set_type(type);
      c->set_num(num);
    }
    Send("Msg.GetCounters.Res", res);
    Sync();
  }

  template <class F>
  F* OpenForm(void (UILobby::*open)()) {
    (Lobby::UI()->*open)();
    Frames(40);
    auto forms = eng->FindObjectsOfType<F>();
    Sync();
    return forms.empty() ? nullptr : forms.front();
  }

  static std::vector<int64_t> Ids(const std::vector<ItemPtr>& items) {
    std::vector<int64_t> out;
    for (const ItemPtr& i : items) out.push_back(i->src.id());
    return out;
  }
  template <class M>
  static std::vector<M> Requests(const std::vector<ClientFrame>& frames, const std::string& name) {
    std::vector<M> out;
    for (const ClientFrame& f : Named(frames, name)) {
      M m;
      EXPECT_TRUE(m.ParseFromString(f.body));
      out.push_back(m);
    }
    return out;
  }
  UIEquipWingBtn* WingEntry(UIEquipWind* f, int i) const {
    UIListItem* cell = f->uilstEquipList ? f->uilstEquipList->At(i) : nullptr;
    return cell ? dynamic_cast<UIEquipWingBtn*>(cell) : nullptr;
  }
  void SelectWing(UIEquipWind* f, int i) {
    UIEquipWingBtn* e = WingEntry(f, i);
    ASSERT_NE(e, nullptr);
    f->OnToggleSelect(e->gameObject()->GetComponent<widgets::Toggle>());
  }
};

// Which copies stay with the role: one per kind, the worn one when a copy is worn, else the
// first of the highest level.
TEST_F(WingFormsTest, SpareCopiesLeaveTheWornOrTheFirstHighestCopy) {
  ASSERT_NO_FATAL_FAILURE(EnterWingTown());
  EXPECT_EQ(Ids(WingUtils::findUnUseWing()), (std::vector<int64_t>{kB2, kC5b, kC2}));
  struct Case {
    int idx;
    int64_t mine;
  };
  // The worn copy even below a bag copy's level; the first of two equal highest levels.
  for (const Case& c : {Case{kWingA, kA1}, {kWingB, kBWorn}, {kWingC, kC5a}, {kWingD, 0}}) {
    ItemPtr it = WingUtils::findMyWing(c.idx);
    EXPECT_EQ(it ? it->src.id() : 0, c.mine) << c.idx;
  }
  EXPECT_EQ(Ids(WingUtils::findMyWings(kWingB)), (std::vector<int64_t>{kBWorn, kB2}));
  EXPECT_EQ(WingUtils::getAllCount(false), 4);
  EXPECT_EQ(WingUtils::getAllCount(true), 3);
  EXPECT_EQ(WingUtils::getAllTypeCount(true, 2), 10);
  EXPECT_EQ(WingUtils::getAllTypeCount(false, 2), 0) << "attribute sums count only owned wings";
  const auto& totals = WingUtils::getAttrTotal();
  EXPECT_EQ(totals.size(), 5u);
  EXPECT_EQ(totals.at("T481"), 3);

  // C worn: both other copies are spares whatever their levels.
  Msg::OperItems::Res res;
  *res.add_item() = ItemRecord(kBWorn, kWingB, 0, 3);
  *res.add_item() = ItemRecord(kC2, kWingC, 81, 2);
  Send("Msg.OperItems.Res", res);
  Sync();
  // B no longer worn: its level-3 copy is the spare beside the level-9 one.
  EXPECT_EQ(Ids(WingUtils::findUnUseWing()), (std::vector<int64_t>{kBWorn, kC5a, kC5b}));
}

TEST_F(WingFormsTest, TheWingFormFusesSparesWearsAndTakesOffTheShownWing) {
  ASSERT_NO_FATAL_FAILURE(EnterWingTown());
  UIEquipWind* f = OpenForm<UIEquipWind>(&UILobby::InvokeUIEquipWind);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->wingDetail && f->plResolve);
  UIWingDetail* detail = f->wingDetail.Get();
  // The shown wing's entry is chosen; its status is "shown".
  EXPECT_EQ(f->curWingIndex, 1);
  EXPECT_EQ(detail->getWingStatus(), UIWingDetail::SHOWN);
  EXPECT_EQ(Text(f->wearLabel), "T723");
  ASSERT_TRUE(WingEntry(f, 0) && WingEntry(f, 2));
  EXPECT_FALSE(Shown(WingEntry(f, 0)->lv.Get())) << "level 1 shows no level";
  EXPECT_EQ(Text(WingEntry(f, 2)->lv), "+4");
  EXPECT_EQ(WingEntry(f, 1)->picHave->spriteName(), "Equip/equiped");

  // The spares panel came up with the three spares; the fuse sends them all and closes it.
  UIUnUseWings* spares = f->plResolve.Get();
  ASSERT_TRUE(Shown(spares));
  EXPECT_EQ(Ids(spares->_unUselist), (std::vector<int64_t>{kB2, kC5b, kC2}));
  spares->OnFuse();
  auto fuse = Requests<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(fuse.size(), 1u);
  EXPECT_EQ(fuse[0].oper(), 200212);
  ASSERT_EQ(fuse[0].item_size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fuse[0].item(i).id(), (std::array{kB2, kC5b, kC2})[static_cast<size_t>(i)]);
    EXPECT_EQ(fuse[0].item(i).stack(), 1);
  }
  EXPECT_FALSE(Shown(spares));

  // The detail's fourth line is the critical rate under its own name.
  SelectWing(f, 2);
  ASSERT_TRUE(detail->battleList);
  auto* crit = dynamic_cast<UIEquipAttrValue*>(detail->battleList->At(3));
  ASSERT_NE(crit, nullptr);
  EXPECT_EQ(Text(crit->battleName), "T481");
  EXPECT_EQ(Text(crit->battleValue).rfind("[00ccff]3 ", 0), 0u) << Text(crit->battleValue);

  // An owned wing not shown: wear it.
  EXPECT_EQ(detail->getWingStatus(), UIWingDetail::OWNED);
  EXPECT_EQ(Text(f->wearLabel), "T722");
  f->onWearOrGetHandler();
  auto wear = Requests<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(wear.size(), 1u);
  EXPECT_EQ(wear[0].oper(), 200313);
  EXPECT_EQ(wear[0].id(), kC5a);
  SetCounters({{kCounterWing, kWingC}});
  EXPECT_EQ(detail->getWingStatus(), UIWingDetail::SHOWN) << "the counter's answer refreshes the form";

  // Taking it off writes 0 at once and sends it.
  f->onWearOrGetHandler();
  EXPECT_EQ(me()->GetCounterNum(kCounterWing, -1), 0);
  auto off = Requests<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0].type(), kCounterWing);
  EXPECT_EQ(off[0].num(), 0);
  for (int i = 0; i < 4; ++i) {
    UIEquipWingBtn* e = WingEntry(f, i);
    if (e && Shown(e->picHave.Get())) {
      EXPECT_NE(e->picHave->spriteName(), "Equip/equiped") << i;
    }
  }

  // A wing not owned leads to the gacha and closes the form.
  SelectWing(f, 3);
  EXPECT_EQ(detail->getWingStatus(), UIWingDetail::MISSING);
  EXPECT_FALSE(f->equipButton->isEnabled());
  f->onWearOrGetHandler();
  Frames(20);
  EXPECT_EQ(HubAsked(), "gacha;");
}

TEST_F(WingFormsTest, TheStrengthenPanelSendsTheUpgradeOnlyWhenTheBagPays) {
  ASSERT_NO_FATAL_FAILURE(EnterWingTown());
  UIEquipWind* f = OpenForm<UIEquipWind>(&UILobby::InvokeUIEquipWind);
  ASSERT_NE(f, nullptr);
  SelectWing(f, 2);
  f->OnStrong();
  UIEquipWingStr* str = f->mEquipWingStr.Get();
  ASSERT_TRUE(Shown(str));
  ASSERT_TRUE(str->mItem);
  EXPECT_EQ(str->mItem->src.id(), kC5a);
  EXPECT_EQ(str->uilstCost->ActiveCount(), 1);
  str->OnBtnUpgrade();
  auto up = Requests<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].oper(), 200201);
  EXPECT_EQ(up[0].id(), kC5a);
  // One feather left: short of the two a step costs.
  SetStack(kFeatherId, kFeather, 1);
  ClearNotices();
  str->OnBtnUpgrade();
  EXPECT_TRUE(Named(Sync(), "Msg.OperItems.Req").empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T684");
  // The top level has no step: the button is off and a click says so.
  Msg::OperItems::Res top;
  *top.add_item() = ItemRecord(kC5a, kWingC, 0, 10);
  Send("Msg.OperItems.Res", top);
  Sync();
  str->ShowItem(WingUtils::findMyWing(kWingC));
  EXPECT_FALSE(str->btnStr->isEnabled());
  ClearNotices();
  str->OnBtnUpgrade();
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_EQ(Notices()[0].sMsg, "T683");
}

UIEquipDressBtn* DressCell(UIEquipDress* f, int i) {
  UIListItem* cell = f->uilstEquipList ? f->uilstEquipList->At(i) : nullptr;
  return cell ? dynamic_cast<UIEquipDressBtn*>(cell) : nullptr;
}

TEST_F(WingFormsTest, TheCostumeFormShowsEachStatusAndActsOnIt) {
  ASSERT_NO_FATAL_FAILURE(EnterWingTown());
  UIEquipDress* f = OpenForm<UIEquipDress>(&UILobby::InvokeUIEquipDecorate);
  ASSERT_NE(f, nullptr);
  UIDressDetail* d = UIDressDetail::instance_.Get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(f->subcls, 4101);
  EXPECT_EQ(f->curVipDressIndex, 4) << "the worn costume's cell";
  EXPECT_EQ(d->getDressStatus(), UIDressDetail::WORN);
  EXPECT_FALSE(Shown(f->btnActivate.Get()));
  EXPECT_TRUE(Shown(f->hasWearLabel.Get()));

  struct Case {
    int cell;
    int status;
    std::string caption;
    bool hint;
    std::string hintText;  // the charge text of this costume, none for another's
  };
  const std::string price = AppConfig::FormatCurrency(600);
  for (const Case& c : {Case{0, 3, "T564", false, ""}, {1, 3, "Pay " + price, true, "Charge " + price + " for it"},
                        {2, 3, "T178", true, ""}, {3, 1, "T562", false, ""}, {4, 2, "T563", false, ""}}) {
    UIEquipDressBtn* cell = DressCell(f, c.cell);
    ASSERT_NE(cell, nullptr);
    f->OnSelectDress(cell->gameObject()->GetComponent<widgets::Toggle>());
    EXPECT_EQ(d->getDressStatus(), c.status) << c.cell;
    EXPECT_EQ(Text(f->buttonStateText), c.caption) << c.cell;
    EXPECT_EQ(Shown(f->speChargeTxt.Get()), c.hint) << c.cell;
    if (c.hint) {
      EXPECT_EQ(Text(f->speChargeTxt), c.hintText) << c.cell;
    }
  }

  // VIP: the hub's charge panel of that type.
  f->OnSelectDress(DressCell(f, 0)->gameObject()->GetComponent<widgets::Toggle>());
  f->onWearOrGetHandler();
  EXPECT_EQ(HubAsked(), "charge ShowVipPanel;");
  // The charge costume's package reaches the SDK as a payment.
  f->OnSelectDress(DressCell(f, 1)->gameObject()->GetComponent<widgets::Toggle>());
  EXPECT_EQ(d->getChargeIdx(), kChargePkg);
  f->onWearOrGetHandler();
  int pays = 0;
  for (const auto& call : android::Activity::Current().Calls())
    if (call.name == "Pay") {
      ++pays;
      EXPECT_EQ(std::get<std::string>(call.args.at(0)), "com.game.pack123");
    }
  EXPECT_EQ(pays, 1);
  // A detail that is no number: no package, the notice, and not the package of the costume before.
  f->OnSelectDress(DressCell(f, 2)->gameObject()->GetComponent<widgets::Toggle>());
  ClearNotices();
  f->onWearOrGetHandler();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T832");
  // The bag's costume is worn by its item id; the counter's answer turns the button into the label.
  f->OnSelectDress(DressCell(f, 3)->gameObject()->GetComponent<widgets::Toggle>());
  f->onWearOrGetHandler();
  auto wear = Requests<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(wear.size(), 1u);
  EXPECT_EQ(wear[0].oper(), 200311);
  EXPECT_EQ(wear[0].id(), kBagDressId);
  SetCounters({{kCounterDress, kBagDress}});
  EXPECT_EQ(d->getDressStatus(), UIDressDetail::WORN);
  EXPECT_TRUE(Shown(f->hasWearLabel.Get()));
  ClearNotices();
  f->onWearOrGetHandler();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T578");
}

TEST_F(WingFormsTest, ACostumePurchaseWaitsOnlyForARequestItSends) {
  ASSERT_NO_FATAL_FAILURE(EnterWingTown());
  UIEquipDress* f = OpenForm<UIEquipDress>(&UILobby::InvokeUIEquipDecorate);
  ASSERT_NE(f, nullptr);
  UIDressDetail* d = UIDressDetail::instance_.Get();
  ASSERT_NE(d, nullptr);
  UIMessageBox::Message yes;
  yes.result = UIMessageBox::RESULT_OK;
  struct Case {
    int cell;        // in the special tab unless negative (-1 - the VIP tab's cell)
    int premium;
    std::string notice;
    bool sent;
  };
  // 40 for the costume the shop does not sell; 30 for the one it sells at row 17.
  for (const Case& c : {Case{-3, 35, "T582", false}, {-3, 45, "T697", false}, {0, 29, "T582", false},
                        {0, 30, "", true}}) {
    SetStack(kPremiumId, kPremium, c.premium);
    const bool vip = c.cell < 0;
    widgets::Toggle* tab = f->buttonGroup->At(vip ? 0 : 1);
    f->buttonGroup->SetSelection(tab, false);
    f->OnToggleSelect(tab);
    UIEquipDressBtn* cell = DressCell(f, vip ? -1 - c.cell : c.cell);
    ASSERT_NE(cell, nullptr);
    f->OnSelectDress(cell->gameObject()->GetComponent<widgets::Toggle>());
    ResetWait();
    ClearNotices();
    f->OnConfirmExitBattle(yes);
    auto buys = Requests<Msg::GetItems::Req>(Sync(), "Msg.GetItems.Req");
    EXPECT_EQ(WaitShown(), c.sent) << c.cell << "/" << c.premium;
    if (!c.sent) {
      EXPECT_TRUE(buys.empty());
      ASSERT_EQ(Notices().size(), 1u);
      EXPECT_EQ(Notices()[0].sMsg, c.notice);
      continue;
    }
    EXPECT_EQ(WaitText(), "T581");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].oper(), 103102);
    EXPECT_EQ(buys[0].type(), 111);
    EXPECT_EQ(buys[0].index(), 17);
    EXPECT_EQ(buys[0].num(), 1);
  }
  UIMessageBox::Message no;
  no.result = UIMessageBox::RESULT_NO;
  f->OnConfirmExitBattle(no);
  EXPECT_TRUE(Named(Sync(), "Msg.GetItems.Req").empty());
  // The buy button asks first; the box's yes reaches the purchase.
  f->OnBuyDress();
  Frames(2);
  ASSERT_TRUE(BoxShown());
  EXPECT_TRUE(Named(Sync(), "Msg.GetItems.Req").empty());
  Box()->OnBtnOK();
  EXPECT_EQ(Requests<Msg::GetItems::Req>(Sync(), "Msg.GetItems.Req").size(), 1u);
}

// The costume totals: one entry per code in the order 2, 1, 3, 6, 8, two codes without a text
// kept apart, and the sum over the kinds past the 32-bit range.
TEST_F(WingFormsTest, CostumeTotalsKeepTheCodeOrderEveryCodeAndTheWholeSum) {
  ASSERT_NO_FATAL_FAILURE(EnterWingTown());
  GameLang::SetText(481, "");
  GameLang::SetText(483, "");
  Config::ItemAttr attrs;
  auto* r = attrs.add_item();
  r->set_idx(kDressAttr);
  r->set_lvl(1);
  r->set_atk(7);
  r->set_hp(2000000000);
  r->set_def(3);
  r->set_crir(6);
  r->set_des(8);
  Msg::GetConfig::Res again = Delivery({{222, &attrs}});
  again.mutable_data(0)->set_md5("dress totals");
  Send("Msg.GetConfig.Res", again);
  Msg::OperItems::Res bag;
  *bag.add_item() = ItemRecord(1103, kSpecDress, 0, 1);  // a second kind owned: each total twice
  Send("Msg.OperItems.Res", bag);
  Sync();
  const auto& totals = DressUtils::getAttrTotal();
  std::vector<std::tuple<int32_t, std::string, int64_t>> got;
  for (const DressUtils::AttrTotal& t : totals) got.emplace_back(t.type, t.name, t.value);
  EXPECT_EQ(got, (std::vector<std::tuple<int32_t, std::string, int64_t>>{
                     {2, "T477", 14}, {1, "T476", 4000000000}, {3, "T479", 6}, {6, "", 12}, {8, "", 16}}));
  EXPECT_EQ(&DressUtils::getAttrTotal(), &totals) << "the one shared result";
}

// The costume's charge text comes from the delivered tables: any text reads without an
// exception, and only a plain decimal number that fits names a package.
TEST(DressChargeTextTest, MutatedTextsReadAsANumberOnlyWhenTheyAreOne) {
  for (auto [text, want] : {std::pair<std::string, std::optional<int32_t>>{"123", 123}, {"VIP", std::nullopt},
                            {"", std::nullopt}, {"12x", std::nullopt}, {"-5", std::nullopt}, {" 7", std::nullopt},
                            {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"0", 0}})
    EXPECT_EQ(UIDressDetail::ParseChargeIdx(text), want) << text;
  std::mt19937 rng(4021);
  const std::string seeds[] = {"123", "VIP", "2147483647", "0", "98"};
  for (int n = 0; n < 5000; ++n) {
    std::string s = seeds[rng() % 5];
    for (int k = 0, edits = int(rng() % 4); k < edits; ++k) {
      const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
      switch (rng() % 3) {
        case 0: s.insert(s.begin() + static_cast<long>(at), static_cast<char>(rng() % 256)); break;
        case 1: if (at < s.size()) s.erase(at, 1); break;
        default: if (at < s.size()) s[at] = static_cast<char>(rng() % 256); break;
      }
    }
    std::optional<int32_t> v;
    ASSERT_NO_THROW(v = UIDressDetail::ParseChargeIdx(s));
    if (!v) continue;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) << s;
    EXPECT_EQ(std::stoll(s), *v) << s;
  }
}

}  // namespace
}  // namespace clienttest::equiptest
