// Projectiles, scene objects and force fields in a running fight of the real client, at fixed
// 0.02 s logic steps: the five motions against the curves they are written from, boxes and
// their hit windows, hit counts and triggers, announcements and their replicas, wall contact,
// scene-object states by HP ratio and their scene inputs, and the pushes of force fields.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "FightTestSupport.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "BattleSync/SceneObjSt.pb.h"
#include "BattleSync/Shoot.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootMgr.h"
#include "battle/ShootObj.h"
#include "combat/BattleDamage.h"
#include "combat/PlayerHitProMgr.h"
#include "fx/EfPersistObj.h"
#include "core/RandomCached.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/SceneResMgr.h"
#include "item/SkillItem.h"
#include "lobby/LoadLevel.h"
#include "platform/engine/AssetBundle.h"
#include "scene/SceneConfMgr.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Template.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"
#include "scene/GroundSlopeCalc.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using engine::Vector3;
using itemtest::Record;

constexpr float kStep = 0.02f;  // one act frame per step

constexpr const char* kGroup3 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000" AnmClip="stand" /></Anm>
  <Anm id="200"><SubAct TimeRange="0,100" AnmClip="c1" />
    <Shoot frame="1" ShootID="1" Offset="0,1,0" Dir="0,0,1"/>
    <ForceField frame="1" id="1" duration="5"><Area extends="9,9"/><Force x="1"/></ForceField></Anm>
</AnmType>)";

// Kinds: 1 curve, 2 homing, 3 homing with momentum at its owner, 4 track curve at its target,
// 5 script curve, 6 track curve without speed, 7 hit boxes, 8 one long box and a state change,
// 9 a parent that fires kind 1 at frame 3, 10 a wall-stopped flight, 11 a field left behind,
// 12 and 13 a script that clears every projectile at the motion's end and at the first hit,
// 14 a script that picks the target which the homing state then flies at, 15 windows, a
// trigger and a field whose frames fall on whole steps, 16 a hit lag of two frames at half
// speed, 17 a ground contact, 18 a homing flight that arrives within 0.2, 19 a flying effect
// with a hit lag of two frames at half speed and a second state that keeps the effect.
constexpr const char* kShootConf = R"(<ShootConf>
<Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="10"/><pt pos="1,0,2" f="20"/><pt pos="1,0,3" f="30"/></Motion></State></Shoot>
<Shoot id="2"><State id="0"><Motion type="track" frame="100" speedinit="1" accelerate="2" speedfinal="3"/></State></Shoot>
<Shoot id="3"><State id="0"><Motion type="track" momentum="1" target="owner" frame="60" speedinit="2" accelerate="4" speedfinal="3"/></State></Shoot>
<Shoot id="4"><State id="0"><Motion type="trackcurve" speed="5"><pt pos="0,0,0" f="0"/><pt pos="0.2,0.1,0.5" f="0.5"/><pt pos="0,0,1" f="1"/></Motion></State></Shoot>
<Shoot id="5"><State id="0"><Motion type="gencurve" frame="40" function="Make"/></State></Shoot>
<Shoot id="6"><State id="0"><Motion type="trackcurve"><pt pos="0,0,1" f="1"/></Motion></State></Shoot>
<Shoot id="7"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <AttackBox TimeRange="0.3,0.6" CanHit="2"><Box HitPro="3" Min="-2,-2,-2" Max="2,2,2"/></AttackBox>
  <AttackBox TimeRange="2,2.5" CanHit="2"><Box HitPro="3" Min="-2,-2,-2" Max="2,2,2"/></AttackBox>
  <HitPlayer count="2"><Action type="destroy"/></HitPlayer></State></Shoot>
<Shoot id="8"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <AttackBox TimeRange="0,8" CanHit="2"><Box Min="-2,-2,-2" Max="2,2,2"/></AttackBox>
  <TimeTrigger frame="6"><Action type="state" id="1"/></TimeTrigger></State>
  <State id="1"><AttackBox TimeRange="0,8" CanHit="2"><Box Min="-2,-2,-2" Max="2,2,2"/></AttackBox></State></Shoot>
<Shoot id="9"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,2" f="20"/><pt pos="0,0,4" f="40"/></Motion>
  <TimeTrigger frame="3"><CreateShoot id="1" Offset="0,0,1" Dir="0,0,1"/></TimeTrigger></State></Shoot>
<Shoot id="10"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,10" f="50"/><pt pos="0,0,20" f="100"/></Motion>
  <CollideWall><Action type="destroy"/></CollideWall></State></Shoot>
<Shoot id="11"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <ForceField frame="1" duration="5"><Area extends="9,9"/><Force type="direction" x="2"/></ForceField></State></Shoot>
<Shoot id="12"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="2"/></Motion>
  <TimeEnd><ScriptCall function="Gone"/></TimeEnd></State></Shoot>
<Shoot id="13"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <AttackBox TimeRange="0,1000" CanHit="2"><Box HitPro="3" Min="-2,-2,-2" Max="2,2,2"/></AttackBox>
  <HitPlayer count="1"><ScriptCall function="Gone"/></HitPlayer></State></Shoot>
<Shoot id="14"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <TimeTrigger frame="1"><ScriptCall function="Retarget"/></TimeTrigger>
  <TimeTrigger frame="2"><Action type="state" id="1"/></TimeTrigger></State>
  <State id="1"><Motion type="track" frame="100" speedinit="5"/></State></Shoot>
<Shoot id="15"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <AttackBox TimeRange="2,4" CanHit="2"><Box Min="-1,-1,-1" Max="1,1,1"/></AttackBox>
  <AttackBox TimeRange="5.5,6" CanHit="2"><Box Min="-1,-1,-1" Max="1,1,1"/></AttackBox>
  <AttackBox TimeRange="7,7.5" CanHit="2"><Box Min="-1,-1,-1" Max="1,1,1"/></AttackBox>
  <TimeTrigger frame="2"><ScriptCall function="Tick"/></TimeTrigger>
  <ForceField frame="2" duration="100"><Area extends="1,1"/></ForceField></State></Shoot>
<Shoot id="16"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion><HitLag DurationFrame="2" TimeScale="0.5"/>
  <AttackBox TimeRange="0,1000" CanHit="2"><Box HitPro="3" Min="-2,-2,-2" Max="2,2,2"/></AttackBox></State></Shoot>
<Shoot id="17"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <CollideGround><Action type="destroy"/></CollideGround></State></Shoot>
<Shoot id="18"><State id="0"><Motion type="track" frame="100" speedinit="5"/></State></Shoot>
<Shoot id="19"><State id="0" effect="Prefab/Effect/Fly"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion>
  <HitLag DurationFrame="2" TimeScale="0.5"/>
  <AttackBox TimeRange="0,1000" CanHit="2"><Box HitPro="3" Min="-2,-2,-2" Max="2,2,2"/></AttackBox>
  <TimeTrigger frame="5"><Action type="state" id="1"/></TimeTrigger></State>
  <State id="1" effect="Prefab/Effect/Fly"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion></State></Shoot>
