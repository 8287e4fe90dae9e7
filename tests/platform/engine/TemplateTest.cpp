/*
 * Reads object templates from JSON, instantiates them and checks the resulting trees, field values
 * and references. Errors come at two stages: FromJson rejects text of the wrong shape, and
 * Instantiate returns null when names, field types or references don't fit the registered
 * components. Component types are therefore registered in SetUp, before a template is
 * instantiated. Static members on the components carry counts and input between the tests and the
 * hooks that run inside Instantiate.
 */
#include <random>

#include <fstream>

#include "EngineFixture.h"

namespace {

class Mover : public engine::Component {
 public:
  float fSpeed = 0;
  int nCount = 0;
  bool bOn = false;
  std::string sLabel;
  engine::Vector3 vOffset;
  std::vector<int> arIds;
  engine::GameObject* goTarget = nullptr;
  engine::Transform* trTarget = nullptr;
  Mover* mPeer = nullptr;
  engine::Handle<engine::GameObject> hTarget;
  // Holds fSpeed as Awake found it, cut to an int: 4.5 gives 4, 0 means the fields were not set
  // yet, and -1 means Awake never ran.
  int awakeSawSpeed = -1;
  static inline int awakes = 0;

 protected:
  void Awake() override {
    ++awakes;
    awakeSawSpeed = static_cast<int>(fSpeed);
  }
};

// Instantiates a template from its Awake and destroys what it made from its OnDestroy, so that
// an instantiation or a destroy runs inside another.
class Spawner : public engine::Component {
 public:
  // Static because Awake already runs inside Instantiate, before a test could reach the instance
  // to set it. While it is null, a Spawner makes nothing.
  static inline std::shared_ptr<engine::Template> inner;
  engine::Handle<engine::GameObject> made;

 protected:
  void Awake() override {
    if (inner) made = engine().Instantiate(inner);
  }
  void OnDestroy() override {
    // The handle gives null if nothing was made or the object has already gone, so nothing is
    // destroyed twice.
    if (engine::GameObject* go = made.Get()) engine().DestroyImmediate(go);
  }
};

class TemplateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Mover::awakes = 0;
    // The template would otherwise carry over into later tests, as a static outlives the engine.
    Spawner::inner.reset();
    eng->components().Register<Spawner>("Spawner");
    eng->components()
        .Register<Mover>("Mover")
        .Field("fSpeed", &Mover::fSpeed)
        .Field("nCount", &Mover::nCount)
        .Field("bOn", &Mover::bOn)
        .Field("sLabel", &Mover::sLabel)
        .Field("vOffset", &Mover::vOffset)
        .Field("arIds", &Mover::arIds)
        .Field("goTarget", &Mover::goTarget)
        .Field("trTarget", &Mover::trTarget)
        .Field("mPeer", &Mover::mPeer)
        .Field("hTarget", &Mover::hTarget);
  }
};

// A ref is a path of child names starting at the template's root, and an empty path is the root
// itself. The field's type decides what is taken from the object found: the object, its transform,
// or its Mover. Hand is inactive and its Mover disabled, so the references also have to reach
// objects that are switched off.
constexpr const char* kHero = R"({
  "name": "Hero", "tag": "Player", "layer": 8,
  "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
  "components": [{"type": "Mover", "fields": {
      "fSpeed": 4.5, "nCount": 3, "bOn": true, "sLabel": "hi", "vOffset": [0, 1, 0], "arIds": [5, 6],
      "goTarget": {"ref": "Body/Hand"}, "trTarget": {"ref": "Body"}, "mPeer": {"ref": "Body/Hand"},
      "hTarget": {"ref": ""}}}],
  "children": [
    {"name": "Body", "transform": {"position": [0, 1, 0]}, "children": [
      {"name": "Hand", "active": false, "components": [{"type": "Mover", "enabled": false}]}]},
    {"name": "Shadow"}]
})";

