// The spawn-in and death parts on their own: the "BornEffect" and "DieEffect" texts read into
// their managers (attributes and defaults, the curve points, the delay ranges, what a bad
// integer drops, damaged texts), and the flying death pieces' launch and bounce on an engine
// of the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/ClientSettings.h"
#include "data/ConfigMgr.h"
#include "fx/born/PlayerBornEffectConf.h"
#include "fx/born/SpawnDeathComponents.h"
#include "fx/death/FreeFly.h"
#include "fx/death/PlayerDieEffectConf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"
#include "fx/EffectComponents.h"
#include "platform/engine/Transform.h"
#include "scene/GroundSlopeCalc.h"
#include "support/EngineHarness.h"
#include "support/FeedbackProbe.h"
#include "support/Mutate.h"

namespace {

// Checks the two effect text managers and the flight of death pieces without a fight. The
// configuration tests hand a document to Born() or Die(), which replace the text and build the
// manager anew, and then compare the records it looks up. The flight tests put FreeFly on bare
// objects, launch, push or place them, and compare speed and position after a known number of
// frames. Both halves end with damaged copies of shipped data, drawn from a fixed seed, where it
// is whole records and finite numbers that count and not exact values.
std::string ShippedConf(const char* file) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/conf" / file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fixture for reading the texts. The managers are singletons, so both are emptied before and after
// each test.
class SpawnDeathConfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    FeedbackProbe::Reset();
    Forget();
  }
  void TearDown() override {
    Forget();
    FeedbackProbe::Reset();
    h.Stop();
  }
  // Removes the raw texts as well as the parsed managers. With the instances alone dropped, the
  // next Instance() would read the old text again.
  static void Forget() {
    PlayerBornEffectConfMgr::s_Instance.reset();
    PlayerDieEffectConfMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("BornEffect");
    ConfigMgr::Instance().RemoveConfigText("DieEffect");
  }
  // Reads a document into a new manager. The old instance is dropped after the text is set,
  // because an existing one would keep its records. The reference holds until the next Born() or
  // Forget().
  static PlayerBornEffectConfMgr& Born(const std::string& doc) {
    ConfigMgr::Instance().SetConfigText("BornEffect", doc);
    PlayerBornEffectConfMgr::s_Instance.reset();
    return PlayerBornEffectConfMgr::Instance();
  }
  // Does for the death text what Born() does for the spawn-in text, with the same limit: a second
  // call replaces the manager that an earlier reference names.
  static PlayerDieEffectConfMgr& Die(const std::string& doc) {
    ConfigMgr::Instance().SetConfigText("DieEffect", doc);
    PlayerDieEffectConfMgr::s_Instance.reset();
    return PlayerDieEffectConfMgr::Instance();
  }

  EngineHarness h{"spawn_death_conf"};
};