</ShootConf>)";

constexpr const char* kShootTemplate = R"({"name": "Shoot", "components": [
  {"type": "ShootObj"}, {"type": "ShootAttackBoxMgr", "fields": {"mAttBox": {"ref": "Box"}}},
  {"type": "SphereCollider", "fields": {"radius": 0.25}}],
  "children": [{"name": "Box", "components": [{"type": "ShootAttackBox"}]}]})";

// Catmull-Rom through keys (x, y, z, w) at parameter w, the end keys repeated outside them:
// the curve written in its matrix form, independent of the client's evaluation.
struct Key {
  float x, y, z, w;
};
Vector3 CatmullRom(const std::vector<Key>& k, float w) {
  auto P = [&](int i) { return Vector3(k[size_t(i)].x, k[size_t(i)].y, k[size_t(i)].z); };
  const int n = int(k.size());
  if (w <= k.front().w) return P(0);
  if (w >= k.back().w) return P(n - 1);
  int i = 0;
  while (!(k[size_t(i + 1)].w > w)) ++i;
  const float t = (w - k[size_t(i)].w) / (k[size_t(i + 1)].w - k[size_t(i)].w);
  const Vector3 p0 = P(std::max(i - 1, 0)), p1 = P(i), p2 = P(i + 1), p3 = P(std::min(i + 2, n - 1));
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 2e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class ShootLoopbackTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kGroup3}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {122});
  }
  void TearDown() override {
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    SceneObj::fnPushBS = nullptr;
    SceneObj::fnSyncPassive = nullptr;
    if (ShootMgr* m = ShootMgr::Cur()) {
      m->Clear();
      m->fnPushBS = nullptr;
      m->fnBattleSyncActive = nullptr;
    }
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }

  // The hero in a PVE fight, standing, with a receiving box on the "Player" layer.
  void EnterFight() {
    LoginOnly();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    ASSERT_NO_FATAL_FAILURE(DeliverClassAndHero(3));
    MakePlayerRoot();
    ChangeScene(122, 122);
    ASSERT_EQ(ModeName(), "Battle_PVE");
    ASSERT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && b->mState == Battle::State::run && Comp() && Comp()->bStarted;
    }));
    Comp()->mStateMgr->SetStateByType(ePlayerState::stand);
    Comp()->gameObject()->SetLayer(eng->physics().NameToLayer("Player"));
    auto* pas = Comp()->gameObject()->AddComponent<CPassiver>();
    pas->DoInit(false);
    pas->SetEnabled(true);
    pas->m_Min = {-0.5f, 0, -0.5f};
    pas->m_Max = {0.5f, 2, 0.5f};
    Template("Prefab/Battle/Shoot", kShootTemplate);
    Template("Prefab/Battle/ForceField", R"({"name": "FF", "components": [{"type": "ForceField"}]})");
    ConfigMgr::Instance().SetConfigText("ShootConf", kShootConf);
    ShootConfMgr::Instance().Reload();
    ASSERT_NE(ShootMgr::Obtain(Battle::Cur()), nullptr);
    ASSERT_NE(ForceFieldMgr::Obtain(Battle::Cur()), nullptr);
    Mgr().fnPushBS = [this](int32_t code, const google::protobuf::MessageLite& m) {
      sent.emplace_back(code, m.SerializeAsString());
    };
  }

  void Template(const std::string& path, const std::string& json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    ASSERT_TRUE(t) << err;
    eng->resources().RegisterTemplate(path, t);
  }
  PlayerMain* Comp() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  ShootMgr& Mgr() { return *ShootMgr::Cur(); }
  ForceFieldMgr& FF() { return *ForceFieldMgr::Cur(); }

  ShootObj* Fire(int kind, Vector3 pos, Vector3 dir, PlayerMain* owner = nullptr, PlayerMain* target = nullptr) {
    ShootCreateParam p;
    p.mPlayer = owner;
    p.mPro = ShootConfMgr::Instance().GetPro(kind);
    p.vInitPos = pos;
    p.vDir = dir;
    p.mTarget = target;
    p.vTargetPos = target ? target->GetPos() : Vector3{};
    return Mgr().CreateShoot(p);
  }
  // One frame of the running fight: its logic step moves the projectiles, then tests boxes.
  void LogicStep() { Frames(1, kStep); }
  // An ended projectile is destroyed within its frame: tests hold it by handle.
  static bool Ended(const engine::Handle<ShootObj>& h) {
    ShootObj* s = h.Get();
    return !s || s->m_bWaitDestroy || !s->gameObject()->activeSelf();
  }
  int Count(int32_t code) const {
    int n = 0;
    for (const auto& [c, b] : sent) n += c == code;
    return n;
  }

  std::vector<std::pair<int32_t, std::string>> sent;
};

// Each motion at 0.02 s steps against the curve it is written from; the step that reaches
// its end moves nothing and ends the projectile.
// A mount's skill fires the projectile of the mount's index from the rider, along its facing.
TEST_F(ShootLoopbackTest, TheMountsSkillFiresItsProjectile) {
  EnterFight();
  PlayerMain* hero = Comp();
  ASSERT_NE(hero->mBattleSkills, nullptr);
  const size_t before = Mgr().lstShoot.size();
  Def::Item rec;
  rec.set_idx(1);  // the projectile kind of the same index
  auto mount = std::make_shared<RideItem>(rec, nullptr);
  mount->skdetail = std::make_shared<Config::AbilityDetail::Item>();
  hero->mBattleSkills->DoStartSkill(mount, nullptr);
  ASSERT_EQ(Mgr().lstShoot.size(), before + 1);
  ShootObj* s = Mgr().lstShoot.back().Get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mPlayer, hero);
  EXPECT_EQ(s->mSkill, mount);
  auto other = std::make_shared<SkillItem>(rec, nullptr);
  other->skdetail = mount->skdetail;
  hero->mBattleSkills->DoStartSkill(other, nullptr);
  EXPECT_EQ(Mgr().lstShoot.size(), before + 1) << "only the mount fires";
}

