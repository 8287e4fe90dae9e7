// The scene facade's fight-only operations in the running client: a public effect at a
// point and the push back into the fight's movable bounds, each doing nothing outside a fight.
#include <gtest/gtest.h>

#include <string>

#include "../app/ClientFixture.h"
#include "FightTestSupport.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "battle/Battle.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "mode/SceneScriptInterface.h"
#include "scene/GameScene.h"
#include "scene/GroundSlopeCalc.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using SSI = ScriptInterface::SceneScriptInterface;
using engine::Vector3;

// Each test logs in with LoginOnly; the fight test then calls EnterFight, while the other stays
// outside to see the facade do nothing. Expected points are worked out from the live scene's
// bounds and ground.
class SceneFacadeFightTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {122}, R"({"name": "Door", "children": [{"name": "Leaf"}]})");
  }
  // These managers are singletons that outlive the test, so the shipped scene, models and acts
  // would otherwise still be found by the next one.
  void TearDown() override {
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }
  // Needs a login first. Fatal failures inside a helper end only that helper, so each is wrapped
  // to stop here, and callers wrap this one likewise.
  void EnterFight() {
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    ASSERT_NO_FATAL_FAILURE(DeliverClassAndHero(3));
    MakePlayerRoot();
    ChangeScene(122, 122);
    ASSERT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && b->mState == Battle::State::run;
    }));
  }
  // The expression is evaluated with S as the facade, and its result comes back as text whatever
  // its Lua type.
  static std::string Lua(const std::string& expr) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("local S = ScriptInterface.SceneScriptInterface\nreturn " + expr, &v)) << expr;
    return v.ToString();
  }
};

TEST_F(SceneFacadeFightTest, OutsideAFightNothingSpawnsAndThePointStays) {
  LoginOnly();
  // An x of -1000 is far out, so any push would show.
  const Vector3 p{-1000, 2, 3};
  EXPECT_EQ(SSI::DoSceneBoundaryPush(p, 1, 1, 1), p);
  EXPECT_EQ(SSI::PlayEffectPos(0, 0, 0, "Effect/Hit"), nullptr);
  EXPECT_EQ(Lua("tostring(S.PlayEffectPos(0, 0, 0, 'Effect/Hit'))"), "nil");
}

TEST_F(SceneFacadeFightTest, InAFightThePointIsPushedInsideTheShrunkBounds) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  const engine::Bounds b = Battle::Cur()->GetScene()->GetMovableBounds();
  const Vector3 mn = b.min(), mx = b.max();
  const float mid = (mn.z + mx.z) / 2;
  const GroundSlopeCalc& g = GroundSlopeCalc::Instance();
  struct Case {
    Vector3 in;
    // Here mx is the margin on both x sides, not the upper corner outside the struct; nz and fz
    // are the near and far z margins.
    float mx, nz, fz;
    Vector3 out;  // before the ground's rise
  };
  // With x bounds of 0 to 10 and a margin of 0.5, -5 becomes 0.5 and 15 becomes 9.5. In the last
  // row a margin of 10 first raises 0 to 10, then the upper clamp brings it back to 0.
  const Case cases[] = {
      {{mn.x - 5, 1, mid}, 0.5f, 0, 0, {mn.x + 0.5f, 1, mid}},             // left of the bounds
      {{mx.x + 5, 1, mid}, 0.5f, 0, 0, {mx.x - 0.5f, 1, mid}},             // right of them
      {{(mn.x + mx.x) / 2, 1, mn.z - 3}, 0, 0.25f, 0, {(mn.x + mx.x) / 2, 1, mn.z + 0.25f}},  // near side
      {{(mn.x + mx.x) / 2, 1, mx.z + 3}, 0, 0, 0.75f, {(mn.x + mx.x) / 2, 1, mx.z - 0.75f}},  // far side
      // Wider margins than the bounds: the later clamp wins.
      {{mn.x, 1, mid}, mx.x - mn.x, 0, 0, {mx.x - (mx.x - mn.x), 1, mid}},
  };
  for (const Case& c : cases) {
    const Vector3 got = SSI::DoSceneBoundaryPush(c.in, c.mx, c.nz, c.fz);
    // The push keeps the height above the ground: moving from ground at 2 to ground at 2.5 lifts a
    // y of 1 to 1.5.
    const float rise = g.CalcGroundHeight(c.out.x, c.out.z) - g.CalcGroundHeight(c.in.x, c.in.z);
    EXPECT_FLOAT_EQ(got.x, c.out.x);
    EXPECT_FLOAT_EQ(got.z, c.out.z);
    EXPECT_FLOAT_EQ(got.y, c.out.y + rise);
  }
  // Lua gets the same point back as a vector.
  EXPECT_EQ(Lua("math.abs(S.DoSceneBoundaryPush(" + std::to_string(mn.x - 5) + ", 1, " + std::to_string(mid) +
                ", 0.5, 0, 0).x - (" + std::to_string(mn.x + 0.5f) + ")) < 1e-3 and 'yes' or 'no'"),
            "yes");
}

}  // namespace
}  // namespace clienttest
