// The effect behaviours in a running fight of the real client: the fight's scene model carries
// a scene effect node whose effect comes from the effect bundles through their index, and its
// parts feed the shared batches; the performance panel finds the node; a scene change forgets
// the batches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../battle/FightTestSupport.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/UIBattleDebugPanels.h"
#include "data/EffectResourceMgr.h"
#include "data/SceneResMgr.h"
#include "fx/BatchPSMgr.h"
#include "fx/batch/BatchPS.h"
#include "fx/batch/BatchedSprite.h"
#include "fx/behave/EfSceneNode.h"
#include "lobby/LoadLevel.h"
#include "scene/GameSceneModel.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"

namespace clienttest {
namespace {

// A single stand act, shipped by SetUp under the key "3", the same number EnterFight delivers the
// hero with.
constexpr const char* kStandGroup = R"(<AnmType><Anm id="100"><SubAct TimeRange="0,100000" AnmClip="stand" /></Anm></AnmType>)";

// The scene effect and its batches, in the group bundle "EffTest" indexed by the base bundle.
const std::vector<std::pair<std::string, std::string>> kEffects = {
    {"Motes", R"({"name": "Motes", "children": [
      {"name": "Heart", "transform": {"position": [0, 2, 0]}},
      {"name": "PS", "components": [
        {"type": "ParticleSystem", "fields": {"playOnAwake": true, "maxParticles": 50, "simulationSpace": 1,
                                              "rateOverTime": 20, "startLifetime": 5}},
        {"type": "EfParticleAttract", "fields": {"trAttract": {"ref": "Heart"}, "fAttractSpeed": 0.5, "fRadiusDestroy": 0.01}},
        {"type": "EfBatchLocalSubPS", "fields": {"sBatchName": "tmotes"}}]},
      {"name": "PS2", "transform": {"position": [0, 0, 3]}, "components": [
        {"type": "ParticleSystem", "fields": {"maxParticles": 5}},
        {"type": "EfBatchLocalSubPS", "fields": {"sBatchName": "tmotes"}}]},
      {"name": "Wisp", "components": [{"type": "EfBatchWorldEmitter", "fields": {"sBatchName": "tsparks", "eMode": 1,
                                                                                 "fEmitRate": 2, "fEndTime": 100}}]},
      {"name": "Flare", "components": [{"type": "EfSprite", "fields": {"sBatchName": "tflares"}}]}]})"},
    {"BatchMotes", R"({"name": "BatchMotes", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 100}},
      {"type": "BatchPS_Local", "fields": {"nMaxParticlePerBatch": 50}}]})"},
    {"BatchSparks", R"({"name": "BatchSparks", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 100}},
      {"type": "BatchPS_World", "fields": {"mPS": {"ref": ""}}}]})"},
    {"BatchFlares", R"({"name": "BatchFlares", "components": [{"type": "BatchedSprite"}]})"},
};

// Runs a whole fight on shipped files: SetUp writes them, EnterFight brings the client to a
// running battle and TearDown empties the singletons, which outlive a test and would hand its
// bundles and batches to the next one.
class EffectsLoopbackTest : public chartest::HeroClientTest {
 protected:
  // The character and act files are written before ClientTest::SetUp runs, the fight and effect
  // files after it but ahead of EnterFight, which needs them. The node's sEffectPath must match a
  // row of the index written in ShipEffectBundles.
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kStandGroup}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {122}, R"({"name": "model", "children": [{"name": "Node",
        "transform": {"position": [10, 0, 0]},
        "components": [{"type": "EfSceneNode", "fields": {"sEffectPath": "Prefab/Effect/Scene/Motes"}}]}]})");
    ShipEffectBundles();
  }
  void TearDown() override {
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    BatchPSMgr::Instance().ClearAll();
    EffectResourceMgr& erm = EffectResourceMgr::Instance();
    // The four index rows added by this fixture are erased by name, so entries that came from
    // elsewhere stay in the map.
    for (const char* p : {"Prefab/Effect/Scene/Motes", "Prefab/Effect/batch/tmotes", "Prefab/Effect/batch/tsparks",
                          "Prefab/Effect/batch/tflares"})
      erm.mapResIndex.erase(p);
    erm.mapBundleCache.erase("EffTest");
    erm.arBaseRes.reset();
    erm.Clear(0);
    ClientTest::TearDown();
  }
  void ShipEffectBundles() {
    engine::AssetBundleWriter group;
    for (const auto& [name, json] : kEffects) group.Add(name, engine::AssetKind::Template, json);
    const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Its name is lower case while the index says EffTest; likewise EnterFight asks for
    // effbase.bytes as EffBase.bytes.
    std::ofstream(dir / "efftest.bytes", std::ios::binary) << group.Finish();
    engine::AssetBundleWriter base;
    // A row is path, group bundle and template name, split by tabs. The template may be named
    // differently from the path's last part: batch/tmotes leads to BatchMotes. The batch paths end
    // in the sBatchName values that the effect's parts carry.
    base.Add("EffectPackageDesc", engine::AssetKind::Text,
             "##time=2026-12-28\n"
             "Prefab/Effect/Scene/Motes\tEffTest\tMotes\n"
             "Prefab/Effect/batch/tmotes\tEffTest\tBatchMotes\n"
             "Prefab/Effect/batch/tsparks\tEffTest\tBatchSparks\n"
             "Prefab/Effect/batch/tflares\tEffTest\tBatchFlares\n");
    std::ofstream(dir / "effbase.bytes", std::ios::binary) << base.Finish();
  }
  // A failed assert in here returns from this method alone, so a caller has to wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well. The base bundle goes in before the scene change, so
  // that the index is there when the scene's node needs its effect.
  void EnterFight() {
    LoginOnly();
    // What the login road's preload does with the effect base bundle.
    auto base = BundleUtils::BundleFromFile("EffBase.bytes", false);
    ASSERT_TRUE(base);
    EffectResourceMgr::Instance().LoadBaseBundle(std::move(base));
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    ASSERT_NO_FATAL_FAILURE(DeliverClassAndHero(3));
    MakePlayerRoot();
    ChangeScene(122, 122);
    ASSERT_EQ(ModeName(), "Battle_PVE");
    // The client has to be pumped until the scene is built and the battle runs; b is tested first
    // because there may be no current battle yet.
    ASSERT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && b->mState == Battle::State::run;
    }));
  }
  EfSceneNode* Node() {
    auto nodes = eng->FindObjectsOfType<EfSceneNode>();
    return nodes.empty() ? nullptr : nodes.front();
  }
};