TEST_F(TemplateTest, NestedTemplateWithReferencesInstantiatesTwiceIndependently) {
  std::string err;
  auto t = engine::Template::FromJson(kHero, &err);
  ASSERT_TRUE(t) << err;
  auto* a = eng->Instantiate(t);
  auto* b = eng->Instantiate(t);
  ASSERT_TRUE(a && b);
  // Each instance has two Movers, one on the root and one on Hand, so two instances make 4.
  EXPECT_EQ(Mover::awakes, 4) << "every component wakes, also on inactive objects";
  for (auto* root : {a, b}) {
    auto* m = root->GetComponent<Mover>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->awakeSawSpeed, 4) << "fields are set before Awake";
    EXPECT_EQ(m->nCount, 3);
    EXPECT_TRUE(m->bOn);
    EXPECT_EQ(m->sLabel, "hi");
    EXPECT_EQ(m->vOffset, (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(m->arIds, (std::vector<int>{5, 6}));
    auto* hand = root->transform()->Find("Body/Hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(m->goTarget, hand->gameObject()) << "references resolve inside the same instance";
    EXPECT_EQ(m->trTarget, root->transform()->Find("Body"));
    EXPECT_EQ(m->mPeer, hand->gameObject()->GetComponent<Mover>());
    EXPECT_EQ(m->hTarget.Get(), root);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    EXPECT_FALSE(m->mPeer->enabled());
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name(), "Shadow");
    // Body at local (0,1,0) under a root at (1,2,3) scaled by 2.
    EXPECT_EQ(root->transform()->Find("Body")->position(), (engine::Vector3{1, 4, 3}));
  }
  // Each instance must point at its own Hand, not at one shared through the template.
  EXPECT_NE(a->GetComponent<Mover>()->goTarget, b->GetComponent<Mover>()->goTarget);
}

TEST_F(TemplateTest, InstantiationsAndDestroysInsideHooksNestInTheOuterOnes) {
  std::string err;
  Spawner::inner = engine::Template::FromJson(
      R"({"name": "Inner", "components": [{"type": "Mover"}], "children": [{"name": "InnerKid", "components": [{"type": "Mover"}]},
          {"name": "K2", "components": [{"type": "Mover"}]}, {"name": "K3", "components": [{"type": "Mover"}]},
          {"name": "K4", "components": [{"type": "Mover"}]}]})",
      &err);
  ASSERT_TRUE(Spawner::inner) << err;
  auto outer = engine::Template::FromJson(R"({"name": "Outer", "children": [
      {"name": "A", "components": [{"type": "Spawner"}], "children": [{"name": "A1", "components": [{"type": "Mover"}]}]},
      {"name": "B", "components": [{"type": "Mover"}], "children": [{"name": "B1", "components": [{"type": "Mover"}]}]}]})",
                                          &err);
  ASSERT_TRUE(outer) << err;
  // The rounds share one engine, so anything a nested instantiation or destroy leaves behind would
  // disturb the next round.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Mover::awakes = 0;
    engine::GameObject* root = eng->Instantiate(outer);
    ASSERT_TRUE(root);
    // Three Movers come from the outer template (A1, B, B1) and five from the inner one (Inner,
    // InnerKid, K2, K3, K4).
    EXPECT_EQ(Mover::awakes, 8) << "the outer objects wake as well as those made inside A's Awake";
    // Spawner gives no parent when it instantiates, so Inner is not below root and has to be
    // looked up by name. Destroying root reaches it only through A's OnDestroy.
    engine::GameObject* inner = eng->Find("Inner");
    ASSERT_TRUE(inner);
    // The handles are taken while the objects live, so that each can be tested after the destroy.
    std::vector<engine::Handle<engine::GameObject>> all{root, inner, inner->transform()->Find("InnerKid")->gameObject()};
    for (const char* path : {"A", "A/A1", "B", "B/B1"}) all.emplace_back(root->transform()->Find(path)->gameObject());
    eng->DestroyImmediate(root);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_FALSE(all[i]) << i << ": every object goes, the inner ones from A's OnDestroy";
    eng->Step(0.02f);
  }
}

