// The scene object through the running client: a mode's scene loads the loading scene,
// which loads the target scene file; on its loaded event the scene finds its parts and the
// scene model from the model bundle, tells its listeners once, and answers bounds; missing
// parts are reported; zones report the main role's entry; mutated scene files and models
// never bring the client down.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/ClientFixture.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "platform/engine/AssetBundle.h"
#include "scene/GameSceneModel.h"
#include "scene/Ground.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"
#include "scene/FakeLightMgr.h"
#include "scene/SceneLight.h"
#include "platform/engine/Renderer.h"
#include "scene/SceneSections.h"
#include "scene/SceneStaticConf.h"
#include "scene/SceneZone.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using V3 = engine::Vector3;

// SetUp writes the scene file under this name and TownScene returns it as its engine scene, so the
// two must stay equal for a load to find the file.
constexpr const char* kTown = "TestTown";

// A town scene that loads the engine scene kTown and records zone reports.
struct TownScene : GameScene {
  using GameScene::GameScene;
  std::string GetEngineSceneName() override { return kTown; }
  // A null zone is recorded as -1, so a report without a zone still shows up in the comparisons
  // instead of crashing the test.
  void OnMainRoleTriggerZone(SceneZone* sz) override { zones.push_back(sz ? sz->m_Id : -1); }
  std::vector<int32_t> zones;
};

struct TownMode : GameMode {
  using GameMode::GameMode;
  // The scene gets its owner and this mode as listener right after it is made, before any frame
  // can build it. Registering is what lets OnSceneComplete count how often the scene reports
  // itself complete.
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override {
    mGameScene = std::make_unique<TownScene>(row, reply);
    mGameScene->mOwner = this;
    mGameScene->RegisterListener(this);
  }
  void OnSceneComplete() override {
    // Counted before the base class runs, so the count covers the call itself whatever the base
    // does with it.
    ++completes;
    GameMode::OnSceneComplete();
  }
  std::string DebugOut() override { return "TownMode"; }
  int completes = 0;
};

// A mode on the base scene object, which names no engine scene (every town has its own now).
struct BaseSceneMode : GameMode {
  using GameMode::GameMode;
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override {
    mGameScene = std::make_unique<GameScene>(row, reply);
    mGameScene->mOwner = this;
    mGameScene->RegisterListener(this);
  }
  std::string DebugOut() override { return "BaseSceneMode"; }
};

// Builds the JSON of one zone object. The box is 2 on each side, so it reaches exactly `scale` to
// either side of `pos` along each axis, which keeps expected bounds easy to work out. The name and
// type are pasted in without escaping, so they must hold no quotes or backslashes.
std::string Zone(const char* name, int id, V3 pos, V3 scale, const char* type = "SceneZone") {
  return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" + std::to_string(pos.x) + "," +
         std::to_string(pos.y) + "," + std::to_string(pos.z) + R"(], "scale": [)" + std::to_string(scale.x) + "," +
         std::to_string(scale.y) + "," + std::to_string(scale.z) + R"(]}, "components": [{"type": ")" + type +
         R"(", "fields": {"m_Id": )" + std::to_string(id) +
         R"(}}, {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]})";
}

// The whole model: static configuration, foreground, logic with sections, entrance,
// triggers (one nested a level down) and blockers.
std::string FullModel() {
  // The numbers here feed the expected bounds in the tests. The sections object stands off the
  // origin, at x 100 and z 2, so a result that forgets to add its position shows at once. Zone ids
  // are unique across triggers, blockers and the entrance, so that a mix-up between the groups
  // changes the id lists.
  return R"({"name": "Town", "components": [{"type": "SceneStaticConf", "fields": {"id": 7, "sModel": "Map/Town",
      "eSceneType": 0, "fCamYMin": 1.5}}],
    "children": [
      {"name": "model", "children": [{"name": "FG"}]},
      {"name": "logic", "children": [
        {"name": "sec", "transform": {"position": [100, 0, 2]}, "components": [{"type": "SceneSections",
          "fields": {"m_sections": [{"m_left": -5, "m_right": 5}, {"m_left": 5, "m_right": 20}], "m_fSizeZ": 4}}]},
        )" + Zone("Entrance", 1, {0, 0, 0}, {1, 1, 1}) + R"(,
        {"name": "triggers", "children": [)" + Zone("Gate", 3, {10, 0, 0}, {2, 3, 1}, "SceneZoneTrigger") +
         R"(, {"name": "deep", "children": [)" + Zone("Deep", 4, {-30, 0, 0}, {1, 1, 1}, "NPCBornZone") + R"(]}]},
        {"name": "Blockers", "children": [)" + Zone("Wall7", 7, {40, 0, 0}, {1, 5, 5}) + "," +
         Zone("Wall8", 8, {60, 0, 0}, {1, 5, 5}) + R"(]}
      ]}]})";
}

