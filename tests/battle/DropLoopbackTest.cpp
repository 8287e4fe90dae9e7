// Drops in a running PVE fight of the real client: a drop thrown past the scene's right
// bound turns back, opens by itself, sends its icon and leaves; the fight's manager gets
// its drop root and templates at Init.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "mode/BattlePubEffectContainer.h"
#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "Cfg/ItemBase.pb.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/ItemDropObj.h"
#include "core/ClientSettings.h"
#include "data/EffectResourceMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Template.h"

namespace clienttest {
namespace {

class DropLoopbackTest : public ClientTest {
 protected:
  // The character template, so that the main role gets its component.
  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir());
    ClientTest::SetUp();
  }
  void TearDown() override {
    ClientSettings::RestoreDefaults();
    ItemProMgr::Instance().Clear();
    EffectResourceMgr::Instance().Clear(0);
    ClientTest::TearDown();
  }
  // An object of that name among the current fight's public effects.
  static bool FightHoldsEffect(const std::string& name) {
    Battle* b = Battle::Cur();
    BattlePubEffectContainer* c = b ? b->mPubEffContainer.Get() : nullptr;
    if (!c) return false;
    for (const auto& hd : c->lstEffects)
      if (engine::GameObject* go = hd.Get(); go && go->name() == name) return true;
    return false;
  }
  // The hero in the drop level's fight, with no effect templates cached from earlier.
  Battle_PVE* EnterLevel() {
    LoginAsHero();
    ChangeScene(122, 9001);
    EffectResourceMgr::Instance().Clear(0);
    return dynamic_cast<Battle_PVE*>(Battle::Cur());
  }
  void Template(const std::string& path, const std::string& json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    ASSERT_TRUE(t) << err;
    h.eng->resources().RegisterTemplate(path, t);
  }
};

TEST_F(DropLoopbackTest, AChestPastTheRightBoundTurnsBackOpensAndLeaves) {
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  Template("Prefab/Effect/itemdrop/Drop1",
           R"({"name": "Drop1", "components": [{"type": "ItemDropObj", "fields": {"trUISpawnRef": {"ref": ""},
               "sUISpawnObjPath": "Prefab/Effect/itemdrop/Shine"}}]})");
  Template("Prefab/Effect/itemdrop/Shine", R"({"name": "Shine"})");
  auto conf = std::make_shared<Config::ItemBase>();
  auto* row = conf->add_item();
  row->set_idx(11);
  row->set_type(1);
  row->set_rank(1);
  ItemProMgr::Instance().SetConf(conf);
  // The container a built fight scene gives the mode; this fight's scene is not loaded.
  pve->mPubEffContainer = BattlePubEffectContainer::FindOrCreate();
  h.eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
  pve->mItemDropMgr.Init();

  const float maxX = pve->GetScene()->GetMovableBounds().max().x;
  ItemDropObj* d = pve->mItemDropMgr.SpawnItem(11, 2, {maxX - 0.2f, 1, 0}, 0);
  ASSERT_NE(d, nullptr);
  ASSERT_GT(d->vSpeed.x, 0.0f);
  float furthest = 0;
  for (int i = 0; i < 27; ++i) {  // the arc
    pve->mItemDropMgr.DoUpdate(0.02f);
    furthest = std::max(furthest, d->transform()->position().x);
  }
  EXPECT_LT(d->vSpeed.x, 0.0f) << "turned back at the bound";
  EXPECT_GT(furthest, maxX) << "the position itself is not clamped";

  bool gone = false;
  for (int i = 0; i < 400 && !gone; ++i) {
    pve->mItemDropMgr.DoUpdate(0.02f);
    gone = pve->mItemDropMgr.lstDrops.empty();
  }
  EXPECT_TRUE(gone);
  EXPECT_TRUE(Logged("drop icon 11x2"));
  EXPECT_TRUE(FightHoldsEffect("Shine")) << "spawned as the fight's public effect";
}

