// The hit-property store over the "HitPro" text of the running client: the records each
// element gives, the reactions made for missing cases, duplicates, a document that does not
// parse, a malformed integer (the failed first load is kept, not retried on every use), and
// mutated documents.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "../app/ClientFixture.h"
#include "combat/PlayerHitProMgr.h"
#include "core/FormatError.h"
#include "data/ConfigMgr.h"
#include "support/Mutate.h"
#include "ui/GlobalOP.h"

namespace clienttest {
namespace {

// Wraps the elements of a case in the root and list elements, so that a case gives only its own
// HitPro elements. The broken-document case does not use it, because its tags must stay unclosed.
std::string Doc(const std::string& body) { return "<Root><HitProList>" + body + "</HitProList></Root>"; }

// The store is a singleton that reads the config text at its first use. A test therefore sets the
// text first and destroys the old instance, and the next call of Instance() then loads the new
// text.
class HitProTest : public ClientTest {
 protected:
  // A store left by an earlier test would answer from its old records, since a living instance
  // does not read the text again.
  void SetUp() override {
    ClientTest::SetUp();
    PlayerHitProMgr::DestroyInstance();
  }
  // Store and text go before the base fixture is torn down; otherwise the next first use in the
  // same process could load this test's text.
  void TearDown() override {
    PlayerHitProMgr::DestroyInstance();
    ConfigMgr::Instance().RemoveConfigText("HitPro");
    ClientTest::TearDown();
  }
  // Sets the text, drops the store and lets the lookup build it anew, in that order. The result
  // may point into the new store, so a caller uses it before the next Load. When the id is not
  // found the test is marked failed with the body shown, and an empty record is returned so that
  // the caller has something to read.
  const PlayerHitPro& Load(const std::string& body, int id = 1) {
    ConfigMgr::Instance().SetConfigText("HitPro", Doc(body));
    PlayerHitProMgr::DestroyInstance();
    const PlayerHitPro* hp = PlayerHitProMgr::Instance().GetHitPro(id);
    EXPECT_NE(hp, nullptr) << body;
    // Static, because the function returns a reference and a local record would be gone by then.
    static const PlayerHitPro none;
    return hp ? *hp : none;
  }
  // Matches a part of the message, so callers give only the piece that identifies it.
  static bool HudShows(const std::string& part) {
    for (const auto& n : FeedbackProbe::Notices())
      if (n.sMsg.find(part) != std::string::npos) return true;
    return false;
  }
  // Counts console lines holding the part, whatever their level. A line counts once even if the
  // part occurs in it twice, since each comparison adds 0 or 1.
  int ErrorLines(const std::string& part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(HitProTest, EachElementFillsItsRecord) {
  // A case is one element with id 1 and the check of its record. The checks are lambdas, so a
  // failed ASSERT in one leaves only that lambda and the remaining cases still run.
  struct Case {
    const char* what;
    std::string body;
    std::function<void(const PlayerHitPro&)> check;
  };
  const std::vector<Case> cases = {
      {"damage, flags and target", R"(<HitPro id="1" IgnoreBati="1"><Damage Attack="1.5" IgnoreMPAdd="1"/><Target HitLie="1"/></HitPro>)",
       [](const PlayerHitPro& h) {
         EXPECT_FLOAT_EQ(h.m_Damage.m_fAttackDamage, 1.5f);
         EXPECT_TRUE(h.m_Damage.bIgnoreMPAdd && h.m_bIgnoreBati && h.m_Target.bHitLie);
       }},
      {"flags are true only for 1", R"(<HitPro id="1" IgnoreBati="2"><Damage IgnoreMPAdd="true"/><Target HitLie="2"/></HitPro>)",
       [](const PlayerHitPro& h) { EXPECT_FALSE(h.m_Damage.bIgnoreMPAdd || h.m_bIgnoreBati || h.m_Target.bHitLie); }},
      {"default-only 305 gets a fly reaction copying turn, face, hurt level and slips",
       R"(<HitPro id="1"><HitProc type="Default" DestStateParam="305" Turn="1" InvFace="1" HurtLevel="3" HitSlip="2" HitSlipY="1.5" PassiveTimeScale="2" HitSlipAdjustDist="1" HitSlipAdjustScale="0.5"/></HitPro>)",
       [](const PlayerHitPro& h) {
         // Guards the dereference below: without a fly reaction the lambda ends here instead of
         // reading through null.
         ASSERT_TRUE(h.m_HitProForFly);
         const PlayerHitProSub& f = *h.m_HitProForFly;
         // 305 lies in 300 to 309, so a property without a Fly element gets one made: state 31,
         // parameter 310. A Default of 310 is outside that range and gets none, as the next case
         // shows.
         EXPECT_EQ(f.m_eTargetDestState, 31);
         EXPECT_EQ(f.m_nTargetDestStateParam, 310);
         EXPECT_EQ(f.nHitTurn, 1);
         EXPECT_TRUE(f.bInverseFace);
         EXPECT_EQ(f.m_nTargetHurtLevel, 3);
         EXPECT_FLOAT_EQ(f.m_fHitSlip, 2);
         EXPECT_FLOAT_EQ(f.m_fHitSlipY, 1.5f);
         // The source has PassiveTimeScale 2 and a parsed reaction without the attribute would
         // read 1. Zero shows that the made reaction is neither a full copy nor a parsed one.
         EXPECT_EQ(f.m_fPassiveTimeScale, 0) << "the rest is zero";
         EXPECT_EQ(f.m_fHitSlipAdjustScale, 0);
         EXPECT_EQ(f.m_fHeightRef, 0);
         EXPECT_FLOAT_EQ(h.m_HitProDefault.m_fPassiveTimeScale, 2);
       }},
      {"default 310 gets no fly reaction", R"(<HitPro id="1"><HitProc type="Default" DestStateParam="310"/></HitPro>)",
       [](const PlayerHitPro& h) { EXPECT_FALSE(h.m_HitProForFly); }},
      {"every hit property has a lie reaction", R"(<HitPro id="1"/>)",
       [](const PlayerHitPro& h) {
         // A lie reaction is made whatever the element holds, here even for an empty one, so hit
         // resolution can use it without a Default or Lie element being configured.
         ASSERT_TRUE(h.m_HitProForLie);
         EXPECT_EQ(h.m_HitProForLie->m_eTargetDestState, 32);
         EXPECT_EQ(h.m_HitProForLie->m_nTargetDestStateParam, 320);
         EXPECT_EQ(h.m_HitProDefault.m_fPassiveTimeScale, 0) << "no Default element: zeroes";
         EXPECT_TRUE(h.m_Effect.arEffObj.empty());
         EXPECT_FALSE(h.m_Effect.m_Blur || h.m_Effect.m_CamShake || h.m_Effect.m_SlowMotion || h.m_Effect.m_Audio);
       }},
      {"a configured lie reaction stays", R"(<HitPro id="1"><HitProc type="Lie" DestStateParam="131" HeightRef=""/></HitPro>)",
       [](const PlayerHitPro& h) {
         // 131 and not 320: the made reaction only fills a gap.
         EXPECT_EQ(h.m_HitProForLie->m_nTargetDestStateParam, 131);
         EXPECT_FLOAT_EQ(h.m_HitProForLie->m_fHeightRef, 1) << "empty float: its default";
         // The attribute is absent but its HitProc element is present, so the parse default 1
         // applies. With no element at all the value is 0, as in the case before.
         EXPECT_FLOAT_EQ(h.m_HitProForLie->m_fPassiveTimeScale, 1);
       }},
      {"the scale goes to the vertical correction only with a vertical range",
       R"(<HitPro id="1"><HitProc type="Default" HitSlipAdjustDist="1,2" HitSlipAdjustScale="0.5"/><HitProc type="Fly" HitSlipAdjustDistY="3" HitSlipAdjustScale="0.25"/></HitPro>)",
       [](const PlayerHitPro& h) {
         // Only the horizontal range is given here, so 0.5 goes to the horizontal scale. The Fly
         // element below gives only the vertical range, and its 0.25 goes to the vertical scale,
         // leaving the horizontal one 0.
         EXPECT_FLOAT_EQ(h.m_HitProDefault.m_fHitSlipAdjustScale, 0.5f);
         EXPECT_EQ(h.m_HitProDefault.m_fHitSlipAdjustScaleY, 0);
         EXPECT_FLOAT_EQ(h.m_HitProDefault.m_fHitSlipAdjustDesiredDist.v2, 2);
         EXPECT_EQ(h.m_HitProForFly->m_fHitSlipAdjustScale, 0);
         EXPECT_FLOAT_EQ(h.m_HitProForFly->m_fHitSlipAdjustScaleY, 0.25f);
         EXPECT_FLOAT_EQ(h.m_HitProForFly->m_fHitSlipAdjustDesiredDistY.v1, 3);
       }},
      {"a later reaction of a type replaces an earlier one; unknown types are skipped",
       R"(<HitPro id="1"><HitProc type="FlyLow" DestStateParam="311" HeightRef="1.5"/><HitProc type="FlyLow" DestStateParam="312"/><HitProc type="fly" DestStateParam="9"/></HitPro>)",
       [](const PlayerHitPro& h) {
         // The replacement is whole: the second element gives no HeightRef, so the value is the
         // default 1 and not the 1.5 of the first element.
         EXPECT_EQ(h.m_HitProForFlyLow->m_nTargetDestStateParam, 312);
         EXPECT_FLOAT_EQ(h.m_HitProForFlyLow->m_fHeightRef, 1);
         // Type names are case sensitive, so "fly" is unknown. There is no Default element either
         // from which a fly reaction could be made.
         EXPECT_FALSE(h.m_HitProForFly);
       }},
      {"effect objects and their rotation ranges",
       R"(<HitPro id="1"><Effect><Obj file="a" Rotate="30" bind="1" AttackerBindPt="hand" TargetBindPt="chest"/><Obj file="b" Rotate="10,40"/><Obj file="c" Rotate=""/><CamShake Dir="1,2,3" Duration="0.5" HideFromOther="1"/><SlowMotion Duration="1" SlowRate="0.2" Smooth="3"/></Effect></HitPro>)",
       [](const PlayerHitPro& h) {
         ASSERT_EQ(h.m_Effect.arEffObj.size(), 3u);
         const auto& o = h.m_Effect.arEffObj;
         EXPECT_EQ(o[0].file, "a");
         EXPECT_TRUE(o[0].bind);
         EXPECT_EQ(o[0].sAttBindPt, "hand");
         EXPECT_EQ(o[0].sTargBindPt, "chest");
         // One number fills both ends, so 30 becomes the range 30 to 30, while "10,40" keeps two
         // ends and an empty text gives 0 to 0.
         EXPECT_FLOAT_EQ(o[0].angle.v1, 30);
         EXPECT_FLOAT_EQ(o[0].angle.v2, 30);
         EXPECT_FLOAT_EQ(o[1].angle.v1, 10);
         EXPECT_FLOAT_EQ(o[1].angle.v2, 40);
         EXPECT_EQ(o[2].angle.v1, 0);
         EXPECT_EQ(o[2].angle.v2, 0);
         ASSERT_TRUE(h.m_Effect.m_CamShake && h.m_Effect.m_SlowMotion);
         EXPECT_EQ(h.m_Effect.m_CamShake->vShakeDir, (engine::Vector3{1, 2, 3}));
         EXPECT_TRUE(h.m_Effect.m_CamShake->bHideFromOther);
         // Smooth is true for 3, unlike the flags of the earlier case, which are true only for 1.
         EXPECT_TRUE(h.m_Effect.m_SlowMotion->m_bSmoothFade);
         EXPECT_FALSE(h.m_Effect.m_Blur) << "an effect without blur leaves it none";
       }},
      {"blur and audio", R"(<HitPro id="1"><Effect><Blur Mode="Horizontal" BlurRange="2"/><Audio file="hit1" prob="0.5"/></Effect></HitPro>)",
       [](const PlayerHitPro& h) {
         ASSERT_TRUE(h.m_Effect.m_Blur && h.m_Effect.m_Audio);
         EXPECT_EQ(h.m_Effect.m_Blur->eMode, PlayerActBlurConf::eBlurMode::horizontal);
         EXPECT_FLOAT_EQ(h.m_Effect.m_Blur->fBlurRange, 2);
         EXPECT_EQ(h.m_Effect.m_Audio->sFile, "hit1");
       }},
      {"ustates in order, pre-processing only for 1",
       R"(<HitPro id="1"><Ustate id="7" Duration="1.8" Strength="20" PreProc="1"/><Ustate id="8" PreProc="yes"/><SkillUstate id="2" PreProc="1"/></HitPro>)",
       [](const PlayerHitPro& h) {
         // Ustate and SkillUstate elements go to separate lists; the id of a SkillUstate is kept
         // as an index, not as a ustate id.
         ASSERT_EQ(h.m_arUstateHit.size(), 2u);
         EXPECT_EQ(h.m_arUstateHit[0].nID, 7);
         EXPECT_FLOAT_EQ(h.m_arUstateHit[0].fDuration, 1.8f);
         EXPECT_FLOAT_EQ(h.m_arUstateHit[0].fStrength, 20);
         EXPECT_TRUE(h.m_arUstateHit[0].bPreProc);
         EXPECT_FALSE(h.m_arUstateHit[1].bPreProc);
         ASSERT_EQ(h.m_arUstateSkHit.size(), 1u);
         EXPECT_EQ(h.m_arUstateSkHit[0].nIndex, 2);
         EXPECT_TRUE(h.m_arUstateSkHit[0].bPreProc);
       }},
      {"a malformed float reads its default", R"(<HitPro id="1"><Damage Attack="1,5"/><HitProc type="Default" PassiveTimeScale="x"/></HitPro>)",
       [](const PlayerHitPro& h) {
         // "1,5" is not read as 1 or as 1.5: the whole attribute falls back to its default, which
         // is 0 for Attack and 1 for PassiveTimeScale.
         EXPECT_EQ(h.m_Damage.m_fAttackDamage, 0);
         EXPECT_FLOAT_EQ(h.m_HitProDefault.m_fPassiveTimeScale, 1);
       }},
  };
  // Every case uses id 1 again. That makes no duplicate, because Load starts from a new store each
  // time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(Load(c.body));
  }
}

TEST_F(HitProTest, DuplicatesKeepTheFirstAndABrokenDocumentLeavesTheStoreEmpty) {
  // Recognisable texts stand in for the two messages, so the checks do not depend on a language
  // table. The message is followed by the id, hence the search for "T222 4".
  GameLang::SetText(221, "T221 ");
  GameLang::SetText(222, "T222 ");
  const PlayerHitPro& first = Load(R"(<HitPro id="4"><Damage Attack="2"/></HitPro><HitPro id="4"><Damage Attack="3"/></HitPro>)", 4);
  // The first property of an id wins, the opposite of reactions inside one property, where the
  // last of a type wins.
  EXPECT_FLOAT_EQ(first.m_Damage.m_fAttackDamage, 2);
  EXPECT_EQ(ErrorLines("T222 4"), 1);

  ConfigMgr::Instance().SetConfigText("HitPro", "<HitProList><HitPro id=\"4\">");
  PlayerHitProMgr::DestroyInstance();
  // Neither element is closed, so the document fails as a whole and the opened id 4 gives no
  // record.
  EXPECT_TRUE(PlayerHitProMgr::Instance().m_mapHitPro.empty());
  EXPECT_TRUE(HudShows("T221 "));

  // Without the text the store stays empty and answers none.
  ConfigMgr::Instance().RemoveConfigText("HitPro");
  PlayerHitProMgr::DestroyInstance();
  EXPECT_EQ(PlayerHitProMgr::Instance().GetHitPro(4), nullptr);
}

// A malformed integer stops the first load: what came before stays, and later uses answer
// that store instead of reading the text again; the developer reload reports the fault.
TEST_F(HitProTest, AMalformedIntegerFailsOnceAndTheFailureIsKept) {
  // Three properties around one fault: 1 is whole, 2 has the bad Turn, 3 is well formed but comes
  // after it and so is not reached.
  ConfigMgr::Instance().SetConfigText(
      "HitPro", Doc(R"(<HitPro id="1"><Damage Attack="1"/></HitPro><HitPro id="2"><HitProc type="Default" Turn="x"/></HitPro><HitPro id="3"/>)"));
  PlayerHitProMgr& store = PlayerHitProMgr::Instance();
  EXPECT_NE(store.GetHitPro(1), nullptr);
  // The property with the fault is not stored half read.
  EXPECT_EQ(store.GetHitPro(2), nullptr);
  EXPECT_EQ(store.GetHitPro(3), nullptr);
  EXPECT_FALSE(store.sLoadError.empty());
  const int faults = ErrorLines("HitPro: ");
  EXPECT_EQ(faults, 1);
  for (int i = 0; i < 5; ++i) {
    // The same address shows that the store was not built anew after the failed load.
    EXPECT_EQ(&PlayerHitProMgr::Instance(), &store);
    EXPECT_NE(PlayerHitProMgr::Instance().GetHitPro(1), nullptr);
  }
  EXPECT_EQ(ErrorLines("HitPro: "), faults) << "no re-parse on later uses";
  // The same text that fails quietly at first use throws here, so a direct caller of Reload must
  // be ready for FormatError.
  EXPECT_THROW(store.Reload(), FormatError);
  EXPECT_NE(store.GetHitPro(1), nullptr) << "entries before the fault stay";
  GlobalOP::ReloadHitPro();  // caught and logged at the developer operation
  EXPECT_TRUE(HudShows("Reload HitPro"));
}

// Mutated documents never escape as anything but the malformed-integer fault, and every
// stored hit property keeps the shape that hit resolution relies on.
TEST_F(HitProTest, MutatedDocumentsKeepEveryStoredPropertyWhole) {
  // Uses many kinds of element, so that mutations reach many parse paths. The Default parameter
  // 302 also makes the fly rule below apply to the text before mutation.
  const std::string valid = Doc(
      R"(<HitPro id="1" IgnoreBati="1"><Damage Attack="1.2"/><Target HitLie="1"/><Effect><Obj file="e" Rotate="10,20"/><CamShake Dir="0,1,0" Duration="0.2"/><Blur Mode="radial_in"/></Effect>)"
      R"(<HitProc type="Default" DestStateParam="302" HitSlip="1" HitSlipAdjustDist="2,3" HitSlipAdjustScale="0.5"/><HitProc type="FlyLow" HeightRef="1.5"/><Ustate id="5" Duration="1"/><SkillUstate id="0"/></HitPro>)"
      R"(<HitPro id="2"><HitProc type="Lie" DestStateParam="320"/></HitPro>)");
  // The fixed seed gives the same number sequence on each run, and a failing check prints the
  // document.
  std::mt19937 rng(2401);
  PlayerHitProMgr store;
  for (int round = 0; round < 400; ++round) {
    const std::string text = testsupport::Mutate(valid, rng);
    // Leaves only this round's records to check; a property kept from an earlier round would
    // otherwise be taken for one of this text.
    store.m_mapHitPro.clear();
    // Only FormatError is accepted; another exception fails the test. Records stored before the
    // fault stay in the map and are checked too.
    try {
      store.LoadText(text);
    } catch (const FormatError&) {
    }
    for (const auto& [id, hp] : store.m_mapHitPro) {
      EXPECT_EQ(hp->m_nID, id);
      ASSERT_TRUE(hp->m_HitProForLie) << text;
      const int p = hp->m_HitProDefault.m_nTargetDestStateParam;
      // For a parameter from 300 to 309 a fly reaction must exist, whether configured or made.
      if (p >= 300 && p <= 309) {
        EXPECT_TRUE(hp->m_HitProForFly) << text;
      }
    }
  }
}

}  // namespace
}  // namespace clienttest