class GameSceneTest : public ClientTest {
 protected:
  // The base SetUp must run first, as the scene files are written through the harness. Texts 915
  // to 929 become "T915" to "T929", so tests can name the expected message by its number without
  // depending on its wording.
  void SetUp() override {
    ClientTest::SetUp();
    for (int n = 915; n <= 929; ++n) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene(kTown, 6, TownSceneFile());
    // Each of the other models leaves something out: NoConf has no static configuration and an
    // empty section list, NoLogic has no children at all, and Bare has a logic node with nothing
    // under it. The missing parts test relies on exactly these gaps, so adding parts here changes
    // its expectations.
    models = {{"Town", FullModel()},
              {"NoConf", R"({"name": "NoConf", "children": [{"name": "model", "children": [{"name": "FG"}]},
                  {"name": "logic", "children": [{"name": "s", "components": [{"type": "SceneSections"}]},
                  )" + Zone("Entrance", 1, {}, {1, 1, 1}) + "]}]}"},
              {"NoLogic", R"({"name": "NoLogic", "components": [{"type": "SceneStaticConf"}]})"},
              {"Bare", R"({"name": "Bare", "components": [{"type": "SceneStaticConf"}],
                  "children": [{"name": "logic"}]})"}};
    WriteModels();
  }
  void TearDown() override {
    // These are statics and singletons that outlive the fixture. The zone hook, the cached maps,
    // the base bundle and the level name would otherwise carry over into the next test in the same
    // process.
    SceneZone::IsMainRoleObject = nullptr;
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }
  static std::string TownSceneFile() {
    // The file holds no "ActionNodes" object, so the one that tests find under the scene root has
    // been added while the scene was built.
    return R"({"objects": [
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]}]})";
  }
  // The map index names each model in the bundle "map_town".
  void WriteModels() {
    // Rewrites the bundle file and the index from `models`. A test that changes `models` must call
    // this again before Enter, since neither follows the map by itself. Each index line holds the
    // model key, the bundle name and the asset name, separated by tabs.
    engine::AssetBundleWriter w;
    std::string index = "##time=2026-12-01\n";
    for (auto& [name, text] : models) {
      w.Add(name, engine::AssetKind::Template, text);
      index += "Map/" + name + "\tmap_town\t" + name + "\n";
    }
    // This key points at a bundle that is never written, which gives the tests a model that is
    // listed but cannot be opened.
    index += "Map/Lost\tmap_lost\tLost\n";
    const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is whole before anything reads it.
    std::ofstream(dir / "map_town.bytes", std::ios::binary) << w.Finish();
    engine::AssetBundleWriter base;
    base.Add("MapPackageDesc", engine::AssetKind::Text, index);
    SceneResMgr::Instance().LoadBaseBundle(engine::AssetBundle::LoadFromMemory(base.Finish(), nullptr));
  }
  // A town mode on a row whose model is `model`, made current as a scene change makes it.
  TownMode* Enter(const std::string& model) {
    // `model` may hold several keys joined by semicolons. The row index 777 and the id 0x1234 are
    // fixed so that tests can look for them in the loader's statics, the log and the scene.
    Config::SceneBase::Item row;
    row.set_idx(777);
    row.set_model(model);
    Msg::ChangeScene::Res reply;
    reply.set_dsid(0x1234);
    auto mode = GameMode::Create<TownMode>(&row, &reply);
    // Taken before the move, which leaves `mode` empty. The client owns the mode from then on, so
    // the returned pointer is good only until another mode is made current.
    TownMode* raw = mode.get();
    client().SetCurGameMode(std::move(mode));
    // Runs only once the mode is current, because the init may already look at the client's
    // current mode.
    raw->GameModeInit();
    return raw;
  }
  // The cast is unchecked, so this is valid only while the current mode came from Enter. The base
  // scene test has a plain GameScene and calls GetScene itself.
  TownScene* Scene() { return static_cast<TownScene*>(client().curGameMode()->GetScene()); }
  // Frames until the scene is built, at most `n`.
  bool Built(int n = 10) {
    // The flag is tested before each frame, so a scene that is already built costs no frame, and a
    // scene that never builds ends the loop after `n` frames with false.
    for (int i = 0; i < n && !Scene()->buildComplete; ++i) Frames(1);
    return Scene()->buildComplete;
  }
  // An object with a box at `pos`, as a character's body meets the zones.
  engine::GameObject* Body(const char* name, V3 pos) {
    // The engine holds the object and the caller gets a plain pointer, which is dead after
    // DestroyImmediate.
    engine::GameObject* go = eng->CreateGameObject(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>();
    return go;
  }
  bool Noticed(const std::string& text) {
    // The whole text must match; a notice that merely contains the text does not count.
    for (const Notice& n : Notices())
      if (n.sMsg == text) return true;
    return false;
  }

  std::map<std::string, std::string> models;
};

// Compares the corners with a tolerance of 1e-4, since the values have gone through JSON text and
// float sums. `what` tells apart the many calls made within one test.
void ExpectBounds(const engine::Bounds& b, V3 mn, V3 mx, const char* what) {
  for (auto [got, want] : {std::pair{b.min(), mn}, std::pair{b.max(), mx}}) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
  }
}

