// The logic factory's keys, the value texts and the folds that read their own record, on
// logics made by the factory without a character.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/UstateLogic.h"

namespace {

// Builds a logic the way the tests below need it: the factory makes it by key, then Init receives
// the value and a conf holding that key and the optional parameters. Init gets a null character,
// so what the tests call afterwards has to work without one. An unknown key comes back as null,
// and the tests that call through the result at once therefore have to use keys the factory knows.
std::unique_ptr<UstateLogic> Made(const std::string& key, float value, std::optional<FunctionParamSet> params = {}) {
  std::unique_ptr<UstateLogic> l = UstateLogicFactory::CreateUstateLogic(key);
  if (!l) return l;
  UstateLogicConf c;
  c.sType = key;
  c.mParamSet = std::move(params);
  l->Init(nullptr, value, c);
  return l;
}

// A new key belongs in this list. The second list holds near misses and pins exact matching: "hp"
// and "inv" differ from real keys only in case, and "HP " only by a trailing space.
TEST(UstateLogicFactory, EveryKeyMakesItsLogicAndNothingElseDoes) {
  const char* keys[] = {"HP",   "HPRatio", "HPOT",   "HPRatioOT",  "HPFSkillOT", "HPMax",        "HPMaxRatio",
                        "AC",   "ACRatio", "DC",     "DCRatio",    "CRIR",       "DESR",         "DRatio",
                        "DRatioSelf", "DamRebound", "ActSC", "MovSC", "MovSCRatio", "CDC", "HitBackXRAdd",
                        "Inv",  "Bati",    "RemoveBati", "Stun",  "HideBody",   "LocIA",        "NoHitBack",
                        "WaitCombo", "TargetIgnore", "HPClamp", "HPRClamp", "ConditionalAddDamage", "Grab", "ConstrainXZ"};
  for (const char* k : keys) EXPECT_TRUE(UstateLogicFactory::CreateUstateLogic(k)) << k;
  for (const char* k : {"hp", "HP ", "", "HPSteal", "Ustate", "inv"}) EXPECT_FALSE(UstateLogicFactory::CreateUstateLogic(k)) << k;
  // The casts check that the key gives the right class, not just some logic. The temporary owner
  // lives until the cast is done, and afterwards the pointer is only tested for null, never
  // followed.
  EXPECT_TRUE(dynamic_cast<UstateLogic_HPOverTime*>(UstateLogicFactory::CreateUstateLogic("HPOT").get()));
  EXPECT_TRUE(dynamic_cast<UstateLogic_Constrain*>(UstateLogicFactory::CreateUstateLogic("ConstrainXZ").get()));
  EXPECT_TRUE(dynamic_cast<UstateLogic_DamSelfAddChangeRatio*>(UstateLogicFactory::CreateUstateLogic("DRatioSelf").get()));
}

TEST(UstateLogic, ValueTextsRoundHalvesToEven) {
  struct Case {
    const char* key;
    float value;
    const char* text;
  };
  // Ratio texts are rounded after scaling to percent: 0.125 becomes 12.5 and shows "12%", 0.375
  // becomes 37.5 and shows "38%". Those inputs are exact in binary, so they really land on a half.
  // Flags, clamps and the constraint give an empty text whatever their value.
  const Case cases[] = {
      {"HP", 2.5f, "2"},        {"HP", 3.5f, "4"},        {"HP", -2.5f, "-2"},      {"HPOT", 10.4f, "10"},
      {"ACRatio", 0.125f, "12%"}, {"ACRatio", 0.375f, "38%"}, {"ACRatio", 0.5f, "50%"}, {"DRatioSelf", -0.2f, "-20%"},
      {"HPMax", 499.5f, "500"}, {"HPMaxRatio", 0.1f, "10%"}, {"HitBackXRAdd", 0.5f, ""}, {"Stun", 1, ""},
      {"HPClamp", 1, ""},       {"ConstrainXZ", 3, ""},   {"MovSC", 1.5f, "2"},     {"CDC", -0.1f, "-10%"},
  };
  for (const Case& c : cases) EXPECT_EQ(Made(c.key, c.value)->GetValueText(), c.text) << c.key << " " << c.value;
}

// The block's numbers and flags, in one list, so that a case sees every field a fold touched.
std::vector<float> Fields(const PlayerUstateAttr& a) {
  // Flags become 0 or 1 so that one vector comparison covers them too. A field left out here goes
  // unnoticed by the test below, so a new one has to be added. The two conditional attack ratios
  // are not in the list; FoldsThatReadTheirRecord checks them by name.
  return {a.fMaxHP,        a.fAttack,         a.fAttackRatio,   a.fDefence,         a.fDefenceRatio,
          a.fCrirProbAdd,  a.fDesProbAdd,     a.fDamRatioAdd,   a.fDamSelfRatioAdd, a.fDamRebound,
          a.fActTimeRatio, a.fMoveSpeedAdd,   a.fMoveSpeedRatio, a.fCDRateChange,   a.fHPSteal,
          a.fHitBackXRatioAdd, float(a.bInvincipal), float(a.bBati), float(a.bRemoveBati), float(a.bStun),
          float(a.bHideBody), float(a.bLockInputAttack), float(a.bNoHitBack), float(a.bWaitCombo),
          float(a.bTargetIgnored), float(a.bGrab), a.fHPClampMin, a.fHPClampMax};
}

TEST(UstateLogic, EachPlainFoldChangesItsOwnFieldOnly) {
  struct Case {
    const char* key;
    std::function<void(PlayerUstateAttr&)> want;  // from a block at its zero state
  };
  // The value is 0.25 throughout, which a float holds exactly, so exact comparison works. The
  // attack and defence ratios start at 1 and end at 1.25. An empty lambda means the fold must
  // leave every listed field alone.
  const Case cases[] = {
      {"HPMax", [](PlayerUstateAttr& a) { a.fMaxHP = 0.25f; }},
      {"AC", [](PlayerUstateAttr& a) { a.fAttack = 0.25f; }},
      {"ACRatio", [](PlayerUstateAttr& a) { a.fAttackRatio = 1.25f; }},
      {"DC", [](PlayerUstateAttr& a) { a.fDefence = 0.25f; }},
      {"DCRatio", [](PlayerUstateAttr& a) { a.fDefenceRatio = 1.25f; }},
      {"CRIR", [](PlayerUstateAttr& a) { a.fCrirProbAdd = 0.25f; }},
      {"DESR", [](PlayerUstateAttr& a) { a.fDesProbAdd = 0.25f; }},
      {"DRatio", [](PlayerUstateAttr& a) { a.fDamRatioAdd = 0.25f; }},
      {"DRatioSelf", [](PlayerUstateAttr& a) { a.fDamSelfRatioAdd = 0.25f; }},
      {"DamRebound", [](PlayerUstateAttr& a) { a.fDamRebound = 0.25f; }},
      {"ActSC", [](PlayerUstateAttr& a) { a.fActTimeRatio = 0.25f; }},
      {"MovSC", [](PlayerUstateAttr& a) { a.fMoveSpeedAdd = 0.25f; }},
      {"MovSCRatio", [](PlayerUstateAttr& a) { a.fMoveSpeedRatio = 0.25f; }},
      {"CDC", [](PlayerUstateAttr& a) { a.fCDRateChange = 0.25f; }},
      {"HitBackXRAdd", [](PlayerUstateAttr& a) { a.fHitBackXRatioAdd = 0.25f; }},
      {"Inv", [](PlayerUstateAttr& a) { a.bInvincipal = true; }},
      {"Bati", [](PlayerUstateAttr& a) { a.bBati = true; }},
      {"RemoveBati", [](PlayerUstateAttr& a) { a.bRemoveBati = true; }},
      {"Stun", [](PlayerUstateAttr& a) { a.bStun = true; }},
      {"HideBody", [](PlayerUstateAttr& a) { a.bHideBody = true; }},
      {"LocIA", [](PlayerUstateAttr& a) { a.bLockInputAttack = true; }},
      {"NoHitBack", [](PlayerUstateAttr& a) { a.bNoHitBack = true; }},
      {"WaitCombo", [](PlayerUstateAttr& a) { a.bWaitCombo = true; }},
      {"TargetIgnore", [](PlayerUstateAttr& a) { a.bTargetIgnored = true; }},
      {"HPOT", [](PlayerUstateAttr&) {}},
      {"ConstrainXZ", [](PlayerUstateAttr&) {}},
      {"HP", [](PlayerUstateAttr&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Both blocks start from the same defaults, so each lambda states only the difference its
    // logic makes.
    PlayerUstateAttr got, want;
    Made(c.key, 0.25f)->CalcWithUstateAttributes(got);
    c.want(want);
    EXPECT_EQ(Fields(got), Fields(want));
  }
}

TEST(UstateLogic, FoldsThatReadTheirRecord) {
  struct Case {
    const char* what;
    const char* key;
    std::optional<FunctionParamSet> params;
    // Expected result of a single fold. The first pair is checked only for ConditionalAddDamage,
    // the second pair only for HPClamp.
    float fly, attacking, clampMin, clampMax;
  };
  const Case cases[] = {
      {"conditional damage reads its two texts", "ConditionalAddDamage",
       FunctionParamSet("AttackRatioAddForFly=0.3;AttackRatioAddForAttacking=0.25"), 0.3f, 0.25f, 0, 0},
      {"a text that is no number reads 0", "ConditionalAddDamage",
       FunctionParamSet("AttackRatioAddForFly=fast;AttackRatioAddForAttacking=1,5"), 0, 0, 0, 0},
      {"without parameters nothing", "ConditionalAddDamage", std::nullopt, 0, 0, 0, 0},
      {"a clamp with both bounds", "HPClamp", FunctionParamSet("Min=1;Max=250"), 0, 0, 1, 250},
      {"a clamp without Max has no upper bound", "HPClamp", FunctionParamSet("Min=1"), 0, 0, 1, 0},
      {"a clamp without parameters clamps nothing", "HPClamp", std::nullopt, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerUstateAttr a;
    a.fHPClampMin = 99;  // overwritten, never added to
    a.fHPClampMax = 99;
    if (std::string(c.key) == "ConditionalAddDamage") a.fHPClampMin = a.fHPClampMax = 0;
    Made(c.key, 7, c.params)->CalcWithUstateAttributes(a);
    // A second, fresh logic folds into the same block to tell adding from overwriting: 0.3 has to
    // become 0.6, while a clamp maximum of 250 stays 250. The value 7 must not show up in either
    // result.
    Made(c.key, 7, c.params)->CalcWithUstateAttributes(a);
    if (std::string(c.key) == "ConditionalAddDamage") {
      EXPECT_FLOAT_EQ(a.fAttackRatioAddForFly, 2 * c.fly) << "added, strength and stacks play no part";
      EXPECT_FLOAT_EQ(a.fAttackRatioAddForAttacking, 2 * c.attacking);
    } else {
      EXPECT_FLOAT_EQ(a.fHPClampMin, c.clampMin);
      EXPECT_FLOAT_EQ(a.fHPClampMax, c.clampMax);
    }
  }
  PlayerUstateAttr a;
  // These folds multiply instead of adding up: the field holds the product minus one, so three
  // times 0.2 gives 1.728 - 1 = 0.728, not 0.6. 0.2 is not exact in a float, hence the tolerance.
  for (int i = 0; i < 3; ++i) Made("DRatioSelf", 0.2f)->CalcWithUstateAttributes(a);
  EXPECT_NEAR(a.fDamSelfRatioAdd, 1.2f * 1.2f * 1.2f - 1, 1e-6f);
  // Zero state means neutral, not all zeros: the added-up ratio returns to 0, but fAttackRatio has
  // to be 1.
  a.SetZero();
  EXPECT_EQ(a.fDamSelfRatioAdd, 0);
  EXPECT_EQ(a.fAttackRatio, 1);
}

}  // namespace
