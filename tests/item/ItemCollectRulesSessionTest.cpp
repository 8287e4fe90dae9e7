// The gem, jewelry, weapon, artifact and card-atlas rules of the main role in the running
// client: the test game server delivers the item tables and the role's records and counters;
// the rules answer from the bag, the worn equipment and the counters. Holders that are not
// delivered yet are stood in for by their hooks.
#include <limits>
#include <map>
#include <tuple>

#include "../app/ClientFixture.h"
#include "Cfg/ArtifactBase.pb.h"
#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/GemEmbed.pb.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/ItemPromote.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "ItemTestSupport.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemContainer.h"
#include "item/ItemProMgr.h"
#include "item/JewelryItem.h"
#include "lobby/PlayerPVEHistory.h"
#include "features/quest/QuestConfMgr.h"
#include "item/WeaponItem.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using namespace itemtest;


class ItemCollectRulesSessionTest : public ClientTest {
 protected:
  // Tests that stand in for a table put the process wiring's hooks back.
  void SetUp() override {
    ClientTest::SetUp();
    wired = PlayerItemUtils::hooks;
  }
  void TearDown() override {
    PlayerItemUtils::hooks = wired;
    ClientTest::TearDown();
  }
  PlayerItemUtils::Hooks wired;
  void Enter(int level, const Config::ItemBase& base, std::vector<std::pair<int, const google::protobuf::Message*>> more = {}) {
    LoginAsHero();
    more.emplace_back(220, &base);
    Send("Msg.GetConfig.Res", Delivery(more));
    Sync();
    SetRole(level, {});
  }
  void SetRole(int level, const std::vector<std::pair<int, int>>& counters) {
    Def::Role r;
    r.set_lvl(level);
    me()->SetRoleInfoPub(r);
    for (auto [type, num] : counters) {
      Def::Counter c;
      c.set_type(type);
      c.set_num(num);
      me()->UpdateCounter(c);
    }
  }
  void Push(const std::vector<Def::Item>& records) {
    Msg::GetItems::Res res;
    for (const Def::Item& r : records) *res.add_item() = r;
    Send("Msg.GetItems.Res", res);
    Sync();
  }
  // What a script reads back from the rules, as text.
  static std::string Lua(const std::string& chunk) {
    lua::LuaValue out;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(chunk, &out)) << chunk;
    return out.ToString();
  }
  template <class T>
  std::shared_ptr<T> Bag(int64_t id) {
    return std::dynamic_pointer_cast<T>(client().mPackage->FindByID(id));
  }
  template <class T>
  std::shared_ptr<T> Worn(int64_t id) {
    return std::dynamic_pointer_cast<T>(me()->mEquipList->FindByID(id));
  }
};

// ---- gem sockets ----

constexpr int kRuby1 = 940401, kRuby2 = 940402, kRuby3 = 940403, kJade1 = 940411;

Config::ItemBase GemTable() {
  Config::ItemBase base;
  for (auto [idx, scl, rank] : {std::tuple{kRuby1, 40, 1}, {kRuby2, 40, 2}, {kRuby3, 40, 3}, {kJade1, 41, 1}}) {
    BaseRow(base, idx, "Gem", 1, scl, 99);
    base.mutable_item(base.item_size() - 1)->set_rank(rank);
  }
  return base;
}

TEST(ItemGemSocketFields, SocketAndUnlockCounterNumbers) {
  struct Case {
    int field, slot, socket, counter;
  };
  for (const Case& c : {Case{12, 3, 1123, 8123}, {1, 3, 1013, 8013}, {15, 5, 1155, 8155}, {11, 0, 1110, 8110},
                        {std::numeric_limits<int32_t>::max(), 1, std::numeric_limits<int32_t>::max(),
                         std::numeric_limits<int32_t>::max()}}) {
    EXPECT_EQ(PlayerItemUtils::GetGemEqipFiled(c.field, c.slot), c.socket) << c.field << "/" << c.slot;
    EXPECT_EQ(PlayerItemUtils::GetGemUnlockField(c.field, c.slot), c.counter) << c.field << "/" << c.slot;
  }
}

TEST_F(ItemCollectRulesSessionTest, GemFitsOpensAndRisesBySocketRuleAndCounter) {
  Enter(20, GemTable());
  // Socket 1 of field 12 is free to use; socket 2 must be opened; socket 3 holds a ruby 2.
  Config::GemEmbed sockets;
  for (const GemEmbedRule& g : {GemEmbedRule{1121, 40, 20, 0}, {1122, 40, 20, 1}, {1123, 40, 1, 0}}) {
    auto* r = sockets.add_item();
    r->set_field(g.field), r->set_type(g.type), r->set_lvl(g.lvl), r->set_cost(g.cost);
  }
  Send("Msg.GetConfig.Res", Delivery({{111, &sockets}}));
  Sync();
  Push({ItemRecord(1, kRuby1), ItemRecord(2, kJade1), ItemRecord(3, kRuby2, 1123)});
  auto ruby = Bag<GemItem>(1), jade = Bag<GemItem>(2);
  ASSERT_TRUE(ruby && jade);
  using S = GemItem::eGemStatus;
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(ruby.get(), 12, 1), S::EQUIP);
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(jade.get(), 12, 1), S::OTHER);  // wrong kind
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(ruby.get(), 12, 2), S::OTHER);  // closed
  EXPECT_TRUE(PlayerItemUtils::CheckEquipGemSlotCanOpen(12, 2));
  EXPECT_FALSE(PlayerItemUtils::CheckEquipGemSlotCanOpen(12, 1));  // nothing to open
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(ruby.get(), 12, 3), S::OTHER);  // not better than the ruby 2
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(ruby.get(), 12, 4), S::OTHER);  // no rule
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(nullptr, 12, 1), S::NONE);

  // The opened socket takes the ruby and can no longer be opened.
  SetRole(20, {{8122, 1}});
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(ruby.get(), 12, 2), S::EQUIP);
  EXPECT_FALSE(PlayerItemUtils::CheckEquipGemSlotCanOpen(12, 2));
  // One level short of the rules, the socket closed again.
  SetRole(19, {{8122, 0}});
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(ruby.get(), 12, 1), S::OTHER);
  EXPECT_FALSE(PlayerItemUtils::CheckEquipGemSlotCanOpen(12, 2));
  EXPECT_FALSE(PlayerItemUtils::CheckEquipGemCanMount(12, 1));
  SetRole(20, {});

  // Positions of the gem-bearing field list: 1 is field 12; 6 is past its end.
  jade->gemStatus = S::LEVELUP;
  jade->gemTip = "kept";
  PlayerItemUtils::UpdateGemItemStatus(jade.get(), 6);
  EXPECT_EQ(jade->gemStatus, S::LEVELUP);
  EXPECT_EQ(jade->gemTip, "kept");
  PlayerItemUtils::UpdateGemItemStatus(jade.get(), 1);
  EXPECT_EQ(jade->gemStatus, S::OTHER);
  EXPECT_EQ(jade->gemTip, "");
  PlayerItemUtils::UpdateGemItemStatus(ruby.get(), 1);
  EXPECT_EQ(ruby->gemStatus, S::EQUIP);

  // A ruby 3 betters the socketed ruby 2.
  auto socketed = Worn<GemItem>(3);
  ASSERT_NE(socketed, nullptr);
  EXPECT_FALSE(PlayerItemUtils::CheckEquipGemCanMount(12, 3));
  Push({ItemRecord(4, kRuby3)});
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(Bag<GemItem>(4).get(), 12, 3), S::EQUIP);
  EXPECT_TRUE(PlayerItemUtils::CheckEquipGemCanMount(12, 3));
  EXPECT_TRUE(PlayerItemUtils::EquipGemCanOper(12));
  EXPECT_FALSE(PlayerItemUtils::EquipGemCanOper(13));  // no rules there
  EXPECT_EQ(PlayerItemUtils::GetGemItemInPackage(0).size(), 3u);
  EXPECT_EQ(Lua("return PlayerItemUtils.GetGemEqipFiled(12, 3) .. ' ' .. tostring(PlayerItemUtils.EquipGemCanOper(12))"
                " .. ' ' .. #PlayerItemUtils.GetGemItemInPackage(0) .. ' ' .. tostring(PlayerItemUtils.CanMount(nil, 1123))"),
            "1123 true 3 true");
  std::string reason = "x";
  EXPECT_FALSE(PlayerItemUtils::EquipCanMount(0, reason));
  EXPECT_EQ(reason, "");
}