TEST_F(ShootLoopbackTest, MotionsFollowTheirCurvesAndEndOnTheStepThatReachesTheEnd) {
  EnterFight();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "Shoot5 = { Make = function(s, sp) sp:AddPointXYZ(0,0,0) sp:AddPointXYZ(2,0,0) sp:AddPointXYZ(4,0,1) end }"));
  PlayerMain* hero = Comp();
  const Vector3 h0 = hero->GetPos();
  struct Case {
    const char* what;
    int kind;
    Vector3 start, dir;
    PlayerMain *owner, *target;
    int endStep;                              // the step that ends it
    std::function<Vector3(int k, Vector3 prev)> at;  // expected position after step k
  };
  const std::vector<Key> curve = {{0, 0, 0, 0}, {0, 0, 1, 10}, {1, 0, 2, 20}, {1, 0, 3, 30}};
  const std::vector<Key> tc = {{0, 0, 0, 0}, {0.2f, 0.1f, 0.5f, 0.5f}, {0, 0, 1, 1}};
  const Vector3 s4 = h0 + Vector3(-10, 0, 0);
  const std::vector<Case> cases = {
      {"curve, its keys in the frame turned to +x", 1, {0, 1, 0}, {1, 0, 0}, nullptr, nullptr, 30,
       [&](int k, Vector3) {
         const Vector3 c = CatmullRom(curve, float(k)) - CatmullRom(curve, 0);
         return Vector3(0, 1, 0) + Vector3(c.z, c.y, -c.x);  // local z → +x, local x → -z
       }},
      {"homing on the point 10 ahead, speed 1 rising by 2 up to 3", 2, {0, 1, 0}, {1, 0, 0}, nullptr, nullptr, 100,
       [](int k, Vector3 prev) { return prev + Vector3(kStep * std::min(1.0f + 2.0f * float(k) / 50, 3.0f), 0, 0); }},
      {"homing with momentum on its owner", 3, h0 + Vector3(0, 0, 4), {1, 0, 0}, hero, nullptr, 60,
       [&, v = Vector3(2, 0, 0)](int, Vector3 prev) mutable {
         v += (h0 - prev).Normalized() * (4 * kStep);
         if (v.Magnitude() > 3) v = v * (3 / v.Magnitude());
         return prev + v * kStep;
       }},
      {"track curve to its target, 10 units at speed 5", 4, s4, {1, 0, 0}, nullptr, hero, 100,
       [&](int k, Vector3) {
         const Vector3 D = h0 - s4, side(D.z, 0, -D.x);
         const Vector3 c = CatmullRom(tc, float(k) / 100);
         return s4 + D * c.z + side * c.x + Vector3(0, c.y * D.Magnitude(), 0);
       }},
      {"script curve in world orientation", 5, {3, 0, 3}, {0, 0, 1}, nullptr, nullptr, 40,
       [](int k, Vector3) {
         const std::vector<Key> pts = {{0, 0, 0, 0}, {2, 0, 0, 1}, {4, 0, 1, 2}};
         return Vector3(3, 0, 3) + CatmullRom(pts, float(k) / 40 * 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Handle<ShootObj> s = Fire(c.kind, c.start, c.dir, c.owner, c.target);
    ASSERT_TRUE(s);
    Vector3 expect = c.start;
    for (int k = 1; k < c.endStep; ++k) {
      LogicStep();
      expect = c.at(k, expect);
      ExpectNear(s->GetPos(), expect);
      ASSERT_FALSE(Ended(s)) << "step " << k;
    }
    const Vector3 before = s->GetPos();
    LogicStep();
    EXPECT_TRUE(Ended(s));
    if (ShootObj* left = s.Get()) {
      EXPECT_EQ(left->GetPos(), before);
    }
    Mgr().Clear();
  }
}

TEST_F(ShootLoopbackTest, ATrackCurveWithoutSpeedOrTargetEndsInsteadOfDividingByZero) {
  EnterFight();
  engine::Handle<ShootObj> s = Fire(6, {1, 1, 1}, {1, 0, 0}, nullptr, Comp());
  ASSERT_TRUE(s);
  LogicStep();
  EXPECT_TRUE(Ended(s));
  if (ShootObj* left = s.Get()) {
    EXPECT_EQ(left->GetPos(), Vector3(1, 1, 1));
  }
  ShootObj* none = Fire(6, {1, 1, 1}, {1, 0, 0});
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->mMotion, nullptr) << "no target transform: no motion, the projectile stands";
  LogicStep();
  EXPECT_EQ(none->GetPos(), Vector3(1, 1, 1));
}

// A window shorter than a step still opens its box; each box hits a character once per
// state; the second box hit runs the count-2 trigger, whose "destroy" is announced once.
TEST_F(ShootLoopbackTest, BoxesHitOncePerStateAndTheSecondHitRunsItsTrigger) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList><HitPro id="3"/><HitPro id="0"/></HitProList>)");
  PlayerHitProMgr::Instance().Reload();
  ASSERT_EQ(Battle::Cur()->mState, Battle::State::run);
  const Vector3 at = Comp()->GetPos() + Vector3(0, 1, 0);
  engine::Handle<ShootObj> s = Fire(7, at, {1, 0, 0});
  LogicStep();  // frames 0 → 1 jump over the window 0.3-0.6
  ASSERT_NE(s->mLastHitBoxConf, nullptr);
  EXPECT_EQ(s->mLastHitBoxConf->m_Box.m_nHitProID, 3);
  EXPECT_EQ(s->mHitHist->GetHitCount(), 1);
  EXPECT_EQ(s->GetLastHit(), Comp());
  LogicStep();  // 1 → 2 opens the second box
  EXPECT_TRUE(Ended(s)) << "count 2 ran its destroy";
  for (int i = 0; i < 5; ++i) LogicStep();
  EXPECT_EQ(Count(16), 1) << "one ShootDie";
  BattleSync::ShootDie die;
  for (const auto& [c, b] : sent)
    if (c == 16) die.ParseFromString(b);
  EXPECT_EQ(die.player(), 0);
  EXPECT_EQ(die.shootid(), 0) << "the fight's first owner-less shot";

  ShootObj* l = Fire(8, at, {1, 0, 0});
  for (int i = 0; i < 5; ++i) LogicStep();
  EXPECT_EQ(l->mHitHist->GetHitCount(), 1) << "a box open for five steps hits once";
  LogicStep();  // frame 6: a new state, its history empty
  EXPECT_EQ(l->mHitHist->GetHitCount(), 0);
  LogicStep();
  EXPECT_EQ(l->mHitHist->GetHitCount(), 1) << "the new state's box hits again";
}

