// The projectile and scene-object catalogues read from their XML texts: defaults, the two
// ways of finding elements, malformed numbers and vectors, authoring errors that are logged,
// syntax errors that leave the catalogue empty, and mutated texts that never break a reader.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "battle/SceneObjConf.h"
#include "battle/ShootConf.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "support/EngineHarness.h"
#include "support/Mutate.h"

namespace {

// Kind 7 carries nearly all elements the tests look at. Its state 1 holds the authoring errors: a
// key at frame 5 after one at frame 10, and time ranges of three numbers and of one. Kind 8 has no
// states, and kind 9 holds the two remaining motion types. The kinds sit inside a Group, while
// other tests put them directly under the root; both must be found.
constexpr const char* kShootText = R"(<Root><Group>
<Shoot id="7">
  <State id="0" effect="fly7" ColliderRadius="0.5">
    <Motion type="track" frame="100" speedinit="2" accelerate="1" speedfinal="4" trackoffset="0,1,0" target="owner" trackonce="1" momentum="1" TurnToMove="1" KeepHeight="1" InBounds="0"/>
    <HitLag DurationFrame="10" TimeScale="0.1" TargetEnable="1"/>
    <AttackBox Dir="start" TimeRange="1,3" CanHit="1"><Box HitPro="55" Min="-1,0,-2" Max="1,2,2"/></AttackBox>
    <AttackBox Dir="speed" TimeRange="1,3"/>
    <CollideWall><Action type="destroy"/><Effect file="boom"/></CollideWall>
    <TimeEnd><Action type="state" id="1"/></TimeEnd>
    <TimeTrigger frame="5"><CreateShoot id="8" Offset="0,0,1" Dir="0,0,1"/><SelectTarget Radius="6"/><SelectTarget Sort="random" Radius="1"/></TimeTrigger>
    <HitPlayer count="2"><Action type="hittarget" id="9" content="x"/><ScriptCall function="OnHit"/></HitPlayer>
    <ForceField frame="3" id="4" duration="1.5" target="enemy"><Area offset="0,1" extends="2,3"/><Force type="direction" x="4" z="2"/></ForceField>
  </State>
  <State id="1">
    <Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="10"/><pt pos="0,0,2" f="5"/></Motion>
    <AttackBox Dir="expand" TimeRange="1,2,3"/>
    <AttackBox Dir="speed_face" TimeRange="4"/>
    <MotionFail><Action type="destroy"/></MotionFail>
  </State>
</Shoot>
<Shoot id="8"/>
<Shoot id="9"><State><Motion type="trackcurve" frame="0" speed="5"><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="1"/></Motion></State>
  <State id="2"><Motion type="gencurve" frame="40" function="Make"/></State></Shoot>
</Group></Root>)";

// Runs the readers inside a started harness with logging fully open, so that a test can look for
// the message of each authoring error. Tests feed texts straight to _InitData on the catalogue
// singletons, which keep their contents between tests, so each test loads what it needs first.
class ShootConfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    // The old filter is saved before all its bits are switched on; a narrower filter could hide
    // the messages the tests search for.
    mFilter = LogMgr::nFilter;
    LogMgr::nFilter = 0xFFFFFFFFu;
    // Each message starts with its own number, so a test can tell the errors apart: 116 and 117
    // for keys out of order on a curve and a trackcurve, 118 and 115 for syntax errors in the
    // projectile and scene-object texts.
    GameLang::SetText(116, "T116 curve keys out of order");
    GameLang::SetText(117, "T117 trackcurve keys out of order");
    GameLang::SetText(118, "T118 ");
    GameLang::SetText(115, "T115 ");
  }
  void TearDown() override {
    // The filter is static, so it is put back for whatever runs next.
    LogMgr::nFilter = mFilter;
    h.Stop();
  }
  EngineHarness h{"shootconf"};
  uint32_t mFilter = 0;
};

