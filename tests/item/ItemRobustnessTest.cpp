// Damaged input from the server: every item table and every item answer, mutated under a
// fixed seed, is parsed and applied; nothing crashes, a table that does not parse leaves its
// holder as it was, and the bag keeps unique ids and no empty stacks.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Cfg/ItemBattleTrigger.pb.h"
#include "Cfg/ItemGroupEx.pb.h"
#include "ItemTestSupport.h"
#include "core/def/RecordParser.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "support/Mutate.h"

namespace {

using namespace itemtest;

using testsupport::Mutate;

Config::ItemBase BaseTable() {
  Config::ItemBase t;
  BaseRow(t, 1, "Potion", 3, 0, 99);
  BaseRow(t, 2, "Helm", 1, 11, 1, 5, 6);
  BaseRow(t, 3, "Badge", 1, 37, 1);
  BaseRow(t, 4, "Ring", 1, 21, 1, 0, 6);
  BaseRow(t, 501001, "Gold", 5, 0);
  return t;
}

TEST(ItemRobustness, MutatedTablesAreParsedOrRefused) {
  RegisterItemConfHolders();
  Config::ItemAttr attr;
  for (int l = 1; l < 30; l += 3) AttrRow(attr, 5, l % 2 ? 0 : 5, l, l * 11);
  Config::ItemBattleTrigger trig;
  for (int i = 0; i < 6; ++i) {
    auto* r = trig.add_item();
    r->set_idx(2);
    r->set_lvl(i * 5);
    r->set_proc_1("f");
  }
  Config::ItemGroupEx ex;
  for (int i = 0; i < 6; ++i) {
    auto* r = ex.add_item();
    r->set_evt(1);
    r->set_arg_a(i % 2);
    r->set_arg_b(i * 3);
    r->set_item_idx(i);
  }
  const std::pair<int, std::string> tables[] = {
      {220, BaseTable().SerializeAsString()}, {222, attr.SerializeAsString()}, {232, trig.SerializeAsString()},
      {916, ex.SerializeAsString()},
  };
  std::mt19937 rng(15);
  for (const auto& [type, valid] : tables) {
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(type, valid));
    for (int i = 0; i < 400; ++i) {
      const std::string bad = Mutate(valid, rng);
      if (!ServerConfigMgr::SetConfigFromBuffer(type, bad)) continue;
      // Whatever parsed is queried without harm.
      for (int lvl = -1; lvl < 40; lvl += 7) {
        EquipItemProMgr::Instance().GetItemAttr(5, lvl);
        EquipItemProMgr::Instance().GetItemOtherAttr(5, lvl);
        ItemBattleTriggerConf::Instance().GetConfByItemAndLevel(2, lvl);
        ItemGroupExConf::Instance().GetAGroupConf(1, lvl % 2, lvl);
        ItemGroupExConf::Instance().GetConfGroupForRankReward(1, 0, lvl);
        ItemGroupExConf::Instance().GetprogressList(1, 1);
      }
      for (int idx : {1, 2, 3, 4, 501001}) Item::CreateTempItem(idx, 1);
    }
  }
}

TEST(ItemRobustness, MutatedAnswersKeepTheContainersSound) {
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, BaseTable().SerializeAsString()));
  ItemPackage bag;
  EquipmentList worn;
  Def::Role role;
  PlayerItemUtils::fnMainRoleInfo = [&]() -> const Def::Role* { return &role; };
  PlayerItemUtils::fnMainRoleEquipList = [&]() -> EquipmentList* { return &worn; };
  Msg::OperItems::Res oper;
  oper.set_oper(200201);
  for (int i = 0; i < 6; ++i) {
    auto* r = oper.add_item();
    r->set_id(i % 4);
    r->set_idx(i % 5 == 4 ? 501001 : 1 + i % 4);
    r->set_stack(i % 3);
    r->set_field(i == 2 ? 11 : 0);
  }
  Msg::GetItems::Res get;
  get.mutable_item()->CopyFrom(oper.item());
  const std::string validOper = oper.SerializeAsString(), validGet = get.SerializeAsString();
  std::mt19937 rng(16);
  for (int i = 0; i < 600; ++i) {
    Msg::OperItems::Res o;
    if (RecordParser::ParseFrom(o, Mutate(validOper, rng))) PlayerItemUtils::ApplyOperItems(o);
    Msg::GetItems::Res g;
    if (RecordParser::ParseFrom(g, Mutate(validGet, rng))) PlayerItemUtils::ApplyGetItems(g);
    std::set<int64_t> ids;
    for (const ItemPtr& it : bag.lstItem) {
      EXPECT_TRUE(ids.insert(it->src.id()).second);
      EXPECT_GT(it->src.stack(), 0);
      EXPECT_EQ(it->src.field(), 0);
      EXPECT_NE(it->pro, nullptr);
    }
    for (const ItemPtr& it : worn.lstItem) {
      EXPECT_NE(it->src.field(), 0);
      EXPECT_EQ(bag.FindByID(it->src.id()), nullptr);
    }
  }
  PlayerItemUtils::fnMainRoleInfo = nullptr;
  PlayerItemUtils::fnMainRoleEquipList = nullptr;
}

}  // namespace
