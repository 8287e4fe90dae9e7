// Drop objects and flying pickups on their own engine: the flight, landing and opening
// times, forced pick-ups, the manager's spawning by item row, its one-per-step removal and
// the pickup's homing.
#include <gtest/gtest.h>

#include <cmath>

#include "Cfg/ItemBase.pb.h"
#include "battle/ItemDropMgr.h"
#include "battle/ItemDropObj.h"
#include "core/ClientSettings.h"
#include "data/EffectResourceMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"
#include "support/EngineHarness.h"

namespace {

class DropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    RegisterDropComponents(h.eng->components());
    EffectResourceMgr::Instance().Clear(0);
  }
  void TearDown() override {
    EffectResourceMgr::Instance().Clear(0);
    ItemProMgr::Instance().Clear();
    h.Stop();
  }
  // A drop of type T at height y with a UI reference and an animation holding "open".
  template <class T>
  T* MakeDrop(float y) {
    engine::GameObject* go = h.eng->CreateGameObject("drop");
    go->transform()->SetPosition({0, y, 0});
    T* d = go->AddComponent<T>();
    d->trUISpawnRef = go->transform();
    auto* anm = go->AddComponent<engine::Animation>();
    for (const char* n : {"drop", "rot", "open"}) {
      auto c = std::make_shared<engine::AnimationClip>();
      c->name = n;
      anm->AddClip(c, n);
    }
    d->anmModel = anm;
    return d;
  }
  static void Step(ItemDropObj* d, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) d->DoUpdate(0.02f);
  }
  void Template(const std::string& path, const std::string& comp, const std::string& name = "t") {
    std::string err;
    auto t = engine::Template::FromJson(R"({"name": ")" + name + R"(", "components": [{"type": ")" + comp + R"("}]})", &err);
    ASSERT_TRUE(t) << err;
    h.eng->resources().RegisterTemplate(path, t);
  }
  static void Items(const std::vector<std::tuple<int, int, int, int, int>>& rows) {  // idx type subclass cls rank
    auto conf = std::make_shared<Config::ItemBase>();
    for (auto [idx, type, sub, cls, rank] : rows) {
      auto* it = conf->add_item();
      it->set_idx(idx);
      it->set_type(type);
      it->set_subclass(sub);
      it->set_cls(cls);
      it->set_rank(rank);
      it->set_model("w_sword");
    }
    ItemProMgr::Instance().SetConf(conf);
  }
  EngineHarness h{"dropobj"};
};

TEST_F(DropTest, FlightArcLandingAndSelfOpeningFollowTheDefaultTimes) {
  struct Case {
    float at;
    ItemDropObj::Status status;
    float y;
    bool ended;
  };
  const Case cases[] = {
      {0.30f, ItemDropObj::Status::drop, 2.0f * (1 - 0.30f / 0.54f), false},
      {0.60f, ItemDropObj::Status::drop, 0.0f, false},  // after the arc it sits on the ground
      {1.02f, ItemDropObj::Status::ground, 0.0f, false},
      {6.00f, ItemDropObj::Status::ground, 0.0f, false},
      {6.08f, ItemDropObj::Status::collect, 0.0f, false},  // 5 s on the ground: opens by itself
      {6.90f, ItemDropObj::Status::collect, 0.0f, false},  // no battle: the icon, and the end, wait
  };
  ItemDropObj* d = MakeDrop<ItemDropObj>(2.0f);
  d->DoStart({1, 0, 0});
  float now = 0;
  for (const Case& c : cases) {
    Step(d, c.at - now);
    now = c.at;
    EXPECT_EQ(d->eStatus, c.status) << c.at;
    EXPECT_NEAR(d->transform()->position().y, c.y, 0.05f) << c.at;
    EXPECT_EQ(d->bIsEnded, c.ended) << c.at;
  }
  EXPECT_GT(d->transform()->position().x, 0.0f);
}

