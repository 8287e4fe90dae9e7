// Acts played by the main role in the running client, from act group 101 of the real
// enciphered act bundle: act frames per logic step, the frame-window rules of act events,
// sub-act motions, sub-act jumps, grabs and root motion; and the curve, window and timing
// rules they rest on.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "support/Mutate.h"
#include "Cfg/RoleBase.pb.h"
#include "actor/act/ActFrameWindow.h"
#include "actor/Player.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerAttr.h"
#include "actor/act/PlayerGrab.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "actor/act/PlayerState.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/CharacterController.h"
#include "script/ScriptMgr.h"
#include "actor/CharacterTestSupport.h"

namespace clienttest {
namespace {

using namespace itemtest;
using V3 = engine::Vector3;


// 200: a switch window 10-12 back to stand; 201: events at frame 0 and a turn at frame 2;
// 202: a shake; 203: an ease-out over two sub-acts; 204: a grab key; 110: a move that loops
// its second sub-act, with a switch at 15-16 on a hit landed at 17-19.
constexpr const char* kGroup101 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110">
    <SubAct TimeRange="0,10" AnmClip="run0" />
    <SubAct TimeRange="10,20" AnmClip="run" />
    <StateSwitch TimeRange="15,16" DestStateParam="100"><Hit TimeRange="17,19" /></StateSwitch>
  </Anm>
  <Anm id="200">
    <SubAct TimeRange="0,100" AnmClip="atk" />
    <StateSwitch TimeRange="10,12" DestStateParam="100" />
  </Anm>
  <Anm id="201">
    <SubAct TimeRange="0,100" AnmClip="cast" />
    <ScriptCall frame="0" function="OnZero" />
    <SetFace frame="0" abs="1" />
    <SetFace frame="2" turn="1" />
    <Dialog frame="0" idx="4" />
    <KillSelf frame="0" />
  </Anm>
  <Anm id="202">
    <SubAct TimeRange="0,100" AnmClip="shake"><Motion Type="Shake" Move="0,0,0.1" Duration="6" /></SubAct>
  </Anm>
  <Anm id="203">
    <SubAct TimeRange="0,100" AnmClip="push"><Motion Type="EaseOut" Move="0,0,3" Duration="10" /></SubAct>
    <SubAct TimeRange="100,200" AnmClip="push2" />
  </Anm>
  <Anm id="207">
    <SubAct TimeRange="0,100" AnmClip="guard" />
    <ExitConf TimeRange="0,20" DestState="100"><ScriptCall frame="1" function="OnExit" /></ExitConf>
  </Anm>
  <Anm id="205"><SubAct TimeRange="0,100" AnmClip="once" AnmFrame="0,20" AnmSpeed="2" /></Anm>
  <Anm id="206"><SubAct TimeRange="0,100" AnmClip="loop" AnmFrame="0,20" AnmSpeed="2" AnmLoop="1" /></Anm>
  <Anm id="208"><SubAct TimeRange="0,10" AnmClip="fall" MoveMode="fall" /></Anm>
</AnmType>)";

// Acts run at 50 frames per second, so one step is 0.025 * 50 = 1.25 act frames. Tests that want
// another step length call UpdateFrame with frames / 50 seconds.
constexpr float kLogicStep = 0.025f;  // 40 Hz

// A second character for grabs: its own object, component and state machine in group 101.
struct GroupPlayer : Player {
  explicit GroupPlayer(const Def::Role& r) : Player(r) {}
  // Fixed, so that this character's acts come from group 101 whatever class its role carries.
  int32_t GetActType() const override { return 101; }
};

// Runs the whole client with group 101 shipped as a real bundle. A test first calls
// EnterTownAsHero, then either pumps the client with LogicSteps or drives the timeline alone
// through Play and UpdateFrame. The accessors Comp, Sm and Tl have a character to work on only
// after the town has been entered.
class ActTimelineTest : public ClientTest {
 protected:
  // Appended to failure messages, so that a refused act shows what the client logged about it.
  std::string DumpConsole() const {
    std::string out;
    for (const auto& l : h.console.lines) out += l.text + "\n";
    return out;
  }
  void SetUp() override {
    // The files have to lie in the data folder before the client starts on it, hence ahead of the
    // base SetUp.
    chartest::ShipCharacterAndActs(h.DataDir(), {{"101", kGroup101}});
    ClientTest::SetUp();
    // The store is a singleton: a group 101 left by another test would otherwise stand in for the
    // one shipped here.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
  }
  void TearDown() override {
    // Acts and assets are dropped while the client still exists; the base TearDown comes last.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    ClientTest::TearDown();
  }

  void EnterTownAsHero() {
    // Plays the server's side: login, a class table delivered as config record 410, then the
    // current role. The class table goes first so that it is already known when the role arrives.
    LoginOnly();
    const Config::RoleBase classes = chartest::ClassTable(101);
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(410, classes, 0);
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role& r = *cur.mutable_role();
    r = chartest::HeroRole(kHero);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    // Has to exist and be marked to survive loading before ChangeScene, or the scene change would
    // take it away.
    engine::GameObject* root = eng->CreateGameObject("PlayerRoot");
    eng->DontDestroyOnLoad(root);
    ChangeScene(100, 9001);
    ASSERT_EQ(ModeName(), "Lobby");
    // The character appears some frames after the scene change. Waiting for the component alone is
    // not enough: Sm and Tl go through its state machine, which needs to have entered a state.
    ASSERT_TRUE(PumpUntil([&] { return Comp() && Comp()->bStarted && Comp()->mStateMgr->GetCurState() != 0; }));
    ASSERT_EQ(Sm().nActType, 101);
  }

