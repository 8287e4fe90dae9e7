/*
 * Registers scenes built by code or read from JSON files, loads them, and checks which objects a
 * load removes, keeps or creates. A load is only requested by LoadScene and takes effect in the
 * following Step, so the tests step before they look. Marker components count their destruction in
 * a shared static, which shows how many objects a load really took away.
 */
#include <fstream>

#include "EngineFixture.h"

namespace {

class Marker : public engine::Component {
 public:
  int value = 0;
  // Shared by all instances and not tied to an engine, so SetUp sets it back to 0 for each test.
  static inline int destroyed = 0;

 protected:
  void OnDestroy() override { ++destroyed; }
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Marker::destroyed = 0;
    // Scene files name components and fields by these strings, so the type must be registered
    // before such a file loads.
    eng->components().Register<Marker>("Marker").Field("value", &Marker::value);
  }
};

TEST_F(SceneTest, LoadAtNextFrameKeepsKeptObjectsAndFiresOnce) {
  eng->scenes().RegisterScene("Start", 0, [](engine::Engine& e) { e.CreateGameObject("StartThing"); });
  eng->scenes().RegisterScene("Login", 3, [](engine::Engine& e) { e.CreateGameObject("LoginThing"); });
  std::vector<std::pair<std::string, int>> loaded;
  eng->scenes().sceneLoaded.Subscribe([&](const engine::Scene& s, engine::LoadSceneMode) {
    loaded.push_back({s.name, s.buildIndex});
  });
  ASSERT_TRUE(eng->scenes().LoadScene(0));
  eng->Step(0.1f);
  auto* kept = eng->CreateGameObject("Kept");
  kept->AddComponent<Marker>();
  // The child is never marked itself; it has to survive through its parent.
  eng->CreateGameObject("KeptChild", kept->transform());
  eng->DontDestroyOnLoad(kept);
  eng->CreateGameObject("Dropped")->AddComponent<Marker>();

  ASSERT_TRUE(eng->scenes().LoadScene("Login"));
  EXPECT_NE(eng->Find("StartThing"), nullptr) << "the load waits for the next frame";
  eng->Step(0.1f);
  EXPECT_EQ(eng->Find("StartThing"), nullptr);
  EXPECT_EQ(eng->Find("Dropped"), nullptr);
  EXPECT_NE(eng->Find("Kept"), nullptr);
  EXPECT_NE(eng->Find("KeptChild"), nullptr);
  EXPECT_NE(eng->Find("LoginThing"), nullptr);
  // Two markers exist and only the one on Dropped goes; a count of 2 would mean Kept lost its
  // component.
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{"Start", 0}, {"Login", 3}}));
  EXPECT_EQ(eng->scenes().GetActiveScene().buildIndex, 3);
  // A further frame without a new request must not load the scene or tell the subscribers again.
  eng->Step(0.1f);
  EXPECT_EQ(loaded.size(), 2u);
}

