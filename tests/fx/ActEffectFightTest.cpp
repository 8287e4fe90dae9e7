// Act effects of the main role in a running fight of the real client: act frames start them
// through the character's act-effect manager on its "EfManager" child, from templates in the
// shipped effect bundles that the effect base bundle's index names; the manager pools them by
// template name, mirrors them by facing and ends the interruptible ones on a state change;
// leaving the fight logs what they did.
#include <filesystem>
#include <string>

#include "../actor/CharacterSessionSupport.h"
#include "../actor/CharacterTestSupport.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/BattleDebug.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "data/BundleUtils.h"
#include "data/EffectResourceMgr.h"
#include "data/EnginePlatformUtils.h"
#include "fx/EfAct.h"
#include "fx/PlayerEffectMgr.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/ParticleSystem.h"

namespace clienttest {
namespace {

constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="200"><SubAct TimeRange="0,200" AnmClip="attack1" />
    <Effect frame="2" Effect="Eff/Cut" HitStop="1" /><Effect frame="3" Effect="Eff/Turn" /></Anm>
  <Anm id="300"><SubAct TimeRange="0,200" AnmClip="attack1" />
    <Effect frame="2" Effect="Eff/Cut" BindPos="0" /><Effect frame="2" Effect="Eff/Locked" BindPos="1" />
    <Effect frame="2" Effect="Eff/Locked" /></Anm>
</AnmType>)";

constexpr const char* kPlayer = R"({"name": "Player", "components": [{"type": "CharacterController"}],
  "children": [{"name": "EfManager", "components": [{"type": "PlayerEffectMgr"}]}, {"name": "AttBoxM"}]})";

// A short interruptible cut, and a long effect that follows the facing; each with a left and
// a right variant.
constexpr const char* kCut = R"({"name": "Cut", "components": [{"type": "EfAct", "fields": {"fLifeSpan": 0.3}}],
  "children": [{"name": "L", "tag": "EffectLeft"}, {"name": "R", "tag": "EffectRight"},
               {"name": "Ps", "components": [{"type": "ParticleSystem"}]}]})";
constexpr const char* kTurn = R"({"name": "Turn", "components": [{"type": "EfAct",
    "fields": {"fLifeSpan": 1.5, "bFollowPlayerFace": true, "eMirrorMode": 1}}],
  "children": [{"name": "L", "tag": "EffectLeft"}, {"name": "R", "tag": "EffectRight"}]})";

class ActEffectFightTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"101", kActs}});
    chartest::ShipCharacterTemplate(h.DataDir(), kPlayer);
    chartest::WriteFile(h.DataDir() / "Resources/Prefab/Effect/Test/Spark.json",
                        R"({"name": "Spark", "components": [{"type": "EfObjOnce", "fields": {"fLifeSpan": 0.2}}]})");
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    // The effect base bundle with its index, and the group bundle it names, in the device folder.
    const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
    engine::AssetBundleWriter base, group;
    base.Add("EffectPackageDesc", engine::AssetKind::Text, "##time=2026-12-28\nEff/Cut\tEffTestAct\tCut\nEff/Turn\tEffTestAct\tTurn\n"
                                                          "Prefab/Effect/common/Role_shengji\tEffTestAct\tRing\nEff/Locked\tEffTestAct\tLocked\n");
    group.Add("Cut", engine::AssetKind::Template, kCut);
    group.Add("Turn", engine::AssetKind::Template, kTurn);
    group.Add("Locked", engine::AssetKind::Template, R"({"name": "Locked", "components": [{"type": "EfAct", "fields": {"fLifeSpan": 1, "bLockPosition": true}}]})");
    group.Add("Ring", engine::AssetKind::Template, R"({"name": "Ring", "components": [{"type": "EfAct", "fields": {"fLifeSpan": 1}}]})");
    chartest::WriteFile(persist / "effbase.bytes", base.Finish());
    chartest::WriteFile(persist / "efftestact.bytes", group.Finish());
    EffectResourceMgr& m = EffectResourceMgr::Instance();
    m.arBaseRes.reset();
    // As the login view loads it.
    m.LoadBaseBundle(BundleUtils::BundleFromFile("EffBase.bytes", false));
    ASSERT_TRUE(m.IsBaseBundleLoaded());
  }
  void TearDown() override {
    EffectResourceMgr& m = EffectResourceMgr::Instance();
    m.Clear(0);
    m.arBaseRes.reset();
    m.mapBundleCache.clear();
    std::erase_if(m.mapResIndex, [](const auto& kv) { return kv.second.sBundle == "EffTestAct"; });
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    ClientTest::TearDown();
  }

  void EnterFight() {
    LoginOnly();
    ASSERT_NO_FATAL_FAILURE(DeliverClassAndHero(101));
    ChangeScene(122, 9001);
    ASSERT_NE(Battle::Cur(), nullptr);
    if (!me()->PlayerComponent()) me()->Build();
    pl = me()->PlayerComponent();
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pl->bStarted && pl->mStateMgr->GetCurState() != 0; }));
    mgr = static_cast<PlayerEffectMgr*>(pl->mActEffectMgr.Get());
    ASSERT_NE(mgr, nullptr) << "the character finds its manager on the child EfManager";
    ASSERT_EQ(mgr->mPlayer.Get(), pl);
  }
  // Starts the act that names the effects and steps until its frame 3 has passed.
  void Cast() {
    ASSERT_TRUE(pl->mStateMgr->SetStateByParam(200));
    Frames(8, 0.025f);
  }
  EfAct* Effect(const std::string& name, int nth = 0) const {
    for (auto& e : mgr->lstEffObj)
      if (EfAct* a = e.Get(); a && a->gameObject()->name() == name && nth-- == 0) return a;
    return nullptr;
  }
  int CountOf(const std::string& name) const {
    int n = 0;
    for (auto& e : mgr->lstEffObj)
      if (EfAct* a = e.Get(); a && a->gameObject()->name() == name) ++n;
    return n;
  }
  static bool Shown(EfAct* a, const char* child) { return a->transform()->Find(child)->gameObject()->activeSelf(); }

  PlayerMain* pl = nullptr;
  PlayerEffectMgr* mgr = nullptr;
};