// One frame per step, so each step k covers frames (k-1, k]: a box opens at its start frame
// and is closed at its end frame; a window the step jumps over opens only when the step began
// before its start; a trigger and a field at frame 2 come at step 2 and never again.
TEST_F(ShootLoopbackTest, WindowsTriggersAndFieldsOpenOnTheirFramesAndCloseOnTheirEnds) {
  EnterFight();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ticks = {} Shoot15 = { Tick = function(s) ticks[#ticks + 1] = s.fCurFrame end }"));
  const size_t fields = FF().lstFF.size();
  engine::Handle<ShootObj> s = Fire(15, Comp()->GetPos() + Vector3(30, 1, 0), {1, 0, 0});
  ASSERT_TRUE(s);
  struct Step {
    int box;  // index of the open box, -1 for none
    size_t fields;
  };
  // step:                         1        2        3        4         5         6        7        8
  const std::vector<Step> steps = {{-1, 0}, {0, 1}, {0, 1}, {-1, 1}, {-1, 1}, {1, 1}, {2, 1}, {-1, 1}};
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    LogicStep();
    ASSERT_TRUE(s);
    ASSERT_FLOAT_EQ(s->fCurFrame, float(k + 1));
    ASSERT_NE(s->mAttBoxMgr, nullptr);
    const ShootAttackBox* box = s->mAttBoxMgr->mAttBox.Get();
    ASSERT_NE(box, nullptr);
    const ShootAttackBoxConf* want = steps[k].box < 0 ? nullptr : &s->mCurStateConf->arAttBox[size_t(steps[k].box)];
    EXPECT_EQ(box->bEnable ? box->m_Conf : nullptr, want);
    EXPECT_EQ(FF().lstFF.size() - fields, steps[k].fields);
  }
  lua::LuaValue ticks;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return #ticks .. ':' .. tostring(ticks[1])", &ticks));
  EXPECT_EQ(ticks.ToString(), "1:2.0") << "the frame-2 trigger, once, at frame 2";
}

// A lag of 0.04 s at half speed, started by the hit of step 1: the step whose elapsed time
// reaches the duration still runs slow, the one that passes it runs at full speed.
TEST_F(ShootLoopbackTest, AHitLagLastsUntilItsElapsedTimePassesItsDuration) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList><HitPro id="3"/></HitProList>)");
  PlayerHitProMgr::Instance().Reload();
  engine::Handle<ShootObj> s = Fire(16, Comp()->GetPos() + Vector3(0, 1, 0), {1, 0, 0});
  ASSERT_TRUE(s);
  LogicStep();
  ASSERT_EQ(s->mHitHist->GetHitCount(), 1) << "the hit that starts the lag";
  EXPECT_FLOAT_EQ(s->fCurFrame, 1);
  for (float frame : {1.5f, 2.0f, 3.0f, 4.0f}) {
    LogicStep();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->fCurFrame, frame);
  }
  EXPECT_EQ(s->mHitHist->GetHitCount(), 1);
}

// The flying effect is a looping effect under the projectile: it shows the variant of the
// projectile's facing, slows with the hit lag, stays through a state that names it again,
// and fades out when the projectile ends, which leaves only after the fade.
TEST_F(ShootLoopbackTest, TheFlyingEffectFacesSlowsWithTheHitLagAndFadesBeforeTheProjectileLeaves) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList><HitPro id="3"/></HitProList>)");
  PlayerHitProMgr::Instance().Reload();
  Template("Prefab/Effect/Fly", R"({"name": "Fly", "components": [{"type": "EfPersistObj",
      "fields": {"fFadeInDuration": 0, "fFadeOutDuration": 0.5}}],
      "children": [{"name": "L", "tag": "EffectLeft"}, {"name": "R", "tag": "EffectRight"}]})");
  for (float dirX : {1.0f, -1.0f}) {
    SCOPED_TRACE(dirX);
    engine::Handle<ShootObj> s = Fire(19, Comp()->GetPos() + Vector3(0, 1, 0), {dirX, 0, 0});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->lstGoFlyEff.size(), 1u);
    engine::Handle<engine::GameObject> fly(s->lstGoFlyEff.back().Get());
    ASSERT_TRUE(fly);
    EXPECT_EQ(fly->transform()->parent(), s->transform());
    EXPECT_EQ(fly->transform()->Find("R")->gameObject()->activeSelf(), dirX > 0);
    EXPECT_EQ(fly->transform()->Find("L")->gameObject()->activeSelf(), dirX < 0);
    auto* ef = fly->GetComponent<EfPersistObj>();
    ASSERT_TRUE(ef && ef->mcbGetTimeScale);
    LogicStep();
    ASSERT_EQ(s->mHitHist->GetHitCount(), 1) << "the hit that starts the lag";
    EXPECT_FLOAT_EQ(ef->mcbGetTimeScale(), 0.5f);
    for (int i = 0; i < 6 && s && s->mCurStateConf && s->mCurStateConf->id == 0; ++i) LogicStep();
    ASSERT_TRUE(s && s->mCurStateConf && s->mCurStateConf->id == 1);
    EXPECT_FLOAT_EQ(ef->mcbGetTimeScale(), 1.0f) << "the lag is over";
    EXPECT_EQ(s->lstGoFlyEff.size(), 1u) << "the same effect flies on";
    EXPECT_TRUE(ef->IsRunning());

    s->DeactivateWaitDestroy();
    EXPECT_EQ(ef->estate, eEfState::fade_out);
    int frames = 0;
    while (s && s->gameObject()->activeSelf() && frames < 100) {
      EXPECT_TRUE(fly) << "the effect lives while the projectile waits";
      LogicStep();
      ++frames;
    }
    EXPECT_GE(frames, 25) << "the projectile waited for the half-second fade";
    EXPECT_LE(frames, 40);
  }
}

// Once the fight has ended, no character can be hit, even by a box that takes everyone.
TEST_F(ShootLoopbackTest, NoCharacterCanBeHitOnceTheFightHasEnded) {
  EnterFight();
  engine::Handle<ShootObj> s = Fire(7, Comp()->GetPos() + Vector3(0, 1, 0), {1, 0, 0});
  ASSERT_TRUE(s);
  ShootAttackBoxConf all;
  all.mTargType = PlayerDef::eTargFilter::all;
  EXPECT_TRUE(s->CheckCanHitPlayer(Comp(), nullptr));
  EXPECT_TRUE(s->CheckCanHitPlayer(Comp(), &all));
  Battle::Cur()->mState = Battle::State::end;
  EXPECT_FALSE(s->CheckCanHitPlayer(Comp(), nullptr));
  EXPECT_FALSE(s->CheckCanHitPlayer(Comp(), &all));
  Battle::Cur()->mState = Battle::State::run;
}

// Ground contact is at 0.1 below the ground or lower; the homing flight arrives below 0.2
// from its point; target choice takes candidates at the radius, and the nearest choice
// never one at 999 or farther.
TEST_F(ShootLoopbackTest, GroundArrivalAndTargetDistancesCountTheirLine) {
  EnterFight();
  PlayerMain* hero = Comp();
  const Vector3 h0 = hero->GetPos();
  ASSERT_EQ(GroundSlopeCalc::Instance().CalcGroundHeight(h0.x + 30, h0.z), 0.0f);
  for (const auto& [y, ends] : std::vector<std::pair<float, bool>>{{-0.1f, true}, {-0.0999f, false}, {-0.2f, true}}) {
    SCOPED_TRACE("height " + std::to_string(y));
    engine::Handle<ShootObj> g = Fire(17, {h0.x + 30, y, h0.z}, {1, 0, 0});
    LogicStep();
    EXPECT_EQ(Ended(g), ends);
    Mgr().Clear();
  }
  for (const auto& [off, arrives] : std::vector<std::pair<float, bool>>{{0.2f, false}, {0.19f, true}}) {
    SCOPED_TRACE("distance " + std::to_string(off));
    const Vector3 start = h0 + Vector3(off, 0, 0);
    ASSERT_EQ(Vector3::Distance(start, h0), off);
    engine::Handle<ShootObj> t = Fire(18, start, {-1, 0, 0}, nullptr, hero);
    LogicStep();
    EXPECT_EQ(Ended(t), arrives);
    if (!arrives) {
      ASSERT_TRUE(t);
      EXPECT_NEAR(t->GetPos().x, start.x - 5 * kStep, 1e-5f) << "one step at speed 5";
    }
    Mgr().Clear();
  }
  ASSERT_EQ(ShootMgr::ModeCharacters().size(), 1u) << "the hero is the only candidate";
  struct Case {
    PlayerDef::eTargetSort sort;
    float radius, away;
    bool picked;  // else the target is what it was before
  };
  const std::vector<Case> cases = {
      {PlayerDef::eTargetSort::eDefault, 3, 3, true},        {PlayerDef::eTargetSort::eDefault, 3, 3.001f, false},
      {PlayerDef::eTargetSort::eNearest, 2000, 998.9f, true}, {PlayerDef::eTargetSort::eNearest, 2000, 999, false},
      {PlayerDef::eTargetSort::eRandom, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.sort)) + " at " + std::to_string(c.away));
    const Vector3 at = h0 + Vector3(c.away, 0, 0);
    ASSERT_EQ(Vector3::Distance(at, h0), c.away);
    ShootObj* s = Fire(1, at, {1, 0, 0});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SelectTarget(c.sort, c.radius), c.picked ? hero : nullptr);
    EXPECT_EQ(s->GetTarget(), c.picked ? hero : nullptr);
    Mgr().Clear();
  }
}