// Times a quarter of a second apart land exactly on each line: the arc's end counts as after
// the arc, landing and the self-opening come only once their time is exceeded, and so does the
// end of the opening.
TEST_F(DropTest, EachTimeOfTheDropTakesEffectOnItsSideOfTheLine) {
  ItemDropObj* d = MakeDrop<ItemDropObj>(2.0f);
  d->fDropFlyTimeSpan = 0.5f;
  d->fDropTimeSpan = 1.0f;
  d->fDropCollectTime = 9.0f;
  d->fCollectTimeSpan = 0.5f;
  d->fSpawnUIIconTime = 9.0f;  // no icon without a battle: only the opening's end is looked at
  d->DoStart({1, 0, 0});
  const float arc = std::pow(0.97f, 0.25f / 0.03f), after = std::pow(0.9f, 0.25f / 0.03f);
  d->DoUpdate(0.25f);
  EXPECT_NEAR(d->vSpeed.x, arc, 1e-5f);
  EXPECT_NEAR(d->transform()->position().y, 1.0f, 1e-5f);
  d->DoUpdate(0.25f);  // 0.5 s: the arc is over
  EXPECT_NEAR(d->vSpeed.x, arc * after, 1e-5f) << "the step that reaches the arc's end damps as on the ground";
  EXPECT_EQ(d->transform()->position().y, 0.0f);
  d->DoUpdate(0.25f);
  d->DoUpdate(0.25f);  // 1.0 s
  EXPECT_EQ(d->eStatus, ItemDropObj::Status::drop) << "lands only past its flight time";
  d->DoUpdate(0.25f);
  EXPECT_EQ(d->eStatus, ItemDropObj::Status::ground);
  for (int i = 0; i < 20; ++i) d->DoUpdate(0.25f);  // 5.0 s on the ground
  EXPECT_EQ(d->eStatus, ItemDropObj::Status::ground) << "opens by itself only past 5 s";
  d->DoUpdate(0.25f);
  EXPECT_EQ(d->eStatus, ItemDropObj::Status::collect);
  d->DoUpdate(0.25f);
  d->DoUpdate(0.25f);  // 0.5 s opening
  EXPECT_FALSE(d->bIsEnded);
  d->DoUpdate(0.25f);
  EXPECT_TRUE(d->bIsEnded);
}

TEST_F(DropTest, ForcedPickUpsSkipToTheIconOrEndGoldAtOnce) {
  ItemDropObj* box = MakeDrop<ItemDropObj>(1.0f);
  box->DoStart({});
  box->ForceCollect();
  EXPECT_EQ(box->eStatus, ItemDropObj::Status::collect);
  EXPECT_FLOAT_EQ(box->fOpenEllaps, box->fSpawnUIIconTime);
  EXPECT_FLOAT_EQ(box->anmModel->GetState("open")->time, box->fSpawnUIIconTime);
  const float opened = box->fOpenEllaps;
  box->ForceCollect();  // already opening: nothing restarts
  EXPECT_FLOAT_EQ(box->fOpenEllaps, opened);

  for (float before : {0.0f, 0.2f, 1.5f, 3.0f}) {
    GoldDropObj* gold = MakeDrop<GoldDropObj>(1.0f);
    gold->DoStart({});
    Step(gold, before);
    gold->ForceCollect();
    EXPECT_TRUE(gold->bIsEnded) << before;
    EXPECT_FALSE(gold->bHasSpawnUIIcon) << before;
  }
}

TEST_F(DropTest, TheManagerSpawnsByItemRowAndRemovesOneEndedDropPerStep) {
  for (const char* p : {"Drop1", "Drop2", "Drop3", "DropGold"})
    Template(std::string("Prefab/Effect/itemdrop/") + p, p == std::string("DropGold") ? "GoldDropObj" : "ItemDropObj", p);
  Template("Prefab/Effect/itemdrop/DropWeapon101", "WeaponDropObj");
  Template("Prefab/Effect/itemdrop/DropWeapon102", "ItemDropObj");  // lacks the weapon component
  Items({{501001, 1, 0, 0, 1}, {7, 5, 0, 0, 1}, {8, 1, 1, 101, 4}, {9, 1, 1, 102, 4}, {10, 1, 1, 109, 4},
         {11, 1, 0, 0, 1}, {12, 1, 0, 0, 5}, {13, 1, 0, 0, 6}, {20, 1, 0, 0, 0}, {21, 1, 0, 0, 2}, {22, 1, 0, 0, 3},
         {23, 1, 0, 0, 4}});
  ItemDropMgr mgr;
  mgr.Init();
  EXPECT_EQ(mgr.SpawnItem(11, 1, {}, 0), nullptr) << "no drop root";

  engine::GameObject* root = h.eng->CreateGameObject("ItemDropRoot");
  root->AddComponent<ItemDropRoot>();
  mgr.Init();
  struct Case {
    int idx;
    const char* shown;  // the template's name, or none
  };
  // Chests by rank: below 2, below 4, below 6, none from 6.
  const Case cases[] = {{501001, "DropGold"}, {7, nullptr},    {8, "t"},        {9, nullptr},    {10, nullptr},
                        {11, "Drop1"},        {12, "Drop3"},   {13, nullptr},   {999, nullptr},  {20, "Drop1"},
                        {21, "Drop2"},        {22, "Drop2"},   {23, "Drop3"}};
  for (const Case& c : cases) {
    ItemDropObj* d = mgr.SpawnItem(c.idx, 3, {1, 0, 2}, 1);
    EXPECT_EQ(d != nullptr, c.shown != nullptr) << c.idx;
    if (!d || !c.shown) continue;
    EXPECT_EQ(d->gameObject()->name(), c.shown) << c.idx;
    EXPECT_EQ(d->nItemNum, 3);
    EXPECT_EQ(d->transform()->parent(), root->transform());
    EXPECT_LT(d->vSpeed.x, 0.0f) << "face 1 throws to the left";
  }
  ASSERT_EQ(mgr.lstDrops.size(), 8u);
  mgr.ForcePickAll();  // gold ends at once, the rest opens
  mgr.DoUpdate(0.0f);
  EXPECT_EQ(mgr.lstDrops.size(), 7u);
  mgr.DoUpdate(1.0f);
  EXPECT_EQ(mgr.lstDrops.size(), 7u) << "without a battle the chests wait for their icon";
  for (const auto& d : mgr.lstDrops) d->bIsEnded = true;
  for (size_t left : {6u, 5u, 4u, 3u, 2u, 1u, 0u}) {
    mgr.DoUpdate(0.0f);
    EXPECT_EQ(mgr.lstDrops.size(), left) << "ended drops leave one per step";
  }
  mgr.SpawnItem(11, 1, {}, 0);
  mgr.ForceDestroyAll();
  EXPECT_TRUE(mgr.lstDrops.empty());
}