TEST_F(ActEffectFightTest, ActFramesStartTheirEffectsUnderTheManagerAndOverlappingCastsPoolByName) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  Cast();
  EfAct* cut = Effect("Eff/Cut");
  EfAct* turn = Effect("Eff/Turn");
  ASSERT_NE(cut, nullptr) << "the act frame spawned the template of the index";
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(cut->transform()->parent(), mgr->transform());
  EXPECT_EQ(cut->mUpdateMode, eTimeUpdateMode::manual);
  EXPECT_TRUE(cut->bInteruptByHit) << "the event's hit stop";
  EXPECT_EQ(cut->gameObject()->layer(), pl->gameObject()->layer());
  EXPECT_GT(turn->fTimeEllaps, 0) << "stepped on the character's act time";
  // A second cast while the first long effect still runs makes a second one.
  Cast();
  EXPECT_EQ(CountOf("Eff/Turn"), 2);
  EXPECT_EQ(CountOf("Eff/Cut"), 1) << "the first cut was interrupted, so it was reused";
  EfAct* turn2 = Effect("Eff/Turn", 1);
  ASSERT_NE(turn2, nullptr);
  // Both end; the third cast reuses the first of them.
  ASSERT_TRUE(PumpUntil([&] { return !turn->gameObject()->activeSelf() && !turn2->gameObject()->activeSelf(); }, 0.05f));
  Cast();
  EXPECT_EQ(CountOf("Eff/Turn"), 2);
  EXPECT_TRUE(turn->gameObject()->activeSelf());
  EXPECT_FALSE(turn2->gameObject()->activeSelf());
  EXPECT_LT(turn->fTimeEllaps, 0.5f) << "restarted from 0";
  EXPECT_TRUE(mgr->IsPlaying("Eff/Turn"));
}

TEST_F(ActEffectFightTest, EffectsShowTheVariantOfTheFacingAndOnlyThoseThatFollowItTurn) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  pl->mStateMgr->SetFaceDir(ePlayerFaceDir::left);
  Cast();
  EfAct* cut = Effect("Eff/Cut");
  EfAct* turn = Effect("Eff/Turn");
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(turn, nullptr);
  for (EfAct* a : {cut, turn}) {
    EXPECT_TRUE(Shown(a, "L")) << a->gameObject()->name();
    EXPECT_FALSE(Shown(a, "R")) << a->gameObject()->name();
  }
  EXPECT_FLOAT_EQ(turn->transform()->localScale().z, -1) << "a mirror effect facing left";
  pl->mStateMgr->SetFaceDir(ePlayerFaceDir::right);
  EXPECT_TRUE(Shown(turn, "R"));
  EXPECT_FALSE(Shown(turn, "L"));
  EXPECT_TRUE(Shown(cut, "L")) << "an effect that does not follow the facing keeps its variant";
  Frames(1, 0.025f);
  EXPECT_FLOAT_EQ(turn->transform()->localScale().z, 1) << "re-mirrored on its next step";
}

TEST_F(ActEffectFightTest, AStateChangeEndsInterruptibleEffectsAndLeavingTheFightLogsTheCounts) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  Cast();
  EfAct* cut = Effect("Eff/Cut");
  EfAct* turn = Effect("Eff/Turn");
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(turn, nullptr);
  ASSERT_TRUE(cut->gameObject()->activeSelf());
  ASSERT_TRUE(pl->mStateMgr->SetStateByParam(100));
  EXPECT_FALSE(cut->gameObject()->activeSelf()) << "ended mid-way by the state change";
  EXPECT_TRUE(turn->gameObject()->activeSelf()) << "runs on into the next state";
  mgr->StopEffectByTag("");
  EXPECT_FALSE(turn->gameObject()->activeSelf()) << "stopped by its (empty) tag";
  ChangeScene(100, 9002);
  EXPECT_TRUE(PumpUntil([&] { return Battle::Cur() == nullptr; })) << ModeName();
  EXPECT_TRUE(Logged("act effects: spawned 2, reused 0")) << "the fight's own line";
}

