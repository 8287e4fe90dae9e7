// The "Ustate" text read into the shared store: the attributes and their defaults, the
// document rules (first of an id, "first below", "every below", flags only for "1"), the
// failures (no text, no XML, an integer that is none) and damaged texts.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "combat/UstateConfig.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "support/EngineHarness.h"
#include "support/FeedbackProbe.h"
#include "support/Mutate.h"

namespace {

// Each test puts a text into ConfigMgr, makes the singleton store read it and inspects the records
// found. The store, the texts, the client settings and the feedback state outlive a test, so SetUp
// and TearDown both clear what they touch. The harness has to run first, because the screen root
// is built in its engine.
class UstateConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    FeedbackProbe::Reset();
    FeedbackProbe::MakeScreenRoot(*h.eng, false);
    UstateConfigMgr::s_Instance.reset();
  }
  void TearDown() override {
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    // DefaultsAndAttributeRules overwrites fUstateAuroraInterval, which later tests would
    // otherwise inherit.
    ClientSettings::RestoreDefaults();
    FeedbackProbe::Reset();
    h.Stop();
  }
  // Replaces the text and leaves the store alone. A reset of s_Instance or a ReloadConf has to
  // follow before the new text counts.
  static void Text(const std::string& doc) { ConfigMgr::Instance().SetConfigText("Ustate", doc); }
  // Wraps the body in a root element, forces a fresh read and returns the record of id 7. A body
  // without a ustate of that id therefore yields null. The returned pointer keeps its record alive
  // after the store is reset again.
  static UstateConfigPtr Load(const std::string& body) {
    Text("<UstateList>" + body + "</UstateList>");
    UstateConfigMgr::s_Instance.reset();
    return UstateConfigMgr::Instance().Find(7);
  }
  // Counts console lines that contain the part; a line holding it twice still counts once.
  int Errors(const std::string& part) const {
    int n = 0;
    for (const auto& l : h.console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }

  EngineHarness h{"ustate_conf"};
};

TEST_F(UstateConfigTest, AUstateReadsEveryPartOfItsElement) {
  // Several elements appear twice or at another depth on purpose, to pin how far down a lookup
  // goes and which match wins. The second UIDisplay sits in Inner and must not count, while the
  // Effect and Logic in Wrap must.
  UstateConfigPtr c = Load(R"(
    <Group>
      <Ustate id="7" MaxOverlap="3">
        <UIDisplay icon="ic" uispawn="Burn!" name="Atk +#V#" headtext="Boss" />
        <Inner><UIDisplay icon="not a direct child" /></Inner>
        <Effect file="Eff/Fire" bind="Head" />
        <Logic type="ACRatio" ValueConst="0.1" ValueOverlap="0.05" ContentID="12">
          <Deep><Params Min="1" Max="" /></Deep><Params Min="2" />
        </Logic>
        <Wrap><Logic type="NoSuchKey" /><Effect file="Eff/Ice" /></Wrap>
        <DieEffect name="die1" /><DieEffect name="die2" />
        <ModelEffect name="bati" />
        <ScriptCall callstart="OnStart" callend="OnEnd" callbehit="OnHit" behitmodifier="OnMod">
          <Delay time="1.5" call="Later" />
        </ScriptCall>
        <Delay time="0.25" call="Sooner" />
        <StopCondition BeHit="1" StateChange="0" Passive="1" />
        <Aurora Ustate="9" Str="0.5" Dur="3" Interval="0.75" Radius="4" Target="Enemy" />
      </Ustate>
    </Group>)");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->nID, 7);
  EXPECT_EQ(c->nMaxOverlap, 3);
  // "ic" and not the nested icon: the display is taken from a direct child of the ustate.
  EXPECT_EQ(c->DisplayConf.sIcon, "ic");
  EXPECT_EQ(c->DisplayConf.sSpawnType, "Burn!");
  EXPECT_EQ(c->DisplayConf.sText, "Atk +#V#");
  EXPECT_EQ(c->DisplayConf.sHeadText, "Boss");
  ASSERT_EQ(c->arEffect.size(), 2u);
  EXPECT_EQ(c->arEffect[0].sFile, "Eff/Fire");
  EXPECT_EQ(c->arEffect[0].sBind, "Head");
  EXPECT_EQ(c->arEffect[1].sFile, "Eff/Ice");
  EXPECT_EQ(c->arEffect[1].sBind, "");
  ASSERT_EQ(c->arLogic.size(), 2u) << "a logic of no known key keeps its slot";
  const UstateLogicConf& l = c->arLogic[0];
  EXPECT_EQ(l.sType, "ACRatio");
  EXPECT_FLOAT_EQ(l.fValueConst, 0.1f);
  EXPECT_FLOAT_EQ(l.fValueAddForOverlap, 0.05f);
  EXPECT_EQ(l.nContentID, 12);
  ASSERT_TRUE(l.mParamSet);
  EXPECT_EQ(l.mParamSet->GetS("Min"), "1") << "the first Params below the logic, however deep";
  // Min and the empty Max both count, so an empty attribute is still stored as a parameter. The
  // second Params, with Min 2, adds nothing.
  EXPECT_EQ(l.mParamSet->lstParam.size(), 2u);
  EXPECT_EQ(c->arLogic[1].sType, "NoSuchKey");
  EXPECT_FALSE(c->arLogic[1].mParamSet);
  // Of the two DieEffect elements the first one wins.
  EXPECT_EQ(c->sDieEffect, "die1");
  EXPECT_EQ(c->sModelEffect, "bati");
  EXPECT_EQ(c->sStartCallScript, "OnStart");
  EXPECT_EQ(c->sEndCallScript, "OnEnd");
  EXPECT_EQ(c->sBehitCallScript, "OnHit");
  EXPECT_EQ(c->sBeHitModifierScript, "OnMod");
  ASSERT_EQ(c->arDelayScript.size(), 2u) << "delays from anywhere inside the ustate, in document order";
  EXPECT_FLOAT_EQ(c->arDelayScript[0].fDelay, 1.5f);
  EXPECT_EQ(c->arDelayScript[0].sCall, "Later");
  EXPECT_EQ(c->arDelayScript[1].sCall, "Sooner");
  EXPECT_TRUE(c->mStopCond.bEndBeHit);
  EXPECT_FALSE(c->mStopCond.bEndStateChanged);
  EXPECT_TRUE(c->mStopCond.bEndStatePassive);
  EXPECT_EQ(c->mAurora.nUstate, 9);
  EXPECT_FLOAT_EQ(c->mAurora.fUstateStr, 0.5f);
  EXPECT_FLOAT_EQ(c->mAurora.fUstateDur, 3);
  EXPECT_FLOAT_EQ(c->mAurora.fAuroraInterval, 0.75f);
  EXPECT_FLOAT_EQ(c->mAurora.fRadius, 4);
  EXPECT_EQ(c->mAurora.eTarg, UstateAuroraTarget::enemy);
}