TEST_F(SpawnDeathConfTest, ABornEffectReadsItsPartsFromAnywhereBelowAndDefaultsTheRest) {
  // The entries go from complete to empty: "full" has its parts at different depths and a second
  // Curve that must lose, "bare" has no parts, "noappear" has a Player without values, and
  // "nested" is itself inside a group.
  PlayerBornEffectConfMgr& m = Born(R"(<Root>
    <BornEffect name="full">
      <Wrap><Curve name="hop" duration="0.9" /></Wrap><Curve name="second" duration="5" />
      <Player delay="0.3" name="glow" waitstate="120" appearstate="151" />
      <Effect file="Eff/A" bonetag="Pelvis" /><Deep><Effect file="Eff/B" /></Deep>
      <StartSound file="s1" prob="0.5" /><EndSound file="s2" />
    </BornEffect>
    <BornEffect name="bare" />
    <BornEffect name="noappear"><Player delay="" /></BornEffect>
    <Group><BornEffect name="nested"><Curve name="" /></BornEffect></Group>
  </Root>)");
  auto full = m.GetBornEffConf("full");
  ASSERT_TRUE(full);
  ASSERT_TRUE(full->curve);
  EXPECT_EQ(*full->curve, "hop") << "the first Curve below the entry";
  EXPECT_FLOAT_EQ(full->curve_duration, 0.9f);
  EXPECT_FLOAT_EQ(full->modeleff.fShowDelay, 0.3f);
  EXPECT_EQ(full->modeleff.sMtrlEff, "glow");
  EXPECT_EQ(full->modeleff.nWaitState, 120);
  EXPECT_EQ(full->modeleff.nAppearState, 151);
  // Unlike Curve, where the first one wins, all Effect elements are kept, in document order,
  // whatever their depth.
  ASSERT_EQ(full->arEff.size(), 2u);
  EXPECT_EQ(full->arEff[0].file, "Eff/A");
  EXPECT_EQ(full->arEff[0].bone_tag, "Pelvis");
  EXPECT_EQ(full->arEff[1].file, "Eff/B");
  ASSERT_TRUE(full->StartSound && full->EndSound);
  EXPECT_EQ(full->StartSound->sFile, "s1");
  EXPECT_FLOAT_EQ(full->StartSound->fProbability, 0.5f);
  EXPECT_EQ(full->EndSound->sFile, "s2");

  auto bare = m.GetBornEffConf("bare");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->curve) << "no Curve element";
  // The default depends on what is absent: without a Player element the act is 0, while a Player
  // without the attribute gives 150, as "noappear" shows below.
  EXPECT_EQ(bare->modeleff.nAppearState, 0) << "without Player the appear step asks for act 0";
  EXPECT_FALSE(bare->StartSound);
  EXPECT_TRUE(bare->arEff.empty());
  auto noappear = m.GetBornEffConf("noappear");
  ASSERT_TRUE(noappear);
  EXPECT_EQ(noappear->modeleff.nAppearState, 150) << "a Player without appearstate enters the born state's first act";
  // An empty delay attribute reads as 0.
  EXPECT_FLOAT_EQ(noappear->modeleff.fShowDelay, 0);
  auto nested = m.GetBornEffConf("nested");
  ASSERT_TRUE(nested && nested->curve);
  // The curve name is optional: an entry without a Curve holds no value, a Curve with an empty
  // name holds an empty string. Code that asks whether a curve is set must keep the two apart.
  EXPECT_EQ(*nested->curve, "") << "a Curve without a name names the empty curve";
  EXPECT_FALSE(m.GetBornEffConf("missing"));
}

TEST_F(SpawnDeathConfTest, CurvePointsSplitIntoThreeNumbersOrGiveTheOrigin) {
  struct Case {
    const char* xyz;
    engine::Vector3 pt;
  };
  // The count of parts is checked first: two or four parts give the origin as a whole. With three
  // parts each is read alone, so "x,2,3" loses just its x and becomes (0, 2, 3), and blanks around
  // a number do no harm.
  const Case cases[] = {{"1,2.5,-3", {1, 2.5f, -3}}, {"1,2", {}}, {"1,2,3,4", {}}, {"", {}},
                        {"x,2,3", {0, 2, 3}},         {" 1 , 2 , 3 ", {1, 2, 3}}};
  std::string doc = "<R><CurveData name=\"c\">";
  for (const Case& c : cases) doc += std::string("<pt xyz=\"") + c.xyz + "\" />";
  // Adds a curve whose point lies one level deeper, and a second "c" with a point (9, 9, 9) that
  // would show if the later curve won or were appended.
  doc += "</CurveData><Other><CurveData name=\"deep\"><a><pt xyz=\"0,1,0\" /></a></CurveData></Other>"
         "<CurveData name=\"c\"><pt xyz=\"9,9,9\" /></CurveData></R>";
  PlayerBornEffectConfMgr& m = Born(doc);
  auto cv = m.GetCurve("c");
  ASSERT_TRUE(cv);
  // A malformed point still takes its place in the list, so six texts give six points and the ones
  // after it keep their index.
  ASSERT_EQ(cv->arVtx.size(), std::size(cases)) << "a repeated curve name keeps the first";
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cv->arVtx[i], cases[i].pt) << cases[i].xyz;
  ASSERT_TRUE(m.GetCurve("deep"));
  EXPECT_EQ(m.GetCurve("deep")->arVtx.size(), 1u);
}