TEST_F(EffectsLoopbackTest, TheFightsSceneEffectFeedsItsBatchesAndTheSceneChangeForgetsThem) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  EfSceneNode* node = Node();
  ASSERT_TRUE(node);
  ASSERT_TRUE(node->goEff()) << "the scene effect comes from the effect bundles";
  engine::GameObject* eff = node->goEff();
  // The second contributor simulates in its own space: one particle 1 to its right.
  auto* ps2 = eff->transform()->Find("PS2")->gameObject()->GetComponent<engine::ParticleSystem>();
  engine::ParticleSystem::Particle one;
  one.position = engine::Vector3(1, 0, 0);
  one.remainingLifetime = 100;
  ps2->SetParticles(&one, 1);
  // The emitter rests for ten frames and then jumps 1.5 units in one. It emits by distance, so the
  // rest adds nothing and the jump gives 1.5 * 2 = 3 sparks, the count expected below.
  eff->transform()->Find("Wisp")->SetLocalPosition(engine::Vector3(0, 0, 0));
  Frames(10);
  eff->transform()->Find("Wisp")->SetLocalPosition(engine::Vector3(1.5f, 0, 0));
  Frames(1);

  BatchPSMgr& mgr = BatchPSMgr::Instance();
  BatchPS_Local* local = mgr.GetPS_Local("tmotes");
  BatchPS_World* world = mgr.GetPS_World("tsparks");
  BatchedSprite* sprites = mgr.GetBatchedSprite("tflares");
  ASSERT_TRUE(local && world && sprites);
  // The motes are drawn by the local batch, at their world places around the node at x = 10.
  EXPECT_GT(local->mPS->particleCount(), 0);
  std::vector<engine::ParticleSystem::Particle> pts(size_t(local->mPS->particleCount()));
  local->mPS->GetParticles(pts.data(), int(pts.size()));
  // pts[0] is taken to be a mote from PS, not the hand-made particle of PS2, which was given no
  // velocity and stands at x 11.
  EXPECT_NEAR(pts[0].position.x, 10, 1.0f);
  EXPECT_GT(pts[0].velocity.SqrMagnitude(), 0.0f);  // flying at the heart
  const engine::Vector3 node2 = eff->transform()->Find("PS2")->position();
  // PS2 stands at (10, 0, 3), so its particle at local (1, 0, 0) must show at (11, 0, 3). The
  // limit is on the squared distance: 1e-6 means within 0.001 units. A count of exactly 1 also
  // rules out drawing it twice.
  int fromSecond = 0;
  for (const auto& p : pts)
    if ((p.position - (node2 + engine::Vector3(1, 0, 0))).SqrMagnitude() < 1e-6f) ++fromSecond;
  EXPECT_EQ(fromSecond, 1) << "both contributors are drawn, the second at its world place";
  EXPECT_NEAR(node2.x, 10, 1e-4);
  EXPECT_NEAR(node2.z, 3, 1e-4);
  EXPECT_EQ(world->mPS->particleCount(), 3);          // 1.5 units at 2 a unit
  ASSERT_TRUE(sprites->mRenderMesh);
  EXPECT_EQ(sprites->mRenderMesh->vertexCount(), 4);

  // The performance panel's scene effects are the nodes under the scene's model root.
  ASSERT_TRUE(UIBattlePerformance::fnSceneEffectNodes);
  GameSceneModel* root = Battle::Cur()->GetScene()->mModelRoot.Get();
  ASSERT_TRUE(root);
  auto found = UIBattlePerformance::fnSceneEffectNodes(root->gameObject());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Get(), node->gameObject());
  // A model's effect parts bound to bones are collected, inactive ones too.
  ASSERT_TRUE(PlayerModel::fnCollectEfBind);
  EXPECT_TRUE(PlayerModel::fnCollectEfBind(root->gameObject()).empty());
  // Glow sits below an inactive Bip01, so a search limited to active objects would return nothing
  // and the count of 1 would fail.
  engine::GameObject* model = eng->Instantiate(engine::Template::FromJson(R"({"name": "Model", "children": [
      {"name": "Bip01", "active": false, "children": [{"name": "Glow", "components": [{"type": "EfBind"}]}]}]})", nullptr));
  ASSERT_TRUE(model);
  EXPECT_EQ(PlayerModel::fnCollectEfBind(model).size(), 1u);

  // The scene change destroys the batch, so it is watched through a handle; the plain pointer must
  // not be used after this point.
  engine::Handle<BatchPS_World> w(world);
  ChangeScene(122, 123);
  ASSERT_TRUE(PumpUntil([&] { return !w; }));
  // An empty map, a dead entry and a newer batch are accepted alike; the first entry must not be
  // the batch of the old scene.
  EXPECT_TRUE(mgr.mapPSWorld.empty() || !mgr.mapPSWorld.begin()->second || mgr.mapPSWorld.begin()->second != w);
}

}  // namespace
}  // namespace clienttest