  // Looked up by name on each call and never cached, so it can't go stale over a scene change.
  // Gives null before the character exists.
  PlayerMain* Comp() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  // A second character of class 101 standing in the town, owned by `owner`, with `hp` when
  // above 0.
  PlayerMain* Other(GroupPlayer& owner, const char* name, float hp = 0) const {
    // The component keeps the address of owner, so the caller's GroupPlayer must live at least as
    // long as the object made here. Tests declare the owner first and destroy the object before
    // leaving the scope.
    engine::GameObject* go = eng->CreateGameObject(name);
    go->AddComponent<engine::CharacterController>();
    PlayerMain* pl = go->AddComponent<PlayerMain>();
    // Keeps this character out of the engine's own stepping; the test calls the updates it wants,
    // such as mGrab->DoUpdate.
    pl->SetEngineStepped(false);
    pl->mOwner = &owner;
    pl->InitComponents();
    if (hp > 0) pl->mPlayerAttr->SetWorldBoosHP(hp);
    // Set before Start, because the stand state looks up its act in the group this names.
    pl->mStateMgr->nActType = 101;
    pl->mStateMgr->Start(ePlayerState::stand);
    return pl;
  }
  PlayerStateMgr& Sm() const { return *Comp()->mStateMgr; }
  // Belongs to the current state. After a switch the same call gives the new act's timeline, so
  // don't hold the reference across an UpdateFrame or SetStateByParam that may change the act.
  PlayerActTimeLine& Tl() const { return *Sm().curState->mTimeLine; }
  void LogicSteps(int n) { Frames(n, kLogicStep); }
  // Enters act p and takes the step after the start, which advances nothing.
  void Play(int p) {
    // Leaves the act at frame 0 with its idle start step used up, so the very next UpdateFrame
    // moves by its full length. Tests may set fCurFrame by hand from here.
    ASSERT_TRUE(Sm().SetStateByParam(p)) << p << DumpConsole();
    ASSERT_TRUE(Tl().UpdateFrame(kLogicStep));
    ASSERT_EQ(Tl().fCurFrame, 0);
  }
};

// ---- rules the timeline rests on ------------------------------------------------

TEST(AnimationCurve, HermiteSegmentsHoldTheirEndValuesOutside) {
  const engine::AnimationCurve flat(0, 0, 1, 1);
  const auto line = engine::AnimationCurve::Linear(0, 0, 1, 2);
  // Each key is time, value, in-tangent, out-tangent. The key at time 1 is written last on
  // purpose; the checks at the end find it at index 1.
  const engine::AnimationCurve three({{0, 0, 0, 0}, {2, 4, 0, 0}, {1, 1, 3, 3}});  // keys sorted on insert
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    const engine::AnimationCurve* c;
    float t, v;
  };
  // With flat tangents a segment follows 3s² - 2s³: at s = 0.25 that is 0.1875 - 0.03125 =
  // 0.15625. The second segment of the three-key curve runs from (1, 1) with slope 3 to (2, 4)
  // with slope 0, and at its middle gives 0.5 + 0.375 + 2 = 2.875. Its length is 1, so the
  // tangents need no scaling.
  const Case cases[] = {
      {"two flat keys ease: the middle is halfway", &flat, 0.5f, 0.5f},
      {"two flat keys ease: a quarter in is slow", &flat, 0.25f, 0.15625f},
      {"held before the first key", &flat, -3, 0},
      {"held after the last key", &flat, 9, 1},
      {"a linear curve is straight", &line, 0.25f, 0.5f},
      {"a key's tangent is used on both sides", &three, 1, 1},
      {"second segment: out-tangent 3 then a flat key", &three, 1.5f, 0.5f * 1 + 0.125f * 3 + 0.5f * 4},
      {"not a number reads the first key", &flat, nan, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t), c.v, 1e-5f) << c.what;
  EXPECT_EQ(engine::AnimationCurve().Evaluate(1), 0) << "no keys";
  EXPECT_EQ(engine::AnimationCurve({{1, 7, 0, 0}}).Evaluate(-1), 7) << "one key";
  EXPECT_EQ(three.length(), 3);
  EXPECT_EQ(three.keys()[1].time, 1);
}