// Integers are stricter than curve numbers: "x1" and "1.5" are not read as 0 or 1 but cost the
// whole entry. The entries after it are still read.
TEST_F(SpawnDeathConfTest, AnIntegerThatIsNoneDropsItsEntryAlone) {
  PlayerBornEffectConfMgr& born = Born(R"(<R><BornEffect name="a"><Player waitstate="x1" /></BornEffect>
    <BornEffect name="b"><Player appearstate="1.5" /></BornEffect><BornEffect name="c" /></R>)");
  EXPECT_FALSE(born.GetBornEffConf("a"));
  EXPECT_FALSE(born.GetBornEffConf("b"));
  EXPECT_TRUE(born.GetBornEffConf("c"));
  EXPECT_TRUE(h.Logged("BornEff dropped a"));
  PlayerDieEffectConfMgr& die = Die(R"(<R><RoleDieEffect npcmodel="six" EffectName="x" />
    <RoleDieEffect npcmodel="6" EffectName="y" /></R>)");
  // One of the two rows is left. Falling back to 0 would have made a mapping for model 0, which
  // the last check rules out.
  EXPECT_EQ(die.mapRoleModelvsEffName.size(), 1u);
  EXPECT_EQ(die.GetDieEffNameConfForRole(6), "y");
  EXPECT_EQ(die.GetDieEffNameConfForRole(0), "") << "the bad one is not read as 0";
}

TEST_F(SpawnDeathConfTest, ADieEffectReadsItsDelayLookEffectsAndSounds) {
  struct Case {
    const char* delay;
    bool bDeadLie;
    float lo, hi, disappear;
  };
  // A single burst_time sets both ends of the range, and "Random" takes a pair. Without the
  // attribute, or without a Delay at all, both ends are 0.2. "DeadLie" ignores the burst_time of 3
  // and leaves 0, but still reads disappear_time. The type is matched with its case, so "deadlie"
  // counts as a plain delay.
  const Case cases[] = {
      {R"(<Delay burst_time="0.5" disappear_time="1.5" />)", false, 0.5f, 0.5f, 1.5f},
      {R"(<Delay type="Random" burst_time="0.2,0.6" />)", false, 0.2f, 0.6f, 0},
      {R"(<Delay />)", false, 0.2f, 0.2f, 0},
      {R"(<Delay type="DeadLie" burst_time="3" disappear_time="2" />)", true, 0, 0, 2},
      {R"(<Delay type="deadlie" />)", false, 0.2f, 0.2f, 0},
      {"", false, 0.2f, 0.2f, 0},
  };
  for (const Case& c : cases) {
    // Builds a new manager for each row, so the same name "d" can be used again without counting
    // as a duplicate.
    PlayerDieEffectConfMgr& m = Die(std::string("<R><DieEffect name=\"d\">") + c.delay + "</DieEffect></R>");
    auto d = m.GetDieEffConf("d");
    ASSERT_TRUE(d) << c.delay;
    EXPECT_EQ(d->delay.bWaitDeadLie, c.bDeadLie) << c.delay;
    EXPECT_FLOAT_EQ(d->delay.frDelay.v1, c.lo) << c.delay;
    EXPECT_FLOAT_EQ(d->delay.frDelay.v2, c.hi) << c.delay;
    EXPECT_FLOAT_EQ(d->delay.fDisappearDelay, c.disappear) << c.delay;
  }
  // The first MaterialEffect is used and the second ignored, while Effect and Audio elements are
  // all collected. A role row is found at the top as well as inside another element.
  PlayerDieEffectConfMgr& m = Die(R"(<R><DieEffect name="full"><Delay burst_time="0.1" />
      <MaterialEffect delay="0.4" name="burn" /><MaterialEffect name="second" />
      <Effect file="E1" bonetag="Pelvis" /><In><Effect file="E2" bonetag="Head" /></In>
      <Audio file="a1" volume="0.5,0.8" /><Audio file="a2" /></DieEffect>
    <Map><RoleDieEffect npcmodel="6001" EffectName="full" /></Map><RoleDieEffect EffectName="zero" /></R>)");
  auto full = m.GetDieEffConf("full");
  ASSERT_TRUE(full);
  EXPECT_FLOAT_EQ(full->mtrl_eff.delay, 0.4f);
  EXPECT_EQ(full->mtrl_eff.sMtrlEff, "burn");
  ASSERT_EQ(full->arEff.size(), 2u);
  EXPECT_EQ(full->arEff[1].file, "E2");
  EXPECT_EQ(full->arEff[1].bone_tag, "Head");
  ASSERT_EQ(full->arAudio.size(), 2u);
  EXPECT_EQ(full->arAudio[0].sFile, "a1");
  EXPECT_FLOAT_EQ(full->arAudio[0].volume.v2, 0.8f);
  EXPECT_EQ(m.GetDieEffNameConfForRole(6001), "full");
  // A missing index and a bad one are treated differently: missing reads as 0 and keeps the row,
  // while one that is no integer drops it.
  EXPECT_EQ(m.GetDieEffNameConfForRole(0), "zero") << "a missing model index is 0";
  EXPECT_EQ(m.GetDieEffNameConfForRole(7), "");
  EXPECT_FALSE(m.GetDieEffConf("npc01"));
}

