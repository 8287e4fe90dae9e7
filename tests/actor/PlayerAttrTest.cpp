// A character's attributes: the new block, the rebuild from role attributes, the level's
// battle parameters and the unit states, the fixed override, the HP and MP rules, and a
// rebuild that meets a missing parameter row, unusable divisors or damaged server numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ActorTestSupport.h"
#include "Def/Role.pb.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "core/LogMgr.h"
#include "core/def/RecordParser.h"
#include "support/EngineHarness.h"
#include "support/Mutate.h"

namespace {

using actortest::DamRow;

// The unit-state attributes the tests put on every character, when set.
const PlayerUstateAttr* gUstate = nullptr;
// Installed as PlayerAttr::UstateAttrOf, it gives the same answer for whichever character asks. A
// test switches unit states on or off by setting gUstate; the next rebuild or SetHP picks the
// change up, and null means that there are none.
const PlayerUstateAttr* TestUstate(const PlayerMain&) { return gUstate; }

// Puts a PlayerAttr on a real PlayerMain component and feeds it from three sources the tests
// control: the role record in player, the damage table in BattleParamMgr, and the unit states
// behind gUstate. The component refers to its logic character by raw pointer, so mOwner has to be
// cleared before player is replaced or destroyed.
class PlayerAttrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    // The filter is global, so the old value is kept for TearDown. With all bits set, no log line
    // the tests search for is filtered out.
    mFilter = LogMgr::nFilter;
    LogMgr::nFilter = 0xFFFFFFFFu;
    go = h.eng->CreateGameObject("char");
    comp = go->AddComponent<PlayerMain>();
    DamageTable({{1, 1000, 1000, 1000}, {10, 1000, 2000, 4000}, {199, 2000, 1000, 1000}});
    PlayerAttr::UstateAttrOf = &TestUstate;
    gUstate = nullptr;
  }
  void TearDown() override {
    // The hook and gUstate are statics that outlive the test, and gUstate may still hold the
    // address of a local of the finished test body. Both are cleared before anything else is torn
    // down.
    PlayerAttr::UstateAttrOf = nullptr;
    gUstate = nullptr;
    comp->mOwner = nullptr;
    player.reset();
    // The manager is a singleton, so an empty table replaces this test's rows before the next test
    // runs.
    BattleParamMgr::Instance().SetConf(std::make_shared<Config::RoleDamage>());
    LogMgr::nFilter = mFilter;
    h.Stop();
  }

  struct Dam {
    int lvl, crir_param, criv_param, penetrate_param;
  };
  // Builds a new table for each call and hands it to the manager, replacing the former one as a
  // whole. Levels not listed have no row, which the missing-row cases rely on.
  static void DamageTable(std::initializer_list<Dam> rows) {
    auto t = std::make_shared<Config::RoleDamage>();
    for (const Dam& d : rows) DamRow(*t, d.lvl, d.crir_param, d.criv_param, d.penetrate_param);
    BattleParamMgr::Instance().SetConf(t);
  }

  // The component's logic character with these role attributes.
  PlayerAttr& Owned(const Def::Role& role) {
    // Detaching first keeps the component from pointing at the old Player while make_unique
    // replaces it. The new owner must be in place before PlayerAttr is constructed, because the
    // tests read a filled block straight from the result without calling RefreshBattleAttr. A
    // reference from an earlier call dies here with the old attr.
    comp->mOwner = nullptr;
    player = std::make_unique<Player>(role);
    comp->mOwner = player.get();
    attr = std::make_unique<PlayerAttr>(comp);
    return *attr;
  }
  // HP, attack, defence and attack deviation are fixed, so the cases can expect 2000, 300, 40 and
  // 30 throughout. The parameters are the raw integer ratings that a rebuild turns into fractions.
  static Def::Role Role(int lvl, int crir, int criv, int des, int damaddr = 0, int damresist = 0) {
    Def::Role r;
    r.set_id(9);
    r.set_lvl(lvl);
    Def::RoleAttr* a = r.mutable_attr();
    a->set_hp(2000);
    a->set_atk(300);
    a->set_def(40);
    a->set_atkdev(30);
    a->set_crir(crir);
    a->set_criv(criv);
    a->set_des(des);
    a->set_damaddr(damaddr);
    a->set_damresist(damresist);
    return r;
  }
  bool ErrorLogged(const std::string& part) const { return h.Logged(part); }

  EngineHarness h{"player_attr"};
  engine::GameObject* go = nullptr;
  PlayerMain* comp = nullptr;
  std::unique_ptr<Player> player;
  std::unique_ptr<PlayerAttr> attr;
  uint32_t mFilter = 0;
};

