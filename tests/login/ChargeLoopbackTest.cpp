// Charges in the running client: the delivered charge tables reach their holders, a charge
// request reaches the channel SDK as "Pay" with the order text in Base64, prices split into
// packages in one walk that always ends, the channel's product names and callback addresses,
// the VIP progress; damaged tables and name texts are dropped or taken whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "Cfg/ChargeBase.pb.h"
#include "Cfg/ChargeCB.pb.h"
#include "Cfg/ChargeVIP.pb.h"
#include "core/AppConfig.h"
#include "core/TextFormat.h"
#include "login/ChargeCBConf.h"
#include "login/ChargeConf.h"
#include "login/ChargeMgr.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Base64.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

constexpr int32_t kSpecialCounter = 4100;  // the special package's purchase counter

// Packages priced 648, 328, 198, 98, 30 and 6, and the special package 100 priced like the 30.
Config::ChargeBase Packages(bool withSpecial = true) {
  Config::ChargeBase t;
  struct P {
    int32_t idx, price, value;
  };
  for (const P& p : {P{6, 30, 300}, P{1, 648, 6480}, P{3, 198, 1980}, P{2, 328, 3280}, P{5, 98, 980}, P{7, 6, 60}}) {
    auto* r = t.add_item();
    r->set_idx(p.idx);
    r->set_price(p.price);
    r->set_value(p.value);
    r->set_name("pack" + std::to_string(p.idx));
    r->set_product_id("com.game.pack" + std::to_string(p.idx));
    r->set_counter(5000 + p.idx);
  }
  if (withSpecial) {
    auto* r = t.add_item();
    r->set_idx(ChargeConf::kSpecialPackage);
    r->set_price(30);
    r->set_value(600);
    r->set_name("special");
    r->set_product_id("com.game.special");
    r->set_counter(kSpecialCounter);
  }
  return t;
}

Config::ChargeVIP VipSteps() {
  Config::ChargeVIP t;
  for (int32_t sum : {100, 500, 2000}) t.add_item()->set_sum(sum);
  return t;
}

Config::ChargeCB Callbacks() {
  Config::ChargeCB t;
  auto add = [&](const char* channel, const char* url) {
    auto* r = t.add_item();
    r->set_channel(channel);
    r->set_url(url);
  };
  add("gh", "http://127.0.0.1/cb/first");
  add("GH", "http://127.0.0.1/cb/upper");
  add("gh", "http://127.0.0.1/cb/second");
  return t;
}

class ChargeLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    // The SDK object went with the previous test's engine: the start-up makes it anew.
    PlatformInterface::Reset();
    ClientTest::SetUp();
    wiredClock = ChargeMgr::fnUtcNowTicks;
    ChargeMgr::fnUtcNowTicks = [this] { return nTicks; };
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(130, Packages().SerializeAsString()));
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(131, VipSteps().SerializeAsString()));
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(911, Callbacks().SerializeAsString()));
    android::Activity::Current().ClearCalls();
  }
  void TearDown() override {
    ChargeMgr::fnUtcNowTicks = wiredClock;
    ClientTest::TearDown();
  }
  // Logged in as the hero on game server 7, the account name as the login answer gave it.
  void OnServer(const std::string& sLoginName = "user-1") {
    LoginAsHero();
    Def::App app;
    app.set_idx(7);
    LoginMgr::Cur()->mCurGameServer = app;
    LoginMgr::Cur()->sLoginName = sLoginName;
  }
  std::vector<android::MethodCall> Pays() const {
    std::vector<android::MethodCall> out;
    for (const auto& c : android::Activity::Current().Calls())
      if (c.name == "Pay") out.push_back(c);
    return out;
  }
  static std::vector<int32_t> Split(int32_t price) {
    std::vector<int32_t> idx;
    const auto rows = ChargeConf::Instance().FindChargeBaseByPrice(price);
    for (const auto& r : rows.value()) idx.push_back(r->idx());
    return idx;
  }
  void SetCounter(int32_t type, int32_t num) {
    Def::Counter c;
    c.set_type(type);
    c.set_num(num);
    me()->UpdateCounter(c);
  }

  int64_t nTicks = 639000000000000000;
  std::function<int64_t()> wiredClock;
};