TEST_F(ShootConfTest, ReadsStatesMotionsBoxesClustersAndFields) {
  ShootConfMgr& m = ShootConfMgr::Instance();
  m._InitData(kShootText);
  ASSERT_EQ(m.mapConf.size(), 3u);
  auto k = m.GetPro(7);
  ASSERT_TRUE(k);
  ASSERT_EQ(k->arShootState.size(), 2u);
  const ShootStateConf& s0 = k->arShootState[0];
  EXPECT_EQ(s0.sEff, "fly7");
  EXPECT_FLOAT_EQ(s0.fCollideRadius, 0.5f);
  // The type attribute decides which motion class is made; the cast gives null if another one was
  // chosen.
  auto* tr = dynamic_cast<const ShootMotionConf_Track*>(s0.motion.get());
  ASSERT_NE(tr, nullptr);
  EXPECT_FLOAT_EQ(tr->fFrame, 100);
  EXPECT_FLOAT_EQ(tr->fInitSpeed, 2);
  EXPECT_FLOAT_EQ(tr->fAccelerate, 1);
  EXPECT_FLOAT_EQ(tr->fFinalSpeed, 4);
  EXPECT_EQ(tr->vTrackOffset, engine::Vector3(0, 1, 0));
  EXPECT_EQ(tr->sTrackTarget, "owner");
  EXPECT_TRUE(tr->bTrackOnce && tr->bMomentum && tr->bTurnToMoveDir && tr->bKeepHeight);
  EXPECT_FALSE(tr->bInBounds) << "only the text 1 is on";
  EXPECT_FLOAT_EQ(s0.hitlag.fDuration, 0.2f) << "frames at 50 per second";
  EXPECT_FLOAT_EQ(s0.hitlag.fTimeScale, 0.1f);
  EXPECT_TRUE(s0.hitlag.bTargetEnable);
  ASSERT_EQ(s0.arAttBox.size(), 2u);
  EXPECT_EQ(s0.arAttBox[0].eDir, ShootAttackBoxConf::eDirType::start_face);
  // The text names no target for this box, so this is the default.
  EXPECT_EQ(s0.arAttBox[0].mTargType, PlayerDef::eTargFilter::noself);
  EXPECT_EQ(s0.arAttBox[0].m_Box.m_nHitProID, 55);
  EXPECT_EQ(s0.arAttBox[0].m_Box.m_v3Inf, engine::Vector3(-1, 0, -2));
  EXPECT_FLOAT_EQ(s0.arAttBox[0].fEndFrame, 3);
  EXPECT_EQ(s0.arAttBox[1].eDir, ShootAttackBoxConf::eDirType::speed);
  EXPECT_EQ(s0.arAttBox[1].m_Box.m_nHitProID, 0) << "no Box: property 0, a point box";
  EXPECT_EQ(s0.arAttBox[1].m_Box.m_v3Sup, engine::Vector3());
  EXPECT_NE(s0.arAttBox[0].nUniqueID, s0.arAttBox[1].nUniqueID);
  ASSERT_TRUE(s0.Action_HitWall && s0.Action_TimeEnd);
  // The state has no element for hitting the ground, so that cluster stays null, and code that
  // runs clusters has to check for it.
  EXPECT_FALSE(s0.Action_HitGround);
  EXPECT_EQ(s0.Action_HitWall->arAction[0].sType, "destroy");
  EXPECT_EQ(s0.Action_HitWall->arEffConf[0].sFile, "boom");
  ASSERT_EQ(s0.arTimeTrigger.size(), 1u);
  const ShootActionClust& tt = s0.arTimeTrigger[0].ActionClust;
  ASSERT_TRUE(tt.SelTarg);
  // The first SelectTarget gives no Sort, which reads as nearest. The second asks for random and
  // radius 1, so nearest together with radius 6 shows that it was ignored.
  EXPECT_EQ(tt.SelTarg->eSort, PlayerDef::eTargetSort::eNearest) << "only the first SelectTarget counts";
  EXPECT_FLOAT_EQ(tt.SelTarg->fRadius, 6);
  ASSERT_EQ(tt.arCreateShoot.size(), 1u);
  EXPECT_EQ(tt.arCreateShoot[0].vOffset, engine::Vector3(0, 0, 1));
  ASSERT_EQ(s0.arHitTrigger.size(), 1u);
  EXPECT_EQ(s0.arHitTrigger[0].nCount, 2);
  EXPECT_EQ(s0.arHitTrigger[0].ActionClust.arAction[0].nID, 9);
  EXPECT_EQ(s0.arHitTrigger[0].ActionClust.arCallScript[0].func, "OnHit");
  ASSERT_EQ(s0.arForceField.size(), 1u);
  EXPECT_FLOAT_EQ(s0.arForceField[0].frame, 3);
  EXPECT_EQ(s0.arForceField[0].ffconf->eTarget, eForceFieldTargetType::enemy);
  EXPECT_EQ(s0.arForceField[0].ffconf->ForceConf.eType, eForceFieldForceType::direction);

  const ShootStateConf& s1 = k->arShootState[1];
  auto* cv = dynamic_cast<const ShootMotionConf_Curve*>(s1.motion.get());
  ASSERT_NE(cv, nullptr) << "no type is a curve";
  // The frames run 0, 10, 5. The last key is smaller than the one before, which is logged, yet all
  // three keys are kept in the order of the text.
  EXPECT_EQ(cv->arPosTime.size(), 3u) << "a key out of order stays";
  EXPECT_FALSE(s1.motion->bTurnToMoveDir);
  EXPECT_FLOAT_EQ(s1.hitlag.fDuration, 0);
  // Without a HitLag element the time scale is 0, not 1, so a reader of the record must look at
  // the duration before using the scale.
  EXPECT_FLOAT_EQ(s1.hitlag.fTimeScale, 0);
  for (const ShootAttackBoxConf& b : s1.arAttBox) {
    EXPECT_FLOAT_EQ(b.fStartFrame, 0) << "not two numbers: 0,0";
    EXPECT_FLOAT_EQ(b.fEndFrame, 0);
  }
  EXPECT_EQ(s1.arAttBox[0].eDir, ShootAttackBoxConf::eDirType::expand);
  EXPECT_EQ(s1.arAttBox[1].eDir, ShootAttackBoxConf::eDirType::speed_face);
  EXPECT_TRUE(h.Logged("T116 curve keys out of order"));

  EXPECT_TRUE(m.GetPro(8)->arShootState.empty());
  auto k9 = m.GetPro(9);
  auto* tc = dynamic_cast<const ShootMotionConf_TrackCurve*>(k9->arShootState[0].motion.get());
  ASSERT_NE(tc, nullptr);
  // The motion is written with frame 0 and speed 5: it does not count as fixed in time, and the
  // speed is kept.
  EXPECT_FALSE(tc->bFixedTime);
  EXPECT_FLOAT_EQ(tc->fSpeed, 5);
  // States are stored in the order of the text, so the state with id 2 is at index 1; an index is
  // not an id.
  auto* gc = dynamic_cast<const ShootMotionConf_GenCurve*>(k9->arShootState[1].motion.get());
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->sFunc, "Make");
  // A kind that is not in the catalogue gives null, so callers must check before use.
  EXPECT_FALSE(m.GetPro(10));
}

