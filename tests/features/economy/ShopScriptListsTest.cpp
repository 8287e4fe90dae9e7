// The scripts' shop lists in the running client: the level window, the catalogue without
// it, by category, sold-out items last on the arena list, and empty lists before the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemMall.pb.h"
#include "features/economy/ShopMgr.h"

namespace clienttest {
namespace {

class ShopScriptListsTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    Config::ItemBase base;
    itemtest::BaseRow(base, 301, "Sword", 3, 0);
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString()));
  }
  void TearDown() override {
    ShopMgr::Instance().mMainShop.reset();
    ClientTest::TearDown();
  }
  // The hero at level 10 who bought 2 of pos 1 and 1 of pos 2.
  void Hero() {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_lvl(10);
    for (auto [type, num] : {std::pair{30131101, 2}, std::pair{30131102, 1}}) {
      auto* c = cur.mutable_role()->add_counter();
      c->set_type(type);
      c->set_num(num);
      c->set_stamp(1);
    }
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
  }
  // The positions of a list the script made, joined by commas.
  static std::string Positions(const std::string& call) {
    lua::LuaValue got;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "local l = ScriptInterface.Shop." + call +
            " local t = {} for i = 0, l.Count - 1 do t[#t + 1] = l:GetByIndex(i).src.pos end return table.concat(t, ',')",
        &got))
        << call;
    return got.ToString();
  }
};

TEST_F(ShopScriptListsTest, TheScriptsListsFollowTheCatalogueRules) {
  Hero();
  EXPECT_EQ(Positions("GetItemList(5, 1)"), "");  // no table yet
  Config::ItemMall t;
  struct Row {
    int32_t group, cate, pos, limit, lo;
  };
  for (const Row& r : std::vector<Row>{{1, 0, 1, 2, 0}, {1, 7, 2, 3, 0}, {1, 0, 3, 0, 50}, {2, 7, 4, 0, 0}}) {
    auto* row = t.add_item();
    row->set_mall(5);
    row->set_group(r.group);
    row->set_cate(r.cate);
    row->set_pos(r.pos);
    row->set_idx(301);
    row->set_price_a(1);
    row->set_limit(r.limit);
    row->set_limit_lvl_low(r.lo);
  }
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(223, t.SerializeAsString()));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GetItemList(5, 1)", "1,2"},                    // pos 3 needs level 50
      {"GetItemListWithOutLevelLimit(5, 1)", "1,2,3"},
      {"GetItemList(5, 1, 7)", "2"},
      {"GetArenaItemList(5, 1)", "2,1"},               // pos 1 is sold out (2 of 2)
      {"GetItemList(6, 1)", ""},
  };
  for (const auto& [call, want] : cases) EXPECT_EQ(Positions(call), want) << call;
}

}  // namespace
}  // namespace clienttest
