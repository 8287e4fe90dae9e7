// Drops in a running PVE fight of the real client: a drop thrown past the scene's right
// bound turns back, opens by itself, sends its icon and leaves; the fight's manager gets
// its drop root and templates at Init.
#include <gtest/gtest.h>

#include <algorithm>

#include "../app/ClientFixture.h"
#include "Cfg/ItemBase.pb.h"
#include "battle/Battle.h"
#include "battle/ItemDropObj.h"
#include "data/EffectResourceMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Template.h"

namespace clienttest {
namespace {

class DropLoopbackTest : public ClientTest {
 protected:
  void TearDown() override {
    ItemProMgr::Instance().Clear();
    EffectResourceMgr::Instance().Clear(0);
    ClientTest::TearDown();
  }
  void Template(const std::string& path, const std::string& json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    ASSERT_TRUE(t) << err;
    h.eng->resources().RegisterTemplate(path, t);
  }
};

TEST_F(DropLoopbackTest, AChestPastTheRightBoundTurnsBackOpensAndLeaves) {
  LoginAsHero();
  ChangeScene(122, 9001);
  auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur());
  ASSERT_NE(pve, nullptr);
  EffectResourceMgr::Instance().Clear(0);
  Template("Prefab/Effect/itemdrop/Drop1",
           R"({"name": "Drop1", "components": [{"type": "ItemDropObj", "fields": {"trUISpawnRef": {"ref": ""},
               "sUISpawnObjPath": "Prefab/Effect/itemdrop/Shine"}}]})");
  auto conf = std::make_shared<Config::ItemBase>();
  auto* row = conf->add_item();
  row->set_idx(11);
  row->set_type(1);
  row->set_rank(1);
  ItemProMgr::Instance().SetConf(conf);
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
  EXPECT_TRUE(Logged("drop effect Prefab/Effect/itemdrop/Shine"));
}

}  // namespace
}  // namespace clienttest