TEST_F(ChargeLoopbackTest, ARequestReachesTheSdkAsPayWithTheOrderTextInBase64) {
  // Quote, backslash, a control character and UTF-8 in the account name stay one JSON text.
  OnServer("a\"b\\c\x01" "\xC3\xA9");
  ChargeMgr::Instance().RequestCharge(2);
  const auto pays = Pays();
  ASSERT_EQ(pays.size(), 1u);
  const auto& a = pays[0].args;
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(std::get<std::string>(a[0]), "com.game.pack2");
  EXPECT_EQ(std::get<int32_t>(a[1]), 328);
  EXPECT_EQ(std::get<std::string>(a[2]), "pack2");
  EXPECT_EQ(std::get<int32_t>(a[3]), 3280);
  EXPECT_EQ(std::get<std::string>(a[5]), "7");
  EXPECT_EQ(std::get<std::string>(a[7]), std::to_string(kHero));
  const std::string order = "{\"uid\":\"a\\\"b\\\\c\\u0001\xC3\xA9\", \"rid\":" + std::to_string(kHero) +
                            ", \"idx\":2, \"server\":7, \"orderid\":639000000000000000}";
  EXPECT_EQ(engine::Base64Decode(std::get<std::string>(a[4])), std::optional<std::string>(order));
  const nlohmann::json j = nlohmann::json::parse(order);
  EXPECT_EQ(j.at("uid").get<std::string>(), "a\"b\\c\x01" "\xC3\xA9");
  EXPECT_EQ(j.at("orderid").get<int64_t>(), 639000000000000000);
}

TEST_F(ChargeLoopbackTest, LaterRequestsCarryLaterOrderIdsAndTheCallbackInfoHasNone) {
  OnServer();
  ChargeMgr::Instance().RequestCharge(7);
  nTicks += 10'000'000;  // one second on
  ChargeMgr::Instance().RequestCharge(7);
  const auto pays = Pays();
  ASSERT_EQ(pays.size(), 2u);
  auto orderId = [](const android::MethodCall& c) {
    return nlohmann::json::parse(engine::Base64Decode(std::get<std::string>(c.args[4])).value()).at("orderid").get<int64_t>();
  };
  EXPECT_EQ(orderId(pays[1]) - orderId(pays[0]), 10'000'000);
  EXPECT_EQ(engine::Base64Decode(ChargeMgr::Instance().GetCallBackInfo(7)),
            std::optional<std::string>("{\"uid\":\"user-1\", \"rid\":" + std::to_string(kHero) + ", \"idx\":7, \"server\":7}"));
}

// Each missing piece stops the request with its one error line, and nothing reaches the SDK.
TEST_F(ChargeLoopbackTest, ARequestWithoutRoleServerOrPackageStopsBeforeTheSdk) {
  ChargeMgr& mgr = ChargeMgr::Instance();
  mgr.RequestCharge(2);  // before any role
  EXPECT_TRUE(Logged("Charge!!!! No player!!"));
  OnServer();
  LoginMgr::Cur()->mCurGameServer.reset();
  EXPECT_EQ(mgr.GetCallBackInfo(2), "");
  EXPECT_TRUE(Logged("Charge!!!! No server!!"));
  Def::App app;
  app.set_idx(7);
  LoginMgr::Cur()->mCurGameServer = app;
  mgr.RequestCharge(999);
  EXPECT_TRUE(Logged("Charge!!!! No conf!!"));
  EXPECT_TRUE(Pays().empty());
}

