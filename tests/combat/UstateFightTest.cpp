// Ustates on characters of a running PVE fight of the real client: every character gets its
// manager from the character's own parts, steps it in its logic frame and folds it into its
// battle attributes. Stacking, HP over time, the folds, the fight scripts "Ustate<id>.*" on
// the real script host, the ending rules, lists that change while they are walked, auras and
// the movement and HP logics.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/act/PlayerGrab.h"
#include "actor/act/PlayerInput.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "combat/UstateConfig.h"
#include "combat/UstateLogic.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/CharacterController.h"
#include "scene/CamSlowMotionMgr.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using V3 = engine::Vector3;

// Ustate ids of the fixture text, by what they do.
constexpr const char* kUstates = R"(
  <Ustate id="5" MaxOverlap="3"><Logic type="AC" ValueConst="10" ValueOverlap="5" />
    <ScriptCall callstart="OnStart" callend="OnEnd" callbehit="OnHit"><Delay time="1" call="Later" />
      <Delay time="0" call="Never" /></ScriptCall></Ustate>
  <Ustate id="6"><Logic type="HPOT" ValueConst="10" /></Ustate>
  <Ustate id="7" MaxOverlap="3"><UIDisplay name="Atk +#V#, again #V#" /><Logic type="ACRatio" ValueConst="0.1" ValueOverlap="0.05" /></Ustate>
  <Ustate id="8"><Logic type="DRatioSelf" ValueConst="0.2" /></Ustate>
  <Ustate id="9"><Logic type="DRatioSelf" ValueConst="0.2" /></Ustate>
  <Ustate id="10"><Logic type="ACRatio" ValueConst="0.2" /></Ustate>
  <Ustate id="11"><Logic type="ACRatio" ValueConst="-0.5" /></Ustate>
  <Ustate id="12"><Logic type="HP" ValueConst="1" /></Ustate>
  <Ustate id="13"><Logic type="HPClamp"><Params Min="1" /></Logic></Ustate>
  <Ustate id="14"><Logic type="HPClamp"><Params Min="300" Max="0" /></Logic></Ustate>
  <Ustate id="15"><Logic type="Stun" /><ModelEffect name="frozen" /></Ustate>
  <Ustate id="16"><Logic type="ConstrainXZ" ValueConst="1" /></Ustate>
  <Ustate id="17"><Logic type="Inv" /><ModelEffect name="gold" /><StopCondition BeHit="1" /></Ustate>
  <Ustate id="18"><Logic type="Bati" /><StopCondition StateChange="1" /><ScriptCall callend="OnEnd" /></Ustate>
  <Ustate id="19"><Logic type="NoHitBack" /><StopCondition StateChange="1" /><ScriptCall callend="OnEnd" /></Ustate>
  <Ustate id="20"><Logic type="HideBody" /><StopCondition Passive="1" /></Ustate>
  <Ustate id="21"><Logic type="DC" ValueConst="5" /></Ustate>
  <Ustate id="22"><Logic type="DC" ValueConst="7" /></Ustate>
  <Ustate id="23"><Logic type="MovSC" ValueConst="1" /><ScriptCall callstart="OnStart" /></Ustate>
  <Ustate id="24"><Logic type="CDC" ValueConst="0.1" /><ScriptCall><Delay time="0.1" call="Later" /></ScriptCall></Ustate>
  <Ustate id="25"><Logic type="CRIR" ValueConst="0.1" /></Ustate>
  <Ustate id="26"><Logic type="DESR" ValueConst="0.1" /></Ustate>
  <Ustate id="27"><Logic type="HPMax" ValueConst="500" /></Ustate>
  <Ustate id="81"><Logic type="DC" ValueConst="5" /><ScriptCall callend="OnEnd" /></Ustate>
  <Ustate id="82"><Logic type="DC" ValueConst="7" /></Ustate>
  <Ustate id="83"><Logic type="MovSC" ValueConst="1" /><ScriptCall callstart="OnStart" /></Ustate>
  <Ustate id="84"><Logic type="CDC" ValueConst="0.1" /><ScriptCall><Delay time="0.1" call="Later" /></ScriptCall></Ustate>
  <Ustate id="85"><Logic type="CRIR" ValueConst="0.1" /></Ustate>
  <Ustate id="86"><Logic type="DESR" ValueConst="0.1" /></Ustate>
  <Ustate id="28"><Logic type="AC" /><ScriptCall callbehit="OnHit" callend="OnEnd" /></Ustate>
  <Ustate id="29"><Logic type="AC" /><ScriptCall callstart="OnStart" /></Ustate>
  <Ustate id="33"><Logic type="Grab" /></Ustate>
  <Ustate id="34"><Logic type="HPFSkillOT" ValueConst="-0.1" /></Ustate>
  <Ustate id="35"><Logic type="HPRatioOT" ValueConst="0.01" /></Ustate>
  <Ustate id="63" MaxOverlap="5"><Logic type="HPOT" ValueConst="-100" /></Ustate>
  <Ustate id="64"><Logic type="AC" /><ScriptCall behitmodifier="OnMod" /></Ustate>
  <Ustate id="65"><ScriptCall behitmodifier="OnMod" /></Ustate>
  <Ustate id="66"><Logic type="DC" /><ScriptCall behitmodifier="OnMod" /></Ustate>
  <Ustate id="36"><Aurora Ustate="31" Str="0.5" Dur="4" Interval="0.1" Radius="2" Target="Enemy" /></Ustate>
  <Ustate id="37"><Aurora Ustate="31" Str="0.5" Dur="4" Interval="0.1" Radius="2" Target="Ally" /></Ustate>
  <Ustate id="38"><Aurora Ustate="31" Str="0.5" Dur="4" Interval="0.1" Radius="2" Target="AllyNoSelf" /></Ustate>
  <Ustate id="39"><Aurora Ustate="31" Str="0.5" Dur="4" Interval="0.1" Radius="3" Target="All" /></Ustate>
  <Ustate id="47"><Aurora Ustate="31" Str="0.5" Dur="4" Interval="0.1" Radius="2" Target="AllNoSelf" /></Ustate>
  <Ustate id="48"><Aurora Ustate="31" Str="0.5" Dur="4" Interval="0.1" Radius="0" Target="All" /></Ustate>
  <Ustate id="30"><Logic type="Bati" /><Aurora Ustate="31" Str="0.5" Dur="4" Radius="1" Target="Ally" /></Ustate>
  <Ustate id="31"><Logic type="DRatio" ValueConst="0.1" /></Ustate>
  <Ustate id="32"><Logic type="ActSC" ValueConst="-0.5" /></Ustate>
  <Ustate id="40"><UIDisplay headtext="A" /><Logic type="AC" /></Ustate>
  <Ustate id="41"><UIDisplay headtext="B" /><Logic type="AC" /></Ustate>
  <Ustate id="42"><Logic type="AC" /></Ustate>
  <Ustate id="43"><UIDisplay headtext="E" /><Logic type="AC" /></Ustate>
  <Ustate id="44"><UIDisplay headtext="C" /><Logic type="AC" /></Ustate>
  <Ustate id="45"><UIDisplay headtext="D" /><Logic type="AC" /></Ustate>
  <Ustate id="46"><UIDisplay headtext="X" /></Ustate>
  <Ustate id="50"><Logic type="NoSuchKey" /><UIDisplay name="gone #V#" /></Ustate>
  <Ustate id="51"><Logic type="LocIA" /></Ustate>
  <Ustate id="52"><Logic type="TargetIgnore" /></Ustate>
)";

