// The character state machine in the running client: acts shipped in the real enciphered act
// bundle, states entered by act parameter, death on zero HP through the act group's script,
// the knock-down chain, input-driven moves, and moves stopped short of an enemy in a fight.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/RoleBase.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerState.h"
#include "core/ClientSettings.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"
#include "scene/GroundSlopeCalc.h"
#include "script/ScriptMgr.h"
#include "actor/CharacterTestSupport.h"

namespace clienttest {
namespace {

using namespace itemtest;

// Group 3 has every act the chains need; a knocked-down character lies long enough to be seen.
constexpr const char* kGroup3 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
  <Anm id="120"><SubAct TimeRange="0,10" AnmClip="pose" /></Anm>
  <Anm id="1205"><SubAct TimeRange="0,10" AnmClip="pose5" /></Anm>
  <Anm id="130"><SubAct TimeRange="0,1000" AnmClip="lie" /></Anm>
  <Anm id="140"><SubAct TimeRange="0,1000" AnmClip="up" /></Anm>
  <Anm id="210"><SubAct TimeRange="0,1000" AnmClip="rush" /><CheckPlayerCollide TimeRange="0,1000" Width="1" Margin="0.5" /></Anm>
  <Anm id="310"><SubAct TimeRange="0,10" AnmClip="fly" /></Anm>
  <Anm id="330"><SubAct TimeRange="0,1000" AnmClip="dead0" /></Anm>
  <Anm id="331"><SubAct TimeRange="0,1000" AnmClip="dead" /></Anm>
</AnmType>)";
// No groundlie and no dead act; a short born act.
constexpr const char* kGroup4 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="150"><SubAct TimeRange="0,10" AnmClip="born" /></Anm>
  <Anm id="140"><SubAct TimeRange="0,1000" AnmClip="up" /></Anm>
  <Anm id="310"><SubAct TimeRange="0,10" AnmClip="fly" /></Anm>
</AnmType>)";
// Nothing to lie or stand up in.
constexpr const char* kGroup5 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="310"><SubAct TimeRange="0,10" AnmClip="fly" /></Anm>
</AnmType>)";

// Short acts (10 frames) for what follows an act's end; the acts followed into last long.
constexpr const char* kGroup6 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="105"><SubAct TimeRange="0,10" AnmClip="stand5" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
  <Anm id="120"><SubAct TimeRange="0,10" AnmClip="pose" /></Anm>
  <Anm id="160"><SubAct TimeRange="0,10" AnmClip="win" /></Anm>
  <Anm id="170"><SubAct TimeRange="0,10" AnmClip="reborn" /></Anm>
  <Anm id="200"><SubAct TimeRange="0,10" AnmClip="atk" /></Anm>
  <Anm id="300"><SubAct TimeRange="0,10" AnmClip="back" /></Anm>
  <Anm id="331"><SubAct TimeRange="0,10" AnmClip="dead" /></Anm>
  <Anm id="390"><SubAct TimeRange="0,10" AnmClip="deadlie" /></Anm>
</AnmType>)";

// The act timeline runs 1.25 act frames in a step of this length at time scale 1, so a 10-frame
// act needs eight advancing steps. The step counts in the tests below rest on that.
constexpr float kLogicStep = 0.025f;  // 40 Hz