TEST_F(GameSceneTest, TheSceneBuildsOnceOnItsOwnLoadedEventAndTellsItsListenersOnce) {
  // Two keys are given to show that the list reaches the loader whole, while only the first key
  // supplies the model. NoLogic would fail the checks on the logic parts below if it were picked
  // instead.
  TownMode* mode = Enter("Map/Town;Map/NoLogic");
  TownScene* scene = Scene();
  EXPECT_TRUE(scene->mDirty);
  EXPECT_EQ(scene->lSceneUniqueID, 0x1234);
  Frames(1);  // the mode's update asks for the loading scene
  EXPECT_FALSE(scene->mDirty);
  EXPECT_EQ(LoadLevel::nLevelIdx, 777);
  EXPECT_EQ(LoadLevel::sLevelName, kTown);
  EXPECT_EQ(LoadLevel::sLevelModelName, "Map/Town;Map/NoLogic");
  // This frame makes the loading scene active, and that raises a loaded event too. Building on it
  // would search for the parts in the wrong scene.
  Frames(1);
  ASSERT_EQ(eng->scenes().GetActiveScene().name, "LoadLevel");
  EXPECT_FALSE(scene->buildComplete) << "the loading scene's event is not the scene's";
  EXPECT_EQ(mode->completes, 0);
  ASSERT_TRUE(Built());
  EXPECT_EQ(mode->completes, 1);
  Frames(5);
  EXPECT_EQ(mode->completes, 1) << "told once";
  EXPECT_FALSE(scene->mDirty);
  int builds = 0;
  // Adds 1 for each console line that holds the text, so a second build is caught even if the
  // listeners were told only once.
  for (const ConsoleLine& l : console.lines) builds += l.text.find("Build scene : 777") != std::string::npos;
  EXPECT_EQ(builds, 1);

  // The parts of the engine scene and of the first model key.
  ASSERT_TRUE(scene->goSceneRoot);
  EXPECT_EQ(scene->goSceneRoot->name(), "Scene");
  ASSERT_TRUE(scene->mGround);
  ASSERT_TRUE(scene->trPlayerRoot);
  EXPECT_EQ(scene->trPlayerRoot->transform()->parent(), scene->goSceneRoot->transform());
  ASSERT_TRUE(scene->goActionNodeRoot);
  EXPECT_EQ(scene->goActionNodeRoot->name(), "ActionNodes");
  EXPECT_EQ(scene->goActionNodeRoot->transform()->parent(), scene->goSceneRoot->transform());
  ASSERT_TRUE(scene->mModelRoot);
  EXPECT_EQ(scene->mModelRoot->gameObject()->name(), "SceneModel:Town");
  EXPECT_EQ(scene->mModelRoot->transform()->parent(), scene->goSceneRoot->transform());
  ASSERT_TRUE(scene->mSceneStaticConf);
  EXPECT_EQ(scene->mSceneStaticConf->id, 7);
  EXPECT_FLOAT_EQ(scene->mSceneStaticConf->fCamYMin, 1.5f);
  ASSERT_TRUE(scene->goLogicRoot);
  ASSERT_TRUE(scene->goForegroundRoot);
  EXPECT_EQ(scene->goForegroundRoot->name(), "FG");
  ASSERT_TRUE(scene->mEntrance);
  EXPECT_EQ(scene->mEntrance->m_Id, 1);
  std::vector<int32_t> ids;
  // The comparison is on order as well as content: Gate comes before the nested Deep, as in the
  // model. Other tests rely on this order when they take index 0 for the gate and index 1 for
  // Deep.
  for (auto& z : scene->arTriggerZones) ids.push_back(z->m_Id);
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 4})) << "every zone under triggers, nested ones too";
  ids.clear();
  for (auto& z : scene->arBlockZones) ids.push_back(z->m_Id);
  EXPECT_EQ(ids, (std::vector<int32_t>{7, 8}));
  EXPECT_TRUE(Notices().empty());

  // Bounds: the stage from its sections; spawn and camera follow it; the movable area is fixed.
  ExpectBounds(scene->GetTotalBounds(), {95, -10, 2}, {120, 10, 6}, "total");
  // The sections run from -5 to 20 around x 100, which gives 95 to 120. The depth of 4 starts at z
  // 2 and ends at 6, and the height is 10 to either side of 0.
  ExpectBounds(scene->GetSpawnBounds(), {95, -10, 2}, {120, 10, 6}, "spawn");
  ExpectBounds(scene->GetCamBounds(), {95, -10, 2}, {120, 10, 6}, "camera");
  ExpectBounds(scene->GetMovableBounds(), {-5, -5, -5}, {5, 5, 5}, "movable");
  // Section indexes start at 0, so this is the one from 5 to 20, which lies at 105 to 120 in the
  // world.
  ExpectBounds(scene->mSections->GetBoundsForSection(1), {105, -10, 2}, {120, 10, 6}, "second section");
  // An index past the end gives a box of size 1 about the origin, without the sections object's
  // position added.
  ExpectBounds(scene->mSections->GetBoundsForSection(2), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "no third");
  // The box of 2 scaled by (2, 3, 1) measures 4 by 6 by 2, and centred on x 10 it spans 8 to 12.
  ExpectBounds(scene->arTriggerZones[0]->GetBounds(), {8, -3, -1}, {12, 3, 1}, "zone scaled (2, 3, 1)");
  EXPECT_EQ(scene->mSections->GetSection(-1), nullptr);
  // The edges are relative to the sections object, so -50 becomes 50 in the world. The right end
  // of the total stays at 120 because section 1 still reaches 20, although section 0 now ends at
  // 0.
  scene->mSections->SetSectionPos(0, -50, 0);
  ExpectBounds(scene->GetTotalBounds(), {50, -10, 2}, {120, 10, 6}, "moved edge");
  scene->mSections->SetSectionPos(9, -500, 500);  // no such section: nothing
  ExpectBounds(scene->GetTotalBounds(), {50, -10, 2}, {120, 10, 6}, "unchanged");

  // A row with another model loads again; the same row does not.
  Config::SceneBase::Item same = scene->mSceneConf;
  scene->SetSceneInfo(same);
  EXPECT_FALSE(scene->mDirty);
  same.set_model("Map/Bare");
  scene->SetSceneInfo(same);
  EXPECT_TRUE(scene->mDirty);
  // The flag alone would not do, as it was already true from the first build. The name of the
  // model root is what proves that the second model is in place.
  ASSERT_TRUE(PumpUntil([&] { return scene->buildComplete && eng->scenes().GetActiveScene().name == kTown &&
                                     scene->mModelRoot && scene->mModelRoot->gameObject()->name() == "SceneModel:Bare"; }));
  EXPECT_EQ(mode->completes, 2);
}