// Records the fight-script calls of the ustates in one text, "<id>:<name><stack>;".
constexpr const char* kScripts = R"(
  trace = ""
  local function rec(name) return function(u) trace = trace .. u.mConfig.nID .. ":" .. name .. u.mStartParam.nOverlap .. ";" end end
  Ustate5 = { OnStart = rec("start"), OnEnd = rec("end"), OnHit = rec("hit"), Later = rec("later"), Never = rec("never") }
  Ustate18 = { OnEnd = rec("end") }
  Ustate19 = { OnEnd = rec("end") }
)";

class UstateFightTest : public ClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir());
    ClientTest::SetUp();
    ConfigMgr::Instance().SetConfigText("Ustate", std::string("<UstateList>") + kUstates + "</UstateList>");
    UstateConfigMgr::s_Instance.reset();
  }
  void TearDown() override {
    for (auto& o : others) o.comp->mOwner = nullptr;
    others.clear();
    UstateLogic::fnShowHeal = nullptr;
    UstateLogic::fnShowHitNumOnly = nullptr;
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    ClientSettings::RestoreDefaults();
    CamSlowMotionMgr::Instance().Reset();  // a hero dead in the fight fails the level slowly
    ClientTest::TearDown();
  }

  // The hero in a PVE fight with 1000 of 1000 HP, attack 100 and defence 50.
  void EnterFight() {
    // The host keeps a function it found, so the death handling goes through a global that
    // each test may set.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("onzero = nil"));
    LoginAsHero();
    ChangeScene(122, 9001);
    ASSERT_NE(Battle::Cur(), nullptr);
    // The fight waits for a scene this test does not ship: it steps its roster but builds no
    // character, so the test builds the hero.
    if (!me()->PlayerComponent()) me()->Build();
    comp = me()->PlayerComponent();
    ASSERT_NE(comp, nullptr);
    ASSERT_NE(comp->mUstateMgr, nullptr) << "the character's parts include its ustate manager";
    comp->mPlayerAttr->OverrideBattleAttr(10, 1000, 100, 50, 0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return comp->bStarted; })) << "hits reach a started character only";
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kScripts));
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "Act" + std::to_string(comp->mStateMgr->nActType) + " = { OnHPZero = function(p) if onzero then onzero(p) end end }"));
    ASSERT_EQ(U().GetUstateCount(), 0);
  }

 public:  // for the checks of case tables
  UstateMgr& U() const { return *comp->mUstateMgr; }
  PlayerBattleAttr& BA() const { return *comp->mPlayerAttr->BattleAttr(); }
  const PlayerUstateAttr& A() const { return U().mUstateAttr; }
  Ustate* Add(int id, float dur, float str = 1, int overlap = 1, PlayerMain* caster = nullptr) {
    return U().AddUstate(UstateStartParam{id, dur, str, overlap, caster, 0});
  }
  std::string Trace() {
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("return trace", &v);
    return v.ToString();
  }
  void ClearTrace() { ScriptMgr::Instance().ScriptDoString("trace = ''"); }
  float HP() const { return comp->mPlayerAttr->GetHP(); }
  // A character of the fight outside the roster, with its own parts and 100 HP.
  PlayerMain* Other(int team, V3 pos) {
    Def::Role r;
    r.set_id(1000 + int64_t(others.size()));
    auto pl = std::make_unique<Player>(r);
    pl->SetPlayerTeam(team);
    engine::GameObject* go = eng->CreateGameObject("other" + std::to_string(others.size()));
    go->AddComponent<engine::CharacterController>();
    PlayerMain* c = go->AddComponent<PlayerMain>();
    c->SetEngineStepped(false);
    c->mOwner = pl.get();
    c->InitComponents();
    c->mPlayerAttr->OverrideBattleAttr(10, 100, 10, 0, 0, 0, 0);
    c->SetPos(pos.x, pos.y, pos.z);
    others.push_back({std::move(pl), c});
    return c;
  }

  // A character of the fight's roster, built from the character template, with 100 HP.
  PlayerMain* Fighter(int team, V3 pos) {
    Def::Role r;
    r.set_id(2000 + int64_t(++fighters));
    r.set_name("f" + std::to_string(fighters));
    Player* pl = client().mPlayerManager->Spawn(r, client().curGameMode());
    EXPECT_NE(pl, nullptr);
    if (!pl) return nullptr;
    pl->SetPlayerTeam(team);
    pl->Build();
    PlayerMain* c = pl->PlayerComponent();
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    c->mPlayerAttr->OverrideBattleAttr(10, 100, 10, 0, 0, 0, 0);
    c->SetPos(pos.x, pos.y, pos.z);
    return c;
  }
  int fighters = 0;

  struct OtherChar {
    std::unique_ptr<Player> player;
    PlayerMain* comp;
  };
  PlayerMain* comp = nullptr;
  std::vector<OtherChar> others;
};