// Passed and Entered take a step's start, its end and the event frame. Consecutive steps share an
// end point, so each rule counts just one end: for an event at frame 1 and steps 0.5 to 1 and 1 to
// 1.5, Passed fires in the first and Entered in the second, and neither fires twice. The price of
// Passed is that frame 0 is out of reach, since no step ends there after starting below it.
TEST(ActFrameWindow, EachRuleMatchesItsOwnSteps) {
  namespace W = ActFrameWindow;
  struct Case {
    const char* what;
    bool got, want;
  };
  // SpanCatchUp asks whether the step overlaps the window at all, so a long step can't jump over a
  // short window. HalfOpen and Closed look at one frame and differ only at the window's end.
  const Case cases[] = {
      {"passed: the step that passes the frame", W::Passed(0.9f, 1.1f, 1), true},
      {"passed: ending on the frame counts", W::Passed(0.5f, 1, 1), true},
      {"passed: starting on the frame does not", W::Passed(1, 1.5f, 1), false},
      {"passed: frame 0 never, even from 0", W::Passed(0, 1.25f, 0), false},
      {"entered: starting on the frame counts", W::Entered(1, 1.5f, 1), true},
      {"entered: ending on the frame does not", W::Entered(0.5f, 1, 1), false},
      {"entered: frame 0 on the first moving step", W::Entered(0, 1.25f, 0), true},
      {"catch-up: 9 to 13 over 10-12", W::SpanCatchUp(9, 13, 10, 12), true},
      {"catch-up: 12 to 13 is past 10-12", W::SpanCatchUp(12, 13, 10, 12), false},
      {"catch-up: inside", W::SpanCatchUp(10, 11, 10, 12), true},
      {"half-open: the end is out", W::HalfOpen(12, 10, 12), false},
      {"half-open: the start is in", W::HalfOpen(10, 10, 12), true},
      {"closed: the end is in", W::Closed(12, 10, 12), true},
      {"closed: before the start is out", W::Closed(9.9f, 10, 12), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(PlayerActTiming, HitLagSlowsActTimeUntilItHasLastedItsDuration) {
  PlayerActTiming t;
  t.m_UstateTimeScale = 0.8f;
  t.Update(kLogicStep);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.02f) << "the unit-state factor without a hit lag";
  // While it lasts, the lag's factor replaces the unit-state factor and is not multiplied with it:
  // 0.025 * 0.1 * 50 = 0.125 frames, where both together would give 0.1. Three steps make 0.075 s,
  // still below 0.09; the fourth reaches 0.1 s and runs at 0.8 again.
  t.SetHitLag(0.09f, 0.1f);
  // 0.125 act frames per 40 Hz step while lagged.
  for (int i = 1; i <= 3; ++i) {
    t.Update(kLogicStep);
    EXPECT_FLOAT_EQ(t.DeltaTime() * 50, 0.125f) << "step " << i;
    EXPECT_FLOAT_EQ(t.CurFrameTimeScaleRecorded(), 0.1f);
  }
  float f = 0, s = 0;
  // Reports the length the lag was given, not what is left of it: still 0.09 after three steps,
  // and 0 once it is over.
  t.GetCurHitLagStatus(f, s);
  EXPECT_FLOAT_EQ(f, 0.09f);
  t.Update(kLogicStep);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.02f) << "the step that outlasts the lag is already normal";
  t.GetCurHitLagStatus(f, s);
  EXPECT_EQ(f, 0);
  // No Update between the two calls: the second takes effect at once, though the first has its
  // whole second left.
  t.SetHitLag(1, 0.5f);
  t.SetHitLag(1, 0.2f);
  EXPECT_FLOAT_EQ(t.TimeScale(), 0.2f) << "a new lag replaces the running one";
  // A lag of exactly two steps: the step that reaches its length is still slowed.
  t.SetHitLag(2 * kLogicStep, 0.1f);
  // Twice the step is exact in float, so the second step lands right on the lag's length and tests
  // the equality, not a rounding error.
  for (float scale : {0.1f, 0.1f, 0.8f}) {
    t.Update(kLogicStep);
    EXPECT_FLOAT_EQ(t.CurFrameTimeScaleRecorded(), scale);
  }
}

// ---- acts in the running client --------------------------------------------------

TEST_F(ActTimelineTest, ActsAdvanceOneAndAQuarterFramesPerLogicStep) {
  EnterTownAsHero();
  ASSERT_TRUE(Sm().SetStateByParam(200)) << DumpConsole();
  LogicSteps(1);
  EXPECT_EQ(Tl().fCurFrame, 0) << "the first step after the start advances nothing";
  // Two steps of 1.25 frames. fLastFrame holds where the latest step began, which the frame-window
  // rules need together with fCurFrame.
  LogicSteps(2);
  EXPECT_FLOAT_EQ(Tl().fCurFrame, 2.5f);
  EXPECT_FLOAT_EQ(Tl().fLastFrame, 1.25f);
  // Ten seconds, far longer than the one step taken, so the lag can't run out in between: 1.25 *
  // 0.1 = 0.125 frames. It is ended by hand below.
  Sm().m_ActTiming->SetHitLag(10, 0.1f);
  LogicSteps(1);
  EXPECT_NEAR(Tl().fCurFrame - Tl().fLastFrame, 0.125f, 1e-5f);
  Sm().m_ActTiming->SetHitLag(0, 1);
  // The state's own time scale is kept in 0.5-2.
  const std::pair<float, float> scales[] = {{5, 2}, {0.1f, 0.5f}, {1.5f, 1.5f}, {std::nanf(""), 0.5f}};
  for (auto [in, kept] : scales) {
    Tl().SetStateTimeScale(in);
    EXPECT_FLOAT_EQ(Tl().m_fStateTimeScale, kept) << in;
  }
}

TEST_F(ActTimelineTest, StateSwitchWindowsCatchUpButDoNotReachBack) {
  EnterTownAsHero();
  struct Case {
    const char* what;
    float from, frames;
    int state;
  };
  // State 10 belongs to act 100, the switch's target, and state 20 to act 200, which is left
  // running. Only the part of the step inside 10-12 matters, with 12 itself outside: 9 to 13
  // covers the window, 12 to 13 begins at its excluded end.
  const Case cases[] = {
      {"9 to 13 jumps over 10-12 and still switches", 9, 4, 10},
      {"12 to 13 starts past the window", 12, 1, 20},
      {"10.5 to 11 is inside", 10.5f, 0.5f, 10},
      {"8 to 9.5 has not reached it", 8, 1.5f, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(200);
    // Placed by hand after Play, so the step starts exactly here and covers c.frames act frames.
    Tl().fCurFrame = c.from;
    const bool stayed = Tl().UpdateFrame(c.frames / 50);
    EXPECT_EQ(Sm().GetCurState(), c.state);
    // UpdateFrame returns false when the act was left during the step; a caller must not go on
    // with the old timeline then.
    EXPECT_EQ(stayed, c.state == 20) << "a switch ends the step";
  }
}

// A move act loops its second sub-act (its end leaves the state as it is) and lands a hit on
// every step: the history holds only what the act's hit-range switch reads, however many
// passes it plays, and a hit in the range of one pass still switches in the next.
TEST_F(ActTimelineTest, ALoopingActKeepsOnlyTheHitsItsSwitchesRead) {
  EnterTownAsHero();
  PlayerMain* target = Comp();  // the history keeps only the id of whom it hit
  struct Case {
    const char* what;
    bool bHitInRange;
    int state;
    size_t nMostKept;
  };
  // The switch window 15-16 lies before the hit range 17-19, so a hit in the range comes too late
  // for its own pass and can only switch in the following one. That is why the hit must survive
  // the loop. All hits outside the range are of no use to any switch and must not pile up.
  const Case cases[] = {
      {"hits beside the range: none kept, the act loops on", false, ePlayerState::move, 0},
      {"hits in the range too: the first kept, the next pass switches", true, ePlayerState::stand, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(110);
    size_t most = 0;
    int passes = 0;
    // A pass over frames 10 to 20 takes 8 steps of 1.25 frames, so 2000 steps give well over the
    // 100 passes asked for below. The bound also ends the loop if the act never switches.
    for (int i = 0; i < 2000 && Sm().GetCurState() == ePlayerState::move; ++i) {
      const float before = Tl().fCurFrame;
      Tl().UpdateFrame(kLogicStep);
      // Must come before the lines below: after the switch Tl() is the stand act's timeline, and
      // act 100 has no state switch, so index 0 would be out of range.
      if (Sm().GetCurState() != ePlayerState::move) break;
      // A frame lower than before is the sign of a new pass; the timeline itself is not asked for
      // a count.
      if (Tl().fCurFrame < before) ++passes;
      if (c.bHitInRange || !Tl().GetActConf()->m_arPlayerStateSwitch[0].vrHitRange.Contains(Tl().fCurFrame))
        Tl().NotifyHit(target, PlayerHitResult{});
      // The peak is kept, not the final size, so a history that grew and was emptied between
      // passes would still show.
      most = std::max(most, Tl().lstHitHist.size());
    }
    EXPECT_EQ(Sm().GetCurState(), c.state);
    EXPECT_EQ(most, c.nMostKept);
    if (c.state == ePlayerState::move) {
      EXPECT_GT(passes, 100) << "the act looped";
    }
  }
}

TEST_F(ActTimelineTest, EventsAtFrameZeroFireOnlyWhereTheReaderRaisesThem) {
  EnterTownAsHero();
  // The functions an act names are looked up in a table called after its group, here Act101. The
  // counter is a script global that the lambda below reads back as text.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("zero = 0 Act101 = { OnZero = function(p) zero = zero + 1 end }"));
  auto zero = [] {
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("return zero", &v);
    return v.ToString();
  };
  // Set to a known side, so that the turn at frame 2 has to show as left and an earlier turn would
  // be noticed.
  Sm().SetFaceDir(ePlayerFaceDir::right);
  ASSERT_TRUE(Sm().SetStateByParam(201));
  LogicSteps(1);
  EXPECT_EQ(zero(), "0") << "the start step fires nothing";
  // Covers frames 0 to 1.25. The script call at 0.1 lies inside; a turn left at 0 does not count
  // as passed.
  LogicSteps(1);
  EXPECT_EQ(zero(), "1") << "a script call at frame 0 reads as 0.1 and fires on the second step";
  EXPECT_EQ(Sm().eFaceDir, ePlayerFaceDir::right) << "a turn at frame 0 never fires";
  // Covers 1.25 to 2.5 and so passes frame 2.
  LogicSteps(1);
  EXPECT_EQ(Sm().eFaceDir, ePlayerFaceDir::left) << "the turn at frame 2 fires";
  LogicSteps(10);
  EXPECT_EQ(zero(), "1") << "once";
  EXPECT_FALSE(me()->bRemoveFromMainLogic) << "kill self at frame 0 never fires";
}

TEST_F(ActTimelineTest, SubActMotionsMoveTheCharacterStepByStep) {
  EnterTownAsHero();
  // Motions are written (depth, up, forward); turned so that forward is world x.
  Comp()->transform()->SetLocalEulerAngles(V3(0, 90, 0));
  Sm().SetFaceDir(ePlayerFaceDir::right);
  struct Case {
    const char* what;
    int act;
    float frames;  // act frames per step
    std::vector<float> moves;
  };
  // The shake stands at -0.1, 0.1, -0.1, 0.1 and -0.1 from its start, so each move after the first
  // is a full swing of 0.2; from the sixth step on nothing is added. The ease-out covers 3 * (1 -
  // 0.5²) = 2.25 by half its duration and the other 0.75 by its end.
  const Case cases[] = {
      {"a shake swings around the start and stops at its end", 202, 1, {-0.1f, 0.2f, -0.2f, 0.2f, -0.2f, 0, 0}},
      {"an ease-out covers its distance in two halves", 203, 5, {2.25f, 0.75f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.act);
    for (size_t i = 0; i < c.moves.size(); ++i) {
      const float x = Comp()->GetPos().x;
      // Only the change of x within the step is compared, so where the earlier steps or cases left
      // the character does not matter.
      Tl().UpdateFrame(c.frames / 50);
      EXPECT_NEAR(Comp()->GetPos().x - x, c.moves[i], 1e-4f) << "step " << i + 1;
    }
  }
  // Facing left mirrors the move along x.
  Sm().SetFaceDir(ePlayerFaceDir::left);
  Play(203);
  const float x = Comp()->GetPos().x;
  Tl().UpdateFrame(0.1f);
  EXPECT_NEAR(Comp()->GetPos().x - x, -2.25f, 1e-4f);

  // A hit slip is a world move, whatever the facing, on hit time that starts after its step.
  Play(100);
  // The character still faces left and is turned by 90 degrees, yet the slip goes to positive x:
  // neither facing nor rotation is applied to it.
  Tl().SetHitSlip(V3(3, 0, 0), 10);
  // Each step first moves to the place for the current hit time and then advances that time by 5
  // frames. Step 1 uses time 0 and moves nothing, step 2 uses 5 and moves 2.25, step 3 uses 10 and
  // moves the last 0.75.
  const float slips[] = {0, 2.25f, 0.75f, 0};
  for (size_t i = 0; i < std::size(slips); ++i) {
    const float x0 = Comp()->GetPos().x;
    // Asked before the step. By the third step the hit time has reached 10 and the answer is
    // already no, though the final 0.75 is still to come; don't use it to decide whether the step
    // may be skipped.
    EXPECT_EQ(Tl().IsDoingHitMotion(), i < 2) << "step " << i + 1 << ": hit time already at the end moves once more";
    Tl().UpdateFrame(0.1f);
    EXPECT_NEAR(Comp()->GetPos().x - x0, slips[i], 1e-4f) << "step " << i + 1;
  }
}

TEST_F(ActTimelineTest, SubActJumpsKeepTheirIndexInsideTheList) {
  EnterTownAsHero();
  struct Case {
    const char* what;
    int idx;
    float frame;
    int kept;
    const char* clip;
  };
  // Act 203 has two sub-acts, so valid indexes are 0 and 1: -3 becomes 0 and 9 becomes 1. Only the
  // index is bounded; the frame is taken over as given.
  const Case cases[] = {
      {"a negative index from a refill starts the first sub-act", -3, 40, 0, "push"},
      {"past the list: the last", 9, 150, 1, "push2"},
      {"the second", 1, 120, 1, "push2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(203);
    Tl().SetSubActState(c.idx, c.frame);
    EXPECT_EQ(Tl().nSubActIndex, c.kept);
    EXPECT_EQ(Tl().fCurFrame, c.frame);
    EXPECT_EQ(Sm().sCurAnmName, c.clip);
    ASSERT_NE(Tl().GetSubActConf(), nullptr);
    // One more step after the jump shows that the timeline can go on from the kept index.
    EXPECT_TRUE(Tl().UpdateFrame(kLogicStep));
  }
}

TEST_F(ActTimelineTest, LeavingAnActRunsTheExitScriptOfItsWindowAndTarget) {
  EnterTownAsHero();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("exits = 0 Act101 = { OnExit = function(p) exits = exits + 1 end }"));
  struct Case {
    const char* what;
    float frame;
    int to;
    int exits;
  };
  // Act 207 allows leaving toward act 100 within frames 0-20. Unlike a state switch window, the
  // end frame belongs to it: 20 still runs the script. The script's own frame=1 plays no part on
  // leaving, as the calls at 5 and 20 show.
  const Case cases[] = {
      {"toward an allowed act inside the window", 5, 100, 1},
      {"toward an act the entry does not allow", 5, 205, 0},
      {"past the window", 30, 100, 0},
      {"on the window's end", 20, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, so the count read below comes from this one exit alone.
    ScriptMgr::Instance().ScriptDoString("exits = 0");
    Play(207);
    // Moved by hand without a step, so only the exit itself can call the script.
    Tl().fCurFrame = c.frame;
    ASSERT_TRUE(Sm().SetStateByParam(c.to));
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("return exits", &v);
    EXPECT_EQ(v.ToString(), std::to_string(c.exits));
  }
}

// A fall's frame wraps round its sub-act window only once past the end frame: a step that
// ends on the end frame keeps it.
TEST_F(ActTimelineTest, AFallWrapsItsFrameOnlyPastTheEndFrame) {
  EnterTownAsHero();
  struct Case {
    float from, to, kept;
  };
  // The sub-act's window is 0-10. A step to 10.75 comes out at 10.75 - 10 = 0.75, while one that
  // ends on 10 stays at 10 and is not turned into 0.
  for (const Case& c : {Case{8.75f, 10, 10}, Case{9.5f, 10.75f, 0.75f}, Case{8, 9.25f, 9.25f}}) {
    SCOPED_TRACE(c.to);
    Play(208);
    const V3 p = Comp()->GetPos();
    Comp()->SetPos(p.x, 5, p.z);  // well above the ground: the fall goes on
    Tl().fCurFrame = c.from;
    ASSERT_TRUE(Tl().UpdateFrame((c.to - c.from) / 50));
    EXPECT_NEAR(Tl().fCurFrame, c.kept, 1e-4f);
  }
}

TEST_F(ActTimelineTest, ClipFramesFollowTheSubActFrameAtTheClipSpeed) {
  EnterTownAsHero();
  struct Case {
    const char* what;
    int act;
    float frame, clip;
  };
  // The clip runs over frames 0 to 20 at speed 2. Sub-act frame 40 asks for clip frame 80 and is
  // held at 20; in the looping act 12 asks for 24 and wraps to 4, and 51 asks for 102 and lands on
  // 2 after five rounds. An exact 20 is kept as the end frame, not folded to 0.
  const Case cases[] = {
      {"half way at speed 2", 205, 5, 10},
      {"a clip that does not loop holds its end", 205, 10, 20},
      {"and keeps holding it", 205, 40, 20},
      {"a looping clip starts over", 206, 12, 4},
      {"a looping clip on its end frame", 206, 10, 20},
      {"and many times over", 206, 51, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.act);
    // The jump alone sets the clip frame; no step is needed before it can be read.
    Tl().SetSubActState(0, c.frame);
    EXPECT_NEAR(Sm().fCurAnmFrame, c.clip, 1e-4f);
  }
}

TEST_F(ActTimelineTest, HeldCharactersStandAtTheGrabOffsetFacingTheGrabber) {
  EnterTownAsHero();
  Def::Role r;
  r.set_id(99);
  r.set_name("victim");
  r.set_cls(101);
  GroupPlayer owner(r);
  PlayerMain* victim = Other(owner, "victim", 100);
  engine::GameObject* go = victim->gameObject();

  Comp()->SetPos(10, 0, 3);
  PlayerGrab& grab = *Comp()->mGrab;
  // Both sides of a hold are marked separately: this one fills the grabber's list, GrabByOtherMark
  // further down tells the victim who holds it and for how long.
  grab.GrabOtherAddMark(victim, nullptr);
  grab.GrabOtherAddMark(victim, nullptr);
  ASSERT_EQ(grab.lstGrabing.size(), 1u) << "held once";
  victim->mGrab->GrabByOtherMark(Comp(), 5);
  EXPECT_EQ(victim->mGrab->GetCurGrabbingCount(), 0) << "a held character grabs nobody";
  struct Case {
    int face;
    float x;
    int victimFace;
  };
  // With the grabber at (10, 0, 3) and an offset of (5, 1, 2), the third component is laid along
  // the facing: x = 10 - 2 = 8 to the left, 10 + 2 = 12 to the right. The second raises the victim
  // to y = 1, and z stays at the grabber's 3. The victim faces the other way in both cases.
  const Case cases[] = {{ePlayerFaceDir::left, 8, ePlayerFaceDir::right}, {ePlayerFaceDir::right, 12, ePlayerFaceDir::left}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Sm().SetFaceDir(c.face);
    grab.DoActGrabCtrl(V3(5, 1, 2), 200, 0, 0, false);
    EXPECT_EQ(victim->GetPos(), V3(c.x, 1, 3));
    EXPECT_EQ(victim->mStateMgr->GetCurActParam(), 200);
    EXPECT_EQ(victim->GetFace(), c.victimFace);
  }
  // The hold runs out: the grabber lets go.
  victim->mGrab->DoUpdate(6);
  EXPECT_FALSE(victim->mGrab->plGrabBy);
  EXPECT_FALSE(grab.IsGrabing());
  // Must go before owner leaves its scope, since the component points to it.
  eng->DestroyImmediate(go);
}

// Either side of a grab may be destroyed or leave the logic while the other still holds it.
TEST_F(ActTimelineTest, AGrabLetsGoOfACharacterThatIsDestroyedOrLeavesTheLogic) {
  EnterTownAsHero();
  Def::Role r;
  r.set_id(99);
  r.set_name("other");
  r.set_cls(101);
  struct Case {
    const char* what;
    bool destroy;
  };
  const Case cases[] = {{"destroyed", true}, {"marked to leave the logic", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the leave mark set by one does not carry over to the next.
    GroupPlayer owner(r);
    PlayerMain* other = Other(owner, "other");
    engine::GameObject* go = other->gameObject();

    PlayerGrab& grab = *Comp()->mGrab;
    // The hero both holds the other character and is held by it, so one disappearance puts both
    // directions to the test.
    grab.GrabOtherAddMark(other, nullptr);
    Comp()->mGrab->GrabByOtherMark(other, 5);
    ASSERT_TRUE(grab.IsGrabing());
    if (c.destroy) eng->DestroyImmediate(go);
    else owner.bRemoveFromMainLogic = true;
    // A held character reports 0, so 1 means the vanished grabber no longer counts. The entry for
    // the vanished victim is still in the list at this point and is dropped by the calls that
    // follow.
    EXPECT_EQ(grab.GetCurGrabbingCount(), 1) << "a grabber gone or leaving no longer holds this one";
    // From here on other may point to a destroyed object; the test uses only the hero's side.
    grab.DoActGrabCtrl(V3(5, 1, 2), 200, 0, 0, false);
    grab.DoUpdate(0.1f);
    EXPECT_FALSE(grab.IsGrabing());
    EXPECT_FALSE(grab.plGrabBy);
    // In the first case the object is already gone, and go must not be used again.
    if (!c.destroy) eng->DestroyImmediate(go);
  }
}

// Root motion: a clip whose root rises along z by 2 units per second.
class RootMotionTest : public ActTimelineTest {
 protected:
  // Call after EnterTownAsHero, as it hangs the calculator and a skeleton root on the hero. The
  // curves it leaves unset have no keys and evaluate to 0.
  void Bind() {
    rm = Comp()->gameObject()->AddComponent<PlayerRootMotionCalc>();
    skel = eng->CreateGameObject("Dummy01")->transform();
    skel->SetParent(Comp()->transform(), false);
    auto map = std::make_shared<PlayerRootMotionCurveMapForAct>();
    map->nGroupIdx = 101;
    PlayerRootMotionCurveClust c;
    c.name = "lunge";
    c.cvMZ = engine::AnimationCurve::Linear(0, 0, 2, 4);
    // A constant 1, which the test reads back as the skeleton's local height.
    c.cvSY = engine::AnimationCurve::Linear(0, 1, 2, 1);
    map->mapCurve.emplace(c.name, c);
    rm->Init(Comp(), skel, map);
  }
  PlayerRootMotionCalc* rm = nullptr;
  engine::Transform* skel = nullptr;
};

TEST_F(RootMotionTest, TheClipsRootMovesTheCharacterAlongItsFacing) {
  EnterTownAsHero();
  Bind();
  struct Case {
    const char* what;
    float yaw, scale;
    int face;
    V3 move;
  };
  // Frame 25 is half a second, and at 2 units per second the root has gone 1 unit. Facing acts as
  // a sign on the world x part only: left gives -1 and none gives 0, while the z part is
  // untouched.
  const Case cases[] = {
      {"forward along world z", 0, 1, ePlayerFaceDir::right, V3(0, 0, 1)},
      {"turned onto x, facing right", 90, 1, ePlayerFaceDir::right, V3(1, 0, 0)},
      {"turned onto x, facing left", 90, 1, ePlayerFaceDir::left, V3(-1, 0, 0)},
      {"no facing moves nothing along x", 90, 1, ePlayerFaceDir::none, V3(0, 0, 0)},
      {"a character drawn twice as large moves twice as far", 0, 2, ePlayerFaceDir::right, V3(0, 0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Comp()->transform()->SetLocalEulerAngles(V3(0, c.yaw, 0));
    Comp()->transform()->SetLocalScale(V3(c.scale, c.scale, c.scale));
    Sm().eFaceDir = c.face;
    // All cases play the same clip name. Without the reset, going back to frame 0 would be taken
    // as a step within the running clip and not as a fresh start.
    rm->OnAnmReset();
    const V3 p0 = Comp()->GetPos();
    rm->UpdateFrame("lunge", 0);
    EXPECT_EQ(Comp()->GetPos(), p0) << "a new clip anchors without moving";
    rm->UpdateFrame("lunge", 25);
    const V3 d = Comp()->GetPos() - p0;
    EXPECT_NEAR(d.x, c.move.x, 1e-4f);
    EXPECT_NEAR(d.y, c.move.y, 1e-4f);
    EXPECT_NEAR(d.z, c.move.z, 1e-4f);
    EXPECT_NEAR(skel->localPosition().y, 1, 1e-5f);
    // In local units, hence -1 even for the character drawn at scale 2, whose scale turns it into
    // the 2 world units it moved.
    EXPECT_NEAR(skel->localPosition().z, -1, 1e-5f) << "the skeleton stays where the character is";
  }
  // Undoes the last case, so the checks below start from an unturned character of normal size.
  Comp()->transform()->SetLocalEulerAngles(V3());
  Comp()->transform()->SetLocalScale(V3(1, 1, 1));
  Sm().eFaceDir = ePlayerFaceDir::right;
  // A fall sub-act: the skeleton follows, the character does not move.
  rm->bApplyMotion = false;
  const V3 p0 = Comp()->GetPos();
  // Frame 50 is one second, so the root stands at 2 and the skeleton at -2.
  rm->UpdateFrame("lunge", 50);
  EXPECT_EQ(Comp()->GetPos(), p0);
  EXPECT_NEAR(skel->localPosition().z, -2, 1e-5f);
  // A clip without curves: logged once per change, nothing moves.
  rm->bApplyMotion = true;
  rm->UpdateFrame("nope", 0);
  rm->UpdateFrame("nope", 10);
  EXPECT_EQ(rm->mCurCurveClust, nullptr);
  EXPECT_EQ(Comp()->GetPos(), p0);
}

TEST(RootMotionClust, LoopingClustersWrapAndAlwaysEnd) {
  struct Case {
    const char* what;
    bool loop;
    float maxTime, frame, t;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Time is frame / 50, folded into the loop length: 60 gives 1.2 s and wraps to 0.2, -10 gives
  // -0.2 and wraps to 0.8. A length of zero or less, or an infinite frame, has no remainder to
  // fold to and must end at 0 without looping forever.
  const Case cases[] = {
      {"frame 60 of a 1 s loop", true, 1, 60, 0.2f},
      {"a negative frame wraps up", true, 1, -10, 0.8f},
      {"not looping: plain time", false, 1, 60, 1.2f},
      {"a loop of length 0 holds at its start", true, 0, 1e30f, 0},
      {"a loop of negative length holds at its start", true, -1, 60, 0},
      {"an infinite frame holds at the start", true, 1, inf, 0},
  };
  for (const Case& c : cases) {
    PlayerRootMotionCurveClust cl;
    cl.bLoop = c.loop;
    cl.fMaxTime = c.maxTime;
    EXPECT_NEAR(cl.TimeOfFrame(c.frame), c.t, 1e-5f) << c.what;
  }
}

TEST(RootMotionClust, DamagedTemplateCurvesGiveSortedFiniteCurves) {
  const std::string valid = R"([{"name": "lunge", "fMaxTime": 1.5, "bLoop": true,
      "cvMY": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1.5, 0, 0, 0]], "cvMZ": [[0, 0, 2, 2], [1.5, 3, 2, 2]],
      "cvSX": [[0, 0.1, 0, 0]]}, {"name": "run", "cvMZ": [[0, 0, 4, 4], [1, 4, 4, 4]]}])";
  // A fixed seed gives the same sequence of documents on each run, and the failing one is printed
  // with its assertion.
  std::mt19937 rng(0x7114E);
  for (int i = 0; i < 2000; ++i) {
    const std::string doc = testsupport::Mutate(valid, rng);
    // Parsed without exceptions: text that is no longer JSON comes back as discarded and is
    // skipped, so what remains is valid JSON with damaged contents.
    const auto j = nlohmann::json::parse(doc, nullptr, false);
    if (j.is_discarded()) continue;
    const auto clusters = engine::fields::Read<std::vector<PlayerRootMotionCurveClust>>(j, engine::ObjectLookup());
    for (const PlayerRootMotionCurveClust& c : clusters) {
      for (const engine::AnimationCurve* cv : {&c.cvMX, &c.cvMY, &c.cvMZ, &c.cvSX, &c.cvSY, &c.cvSZ}) {
        // Strictly rising, so two keys at the same time are not allowed either; a segment of
        // length 0 would leave Evaluate nothing to divide by.
        for (int k = 1; k < cv->length(); ++k) ASSERT_LT(cv->keys()[k - 1].time, cv->keys()[k].time) << doc;
      }
      const float t = c.TimeOfFrame(60);
      ASSERT_FALSE(std::isnan(t)) << doc;
      if (c.bLoop) {
        // Zero is allowed apart from the range, because a loop whose length was damaged to zero or
        // below holds at its start.
        ASSERT_TRUE(t >= 0 && (t < c.fMaxTime || t == 0)) << doc;
      }
    }
  }
}

TEST(RootMotionClust, TemplateCurvesReadTheirKeysAndSkipBrokenOnes) {
  const auto j = nlohmann::json::parse(R"({"name": "lunge", "fMaxTime": 2, "bLoop": true,
      "cvMZ": [[0, 0, 2, 2], [2, 4, 2, 2], ["x", 1], [1]], "cvSY": "bad"})");
  // Two of the four cvMZ entries lack usable numbers and are left out one by one; the good ones
  // stay. They run from 0 to 4 in 2 s with slope 2 at both ends, a straight line that gives 1 at
  // 0.5 s.
  const PlayerRootMotionCurveClust c = PlayerRootMotionCurveClust::FromJson(j);
  EXPECT_EQ(c.name, "lunge");
  EXPECT_TRUE(c.bLoop);
  EXPECT_EQ(c.fMaxTime, 2);
  EXPECT_EQ(c.cvMZ.length(), 2);
  EXPECT_NEAR(c.cvMZ.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_EQ(c.cvSY.length(), 0);
  // An array where an object is expected gives a default cluster, not an exception.
  EXPECT_EQ(PlayerRootMotionCurveClust::FromJson(nlohmann::json::array()).name, "");
}

}  // namespace
}  // namespace clienttest
