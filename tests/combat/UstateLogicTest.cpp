// The logic factory's keys, the value texts and the folds that read their own record, on
// logics made by the factory without a character.
#include <gtest/gtest.h>

#include <string>

#include "combat/UstateLogic.h"

namespace {

std::unique_ptr<UstateLogic> Made(const std::string& key, float value, std::optional<FunctionParamSet> params = {}) {
  std::unique_ptr<UstateLogic> l = UstateLogicFactory::CreateUstateLogic(key);
  if (!l) return l;
  UstateLogicConf c;
  c.sType = key;
  c.mParamSet = std::move(params);
  l->Init(nullptr, value, c);
  return l;
}

TEST(UstateLogicFactory, EveryKeyMakesItsLogicAndNothingElseDoes) {
  const char* keys[] = {"HP",   "HPRatio", "HPOT",   "HPRatioOT",  "HPFSkillOT", "HPMax",        "HPMaxRatio",
                        "AC",   "ACRatio", "DC",     "DCRatio",    "CRIR",       "DESR",         "DRatio",
                        "DRatioSelf", "DamRebound", "ActSC", "MovSC", "MovSCRatio", "CDC", "HitBackXRAdd",
                        "Inv",  "Bati",    "RemoveBati", "Stun",  "HideBody",   "LocIA",        "NoHitBack",
                        "WaitCombo", "TargetIgnore", "HPClamp", "HPRClamp", "ConditionalAddDamage", "Grab", "ConstrainXZ"};
  for (const char* k : keys) EXPECT_TRUE(UstateLogicFactory::CreateUstateLogic(k)) << k;
  for (const char* k : {"hp", "HP ", "", "HPSteal", "Ustate", "inv"}) EXPECT_FALSE(UstateLogicFactory::CreateUstateLogic(k)) << k;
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
  const Case cases[] = {
      {"HP", 2.5f, "2"},        {"HP", 3.5f, "4"},        {"HP", -2.5f, "-2"},      {"HPOT", 10.4f, "10"},
      {"ACRatio", 0.125f, "12%"}, {"ACRatio", 0.375f, "38%"}, {"ACRatio", 0.5f, "50%"}, {"DRatioSelf", -0.2f, "-20%"},
      {"HPMax", 499.5f, "500"}, {"HPMaxRatio", 0.1f, "10%"}, {"HitBackXRAdd", 0.5f, ""}, {"Stun", 1, ""},
      {"HPClamp", 1, ""},       {"ConstrainXZ", 3, ""},   {"MovSC", 1.5f, "2"},     {"CDC", -0.1f, "-10%"},
  };
  for (const Case& c : cases) EXPECT_EQ(Made(c.key, c.value)->GetValueText(), c.text) << c.key << " " << c.value;
}

TEST(UstateLogic, FoldsThatReadTheirRecord) {
  struct Case {
    const char* what;
    const char* key;
    std::optional<FunctionParamSet> params;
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
  for (int i = 0; i < 3; ++i) Made("DRatioSelf", 0.2f)->CalcWithUstateAttributes(a);
  EXPECT_NEAR(a.fDamSelfRatioAdd, 1.2f * 1.2f * 1.2f - 1, 1e-6f);
  a.SetZero();
  EXPECT_EQ(a.fDamSelfRatioAdd, 0);
  EXPECT_EQ(a.fAttackRatio, 1);
}

}  // namespace