// Hidden, never-saved objects: no find by name or tag sees them, and a scene load leaves them
// and their children; hidden-only objects go with the scene, never-saved ones stay findable.
TEST_F(SceneTest, NeverSavedObjectsOutliveLoadsAndHiddenOnesAreNotFound) {
  eng->scenes().RegisterScene("A", 0, [](engine::Engine& e) { e.CreateGameObject("AThing"); });
  eng->scenes().RegisterScene("B", 1, [](engine::Engine& e) { e.CreateGameObject("BThing"); });
  ASSERT_TRUE(eng->scenes().LoadScene(0));
  eng->Step(0.1f);
  struct Case {
    const char* name;
    engine::HideFlags flags;
    bool found, survives;
  };
  const Case cases[] = {{"Plain", engine::HideFlags::None, true, false},
                        {"Hidden", engine::HideFlags::HideInHierarchy, false, false},
                        {"Unsaved", engine::HideFlags::DontSave, true, true},
                        {"Ghost", engine::HideFlags::HideAndDontSave, false, true}};
  // Handles rather than pointers, since two of the four objects are gone after the load and a
  // handle then tests false.
  std::vector<engine::Handle<engine::GameObject>> made;
  for (const Case& c : cases) {
    engine::GameObject* go = eng->CreateGameObject(c.name);
    go->hideFlags = c.flags;
    // The tag differs from the name (Plain gets TPlain), so each lookup is checked on its own.
    go->SetTag(std::string("T") + c.name);
    go->AddComponent<Marker>();
    eng->CreateGameObject(std::string(c.name) + "Child", go->transform());
    made.emplace_back(go);
    EXPECT_EQ(eng->Find(c.name) != nullptr, c.found) << c.name;
    EXPECT_EQ(eng->FindWithTag(std::string("T") + c.name) != nullptr, c.found) << c.name;
  }
  ASSERT_TRUE(eng->scenes().LoadScene("B"));
  eng->Step(0.1f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(static_cast<bool>(made[i]), cases[i].survives) << cases[i].name;
    if (made[i]) {
      EXPECT_NE(made[i]->transform()->childCount(), 0) << cases[i].name;
    }
  }
  // The markers of Plain and Hidden; those of Unsaved and Ghost live on.
  EXPECT_EQ(Marker::destroyed, 2);
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
  EXPECT_FALSE(eng->scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(eng->scenes().LoadScene(9));
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SceneTest, SceneFileBuildsObjectsAndBadFilesGiveNone) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    int objects;       // objects found afterwards named "Obj"
  };
  // A single bad field is enough to drop its object: in the bad field case the name is fine, but a
  // string is given for an int, and no Obj may appear.
  const Case cases[] = {
      {"good", R"({"objects":[{"name":"Obj","components":[{"type":"Marker","fields":{"value":7}}]}]})", 1},
      {"not json", "{\"objects\": [", 0},
      {"no objects", R"({"things":[]})", 0},
      {"bad object", R"({"objects":[{"nom":"Obj"}]})", 0},
      {"bad field", R"({"objects":[{"name":"Obj","components":[{"type":"Marker","fields":{"value":"x"}}]}]})", 0},
      {"missing file", nullptr, 0},
  };
  int idx = 0;
  for (const Case& c : cases) {
    errors.clear();
    // Numbered by case: the good scene is scenes/s0.json, while scenes/s5.json is never written
    // and stands for the missing file.
    std::string file = std::string("scenes/s") + std::to_string(idx) + ".json";
    if (c.text) {
      std::filesystem::create_directories(dir / "data" / "scenes");
      std::ofstream(dir / "data" / file) << c.text;
    }
    eng->scenes().RegisterScene(c.name, idx, file);
    eng->scenes().LoadScene(idx);
    eng->Step(0.1f);
    // The Obj from the first case must be gone by the second, so a scene whose file fails to load
    // still replaces the one before it.
    auto* obj = eng->Find("Obj");
    EXPECT_EQ(obj != nullptr, c.objects == 1) << c.name;
    if (obj) {
      EXPECT_EQ(obj->GetComponent<Marker>()->value, 7);
    }
    if (c.objects == 0) {
      EXPECT_FALSE(errors.empty()) << c.name;
    }
    ++idx;
  }
}

TEST_F(SceneTest, SceneFilePathMayNotLeaveTheDataFolder) {
  // The file exists and is well formed, one level above the data folder where scene paths start.
  // Obj staying absent therefore comes from the path, not from a missing or broken file.
  std::ofstream(dir / "outside.json") << R"({"objects":[{"name":"Obj"}]})";
  eng->scenes().RegisterScene("evil", 0, "../outside.json");
  eng->scenes().LoadScene(0);
  eng->Step(0.1f);
  EXPECT_EQ(eng->Find("Obj"), nullptr);
}

}  // namespace