struct AddRecorder : UstateMgr::Listener {
  void OnUstateAdded(Ustate* us, bool bFreshNew) override {
    seen.push_back({us->mStartParam.nUstateID, us->mStartParam.nOverlap, bFreshNew});
  }
  struct Seen {
    int id, overlap;
    bool fresh;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

TEST_F(UstateFightTest, RestartsRaiseTheStackUpToTheMaximumAndKeepTheirPlace) {
  EnterFight();
  AddRecorder rec;
  U().AddListener(&rec);
  U().AddListener(&rec);  // once only
  Ustate* first = Add(5, 10);
  ASSERT_NE(first, nullptr);
  Add(6, 10);
  const int stacks[] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      EXPECT_EQ(Add(5, 10 + float(i)), first) << "the same ustate restarts";
    }
    EXPECT_EQ(first->mStartParam.nOverlap, stacks[i]);
    // "AC" 10 + 5 per stack, recomputed at every restart, folded into the battle attack.
    EXPECT_FLOAT_EQ(A().fAttack, 10.0f + 5.0f * float(stacks[i]));
    EXPECT_FLOAT_EQ(BA().atk, 100.0f + A().fAttack);
  }
  EXPECT_FLOAT_EQ(first->mStartParam.fDuration, 13) << "the caller's duration replaces the old one";
  EXPECT_EQ(U().GetUstateByIndex(0), first) << "a restart keeps its place";
  EXPECT_EQ(U().GetUstateCount(), 2);
  EXPECT_EQ(Trace(), "5:start1;5:start2;5:start3;5:start3;") << "a restart runs no end script";
  const std::vector<AddRecorder::Seen> want = {{5, 1, true}, {6, 1, true}, {5, 2, false}, {5, 3, false}, {5, 3, false}};
  EXPECT_EQ(rec.seen, want);

  Ustate* four = Add(7, 10, 1, 4);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->mStartParam.nOverlap, 4) << "only restarts are capped";
  EXPECT_EQ(Add(99, 10), nullptr) << "an id without configuration";
  EXPECT_EQ(U().GetUstateCount(), 3);
  EXPECT_THROW(U().GetUstateByIndex(3), std::out_of_range);
  U().RemoveListener(&rec);
}

TEST_F(UstateFightTest, HPOverTimeTicksInTheCharactersLogicFramesAndOnceMoreAtTheEnd) {
  EnterFight();
  comp->mPlayerAttr->SetHP(500);
  ASSERT_NE(Add(6, 1.8f), nullptr);
  std::vector<float> hp;
  for (int i = 0; i < 25; ++i) {
    comp->OnUpdateLogic(0.1f);
    hp.push_back(HP());
  }
  EXPECT_FLOAT_EQ(HP(), 520) << "three ticks of 5 during its life and an end tick of 5";
  int rises = 0;
  for (size_t i = 1; i < hp.size(); ++i) rises += hp[i] > hp[i - 1];
  EXPECT_EQ(rises + (hp[0] > 500), 4);
  EXPECT_FALSE(U().UstateExist(6));

  // A restart gives the end tick before the new start; at zero HP nothing ticks.
  ASSERT_NE(Add(6, 10), nullptr);
  comp->OnUpdateLogic(0.2f);
  ASSERT_NE(Add(6, 10), nullptr);
  EXPECT_FLOAT_EQ(HP(), 525);
  comp->mPlayerAttr->SetHP(0);
  U().Update(0.6f);
  U().Remove(6);
  EXPECT_EQ(HP(), 0);
}