// A field left by a projectile faces right only when the projectile's forward x is above 0;
// a push's facing is left only below 0.
TEST_F(ShootLoopbackTest, AFieldFacesRightOnlyForAForwardXAboveZero) {
  EnterFight();
  for (const auto& [dir, face] : std::vector<std::pair<Vector3, int>>{{{1, 0, 0}, 2}, {{0, 0, 1}, 1}, {{-1, 0, 0}, 1}}) {
    SCOPED_TRACE(std::to_string(dir.x) + "," + std::to_string(dir.z));
    for (auto& f : FF().lstFF)
      if (f) f->gameObject()->SetActive(false);
    LogicStep();
    ASSERT_TRUE(FF().lstFF.empty());
    Fire(11, Comp()->GetPos() + Vector3(30, 0, 0), dir);
    LogicStep();
    ASSERT_EQ(FF().lstFF.size(), 1u);
    EXPECT_EQ(FF().lstFF[0]->GetFaceDir(), face);
    Mgr().Clear();
  }
  for (const auto& [x, face] : std::vector<std::pair<float, float>>{{-0.001f, -1}, {0, 1}, {0.001f, 1}})
    EXPECT_EQ(ShootObj::_DirToFaceDir({x, 0, 1}).x, face) << x;
}

TEST_F(ShootLoopbackTest, EndingTwiceAnnouncesOnceAndAReceivedEndIsNotAnnouncedBack) {
  EnterFight();
  ShootObj* a = Fire(1, {0, 0, 0}, {0, 0, 1});
  engine::Handle<ShootObj> b = Fire(1, {0, 0, 0}, {0, 0, 1});
  a->DeactivateWaitDestroy();
  a->DeactivateWaitDestroy();
  EXPECT_EQ(Count(16), 1);
  BattleSync::ShootDie die;
  die.set_player(0);
  die.set_shootid(b->nUniqueIDByPlayer);
  BattleSync::ShootDie unknown;
  unknown.set_player(77);
  unknown.set_shootid(b->nUniqueIDByPlayer);
  Mgr().RecvShootDie(unknown);
  EXPECT_FALSE(Ended(b));
  Mgr().RecvShootDie(die);
  EXPECT_TRUE(Ended(b));
  EXPECT_EQ(Count(16), 1);
  LogicStep();
  EXPECT_TRUE(Mgr().lstShoot.empty()) << "ended projectiles leave at the next step";
}

// The announcement of a creation carries its arguments; a second battle fed with it runs a
// replica on the same path that fires no sub-projectiles of its own.
TEST_F(ShootLoopbackTest, AnAnnouncedShotMakesAReplicaOnTheSamePathWithoutSubProjectiles) {
  EnterFight();
  Mgr().fnBattleSyncActive = [] { return true; };
  PlayerMain* hero = Comp();
  const Vector3 p0(1, 2, 3), dir(0, 0, 1);
  ShootObj* s = Fire(9, p0, dir, nullptr, hero);
  ASSERT_EQ(Count(9), 1);
  BattleSync::Shoot pk;
  ASSERT_TRUE(pk.ParseFromString(sent[0].second));
  EXPECT_EQ(pk.player(), 0);
  EXPECT_EQ(pk.target(), kHero);
  EXPECT_EQ(pk.idx(), 9);
  EXPECT_EQ(Vector3(pk.x(), pk.y(), pk.z()), p0);
  EXPECT_EQ(Vector3(pk.dx(), pk.dy(), pk.dz()), dir);
  EXPECT_EQ(Vector3(pk.tx(), pk.ty(), pk.tz()), hero->GetPos());
  EXPECT_EQ(pk.skill(), 0);
  EXPECT_EQ(pk.shootid(), s->nUniqueIDByPlayer);

  Battle second(Battle::Cur()->SceneConf(), nullptr);
  ShootMgr replicas(&second);
  replicas.fnBattleSyncPassive = [] { return true; };
  ShootObj* r = replicas.RecvShoot(pk);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTarget(), hero);
  for (int k = 1; k <= 10; ++k) {
    LogicStep();
    replicas.OnUpdate(kStep);
    EXPECT_EQ(r->GetPos(), s->GetPos()) << k;
  }
  EXPECT_EQ(Mgr().lstShoot.size(), 2u) << "the deciding side fired its sub-projectile";
  EXPECT_EQ(Count(9), 2);
  EXPECT_EQ(replicas.lstShoot.size(), 1u);
  replicas.Clear();
}

TEST_F(ShootLoopbackTest, AWallEndsAFlightWhileCharactersDoNot) {
  EnterFight();
  engine::GameObject* body = eng->CreateGameObject("body");
  body->SetLayer(eng->physics().NameToLayer("Player"));
  body->transform()->SetPosition({50, 0, 1});
  body->AddComponent<engine::BoxCollider>();
  engine::GameObject* wall = eng->CreateGameObject("wall");
  wall->transform()->SetPosition({50, 0, 3});
  wall->AddComponent<engine::BoxCollider>();
  // The projectile is destroyed once it ends: hold it by handle.
  engine::Handle<ShootObj> s = Fire(10, {50, 0, 0}, {0, 0, 1});
  bool passedBody = false;
  float lastZ = 0;
  for (int i = 0; i < 20 && !Ended(s); ++i) {
    LogicStep();  // the engine's contact pass runs at the start of each frame
    if (ShootObj* cur = s.Get()) lastZ = cur->GetPos().z;
    passedBody = passedBody || lastZ > 1.2f;
  }
  EXPECT_TRUE(passedBody);
  EXPECT_TRUE(Ended(s));
  EXPECT_LT(lastZ, 3.0f);
  EXPECT_EQ(Count(16), 1);
}