// Relies on Forget() in SetUp having removed the texts. The managers are still built, and lookups
// give null or an empty string.
TEST_F(SpawnDeathConfTest, WithoutATextEveryLookupIsEmpty) {
  EXPECT_FALSE(PlayerBornEffectConfMgr::Instance().GetBornEffConf(""));
  EXPECT_FALSE(PlayerBornEffectConfMgr::Instance().GetCurve(""));
  EXPECT_FALSE(PlayerDieEffectConfMgr::Instance().GetDieEffConf("npc01"));
  EXPECT_EQ(PlayerDieEffectConfMgr::Instance().GetDieEffNameConfForRole(6001), "");
}

// Damaged shipped texts never stop the readers; what they keep is whole: each record under
// its own name, each mapping to a name.
TEST_F(SpawnDeathConfTest, MutatedShippedTextsReadWithoutHarm) {
  const std::string born = ShippedConf("BornEffect.xml"), die = ShippedConf("DieEffect.xml");
  // A file that could not be opened reads as empty, and the loop would then pass without having
  // tested anything.
  ASSERT_FALSE(born.empty());
  ASSERT_FALSE(die.empty());
  // A fixed seed repeats the same sequence of random numbers in each run. Both texts draw from the
  // one generator, so an added or removed draw changes the damage in all later rounds.
  std::mt19937 rng(3301);
  for (int i = 0; i < 300; ++i) {
    PlayerBornEffectConfMgr& b = Born(testsupport::Mutate(born, rng));
    // The map key and the name inside the record are stored separately. Damage to a name attribute
    // must change both or neither.
    for (const auto& [name, conf] : b.mapConf) {
      ASSERT_TRUE(conf);
      EXPECT_EQ(conf->name, name);
    }
    for (const auto& [name, cv] : b.mapCurve) {
      ASSERT_TRUE(cv);
      EXPECT_EQ(cv->name, name);
    }
    PlayerDieEffectConfMgr& d = Die(testsupport::Mutate(die, rng));
    for (const auto& [name, conf] : d.mapConf) {
      ASSERT_TRUE(conf);
      EXPECT_EQ(conf->name, name);
    }
  }
}