TEST_F(UstateFightTest, TheFoldBuildsTheBlockThatTheBattleAttributesRead) {
  EnterFight();
  EXPECT_EQ(A().fAttackRatio, 1);
  EXPECT_EQ(A().fDefenceRatio, 1);
  EXPECT_EQ(A().fDamSelfRatioAdd, 0);
  EXPECT_FALSE(A().bStun || A().bInvincipal || A().bBati);
  EXPECT_EQ(A().sHeadText, "");
  EXPECT_TRUE(A().lstBeHitOverrideUstate.empty());

  struct Case {
    const char* what;
    std::vector<int> ids;
    std::function<void(const UstateFightTest&)> check;
  };
  const Case cases[] = {
      {"two damage-taken shares of 0.2 multiply", {8, 9}, [](const UstateFightTest& t) {
         EXPECT_NEAR(t.A().fDamSelfRatioAdd, 0.44f, 1e-6f);
         EXPECT_NEAR(t.BA().damselfaddr_us, 0.44f, 1e-6f);
       }},
      {"attack ratios add", {10, 11}, [](const UstateFightTest& t) {
         EXPECT_NEAR(t.A().fAttackRatio, 0.7f, 1e-6f);
         EXPECT_NEAR(t.BA().atk, 70, 1e-4f);
       }},
      {"rates, move speed, cool-down and the act time scale", {25, 26, 23, 24, 32}, [](const UstateFightTest& t) {
         EXPECT_NEAR(t.BA().crir, t.A().fCrirProbAdd, 1e-6f);
         EXPECT_FLOAT_EQ(t.A().fDesProbAdd, 0.1f);
         EXPECT_FLOAT_EQ(t.BA().MoveSpeedAdd, 1);
         EXPECT_FLOAT_EQ(t.BA().skcdrate, 1.1f);
         EXPECT_FLOAT_EQ(t.BA().ActTimeRatio, 0.5f);
         EXPECT_FLOAT_EQ(t.comp->mStateMgr->m_ActTiming->m_UstateTimeScale, 0.5f);
       }},
      {"maximum HP", {27}, [](const UstateFightTest& t) { EXPECT_FLOAT_EQ(t.BA().hpmax, 1500); }},
      {"be-hit modifiers of ustates with logics, in list order", {66, 21, 65, 64}, [](const UstateFightTest& t) {
         const std::vector<Ustate*> want = {t.U().Find(66), t.U().Find(64)};
         std::vector<Ustate*> got;
         for (const auto& w : t.A().lstBeHitOverrideUstate) got.push_back(w.lock().get());
         EXPECT_EQ(got, want);
       }},
      {"head texts: three lines of long ustates, none from a short one or one without text",
       {40, 42, 41, 46, 44, 45}, [](const UstateFightTest& t) { EXPECT_EQ(t.A().sHeadText, "A\nB\nC"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int id : c.ids) ASSERT_NE(Add(id, 99999), nullptr) << id;
    c.check(*this);
    U().RemoveAll();
    EXPECT_EQ(A().fAttackRatio, 1);
    EXPECT_FLOAT_EQ(BA().atk, 100) << "ending every ustate folds back to the base";
    EXPECT_FLOAT_EQ(comp->mStateMgr->m_ActTiming->m_UstateTimeScale, 1);
  }
  ASSERT_NE(Add(43, 400), nullptr);
  ASSERT_NE(Add(40, 99999), nullptr);
  EXPECT_EQ(A().sHeadText, "A") << "a ustate of 400 s shows no head text";
  U().RemoveAll();

  // Strength 2, 0.1 + 0.05 per stack, 3 stacks: 0.5, shown as 50% wherever the text asks.
  Ustate* us = Add(7, 99, 2, 3);
  ASSERT_NE(us, nullptr);
  EXPECT_FLOAT_EQ(A().fAttackRatio, 1.5f);
  EXPECT_EQ(us->GetDisplayText(), "Atk +50%, again 50%");
  Ustate* bare = Add(50, 99);
  ASSERT_NE(bare, nullptr) << "a logic of no known key leaves an empty slot";
  EXPECT_EQ(bare->GetDisplayText(), "");
}

TEST_F(UstateFightTest, ClampsStunsAndModelEffects) {
  EnterFight();
  ASSERT_NE(Add(13, 99), nullptr);
  comp->mPlayerAttr->ChangeHPBy(-5000);
  EXPECT_EQ(HP(), 1) << "never below the clamp's minimum";
  comp->mPlayerAttr->ChangeHPBy(5000);
  EXPECT_EQ(HP(), 1000) << "no upper clamp without Max";
  ASSERT_NE(Add(14, 99), nullptr);
  comp->mPlayerAttr->ChangeHPBy(-5000);
  EXPECT_EQ(HP(), 300) << "the clamp later in the list sets both bounds";
  U().RemoveAll();

  ASSERT_NE(Add(17, 99), nullptr);
  ASSERT_NE(Add(15, 99), nullptr);
  EXPECT_EQ(U().GetCurModelEffect(), "gold") << "the first in list order that names one";
  EXPECT_TRUE(PlayerStateMgr::fnIsStunned(comp));
  comp->mInput->mfDirX = 1;
  EXPECT_FALSE(comp->mStateMgr->DoMoveByInput(1, 0, 0.1f)) << "input moves nothing while stunned";
  U().Remove(17);
  EXPECT_EQ(U().GetCurModelEffect(), "frozen");
  U().Remove(15);
  EXPECT_FALSE(PlayerStateMgr::fnIsStunned(comp));
  EXPECT_TRUE(comp->mStateMgr->DoMoveByInput(1, 0, 0.1f));
  EXPECT_EQ(U().GetCurModelEffect(), "");
}

// What a character may start and whether scans see it follow its unit states.
TEST_F(UstateFightTest, LocksStunsAndGrabsStopSkillsAndIgnoredTargetsAreNoTargets) {
  EnterFight();
  ASSERT_TRUE(comp->CanStartSkill(true));
  ASSERT_TRUE(comp->IsValidTarget());
  struct Case {
    const char* what;
    int id;
    bool canStart, validTarget;
  };
  for (const Case& c : {Case{"stun", 15, false, true}, Case{"input lock", 51, false, true},
                        Case{"target ignored", 52, true, false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Add(c.id, 99), nullptr);
    EXPECT_EQ(comp->CanStartSkill(true), c.canStart);
    EXPECT_EQ(comp->IsValidTarget(), c.validTarget);
    U().Remove(c.id);
    EXPECT_TRUE(comp->CanStartSkill(true));
    EXPECT_TRUE(comp->IsValidTarget());
  }
  U().mUstateAttr.bGrab = true;  // no logic of the table sets it; grabs are read like stuns
  EXPECT_FALSE(comp->CanStartSkill(true));
  U().mUstateAttr.bGrab = false;
}

TEST_F(UstateFightTest, FightScriptsRunInOrderOnTheScriptHost) {
  EnterFight();
  ASSERT_NE(Add(5, 1.5f), nullptr);
  comp->NotifyBeHit(nullptr, PlayerHitResult{});
  ASSERT_NE(Add(5, 1.5f), nullptr);
  for (int i = 0; i < 20; ++i) U().Update(0.1f);
  EXPECT_EQ(Trace(), "5:start1;5:hit1;5:start2;5:later2;5:end2;")
      << "start after every add, be-hit on a hit, the delayed call once at 1 s, the end once; a call at 0 never";

  // A delayed call past the duration's frame does not fire.
  ClearTrace();
  ASSERT_NE(Add(5, 0.95f), nullptr);
  U().Update(0.5f);
  U().Update(0.5f);
  EXPECT_EQ(Trace(), "5:start1;5:end1;");
}

// Steps of a quarter and half a second land exactly on each time of a ustate: its last frame
// is the one that reaches the duration, a delayed call fires in the frame that reaches its
// time, an over-time tick comes when the interval is reached.
TEST_F(UstateFightTest, TimesTakeEffectOnTheFrameThatReachesThem) {
  EnterFight();
  ASSERT_NE(Add(5, 1.0f), nullptr);
  U().Update(0.5f);
  EXPECT_EQ(Trace(), "5:start1;");
  U().Update(0.5f);  // elapsed 1.0: the duration and the delayed call's time
  EXPECT_EQ(Trace(), "5:start1;5:later1;") << "the frame that reaches the duration still runs";
  EXPECT_TRUE(U().UstateExist(5));
  U().Update(0.5f);
  EXPECT_EQ(Trace(), "5:start1;5:later1;5:end1;");
  EXPECT_FALSE(U().UstateExist(5));

  comp->mPlayerAttr->SetHP(500);
  ASSERT_NE(Add(6, 1.0f), nullptr);  // 10 HP per second, a tick of 5 every 0.5 s
  const float hp[] = {500, 505, 505, 510, 515};
  for (int i = 0; i < 5; ++i) {
    U().Update(0.25f);
    EXPECT_FLOAT_EQ(HP(), hp[i]) << "after " << 0.25f * float(i + 1) << " s";
  }
  EXPECT_FALSE(U().UstateExist(6)) << "past the duration: gone with its end tick";

  // A be-hit ending spares the first 0.01 s and no more.
  struct Case {
    float elapsed;
    bool ends;
  };
  for (const Case& c : {Case{0.0f, false}, Case{0.01f, false}, Case{0.0125f, true}}) {
    Ustate* us = Add(17, 99);
    ASSERT_NE(us, nullptr);
    us->TimeEllapsed(c.elapsed);
    comp->NotifyBeHit(nullptr, PlayerHitResult{});
    EXPECT_EQ(!U().UstateExist(17), c.ends) << c.elapsed;
    U().RemoveAll();
  }

  // Head texts come from ustates longer than 500 s.
  for (auto [dur, text] : {std::pair{500.0f, ""}, std::pair{500.5f, "E"}}) {
    ASSERT_NE(Add(43, dur), nullptr);
    EXPECT_EQ(A().sHeadText, text) << dur;
    U().RemoveAll();
  }
}

// At zero HP the HP-over-time timer waits while the ratio timer runs on; a long frame gives
// one tick and leaves the remainder for the next.
TEST_F(UstateFightTest, OverTimeTimersAtZeroHPAndAfterALongFrame) {
  EnterFight();
  comp->mPlayerAttr->SetHP(0);
  ASSERT_NE(Add(6, 9), nullptr);   // 10 HP per second
  ASSERT_NE(Add(35, 9), nullptr);  // 1 % of 1000 per second
  U().Update(0.25f);
  U().Update(0.25f);
  EXPECT_EQ(HP(), 0);
  comp->mPlayerAttr->SetHP(500);
  U().Update(0.25f);
  EXPECT_FLOAT_EQ(HP(), 505) << "the ratio timer ran at zero HP";
  U().Update(0.25f);
  EXPECT_FLOAT_EQ(HP(), 515);
  U().RemoveAll();

  comp->mPlayerAttr->SetHP(500);
  ASSERT_NE(Add(6, 9), nullptr);
  U().Update(1.25f);
  EXPECT_FLOAT_EQ(HP(), 505) << "one tick per frame";
  U().Update(0.0f);
  EXPECT_FLOAT_EQ(HP(), 510) << "the remainder of the long frame";
  U().Update(0.0f);
  EXPECT_FLOAT_EQ(HP(), 510);
}

// End scripts that add a ustate that is over at once: one frame ends 256 of them and leaves the
// rest for the next frame.
TEST_F(UstateFightTest, AFrameStopsEndingAfter256) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<L><Ustate id="91"><Logic type="AC" /><ScriptCall callend="OnEnd" /></Ustate></L>)");
  UstateConfigMgr::Instance().ReloadConf();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "ends = 0 Ustate91 = { OnEnd = function(u) ends = ends + 1 u.mOwner:AddUstate(91, -1, 1, 1, nil) end }"));
  ASSERT_NE(Add(91, -1), nullptr);
  auto ends = [] {
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("return ends", &v);
    return v.ToInt64();
  };
  U().Update(0.1f);
  EXPECT_EQ(ends(), 256);
  EXPECT_TRUE(U().UstateExist(91)) << "the 257th waits for the next frame";
  U().Update(0.1f);
  EXPECT_EQ(ends(), 512);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("Ustate91 = nil"));
  U().RemoveAll();
}