// The script side sets a gem by its index: the bag's first, else a worn one; field 0 puts it
// away; an index the role does not hold sends nothing.
TEST_F(ItemCollectRulesSessionTest, TheScriptSideArmsAndPutsAwayByIndexAndField) {
  Enter(20, GemTable());
  Push({ItemRecord(1, kRuby1), ItemRecord(2, kRuby2, 1121), ItemRecord(3, kJade1)});
  struct Case {
    const char* chunk;
    std::vector<std::tuple<int64_t, int32_t, int32_t>> sent;  // id, field, oper
  };
  const Case cases[] = {
      {"M.SendArmItem(940401, 1123)", {{1, 1123, 200301}}},
      {"M.SendArmItem(940402, 0)", {{2, 0, 200302}}},  // worn, nothing in the bag
      {"M.SendArmItem(940499, 1123)", {}},
      {"M.SendUnarmItemByField(1121)", {{2, 0, 200302}}},
      {"M.SendUnarmItemByField(1122)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("local M = ScriptInterface.MainRoleScriptInterface\n") + c.chunk));
    std::vector<std::tuple<int64_t, int32_t, int32_t>> sent;
    for (const ClientFrame& f : Sync())
      if (f.name == "Msg.OperItems.Req") {
        Msg::OperItems::Req req;
        ASSERT_TRUE(req.ParseFromString(f.body));
        EXPECT_EQ(req.num(), 1);
        sent.emplace_back(req.id(), req.field(), req.oper());
      }
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(ItemCollectRulesSessionTest, SocketedGemRisesOnlyBelowTheConfiguredTopRank) {
  Config::ItemCombine combine;
  auto* c = combine.add_item();
  c->set_idx(kRuby2);
  c->set_cost_a(kRuby1);
  c->set_num_a(3);
  Enter(20, GemTable(), {{221, &combine}});
  Push({ItemRecord(1, kRuby1, 1111), ItemRecord(2, kRuby1, 0, 0, 3)});
  auto socketed = Worn<GemItem>(1);
  ASSERT_NE(socketed, nullptr);
  // The top rank defaults to 0: nothing rises.
  EXPECT_FALSE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  Config::CounterBase counters;
  auto* top = counters.add_item();
  top->set_idx(501320);
  // At the top rank itself nothing rises either.
  top->set_val(1);
  Send("Msg.GetConfig.Res", Delivery({{901, &counters}}));
  Sync();
  EXPECT_FALSE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  top->set_val(2);
  Msg::GetConfig::Res again = Delivery({{901, &counters}});
  again.mutable_data(0)->set_md5("v901 again");
  Send("Msg.GetConfig.Res", again);
  Sync();
  EXPECT_TRUE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  EXPECT_TRUE(PlayerItemUtils::CheckGemItemCanCombine(Bag<GemItem>(2).get()));
  EXPECT_FALSE(PlayerItemUtils::CheckGemItemCanCombine(socketed.get()));  // a stack of 1
  // One bag gem of the same kind with a stack of 1 is not enough.
  Push({ItemRecord(2, kRuby1, 0, 0, 1)});
  EXPECT_FALSE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  // The socketed gem's own combine rule is paid by the bag's three rubies.
  Push({ItemRecord(2, kRuby1, 0, 0, 3)});
  GemEmbedRule rule{1111, 40, 1, 0};
  EXPECT_TRUE(PlayerItemUtils::CanMount(nullptr, &rule));
  Push({ItemRecord(2, kRuby1, 0, 0, 2)});
  EXPECT_FALSE(PlayerItemUtils::CanMount(nullptr, &rule));
}

// ---- jewelry ----

constexpr int kPiece = 941000, kTarget5 = 941100, kTarget4 = 941101, kRing3 = 941102, kRing3Hi = 941103;
constexpr int kRing1 = 941104, kPart = 941200, kPlain = 941300;

// Fifteen pieces over fields 21 to 26, piece i giving 100 - i experience: the last is the cheapest.
struct JewelryTables {
  Config::ItemBase base;
  Config::ItemUpgrade up;
  Config::ItemCombine combine;
  JewelryTables() {
    for (int i = 0; i < 15; ++i) {
      BaseRow(base, kPiece + i, "Piece", 1, 21 + i % 6, 1, 0, 700 + i);
      auto* r = up.add_item();
      r->set_idx(700 + i);
      r->set_inc_exp(100 - i);
    }
    for (auto [idx, rank, level] :
         {std::tuple{kTarget5, 5, 1}, {kTarget4, 4, 1}, {kRing3, 3, 1}, {kRing3Hi, 3, 2}, {kRing1, 1, 1}}) {
      BaseRow(base, idx, "Ring", 1, 22, 1);
      base.mutable_item(base.item_size() - 1)->set_rank(rank);
      base.mutable_item(base.item_size() - 1)->set_level(level);
    }
    BaseRow(base, kPart, "Part", 2, 210, 99);
    BaseRow(base, kPlain, "Stone", 2, 200, 99);
    auto* c = combine.add_item();
    c->set_idx(kRing1);
    c->set_cost_a(kPart);
    c->set_num_a(5);
  }
};

TEST_F(ItemCollectRulesSessionTest, FeedListTakesTheCheapestElevenPiecesForARankFiveTarget) {
  JewelryTables t;
  Enter(30, t.base, {{227, &t.up}});
  std::vector<Def::Item> recs = {ItemRecord(900, kTarget5, 21), ItemRecord(901, kTarget4)};
  for (int i = 0; i < 15; ++i) recs.push_back(ItemRecord(100 + i, kPiece + i));
  Push(recs);
  auto target = Worn<JewelryItem>(900);
  ASSERT_NE(target, nullptr);
  const auto feed = PlayerItemUtils::GetCanStrongJewelryList(target.get());
  // The rank-4 ring has no upgrade row, so it gives nothing and comes first.
  std::vector<int64_t> ids;
  for (const auto& j : feed) ids.push_back(j->src.id());
  EXPECT_EQ(ids, (std::vector<int64_t>{901, 114, 113, 112, 111, 110, 109, 108, 107, 106, 105}));
  EXPECT_TRUE(PlayerItemUtils::GetCanStrongJewelryList(Bag<JewelryItem>(901).get()).empty());
  EXPECT_TRUE(PlayerItemUtils::GetCanStrongJewelryList(nullptr).empty());
  // Below rank 5 nothing feeds, however many pieces the bag holds.
  std::vector<Def::Item> few;
  for (int i = 0; i < 4; ++i) few.push_back(ItemRecord(200 + i, kPiece + i));
  Push(few);
  EXPECT_TRUE(PlayerItemUtils::GetCanStrongJewelryList(Bag<JewelryItem>(901).get()).empty());
}

TEST_F(ItemCollectRulesSessionTest, JewelryMarksListsAndDuplicates) {
  JewelryTables t;
  Enter(30, t.base, {{227, &t.up}, {221, &t.combine}});
  // A rank-3 ring against the worn rank-3 ring of field 22: washable, nothing else to do.
  Push({ItemRecord(1, kRing3, 22), ItemRecord(2, kRing3), ItemRecord(3, kPart, 0, 0, 4), ItemRecord(4, kPlain, 0, 0, 9)});
  EXPECT_TRUE(PlayerItemUtils::HaveJewerlyCanEquipOrWash());
  EXPECT_EQ(Bag<JewelryItem>(2)->jewelryType, JewelryItem::WASH);
  EXPECT_FALSE(PlayerItemUtils::HaveJewerlyPartCanCombine());  // 4 parts of 5
  Push({ItemRecord(3, kPart, 0, 0, 5)});
  EXPECT_TRUE(PlayerItemUtils::HaveJewerlyPartCanCombine());
  Push({ItemRecord(2, kRing1)});
  EXPECT_FALSE(PlayerItemUtils::HaveJewerlyCanEquipOrWash());

  // The list leaves out parts and what is not jewelry; by rank only wearable pieces.
  Push({ItemRecord(5, kRing3Hi), ItemRecord(6, kRing3Hi)});
  std::vector<int64_t> ids;
  for (const auto& j : PlayerItemUtils::GetJewelryList()) ids.push_back(j->src.id());
  EXPECT_EQ(ids, (std::vector<int64_t>{2, 5, 6}));
  EXPECT_EQ(PlayerItemUtils::GetJewelryNum(kRing3Hi), 2);
  EXPECT_EQ(PlayerItemUtils::GetJewelryByRank({3}).size(), 2u);
  EXPECT_EQ(PlayerItemUtils::GetJewelryByRank({1, 3}).size(), 3u);
  EXPECT_EQ(Lua("local l = PlayerItemUtils.GetJewelryByRank({1, 3}) return #l .. ' ' .. l[2].jewelryType"
                " .. ' ' .. tostring(PlayerItemUtils.HasDupJewelryInItems(941102, {941104, 941103}))"),
            "3 3 true");
  EXPECT_EQ(PlayerItemUtils::GetRefreshJewelryItem(Bag<Item>(5).get())->jewelryType, JewelryItem::EQUIP);
  EXPECT_EQ(PlayerItemUtils::GetRefreshJewelryItem(Worn<Item>(1).get()), nullptr);
  EXPECT_EQ(PlayerItemUtils::GetJewelryBy64Id(Worn<Item>(1).get()), Worn<Item>(1));
  EXPECT_EQ(PlayerItemUtils::GetJewelryStuffList(210).size(), 1u);
  EXPECT_EQ(PlayerItemUtils::GetJewelryStuffList(210).front()->jewelryType, JewelryItem::COMBINE);

  const auto row = [](int idx) { return ItemProMgr::Instance().Find(idx).get(); };
  struct Case {
    int item;
    std::vector<int> others;
    bool dup;
  };
  for (const Case& c : {Case{kRing3, {kRing3}, false}, {kRing3, {kRing1, kRing3Hi}, true}, {kRing3, {kTarget4}, true},
                        {kRing3Hi, {kRing3, kRing1}, false}, {kRing3, {}, false}}) {
    std::vector<const Config::ItemBase::Item*> rows;
    for (int o : c.others) rows.push_back(row(o));
    EXPECT_EQ(PlayerItemUtils::HasDupJewelryInItems(row(c.item), rows), c.dup) << c.item;
  }
  auto made = PlayerItemUtils::CreateJewelryItem(kRing3, 4);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->src.lvl(), 4);
  EXPECT_EQ(PlayerItemUtils::CreateJewelryItem(kPlain, 1), nullptr);
  EXPECT_EQ(PlayerItemUtils::GetJewelryAttrLv1(made.get()), nullptr);  // no attribute table
}

// ---- weapon, add-ons and pets ----

constexpr int kSword = 942001, kSword2 = 942002, kAxe = 942003, kShield = 942036, kSoul = 942035;
constexpr int kPetA = 942083, kPetB = 942084, kFrag = 942283, kStoneW = 942200;
constexpr int kWeaponUp = 800, kAddOnUp = 801, kPetAttrA = 810, kPetAttrB = 811;
constexpr int kShieldHi = 942136, kShieldLo = 942236, kShieldLvl = 942336, kShieldLoLvl = 942436;

Def::Item WeaponRec(int64_t id, int idx, int field, int base, int baseLvl) {
  Def::Item r = ItemRecord(id, idx, field, 1);
  r.mutable_rnd_attr()->mutable_base_attr()->set_val(base);
  r.mutable_rnd_attr()->mutable_base_attr()->set_lvl(baseLvl);
  r.mutable_rnd_attr()->mutable_other_attr()->set_lvl(0);
  return r;
}
Def::Item Awakened(Def::Item r, std::vector<int> levels) {
  for (int l : levels) {
    auto* d = r.mutable_rnd_attr()->add_dim();
    d->set_type(10001);
    d->set_lvl(l);
  }
  return r;
}

struct WeaponTables {
  Config::ItemBase base;
  Config::ItemUpgrade up;
  Config::ItemPromote promote;
  Config::ItemCombine combine;
  WeaponTables() {
    for (auto [idx, scl, rank, level, upIdx, attr] :
         {std::tuple{kSword, 1, 2, 1, kWeaponUp, 0}, {kSword2, 1, 3, 1, kWeaponUp, 0}, {kAxe, 1, 1, 1, kWeaponUp, 0},
          {kShield, 36, 2, 10, kAddOnUp, 0}, {kSoul, 35, 2, 10, kAddOnUp, 0}, {kPetA, 83, 1, 1, 0, kPetAttrA},
          {kPetB, 83, 1, 1, 0, kPetAttrB}, {kShieldHi, 36, 3, 10, kAddOnUp, 0}, {kShieldLo, 36, 1, 10, kAddOnUp, 0},
          {kShieldLvl, 36, 2, 12, kAddOnUp, 0}, {kShieldLoLvl, 36, 1, 12, kAddOnUp, 0}}) {
      BaseRow(base, idx, "Gear", 1, scl, 1, attr, upIdx);
      base.mutable_item(base.item_size() - 1)->set_rank(rank);
      base.mutable_item(base.item_size() - 1)->set_level(level);
    }
    BaseRow(base, kStoneW, "Stone", 2, 200, 999);
    BaseRow(base, kFrag, "Fragment", 2, 283, 999);
    // Refine (type 6) and awaken (type 10001) rows: two stones and num_d duplicates.
    for (auto [group, type, lvl, dups] : {std::tuple{kWeaponUp, 6, 0, 2}, {kWeaponUp, 10001, 0, 1},
                                          {kWeaponUp, 10001, 4, 0}, {kAddOnUp, 10001, 0, 1}}) {
      auto* r = up.add_item();
      r->set_idx(group);
      r->set_type(type);
      r->set_lvl(lvl);
      r->set_role_lvl(1);
      r->set_cost_a(kStoneW);
      r->set_num_a(2);
      r->set_num_d(dups);
    }
    for (auto [attr, star] : {std::pair{kPetAttrA, 1}, {kPetAttrA, 5}}) {
      auto* p = promote.add_item();
      p->set_idx(attr);
      p->set_star(star);
      p->set_cost_a(kFrag);
      p->set_num_a(3);
    }
    auto* c = combine.add_item();
    c->set_idx(kPetB);
    c->set_cost_a(kFrag);
    c->set_num_a(10);
  }
};

TEST_F(ItemCollectRulesSessionTest, WeaponRecommendationWearsInheritsOrLeaves) {
  WeaponTables t;
  Enter(30, t.base);
  Push({WeaponRec(10, kSword, 0, 150, 3)});
  // Nothing worn: wear it.
  EXPECT_EQ(PlayerItemUtils::GetWeaponRecommand(Bag<WeaponItem>(10).get()), PlayerItemUtils::WEAPON_RECOMMAND_EQUIP);
  Push({WeaponRec(1, kSword, 1, 100, 5), WeaponRec(11, kSword, 0, 150, 6), WeaponRec(12, kSword2, 0, 1, 9),
        WeaponRec(13, kAxe, 0, 999, 0), WeaponRec(14, kSword, 0, 90, 3), WeaponRec(15, kSword, 0, 100, 3),
        WeaponRec(16, kSword, 0, 150, 5)});
  struct Case {
    int64_t id;
    int want;
  };
  // A stronger copy at a lower base level inherits (an equal attack or level does not); a higher
  // rank is worn whatever its attack.
  for (const Case& c : {Case{10, 2}, {11, 0}, {12, 1}, {13, 0}, {14, 0}, {15, 0}, {16, 0}})
    EXPECT_EQ(PlayerItemUtils::GetWeaponRecommand(Bag<WeaponItem>(c.id).get()), c.want) << c.id;
  EXPECT_EQ(PlayerItemUtils::GetWeaponRecommand(Worn<WeaponItem>(1).get()), 0);
  EXPECT_EQ(PlayerItemUtils::GetWeaponRecommand(nullptr), 0);
  std::shared_ptr<WeaponItem> out;
  EXPECT_EQ(PlayerItemUtils::GetAWeaponRecommand(out), 2);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->src.id(), 10);
  EXPECT_EQ(Lua("local r, w = PlayerItemUtils.GetAWeaponRecommand() return r .. ' ' .. w.id"), "2 10");
  Push({WeaponRec(10, kSword, 0, 150, 7)});
  EXPECT_EQ(PlayerItemUtils::GetAWeaponRecommand(out), 1);
  EXPECT_EQ(out->src.id(), 12);
}

TEST_F(ItemCollectRulesSessionTest, RefineCountsOtherCopiesAndAwakenStopsAtLevelFive) {
  WeaponTables t;
  Enter(30, t.base, {{227, &t.up}});
  Push({WeaponRec(1, kSword, 1, 100, 5), WeaponRec(2, kSword, 0, 100, 5), ItemRecord(50, kStoneW, 0, 0, 9)});
  auto worn = Worn<WeaponItem>(1), spare = Bag<WeaponItem>(2);
  // Refine needs two copies: the worn weapon has one in the bag, the bag weapon none besides itself.
  EXPECT_FALSE(PlayerItemUtils::WeaponCanRefine(worn.get()));
  Push({WeaponRec(3, kSword, 0, 100, 5)});
  EXPECT_TRUE(PlayerItemUtils::WeaponCanRefine(worn.get()));
  EXPECT_FALSE(PlayerItemUtils::WeaponCanRefine(spare.get()));  // it does not count itself
  Push({WeaponRec(4, kSword, 0, 100, 5)});
  EXPECT_TRUE(PlayerItemUtils::WeaponCanRefine(spare.get()));
  Push({ItemRecord(50, kStoneW, 0, 0, 1)});
  EXPECT_FALSE(PlayerItemUtils::WeaponCanRefine(worn.get()));
  Push({ItemRecord(50, kStoneW, 0, 0, 2)});
  EXPECT_TRUE(PlayerItemUtils::WeaponCanRefine(worn.get()));  // the two stones the row asks
  Push({ItemRecord(50, kStoneW, 0, 0, 9)});
  Def::Item bare = ItemRecord(5, kSword, 0, 1);
  Push({bare});
  EXPECT_FALSE(PlayerItemUtils::WeaponCanRefine(Bag<WeaponItem>(5).get()));  // no random attributes

  // Without an awaken entry the level-0 row applies; level 4 has its own row; level 5 is the top.
  struct Case {
    std::vector<int> levels;
    bool can;
  };
  for (const Case& c : {Case{{}, true}, {{4}, true}, {{5}, false}, {{4, 5}, false}, {{5, 4}, true}, {{2}, false}}) {
    Push({Awakened(WeaponRec(1, kSword, 1, 100, 5), c.levels)});
    EXPECT_EQ(PlayerItemUtils::WeaponCanAwaken(Worn<WeaponItem>(1).get()), c.can) << c.levels.size();
  }
  // The add-ons count their duplicates among their own subclass.
  Push({ItemRecord(20, kShield, 36, 1), ItemRecord(21, kSoul, 35, 1)});
  EXPECT_FALSE(PlayerItemUtils::ItemDefenceCanAwaken(Worn<Item>(20).get()));
  Push({ItemRecord(22, kShield, 0, 1)});
  EXPECT_TRUE(PlayerItemUtils::ItemDefenceCanAwaken(Worn<Item>(20).get()));
  EXPECT_FALSE(PlayerItemUtils::ItemFightSoulCanAwaken(Worn<Item>(21).get()));
  EXPECT_FALSE(PlayerItemUtils::ItemFightSoulCanAwaken(nullptr));
}

TEST_F(ItemCollectRulesSessionTest, AddOnRecommendationByLevelRankAndWornPiece) {
  WeaponTables t;
  Enter(9, t.base);
  Push({ItemRecord(1, kShield)});
  auto shield = Bag<WeaponAddOnItem>(1);
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(PlayerItemUtils::GetWeaponAddOnRecommand(shield.get()), 0);  // level 9 of 10
  SetRole(10, {});
  EXPECT_EQ(PlayerItemUtils::GetWeaponAddOnRecommand(shield.get()), 1);  // nothing worn
  Push({ItemRecord(2, kShield, 36)});
  EXPECT_EQ(PlayerItemUtils::GetWeaponAddOnRecommand(shield.get()), 0);  // the same piece worn
  EXPECT_EQ(PlayerItemUtils::GetWeaponAddOnRecommand(Worn<WeaponAddOnItem>(2).get()), 0);

  // Against the worn rank-2 level-10 shield: a higher rank, or else a higher level, is better.
  SetRole(12, {});
  struct Case {
    int idx, want;
  };
  int64_t id = 10;
  for (const Case& c : {Case{kShieldHi, 1}, {kShieldLo, 0}, {kShieldLvl, 1}, {kShieldLoLvl, 1}}) {
    Push({ItemRecord(++id, c.idx)});
    EXPECT_EQ(PlayerItemUtils::GetWeaponAddOnRecommand(Bag<WeaponAddOnItem>(id).get()), c.want) << c.idx;
  }
}

TEST_F(ItemCollectRulesSessionTest, PetsAreMadeFromFragmentsAndRaisedBelowStarFive) {
  WeaponTables t;
  Enter(30, t.base, {{224, &t.promote}, {221, &t.combine}});
  Def::Item worn = ItemRecord(1, kPetA, 8001);
  worn.set_star(5);
  Push({worn, ItemRecord(2, kFrag, 0, 0, 9)});
  ASSERT_NE(Worn<Item>(1), nullptr);
  // Nine of ten fragments for the second pet; the worn one is at the top star.
  EXPECT_FALSE(PlayerItemUtils::IsComposedPet());
  EXPECT_FALSE(PlayerItemUtils::IsStarUpPet());
  EXPECT_FALSE(PlayerItemUtils::GetPetRecommand());
  Push({ItemRecord(2, kFrag, 0, 0, 10)});
  EXPECT_TRUE(PlayerItemUtils::IsComposedPet());
  Push({ItemRecord(3, kPetB)});
  EXPECT_FALSE(PlayerItemUtils::IsComposedPet());  // already owned
  // A bag pet of star 1 can rise with three fragments.
  Def::Item low = ItemRecord(4, kPetA);
  low.set_star(1);
  Push({low});
  EXPECT_TRUE(PlayerItemUtils::IsStarUpPet());
  EXPECT_TRUE(PlayerItemUtils::GetPetRecommand());
  Push({ItemRecord(2, kFrag, 0, 0, 3)});
  EXPECT_TRUE(PlayerItemUtils::IsStarUpPet());
  Push({ItemRecord(2, kFrag, 0, 0, 2)});
  EXPECT_FALSE(PlayerItemUtils::IsStarUpPet());
}

// ---- artifacts and runes ----

constexpr int kArtA = 943001, kArtB = 943002, kArtC = 943003, kRuneA = 943101, kRuneB = 943102, kRuneC = 943103;
constexpr int kArtSkillA = 943201, kArtSkillB = 943202, kArtSkillC = 943203, kShardR = 943300;
constexpr int kArtAttr = 960, kRuneAttr = 961;

class ArtifactRulesTest : public ItemCollectRulesSessionTest {
 protected:
  void SetUp() override {
    ItemCollectRulesSessionTest::SetUp();
    for (auto [idx, scl] : {std::pair{kArtA, 31}, {kArtB, 31}, {kArtC, 31}, {kRuneA, 32}, {kRuneB, 32}, {kRuneC, 32}}) {
      BaseRow(base, idx, "Art", 1, scl, 1, scl == 31 ? kArtAttr : kRuneAttr);
    }
    for (int sk : {kArtSkillA, kArtSkillB, kArtSkillC}) BaseRow(base, sk, "Art skill", 6, 140);
    BaseRow(base, kShardR, "Shard", 2, 200, 999);
    // Each artifact's group names its skill for class 0 (the hero's) after one for class 1.
    for (auto [group, skill] : {std::pair{71, kArtSkillA}, {72, kArtSkillB}, {73, kArtSkillC}})
      for (int cls : {1, 0}) {
        auto* g = groups.add_item();
        g->set_group(group);
        g->set_cls(cls);
        g->set_fix_a(cls == 0 ? skill : kShardR);
      }
    auto* l = limit.add_item();
    l->set_field(7403);
    l->set_lvl(1);
    AttrRow(attr, kArtAttr, 0, 1, 100);
    AttrRow(attr, kRuneAttr, 0, 1, 7);  // the one level row serves level 0
    attr.mutable_item(attr.item_size() - 1)->set_hp(50);  // the artifact has no hp to add it to
    auto* c = combine.add_item();
    c->set_idx(kRuneC);
    c->set_cost_a(kShardR);
    c->set_num_a(4);
    levelRows = {{{kArtA, 1}, {71, {kRuneA, 0, kRuneB, 0, 0, 0}}},
                 {{kArtB, 1}, {72, {0, kRuneA, 0, kRuneC, 0, 0}}},
                 {{kArtC, 1}, {73, {0, kRuneA, kRuneB, 0, 0, 0}}}};
  }
  // The artifact table of the level rows, as the server delivers it.
  const Config::ArtifactBase& Levels() {
    levels.Clear();
    for (const auto& [key, row] : levelRows) {
      auto* r = levels.add_item();
      r->set_idx(key.first), r->set_lvl(key.second), r->set_ability_id(row.ability_id);
      const auto& n = row.runes_idx;
      r->set_runes_idx_1(n[0]), r->set_runes_idx_2(n[1]), r->set_runes_idx_3(n[2]);
      r->set_runes_idx_4(n[3]), r->set_runes_idx_5(n[4]), r->set_runes_idx_6(n[5]);
    }
    return levels;
  }
  void Enter(int level, std::vector<std::pair<int, const google::protobuf::Message*>> more = {}) {
    more.insert(more.end(), {{226, &groups}, {230, &limit}, {222, &attr}, {221, &combine}, {905, &Levels()}});
    ItemCollectRulesSessionTest::Enter(level, base, more);
  }
  Config::ItemBase base;
  Config::ItemGroup groups;
  Config::ItemFieldLimit limit;
  Config::ItemAttr attr;
  Config::ItemCombine combine;
  std::map<std::pair<int, int>, ArtifactBaseRow> levelRows;
  Config::ArtifactBase levels;
};

TEST_F(ArtifactRulesTest, OwnedArtifactsFollowTheRowPositionsAndSkillSlotsCountFilledFields) {
  Enter(30);
  EXPECT_TRUE(PlayerItemUtils::GetActiveArtifact().empty());
  Push({ItemRecord(3, kArtC, 2020, 1), ItemRecord(1, kArtA, 2000, 1)});
  std::vector<int64_t> ids;
  for (const ItemPtr& a : PlayerItemUtils::GetActiveArtifact()) ids.push_back(a->src.id());
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(PlayerItemUtils::GetUnActiveButUnlockArtifact().size(), 2u);
  EXPECT_EQ(PlayerItemUtils::GetAllArtifactSkillIdx(), (std::vector<int32_t>{kArtSkillA, kArtSkillB, kArtSkillC}));

  // Two artifact skills in slots 7401 and 7402 for two owned artifacts: no slot to fill.
  Push({ItemRecord(11, kArtSkillA, 7401), ItemRecord(13, kArtSkillC, 7402), ItemRecord(12, kArtSkillB, 0)});
  ASSERT_TRUE(PlayerItemUtils::GetActiveArtifactSkill());
  EXPECT_EQ(PlayerItemUtils::GetActiveArtifactSkill()->size(), 2u);
  EXPECT_FALSE(PlayerItemUtils::CanEquipArtifactSkill());
  Push({ItemRecord(2, kArtB, 2010, 1)});
  EXPECT_TRUE(PlayerItemUtils::CanEquipArtifactSkill());
  // The third slot filled as well: 3 is never below 3.
  Push({ItemRecord(12, kArtSkillB, 7403)});
  EXPECT_FALSE(PlayerItemUtils::CanEquipArtifactSkill());
  // An artifact without a level row at its level or the one below spoils the whole list.
  Push({ItemRecord(2, kArtB, 2010, 5)});
  EXPECT_FALSE(PlayerItemUtils::GetActiveArtifactSkill());
  EXPECT_FALSE(PlayerItemUtils::CanEquipArtifactSkill());
  Push({ItemRecord(2, kArtB, 2010, 2)});  // level 1's row serves level 2
  EXPECT_TRUE(PlayerItemUtils::GetActiveArtifactSkill());

  // Unlock: a bag artifact of a row.
  EXPECT_FALSE(PlayerItemUtils::CanUnlockArtifact());
  Push({ItemRecord(4, kArtC, 0, 1)});
  EXPECT_TRUE(PlayerItemUtils::CanUnlockArtifact());
}

TEST_F(ArtifactRulesTest, RunesFillTheirOwnSlotsAndLevelUpWantsEveryNamedRune) {
  Enter(30);
  Push({ItemRecord(1, kArtA, 2000, 1), ItemRecord(21, kRuneA, 2001)});
  auto art = Worn<Item>(1);
  ASSERT_NE(art, nullptr);
  // Runes in slots 1 and 3; slot 3 empty.
  EXPECT_FALSE(PlayerItemUtils::CanArtifactLevelUp(art.get()));
  Push({ItemRecord(22, kRuneA, 2003)});  // the wrong rune in slot 3
  EXPECT_FALSE(PlayerItemUtils::HaveRunesInPackage(art.get(), kRuneB, 3));
  EXPECT_TRUE(PlayerItemUtils::HaveRunesInPackage(art.get(), kRuneA, 3));
  EXPECT_FALSE(PlayerItemUtils::CanArtifactLevelUp(art.get()));
  Push({ItemRecord(22, kRuneB, 2003)});
  EXPECT_TRUE(PlayerItemUtils::CanArtifactLevelUp(art.get()));
  EXPECT_TRUE(PlayerItemUtils::CanAllArtifactLevelUp());
  EXPECT_EQ(Lua("local a = PlayerItemUtils.GetActiveArtifact()[1] return tostring(PlayerItemUtils.CanArtifactLevelUp(a))"
                " .. ' ' .. tostring(PlayerItemUtils.HaveRunesInPackage(a, 943101, 3))"),
            "true false");

  // Artifact B names runes_idx_2 and runes_idx_4: listed in order, they go to slots + 1 and + 2.
  Push({ItemRecord(2, kArtB, 2010, 1), ItemRecord(23, kRuneA, 0), ItemRecord(24, kRuneC, 0)});
  auto artB = Worn<Item>(2);
  EXPECT_TRUE(PlayerItemUtils::HaveAndCanEquipRunesFromOneArtifact(artB.get()));
  Push({ItemRecord(25, kRuneA, 2011)});
  EXPECT_TRUE(PlayerItemUtils::HaveAndCanEquipRunesFromOneArtifact(artB.get()));  // rune C for slot + 2
  Push({ItemRecord(26, kRuneB, 2012)});
  EXPECT_FALSE(PlayerItemUtils::HaveAndCanEquipRunesFromOneArtifact(artB.get()));

  // The first and second runes (runes_idx_2, runes_idx_3) of artifact C, in its fields + 2 and
  // + 3 as slot N everywhere; its slot 1 names no rune, and filling field + 1 changes neither.
  const auto first = [](const auto& a) { return PlayerItemUtils::HaveAndCanEquipFirstRunesFromOneArtifact(a.get()); };
  const auto second = [](const auto& a) { return PlayerItemUtils::HaveAndCanEquipSecondRunesFromOneArtifact(a.get()); };
  Push({ItemRecord(3, kArtC, 2020, 1), ItemRecord(27, kRuneB, 0)});
  auto artC = Worn<Item>(3);
  EXPECT_TRUE(first(artC));
  EXPECT_TRUE(second(artC));
  Push({ItemRecord(28, kRuneA, 2021)});
  EXPECT_TRUE(first(artC));
  EXPECT_TRUE(second(artC));
  Push({ItemRecord(29, kRuneA, 2022)});
  EXPECT_FALSE(first(artC));
  EXPECT_TRUE(second(artC));
  Push({ItemRecord(31, kRuneB, 2023)});
  EXPECT_FALSE(second(artC));
  // The first owned artifact is A, whose runes_idx_2 is empty and whose slot 3 holds rune B.
  EXPECT_FALSE(PlayerItemUtils::HaveAndCanEquipRunesFromFirstArtifact());
  EXPECT_FALSE(PlayerItemUtils::HaveAndCanEquipSecondRunesFromFirstArtifact());
  Push({ItemRecord(22, kRuneB, 0)});
  EXPECT_TRUE(PlayerItemUtils::HaveAndCanEquipSecondRunesFromFirstArtifact()) << "rune B for field 2003";

  // Rune C is made of four shards, unless one is worn already.
  EXPECT_FALSE(PlayerItemUtils::HaveAndCanCombineRunesFromOneArtifact(artB.get()));
  Push({ItemRecord(30, kShardR, 0, 0, 4)});
  EXPECT_TRUE(PlayerItemUtils::HaveAndCanCombineRunesFromOneArtifact(artB.get()));
  EXPECT_TRUE(PlayerItemUtils::HaveAndCanCombineRunesFromAllArtifact());
  Push({ItemRecord(24, kRuneC, 2014)});
  EXPECT_FALSE(PlayerItemUtils::HaveAndCanCombineRunesFromOneArtifact(artB.get()));

  // Rune attributes add to the artifact's own types only.
  const auto attrs = PlayerItemUtils::GetEquipedRunesAttr(art.get());
  ASSERT_TRUE(attrs);
  EXPECT_EQ(*attrs, (std::vector<EquipItemAttrValue>{{2, 114}}));
  levelRows[{kArtA, 1}].runes_idx = {};
  Msg::GetConfig::Res again;
  *again.add_data() = itemtest::Record(905, Levels(), 0);
  again.mutable_data(0)->set_md5("v905 again");  // a new version of the table
  Send("Msg.GetConfig.Res", again);
  Sync();
  EXPECT_FALSE(PlayerItemUtils::GetEquipedRunesAttr(art.get()));
}

TEST_F(ArtifactRulesTest, ArtifactQuestsAgreeWithWhatIsHeld) {
  // Quest 80000 unlocks artifact A with two sub-quests, 80100 artifact B with one.
  Config::QuestDetail quests;
  auto add = [&quests](int idx, int evt, int a, int b, int edArg = 0) {
    auto* q = quests.add_item();
    q->set_idx(idx);
    q->set_end_evt(evt);
    q->set_end_arg_a(a);
    q->set_end_arg_b(b);
    q->set_ed_arg_a(edArg);
  };
  add(80000, 600101, 0, 2, kArtA);
  add(80001, 100103, 0, 20);
  add(80002, 555555, 0, 0);  // an unknown event passes after the first
  add(80100, 600101, 0, 1, kArtB);
  add(80101, 555555, 0, 0);  // ... and fails as the first
  struct Case {
    int evt, a, b;
    bool pass;
  };
  // One sub-quest each, against a hero of level 30 holding artifact A at level 1.
  const std::vector<Case> cases = {{100103, 0, 30, true}, {100103, 0, 31, false},
                                   {100120, 0, std::numeric_limits<int32_t>::max(), false}, {100120, 0, 0, true},
                                   {200102, 0, 0, true}, {200102, 0, 1, false}, {203003, 0, 1, true},
                                   {203003, 0, 2, false}, {300101, 990001, 0, false}};
  for (size_t k = 0; k < cases.size(); ++k) {
    add(90000 + 10 * int(k), 600101, 0, 1);
    add(90001 + 10 * int(k), cases[k].evt, cases[k].a, cases[k].b);
  }
  Enter(30, {{300, &quests}});
  // A's quest passes and A is not held: position 0 disagrees.
  EXPECT_EQ(PlayerItemUtils::GetErrorOfArtifact(), 0);
  Push({ItemRecord(1, kArtA, 2000, 1)});
  EXPECT_EQ(PlayerItemUtils::GetErrorOfArtifact(), -1);
  Push({ItemRecord(2, kArtB, 0, 1)});  // held in the bag, its quest failing
  EXPECT_EQ(PlayerItemUtils::GetErrorOfArtifact(), 1);

  const auto q = [](int idx) { return QuestConfMgr::Instance().GetQuestDetailConf(idx); };
  const auto row = [](int idx) { return ItemProMgr::Instance().Find(idx); };
  // The upgrade condition names the artifact by the row's idx - 100.
  Config::ItemBase::Item named = *row(kArtA);
  named.set_idx(kArtA + 100);
  for (size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(PlayerItemUtils::checkArtifactQuest(q(90000 + 10 * int(k)).get(), &named), cases[k].pass)
        << cases[k].evt << " " << cases[k].b;
  const int scene = 90000 + 10 * int(cases.size()) - 10;
  Def::Level passed;
  passed.set_scene(990001);
  PlayerPVEHistory::Instance().AddUpdate(passed, false);
  EXPECT_TRUE(PlayerItemUtils::checkArtifactQuest(q(scene).get(), row(kArtA).get()));
  EXPECT_FALSE(PlayerItemUtils::checkArtifactQuest(nullptr, row(kArtA).get()));
}

TEST_F(ArtifactRulesTest, PromotionPaysFromTheBag) {
  Config::ItemPromote promote;
  auto* p = promote.add_item();
  p->set_idx(kArtA);
  p->set_star(0);
  p->set_cost_a(kShardR);
  p->set_num_a(3);
  Enter(30, {{224, &promote}});
  Push({ItemRecord(1, kArtA, 2000, 1), ItemRecord(30, kShardR, 0, 0, 2)});
  EXPECT_FALSE(PlayerItemUtils::CheckAllArtifactCanPromote());
  Push({ItemRecord(30, kShardR, 0, 0, 3)});
  EXPECT_TRUE(PlayerItemUtils::ArtifactCanPromote(Worn<Item>(1)->src));
  EXPECT_TRUE(PlayerItemUtils::CheckAllArtifactCanPromote());
}

// ---- card atlases ----

constexpr int kCardA = 944001, kCardB = 944002, kCardOne = 944003, kCardNoRow = 944009;

class AtlasRulesTest : public ItemCollectRulesSessionTest {
 protected:
  void SetUp() override {
    ItemCollectRulesSessionTest::SetUp();
    // Atlas 3: group 5 takes 2 A and 1 B; group 40 takes 3 A and the single card; group 6 a card
    // without a row and the single card. Atlas 4: group 1 takes 4 A.
    auto add = [this](int atlasIdx, int idx, std::vector<std::pair<int, int>> cards) {
      auto* g = groups.add_item();
      g->set_atlas_idx(atlasIdx);
      g->set_idx(idx);
      cards.resize(5);
      g->set_card_a(cards[0].first), g->set_num_a(cards[0].second);
      g->set_card_b(cards[1].first), g->set_num_b(cards[1].second);
      g->set_card_c(cards[2].first), g->set_num_c(cards[2].second);
      g->set_card_d(cards[3].first), g->set_num_d(cards[3].second);
      g->set_card_e(cards[4].first), g->set_num_e(cards[4].second);
    };
    add(3, 5, {{kCardA, 2}, {kCardB, 1}, {kCardB, 0}});
    add(3, 40, {{kCardA, 3}, {0, 0}, {kCardOne, 1}});
    add(3, 6, {{kCardNoRow, 1}, {kCardOne, 1}});
    add(4, 1, {{kCardA, 4}});
    for (int a : {3, 4, 5}) atlases.add_item()->set_idx(a);
    for (auto [idx, stack] : {std::pair{kCardA, 99}, {kCardB, 99}, {kCardOne, 1}}) BaseRow(base, idx, "Card", 1, 46, stack);
  }
  static std::string Cards(const ItemContainer& c) {
    std::string s;
    for (const ItemPtr& i : c.lstItem) s += (s.empty() ? "" : " ") + std::to_string(i->src.idx() % 1000) + "x" + std::to_string(i->src.stack());
    return s;
  }
  // The atlas tables come with the role's entry.
  void Enter(int level, const Config::ItemBase& b) {
    ItemCollectRulesSessionTest::Enter(level, b, {{906, &atlases}, {907, &groups}});
  }
  Config::AtlasBase atlases;
  Config::AtlasGroup groups;
  Config::ItemBase base;
};

TEST_F(AtlasRulesTest, GroupBitsUnlockAndCounters) {
  Enter(30, base);
  // Group 5 is bit 4 of the odd counter 10010007, group 40 bit 7 of the even counter 10010006.
  EXPECT_FALSE(PlayerItemUtils::GetAtlasGroupUnlockStatus(3, 5));  // no counter at all
  SetRole(30, {{10010007, 1 << 4}, {10010006, 1 << 7}, {10011003, 310001}, {9303, 2}, {17201, 4}});
  struct Case {
    int atlas, group;
    bool active;
  };
  for (const Case& c : {Case{3, 5, true}, {3, 40, true}, {3, 4, false}, {3, 6, false}, {3, 39, false}, {3, 0, false},
                        {3, 65, false}, {4, 5, false}, {std::numeric_limits<int32_t>::max(), 5, false}})
    EXPECT_EQ(PlayerItemUtils::GetAtlasGroupUnlockStatus(c.atlas, c.group), c.active) << c.atlas << "/" << c.group;
  SetRole(30, {{10010007, int32_t(0x80000000u)}});
  EXPECT_TRUE(PlayerItemUtils::GetAtlasGroupUnlockStatus(3, 32));  // the sign bit
  // Group 33 starts the even counter at bit 0; 64 ends it at the sign bit.
  SetRole(30, {{10010006, int32_t(0x80000001u)}, {10010007, 0}});
  EXPECT_TRUE(PlayerItemUtils::GetAtlasGroupUnlockStatus(3, 33));
  EXPECT_TRUE(PlayerItemUtils::GetAtlasGroupUnlockStatus(3, 64));
  EXPECT_FALSE(PlayerItemUtils::GetAtlasGroupUnlockStatus(3, 1));
  EXPECT_FALSE(PlayerItemUtils::GetAtlasGroupUnlockStatus(3, 32));

  EXPECT_TRUE(PlayerItemUtils::GetAtlasUnlockStatus(3));
  EXPECT_FALSE(PlayerItemUtils::GetAtlasUnlockStatus(4));
  EXPECT_EQ(PlayerItemUtils::GetUnlockAtlas(), (std::vector<int32_t>{3}));
  EXPECT_EQ(PlayerItemUtils::GetCurAtlasSceneID(3), 310001);
  EXPECT_EQ(PlayerItemUtils::GetAtlasGroupActiveNum(3), 2);
  EXPECT_EQ(PlayerItemUtils::GetAtlasCurRefreshNum(), 4);
  Config::CounterBase conf;
  for (auto [idx, val] : {std::pair{520006, 50}, {520005, 3}}) {
    auto* r = conf.add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  Send("Msg.GetConfig.Res", Delivery({{901, &conf}}));
  Sync();
  EXPECT_EQ(PlayerItemUtils::GetAtlasRefreshCost(), 50);
  EXPECT_EQ(PlayerItemUtils::GetAtlasFreeRefreshNum(), 3);
}

TEST_F(AtlasRulesTest, CardsOfGroupsListsAndNeeds) {
  Enter(30, base);
  SetRole(30, {{10010007, 1 << 4}});  // group 5 of atlas 3 active
  Push({ItemRecord(1, kCardA, 0, 0, 1)});
  // One copy of each card is enough to activate; the copy numbers are the server's business.
  EXPECT_FALSE(PlayerItemUtils::CheckAtlasGroupItemCanActive(3, 5));  // no B
  Push({ItemRecord(2, kCardB, 0, 0, 1)});
  EXPECT_TRUE(PlayerItemUtils::CheckAtlasGroupItemCanActive(3, 5));
  EXPECT_FALSE(PlayerItemUtils::CheckAtlasGroupItemCanActive(3, 6));  // a card without a row
  EXPECT_FALSE(PlayerItemUtils::CheckAtlasGroupItemCanActive(3, 7));  // no such group

  // The stackable card merges over groups; the single card stays its own entry; empty copies are left out.
  ItemContainer total, already;
  already.AppendItem(Item::CreateTempItem(kCardB, 9), false);  // emptied first
  PlayerItemUtils::GetRelatedCardListByAtlasIdx(3, total, already);
  EXPECT_EQ(Cards(total), "1x5 2x1 3x1 3x1");
  EXPECT_EQ(Cards(already), "1x2 2x1");
  EXPECT_EQ(Cards(*PlayerItemUtils::GetNeededCardListByAtlasIdx(3)), "1x3 3x1 3x1");

  const AtlasCardNum a = PlayerItemUtils::GetNeedAtlasCardNum(kCardA);
  EXPECT_EQ(a.totalneed, 9);
  EXPECT_EQ(a.used, 2);
  EXPECT_EQ(a.have, 1);
  const AtlasCardNum none = PlayerItemUtils::GetNeedAtlasCardNum(0);
  EXPECT_EQ(none.totalneed + none.used + none.have, 0);
  EXPECT_EQ(Lua("local t, a = PlayerItemUtils.GetRelatedCardListByAtlasIdx(3) local n, u, h ="
                " PlayerItemUtils.GetNeedAtlasCardNum(944001) return t:Count() .. ' ' .. a:Count() .. ' ' .. n .. u .. h"),
            "4 2 921");
}

// ---- the holders behind the rules ----

// The gem, artifact and atlas tables as the server delivers them, read by the rules through
// the process wiring.
TEST_F(ItemCollectRulesSessionTest, RulesReadTheDeliveredGemArtifactAndAtlasTables) {
  Config::ItemBase base = GemTable();
  BaseRow(base, kArtA, "Art", 1, 31, 1);
  BaseRow(base, kRuneA, "Rune", 1, 32, 1);
  BaseRow(base, kCardA, "Card", 1, 46, 99);
  Config::GemEmbed embed;
  auto* e = embed.add_item();
  e->set_field(1121);
  e->set_type(40);
  e->set_lvl(20);
  e->set_cost(1);
  Config::ArtifactBase arts;
  auto* a = arts.add_item();
  a->set_idx(kArtA);
  a->set_lvl(1);
  a->set_runes_idx_2(kRuneA);
  Config::AtlasBase atlases;
  for (int i = 1; i <= 3; ++i) {
    auto* r = atlases.add_item();
    r->set_idx(i);
    r->set_name("Atlas " + std::to_string(i));
  }
  Config::AtlasGroup groups;
  auto* g = groups.add_item();
  g->set_atlas_idx(3);
  g->set_idx(5);
  g->set_card_a(kCardA);
  g->set_num_a(2);
  Enter(20, base, {{111, &embed}, {905, &arts}, {906, &atlases}, {907, &groups}});
  SetRole(20, {{10011003, 1}, {10010007, 1 << 4}});
  Push({ItemRecord(1, kRuby1), ItemRecord(2, kArtA, 2000, 1), ItemRecord(3, kRuneA), ItemRecord(4, kCardA, 0, 0, 5)});

  EXPECT_TRUE(PlayerItemUtils::CheckEquipGemSlotCanOpen(12, 1));
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(Bag<GemItem>(1).get(), 12, 1), GemItem::eGemStatus::OTHER);
  EXPECT_TRUE(PlayerItemUtils::HaveAndCanEquipRunesFromFirstArtifact());
  EXPECT_FALSE(PlayerItemUtils::CanArtifactLevelUp(Worn<Item>(2).get()));
  EXPECT_EQ(PlayerItemUtils::GetUnlockAtlas(), (std::vector<int32_t>{3}));
  EXPECT_EQ(PlayerItemUtils::GetAtlasNameByIdx(3), "Atlas 3");
  EXPECT_TRUE(PlayerItemUtils::CheckAtlasGroupItemCanActive(3, 5));
  const AtlasCardNum n = PlayerItemUtils::GetNeedAtlasCardNum(kCardA);
  EXPECT_EQ(n.totalneed, 2);
  EXPECT_EQ(n.used, 2);
  EXPECT_EQ(n.have, 5);
}

}  // namespace
}  // namespace clienttest