// A cluster script that destroys the projectile (here by clearing them all, which announces
// nothing) ends the step: the projectile is not ended again and no ShootDie goes out.
TEST_F(ShootLoopbackTest, AProjectileDestroyedByItsOwnClusterScriptIsNotEndedAgain) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList><HitPro id="3"/></HitProList>)");
  PlayerHitProMgr::Instance().Reload();
  // The manager's class as the binding describes it; no bound member of the battle hands it
  // out yet, so its table is published here for the script.
  ScriptMgr::Instance().env()->PublishClass(lua::ClassInfoOf<ShootMgr>());
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    cleared = 0
    local function gone(s) cleared = cleared + 1 ShootMgr.Cur():Clear() end
    Shoot12 = { Gone = gone }
    Shoot13 = { Gone = gone })"));
  const Vector3 at = Comp()->GetPos() + Vector3(0, 1, 0);
  const struct Case {
    const char* what;
    int kind;
    Vector3 pos;
  } cases[] = {{"at the motion's end", 12, {30, 1, 0}}, {"at its first hit", 13, at}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    engine::Handle<ShootObj> s = Fire(c.kind, c.pos, {1, 0, 0});
    ASSERT_TRUE(s);
    for (int i = 0; i < 6 && s; ++i) LogicStep();
    EXPECT_FALSE(s) << "the script's clear destroyed it";
    EXPECT_TRUE(Mgr().lstShoot.empty());
    EXPECT_EQ(Count(16), 0) << "a cleared projectile announces no end";
  }
  lua::LuaValue n;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return cleared", &n));
  EXPECT_EQ(n.ToString(), "2");
}

// What a script writes to mTarget and mPlayer is what the projectile's own states read: the
// homing state made after the write flies at the script's pick.
TEST_F(ShootLoopbackTest, AScriptsWriteOfTheTargetIsTheTargetTheMotionsRead) {
  EnterFight();
  PlayerMain* hero = Comp();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    Shoot14 = { Retarget = function(s) seen = s.mTarget == nil and "none" or "some" s.mTarget = s.mPlayer s.mPlayer = nil end })"));
  const Vector3 start = hero->GetPos() + Vector3(6, 1, 0);
  engine::Handle<ShootObj> s = Fire(14, start, {1, 0, 0}, hero, nullptr);
  ASSERT_TRUE(s);
  for (int i = 0; i < 3; ++i) LogicStep();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetTarget(), hero) << "the script's target";
  EXPECT_EQ(s->GetOwner(), nullptr) << "the script's owner";
  EXPECT_EQ(s->OwnerID(), kHero) << "the projectile keeps the name it was made with";
  lua::LuaValue seen;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return seen", &seen));
  EXPECT_EQ(seen.ToString(), "none") << "made without a target";
  const float d0 = Vector3::Distance(s->GetPos(), hero->GetPos());
  for (int i = 0; i < 10; ++i) LogicStep();
  ASSERT_TRUE(s);
  EXPECT_LT(Vector3::Distance(s->GetPos(), hero->GetPos()), d0 - 0.5f) << "it homes on the hero, not straight on";
}

// The hero's act fires its projectile and its field through the fight's managers.
TEST_F(ShootLoopbackTest, AnActFiresItsProjectileAndFieldThroughTheFight) {
  EnterFight();
  PlayerMain* hero = Comp();
  const int before = hero->nShootIDGen;
  hero->mStateMgr->SetStateByParam(200);
  ASSERT_TRUE(PumpUntil([&] { return !Mgr().lstShoot.empty(); }));
  ShootObj* s = Mgr().lstShoot[0].Get();
  EXPECT_EQ(s->GetOwner(), hero);
  EXPECT_EQ(s->nUniqueIDByPlayer, before);
  EXPECT_EQ(hero->nShootIDGen, before + 1);
  EXPECT_EQ(FF().lstFF.size(), 1u);
}

// Fields: the attract signs by side of the point, the facing of a projectile's field, one
// expiry removed per step, a zero duration pushing once, and the resistance.
TEST_F(ShootLoopbackTest, ForceFieldsPushBySideAndFacingAndLeaveOneAStep) {
  EnterFight();
  PlayerMain* hero = Comp();
  auto attract = std::make_shared<ForceFieldConf>();
  attract->duration = 10;
  attract->Area.vExtends = {20, 20};
  attract->Area.vAttrCenter = {5, 5};  // z +5, x +5 along facing right
  attract->ForceConf = {eForceFieldForceType::attract, 4, 2};
  const Vector3 p = hero->GetPos();
  ForceField* f = FF().CreateForceField({nullptr, attract, p, 2});
  ASSERT_NE(f, nullptr);
  LogicStep();
  ExpectNear(hero->GetPos(), p + Vector3(4 * kStep, 0, 2 * kStep), 1e-4f);
  hero->SetPos(f->GetAttrCenter().x, p.y, p.z);
  LogicStep();
  EXPECT_NEAR(hero->GetPos().x, f->GetAttrCenter().x - 4 * kStep, 1e-4f) << "at the point's x: pushed back";
  hero->SetPos(f->GetAttrCenter().x, p.y, f->GetAttrCenter().z);
  LogicStep();
  EXPECT_NEAR(hero->GetPos().z, f->GetAttrCenter().z - 2 * kStep, 1e-4f) << "at the point's z: pushed back";
  f->gameObject()->SetActive(false);
  LogicStep();
  EXPECT_TRUE(FF().lstFF.empty());

  hero->mResistance.bNoForceField = true;
  const Vector3 q = hero->GetPos();
  FF().CreateForceField({nullptr, attract, q, 2});
  LogicStep();
  EXPECT_EQ(hero->GetPos(), q) << "no force field";
  hero->mResistance.bNoForceField = false;
  Mgr().Clear();
  for (auto& h : FF().lstFF)
    if (h) h->gameObject()->SetActive(false);
  LogicStep();

  // A projectile flying left leaves a field that pushes toward -x, whoever owns it.
  const Vector3 r = hero->GetPos();
  Fire(11, r, {-1, 0, 0}, hero);
  LogicStep();
  ASSERT_EQ(FF().lstFF.size(), 1u);
  EXPECT_EQ(FF().lstFF[0]->GetFaceDir(), 1);
  const Vector3 r1 = hero->GetPos();
  LogicStep();
  EXPECT_NEAR(hero->GetPos().x, r1.x - 2 * kStep, 1e-4f);
  FF().lstFF[0]->gameObject()->SetActive(false);
  LogicStep();

  auto once = std::make_shared<ForceFieldConf>(*attract);
  once->duration = 0;
  once->eTarget = eForceFieldTargetType::enemy;  // without caster: everybody
  for (int i = 0; i < 3; ++i) FF().CreateForceField({nullptr, once, hero->GetPos(), 2});
  const Vector3 s0 = hero->GetPos();
  LogicStep();
  EXPECT_NEAR(hero->GetPos().x, s0.x + 3 * 4 * kStep, 1e-4f) << "each pushes in the step it expires";
  EXPECT_EQ(FF().lstFF.size(), 2u) << "one expired field leaves per step";
  for (size_t left : {1u, 0u}) {
    const Vector3 still = hero->GetPos();
    LogicStep();
    EXPECT_EQ(FF().lstFF.size(), left);
    EXPECT_EQ(hero->GetPos(), still);
  }

  // Two steps long: the step whose age reaches the duration is not its last; the next one,
  // which passes it, still pushes.
  auto twoSteps = std::make_shared<ForceFieldConf>(*attract);
  twoSteps->duration = 2 * kStep;
  FF().CreateForceField({nullptr, twoSteps, hero->GetPos(), 2});
  for (bool pushes : {true, true, true, false}) {
    const Vector3 before = hero->GetPos();
    LogicStep();
    EXPECT_EQ(hero->GetPos().x != before.x, pushes) << "age " << (FF().lstFF.empty() ? -1 : FF().lstFF[0]->fCurTime);
  }
}