TEST_F(ChargeLoopbackTest, APriceSplitsIntoPackagesInOneDescendingWalk) {
  OnServer();
  struct Case {
    int32_t price;
    std::vector<int32_t> idx;
  };
  const std::vector<Case> cases = {
      {678, {1, 100}},         // 648, then the unbought special package in place of the 30
      {0, {}},                 // nothing to pay
      {5, {}},                 // below the cheapest
      {648, {}},               // equal to the highest: the walk ends with nothing chosen
      {6, {7}},                // the cheapest, reached from its neighbour
      {356, {2, 7}},           // 328, then of the 28 left only one 6: the walk ends at the last row
      {1400, {1, 1, 5, 7}},    // above the highest twice, then 98 and 6 of the 104 left
      {234, {3, 100, 7}},      // 198 + 30 + 6
      {60, {100}},             // 30, then the 30 left is not below its row's 30: the walk ends
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.price), c.idx) << c.price;
  // Bought once, the special package gives way to its price twin.
  SetCounter(kSpecialCounter, 1);
  EXPECT_EQ(Split(678), (std::vector<int32_t>{1, 6}));
}

TEST_F(ChargeLoopbackTest, PriceSplitsNeedTheTableAndAMainRole) {
  EXPECT_EQ(ChargeConf::Instance().FindChargeBaseByPrice(678), std::nullopt);  // no main role yet
  OnServer();
  ChargeConf::Instance().mChargeBase.reset();
  EXPECT_EQ(ChargeConf::Instance().FindChargeBaseByPrice(678), std::nullopt);
  EXPECT_FALSE(ChargeConf::Instance().data_complete());
}

TEST_F(ChargeLoopbackTest, PackagesAndVipStepsAreFoundByTheirKeys) {
  ChargeConf& conf = ChargeConf::Instance();
  EXPECT_TRUE(conf.data_complete());
  EXPECT_EQ(conf.GetChargeBaseCount(), 7);
  EXPECT_EQ(conf.GetChargeBaseByIdx(1)->idx(), 1);
  EXPECT_EQ(conf.GetChargeBaseByIdx(7), nullptr);
  EXPECT_EQ(conf.GetChargeBaseByIdx(-1), nullptr);
  EXPECT_EQ(conf.FindChargeBase(5)->price(), 98);
  EXPECT_EQ(conf.FindChargeBase(4), nullptr);
  EXPECT_EQ(conf.FindChargeBaseByTag("com.game.special")->idx(), 100);
  EXPECT_EQ(conf.FindChargeBaseByTag("com.game.none"), nullptr);
  EXPECT_EQ(conf.GetChargeVIPCount(), 3);
  for (int32_t v : {-1, 3, 4}) EXPECT_EQ(conf.GetChargeVIPByVIP(v), nullptr) << v;
  EXPECT_EQ(conf.GetChargeVIPByVIP(2)->sum(), 2000);
  // A row kept across a redelivery still reads its own table.
  ChargeConf::BaseRow kept = conf.FindChargeBase(5);
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(130, Packages(false).SerializeAsString()));
  EXPECT_EQ(conf.FindChargeBase(100), nullptr);
  EXPECT_EQ(kept->price(), 98);
}

TEST_F(ChargeLoopbackTest, TheVipStatusReadsTheRoleAndItsChargeTotal) {
  EXPECT_EQ(ChargeMgr::Instance().GetStatus(), nullptr);  // no main role yet
  OnServer();
  SetCounter(ChargeMgr::COUNTER_CHARGE_TOTAL, 350);
  struct Case {
    int32_t vip;
    bool canUp;
    int32_t max;
  };
  for (const Case& c : {Case{0, true, 100}, Case{2, true, 2000}, Case{3, false, 0}}) {
    Def::Role r = me()->mRoleInfo;
    r.set_vip(c.vip);
    me()->mRoleInfo = r;
    const auto st = ChargeMgr::Instance().GetStatus();
    EXPECT_EQ(st->nCurVIP, c.vip);
    EXPECT_EQ(st->bCanUpVIP, c.canUp) << c.vip;
    EXPECT_EQ(st->nLevelExpMax, c.max) << c.vip;
    EXPECT_EQ(st->nLevelExpCur, 350);
  }
}