// ---- flying pieces ----

class FreeFlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = &h.Start();
    // The component types have to be known to the engine before a piece or a template uses them.
    RegisterSpawnDeathComponents(eng->components());
    // Starts the shared ground without any slope data. The bounce cases rely on it lying at height
    // 0.
    GroundSlopeCalc::Instance().Init({}, {});
  }
  void TearDown() override { h.Stop(); }
  // Makes a piece that takes over all of the body's velocity and loses none, so that mCurSpeed
  // shows the launch rules alone. Bounce and spin are not set here; tests that need them switch
  // them on.
  FreeFly* Piece() {
    engine::GameObject* go = eng->CreateGameObject("piece");
    FreeFly* f = go->AddComponent<FreeFly>();
    f->vrInheritSpeed.Set(1);
    f->mSpeedDamping = 0;
    return f;
  }

  EngineHarness h{"free_fly"};
  engine::Engine* eng = nullptr;
};

TEST_F(FreeFlyTest, ALaunchKeepsItsSpeedBetweenTheBoundsAndDropsDepth) {
  struct Case {
    const char* what;
    engine::Vector3 inherit;
    engine::Vector3 launch;
  };
  // The bounds 1.5 and 6 apply to the length and not to each axis: (-30, 40) has length 50 and is
  // scaled by 6 / 50 to (-3.6, 4.8). Depth is dropped before measuring, otherwise (3, 4, 9) with
  // length 10.3 would be cut. A speed up to and including 0.01 counts as standing and is not
  // raised.
  const Case cases[] = {
      {"fast sideways: cut to 6", {20, 0, 0}, {6, 0, 0}},
      {"slow sideways: raised to 1.5", {1, 0, 0}, {1.5f, 0, 0}},
      {"only in depth: no speed", {0, 0, 7}, {0, 0, 0}},
      {"between the bounds: kept", {3, 4, 9}, {3, 4, 0}},
      {"barely moving: kept", {0.005f, 0, 0}, {0.005f, 0, 0}},
      {"exactly the least speed raised: kept", {0.01f, 0, 0}, {0.01f, 0, 0}},
      {"fast diagonal: cut along it", {-30, 40, 0}, {-3.6f, 4.8f, 0}},
  };
  for (const Case& c : cases) {
    FreeFly* f = Piece();
    f->Fly({1, 2, 3}, c.inherit);
    EXPECT_NEAR(f->mCurSpeed.x, c.launch.x, 1e-5f) << c.what;
    EXPECT_NEAR(f->mCurSpeed.y, c.launch.y, 1e-5f) << c.what;
    EXPECT_EQ(f->mCurSpeed.z, 0) << c.what;
    EXPECT_EQ(f->transform()->position(), engine::Vector3(1, 2, 3)) << c.what;
    EXPECT_EQ(f->fRotAngle, 0) << c.what << ": no spin";
  }
  // The launch speed and the random spread add to the inherited share.
  FreeFly* f = Piece();
  // Half of the body's 2 gives x = 1, the spread adds between -1 and 1, and y = 2 comes from the
  // launch speed. The length stays between 2 and about 2.83, so neither bound changes the result.
  f->vInitSpeed = {0, 2, 0};
  f->vrInheritSpeed.Set(0.5f);
  f->vRandSpeed = {1, 0, 0};
  f->Fly({}, {2, 0, 5});
  EXPECT_NEAR(f->mCurSpeed.y, 2, 1e-5f);
  EXPECT_GE(f->mCurSpeed.x, 0.0f);
  EXPECT_LE(f->mCurSpeed.x, 2.0f) << "1 ± 1";
}