// A change of HP shows a number only when it moves HP by more than 1 either way.
TEST_F(UstateFightTest, HPNumbersShowOnlyPastOnePoint) {
  EnterFight();
  std::vector<std::string> shown;
  UstateLogic::fnShowHeal = [&](PlayerMain*, float d) { shown.push_back("heal " + std::to_string(d)); };
  UstateLogic::fnShowHitNumOnly = [&](PlayerMain*, float d) { shown.push_back("hit " + std::to_string(d)); };
  struct Case {
    float strength;  // of "HP" 1
    const char* shown;
  };
  const Case cases[] = {{1.0f, nullptr}, {-1.0f, nullptr}, {1.5f, "heal 1.500000"}, {-1.5f, "hit 1.500000"}};
  for (const Case& c : cases) {
    comp->mPlayerAttr->SetHP(500);
    shown.clear();
    ASSERT_NE(Add(12, 9, c.strength), nullptr);
    EXPECT_FLOAT_EQ(HP(), 500 + c.strength);
    EXPECT_EQ(shown, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}) << c.strength;
    U().RemoveAll();
  }
}

TEST_F(UstateFightTest, EndingRules) {
  EnterFight();
  // Duration 0: instant logics act at the start, the next update ends it without a step.
  comp->mPlayerAttr->SetHP(500);
  ASSERT_NE(Add(12, 0, 5), nullptr);
  EXPECT_FLOAT_EQ(HP(), 505);
  U().Update(0.1f);
  EXPECT_EQ(U().GetUstateCount(), 0);

  // A ustate that ends on being hit survives a hit within its first 0.01 s.
  ASSERT_NE(Add(17, 99), nullptr);
  comp->NotifyBeHit(nullptr, PlayerHitResult{});
  EXPECT_TRUE(U().UstateExist(17));
  U().Update(0.02f);
  comp->NotifyBeHit(nullptr, PlayerHitResult{});
  EXPECT_FALSE(U().UstateExist(17));
  EXPECT_FALSE(A().bInvincipal);

  // One state change ends both state-change ustates, the later one first; passive-only ones
  // end only on a passive state.
  ClearTrace();
  ASSERT_NE(Add(18, 99), nullptr);
  ASSERT_NE(Add(20, 99), nullptr);
  ASSERT_NE(Add(19, 99), nullptr);
  comp->OnPlayerStateChange(ePlayerState::stand, 0, ePlayerState::move, 0);
  EXPECT_EQ(Trace(), "19:end1;18:end1;");
  EXPECT_FALSE(A().bBati || A().bNoHitBack);
  EXPECT_TRUE(A().bHideBody);
  comp->OnPlayerStateChange(ePlayerState::move, 0, ePlayerState::hurtfly, 0);
  EXPECT_FALSE(A().bHideBody);

  // No change of the set tells the character nothing: a base change waits for the next refold.
  ASSERT_NE(Add(21, 99), nullptr);
  comp->mPlayerAttr->mRoleBAOverride->hp = 2000;
  U().Remove(99);
  U().Update(0.1f);
  EXPECT_FLOAT_EQ(BA().hpmax, 1000) << "no refold without a change";
  U().Remove(21);
  EXPECT_FLOAT_EQ(BA().hpmax, 2000);
  comp->mPlayerAttr->mRoleBAOverride->hp = 3000;
  U().RemoveAll();
  EXPECT_FLOAT_EQ(BA().hpmax, 2000) << "emptying an empty manager tells nobody";
  U().RefreshUstateAttrForce();
  EXPECT_FLOAT_EQ(BA().hpmax, 2000) << "a forced refold does not tell the character either";
}