// Scene objects: states by HP ratio (lower bound exclusive, an empty range matching only its
// point), announcements of decided changes only while the object stays shown, HP zero and
// the main role's approach as scene inputs.
class SceneObjLoopbackTest : public ShootLoopbackTest {
 protected:
  SceneObj* Spawn(const std::string& conf, const char* model = "Barrel") {
    ConfigMgr::Instance().SetConfigText("SceneObjConf", conf);
    SceneObjConfMgr::Instance()._InitData(conf);
    Template("Prefab/SceneObj/Barrel", R"({"name": "Barrel", "components": [{"type": "SceneObj"},
        {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}],
        "children": [{"name": "lid"}, {"name": "anim", "components": [{"type": "Animation", "fields": {"clips": ["idle", "broken"]}}]}]})");
    Config::SceneNPC::Item spw;
    spw.set_serial(5);
    spw.set_level("1");
    spw.set_cellx(-30);
    Config::RoleNPC::Item role;
    role.set_actid(3);
    role.set_model(model);
    role.set_type("obj");
    return dynamic_cast<SceneObj*>(Battle::Cur()->GetScene()->SpawnSceneObj(spw, role));
  }
  std::vector<BattleSync::SceneObjSt> states;
  void Capture() {
    SceneObj::fnPushBS = [this](int32_t code, const google::protobuf::MessageLite& m) {
      ASSERT_EQ(code, 11);
      BattleSync::SceneObjSt st;
      st.ParseFromString(m.SerializeAsString());
      states.push_back(st);
    };
  }
  static void Hit(SceneObj* o, float dmg) { o->NotifyBeHit(nullptr, dmg); }
  static int State(SceneObj* o) { return o->mCurStateConf ? o->mCurStateConf->id : -99; }
};

constexpr const char* kThreeStates = R"(<L><SceneObj id="3" tag="door_left"><HitConf Team="2" CanBeHit="1"/>
  <State id="0" HPRange="0.5,1"><Anim name="idle"/><OnTime time="0"><Action type="deactivate" content="lid"/></OnTime></State>
  <State id="1" HPRange="0,0.5"><Anim name="broken"/></State>
  <State id="2" HPRange="0,0"><OnEnter><Action type="destroy"/></OnEnter></State></SceneObj></L>)";

// "deactivatecollision" switches off the first physics collider of the object's hierarchy,
// of whichever kind, and leaves the others on.
TEST_F(SceneObjLoopbackTest, DeactivatingCollisionSwitchesOffTheFirstColliderOfAnyKind) {
  EnterFight();
  SceneObj* o = Spawn(kThreeStates);
  ASSERT_NE(o, nullptr);
  engine::GameObject* shell = eng->CreateGameObject("Shell", o->transform());
  auto* ball = eng->CreateGameObject("Ball", shell->transform())->AddComponent<engine::SphereCollider>();
  auto* box = eng->CreateGameObject("Box", shell->transform())->AddComponent<engine::BoxCollider>();
  engine::BoxCollider* own = o->gameObject()->GetComponent<engine::BoxCollider>();
  ASSERT_NE(own, nullptr);
  SceneObjActionConf off;
  off.sType = "deactivatecollision";
  EXPECT_TRUE(o->ExecuteSceneObjAction(off));
  EXPECT_FALSE(own->enabled()) << "the object's own collider comes first";
  EXPECT_TRUE(ball->enabled());
  eng->DestroyImmediate(own);
  EXPECT_TRUE(o->ExecuteSceneObjAction(off));
  EXPECT_FALSE(ball->enabled()) << "then the first child's, a sphere before a box";
  EXPECT_TRUE(box->enabled());
}

TEST_F(SceneObjLoopbackTest, StatesFollowTheHPRatioAndOnlyShownChangesAreAnnounced) {
  EnterFight();
  Capture();
  SceneObj* o = Spawn(kThreeStates);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Battle::Cur()->GetScene()->lstSceneObj.size(), 1u);
  EXPECT_EQ(State(o), 0);
  EXPECT_FLOAT_EQ(o->GetHP(), 1) << "no attribute row: 1 HP";
  Frames(1);
  EXPECT_FALSE(o->transform()->Find("lid")->gameObject()->activeSelf()) << "a time-0 action runs in the first frame";
  EXPECT_EQ(o->mChildAnim->lastPlayed(), "idle");
  struct Step {
    float dmg;
    int state;
    size_t announced;
  };
  for (const Step& s : std::vector<Step>{{0.25f, 0, 0}, {0.25f, 1, 1}, {0.1f, 1, 1}, {0.4f, 2, 1}}) {
    Hit(o, s.dmg);
    EXPECT_EQ(State(o), s.state) << "HP " << o->GetHP();
    EXPECT_EQ(states.size(), s.announced);
  }
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states[0].sn(), 5);
  EXPECT_EQ(states[0].st(), 1);
  EXPECT_EQ(states[0].hp(), 0) << "0.5 rounds to the even 0";
  EXPECT_FALSE(o->gameObject()->activeSelf()) << "state 2 destroys itself, unannounced";
  const auto& q = Battle::Cur()->GetScene()->mSceneEventProc.qInputs;
  ASSERT_FALSE(q.empty());
  EXPECT_EQ(q.back().evt(), 23);
  EXPECT_EQ(q.back().arg_a(), 5);
  EXPECT_TRUE(o->CheckTag("door"));
  EXPECT_FALSE(o->CheckTag("window"));
}

// A timed action at 0.5 s runs in the frame that starts at 0.5 s, not in the one ending there.
TEST_F(SceneObjLoopbackTest, ATimedActionRunsInTheFrameThatStartsAtItsTime) {
  EnterFight();
  SceneObj* o = Spawn(R"(<L><SceneObj id="3"><HitConf CanBeHit="1"/>
    <State id="0" HPRange="0,1"><OnTime time="0.5"><Action type="deactivate" content="lid"/></OnTime></State></SceneObj></L>)");
  ASSERT_NE(o, nullptr);
  engine::GameObject* lid = o->transform()->Find("lid")->gameObject();
  for (bool shown : {true, true, false}) {
    const float from = o->mCurStateTime;
    Frames(1, 0.25f);
    EXPECT_EQ(lid->activeSelf(), shown) << "frame from " << from;
  }
}

