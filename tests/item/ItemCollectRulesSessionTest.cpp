// The gem, jewelry, weapon, artifact and card-atlas rules of the main role in the running
// client: the test game server delivers the item tables and the role's records and counters;
// the rules answer from the bag, the worn equipment and the counters. Holders that are not
// delivered yet are stood in for by their hooks.
#include <limits>
#include <map>
#include <tuple>

#include "../app/ClientFixture.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "ItemTestSupport.h"
#include "Msg/GetItems.pb.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"

namespace clienttest {
namespace {

using namespace itemtest;

Def::Item Rec(int64_t id, int idx, int field = 0, int lvl = 0, int stack = 1) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(stack);
  r.set_field(field);
  r.set_lvl(lvl);
  return r;
}

class ItemCollectRulesSessionTest : public ClientTest {
 protected:
  void TearDown() override {
    PlayerItemUtils::hooks.fnGetGemEmbedMountRule = nullptr;
    ClientTest::TearDown();
  }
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
  std::map<int, GemEmbedRule> rules = {{1121, {1121, 40, 20, 0}}, {1122, {1122, 40, 20, 1}}, {1123, {1123, 40, 1, 0}}};
  PlayerItemUtils::hooks.fnGetGemEmbedMountRule = [&rules](int32_t f) -> std::optional<GemEmbedRule> {
    auto it = rules.find(f);
    return it == rules.end() ? std::nullopt : std::optional(it->second);
  };
  Push({Rec(1, kRuby1), Rec(2, kJade1), Rec(3, kRuby2, 1123)});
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
  Push({Rec(4, kRuby3)});
  EXPECT_EQ(PlayerItemUtils::GetGemItemStatus(Bag<GemItem>(4).get(), 12, 3), S::EQUIP);
  EXPECT_TRUE(PlayerItemUtils::CheckEquipGemCanMount(12, 3));
  EXPECT_TRUE(PlayerItemUtils::EquipGemCanOper(12));
  EXPECT_FALSE(PlayerItemUtils::EquipGemCanOper(13));  // no rules there
  EXPECT_EQ(PlayerItemUtils::GetGemItemInPackage(0).size(), 3u);
  std::string reason = "x";
  EXPECT_FALSE(PlayerItemUtils::EquipCanMount(0, reason));
  EXPECT_EQ(reason, "");
}

TEST_F(ItemCollectRulesSessionTest, SocketedGemRisesOnlyBelowTheConfiguredTopRank) {
  Config::ItemCombine combine;
  auto* c = combine.add_item();
  c->set_idx(kRuby2);
  c->set_cost_a(kRuby1);
  c->set_num_a(3);
  Enter(20, GemTable(), {{221, &combine}});
  Push({Rec(1, kRuby1, 1111), Rec(2, kRuby1, 0, 0, 3)});
  auto socketed = Worn<GemItem>(1);
  ASSERT_NE(socketed, nullptr);
  // The top rank defaults to 0: nothing rises.
  EXPECT_FALSE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  Config::CounterBase counters;
  auto* top = counters.add_item();
  top->set_idx(501320);
  top->set_val(5);
  Send("Msg.GetConfig.Res", Delivery({{901, &counters}}));
  Sync();
  EXPECT_TRUE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  EXPECT_TRUE(PlayerItemUtils::CheckGemItemCanCombine(Bag<GemItem>(2).get()));
  EXPECT_FALSE(PlayerItemUtils::CheckGemItemCanCombine(socketed.get()));  // a stack of 1
  // One bag gem of the same kind with a stack of 1 is not enough.
  Push({Rec(2, kRuby1, 0, 0, 1)});
  EXPECT_FALSE(PlayerItemUtils::CheckEquipedGemIsCanLevelUp(socketed.get()));
  // The socketed gem's own combine rule is paid by the bag's three rubies.
  Push({Rec(2, kRuby1, 0, 0, 3)});
  GemEmbedRule rule{1111, 40, 1, 0};
  EXPECT_TRUE(PlayerItemUtils::CanMount(nullptr, &rule));
  Push({Rec(2, kRuby1, 0, 0, 2)});
  EXPECT_FALSE(PlayerItemUtils::CanMount(nullptr, &rule));
}

}  // namespace
}  // namespace clienttest