TEST_F(ActEffectFightTest, AHitLagStandsRunningEffectsStillAndThePerformanceSwitchStartsNone) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  BattleDebug::Instance().bHideActEff = true;
  Cast();
  BattleDebug::Instance().bHideActEff = false;
  EXPECT_TRUE(mgr->lstEffObj.empty()) << "no effect while act effects are hidden";
  Cast();
  EfAct* turn = Effect("Eff/Turn");
  ASSERT_NE(turn, nullptr);
  auto* ps = Effect("Eff/Cut")->transform()->Find("Ps")->gameObject()->GetComponent<engine::ParticleSystem>();
  pl->mStateMgr->m_ActTiming->SetHitLag(1.0f, 0.0f);
  Frames(2, 0.025f);
  const float held = turn->fTimeEllaps;
  Frames(8, 0.025f);
  EXPECT_FLOAT_EQ(turn->fTimeEllaps, held) << "the effect keeps its elapsed time";
  EXPECT_EQ(ps->simulationSpeed, 0) << "its particles stand still";
  ASSERT_TRUE(PumpUntil([&] { return turn->fTimeEllaps > held; }, 0.05f)) << "and run on after the lag";
}

// An act's bind position 0 locks its effect where it started, 1 lets it follow, and none
// keeps the template's choice.
TEST_F(ActEffectFightTest, TheActsBindPositionDecidesTheLockOnlyWhereItIsGiven) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  ASSERT_TRUE(pl->mStateMgr->SetStateByParam(300));
  Frames(8, 0.025f);
  struct Row {
    const char* name;
    int nth;
    bool locked;
  };
  for (const Row& r : {Row{"Eff/Cut", 0, true}, Row{"Eff/Locked", 0, false}, Row{"Eff/Locked", 1, true}}) {
    EfAct* e = Effect(r.name, r.nth);
    ASSERT_NE(e, nullptr) << r.name << " " << r.nth;
    EXPECT_EQ(e->bLockPosition, r.locked) << r.name << " " << r.nth;
  }
}

TEST_F(ActEffectFightTest, ARiseOfTheRoleLevelStartsTheLevelUpEffectAndAFallDoesNot) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  const char* kRing = "Prefab/Effect/common/Role_shengji";
  // Looked at in the frame the record lands: a round trip after it (Sync) may step past the
  // ring's second on a busy machine.
  auto syncLevel = [&](int lvl) {
    Msg::SyncRoles::Res res;
    Def::Role* r = res.add_role();
    r->set_id(kHero);
    r->set_lvl(lvl);
    Send("Msg.SyncRoles.Res", res);
    ASSERT_TRUE(PumpUntil([&] { return me()->mRoleInfo.lvl() == lvl; })) << "level " << lvl;
  };
  const int lvl = me()->mRoleInfo.lvl();
  ASSERT_GE(lvl, 2);
  syncLevel(lvl - 1);
  EXPECT_FALSE(mgr->IsPlaying(kRing));
  syncLevel(lvl + 1);
  EXPECT_TRUE(mgr->IsPlaying(kRing));
  EfAct* ring = Effect(kRing);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->transform()->parent(), mgr->transform());
  // Level 0 is no level to rise from; level 1 is. The role record is taken directly: a
  // server round trip may outlast the ring's second.
  ASSERT_TRUE(PumpUntil([&] { return !mgr->IsPlaying(kRing); }));
  Def::Role r = me()->mRoleInfo;
  r.clear_item();
  me()->mRoleInfo.set_lvl(0);
  r.set_lvl(1);
  me()->SetRoleInfoPub(r);
  EXPECT_FALSE(mgr->IsPlaying(kRing)) << "from level 0";
  r.set_lvl(2);
  me()->SetRoleInfoPub(r);
  EXPECT_TRUE(mgr->IsPlaying(kRing)) << "from level 1";
}

TEST_F(ActEffectFightTest, APublicOneShotEffectRunsOnItsOwnClockAndItsContainerDropsIt) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  // The container a completed scene makes; this fight's scene is not shipped.
  Battle::Cur()->mPubEffContainer = BattlePubEffectContainer::FindOrCreate();
  engine::GameObject* go = Battle::Cur()->SpawnPubEffect_Sync("Prefab/Effect/Test/Spark", engine::Vector3(1, 0, 0));
  ASSERT_NE(go, nullptr);
  auto* ef = go->GetComponent<EfObjOnce>();
  EXPECT_EQ(ef->mUpdateMode, eTimeUpdateMode::component);
  engine::Handle<engine::GameObject> h(go);
  Frames(6, 0.05f);
  EXPECT_FALSE(go->activeSelf()) << "ended after its life span: " << ef->fTimeEllaps;
  // The fight steps its container once its scene is built; this one is stepped here.
  Battle::Cur()->mPubEffContainer->DoUpdate(0.05f);
  Frames(1, 0.05f);
  EXPECT_FALSE(h) << "then dropped by its container";
}

}  // namespace
}  // namespace clienttest
