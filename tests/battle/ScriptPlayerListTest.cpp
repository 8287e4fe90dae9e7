// The battle's character list as Lua filters it: no duplicates, none outside its range,
// inclusive position bounds, filters that leave other holders' lists alone, and characters
// that go reading as absent.
#include "battle/ScriptPlayerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineHarness.h"

namespace {

using ScriptInterface::PlayerList;

class ScriptPlayerListTest : public ::testing::Test {
 protected:
  void SetUp() override { eng = &h.Start(); }
  // A character with a role id at x (and z) on the ground.
  PlayerMain* At(float x, float z = 0) {
    Def::Role r;
    r.set_id(500 + int64_t(owners.size()));
    owners.push_back(std::make_unique<Player>(r));
    engine::GameObject* go = eng->CreateGameObject("c" + std::to_string(owners.size()));
    go->transform()->SetPosition({x, 0, z});
    PlayerMain* c = go->AddComponent<PlayerMain>();
    c->mOwner = owners.back().get();
    return c;
  }

  EngineHarness h{"playerlist"};
  engine::Engine* eng = nullptr;
  std::vector<std::unique_ptr<Player>> owners;
};

TEST_F(ScriptPlayerListTest, AddKeepsOneEntryAndLookupsAnswerNoneOutsideTheList) {
  PlayerMain* a = At(1);
  PlayerMain* b = At(2);
  PlayerList l({a, b, a});
  l.Add(b);
  l.Add(nullptr);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.At(0), a);
  EXPECT_EQ(l.At(-1), nullptr);
  EXPECT_EQ(l.At(2), nullptr);
  EXPECT_EQ(l.GetByID(501), b);
  EXPECT_EQ(l.GetByID(9), nullptr);
  l.Remove(a);
  l.Remove(nullptr);
  EXPECT_EQ(l.At(0), b);
  EXPECT_THROW(l.RemoveAt(3), std::out_of_range);
  l.RemoveAt(0);
  EXPECT_EQ(l.Count(), 0);
}

TEST_F(ScriptPlayerListTest, PositionFiltersIncludeTheirBoundsAndReplaceOnlyThisList) {
  struct Case {
    float x, z;
    bool inX, inZ;  // kept by FilterByX(0, 10), by FilterByZ(-5, 5)
  };
  const std::vector<Case> cases = {
      {10, 0, true, true}, {10.5f, 0, false, true}, {0, 5, true, true}, {-0.1f, -5.5f, false, false}, {3, 6, true, false}};
  PlayerList all;
  for (const Case& c : cases) all.Add(At(c.x, c.z));
  std::shared_ptr<PlayerList::Players> before = all.lstPlayers;
  PlayerList byX = all, byZ = all;
  byX.FilterByX(0, 10);
  byZ.FilterByZ(-5, 5);
  for (size_t i = 0, ix = 0, iz = 0; i < cases.size(); ++i) {
    PlayerMain* p = all.At(int32_t(i));
    if (cases[i].inX) {
      EXPECT_EQ(byX.At(int32_t(ix++)), p) << "x " << cases[i].x;
    }
    if (cases[i].inZ) {
      EXPECT_EQ(byZ.At(int32_t(iz++)), p) << "z " << cases[i].z;
    }
  }
  EXPECT_EQ(byX.Count(), 3);
  EXPECT_EQ(byZ.Count(), 3);
  EXPECT_EQ(all.lstPlayers, before);
  EXPECT_EQ(all.Count(), int32_t(cases.size()));
  // Player characters carry no scene NPC row: the group filter drops them.
  byX.FilterByNPCGroup(0);
  EXPECT_EQ(byX.Count(), 0);
}

TEST_F(ScriptPlayerListTest, ACharacterThatGoesReadsAsAbsentAndFiltersDropIt) {
  PlayerMain* a = At(1);
  PlayerMain* b = At(2);
  PlayerList l({a, b});
  eng->DestroyImmediate(a->gameObject());
  EXPECT_EQ(l.At(0), nullptr);
  EXPECT_EQ(l.GetByID(500), nullptr);
  l.FilterByX(-100, 100);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.At(0), b);
}

}  // namespace