// Scripts re-enter the manager while its lists are walked: each walk goes on over the list as
// it is now, steps what was added meanwhile and never touches what was removed.
TEST_F(UstateFightTest, ScriptsThatChangeTheListWhileItIsWalked) {
  EnterFight();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    Ustate81 = { OnEnd = function(u) u.mOwner:AddUstate(82, 5, 1, 1, nil) end }
    Ustate83 = { OnStart = function(u) u.mOwner:Remove(83) end }
    Ustate84 = { Later = function(u) u.mOwner:Remove(85) u.mOwner:Remove(84) u.mOwner:AddUstate(86, 5, 1, 1, nil) end }
    Ustate28 = { OnHit = function(u) u.mOwner:RemoveAll() end, OnEnd = function(u) u.mOwner:AddUstate(81, 0.05, 1, 1, nil) end }
  )"));
  ASSERT_NE(Add(81, 0.05f), nullptr);
  U().Update(0.1f);
  ASSERT_TRUE(U().UstateExist(82)) << "an end script adds during the expiry pass";
  EXPECT_FLOAT_EQ(A().fDefence, 7);
  U().RemoveAll();

  EXPECT_EQ(Add(83, 5), nullptr) << "a start script that ends its own ustate";
  EXPECT_FALSE(U().UstateExist(83));
  EXPECT_FLOAT_EQ(BA().MoveSpeedAdd, 0);

  ASSERT_NE(Add(84, 5), nullptr);
  ASSERT_NE(Add(85, 5), nullptr);
  ASSERT_NE(Add(6, 5), nullptr);
  U().Update(0.1f);
  EXPECT_FALSE(U().UstateExist(84));
  EXPECT_FALSE(U().UstateExist(85));
  ASSERT_TRUE(U().UstateExist(86));
  EXPECT_FLOAT_EQ(U().Find(86)->TimeEllapsed(), 0.1f) << "added during the pass, stepped in the same pass";
  EXPECT_FLOAT_EQ(U().Find(6)->TimeEllapsed(), 0.1f) << "the one after the removed ones is stepped once";
  EXPECT_FLOAT_EQ(A().fCrirProbAdd, 0);
  U().RemoveAll();

  // A be-hit script that ends everything, whose end script adds again.
  ASSERT_NE(Add(28, 5), nullptr);
  ASSERT_NE(Add(82, 5), nullptr);
  comp->NotifyBeHit(nullptr, PlayerHitResult{});
  EXPECT_FALSE(U().UstateExist(28));
  EXPECT_FALSE(U().UstateExist(82));
  EXPECT_TRUE(U().UstateExist(81)) << "added by an end script while everything ended: a new ustate that stays";
  U().RemoveAll();

  // A tick that empties HP starts the death handling, whose script restarts the ticking
  // ustate while its logic is still at work.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("onzero = function(p) p.mUstateMgr:AddUstate(63, 5, 1, 1, nil) end"));
  comp->mPlayerAttr->SetHP(10);
  ASSERT_NE(Add(63, 5), nullptr);
  for (int i = 0; i < 6; ++i) U().Update(0.1f);
  EXPECT_EQ(HP(), 0);
  ASSERT_TRUE(U().UstateExist(63));
  EXPECT_EQ(U().Find(63)->mStartParam.nOverlap, 2) << "restarted once, from inside its own tick";
  EXPECT_LT(U().Find(63)->TimeEllapsed(), 0.2f);
}

