// Damaged scene-change replies reaching the drop manager: whatever lists a mutated reply
// decodes to, the plan holds only what the reply names, every planned NPC's death spends its
// entries, the boss drops once per Init, and the spawned drops all leave again.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "Cfg/ItemBase.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "battle/Battle.h"
#include "battle/ItemDropMgr.h"
#include "battle/ItemDropObj.h"
#include "core/LogMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"
#include "support/EngineHarness.h"
#include "support/Mutate.h"

namespace {

class DropPlanRobustnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    mFilter = LogMgr::nFilter;
    LogMgr::nFilter = 0;  // thousands of refused items need no log lines
    RegisterDropComponents(h.eng->components());
    for (const char* p : {"Drop1", "Drop2", "Drop3", "DropGold"}) {
      std::string err;
      auto t = engine::Template::FromJson(std::string(R"({"name": "t", "components": [{"type": ")") +
                                              (p == std::string("DropGold") ? "GoldDropObj" : "ItemDropObj") + "\"}]}",
                                          &err);
      ASSERT_TRUE(t) << err;
      h.eng->resources().RegisterTemplate(std::string("Prefab/Effect/itemdrop/") + p, t);
    }
    auto items = std::make_shared<Config::ItemBase>();
    for (int idx : {501001, 110011, 130037, 100200}) {
      auto* it = items->add_item();
      it->set_idx(idx);
      it->set_type(1);
      it->set_rank(1);
    }
    ItemProMgr::Instance().SetConf(items);
    h.eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
    // Deaths drop only in a fight.
    fight = std::make_unique<Battle>();
    GameMode::SetCur(fight.get());
  }
  void TearDown() override {
    fight.reset();
    LogMgr::nFilter = mFilter;
    ItemProMgr::Instance().Clear();
    h.Stop();
  }
  EngineHarness h{"dropplan"};
  uint32_t mFilter = 0;
  std::unique_ptr<Battle> fight;
};

TEST_F(DropPlanRobustnessTest, MutatedRepliesKeepAPlanOfTheirOwnListsThatDeathsSpend) {
  Msg::ChangeScene::Res valid;
  valid.set_scene_id(122);
  for (int serial : {7, 8}) {
    auto* g = valid.add_drop();
    g->set_idx(serial);
    for (auto [idx, num] : {std::pair{501001, 30}, {110011, 1}}) {
      auto* e = g->add_item();
      e->set_idx(idx);
      e->set_num(num);
    }
  }
  valid.mutable_drop_a()->add_item()->set_idx(100200);
  valid.mutable_drop_a()->mutable_item(0)->set_num(5);
  auto* boss = valid.mutable_drop_b()->add_item();
  boss->set_idx(130037);
  boss->set_num(2);
  const std::string bytes = valid.SerializeAsString();

  ItemDropMgr mgr;
  // The fixture shows drops at all: the intact reply's deaths and boss spawn objects.
  mgr.SetItemDropSrc(valid);
  mgr.Init();
  for (int sn : {7, 8}) mgr.ProcDropOnNPCKill(sn, {}, 1);
  mgr.DoBossItemDrops(true, {}, 1);
  ASSERT_EQ(mgr.lstDrops.size(), 5u);
  mgr.ForceDestroyAll();

  std::mt19937 rng(20261227);
  int decoded = 0;
  for (int round = 0; round < 3000; ++round) {
    Msg::ChangeScene::Res reply;
    if (!reply.ParseFromString(testsupport::Mutate(bytes, rng))) continue;
    ++decoded;
    mgr.SetItemDropSrc(reply);
    mgr.Init();
    std::set<int32_t> serials;
    for (const auto& g : reply.drop()) serials.insert(g.idx());
    // No scene rows are held, so nothing of the spread list may be planned.
    for (const auto& d : mgr.lstItemDropNPCSpecific) ASSERT_TRUE(serials.count(d.nNPCSerial)) << d.nNPCSerial;
    ASSERT_EQ(mgr.mBossDrops.has_value(), reply.has_drop_b());
    for (int32_t sn : serials) mgr.ProcDropOnNPCKill(sn, {1, 0, 0}, 1 + round % 2);
    EXPECT_TRUE(mgr.lstItemDropNPCSpecific.empty()) << "every planned NPC died";
    mgr.DoBossItemDrops(true, {}, 1);
    EXPECT_EQ(mgr.bBossDropAlready, reply.has_drop_b());
    const size_t after = mgr.lstDrops.size();
    mgr.DoBossItemDrops(true, {}, 2);
    EXPECT_EQ(mgr.lstDrops.size(), after) << "the boss drops once per Init";
    for (const auto& d : mgr.lstDrops) ASSERT_TRUE(d) << "a drop object went missing";
    mgr.DoUpdate(0.02f);
    mgr.ForceDestroyAll();
    EXPECT_TRUE(mgr.lstDrops.empty());
  }
  EXPECT_GT(decoded, 200) << "enough mutated replies should still decode";
}

}  // namespace
