// An act frame of the main role in the running client adds its ustate to the character with
// the character as caster, once when its frame is entered.
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/RoleBase.pb.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerState.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"

namespace clienttest {
namespace {

// Group 101 holds act 208, whose Ustate element starts at frame 2 with Duration 3 and Strength 2.
// The expectations at the end of the test are these same numbers, so change both together.
constexpr const char* kGroup101 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="208"><SubAct TimeRange="0,100" AnmClip="buff" /><Ustate frame="2" id="5" Duration="3" Strength="2" /></Anm>
</AnmType>)";

class UstateActTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"101", kGroup101}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    // MaxOverlap 9 leaves room for the stack to grow. With the default of 1, a second add would be
    // capped and nOverlap would still read 1, so the "added once" check could not fail.
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<L><Ustate id="5" MaxOverlap="9"><Logic type="AC" ValueConst="10" /></Ustate></L>)");
    // Dropping the store makes its next use read the text set just above.
    UstateConfigMgr::s_Instance.reset();
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    ClientTest::TearDown();
  }
  // Null until PlayerSelf exists and carries a PlayerMain, so the wait in the test checks Comp()
  // before it reads through it.
  PlayerMain* Comp() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
};

TEST_F(UstateActTest, AnActFrameAddsItsUstateOnceWithTheCharacterAsCaster) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverClassAndHero(101));
  MakePlayerRoot();
  ChangeScene(100, 9001);
  ASSERT_EQ(ModeName(), "Lobby");
  ASSERT_TRUE(PumpUntil([&] { return Comp() && Comp()->bStarted && Comp()->mStateMgr->GetCurState() != 0; }));
  PlayerMain* pl = Comp();
  ASSERT_NE(pl->mUstateMgr, nullptr);
  ASSERT_TRUE(pl->mStateMgr->SetStateByParam(208));
  // The town steps the character's logic at 40 Hz: act frame 2 is entered in the second step.
  for (int i = 0; i < 12 && pl->mStateMgr->GetCurActParam() == 208; ++i) Frames(1, 0.025f);
  // Find gives null if the act ended without entering frame 2. The loop above runs at most 12
  // steps of 0.025 s, which is 0.3 s.
  Ustate* us = pl->mUstateMgr->Find(5);
  ASSERT_NE(us, nullptr);
  EXPECT_EQ(us->GetCaster(), pl);
  EXPECT_FLOAT_EQ(us->mStartParam.fDuration, 3);
  EXPECT_FLOAT_EQ(us->mStartParam.fStrength, 2);
  EXPECT_EQ(us->mStartParam.nOverlap, 1) << "added once, not restarted by later steps";
  // ValueConst 10 times strength 2 gives 20. The text names no ValueOverlap, so the stack adds
  // nothing here.
  EXPECT_FLOAT_EQ(pl->mUstateMgr->mUstateAttr.fAttack, 20);
}

}  // namespace
}  // namespace clienttest