// Gold touched by the main role ends at once, shows no icon and launches one gold pickup
// that homes in on the role and ends there.
TEST_F(DropLoopbackTest, GoldTouchedByTheMainRoleFliesToIt) {
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  PlayerMain* comp = me()->PlayerComponent();
  ASSERT_NE(comp, nullptr);
  Template("Prefab/Effect/itemdrop/DropGold",
           R"({"name": "Gold", "components": [{"type": "GoldDropObj", "fields": {"trUISpawnRef": {"ref": ""}}}]})");
  Template("Prefab/Effect/itemdrop/GoldFly",
           R"({"name": "Fly", "components": [{"type": "PickFlyObj", "fields": {"fRandAngleY": 30,
               "frSpeed": [1, 2], "frAttractTime": [0.1, 0.2]}}]})");
  Template("Prefab/Effect/itemdrop/GoldCollect", R"({"name": "GoldCollect"})");
  auto conf = std::make_shared<Config::ItemBase>();
  conf->add_item()->set_idx(501001);
  ItemProMgr::Instance().SetConf(conf);
  pve->mPubEffContainer = BattlePubEffectContainer::FindOrCreate();
  auto* root = h.eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
  root->mGoldSpawn.vSpawnSpeed = {};  // it stays where the role stands
  root->mGoldSpawn.vSpawnSpeedRand = {};
  pve->mItemDropMgr.Init();

  ItemDropObj* gold = pve->mItemDropMgr.SpawnItem(501001, 100, comp->transform()->position(), 0);
  ASSERT_NE(gold, nullptr);
  bool launched = false;
  int steps = 0;
  for (; steps < 60 && !launched; ++steps) {
    pve->mItemDropMgr.DoUpdate(0.02f);
    launched = !pve->mItemDropMgr.lstFlys.empty();
  }
  ASSERT_TRUE(launched);
  EXPECT_NEAR(steps, 32, 1) << "touched from 0.64 s of flight";
  EXPECT_TRUE(pve->mItemDropMgr.lstDrops.empty()) << "gold ends at once";
  EXPECT_FALSE(Logged("drop icon 501001"));
  ASSERT_EQ(pve->mItemDropMgr.lstFlys.size(), 1u);
  PickFlyObj* fly = pve->mItemDropMgr.lstFlys[0].Get();
  EXPECT_NE(fly->trFollow, nullptr);

  bool arrived = false;
  for (int i = 0; i < 1000 && !arrived; ++i) {
    h.eng->Step(0.02f);  // the launch and its wait run on the engine's frames
    pve->mItemDropMgr.DoUpdate(0.02f);
    arrived = pve->mItemDropMgr.lstFlys.empty();
  }
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(FightHoldsEffect("GoldCollect")) << "spawned as the fight's public effect";
}

// Quarter-second steps land on the drop's times: the main role touches it from its collect
// time on, only strictly inside the collect distance, and the icon goes out when the opening
// reaches its icon time.
TEST_F(DropLoopbackTest, ADropIsTouchedFromItsCollectTimeAndStrictlyInsideTheDistance) {
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  PlayerMain* comp = me()->PlayerComponent();
  ASSERT_NE(comp, nullptr);
  Template("Prefab/Effect/itemdrop/Drop1",
           R"({"name": "Drop1", "components": [{"type": "ItemDropObj", "fields": {"trUISpawnRef": {"ref": ""}}}]})");
  auto conf = std::make_shared<Config::ItemBase>();
  auto* row = conf->add_item();
  row->set_idx(11);
  row->set_type(1);
  row->set_rank(1);
  ItemProMgr::Instance().SetConf(conf);
  auto* root = h.eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
  root->mBox1Spawn.vSpawnSpeed = {};  // it stays where it is thrown
  root->mBox1Spawn.vSpawnSpeedRand = {};
  pve->mItemDropMgr.Init();
  ClientSettings::fItemCollectDist = 0.5f;
  struct Case {
    float dx;     // from the main role, across
    int touched;  // the step (of 0.25 s) that collects it; 0: none of six
  };
  const Case cases[] = {{0.0f, 2}, {0.25f, 2}, {0.5f, 0}, {0.75f, 0}, {-0.5f, 0}, {-0.25f, 2}};
  int num = 0;
  for (const Case& c : cases) {
    comp->SetPos(2, 0, 1);
    ItemDropObj* d = pve->mItemDropMgr.SpawnItem(11, ++num, {2 + c.dx, 0, 1}, 0);
    ASSERT_NE(d, nullptr);
    d->fDropFlyTimeSpan = 0.25f;
    d->fDropCollectTime = 0.5f;
    d->fDropTimeSpan = 9;
    d->fSpawnUIIconTime = 0.5f;
    d->fCollectTimeSpan = 9;
    const std::string icon = "drop icon 11x" + std::to_string(num);
    int touched = 0;
    for (int step = 1; step <= 6; ++step) {
      d->DoUpdate(0.25f);
      if (!touched && d->eStatus == ItemDropObj::Status::collect) touched = step;
      if (touched && step == touched + 1) {
        EXPECT_FALSE(Logged(icon)) << c.dx << ": a quarter into the opening";
      }
      if (touched && step == touched + 2) {
        EXPECT_TRUE(Logged(icon)) << c.dx << ": half a second into the opening";
      }
    }
    EXPECT_EQ(touched, c.touched) << c.dx;
    EXPECT_EQ(Logged(icon), c.touched != 0) << c.dx;
    pve->mItemDropMgr.ForceDestroyAll();
  }
}

}  // namespace
}  // namespace clienttest