TEST_F(GameSceneTest, BlockersSwitchOnlyByTheirOwnId) {
  Enter("Map/Town");
  ASSERT_TRUE(Built());
  TownScene* scene = Scene();
  // Starts with a box that differs from the default, so that the check below can tell a cleared
  // output from one that was never touched.
  engine::Bounds b({1, 1, 1}, {1, 1, 1});
  EXPECT_FALSE(scene->GetBlockerBounds(b));
  EXPECT_EQ(b, engine::Bounds()) << "the output is cleared";
  scene->SetBlockerZone(7, true);
  ASSERT_TRUE(scene->GetBlockerBounds(b));
  // Wall7 stands at x 40 with scale (1, 5, 5), so its box reaches 1 to either side in x and 5 in y
  // and z.
  ExpectBounds(b, {39, -5, -5}, {41, 5, 5}, "blocker 7");
  struct Step {
    int32_t zid;
    bool on;
    int32_t current;  // 0: none
  };
  // Starts with blocker 7 current. The unknown id 5 changes nothing either way, 8 replaces 7, and
  // switching 7 off is then ignored because it is no longer the current one. Only switching off 8
  // itself leaves none.
  const Step steps[] = {{5, false, 7}, {5, true, 7}, {8, true, 8}, {7, false, 8}, {8, false, 0}, {7, true, 7}};
  for (const Step& s : steps) {
    scene->SetBlockerZone(s.zid, s.on);
    EXPECT_EQ(scene->mCurBlocker ? scene->mCurBlocker->m_Id : 0, s.current) << s.zid << (s.on ? " on" : " off");
  }
  // Hiding and showing the scene root; only a return from hidden restarts the acts.
  int restarts = 0;
  // The hook is static and captures the local counter by reference, so it must be cleared again
  // before this test returns.
  GameScene::RestartActTimelines = [&](GameMode* owner) {
    EXPECT_EQ(owner, client().curGameMode());
    ++restarts;
  };
  // The first show counts as a return from hidden. Repeating a state adds nothing, hiding adds
  // nothing, and the show after the hide brings the count to 2.
  const std::pair<bool, int> shows[] = {{true, 1}, {true, 1}, {false, 1}, {false, 1}, {true, 2}};
  for (auto [on, count] : shows) {
    scene->SetSceneActive(on);
    EXPECT_EQ(scene->goSceneRoot->activeSelf(), on);
    EXPECT_EQ(restarts, count) << on;
  }
  GameScene::RestartActTimelines = nullptr;

  // A blocker is current at this point, so this also checks that destroying the model lets go of
  // it along with the zone lists and the sections.
  scene->DestroySceneModel();
  EXPECT_FALSE(scene->GetBlockerBounds(b));
  EXPECT_TRUE(scene->arBlockZones.empty());
  EXPECT_TRUE(scene->arTriggerZones.empty());
  EXPECT_FALSE(scene->mSections);
}