// Keys on the same frame as the previous one are in order; only a smaller frame is an error.
TEST_F(ShootConfTest, KeysOnTheFrameOfTheOneBeforeAreInOrder) {
  ShootConfMgr& m = ShootConfMgr::Instance();
  m._InitData(R"(<ShootConf>
    <Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="5"/><pt pos="0,0,2" f="5"/></Motion></State></Shoot>
    <Shoot id="2"><State id="0"><Motion type="trackcurve" speed="5"><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="0.5"/>
      <pt pos="0,0,1" f="0.5"/></Motion></State></Shoot></ShootConf>)");
  // Both kinds must have been read, or the missing messages below would prove nothing.
  ASSERT_EQ(m.mapConf.size(), 2u);
  // The silence has to be checked before the next text is read, because that one steps back from
  // 0.5 to 0.25 and logs the error on purpose.
  EXPECT_FALSE(h.Logged("T116 "));
  EXPECT_FALSE(h.Logged("T117 "));
  m._InitData(R"(<ShootConf><Shoot id="2"><State id="0"><Motion type="trackcurve" speed="5"><pt pos="0,0,0" f="0.5"/>
      <pt pos="0,0,1" f="0.25"/></Motion></State></Shoot></ShootConf>)");
  EXPECT_TRUE(h.Logged("T117 trackcurve keys out of order"));
  EXPECT_EQ(dynamic_cast<const ShootMotionConf_TrackCurve*>(m.GetPro(2)->arShootState[0].motion.get())->arPosTime.size(), 2u)
      << "the point stays";
}

TEST_F(ShootConfTest, BoxIdsStayUniqueAcrossReloadsAndFlyingKindsKeepTheirRecords) {
  ShootConfMgr& m = ShootConfMgr::Instance();
  m._InitData(kShootText);
  // This handle keeps the old record alive while the catalogue is filled again, as a projectile in
  // flight would.
  auto before = m.GetPro(7);
  const int firstId = before->arShootState[0].arAttBox[0].nUniqueID;
  m._InitData(kShootText);
  // The ids go on counting across a reload and do not start over, so a box from an old record
  // cannot be mistaken for one from the new.
  EXPECT_GT(m.GetPro(7)->arShootState[0].arAttBox[0].nUniqueID, firstId);
  EXPECT_EQ(before->arShootState[0].arAttBox[0].nUniqueID, firstId) << "held records stay as they were";
}