TEST_F(PlayerAttrTest, NewBlockAndARebuildWithoutLogicCharacter) {
  const PlayerBattleAttr b;
  EXPECT_EQ(b.hpmax, 100);
  EXPECT_EQ(b.mpmax, 300);
  EXPECT_EQ(b.atk, 100);
  // Rates and ratios start at 1, the neutral factor, while additive values start at 0.
  EXPECT_EQ(b.skcdrate, 1);
  EXPECT_EQ(b.ActTimeRatio, 1);
  EXPECT_EQ(b.MoveSpeedRatio, 1);
  EXPECT_EQ(b.fMoveSpeedOri, 5);
  for (float v : {b.atkdev, b.def, b.crir, b.criv, b.des, b.damaddr, b.damresist, b.damselfaddr_us, b.damaddr_us,
                  b.MoveSpeedAdd})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(b.skchain1, PlayerSkillChainAttr{});
  EXPECT_EQ(b.skchain2, PlayerSkillChainAttr{});

  // A component without logic character, and no component at all: the block keeps its values.
  for (PlayerMain* owner : {comp, static_cast<PlayerMain*>(nullptr)}) {
    PlayerAttr a(owner);
    // The 7 is a marker unlike the default 100: it would be lost if the refresh reset or
    // recalculated the block.
    a.BattleAttr()->hpmax = 7;
    a.RefreshBattleAttr();
    EXPECT_EQ(a.GetMaxHp(), 7);
    EXPECT_EQ(a.GetHP(), 0);
    EXPECT_EQ(a.GetMP(), 0);
  }
}

TEST_F(PlayerAttrTest, CopyFromTakesTheDecidedValuesAndKeepsTheLocalOnes) {
  PlayerBattleAttr src;
  // The fields get 11, 22, 33 and so on up to 187. All differ from each other and from the
  // defaults, so a copy from the wrong field or a missing copy shows up.
  float v = 1;
  for (float* f : {&src.hpmax, &src.mpmax, &src.atk, &src.atkdev, &src.def, &src.crir, &src.criv, &src.des,
                   &src.damaddr, &src.damresist, &src.damselfaddr_us, &src.damaddr_us, &src.skcdrate,
                   &src.ActTimeRatio, &src.fMoveSpeedOri, &src.MoveSpeedAdd, &src.MoveSpeedRatio})
    *f = v++ * 11;
  src.skchain1.atk = 3;
  src.skchain2.cddec = 0.5f;
  PlayerBattleAttr dst;
  const PlayerBattleAttr before = dst;
  dst.CopyFrom(src);
  EXPECT_EQ(dst.hpmax, src.hpmax);
  EXPECT_EQ(dst.atk, src.atk);
  EXPECT_EQ(dst.atkdev, src.atkdev);
  EXPECT_EQ(dst.def, src.def);
  EXPECT_EQ(dst.crir, src.crir);
  EXPECT_EQ(dst.criv, src.criv);
  EXPECT_EQ(dst.des, src.des);
  EXPECT_EQ(dst.damaddr, src.damaddr);
  EXPECT_EQ(dst.damresist, src.damresist);
  EXPECT_EQ(dst.skchain1, src.skchain1);
  EXPECT_EQ(dst.skchain2, src.skchain2);
  EXPECT_EQ(dst.ActTimeRatio, src.ActTimeRatio);
  EXPECT_EQ(dst.MoveSpeedAdd, src.MoveSpeedAdd);
  EXPECT_EQ(dst.MoveSpeedRatio, src.MoveSpeedRatio);
  // These five keep the target's own values: mpmax stays at its default 300 although the source
  // holds 22.
  EXPECT_EQ(dst.mpmax, before.mpmax);
  EXPECT_EQ(dst.damselfaddr_us, before.damselfaddr_us);
  EXPECT_EQ(dst.damaddr_us, before.damaddr_us);
  EXPECT_EQ(dst.skcdrate, before.skcdrate);
  EXPECT_EQ(dst.fMoveSpeedOri, before.fMoveSpeedOri);
}