TEST_F(GameSceneTest, MissingPartsAreReportedAndBuildingGoesOnAsFarAsItCan) {
  struct Case {
    const char* model;
    std::vector<std::string> hud;     // texts shown on the HUD
    std::vector<std::string> logged;  // texts in the log
    bool logic, sections, entrance;
  };
  // Bare is expected to have sections although its model holds no such component: the scene
  // supplies an empty one wherever there is a logic node. Unknown is not in the index and Lost is,
  // but both end with T929, and only Lost also names the bundle.
  const Case cases[] = {
      {"Map/NoConf", {"T915"}, {"T916"}, true, true, true},
      {"Map/NoLogic", {"T917"}, {"T918"}, false, false, false},
      {"Map/Bare", {"T921", "T922"}, {"T920"}, true, true, false},
      {"Map/Unknown", {}, {"T929"}, false, false, false},
      {"Map/Lost", {}, {"T929", "MapBundle cant be opened:map_lost"}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Notices and log are emptied for each model; otherwise a message from an earlier case could
    // satisfy a later one and the notice count would be wrong.
    ClearNotices();
    console.lines.clear();
    TownMode* mode = Enter(c.model);
    ASSERT_TRUE(Built());
    EXPECT_EQ(mode->completes, 1) << "listeners are told whatever is missing";
    TownScene* scene = Scene();
    for (const std::string& t : c.hud) EXPECT_TRUE(Noticed(t)) << t;
    // With the exact count, a notice that the case does not list fails the test too.
    EXPECT_EQ(Notices().size(), c.hud.size());
    for (const std::string& t : c.logged) EXPECT_TRUE(Logged(t)) << t;
    EXPECT_EQ(bool(scene->goLogicRoot), c.logic);
    EXPECT_EQ(bool(scene->mSections), c.sections);
    EXPECT_EQ(bool(scene->mEntrance), c.entrance);
    EXPECT_TRUE(scene->arTriggerZones.empty());
    // The first half of the condition guards the second, as `mSections` is null for models without
    // a logic node. With no section to measure, the bounds fall back to a box of size 1 about the
    // origin.
    if (!c.sections || scene->mSections->SectionCount() == 0) {
      ExpectBounds(scene->GetTotalBounds(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "a box of size 1");
      ExpectBounds(scene->GetCamBounds(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "camera too");
    }
    EXPECT_TRUE(scene->goActionNodeRoot);
  }
}

TEST_F(GameSceneTest, ABaseSceneHasNoEngineSceneAndNeverLoads) {
  LoginAsHero();
  Config::SceneBase::Item row;
  row.set_idx(104);
  Msg::ChangeScene::Res reply;
  reply.set_dsid(5);
  auto made = GameMode::Create<BaseSceneMode>(&row, &reply);
  BaseSceneMode* mode = made.get();
  client().SetCurGameMode(std::move(made));
  mode->GameModeInit();
  ASSERT_EQ(ModeName(), "BaseSceneMode");
  GameScene* scene = client().curGameMode()->GetScene();
  Frames(5);
  // The scene stays dirty because there is no engine scene name to load, and the frames in between
  // must not start the loading scene either.
  EXPECT_TRUE(scene->mDirty);
  EXPECT_FALSE(eng->scenes().LoadPending());
  EXPECT_NE(eng->scenes().GetActiveScene().name, "LoadLevel");
  // The loaded event is raised by hand for the scene that happens to be active. Without a scene of
  // its own, the object must not take that event as its cue to build.
  scene->OnLevelWasLoaded(eng->scenes().GetActiveScene().buildIndex);
  EXPECT_FALSE(scene->buildComplete);
  EXPECT_EQ(scene->MaxNonNPCPlayerNum(), 9999);
  EXPECT_TRUE(scene->HasFakeLight());
  EXPECT_EQ(scene->GetGuildDungeonData("Nope.Fn", 3, 2), 0) << "only values 0 and 1";
  EXPECT_EQ(scene->GetGuildDungeonData("Nope.Fn", 3, 0), 0) << "no such function";
  // The script functions differ in how many values they return: two, one and none. The global
  // table is set to nil at the end so that it does not stay in the shared script state.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "GuildDgTest = {} function GuildDgTest.Two(n) return n + 1, n + 2.7 end "
      "function GuildDgTest.One(n) return n end function GuildDgTest.None(n) end"));
  struct Case {
    const char* fn;
    int32_t idx, value;
  };
  // Two(3) returns 4 and 5.7, and the second comes back as 5 with its fraction dropped. One(3)
  // returns 3, yet the result is 0 even for index 0, so fewer than two return values count as no
  // answer.
  const Case cases[] = {{"GuildDgTest.Two", 0, 4}, {"GuildDgTest.Two", 1, 5}, {"GuildDgTest.Two", 2, 0},
                        {"GuildDgTest.One", 0, 0}, {"GuildDgTest.None", 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(scene->GetGuildDungeonData(c.fn, 3, c.idx), c.value) << c.fn << " " << c.idx;
  ScriptMgr::Instance().ScriptDoString("GuildDgTest = nil");
}

TEST_F(GameSceneTest, SceneObjectModelNamesFromTableDataStayInTheirFolder) {
  Enter("Map/Town");
  ASSERT_TRUE(Built());
  // Secret.json and the file with a backslash in its name really exist, so a null result for them
  // comes from the name check and not from a file that could not be found. "Missing" passes the
  // name check and fails only on loading, hence its different message.
  const auto res = h.DataDir() / "Resources" / "Prefab";
  std::filesystem::create_directories(res / "SceneObj");
  std::ofstream(res / "SceneObj" / "Barrel.json") << R"({"name": "Barrel"})";
  std::ofstream(res / "Secret.json") << R"({"name": "Secret"})";
  std::ofstream(res / "SceneObj" / "a\\b.json") << R"({"name": "Odd"})";
  struct Case {
    std::string model;
    const char* root;  // nullptr: none
    const char* logged;
  };
  const Case cases[] = {
      {"Barrel", "Barrel", nullptr},
      {"../Secret", nullptr, "Refused scene object model name: ../Secret"},
      {"/etc/passwd", nullptr, "Refused scene object model name: /etc/passwd"},
      {"a\\b", nullptr, "Refused scene object model name: a\\b"},
      {"C:Barrel", nullptr, "Refused scene object model name: C:Barrel"},
      {"", nullptr, "Refused scene object model name: "},
      {"Missing", nullptr, "T926"},
  };
  for (const Case& c : cases) {
    console.lines.clear();
    auto t = Scene()->LoadSceneObjTemplate(c.model);
    // This must be an ASSERT, because the root name is read through `t` just below.
    ASSERT_EQ(t != nullptr, c.root != nullptr) << c.model;
    if (c.root) {
      EXPECT_EQ(t->RootName(), c.root);
    }
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.model;
    }
  }
}

TEST_F(GameSceneTest, TheMainRoleEnteringAZoneIsReportedOnlyAfterTheZoneHasSettled) {
  // The hook decides which object counts as the main role, here by name alone. TearDown clears it.
  SceneZone::IsMainRoleObject = [](engine::GameObject* go) { return go->name() == "Hero"; };
  Enter("Map/Town");
  ASSERT_TRUE(Built());
  TownScene* scene = Scene();
  // Standing in the gate when the scene starts counts for nothing.
  engine::GameObject* hero = Body("Hero", {10, 0, 0});
  engine::GameObject* other = Body("Other", {200, 0, 0});
  // At 0.02 s a frame this is still short of the zone's 0.5 s settling time. The 10 frames after
  // the hero leaves bring the total to 0.6 s, so the gate has settled when the hero walks in
  // again.
  Frames(20);  // 0.4 s
  EXPECT_TRUE(scene->zones.empty());
  hero->transform()->SetPosition({200, 0, 0});
  Frames(10);
  // Walking in again once the zone has settled: reported 0.01 s later, not at once.
  hero->transform()->SetPosition({10, 0, 0});
  // Half of the 0.01 s delay, so nothing may be reported yet. The next step takes the total to
  // 0.025 s, past the delay.
  eng->Step(0.005f);
  EXPECT_TRUE(scene->zones.empty());
  eng->Step(0.02f);
  EXPECT_EQ(scene->zones, std::vector<int32_t>{3});
  Frames(10);
  EXPECT_EQ(scene->zones.size(), 1u) << "once per entry";
  // Another character entering triggers nothing.
  other->transform()->SetPosition({-30, 0, 0});
  Frames(5);
  EXPECT_EQ(scene->zones.size(), 1u);
  // A zone enabled again waits its 0.5 s afresh.
  SceneZone* deep = scene->arTriggerZones[1].Get();
  // The other character leaves Deep first, so that only the hero meets that zone from here on.
  other->transform()->SetPosition({200, 0, 0});
  deep->SetEnabled(false);
  // The zone is off for 0.6 s. If that time counted towards settling, the entry right after it is
  // enabled would be reported.
  Frames(30);
  deep->SetEnabled(true);
  Frames(1);
  hero->transform()->SetPosition({-30, 0, 0});
  Frames(5);
  EXPECT_EQ(scene->zones.size(), 1u) << "entered 0.02 s after the zone came back";
  hero->transform()->SetPosition({200, 0, 0});
  // Another 0.6 s outside lets the zone settle, so the next entry is reported within the two
  // frames, 0.04 s, that follow.
  Frames(30);
  hero->transform()->SetPosition({-30, 0, 0});
  Frames(2);
  EXPECT_EQ(scene->zones, (std::vector<int32_t>{3, 4}));
}

// A character built again where it stands (a worn wing, a costume) has a new object that the
// zone first meets inside it: that is no walk in, while the new object walking in again is.
TEST_F(GameSceneTest, ACharacterBuiltAgainInsideAZoneHasNotWalkedIntoIt) {
  SceneZone::IsMainRoleObject = [](engine::GameObject* go) { return go->name() == "Hero"; };
  Enter("Map/Town");
  ASSERT_TRUE(Built());
  TownScene* scene = Scene();
  // The hero starts outside and waits 0.6 s, so the gate has settled before the first entry.
  engine::GameObject* hero = Body("Hero", {200, 0, 0});
  Frames(30);
  hero->transform()->SetPosition({10, 0, 0});
  Frames(5);
  ASSERT_EQ(scene->zones, std::vector<int32_t>{3});
  eng->DestroyImmediate(hero);
  // The pointer has to be replaced, as the old object is gone. The gate has been enabled all
  // along, so its settling time cannot be what keeps the new body from being reported.
  hero = Body("Hero", {10, 0, 0});
  Frames(10);
  EXPECT_EQ(scene->zones, std::vector<int32_t>{3}) << "built again in the gate";
  hero->transform()->SetPosition({200, 0, 0});
  Frames(5);
  hero->transform()->SetPosition({10, 0, 0});
  Frames(5);
  EXPECT_EQ(scene->zones, (std::vector<int32_t>{3, 3})) << "the new body walked in";
}

TEST_F(GameSceneTest, ALobbyEntranceShowsForTheLevelItsSceneAsks) {
  // Works on a copy and swaps the pointer, so whoever still holds the old table sees no change in
  // it. The new row asks for level 20.
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  auto* row = table->add_item();
  row->set_idx(300);
  row->set_rolelv_limit(20);
  SceneConfMgr::Instance().mSceneBaseConf = table;
  LoginAsHero();
  Enter("Map/Town");
  ASSERT_TRUE(Built());
  SceneZone* gate = Scene()->arTriggerZones[0].Get();
  gate->m_Resource = "Fx/GateGlow";
  eng->resources().RegisterTemplate("Fx/GateGlow", engine::Template::FromJson(R"({"name": "Glow"})", nullptr));
  gate->m_eEventType = eSceneZoneEventType::lobby_entrance;
  struct Case {
    int32_t eventId, level;
    bool shown;
  };
  // Level 19 is below the limit and 20 just meets it. Row 301 does not exist, so its entrance
  // stays hidden even at level 50, while event id 0 asks for no row and shows at level 1.
  const Case cases[] = {{300, 19, false}, {300, 20, true}, {301, 50, false}, {0, 1, true}};
  for (const Case& c : cases) {
    gate->m_EventId = c.eventId;
    me()->mRoleInfo.set_lvl(c.level);
    // The event id and the level were changed directly on the objects, so the zone has to be
    // rebuilt to take them into account.
    gate->RebuildEntity();
    auto* col = gate->GetComponent<engine::BoxCollider>();
    // The collider follows the effect: a hidden entrance cannot be walked into either.
    EXPECT_EQ(col->enabled(), c.shown) << c.eventId << " at " << c.level;
    EXPECT_TRUE(col->isTrigger);
    if (c.shown) {
      ASSERT_TRUE(gate->goDisplay);
      EXPECT_TRUE(gate->goDisplay->activeSelf());
      EXPECT_EQ(gate->goDisplay->transform()->parent(), gate->transform());
    } else if (gate->goDisplay) {
      EXPECT_FALSE(gate->goDisplay->activeSelf());
    }
  }
  // An effect that cannot be loaded is logged and leaves the zone as it was.
  SceneZone* entrance = Scene()->mEntrance.Get();
  entrance->m_Resource = "Fx/Missing";
  entrance->RebuildEntity();
  EXPECT_TRUE(Logged("Unable to load scene zone resource: Fx/Missing"));
  EXPECT_FALSE(entrance->goDisplay);
}

// The light grid of a built scene: cells over the stage floor, lights summed, shadows multiplied.
TEST_F(GameSceneTest, TheLightGridSumsLightsAndMultipliesShadowsOverTheFloor) {
  // Type 0 sets the light colour and any other type the shadow colour. The distance curve stays at
  // 1 from 0 to 10, so distance does not alter the sums that are checked.
  auto light = [](const char* name, int type, float x, float z, const char* colour) {
    return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           ", 0, " + std::to_string(z) + R"(]}, "components": [{"type": "FakeLight", "fields": {"type": )" +
           std::to_string(type) + ", \"" + (type ? "clShadow" : "clLight") + "\": " + colour +
           R"(, "cvLightForDist": [[0, 1], [10, 1]]}}]})";
  };
  models["Lit"] = R"({"name": "Lit", "components": [{"type": "SceneStaticConf"}], "children": [
      {"name": "model", "children": [)" + light("L1", 0, 0, 0, "[0.6, 0.6, 0.6, 1]") + "," +
                  light("L2", 0, 1, 1, "[0.7, 0.7, 0.7, 1]") + "," + light("S1", 1, 0, 0, "[0.5, 0.5, 0.5, 1]") +
                  "," + light("S2", 1, 0, 0, "[0.5, 0.5, 0.5, 1]") + R"(]},
      {"name": "logic", "children": [{"name": "s", "components": [{"type": "SceneSections",
        "fields": {"m_sections": [{"m_left": -5, "m_right": 5}], "m_fSizeZ": 3}}]}]}]})";
  WriteModels();
  Enter("Map/Lit");
  ASSERT_TRUE(Built());
  ASSERT_TRUE(Scene()->HasFakeLight());
  FakeLightMgr& grid = *Scene()->mFakeLightMgr;
  engine::Color lit, shade;
  // Even when it returns false, the call fills both outputs: black for light and white for shade,
  // the values that leave a sum and a product unchanged.
  EXPECT_FALSE(grid.PosToColor(0, 0, lit, shade)) << "no grid before a refresh";
  EXPECT_EQ(lit, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(shade, (engine::Color{1, 1, 1, 1}));

  grid.Refresh(Scene());
  // The floor is 10 wide and 3 deep with cells of 0.5, which gives 20 by 6.
  EXPECT_EQ(grid.SizeX(), 20);
  EXPECT_EQ(grid.SizeZ(), 6);
  ASSERT_TRUE(grid.PosToColor(0.1f, 1.1f, lit, shade));
  // The two lights add up to 0.6 + 0.7 = 1.3, which is not cut off at 1. The two shadows multiply
  // to 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(lit.r, 1.3f, 1e-5);
  EXPECT_NEAR(lit.b, 1.3f, 1e-5);
  EXPECT_NEAR(shade.g, 0.25f, 1e-5);

  // Cells are counted from the floor's left front corner at (-5, 0). For x -4.76 the offset is
  // 0.24, still cell 0, while -4.5 lies exactly on an edge and belongs to cell 1. Positions off
  // the floor are clamped to the nearest end, 0 or 19 in x and 0 or 5 in z.
  const struct { float x, z; int cx, cz; } cells[] = {
      {-5, 0, 0, 0}, {-4.76f, 0.4f, 0, 0}, {-4.5f, 0.5f, 1, 1}, {-99, -99, 0, 0}, {99, 99, 19, 5}, {4.99f, 2.99f, 19, 5}};
  for (auto c : cells) {
    int cx = -1, cz = -1;
    grid.PosToCell(c.x, c.z, cx, cz);
    EXPECT_EQ(cx, c.cx) << c.x << "," << c.z;
    EXPECT_EQ(cz, c.cz) << c.x << "," << c.z;
  }
  // Gives the centre of the cell: -5 + 1.5 * 0.5 = -4.25 and 2.5 * 0.5 = 1.25. The `y` of the
  // result holds the z position.
  const engine::Vector2 centre = grid.CellToPos(1, 2);
  EXPECT_FLOAT_EQ(centre.x, -4.25f);
  EXPECT_FLOAT_EQ(centre.y, 1.25f);

  grid.Refresh(nullptr);
  EXPECT_FALSE(grid.HasGrid()) << "a scene without a model drops the grid";

  // A floor of 10.25 by 1.25 is 20.5 by 2.5 cells: halves go to the even count.
  models["Half"] = std::string(R"({"name": "Half", "components": [{"type": "SceneStaticConf"}], "children": [
      {"name": "model", "children": [)") + light("L1", 0, 0, 0, "[0.6, 0.6, 0.6, 1]") + R"(]},
      {"name": "logic", "children": [{"name": "s", "components": [{"type": "SceneSections",
        "fields": {"m_sections": [{"m_left": -5, "m_right": 5.25}], "m_fSizeZ": 1.25}}]}]}]})";
  WriteModels();
  Enter("Map/Half");
  ASSERT_TRUE(Built());
  // Fetched anew, because `grid` refers to the manager of the scene that Enter has just replaced.
  FakeLightMgr& half = *Scene()->mFakeLightMgr;
  half.Refresh(Scene());
  // Rounding halves up would give 21 by 3 here.
  EXPECT_EQ(half.SizeX(), 20);
  EXPECT_EQ(half.SizeZ(), 2);
}