TEST_F(ShootConfTest, SyntaxErrorsEmptyTheCatalogueAndABadIntegerDropsOnlyItsKind) {
  ShootConfMgr& m = ShootConfMgr::Instance();
  // The catalogue is filled first, so that finding it empty afterwards shows the bad text cleared
  // it.
  m._InitData(kShootText);
  m._InitData("<Shoot id=\"1\"><State></Shoot>");
  EXPECT_TRUE(m.mapConf.empty());
  EXPECT_TRUE(h.Logged("T118 "));
  // The id "x1" is no integer, so that kind is left out while kind 2 after it is still read.
  m._InitData(R"(<R><Shoot id="x1"><State/></Shoot><Shoot id="2"><State id="3"/></Shoot></R>)");
  ASSERT_EQ(m.mapConf.size(), 1u);
  EXPECT_EQ(m.GetPro(2)->arShootState[0].id, 3);
}

TEST_F(ShootConfTest, SceneObjectKindsReadHitRulesStatesAndActions) {
  SceneObjConfMgr& m = SceneObjConfMgr::Instance();
  m._InitData(R"(<L><SceneObj id="3" tag="door_left">
      <HitConf Team="1" CanBeHit="1" ForceOneDamage="1" MissProb="0.25"/>
      <State id="0" HPRange="0.5,1"><Anim name="idle"/><OnEnter><Action type="activate" content="a/b"/></OnEnter>
        <OnTime time="0.5"><Action type="shoot" contentid="7"/></OnTime></State>
      <State id="1" HPRange="0,0.5,1"><OnExit><Action type="audio" content="s"/></OnExit></State>
    </SceneObj><SceneObj id="4"><State/></SceneObj></L>)");
  auto c = m.GetPro(3);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->sTags, "door_left");
  EXPECT_EQ(c->HitConf.nTeam, 1);
  EXPECT_TRUE(c->HitConf.bCanBeHit && c->HitConf.bForceOneDamage);
  EXPECT_FLOAT_EQ(c->HitConf.fMissProb, 0.25f);
  ASSERT_EQ(c->arStateConf.size(), 2u);
  EXPECT_FLOAT_EQ(c->arStateConf[0].fHPRatioMin, 0.5f);
  EXPECT_FLOAT_EQ(c->arStateConf[0].fHPRatioMax, 1);
  EXPECT_EQ(c->arStateConf[0].AnmConf.sName, "idle");
  // The lists for entering and leaving a state are optional: state 0 has an OnEnter and no OnExit,
  // so the first can be dereferenced and the second is null.
  ASSERT_TRUE(c->arStateConf[0].arAction_Enter);
  EXPECT_EQ((*c->arStateConf[0].arAction_Enter)[0].sContent, "a/b");
  EXPECT_FALSE(c->arStateConf[0].arAction_Exit);
  EXPECT_EQ(c->arStateConf[0].arTimeAction[0].arAction[0].nContentID, 7);
  EXPECT_FLOAT_EQ(c->arStateConf[1].fHPRatioMax, 0) << "three numbers: 0,0";
  auto d = m.GetPro(4);
  EXPECT_EQ(d->HitConf.nTeam, 0) << "without HitConf: anyone, never hit";
  EXPECT_FALSE(d->HitConf.bCanBeHit);
  m._InitData("<SceneObj");
  EXPECT_TRUE(m.mapConf.empty());
  EXPECT_TRUE(h.Logged("T115 "));
}

// Mutated texts: every reader returns, every kind it kept is whole, box ids never repeat.
TEST_F(ShootConfTest, MutatedTextsNeverBreakTheReaders) {
  // The fixed seed makes each run try the same mutated texts, so a failure can be repeated.
  std::mt19937 rng(0x5407);
  ShootConfMgr& shoots = ShootConfMgr::Instance();
  SceneObjConfMgr& objs = SceneObjConfMgr::Instance();
  const std::string obj = R"(<L><SceneObj id="3"><HitConf Team="1"/><State id="0" HPRange="0.5,1"><OnTime time="1"><Action type="x"/></OnTime></State></SceneObj></L>)";
  // The set lives outside the loop, so an id must be new among all 400 readings and not just
  // within one text.
  std::set<int> ids;
  // A mutation may well empty a catalogue; the inner loops then check nothing, and the round only
  // shows that the reader returned.
  for (int i = 0; i < 400; ++i) {
    shoots._InitData(testsupport::Mutate(kShootText, rng));
    for (const auto& [id, k] : shoots.mapConf) {
      ASSERT_TRUE(k);
      // The map key and the record's own id must agree even when the mutation changed the id in
      // the text.
      EXPECT_EQ(k->id, id);
      for (const ShootStateConf& st : k->arShootState)
        for (const ShootAttackBoxConf& b : st.arAttBox) EXPECT_TRUE(ids.insert(b.nUniqueID).second);
    }
    objs._InitData(testsupport::Mutate(obj, rng));
    for (const auto& [id, k] : objs.mapConf) EXPECT_EQ(k->id, id);
  }
}

}  // namespace