// The announced HP is rounded to the nearest integer, halves to the even one.
TEST_F(SceneObjLoopbackTest, TheAnnouncedHPRoundsHalvesToEven) {
  EnterFight();
  Capture();
  SceneObj* o = Spawn(kThreeStates);
  ASSERT_NE(o, nullptr);
  int st = 0;
  for (const auto& [hp, sent] : std::vector<std::pair<float, int>>{{1.5f, 2}, {2.5f, 2}, {2.49f, 2}, {2.51f, 3}, {3.5f, 4}}) {
    states.clear();
    o->mHP = hp;
    st = 1 - st;
    ASSERT_TRUE(o->SetState(st));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].hp(), sent) << hp;
  }
}

// A hit misses when its first draw is below the miss chance; a draw on it lands.
TEST_F(SceneObjLoopbackTest, AHitMissesOnlyWhenItsDrawIsBelowTheMissChance) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList><HitPro id="3"><Damage Attack="1"/></HitPro></HitProList>)");
  PlayerHitProMgr::Instance().Reload();
  Comp()->mPlayerAttr->BattleAttr()->atk = 100;
  SceneObj* o = Spawn(R"(<L><SceneObj id="3"><HitConf CanBeHit="1" MissProb="0.3"/></SceneObj></L>)");
  ASSERT_NE(o, nullptr);
  o->mHP = 1000;
  RandomCached& rnd = *RandomCached::InstInMode();
  for (const auto& [draw, lands] : std::vector<std::pair<float, bool>>{{0.3f, true}, {0.2999f, false}, {0.9f, true}}) {
    const float hp = o->GetHP();
    rnd.arCache[size_t(rnd.nCurIndex)] = draw;
    EXPECT_EQ(BattleDamage::PlayerHitSceneObj(Comp(), o, 3, o->GetPos()), lands) << draw;
    EXPECT_EQ(o->GetHP() < hp, lands) << draw;
  }
  // An object at 0 HP is refused before any draw.
  o->mHP = 0;
  const int at = rnd.nCurIndex;
  EXPECT_FALSE(BattleDamage::PlayerHitSceneObj(Comp(), o, 3, o->GetPos()));
  EXPECT_EQ(rnd.nCurIndex, at);
}

// A hit without a character deals no damage: it lands only on an object that takes 1 from
// every landed hit, and the result then tells the 1 it took.
TEST_F(SceneObjLoopbackTest, AHitOfNoDamageLandsOnlyOnAOneDamageObject) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList><HitPro id="3"/></HitProList>)");
  PlayerHitProMgr::Instance().Reload();
  struct Case {
    const char* conf;
    bool lands;
    float hpAfter;
  };
  const std::vector<Case> cases = {
      {R"(<L><SceneObj id="3"><HitConf CanBeHit="1" ForceOneDamage="1"/></SceneObj></L>)", true, 2},
      {R"(<L><SceneObj id="3"><HitConf CanBeHit="1"/></SceneObj></L>)", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    SceneObj* o = Spawn(c.conf);
    ASSERT_NE(o, nullptr);
    auto row = std::make_shared<NPCRoleConf::StRow>();
    row->set_hp(3);
    o->mAttr = row;
    o->mHP = 3;
    EXPECT_EQ(BattleDamage::PlayerHitSceneObj(nullptr, o, 3, o->GetPos()), c.lands);
    EXPECT_FLOAT_EQ(o->GetHP(), c.hpAfter);
    o->gameObject()->SetActive(false);
  }
}

TEST_F(SceneObjLoopbackTest, OneDamageHitsNoChangeRangesZeroMaxHPAndPassiveDevices) {
  EnterFight();
  Capture();
  SceneObj* o = Spawn(R"(<L><SceneObj id="3"><HitConf ForceOneDamage="1"/>
    <State id="0" HPRange="0.3,1"/><State id="-1" HPRange="0,0.3"/><State id="1" HPRange="0,0"/></SceneObj></L>)");
  ASSERT_NE(o, nullptr);
  auto row = std::make_shared<NPCRoleConf::StRow>();
  row->set_hp(3);
  o->mAttr = row;
  o->mHP = 3;
  float dmg = 500;
  o->NotifyBeHit(nullptr, dmg);
  EXPECT_FLOAT_EQ(dmg, 1) << "the shown number agrees";
  EXPECT_EQ(State(o), 0);
  Hit(o, dmg = 500);
  EXPECT_EQ(State(o), 0) << "1/3 is in the no-change range";
  Hit(o, dmg = 500);
  EXPECT_EQ(State(o), 1) << "the third landed hit";
  EXPECT_EQ(states.size(), 1u);

  row->set_hp(0);  // a row without HP: ratios against 1, not a division by zero
  o->mHP = 1;
  o->_SetStateSynced(0);
  Hit(o, dmg = 1);
  EXPECT_EQ(State(o), 1);

  SceneObj::fnSyncPassive = [] { return true; };
  o->_SetStateSynced(0);
  EXPECT_FALSE(o->SetState(1)) << "a passive device waits for the announcement";
  BattleSync::SceneObjSt st;
  st.set_hp(2);
  st.set_st(1);
  o->RecvSetState(st);
  EXPECT_EQ(State(o), 1);
  EXPECT_FLOAT_EQ(o->GetHP(), 2);
}

TEST_F(SceneObjLoopbackTest, TheMainRoleWalkingInIsOneSceneInputPerContact) {
  EnterFight();
  SceneObj* o = Spawn(kThreeStates);
  ASSERT_NE(o, nullptr);
  auto& q = Battle::Cur()->GetScene()->mSceneEventProc.qInputs;
  q.clear();
  auto approaches = [&] {
    return std::count_if(q.begin(), q.end(), [](const Msg::SetEvent::Req& r) { return r.evt() == 24; });
  };
  // The input follows the contact by 0.01 s and waits in the queue for the scene's next step.
  for (int round = 1; round <= 2; ++round) {
    Comp()->SetPos(o->GetPos().x, o->GetPos().y, o->GetPos().z);
    Frames(1);  // the contact
    EXPECT_EQ(approaches(), 0);
    Frames(1);  // 0.02 s later
    EXPECT_EQ(approaches(), 1) << round;
    EXPECT_EQ(q.back().arg_a(), 5);
    Comp()->SetPos(o->GetPos().x + 20, o->GetPos().y, o->GetPos().z);
    Frames(3);
    EXPECT_EQ(approaches(), 0) << "taken by the scene";
  }
}

TEST_F(SceneObjLoopbackTest, AModelNameLeavingItsFolderSpawnsNothing) {
  EnterFight();
  EXPECT_EQ(Spawn(kThreeStates, "../Battle/Shoot"), nullptr);
  EXPECT_TRUE(Battle::Cur()->GetScene()->lstSceneObj.empty());
  EXPECT_TRUE(Logged("Refused scene object model name"));
}

}  // namespace
}  // namespace clienttest