TEST_F(UstateFightTest, HPLogicsShowTheirNumbersAndRunTheDeathHandlingOnce) {
  EnterFight();
  std::vector<std::string> shown;
  UstateLogic::fnShowHeal = [&](PlayerMain*, float d) { shown.push_back("heal " + std::to_string(int(d))); };
  UstateLogic::fnShowHitNumOnly = [&](PlayerMain*, float d) { shown.push_back("hit " + std::to_string(int(d))); };
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("zero = 0 onzero = function(p) zero = zero + 1 end"));
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<L>
    <Ustate id="60"><Logic type="HP" ValueConst="-30" /></Ustate>
    <Ustate id="61"><Logic type="HP" ValueConst="0.8" /></Ustate>
    <Ustate id="62"><Logic type="HPRatio" ValueConst="0.1" /></Ustate></L>)");
  UstateConfigMgr::Instance().ReloadConf();
  comp->mPlayerAttr->SetHP(20);
  ASSERT_NE(Add(62, 9), nullptr);
  EXPECT_FLOAT_EQ(HP(), 120) << "a tenth of the maximum";
  comp->mPlayerAttr->SetHP(20);
  ASSERT_NE(Add(61, 9), nullptr);
  EXPECT_FLOAT_EQ(HP(), 20.8f);
  ASSERT_NE(Add(60, 9), nullptr);
  EXPECT_EQ(HP(), 0);
  ASSERT_NE(Add(60, 9), nullptr);  // restarted at zero HP: nothing more
  ASSERT_NE(Add(62, 1), nullptr);
  EXPECT_EQ(HP(), 0);
  const std::vector<std::string> want = {"heal 100", "hit 30"};
  EXPECT_EQ(shown, want);
  lua::LuaValue zero;
  ScriptMgr::Instance().ScriptDoString("return zero", &zero);
  EXPECT_EQ(zero.ToInt64(), 1);
}

// The fight hands an aura's ustate to the living characters of its roster that the kind picks
// within the radius, measured across and in depth only.
TEST_F(UstateFightTest, AnAuraReachesItsKindWithinItsRadiusInTheHorizontalPlane) {
  EnterFight();
  me()->SetPlayerTeam(1);
  comp->SetPos(0, 0, 0);
  PlayerMain* above = Fighter(2, V3(1, 10, 1));         // 1.41 away across, 10 up
  PlayerMain* outside = Fighter(2, V3(1.5f, 0, 1.5f));  // 2.12 away
  PlayerMain* ally = Fighter(1, V3(0, 0, 1));
  PlayerMain* dead = Fighter(2, V3(0, 0, 0.5f));
  dead->mPlayerAttr->SetHP(0);
  PlayerMain* edge = Fighter(2, V3(0, 0, 2));  // exactly 2 away
  const std::vector<PlayerMain*> all = {comp, above, outside, ally, dead, edge};
  struct Case {
    int ustate;  // its aura hands out 31 for 4 s at strength 0.5 every 0.1 s
    std::vector<PlayerMain*> reached;
  };
  const Case cases[] = {
      {36, {above, edge}},                       // enemies within 2, the radius itself included
      {37, {comp, ally}},                        // allies within 2, the emitter too
      {38, {ally}},                              // allies but the emitter
      {39, {comp, above, outside, ally, edge}},  // everyone within 3
      {47, {above, ally, edge}},                 // everyone but the emitter within 2
      {48, {}},                                  // radius 0 reaches nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ustate);
    ASSERT_NE(Add(c.ustate, 99, 2), nullptr);
    U().Update(0.125f);
    for (PlayerMain* p : all) {
      const bool want = std::find(c.reached.begin(), c.reached.end(), p) != c.reached.end();
      Ustate* got = p->mUstateMgr->Find(31);
      EXPECT_EQ(got != nullptr, want) << p->ToString();
      if (got) {
        EXPECT_EQ(got->GetCaster(), comp);
        EXPECT_EQ(got->mStartParam.nOverlap, 1);
        EXPECT_FLOAT_EQ(got->mStartParam.fStrength, 1) << "the ustate's strength times the aura's";
      }
      p->mUstateMgr->RemoveAll();
    }
  }

  // The aura goes out when its timer passes the interval, and lands on its own emitter while
  // the emitter's list is walked.
  ASSERT_NE(Add(30, 99, 2), nullptr);
  int firstFrame = 0;
  for (int i = 1; i <= 8 && !firstFrame; ++i) {
    U().Update(0.125f);
    if (U().UstateExist(31)) firstFrame = i;
  }
  EXPECT_EQ(firstFrame, 5) << "first when the timer exceeds 0.5 s, not when it reaches it";
  ASSERT_NE(U().Find(31), nullptr);
  EXPECT_FLOAT_EQ(U().Find(31)->TimeEllapsed(), 0.125f) << "added during the pass, stepped in the same pass";
  EXPECT_FLOAT_EQ(A().fDamRatioAdd, 0.1f);
}