TEST_F(DropTest, PickFlyNamesFromScriptsStayUnderTheDropEffects) {
  Template("Prefab/Effect/itemdrop/Orb", "PickFlyObj");
  Template("Prefab/Effect/itemdrop/Plain", "ItemDropObj");
  ItemDropMgr mgr;
  mgr.Init();
  struct Case {
    const char* type;
    const char* res;
    bool made;
  };
  const Case cases[] = {{"ustate", "Orb", true},   {"ustate", "../itemdrop/Orb", false}, {"ustate", "/abs", false},
                        {"ustate", "Plain", false}, {"ustate", "", false},                {"gold", "", false},
                        {"other", "Orb", false}};
  for (const Case& c : cases) EXPECT_EQ(mgr.SpawnPickFly({}, c.type, c.res) != nullptr, c.made) << c.type << " " << c.res;
}

// A homing pickup is collected only strictly inside its collect radius (0.5).
TEST_F(DropTest, APickupIsCollectedStrictlyInsideItsRadius) {
  engine::GameObject* target = h.eng->CreateGameObject("target");
  target->transform()->SetPosition({0, 0, 0});
  for (auto [x, collected] : {std::pair{0.75f, false}, {0.5f, false}, {-0.5f, false}, {0.25f, true}, {0.0f, true}}) {
    auto* fly = h.eng->CreateGameObject("fly")->AddComponent<PickFlyObj>();
    fly->transform()->SetPosition({x, 0, 0});
    fly->SetFollow(target->transform());
    fly->bTracking = true;
    fly->DoUpdate(0.0f);  // no time: nothing moves
    EXPECT_EQ(fly->bIsEnded, collected) << x;
  }
}

TEST_F(DropTest, APickupWaitsThenHomesInAndEndsOnce) {
  engine::GameObject* target = h.eng->CreateGameObject("target");
  target->transform()->SetPosition({3, 0, 0});
  engine::GameObject* go = h.eng->CreateGameObject("fly");
  auto* fly = go->AddComponent<PickFlyObj>();
  fly->frSpeed = {2, 2};
  fly->frAttractTime = {0.2f, 0.2f};
  fly->mEndParam = PickFlyEndParam{};  // id 0: arrives and adds nothing
  fly->SetFollow(target->transform());
  h.Frames(1, 0.02f);  // the engine's start call launches it
  EXPECT_FALSE(fly->bTracking);
  EXPECT_NEAR(fly->vCurSpeed.y, 2.0f, 1e-4f);
  h.Frames(12, 0.02f);
  EXPECT_TRUE(fly->bTracking);
  bool ended = false;
  for (int i = 0; i < 2000 && !ended; ++i) {
    fly->DoUpdate(0.02f);
    ended = fly->bIsEnded;
  }
  ASSERT_TRUE(ended);
  const engine::Vector3 at = go->transform()->position();
  fly->DoUpdate(0.02f);
  EXPECT_EQ(go->transform()->position().x, at.x) << "an ended pickup stays";

  // A target that goes first leaves the pickup drifting, never collected.
  auto* lost = h.eng->CreateGameObject("fly2")->AddComponent<PickFlyObj>();
  engine::GameObject* gone = h.eng->CreateGameObject("gone");
  lost->SetFollow(gone->transform());
  lost->bTracking = true;
  h.eng->DestroyImmediate(gone);
  for (int i = 0; i < 50; ++i) lost->DoUpdate(0.02f);
  EXPECT_FALSE(lost->bIsEnded);
}

}  // namespace