// Scene lights fade "_Power" on their fixed-step clock; other shaders are left alone.
TEST_F(GameSceneTest, SceneLightsFadeTheirPowerAndStopAtTheTarget) {
  // Two lamps sit at different depths under "model", next to a rock with another shader. The lamp
  // named "outside" has the right shader but is not under "model", so it must be left alone.
  models["Glow"] = R"({"name": "Glow", "components": [{"type": "SceneStaticConf"}], "children": [
      {"name": "model", "children": [
        {"name": "lamp", "components": [{"type": "Renderer", "fields": {"shaders": ["Scene/Alpha Light"]}}]},
        {"name": "deep", "children": [{"name": "lamp2", "components": [{"type": "Renderer",
          "fields": {"shaders": ["Scene/Alpha Light"]}}]}]},
        {"name": "rock", "components": [{"type": "Renderer", "fields": {"shaders": ["Scene/Rock"]}}]}]},
      {"name": "outside", "components": [{"type": "Renderer", "fields": {"shaders": ["Scene/Alpha Light"]}}]},
      {"name": "logic"}]})";
  WriteModels();
  Enter("Map/Glow");
  ASSERT_TRUE(Built());
  engine::Transform* root = Scene()->mModelRoot->transform();
  // Neither lambda checks what Find returns, so the paths must exist in the model. `light` gives
  // null when the object has no SceneLight.
  auto power = [&](const char* path) { return root->Find(path)->gameObject()->GetComponent<engine::Renderer>()->material()->GetFloat("_Power"); };
  auto light = [&](const char* path) { return root->Find(path)->gameObject()->GetComponent<SceneLight>(); };

  SceneLight::ChangeSceneLightPower(Scene(), 1, 0);
  EXPECT_FLOAT_EQ(power("model/lamp"), 1) << "time 0 jumps at once";
  EXPECT_FLOAT_EQ(power("model/deep/lamp2"), 1);
  ASSERT_TRUE(light("model/lamp"));
  EXPECT_FALSE(light("model/lamp")->enabled());
  EXPECT_FALSE(light("model/rock")) << "another shader gets no light";
  EXPECT_FALSE(light("outside")) << "only renderers under the model's art";

  // From 1 to 0 in 2 s is 0.5 a second. After 10 frames of 0.1 s about half is left, with some
  // tolerance as a fixed step need not fall exactly on the second. The 12 frames after that go
  // past the end, and the power must stop at 0 instead of going negative.
  SceneLight::ChangeSceneLightPower(Scene(), 0, 2);
  SceneLight* lamp = light("model/lamp");
  EXPECT_TRUE(lamp->enabled()) << "a fade enables the light again";
  EXPECT_EQ(lamp->m_eStatus, SceneLight::STATUS::S_SUB);
  Frames(10, 0.1f);
  EXPECT_NEAR(power("model/lamp"), 0.5f, 0.011f);
  Frames(12, 0.1f);
  EXPECT_FLOAT_EQ(power("model/lamp"), 0);
  EXPECT_FALSE(lamp->enabled());
  EXPECT_EQ(lamp->m_eStatus, SceneLight::STATUS::S_STOP);

  // The component is added by hand to an object whose shader is not a light one. Asking it to fade
  // must only switch it off and leave the material's value alone.
  SceneLight* other = root->Find("model/rock")->gameObject()->AddComponent<SceneLight>();
  other->ChangePower(3, 1);
  EXPECT_FALSE(other->enabled());
  EXPECT_FLOAT_EQ(power("model/rock"), 0) << "only disabled";
}