TEST_F(UstateFightTest, ConstrainKeepsTheCharacterNearItsStartInTheHorizontalPlane) {
  EnterFight();
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<L>
    <Ustate id="70"><Logic type="ConstrainXZ" ValueConst="0" /></Ustate>
    <Ustate id="71"><Logic type="ConstrainXZ" ValueConst="3" /></Ustate></L>)");
  UstateConfigMgr::Instance().ReloadConf();
  comp->SetPos(2, 0, 1);
  ASSERT_NE(Add(70, 9), nullptr);
  comp->SetPos(5, 2, 4);
  U().Update(0.1f);
  EXPECT_EQ(comp->GetPos(), V3(2, 2, 1)) << "pinned across, free upward";
  U().RemoveAll();

  comp->SetPos(0, 0, 0);
  ASSERT_NE(Add(71, 9), nullptr);
  comp->SetPos(3, 0, 4);  // 5 away
  U().Update(0.1f);
  const V3 p = comp->GetPos();
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 3, 1e-3f) << "moved 2 back onto the circle";
  EXPECT_NEAR(p.x / p.z, 0.75f, 1e-3f);
}

TEST_F(UstateFightTest, ScriptsReadAndWriteTheirUstate) {
  EnterFight();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    Ustate29 = { OnStart = function(u)
      u:SetVar("n", (u:GetVar("n") or 0) + 1)
      u.TimeEllapsed = 0.5
      seen = u.mPlayer.mUstateMgr:UstateExist(29) and u.mConfig.nMaxOverlap == 1 and u:GetVar("none") == nil
    end }
  )"));
  ASSERT_NE(Add(29, 2), nullptr);
  Ustate* us = Add(29, 2);
  ASSERT_NE(us, nullptr);
  const auto* n = std::any_cast<lua::LuaValue>(us->GetVar("n"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->ToInt64(), 2) << "variables stay across restarts";
  EXPECT_FLOAT_EQ(us->TimeEllapsed(), 0.5f);
  EXPECT_FLOAT_EQ(us->TimeRemain(), 1.5f);
  lua::LuaValue seen;
  ScriptMgr::Instance().ScriptDoString("return seen", &seen);
  EXPECT_TRUE(seen.ToBool());
  lua::LuaValue stack;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "local c = UstateConfigMgr.Instance():Find(5) return c.nMaxOverlap + c:GetLogic(0).fValueAddForOverlap", &stack));
  EXPECT_EQ(stack.ToNumber(), 8) << "the store reaches the scripts";
}

TEST_F(UstateFightTest, LogicsThatNeedTheirCaster) {
  EnterFight();
  PlayerMain* victim = Other(2, V3(1, 0, 0));
  UstateMgr& vu = *victim->mUstateMgr;
  ASSERT_NE(vu.AddUstate(UstateStartParam{33, 3, 1, 1, nullptr, 0}), nullptr);
  EXPECT_FALSE(victim->mGrab->plGrabBy) << "no grab without a caster";
  vu.RemoveAll();
  ASSERT_NE(vu.AddUstate(UstateStartParam{33, 3, 1, 1, comp, 0}), nullptr);
  EXPECT_EQ(victim->mGrab->plGrabBy.Get(), comp);
  EXPECT_FLOAT_EQ(victim->mGrab->fGrabMarkTimeRemain, 3);
  ASSERT_EQ(comp->mGrab->lstGrabing.size(), 1u);
  EXPECT_EQ(comp->mGrab->lstGrabing[0].Get(), victim);
  vu.RemoveAll();

  // A share of the caster's skill damage per second: (100 attack - 0 defence) x -0.1.
  ASSERT_NE(vu.AddUstate(UstateStartParam{34, 9, 1, 1, nullptr, 0}), nullptr);
  vu.Update(0.5f);
  EXPECT_FLOAT_EQ(victim->mPlayerAttr->GetHP(), 100) << "without a caster nothing is computed";
  vu.RemoveAll();
  ASSERT_NE(vu.AddUstate(UstateStartParam{34, 9, 1, 1, comp, 0}), nullptr);
  vu.Update(0.5f);
  EXPECT_FLOAT_EQ(victim->mPlayerAttr->GetHP(), 95);
  vu.RemoveAll();
  EXPECT_FLOAT_EQ(victim->mPlayerAttr->GetHP(), 90) << "the end tick";

  // A share of the maximum HP per second, taken at the start.
  comp->mPlayerAttr->SetHP(500);
  ASSERT_NE(Add(35, 1.25f), nullptr);
  for (int i = 0; i < 12; ++i) U().Update(0.1f);
  EXPECT_FLOAT_EQ(HP(), 510);
  U().Update(0.1f);
  EXPECT_FLOAT_EQ(HP(), 515) << "ends with its end tick";
}

}  // namespace
}  // namespace clienttest