TEST_F(UstateConfigTest, DefaultsAndAttributeRules) {
  // A value set by the test shows that the default interval is taken from the client setting when
  // the text is read. It must be in place before the cases load.
  ClientSettings::fUstateAuroraInterval = 0.8f;
  struct Case {
    const char* what;
    std::string body;  // the inside of <Ustate id="7" ...>
    std::string attrs;
    std::function<void(const UstateConfig&)> check;
  };
  // In each row the second string is the body and the third holds extra attributes for the opening
  // tag, which already carries id 7.
  const Case cases[] = {
      {"a bare ustate", "", "", [](const UstateConfig& c) {
         EXPECT_EQ(c.nMaxOverlap, 1);
         EXPECT_TRUE(c.arLogic.empty());
         EXPECT_TRUE(c.arDelayScript.empty());
         EXPECT_FALSE(c.mStopCond.bEndBeHit || c.mStopCond.bEndStateChanged || c.mStopCond.bEndStatePassive);
         EXPECT_EQ(c.mAurora.nUstate, 0);
         EXPECT_EQ(c.sModelEffect, "");
       }},
      {"an empty MaxOverlap takes the default", "", "MaxOverlap=\"\"",
       [](const UstateConfig& c) { EXPECT_EQ(c.nMaxOverlap, 1); }},
      {"delays without a script call are ignored", "<Delay time=\"1\" call=\"x\" />", "",
       [](const UstateConfig& c) { EXPECT_TRUE(c.arDelayScript.empty()); }},
      {"flags only for exactly 1", "<StopCondition BeHit=\"true\" StateChange=\"01\" Passive=\" 1\" />", "",
       [](const UstateConfig& c) {
         // The flags are compared as text: "true", "01" and " 1" with its leading space all differ
         // from "1", though some would parse as one.
         EXPECT_FALSE(c.mStopCond.bEndBeHit);
         EXPECT_FALSE(c.mStopCond.bEndStateChanged);
         EXPECT_FALSE(c.mStopCond.bEndStatePassive);
       }},
      {"an aura without a ustate id gives none", "<Aurora Str=\"1\" Radius=\"5\" Target=\"All\" />", "",
       [](const UstateConfig& c) { EXPECT_EQ(c.mAurora.nUstate, 0); }},
      {"the aura interval defaults to the client setting", "<Aurora Ustate=\"3\" Interval=\"\" />", "",
       [](const UstateConfig& c) { EXPECT_FLOAT_EQ(c.mAurora.fAuroraInterval, 0.8f); }},
      {"a malformed float reads 0, the interval too", "<Aurora Ustate=\"3\" Interval=\"soon\" Radius=\"1,5\" />", "",
       [](const UstateConfig& c) {
         // A value that is present but malformed gives 0, whereas the empty one in the case before
         // falls back to the setting, 0.8. The comma in "1,5" makes the radius malformed too; it
         // is read neither as 1.5 nor as 15.
         EXPECT_EQ(c.mAurora.fAuroraInterval, 0);
         EXPECT_EQ(c.mAurora.fRadius, 0);
       }},
      {"floats read in the invariant culture", "<Logic type=\"HP\" ValueConst=\"-2.5e1\" ValueOverlap=\".5\" />", "",
       [](const UstateConfig& c) {
         // Exponents are accepted, so -2.5e1 becomes -25, and so is a missing leading zero. Using
         // at() turns a missing logic into an exception instead of a read past the end.
         EXPECT_FLOAT_EQ(c.arLogic.at(0).fValueConst, -25);
         EXPECT_FLOAT_EQ(c.arLogic.at(0).fValueAddForOverlap, 0.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UstateConfigPtr conf = Load("<Ustate id=\"7\" " + c.attrs + ">" + c.body + "</Ustate>");
    ASSERT_TRUE(conf);
    c.check(*conf);
  }
  // Target names are case-sensitive: "enemy" in lower case falls back to ally, just as an empty
  // text does.
  const std::pair<const char*, UstateAuroraTarget> targets[] = {
      {"AllyNoSelf", UstateAuroraTarget::allyExceptSelf}, {"Enemy", UstateAuroraTarget::enemy},
      {"All", UstateAuroraTarget::all},                   {"AllNoSelf", UstateAuroraTarget::allExceptSelf},
      {"Ally", UstateAuroraTarget::ally},                 {"enemy", UstateAuroraTarget::ally},
      {"", UstateAuroraTarget::ally}};
  for (const auto& [text, want] : targets) {
    UstateConfigPtr conf = Load(std::string("<Ustate id=\"7\"><Aurora Ustate=\"3\" Target=\"") + text + "\" /></Ustate>");
    ASSERT_TRUE(conf);
    EXPECT_EQ(conf->mAurora.eTarg, want) << text;
  }
}

TEST_F(UstateConfigTest, TheFirstOfAnIdCountsAndReloadsLeaveHeldRecordsAlive) {
  // The two entries of id 7 differ in MaxOverlap, so the value read tells which one was kept.
  UstateConfigPtr first = Load(R"(<Ustate id="7" MaxOverlap="2" /><Ustate id="7" MaxOverlap="5" /><Ustate id="8" />)");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nMaxOverlap, 2);
  EXPECT_TRUE(UstateConfigMgr::Instance().Find(8));
  EXPECT_FALSE(UstateConfigMgr::Instance().Find(9));

  Text(R"(<UstateList><Ustate id="7" MaxOverlap="4" /></UstateList>)");
  UstateConfigMgr::Instance().ReloadConf();
  EXPECT_EQ(UstateConfigMgr::Instance().Find(7)->nMaxOverlap, 4);
  EXPECT_FALSE(UstateConfigMgr::Instance().Find(8)) << "a reload starts from an empty map";
  EXPECT_EQ(first->nMaxOverlap, 2) << "a holder keeps its old record";

  // A missing text differs from a broken one: here the reload leaves the old records in place,
  // while text that is no XML empties the store.
  ConfigMgr::Instance().RemoveConfigText("Ustate");
  UstateConfigMgr::Instance().ReloadConf();
  EXPECT_TRUE(UstateConfigMgr::Instance().Find(7)) << "without a text the store keeps what it has";
}

TEST_F(UstateConfigTest, TextThatIsNoXmlShowsOneErrorAndLeavesTheStoreEmpty) {
  Text(R"(<UstateList><Ustate id="7" /></UstateList>)");
  // Called for its effect: the first use reads the good text, so id 7 is in the store before the
  // broken text arrives. Without it, the failed lookup below would not show that the reload
  // cleared anything.
  UstateConfigMgr::Instance();
  // The inner Ustate is never closed, so the end tag of the list does not match and the document
  // is not well formed.
  Text(R"(<UstateList><Ustate id="7"></UstateList>)");
  UstateConfigMgr::Instance().ReloadConf();
  EXPECT_FALSE(UstateConfigMgr::Instance().Find(7));
  const auto notices = FeedbackProbe::Notices();
  ASSERT_EQ(notices.size(), 1u);
  // rfind with position 0 tests for a prefix: the notice must begin with the language text.
  EXPECT_EQ(notices[0].sMsg.rfind(GameLang::GetText(868), 0), 0u);
  EXPECT_GT(notices[0].sMsg.size(), GameLang::GetText(868).size()) << "followed by the parser's description";
}

// A malformed integer ends the reading with what came before it; the failure is kept, so the
// next uses of the store neither parse again nor log again until the next reload.
TEST_F(UstateConfigTest, AMalformedIntegerKeepsTheUstatesBeforeItAndIsNotReadAgainOnEveryUse) {
  // Each entry is spliced in after "<Ustate " and followed by "></Ustate>". The last two end in a
  // slash, so their child element closes itself: the Logic entry becomes id="8"><Logic type="HP"
  // ContentID="a" /></Ustate>. "2.5" and "1e3" are numbers but no integers, so they fail as "x"
  // does.
  const char* badAttrs[] = {R"(id="x")", R"(id="8" MaxOverlap="2.5")", R"(id="8"><Logic type="HP" ContentID="a" /)",
                            R"(id="8"><Aurora Ustate="1e3" /)"};
  for (const char* bad : badAttrs) {
    SCOPED_TRACE(bad);
    // Without this the error count would include the lines of the earlier attributes.
    h.console.lines.clear();
    UstateConfigMgr::s_Instance.reset();
    Text(std::string(R"(<UstateList><Ustate id="7" /><Ustate )") + bad + R"(></Ustate><Ustate id="9" /></UstateList>)");
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(UstateConfigMgr::Instance().Find(7));
      EXPECT_FALSE(UstateConfigMgr::Instance().Find(9)) << "the reading ended at the bad attribute";
    }
    // Ten lookups went through the store by now, yet the failure was logged by the first read
    // alone.
    EXPECT_EQ(Errors("Ustate: "), 1);
    // The text is now valid and holds id 9, so the failed lookup that follows can come only from
    // the store not reading again.
    Text(R"(<UstateList><Ustate id="9" /></UstateList>)");
    EXPECT_FALSE(UstateConfigMgr::Instance().Find(9)) << "not read again by a use";
    UstateConfigMgr::Instance().ReloadConf();
    EXPECT_TRUE(UstateConfigMgr::Instance().Find(9)) << "a reload reads again";
  }
}

// Damaged texts never throw to the caller, and every record the store keeps sits under its
// own id.
TEST_F(UstateConfigTest, DamagedTextsNeverThrowAndKeepRecordsUnderTheirIds) {
  const std::string valid = R"(<UstateList>
    <Ustate id="7" MaxOverlap="3"><UIDisplay name="A #V#" headtext="H" /><Logic type="HPOT" ValueConst="10">
      <Params Min="1" /></Logic><ScriptCall callstart="S"><Delay time="1" call="D" /></ScriptCall>
      <StopCondition BeHit="1" /><Aurora Ustate="8" Radius="2" Target="Enemy" /></Ustate>
    <Ustate id="8"><Logic type="Stun" /><Effect file="E" bind="B" /></Ustate>
    <Ustate id="12"><Logic type="DRatioSelf" ValueConst="0.2" /></Ustate></UstateList>)";
  // The fixed seed makes the same damage come up in every run, so a failing round can be repeated.
  std::mt19937 rng(20260524);
  for (int round = 0; round < 400; ++round) {
    Text(testsupport::Mutate(valid, rng));
    // Each round reads the damaged text twice, through the first use of a new store and through an
    // explicit reload, since both paths must hold back exceptions.
    UstateConfigMgr::s_Instance.reset();
    UstateConfigMgr* mgr = nullptr;
    ASSERT_NO_THROW(mgr = &UstateConfigMgr::Instance());
    ASSERT_NO_THROW(mgr->ReloadConf());
    // The map may be empty when the damage hits early; the loop then checks nothing and the round
    // still passes.
    for (const auto& [id, conf] : mgr->mMapUstateConf) {
      ASSERT_TRUE(conf);
      // Damage can alter an id or make two ids equal, so the key is compared with the record's own
      // id and not with the ids of the valid text.
      EXPECT_EQ(conf->nID, id);
      EXPECT_EQ(mgr->Find(id), conf);
    }
  }
}

}  // namespace