// Mutated models with lights, light renderers and box triggers: built or not, the grid stays
// within its cap, fades and box tests run, and the client stays up.
TEST_F(GameSceneTest, MutatedLitModelsNeverBringTheClientDown) {
  // Even unmutated, the curve is awkward: its keys have different lengths and distance 3 comes
  // before 2.
  const std::string model = R"({"name": "Lit", "components": [{"type": "SceneStaticConf"}], "children": [
      {"name": "model", "children": [
        {"name": "L", "transform": {"position": [1, 0, 1]}, "components": [{"type": "FakeLight", "fields":
          {"type": 1, "clLight": [0.5, 0.5, 0.5, 1], "clShadow": [0.2, 0.2, 0.2, 1], "cvLightForDist": [[0, 1, 0, 0], [3, 0.5], [2, 0]]}}]},
        {"name": "lamp", "components": [{"type": "Renderer", "fields": {"shaders": ["Scene/Alpha Light"]}},
          {"type": "CPassiver", "fields": {"m_Min": [-1, 0, -1], "m_Max": [1, 2, 1]}}]},
        {"name": "dbg", "components": [{"type": "CAgent", "fields": {"m_IsExecuteCallBackBoth": true}}]}]},
      {"name": "logic", "children": [{"name": "s", "components": [{"type": "SceneSections",
        "fields": {"m_sections": [{"m_left": -5, "m_right": 5}], "m_fSizeZ": 3}}]}]}]})";
  // The fixed seed gives the same sequence of mutations on each run, so the round number in a
  // failure is enough to repeat it.
  std::mt19937 rng(20261228);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    models["Lit"] = testsupport::Mutate(model, rng);
    WriteModels();
    // Each round uses the same key, so a model kept from the round before has to be dropped for
    // the new text to be read.
    SceneResMgr::Instance().ReleaseModelCache();
    Enter("Map/Lit");
    // The result is ignored on purpose, since some mutations leave nothing that can be built, and
    // the calls below must cope with that as well.
    Built();
    FakeLightMgr& grid = *Scene()->mFakeLightMgr;
    grid.Refresh(Scene());
    if (grid.HasGrid()) {
      EXPECT_GE(grid.SizeX(), 1);
      EXPECT_LE(grid.SizeX(), FakeLightMgr::kMaxCells);
      EXPECT_GE(grid.SizeZ(), 1);
      EXPECT_LE(grid.SizeZ(), FakeLightMgr::kMaxCells);
    }
    engine::Color lit, shade;
    // Converting a float that is NaN or too large for an int is undefined in C++, so these
    // positions check that such values are dealt with before they become cell indexes.
    grid.PosToColor(1e30f, -1e30f, lit, shade);
    grid.PosToColor(std::nanf(""), 0, lit, shade);
    SceneLight::ChangeSceneLightPower(Scene(), 2, 0.1f);
    if (GameSceneModel* m = Scene()->mModelRoot.Get())
      for (CAABBCollider* b : m->gameObject()->GetComponentsInChildren<CAABBCollider>(true)) {
        // With all bits set, the mask shuts out no layer, so the box tests have as much to do as
        // the mutated model allows.
        b->m_CullingMask = -1;
        b->DoInit(true);
        b->SetEnabled(true);
      }
    CColliderManager::Instance().Update();
    Frames(3);
  }
  // The manager is a singleton that would outlive this test, so it is removed to give later tests
  // a new one.
  CColliderManager::DestroyInstance();
}