// Boots the client with the four act groups above on disk and gives the tests a hero standing in a
// town. The tests then pick a group through nActType, set a state and count logic steps. Joystick,
// act groups, asset list and slope are process-wide, so what a test sets there has to be undone in
// TearDown.
class StateMachineTest : public ClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kGroup3}, {"4", kGroup4}, {"5", kGroup5}, {"6", kGroup6}});
    ClientTest::SetUp();
    // The map outlives a test, and the base set-up does not reset it. Clearing it before the load
    // leaves the shipped bundle as the source of the groups the tests see.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
  }
  void TearDown() override {
    // Tests point this at a Joystick5 on their own stack. That object is gone once the test body
    // returns, so the pointer has to be dropped before anything reads input again.
    SceneInput::Instance().mCurJoystick = nullptr;
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    GroundSlopeCalc::Instance().Init({}, {});
    ClientTest::TearDown();
  }

  // Logs in, delivers the class table and the hero, then changes to the town and waits for a
  // running state machine. On return Comp() and Sm() can be used, the hero has act group 3, and
  // some state has been entered.
  void EnterTownAsHero() {
    LoginOnly();
    const Config::RoleBase classes = chartest::ClassTable(3);
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(410, classes, 0);
    // Goes out ahead of the role, so the class table arrives before the hero that belongs to one
    // of its classes.
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role& r = *cur.mutable_role();
    r = chartest::HeroRole(kHero);
    r.mutable_pos()->set_x(3);
    r.mutable_pos()->set_y(0);
    r.mutable_pos()->set_z(2);
    Send("Msg.SetCurrentRole.Res", cur);
    // Sending does not wait for the client. This barrier makes sure both messages have been
    // handled before me() is looked at.
    Sync();
    ASSERT_NE(me(), nullptr);
    engine::GameObject* root = eng->CreateGameObject("PlayerRoot");
    // Kept across loads because the scene change that follows would otherwise destroy the root
    // together with the old scene.
    eng->DontDestroyOnLoad(root);
    ChangeScene(100, 9001);
    ASSERT_EQ(ModeName(), "Lobby");
    // The component appears some frames after the mode does. State 0 counts as no state entered
    // yet, so a component that merely exists is not enough.
    ASSERT_TRUE(PumpUntil([&] { return Comp() && Comp()->bStarted && Comp()->mStateMgr->GetCurState() != 0; }));
  }

  // Looks the component up by object name on each call instead of caching it, because a rebuild
  // puts a new component in place of the old one. Returns null while there is no PlayerSelf
  // object.
  PlayerMain* Comp() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  // Needs a live component: Comp() is dereferenced unchecked. Call it afresh after a rebuild or a
  // scene change, since a reference kept from before belongs to the old machine.
  PlayerStateMgr& Sm() const { return *Comp()->mStateMgr; }
  void LogicSteps(int n) { Frames(n, kLogicStep); }
};