TEST_F(FreeFlyTest, APieceHittingTheGroundBouncesOrComesToRest) {
  struct Case {
    const char* what;
    float y0, vy;
    float vyAfter, xSpeedAfter, yAfter;
  };
  // One frame of 0.02 s takes the hard case from 0.01 to -0.09, below the ground: the speed of 5
  // comes back as 3 and the sideways 2 shrinks to 1.4. In the soft case 1.5 would come back as
  // 0.9, under the least bounce speed of 1, so the piece stops. The rising case gets from -0.1
  // only to -0.06 and is still below.
  const Case cases[] = {
      {"hard: up again at 3, just above the ground", 0.01f, -5, 3, 1.4f, 0.03f},
      {"soft: rests on the ground", 0.01f, -1.5f, 0, 0, 0},
      {"rising but still below the ground: rests", -0.1f, 2, 0, 0, 0},
      {"falling above the ground: flies on", 1, -5, -5, 2, 0.9f},
  };
  for (const Case& c : cases) {
    FreeFly* f = Piece();
    f->bBounce = true;
    f->transform()->SetPosition({0, c.y0, 0});
    f->mCurSpeed = {2, c.vy, 0};
    h.Frames(1, 0.02f);
    EXPECT_NEAR(f->mCurSpeed.y, c.vyAfter, 1e-5f) << c.what;
    EXPECT_NEAR(f->mCurSpeed.x, c.xSpeedAfter, 1e-5f) << c.what;
    EXPECT_NEAR(f->transform()->position().y, c.yAfter, 1e-5f) << c.what;
    // Removes the piece so that it is not stepped along with the following cases.
    eng->Destroy(f->gameObject());
  }
  // Thrown back up at exactly the least bounce speed 1 it bounces; a little under it rests.
  for (auto [vy, bounces] : {std::pair{-2.0f, true}, {-1.96f, false}}) {
    FreeFly* f = Piece();
    f->bBounce = true;
    // With half the speed returned, 2 comes back as exactly 1 and bounces, while 1.96 comes back
    // as 0.98 and rests. Both pieces pass below the ground within the frame.
    f->fBounceStr = 0.5f;
    f->transform()->SetPosition({0, 0.01f, 0});
    f->mCurSpeed = {0, vy, 0};
    h.Frames(1, 0.02f);
    EXPECT_EQ(f->mCurSpeed.y > 0, bounces) << vy;
    eng->Destroy(f->gameObject());
  }
  // Resting under gravity stays at rest on the ground; without bounce a piece falls through.
  FreeFly* rest = Piece();
  rest->bBounce = true;
  rest->mGravity = -10;
  rest->transform()->SetPosition({0, 0, 0});
  FreeFly* falls = Piece();
  falls->mGravity = -10;
  // Ten frames are 0.2 s, in which a piece under gravity 10 falls about 0.2, well past the 0.05
  // asked for. The resting one must show no drift and no speed gathered from gravity.
  h.Frames(10, 0.02f);
  EXPECT_FLOAT_EQ(rest->transform()->position().y, 0);
  EXPECT_EQ(rest->mCurSpeed, engine::Vector3());
  EXPECT_LT(falls->transform()->position().y, -0.05f);
}