TEST_F(TemplateTest, MalformedTemplatesGiveALoggedErrorAndNoObject) {
  struct Case {
    const char* what;
    const char* json;
    bool readFails;  // rejected when read rather than when instantiated
  };
  // The first five are wrong in shape alone and fail on reading. The other five are valid as text
  // and fail only against the registered types or the built tree; in the last one B exists but has
  // no Mover.
  const Case cases[] = {
      {"not json", "{", true},
      {"no name", R"({"tag": "x"})", true},
      {"bad transform", R"({"name": "A", "transform": {"position": [1, 2]}})", true},
      {"child not object", R"({"name": "A", "children": [3]})", true},
      {"component without type", R"({"name": "A", "components": [{}]})", true},
      {"unknown component", R"({"name": "A", "components": [{"type": "Nope"}]})", false},
      {"unknown field", R"({"name": "A", "components": [{"type": "Mover", "fields": {"zz": 1}}]})", false},
      {"wrong field type", R"({"name": "A", "components": [{"type": "Mover", "fields": {"nCount": 1.5}}]})", false},
      {"dangling ref", R"({"name": "A", "components": [{"type": "Mover", "fields": {"goTarget": {"ref": "X"}}}]})", false},
      {"ref to wrong type", R"({"name": "A", "children": [{"name": "B"}],
          "components": [{"type": "Mover", "fields": {"mPeer": {"ref": "B"}}}]})", false},
  };
  for (const Case& c : cases) {
    errors.clear();
    Mover::awakes = 0;
    std::string err;
    auto t = engine::Template::FromJson(c.json, &err);
    if (c.readFails) {
      EXPECT_FALSE(t) << c.what;
      EXPECT_FALSE(err.empty()) << c.what;
      continue;
    }
    ASSERT_TRUE(t) << c.what << ": " << err;
    EXPECT_EQ(eng->Instantiate(t), nullptr) << c.what;
    // Exactly one message per rejected template, so one fault must not set off a string of
    // follow-up errors.
    EXPECT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(Mover::awakes, 0) << c.what << ": no hook runs for a rejected template";
    // A frame passes before the lookup, so a half-built A must not turn up later either.
    eng->Step(0.1f);
    EXPECT_EQ(eng->Find("A"), nullptr) << c.what;
  }
}

TEST_F(TemplateTest, ResourcesPreferCodeTemplatesThenFiles) {
  std::filesystem::create_directories(dir / "data" / "Resources" / "Prefab");
  // The resource name Prefab/Thing stands for this path below Resources, without the .json ending.
  std::ofstream(dir / "data" / "Resources" / "Prefab" / "Thing.json") << R"({"name": "FromFile"})";
  auto& res = eng->resources();
  ASSERT_TRUE(res.LoadTemplate("Prefab/Thing"));
  EXPECT_EQ(res.LoadTemplate("Prefab/Thing")->RootName(), "FromFile");
  // Registered after the file was already loaded under the same name, so the code template must
  // win over an earlier result too.
  res.RegisterTemplate("Prefab/Thing", engine::Template::FromBuilder([](engine::Engine& e, engine::Transform* p) {
                         return e.CreateGameObject("FromCode", p);
                       }));
  EXPECT_EQ(eng->Instantiate(res.LoadTemplate("Prefab/Thing"))->name(), "FromCode");
  EXPECT_FALSE(res.LoadTemplate("Prefab/Missing"));
  // Climbing out and back in would lead to the very file written above, so the refusal is due to
  // the path and not to a missing file.
  EXPECT_FALSE(res.LoadTemplate("../Resources/Prefab/Thing")) << "paths may not climb out";
  EXPECT_FALSE(res.LoadText("/etc/hostname"));
}

// Mutated templates must never crash the reader or the instantiation.
TEST_F(TemplateTest, MutatedTemplatesNeverCrash) {
  // A fixed seed gives the same mutations on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string base = kHero;
  for (int i = 0; i < 400; ++i) {
    std::string s = base;
    // One to four edits to a fresh copy of kHero keep much of the text intact, so some mutants can
    // get past the parser and reach Instantiate.
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < edits; ++k) {
      size_t pos = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[pos] = static_cast<char>(rng() % 128); break;
        // The position is always inside the string, and erase stops at the end if fewer characters
        // remain than asked for.
        case 1: s.erase(pos, 1 + rng() % 8); break;
        // The literal holds nine characters, so the index runs from 0 to 8 and never picks the
        // terminator.
        default: s.insert(pos, 1, "{}[],:\"0a"[rng() % 9]); break;
      }
      // The next edit takes a remainder by s.size(), which must not be 0.
      if (s.empty()) s = "x";
    }
    std::string err;
    // The result is ignored, since a null is as acceptable as an object; only getting through
    // counts.
    if (auto t = engine::Template::FromJson(s, &err)) eng->Instantiate(t);
  }
  // Runs a frame over whatever the surviving mutants built, which all piled up in this one engine.
  eng->Step(0.1f);
  SUCCEED();
}

}  // namespace