TEST_F(GameSceneTest, MutatedSceneFilesAndModelsNeverBringTheClientDown) {
  std::mt19937 rng(20261227);
  const std::string scene = TownSceneFile();
  const std::string model = FullModel();
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    // Odd rounds mutate the scene file and even rounds the model, never both, so a failing round
    // tells which of the two inputs caused it.
    h.WriteScene(kTown, 6, i % 2 ? testsupport::Mutate(scene, rng) : scene);
    models["Town"] = i % 2 ? model : testsupport::Mutate(model, rng);
    WriteModels();
    SceneResMgr::Instance().ReleaseModelCache();
    TownMode* mode = Enter("Map/Town");
    const bool built = Built();
    // The extra frames give a late or repeated build the chance to happen, which would make the
    // count below differ from `built`.
    Frames(3);
    // The scene either builds once and tells its listeners once, or never builds.
    EXPECT_EQ(mode->completes, built ? 1 : 0);
    TownScene* s = Scene();
    s->GetTotalBounds();
    // The temporary box lives until the end of the full statement, so the reference stays valid
    // during the call.
    s->GetBlockerBounds(*std::make_unique<engine::Bounds>());
    // The scene counts as asked for even when it could not be built, so a broken file is not
    // loaded again frame after frame.
    EXPECT_FALSE(s->mDirty);
  }
  // The client still runs a sound scene afterwards.
  h.WriteScene(kTown, 6, scene);
  // Both inputs are put back to sound ones. Building from them shows that the 40 rounds left no
  // lasting damage in the client's shared state.
  models["Town"] = model;
  WriteModels();
  TownMode* mode = Enter("Map/Town");
  ASSERT_TRUE(Built());
  EXPECT_EQ(mode->completes, 1);
  EXPECT_EQ(Scene()->arBlockZones.size(), 2u);
}

}  // namespace
}  // namespace clienttest