TEST_F(FreeFlyTest, SpinComesFromPushesOnlyAndFollowsTheAngle) {
  FreeFly* idle = Piece();
  idle->bRotate = true;
  idle->Fly({}, {});
  // The launch picks a random angle, so the test can check only its range and then that it stays
  // the same.
  const float angle = idle->fRotAngle;
  EXPECT_GE(angle, 0);
  EXPECT_LE(angle, 360);
  h.Frames(5, 0.02f);
  EXPECT_FLOAT_EQ(idle->fRotAngle, angle) << "never pushed: the launch angle stays";
  EXPECT_EQ(idle->fRotSpeed, 0);
  // A push from the left and below: away from its centre, with spin.
  FreeFly* pushed = Piece();
  pushed->bRotate = true;
  pushed->fSpeedByForce.Set(1);
  pushed->transform()->SetPosition({3, 4, 0});
  // The centre's depth of 9 is ignored: the piece is 5 away in the plane, which gives the
  // direction (0.6, 0.8). With depth counted the distance would be about 10.3 and the push weaker.
  pushed->AddForce({0, 0, 9}, 10);
  EXPECT_NEAR(pushed->mCurSpeed.x, 0.6f * 2, 1e-5f) << "direction (0.6, 0.8), strength 10 / 5";
  EXPECT_NEAR(pushed->mCurSpeed.y, 0.8f * 2, 1e-5f);
  // The spin is 1000 times the upward speed of 1.6, so 1600.
  EXPECT_NEAR(pushed->fRotSpeed, 2 * 0.8f * 1000, 1e-2f);
  // A push from its own place goes straight up at the strongest.
  FreeFly* centred = Piece();
  centred->fSpeedByForce.Set(1);
  // Piece and centre are both at the origin, so there is no direction and strength over distance
  // would divide by 0. A fixed upward speed of 10 takes its place.
  centred->AddForce({0, 0, 0}, 1);
  EXPECT_EQ(centred->mCurSpeed, engine::Vector3(0, 10, 0));
  // Exactly 0.05 to the side still counts as its own place.
  FreeFly* near = Piece();
  near->fSpeedByForce.Set(1);
  // Worked out by distance this would be 1 / 0.05 = 20 to the side. The limit belongs to the near
  // case, so it is 10 straight up.
  near->transform()->SetPosition({0.05f, 0, 0});
  near->AddForce({0, 0, 0}, 1);
  EXPECT_EQ(near->mCurSpeed, engine::Vector3(0, 10, 0));
}

// The shipped spawn-in and death templates, whole and damaged: a piece that comes out of a
// damaged template still flies, bounces and rests at finite places.
TEST_F(FreeFlyTest, ShippedPiecesFlyAndDamagedCopiesStayFinite) {
  // The shipped templates are read with the drawing, particle and effect types registered too,
  // beyond the flight parts that SetUp() adds.
  auto& reg = eng->components();
  reg.RegisterWithFields<engine::Renderer>("Renderer");
  reg.RegisterWithFields<engine::ParticleSystem>("ParticleSystem");
  RegisterEffectComponents(reg);
  std::vector<std::string> texts;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/EffBorn")) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    texts.push_back(ss.str());
  }
  ASSERT_GE(texts.size(), 3u);
  std::mt19937 rng(3302);
  auto finite = [](engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  int flown = 0;
  for (const std::string& text : texts) {
    // Round 0 uses the text as shipped, and the 150 after it use damaged copies.
    for (int i = 0; i <= 150; ++i) {
      std::string err;
      auto t = engine::Template::FromJson(i == 0 ? text : testsupport::Mutate(text, rng), &err);
      // A damaged copy may be no template at all, or one that cannot be instantiated. Both are
      // allowed outcomes and are passed over.
      if (!t) continue;
      engine::Handle<engine::GameObject> go = eng->Instantiate(t);
      if (!go) continue;
      if (FreeFly* f = go->GetComponent<FreeFly>()) {
        f->Fly({0, 1, 0}, {20, 5, 3});
        ++flown;
      }
      // 20 frames of 0.05 s let a piece fly for one second. It may end its own life in that time,
      // so the object is fetched again through the handle, and FreeFly again from the object.
      h.Frames(20, 0.05f);
      if (engine::GameObject* g = go.Get()) {
        ASSERT_TRUE(finite(g->transform()->position())) << text;
        if (FreeFly* f = g->GetComponent<FreeFly>()) {
          ASSERT_TRUE(finite(f->mCurSpeed));
        }
        eng->DestroyImmediate(g);
      }
    }
  }
  // Since unreadable templates are skipped, the test could pass without a single flight; this
  // count rules that out.
  EXPECT_GT(flown, 0);
}

}  // namespace