// Rows: level 1 (1000, 1000, 1000), 10 (1000, 2000, 4000), 199 (2000, 1000, 1000).
TEST_F(PlayerAttrTest, RebuildDividesRatingsByTheLevelsParameters) {
  struct Case {
    const char* what;
    int lvl, crir, criv, des, damaddr;
    float wantCrir, wantCriv, wantDes, wantDamaddr;
  };
  // At level 10 the ratings give 500 / 1000 = 0.5, 1500 / 2000 = 0.75 and 1000 / 4000 = 0.25. The
  // damage bonus needs no row: 2500 × 0.0001 = 0.25, and a negative rating stays negative. At
  // level 250 the row of 199 gives 500 / 2000 = 0.25.
  const Case cases[] = {
      {"level 10", 10, 500, 1500, 1000, 2500, 0.5f, 0.75f, 0.25f, 0.25f},
      {"level 250 uses the row of 199", 250, 500, 1000, 0, 0, 0.25f, 1.0f, 0, 0},
      {"level 0 uses the row of 1", 0, 500, 1000, 0, -100, 0.5f, 1.0f, 0, -0.01f},
      {"a negative level uses the row of 1", -3, 250, 0, 0, 0, 0.25f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PlayerAttr& a = Owned(Role(c.lvl, c.crir, c.criv, c.des, c.damaddr, 10000));
    const PlayerBattleAttr& b = *a.BattleAttr();
    EXPECT_FLOAT_EQ(b.crir, c.wantCrir) << c.what;
    EXPECT_FLOAT_EQ(b.criv, c.wantCriv) << c.what;
    EXPECT_FLOAT_EQ(b.des, c.wantDes) << c.what;
    EXPECT_FLOAT_EQ(b.damaddr, c.wantDamaddr) << c.what;
    EXPECT_EQ(b.hpmax, 2000) << c.what;
    EXPECT_EQ(b.atk, 300) << c.what;
    EXPECT_EQ(b.def, 40) << c.what;
    EXPECT_EQ(b.atkdev, 30) << c.what;
    // 10000 × 100 (the counter's default) × 0.0001 = 100, and 100 / (100 + 100).
    EXPECT_FLOAT_EQ(b.damresist, 0.5f) << c.what;
    // The limit to 1..199 applies to the row lookup alone; the stored level stays as sent, such as
    // 250 or -3.
    EXPECT_EQ(a.GetPlayerAttrOri().lvl, c.lvl) << c.what;
    EXPECT_EQ(a.GetHP(), 0) << c.what;  // a rebuild leaves HP to the builder
  }
}

TEST_F(PlayerAttrTest, MissingRowsAndUnusableDivisorsGiveNoChanceAndALogLine) {
  struct Case {
    const char* what;
    std::initializer_list<Dam> rows;
    int lvl;
    int damresist;
    float wantCrir, wantCriv, wantDes, wantResist;
    const char* logged;
  };
  // With usable divisors of 1000 the ratings 500, 1000 and 500 give 0.5, 1 and 0.5. A bad divisor
  // zeroes its own value and leaves the others. Level 50 lies inside the table's range, so it is
  // not moved to a neighbouring row. In the last case x is -200, and -200 / (-200 + 100) = 2 would
  // be more than all the damage, so the result is 0.
  const Case cases[] = {
      {"no row for the level", {{1, 1000, 1000, 1000}}, 50, 0, 0, 0, 0, 0, "no row for level 50"},
      {"an empty table", {}, 10, 0, 0, 0, 0, 0, "no row for level 10"},
      {"zero crir_param", {{10, 0, 1000, 1000}}, 10, 0, 0, 1.0f, 0.5f, 0, "crir_param not positive"},
      {"negative criv_param", {{10, 1000, -5, 1000}}, 10, 0, 0.5f, 0, 0.5f, 0, "criv_param not positive"},
      {"zero penetrate_param", {{10, 1000, 1000, 0}}, 10, 0, 0.5f, 1.0f, 0, 0, "penetrate_param not positive"},
      // x = -10000 × 100 × 0.0001 = -100: x / (x + 100) has no value.
      {"resistance with no share of damage left", {{10, 1000, 1000, 1000}}, 10, -10000, 0.5f, 1.0f, 0.5f, 0,
       "damresist unusable"},
      {"resistance above the whole", {{10, 1000, 1000, 1000}}, 10, -20000, 0.5f, 1.0f, 0.5f, 0, "damresist unusable"},
  };
  for (const Case& c : cases) {
    DamageTable(c.rows);
    // Emptied for each case, so a message logged by an earlier one cannot satisfy the check below.
    h.console.lines.clear();
    PlayerAttr& a = Owned(Role(c.lvl, 500, 1000, 500, 0, c.damresist));
    const PlayerBattleAttr& b = *a.BattleAttr();
    EXPECT_EQ(b.crir, c.wantCrir) << c.what;
    EXPECT_EQ(b.criv, c.wantCriv) << c.what;
    EXPECT_EQ(b.des, c.wantDes) << c.what;
    EXPECT_EQ(b.damresist, c.wantResist) << c.what;
    EXPECT_EQ(b.hpmax, 2000) << c.what;  // the rest of the rebuild still runs
    EXPECT_TRUE(ErrorLogged(c.logged)) << c.what;
  }
  // Before any delivery the build still runs, with a warning only.
  BattleParamMgr::Instance().mConf.reset();
  // The array of rows is separate from mConf, so both are emptied to reach the state before a
  // first SetConf.
  BattleParamMgr::Instance().arParam.fill(nullptr);
  h.console.lines.clear();
  EXPECT_EQ(Owned(Role(10, 500, 1000, 500)).BattleAttr()->crir, 0);
  EXPECT_TRUE(ErrorLogged("no row for level 10 (not delivered)"));
  for (const ConsoleLine& l : h.console.lines) EXPECT_NE(l.type, engine::LogType::Error) << l.text;

  // A negative resistance rating that leaves a share of damage is kept: more damage is taken.
  DamageTable({{10, 1000, 1000, 1000}});
  // x = -5000 × 100 × 0.0001 = -50, and -50 / (-50 + 100) = -1.
  EXPECT_FLOAT_EQ(Owned(Role(10, 0, 0, 0, 0, -5000)).BattleAttr()->damresist, -1.0f);
}

TEST_F(PlayerAttrTest, UnitStatesAddAndScaleOnTopOfTheBase) {
  PlayerUstateAttr u;
  u.fMaxHP = 500;
  u.fAttack = 50;
  u.fAttackRatio = 1.2f;
  u.fDefence = 10;
  u.fDefenceRatio = 0.5f;
  u.fCrirProbAdd = 0.1f;
  u.fDesProbAdd = 0.2f;
  u.fActTimeRatio = -0.5f;
  u.fMoveSpeedRatio = 0.2f;
  u.fMoveSpeedAdd = 3;
  u.fDamSelfRatioAdd = 0.3f;
  u.fDamRatioAdd = 0.4f;
  u.fCDRateChange = -0.25f;
  // Set before Owned, whose construction of the block already applies the states.
  gUstate = &u;
  Def::Role role = Role(10, 500, 1000, 0);
  role.mutable_attr()->set_atk(100);
  PlayerAttr& a = Owned(role);
  const PlayerBattleAttr& b = *a.BattleAttr();
  EXPECT_FLOAT_EQ(b.hpmax, 2500);
  EXPECT_FLOAT_EQ(b.atk, 180);  // (100 + 50) × 1.2
  EXPECT_FLOAT_EQ(b.def, 25);   // (40 + 10) × 0.5
  EXPECT_FLOAT_EQ(b.crir, 0.6f);
  EXPECT_FLOAT_EQ(b.des, 0.2f);
  EXPECT_FLOAT_EQ(b.criv, 0.5f);  // critical value and damage bonus take no unit states
  EXPECT_FLOAT_EQ(b.ActTimeRatio, 0.5f);
  EXPECT_FLOAT_EQ(b.MoveSpeedRatio, 1.2f);
  EXPECT_FLOAT_EQ(b.MoveSpeedAdd, 3);
  EXPECT_FLOAT_EQ(b.damselfaddr_us, 0.3f);
  EXPECT_FLOAT_EQ(b.damaddr_us, 0.4f);
  EXPECT_FLOAT_EQ(b.skcdrate, 0.75f);
  // Move speed reads the base and the ratio only.
  a.BattleAttr()->fMoveSpeedOri = 4.5f;
  // 4.5 × 1.2 = 5.4; the MoveSpeedAdd of 3 is not part of it.
  EXPECT_FLOAT_EQ(a.GetMoveSpeed(), 5.4f);

  // Each rebuild starts from the base again: the states are not added twice, and they go.
  a.RefreshBattleAttr();
  // States applied on top of the previous result would give (180 + 50) × 1.2 = 276. The reference
  // b stays good because a rebuild refills the same block.
  EXPECT_FLOAT_EQ(b.atk, 180);
  gUstate = nullptr;
  a.RefreshBattleAttr();
  EXPECT_FLOAT_EQ(b.atk, 100);
  EXPECT_FLOAT_EQ(b.MoveSpeedRatio, 1);
  EXPECT_FLOAT_EQ(b.fMoveSpeedOri, 4.5f);  // builders' value survives rebuilds
}

TEST_F(PlayerAttrTest, OverrideReplacesTheRolesAttributesAndFillsHP) {
  // The role brings a damage bonus and a resistance of its own, so the zeros expected below can
  // come only from the override.
  PlayerAttr& a = Owned(Role(10, 500, 1000, 1000, 2500, 10000));
  a.SetMP(120);
  // The arguments are level, HP, attack, defence, crir, criv and des. The last three are ratings,
  // still divided by the row of the given level: 1000 / 2000 and 500 / 1000.
  a.OverrideBattleAttr(199, 5000, 77, 8, 1000, 500, 0);
  const PlayerBattleAttr& b = *a.BattleAttr();
  EXPECT_EQ(b.hpmax, 5000);
  EXPECT_EQ(a.GetHP(), 5000);
  EXPECT_EQ(a.GetMP(), 120);
  EXPECT_EQ(b.atk, 77);
  EXPECT_EQ(b.def, 8);
  EXPECT_EQ(b.atkdev, 0);
  EXPECT_EQ(b.damaddr, 0);
  EXPECT_EQ(b.damresist, 0);
  EXPECT_FLOAT_EQ(b.crir, 0.5f);  // row 199: crir_param 2000
  EXPECT_FLOAT_EQ(b.criv, 0.5f);
  EXPECT_EQ(a.GetPlayerAttrOri().lvl, 199);
  // It stays for later rebuilds, whatever the role record says then.
  player->mRoleInfo.mutable_attr()->set_hp(1);
  // Had the rebuild gone back to the role record, hpmax would now be 1.
  a.RefreshBattleAttr();
  EXPECT_EQ(b.hpmax, 5000);
}

TEST_F(PlayerAttrTest, HPAndMPRules) {
  PlayerAttr& a = Owned(Role(10, 0, 0, 0));  // hpmax 2000, mpmax 300
  struct Case {
    const char* what;
    float clampMin, clampMax;  // unit states; both 0: no unit states
    float set, want;
  };
  const float nan = std::nanf("");
  // SetHP first limits the value to 0..hpmax and then applies the unit states' clamps, which is
  // why a clamp-minimum of 2500 ends above the maximum of 2000. The tiny 0.0001 keeps unit states
  // present in the row with clamp-maximum 0, where two zeros would mean none at all.
  const Case cases[] = {
      {"below zero", 0, 0, -10, 0},
      {"above the maximum", 0, 0, 2050, 2000},
      {"inside", 0, 0, 1234.5f, 1234.5f},
      {"not a number", 0, 0, nan, 0},
      {"clamp-minimum 1 keeps the character alive", 1, 0, 0, 1},
      {"clamp-minimum above the maximum lifts HP over it", 2500, 0, 100, 2500},
      {"clamp-maximum 0 is no upper clamp", 0.0001f, 0, 1500, 1500},
      {"clamp-maximum 30", 0.0001f, 30, 1500, 30},
      {"on the maximum", 0, 0, 2000, 2000},
      {"on zero", 0, 0, 0, 0},
      {"on the clamp-minimum", 50, 0, 50, 50},
      {"on the clamp-maximum", 0.0001f, 30, 30, 30},
      {"one under the clamp-maximum", 0.0001f, 30, 29, 29},
  };
  for (const Case& c : cases) {
    PlayerUstateAttr u;
    u.fHPClampMin = c.clampMin;
    u.fHPClampMax = c.clampMax;
    gUstate = (c.clampMin != 0 || c.clampMax != 0) ? &u : nullptr;
    a.SetHP(c.set);
    EXPECT_EQ(a.GetHP(), c.want) << c.what;
  }
  // The last case left this pointing at a loop local that no longer exists, so it is cleared
  // before SetHP reads it again.
  gUstate = nullptr;
  a.SetHP(100);
  a.ChangeHPBy(-150);
  EXPECT_EQ(a.GetHP(), 0);
  // This setter skips the maximum of 2000, unlike SetHP.
  a.SetWorldBoosHP(9000);
  EXPECT_EQ(a.GetHP(), 9000);
  a.SetHPToMax();
  EXPECT_EQ(a.GetHP(), 2000);
  // A rebuild to a lower maximum leaves HP above it until the next SetHP.
  player->mRoleInfo.mutable_attr()->set_hp(1000);
  a.RefreshBattleAttr();
  EXPECT_EQ(a.GetHP(), 2000);
  // Even a change of 0 passes through the limits, so the 2000 left over drops to the new maximum
  // of 1000.
  a.ChangeHPBy(0);
  EXPECT_EQ(a.GetHP(), 1000);

  // HP of at most half a point counts as none.
  comp->mPlayerAttr = std::move(attr);
  // IsHPZero reads the block the component itself owns, so the fixture lends it attr for this
  // part. Moving the unique_ptr does not move the object: a remains valid, and ownership comes
  // back after the loop.
  PlayerAttr& held = *comp->mPlayerAttr;
  for (auto [hp, zero] : {std::pair{0.0f, true}, {0.25f, true}, {0.5f, true}, {0.5001f, false}, {1.0f, false}}) {
    held.SetHP(hp);
    EXPECT_EQ(comp->IsHPZero(), zero) << hp;
  }
  attr = std::move(comp->mPlayerAttr);

  const Case mp[] = {{"above", 0, 0, 400, 300}, {"below", 0, 0, -1, 0}, {"inside", 0, 0, 12, 12}, {"nan", 0, 0, nan, 0}};
  PlayerUstateAttr clamp;
  clamp.fHPClampMin = 50;
  // If the clamp-minimum of 50 did reach MP, the cases expecting 0 and 12 would both give 50.
  gUstate = &clamp;  // unit states do not clamp MP
  for (const Case& c : mp) {
    a.SetMP(c.set);
    EXPECT_EQ(a.GetMP(), c.want) << c.what;
  }
  a.SetMP(290);
  a.ChangeMPBy(20);
  EXPECT_EQ(a.GetMP(), 300);
  a.SetMP(0);
  a.SetMPToMax();
  EXPECT_EQ(a.GetMP(), 300);
}

// Server numbers of every size, damaged role records and damage tables: the block holds only
// finite values and a resistance that leaves a share of damage, whatever arrives.
TEST_F(PlayerAttrTest, DamagedServerNumbersLeaveAFiniteBlock) {
  // The fixed seed makes the sequence of damaged inputs repeatable, so the round number printed on
  // failure leads back to the same data.
  std::mt19937 rng(16150);
  const std::string role = Role(10, 500, 1500, 1000, 2500, 3000).SerializeAsString();
  Config::RoleDamage dam;
  DamRow(dam, 10, 1000, 2000, 4000);
  // Divisors this small turn ordinary ratings into large quotients, such as 500 / 7, which must
  // still be finite.
  DamRow(dam, 1, 7, 8, 9);
  const std::string table = dam.SerializeAsString();
  for (int i = 0; i < 2000; ++i) {
    auto t = std::make_shared<Config::RoleDamage>();
    // A table that does not parse is dropped and the one set before stays in force, so the rounds
    // also mix roles with tables from earlier rounds.
    if (RecordParser::ParseFrom(*t, testsupport::Mutate(table, rng))) BattleParamMgr::Instance().SetConf(t);
    Def::Role r;
    if (!RecordParser::ParseFrom(r, testsupport::Mutate(role, rng))) continue;
    PlayerAttr& a = Owned(r);
    // A rebuild leaves HP at 0, so it is filled here to make the GetHP check below depend on the
    // damaged maximum.
    a.SetHPToMax();
    const PlayerBattleAttr& b = *a.BattleAttr();
    for (float v : {b.hpmax, b.atk, b.atkdev, b.def, b.crir, b.criv, b.des, b.damaddr, b.damresist, a.GetHP()})
      ASSERT_TRUE(std::isfinite(v)) << i;
    ASSERT_LT(b.damresist, 1.0f) << i;
  }
}

}  // namespace