// Statics of the machine: quantising, the square mapping and the peer-input fault.
TEST(StateMachineMath, SegmentsRoundHalvesToEven) {
  // Eight segments make steps of 0.125. For example 0.3 * 8 = 2.4 rounds to 2 and gives 0.25,
  // while 0.3125 * 8 = 2.5 is a half and goes to the even 2, again 0.25; 0.1875 * 8 = 1.5 goes up
  // to 2.
  ClientSettings::nJoyStickSegments = 8;
  // 0.1875 and -0.1875 are odd halves; 1e7 is past the float's fraction bits once scaled.
  const std::pair<float, float> cases[] = {{0.3f, 0.25f},   {0.3125f, 0.25f},  {-0.7f, -0.75f}, {0, 0},       {0.9375f, 1},
                                           {-0.0625f, 0},   {0.1875f, 0.25f},  {-0.1875f, -0.25f}, {1e7f, 1e7f}, {-1e7f, -1e7f}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(PlayerStateMgr::_SegmentedInputFloat(in), out) << in;
}

TEST(StateMachineMath, DirectionsMapOntoTheSquareAndBadOnesAreRefused) {
  ClientSettings::nJoyStickSegments = 8;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float x, z;
    bool ok;
    float mx, mz;
  };
  // The larger component is stretched to 1 and the other follows in proportion, then is quantised.
  // At 30 degrees 0.5 / 0.866 = 0.577, times 8 is 4.62, which rounds to 5 and gives 0.625. The
  // length of the input drops out, so 1/256 along x counts as a full push.
  const Case cases[] = {
      {"joystick right", 1, 0, true, 1, 0},
      {"keyboard depth", 0, 1, true, 0, 1},
      {"keyboard down-left", -1, -1, true, -1, -1},
      {"a non-unit diagonal is normalised first", 0.5f, 0.5f, true, 1, 1},
      {"peer fixed point 1/256 along x", 1.0f / 256, 0, true, 1, 0},
      {"peer fixed point along -z", 0, -3.0f / 256, true, 0, -1},
      {"30 degrees", 0.866f, 0.5f, true, 1, 0.625f},
      {"zero would divide by zero", 0, 0, false, 0, 0},
      {"negative zero", -0.0f, -0.0f, false, 0, 0},
      {"not a number", nan, 0, false, 0, 0},
      {"infinite", inf, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 7 is not an expected result in any row. A refused direction must therefore write zeros to
    // both outputs, not just leave them alone.
    float mx = 7, mz = 7;
    EXPECT_EQ(PlayerStateMgr::ConvertDirToSpeedMul(c.x, c.z, mx, mz), c.ok);
    EXPECT_FLOAT_EQ(mx, c.mx);
    EXPECT_FLOAT_EQ(mz, c.mz);
  }
}

// The rows run on one state machine and build on each other: the two refusals in rows three and
// four expect state 12 with act 1205, which row two entered. Reordering the rows changes what they
// must expect.
TEST_F(StateMachineTest, ActParametersNameTheirStatesAndRefusalsLeaveTheCurrentOne) {
  EnterTownAsHero();
  ASSERT_EQ(Sm().nActType, 3);
  struct Case {
    const char* what;
    // Held as a function so that the call happens inside the loop, after the row before it has
    // been checked, and not while the table is being built.
    std::function<bool()> set;
    bool ok;
    int state, act;
    bool passive;
  };
  // Below 1000 the state is the parameter divided by 10, so 331 gives 33 and 99 gives 9; from 1000
  // up it is divided by 100, so 1205 gives 12. A false result does not always mean that nothing
  // changed: types 34 and 20 return false and still replace the state, leaving act parameter 0.
  const Case cases[] = {
      {"331 is dead", [&] { return Sm().SetStateByParam(331); }, true, 33, 331, true},
      {"from 1000 up the state is p/100", [&] { return Sm().SetStateByParam(1205); }, true, 12, 1205, false},
      {"99 names the empty slot 9", [&] { return Sm().SetStateByParam(99); }, false, 12, 1205, false},
      {"outside the slots", [&] { return Sm().SetStateByType(40); }, false, 12, 1205, false},
      {"slot 34 reports hurtfly", [&] { return Sm().SetStateByType(34); }, false, 31, 0, true},
      {"an act the group lacks leaves the state without an act", [&] { return Sm().SetStateByType(20); }, false, 20, 0, false},
      {"a known act by type and parameter", [&] { return Sm().SetStateByTypeParam(31, 310); }, true, 31, 310, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.set(), c.ok);
    EXPECT_EQ(Sm().GetCurState(), c.state);
    EXPECT_EQ(Sm().GetCurActParam(), c.act);
    EXPECT_EQ(PlayerStateMgr::IsPassiveState(Sm().GetCurState()), c.passive);
  }
  EXPECT_TRUE(Sm().HasStateForParam(1205));
  // State 15 does exist and is entered with group 4 in another test. The answer is false here
  // because group 3 has no act 150.
  EXPECT_FALSE(Sm().HasStateForParam(150));
}

// Group 3 has act 331, so the hero dies in state 33. Group 4 has no dead act, so the same zero HP
// sends it into state 31 with act 310.
TEST_F(StateMachineTest, ZeroHpDiesOrFliesWhenDeadIsRefused) {
  EnterTownAsHero();
  // Gives both groups a handler that records its group in a global list. An empty list at the end
  // then shows that the handlers were not called, rather than that there were none.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "hpzero = {} for _, g in ipairs({3, 4}) do _G['Act' .. g] = { OnHPZero = function(p) hpzero[#hpzero + 1] = g end } end"));
  struct Case {
    int group;
    int state, act;
  };
  for (const Case c : {Case{3, 33, 331}, Case{4, 31, 310}}) {
    SCOPED_TRACE(c.group);
    ASSERT_TRUE(Sm().SetStateByType(10));
    Sm().nActType = c.group;
    // Setting the HP does not switch the state by itself here; the check comes after one logic
    // step, in which the machine reacts to it.
    Comp()->mPlayerAttr->SetHP(0);
    LogicSteps(1);
    EXPECT_EQ(Sm().GetCurState(), c.state);
    EXPECT_EQ(Sm().GetCurActParam(), c.act);
    // Brings the hero back to life before the next row puts it into stand again.
    Comp()->mPlayerAttr->SetHP(100);
  }
  lua::LuaValue n;
  ScriptMgr::Instance().ScriptDoString("return #hpzero", &n);
  EXPECT_EQ(n.ToString(), "0") << "the town has no death to handle: no act group script";
}

// Where the flight ends depends on which acts the group has: 130 is tried first, then 140, then
// stand. Zero HP takes precedence over these and leads to state 33 with act 330, not the 331 of an
// ordinary death.
TEST_F(StateMachineTest, AKnockedDownCharacterLiesStandsUpOrDiesWhenItsFlightEnds) {
  EnterTownAsHero();
  struct Case {
    const char* what;
    int group;
    float hp;
    int state, act;
  };
  const Case cases[] = {
      {"groundlie", 3, 100, 13, 130},
      {"without groundlie: standup", 4, 100, 14, 140},
      {"without either: stand", 5, 100, 10, 100},
      {"at zero HP: dead with the landing act", 3, 0, 33, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Comp()->mPlayerAttr->SetHP(100);
    Sm().nActType = c.group;
    ASSERT_TRUE(Sm().SetStateByTypeParam(31, 310));
    // Set after the flight has begun, so the zero-HP row tests a character that runs out of HP in
    // the air. It must keep flying until the act is over.
    Comp()->mPlayerAttr->SetHP(c.hp);
    // 10 act frames at 1.25 per step, and the first step after a start advances nothing.
    LogicSteps(8);
    // Eight steps advance seven times, 7 * 1.25 = 8.75 frames, which is short of 10. The ninth
    // step reaches 10, and the tenth leaves one step of slack.
    EXPECT_EQ(Sm().GetCurState(), 31) << "still flying";
    LogicSteps(2);
    EXPECT_EQ(Sm().GetCurState(), c.state);
    EXPECT_EQ(Sm().GetCurActParam(), c.act);
  }
}

// A rebuild hands the old component's states to the new state machine: the same objects, each
// back to a new state's values (owner, act, frames, time scale, hit history), and the new
// machine starts as a new one does.
TEST_F(StateMachineTest, ARebuildTakesTheOldStatesBackAsNewOnes) {
  EnterTownAsHero();
  ASSERT_TRUE(Sm().SetStateByParam(210));
  PlayerState* rush = Sm().curState;
  ASSERT_EQ(rush->eState, 21);
  // This and the next lines move the state away from a new state's values in speed, frame and hit
  // history, so that the checks after the rebuild have something to find reset.
  rush->mTimeLine->SetStateTimeScale(2);
  LogicSteps(4);
  rush->mTimeLine->lstHitHist.push_back({9, 3});
  ASSERT_GT(rush->mTimeLine->fCurFrame, 0);
  // Plain pointers, used to compare identity after the rebuild. Slots without a state are recorded
  // as null and must still be null afterwards.
  std::array<PlayerState*, ePlayerState::state_max> was{};
  for (size_t i = 0; i < was.size(); ++i) was[i] = Sm().arStateList[i].get();
  // The id is kept instead of the pointer because the rebuild replaces the component.
  const int oldComp = Comp()->GetInstanceID();

  me()->Build();
  ASSERT_NE(Comp()->GetInstanceID(), oldComp);
  EXPECT_EQ(Sm().GetCurState(), ePlayerState::stand);
  for (size_t i = 0; i < was.size(); ++i) {
    SCOPED_TRACE(i);
    PlayerState* st = Sm().arStateList[i].get();
    EXPECT_EQ(st, was[i]) << "no state is made anew";
    if (!st) continue;
    EXPECT_EQ(st->mOwner, &Sm());
    EXPECT_EQ(st->m_Player, Comp());
    // The new machine has already entered stand, so that state has an act and may have advanced;
    // the checks for an unused timeline do not apply to it.
    if (st == Sm().curState) continue;
    const PlayerActTimeLine& tl = *st->mTimeLine;
    EXPECT_EQ(tl.GetActConf(), nullptr);
    EXPECT_EQ(tl.fCurFrame, 0);
    EXPECT_EQ(tl.m_fStateTimeScale, 1);
    EXPECT_TRUE(tl.lstHitHist.empty());
  }
  ASSERT_TRUE(Sm().SetStateByParam(210));
  LogicSteps(3);
  // Three steps advance twice: 2 * 1.25 = 2.5. Had the old time scale of 2 survived, the frame
  // would be 5. The pointer taken before the rebuild may still be used because the new machine
  // took over the same object.
  EXPECT_FLOAT_EQ(rush->mTimeLine->fCurFrame, 2.5f) << "the act plays at the new state's speed";
}

// Each row enters a 10-frame act of group 6 and checks the state just before and just after its
// end. Input matters for the skill and hurtback rows, where it turns the following stand into a
// move.
TEST_F(StateMachineTest, WhatFollowsAnActsEndDependsOnTheStateAndTheInput) {
  EnterTownAsHero();
  Joystick5 js;
  SceneInput::Instance().mCurJoystick = &js;
  Sm().nActType = 6;
  struct Case {
    const char* what;
    int act;
    bool input;
    int state, next;
  };
  const Case cases[] = {
      {"stand idles into pose", 105, false, 10, 12},
      {"pose returns to stand", 120, false, 12, 10},
      {"a skill without input stands", 200, false, 20, 10},
      {"a skill with input moves", 200, true, 20, 11},
      {"hurtback without input stands", 300, false, 30, 10},
      {"hurtback with input moves", 300, true, 30, 11},
      {"win stands", 160, false, 16, 10},
      {"reborn stands", 170, false, 17, 10},
      {"dead lies dead", 331, false, 33, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Centres the stick before the act is entered, so that input left from the row before does not
    // count; the row's own input is applied afterwards.
    js.vCurPos = {0, 0};
    ASSERT_TRUE(Sm().SetStateByParam(c.act));
    js.vCurPos = c.input ? engine::Vector2{1, 0} : engine::Vector2{0, 0};
    // 8.75 of the 10 frames have passed after these steps, and the single step below reaches
    // exactly 10. A change of step length or act speed shifts this boundary.
    LogicSteps(8);
    EXPECT_EQ(Sm().GetCurState(), c.state) << "not over yet";
    LogicSteps(1);
    EXPECT_EQ(Sm().GetCurState(), c.next);
  }
  // Nothing follows deadlie, however often its act ends.
  LogicSteps(40);
  // Forty steps advance 39 times, 48.75 frames, more than four lengths of the 10-frame act 390.
  // The check relies on the last row having ended in state 39.
  EXPECT_EQ(Sm().GetCurState(), 39);
}

TEST_F(StateMachineTest, BeingBornMarksTheCharacterAndNudgesItUntilItStands) {
  EnterTownAsHero();
  // Group 4 is the one with a born act; group 3, which the hero starts with, has no act 150.
  Sm().nActType = 4;
  PlayerMain* c = Comp();
  ASSERT_TRUE(Sm().SetStateByType(15));
  EXPECT_EQ(c->eInSceneState, ePlayerInSceneState::born);
  const float z0 = c->GetPos().z;
  LogicSteps(1);
  // The nudge is 0.00001 and the tolerance a tenth of it, so a missing nudge fails here and one
  // that is not taken back fails in the next check.
  EXPECT_NEAR(c->GetPos().z, z0 - 0.00001f, 1e-6);
  LogicSteps(1);
  EXPECT_NEAR(c->GetPos().z, z0, 1e-6) << "back again";
  // With the two steps above this makes nine, the step at which the 10-frame act ends.
  LogicSteps(7);
  EXPECT_EQ(Sm().GetCurState(), 10);
  EXPECT_EQ(c->eInSceneState, ePlayerInSceneState::normal);
  // Left early, born still hands the character back to the scene.
  ASSERT_TRUE(Sm().SetStateByType(15));
  ASSERT_TRUE(Sm().SetStateByType(10));
  EXPECT_EQ(c->eInSceneState, ePlayerInSceneState::normal);
}

TEST_F(StateMachineTest, KnockDownsArePulledOutOfTheSlopeAndStartsSnapToIt) {
  EnterTownAsHero();
  // Height 2 at depth 0 rising to 4 at depth 10.
  GroundSlopeCalc::Instance().Init({0, 2, 0}, {0, 4, 10});
  PlayerMain* c = Comp();
  c->transform()->SetPosition({3, 0, 5});
  ASSERT_TRUE(Sm().SetStateByTypeParam(31, 310));
  // Depth 5 is halfway between heights 2 and 4, so the ground is at 3 and the character at height
  // 0 was below it.
  EXPECT_FLOAT_EQ(c->GetPos().y, 3) << "lifted by the state machine's move";
  c->transform()->SetPosition({3, 9, 5});
  ASSERT_TRUE(Sm().SetStateByTypeParam(31, 310));
  EXPECT_FLOAT_EQ(c->GetPos().y, 9) << "above the ground nothing is pulled";
  c->transform()->SetPosition({3, 9, 10});
  // Unlike a knock-down, a start also pulls the character down: from 9 to the ground height of 4
  // at depth 10.
  Sm().Start(10);
  EXPECT_FLOAT_EQ(c->GetPos().y, 4);
  EXPECT_EQ(Sm().GetCurState(), 10);
}

TEST_F(StateMachineTest, TheJoystickWalksAtMoveSpeedAndReleasingItStands) {
  EnterTownAsHero();
  Joystick5 js;
  js.vCurPos = {1, 0};
  SceneInput::Instance().mCurJoystick = &js;
  PlayerMain* c = Comp();
  ASSERT_FLOAT_EQ(c->mPlayerAttr->GetMoveSpeed(), 5);
  // Turned away from the input first, so that facing right later proves the move has turned the
  // character.
  Sm().SetFaceDir(ePlayerFaceDir::left);
  LogicSteps(1);
  EXPECT_EQ(Sm().GetCurState(), 11) << "stand hands over to move";
  // Read after the step that switched to move, so the distance below covers exactly one step spent
  // in that state: 5 * 0.025 = 0.125.
  const engine::Vector3 before = c->GetPos();
  LogicSteps(1);
  const engine::Vector3 after = c->GetPos();
  EXPECT_NEAR(after.x - before.x, 5 * kLogicStep, 1e-5);
  EXPECT_NEAR(after.z - before.z, 0, 1e-6);
  EXPECT_EQ(Sm().eFaceDir, ePlayerFaceDir::right) << "turned toward the input";
  js.vCurPos = {0, 0};
  LogicSteps(1);
  EXPECT_EQ(Sm().GetCurState(), 10);
  // The step that sees the stick released must switch to stand without moving the character any
  // further.
  EXPECT_NEAR(c->GetPos().x, after.x, 1e-6);
}

TEST_F(StateMachineTest, InAFightAMoveStopsShortOfAnEnemyInsideACollideWindow) {
  EnterTownAsHero();
  ChangeScene(122, 122);
  ASSERT_EQ(ModeName(), "Battle_PVE");
  // The scene change brings a new wait: the fight's component has to be started and in a state
  // before its position or team is used.
  ASSERT_TRUE(PumpUntil([&] { return Comp() && Comp()->bStarted && Sm().GetCurState() != 0; }));
  EXPECT_EQ(Sm().GetCurState(), 10) << "a group without a born act stands at once";
  EXPECT_EQ(Comp()->eInSceneState, ePlayerInSceneState::normal);
  me()->SetPlayerTeam(1);
  const engine::Vector3 at = Comp()->GetPos();
  Msg::SyncRoles::Res res;
  Def::Role* foe = res.add_role();
  foe->set_id(77);
  foe->set_name("Foe");
  foe->set_cls(101);
  foe->mutable_pos()->set_x(at.x + 1);
  foe->mutable_pos()->set_y(at.y);
  foe->mutable_pos()->set_z(at.z);
  // A single-player fight spawns nobody from a role sync: the foe joins the roster itself.
  ASSERT_NE(client().mPlayerManager->Spawn(res.role(0), client().curGameMode()), nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    Player* p = client().mPlayerManager->GetPlayer(77);
    return p && p->PlayerComponent() && p->PlayerComponent()->bStarted;
  }));
  Player* foePl = client().mPlayerManager->GetPlayer(77);
  foePl->SetPlayerTeam(2);
  // Places the foe exactly 1 from the hero, whatever frames have run since it was spawned; the
  // distances in the table depend on it.
  foePl->PlayerComponent()->transform()->SetPosition({at.x + 1, at.y, at.z});

  struct Case {
    const char* what;
    int act;
    float dx, moved;
  };
  // In the first row the hero wants to go 2 but has 0.5 free before the foe, and gets 0.75 * 0.5 =
  // 0.375. Act 210 has a collide window over its whole length, while act 100 has none and lets the
  // full 2 through.
  const Case cases[] = {
      {"toward the enemy: 0.75 of the free 0.5", 210, 2.0f, 0.375f},
      {"away from it", 210, -2.0f, -2.0f},
      {"too small to test", 210, 0.0005f, 0.0005f},
      {"outside a collide window", 100, 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from the same spot, since the move before it has shifted the hero.
    // DeltaMove acts at once, so no logic step is run that could add movement of its own.
    Comp()->transform()->SetPosition(at);
    Sm().SetStateByParam(c.act);
    Sm().DeltaMove({c.dx, 0, 0});
    EXPECT_NEAR(Comp()->GetPos().x - at.x, c.moved, 1e-5);
  }
  // Repeats the first row's move with the foe on the hero's team. The full 2 now goes through,
  // past the foe standing at 1.
  foePl->SetPlayerTeam(1);
  Comp()->transform()->SetPosition(at);
  Sm().SetStateByParam(210);
  Sm().DeltaMove({2, 0, 0});
  EXPECT_NEAR(Comp()->GetPos().x - at.x, 2, 1e-5) << "a team mate never blocks";
}

}  // namespace
}  // namespace clienttest