TEST_F(ChargeLoopbackTest, CallbackAddressesTakeTheChannelsFirstRowOrShowTheMissingOne) {
  GameLang::SetText(832, "no charge address: ");
  ChargeCBConf& cb = ChargeCBConf::Instance();
  EXPECT_EQ(cb.GetChargeURL("gh"), "http://127.0.0.1/cb/first");
  EXPECT_EQ(cb.GetChargeURL("GH"), "http://127.0.0.1/cb/upper");
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(cb.GetChargeURL("g"), "");
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "no charge address: g");
}

TEST_F(ChargeLoopbackTest, ProductNamesAreReadForTheClientsZoneOnly) {
  const std::string zone = AppConfig::sPlatformZoneOverride;
  ChargeMgr& mgr = ChargeMgr::Instance();
  mgr.mapProductID[99] = "left from before";
  mgr.ParseChargeNames("1\t" + zone + "\tSmall pack\r\n" +  // CRLF lines
                       "2\tother_zone\tElsewhere\n" +       // another zone
                       "3\t" + zone + "\n" +                // too few columns
                       "1\t" + zone + "\tDuplicate\n" +     // the first of an id stays
                       "x\t" + zone + "\tNot a number\n" +  // read as id 0
                       "4\t\t" + zone + "\n" +              // the empty zone column is no match
                       "5\t" + zone + "\tBig\tpack\n");     // extra columns are ignored
  EXPECT_EQ(mgr.mapProductID, (std::map<int32_t, std::string>{{0, "Not a number"}, {1, "Small pack"}, {5, "Big"}}));
  EXPECT_TRUE(Logged("[Texts]IOSCharge Dup id:1"));
  EXPECT_TRUE(Logged("IOSCharge lines:3"));
}

TEST_F(ChargeLoopbackTest, PricesShowInWholeUnitsOrWithTwoDecimals) {
  for (auto [cents, text] : {std::pair{600, "6"}, std::pair{650, "6.50"}, std::pair{5, "0.05"}}) {
    EXPECT_EQ(AppConfig::FormatCurrency(cents), TextFormat::Format(AppConfig::sCurrencyFormat, std::string(text)));
  }
}

// Damaged charge tables are refused whole, leaving the holders as they were; damaged name
// texts are read line by line without harm.
TEST_F(ChargeLoopbackTest, DamagedTablesAndNameTextsAreDroppedOrTakenWhole) {
  OnServer();
  testsupport::MutateDeliveries(
      {{130, Packages().SerializeAsString()}, {131, VipSteps().SerializeAsString()}, {911, Callbacks().SerializeAsString()}},
      130, [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      [](int type) -> const void* {
        if (type == 130) return ChargeConf::Instance().mChargeBase.get();
        if (type == 131) return ChargeConf::Instance().mChargeVip.get();
        return ChargeCBConf::Instance().mChargeCBConf.get();
      },
      [] {
        ChargeConf& conf = ChargeConf::Instance();
        for (int32_t price : {0, 6, 648, 678, 5000}) (void)conf.FindChargeBaseByPrice(price);
        for (int32_t v = -1; v <= conf.GetChargeVIPCount(); ++v) (void)conf.GetChargeVIPByVIP(v);
        (void)ChargeCBConf::Instance().GetChargeCB("gh");
        ChargeMgr::Instance().RequestCharge(2);
      },
      150);
  const std::string zone = AppConfig::sPlatformZoneOverride;
  const std::string names = "1\t" + zone + "\tSmall\n2\t" + zone + "\tLarge\n3\tother\tNo\n";
  std::mt19937 rng(911);
  for (int round = 0; round < 300; ++round) {
    ChargeMgr::Instance().ParseChargeNames(testsupport::Mutate(names, rng));
    EXPECT_LE(ChargeMgr::Instance().mapProductID.size(), 3u);
  }
}

}  // namespace
}  // namespace clienttest
