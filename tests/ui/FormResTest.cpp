// Form resources: templates from packaged resources and from bundle files (persist folder
// first), the reference fonts of the base bundle, and atlases by name.
#include "ui/UIFormRes.h"

#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "data/BundleUtils.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "data/AtlasCache.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFixture.h"

namespace {

// Both arguments are pasted into the JSON without escaping, so they must hold no quotes or
// backslashes. The offset of 20 and the scale of 2 differ from a default transform, which lets a
// test tell that the template's own local values survived the load.
std::string FormJson(const std::string& root, const std::string& text) {
  return R"({"name": ")" + root + R"(", "transform": {"position": [0, 20, 0], "scale": [2, 2, 1]},
    "components": [{"type": "UIForm"}],
    "children": [{"name": "Text", "components": [{"type": "widgets.Label", "fields": {"text": ")" + text +
         R"("}}]}]})";
}

// Describes an atlas with one sprite, whose name is pasted in unescaped. The rects list is flat,
// four numbers per sprite, so a second sprite would need four more numbers.
std::string AtlasJson(const std::string& name, const std::string& sprite) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "widgets.Atlas",
    "fields": {"texture": "t", "textureWidth": 64, "textureHeight": 64, "sprites": [")" + sprite +
         R"("], "rects": [0, 0, 8, 8]}}]})";
}

class FormResTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The tests load under Anchor(), so a view is made before each of them.
    MakeView();
  }
  static std::string TextOf(engine::GameObject* go) {
    auto* l = go ? go->GetComponentInChildren<widgets::Label>(true) : nullptr;
    return l ? l->text() : "<none>";
  }
};

TEST_F(FormResTest, FromABundleNamedAfterTheTemplate) {
  // The file name is lower case while the request below says "UIChat". With an empty bundle name
  // the loader takes the template name, lower-cased, as the file to open.
  WriteFile(PackagedBundles() / "uichat.bytes", Bundle({{"UIChat.prefab", FormJson("ChatRoot", "packaged")}}));
  engine::Transform* anchor = Anchor();
  // The half-size anchor tells the two ways of parenting apart: keeping the world size would give
  // a local scale of 2 / 0.5 = 4, while keeping the local values gives the 2 expected below.
  anchor->SetLocalScale({0.5f, 0.5f, 1});
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIChat", anchor);
  ASSERT_TRUE(go);
  // The root in the template is called "ChatRoot"; the loaded object takes the requested template
  // name instead.
  EXPECT_EQ(go->name(), "UIChat");
  EXPECT_EQ(go->transform()->parent(), anchor);
  EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{0, 20, 0}));
  EXPECT_EQ(go->transform()->localScale(), (engine::Vector3{2, 2, 1}));
  EXPECT_EQ(TextOf(go), "packaged");
  // The same template from a named feature bundle.
  WriteFile(PackagedBundles() / "uisocial.bytes", Bundle({{"UIChat.prefab", FormJson("ChatRoot", "social")}}));
  // Both bundles hold a UIChat.prefab, so only the label text shows which file was read.
  EXPECT_EQ(TextOf(UIFormRes::LoadUIObjectFromBundle("UISocial", "UIChat", anchor)), "social");
}

TEST_F(FormResTest, ThePersistFolderWinsOverThePackagedCopy) {
  WriteFile(PackagedBundles() / "uibag.bytes", Bundle({{"UIBag.prefab", FormJson("UIBag", "packaged")}}));
  // The two copies differ only in their label text, which is how the test sees the source of each
  // load.
  WriteFile(PersistDir() / "uibag.bytes", Bundle({{"UIBag.prefab", FormJson("UIBag", "persist")}}));
  EXPECT_EQ(TextOf(UIFormRes::LoadUIObjectFromBundle("UIBag", "UIBag", Anchor())), "persist");
  // Each load reads the file again.
  std::filesystem::remove(PersistDir() / "uibag.bytes");
  EXPECT_EQ(TextOf(UIFormRes::LoadUIObjectFromBundle("UIBag", "UIBag", Anchor())), "packaged");
}

// Walks a table of requests against one good bundle, one corrupt file and one absent file. A
// failing request must return null and log its message exactly once.
TEST_F(FormResTest, BundleFailures) {
  WriteFile(PackagedBundles() / "uibad.bytes",
            Bundle({{"Broken.prefab", R"({"name": "Broken", "components": [{"type": "NoSuchType"}]})"},
                    {"Text", "not a template"},
                    {"Good.prefab", FormJson("Good", "ok")}}));
  // The file exists but its content does not parse; it is reported with the same message as a file
  // that is absent.
  WriteFile(PackagedBundles() / "uicorrupt.bytes", "ABN1 not really a bundle");
  struct Case {
    const char* bundle;
    const char* res;
    bool anchor;
    const char* error;  // null: loads
  };
  // The first row asks for a template that does load in the last row, so only the missing anchor
  // can make it fail. "Text" is an entry of the bundle but no template, and it is reported just
  // like the absent one.
  const Case cases[] = {
      {"UIBad", "Good", false, "Anchor is null at LoadUIObjectFromBundle"},
      {"UIMissing", "Good", true, "Bundle cant be opened:UIMissing"},
      {"UICorrupt", "Good", true, "Bundle cant be opened:UICorrupt"},
      {"UIBad", "Absent", true, "Bundle res cant be loaded:UIBad.Absent"},
      {"UIBad", "Text", true, "Bundle res cant be loaded:UIBad.Text"},
      {"UIBad", "Broken", true, "NoSuchType"},
      {"UIBad", "Good", true, nullptr},
  };
  for (const Case& c : cases) {
    // Lines of earlier rows would spoil both the count of one and the check that the last row logs
    // nothing.
    errors.clear();
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(c.bundle, c.res, c.anchor ? Anchor() : nullptr);
    if (c.error) {
      EXPECT_EQ(go, nullptr) << c.res;
      // Counts matching lines and not all lines, because a failure may log more than one; the
      // missing bundle does, as checked after the loop.
      EXPECT_EQ(ErrorsWith(c.error), 1u) << c.error;
    } else {
      EXPECT_NE(go, nullptr);
      EXPECT_TRUE(errors.empty());
    }
  }
  // The missing bundle also gets the bundle reader's own line.
  errors.clear();
  UIFormRes::LoadUIObjectFromBundle("UIMissing", "Good", Anchor());
  // This line carries the real file name, lower-cased and with its extension, while the loader's
  // own line keeps the caller's spelling "UIMissing".
  EXPECT_EQ(ErrorsWith("Reading:uimissing.bytes from persist file failed"), 1u);
}

TEST_F(FormResTest, FromPackagedResources) {
  Resource("Prefab/GUI/Forms/UIChatMini", FormJson("ChatMiniRoot", "mini"));
  engine::GameObject* go = UIFormRes::LoadUIObject("UIChatMini", "Prefab/GUI/Forms/UIChatMini", Anchor());
  ASSERT_TRUE(go);
  // The first argument names the object, replacing the template's "ChatMiniRoot"; the second is
  // only the path to load from.
  EXPECT_EQ(go->name(), "UIChatMini");
  EXPECT_EQ(go->transform()->parent(), Anchor());
  EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{0, 20, 0}));
  // A missing resource and a null anchor both give null without a message here, unlike the bundle
  // loader, which logs an error for each. The two empty checks below hold this down.
  EXPECT_EQ(UIFormRes::LoadUIObject("X", "Prefab/GUI/Missing", Anchor()), nullptr);
  EXPECT_EQ(UIFormRes::LoadUIObject("X", "Prefab/GUI/Forms/UIChatMini", nullptr), nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(warnings.empty());
  // In the scene "PVE" a load is warned about and still happens.
  eng->scenes().RegisterScene("PVE", 4, [](engine::Engine&) {});
  // The frame lets the scene change happen before a new view is made; the load that follows needs
  // an anchor in the new scene.
  eng->scenes().LoadScene("PVE");
  Frames(1);
  MakeView();
  EXPECT_NE(UIFormRes::LoadUIObject("UIChatMini", "Prefab/GUI/Forms/UIChatMini", Anchor()), nullptr);
  EXPECT_EQ(WarningsWith("Loading res in PVE:Prefab/GUI/Forms/UIChatMini"), 1u);
}

// The order in arGo matters: the first entry becomes mDefaultFont and the second mDefaultFont2.
constexpr const char* kRefFont = R"({"name": "RefFont",
  "components": [{"type": "UIRef", "fields": {"arGo": [{"ref": "FontA"}, {"ref": "FontB"}]}}],
  "children": [{"name": "FontA", "components": [{"type": "widgets.Font"}]},
               {"name": "FontB", "components": [{"type": "widgets.Font"}]}]})";
// These fonts are matched to the default ones by position, so a label that asks for Ref1 draws
// with FontA and one that asks for Ref2 draws with FontB.
constexpr const char* kBaseRef = R"({"name": "UIRef",
  "components": [{"type": "UIRef", "fields": {"arGo": [{"ref": "Ref1"}, {"ref": "Ref2"}]}}],
  "children": [{"name": "Ref1", "components": [{"type": "widgets.Font"}]},
               {"name": "Ref2", "components": [{"type": "widgets.Font"}]}]})";

TEST_F(FormResTest, ReferenceFontsDrawWithTheApplicationFonts) {
  Resource("Prefab/GUI/RefFont", kRefFont);
  UIFormRes& res = UIFormRes::Instance();
  // Init has to run before LoadBaseBundle, since binding the bundle's reference fonts needs the
  // default fonts that Init loads.
  res.Init();
  ASSERT_TRUE(res.mDefaultFont);
  EXPECT_EQ(res.mDefaultFont->fontName(), "FontA");
  EXPECT_EQ(res.mDefaultFont2->fontName(), "FontB");
  WriteFile(PackagedBundles() / "uibase.bytes",
            Bundle({{"UIRef.prefab", kBaseRef}, {"Common.prefab", FormJson("Common", "x")}, {"Notes", "text"}}));
  res.LoadBaseBundle(BundleUtils::BundleFromFile("UIBase.bytes", false));
  // The bundle has three entries, but "Notes" is plain text and is not kept, which leaves UIRef
  // and Common.
  EXPECT_EQ(res.arUIBase.size(), 2u);
  auto* label = eng->CreateGameObject("L", Anchor())->AddComponent<widgets::Label>();
  // The label names the bundle's reference font and ends up with the second default font, because
  // Ref2 is second in its list.
  label->SetFontName("Ref2");
  ASSERT_TRUE(label->font());
  EXPECT_EQ(label->font()->fontName(), "FontB");
  // The fonts survive a scene load.
  eng->scenes().RegisterScene("Lobby", 2, [](engine::Engine&) {});
  eng->scenes().LoadScene("Lobby");
  Frames(1);
  ASSERT_TRUE(res.mDefaultFont);
  // Created without a parent, as no new view was made after the scene load. The name Ref1 must
  // still lead to the first default font.
  auto* later = eng->CreateGameObject("L2")->AddComponent<widgets::Label>();
  later->SetFontName("Ref1");
  ASSERT_TRUE(later->font());
  EXPECT_EQ(later->font()->fontName(), "FontA");
  EXPECT_TRUE(errors.empty());
}

TEST_F(FormResTest, FontBindingFailures) {
  UIFormRes& res = UIFormRes::Instance();
  struct Case {
    const char* refFont;  // null: no resource
    const char* baseRef;
    // The complete set of expected errors: the test compares the total count as well as each line,
    // so an additional message fails the row.
    std::vector<const char*> lines;
  };
  // A list with a single reference font leaves the second default font without a partner, which is
  // an error of its own.
  const char* oneFont = R"({"name": "UIRef", "components": [{"type": "UIRef", "fields": {"arGo": [{"ref": "Ref1"}]}}],
    "children": [{"name": "Ref1", "components": [{"type": "widgets.Font"}]}]})";
  // The last two rows lack something the binding looks for, either the UIRef component or any
  // listed fonts, and are expected to pass without an error.
  const Case cases[] = {
      {nullptr, kBaseRef, {"Default Font is null", "Default Font2 is null"}},
      {kRefFont, oneFont, {"Cant Load Default Font 2 For Package"}},
      {kRefFont, R"({"name": "UIRef"})", {}},
      {kRefFont, R"({"name": "Other", "components": [{"type": "UIRef"}]})", {}},
  };
  for (const Case& c : cases) {
    // The options are taken from the old engine, so this must come before the reset. Resetting
    // before make_unique also ensures that the old engine is gone when the new one is constructed.
    engine::EngineOptions o{eng->app()};
    eng.reset();
    eng = std::make_unique<engine::Engine>(o);
    // Component types are registered per engine, so the new one knows none of the UI types until
    // this call.
    RegisterUIComponents(*eng);
    if (c.refFont) Resource("Prefab/GUI/RefFont", c.refFont);
    // The UIFormRes instance outlives the engines, so each row runs Init again to replace what the
    // previous row left in the font fields.
    res.Init();
    EXPECT_EQ(static_cast<bool>(res.mDefaultFont), c.refFont != nullptr);
    // Cleared after Init, so that only the messages of LoadBaseBundle are counted.
    errors.clear();
    WriteFile(PackagedBundles() / "uibase.bytes", Bundle({{"UIRef.prefab", c.baseRef}}));
    res.LoadBaseBundle(BundleUtils::BundleFromFile("UIBase.bytes", false));
    EXPECT_EQ(errors.size(), c.lines.size());
    for (const char* l : c.lines) EXPECT_EQ(ErrorsWith(l), 1u) << l;
  }
}

TEST_F(FormResTest, AtlasBundleOpenedOncePerScene) {
  AtlasCache& cache = AtlasCache::Instance();
  // An atlas bundle's file name is "atlas_" plus the lower-cased atlas name; the prefab inside
  // keeps the original case.
  WriteFile(PackagedBundles() / "atlas_common.bytes", Bundle({{"Common.prefab", AtlasJson("Common", "icon")}}));
  widgets::Atlas* a = cache.GetAtlas("Common");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->atlasName(), "Common");
  EXPECT_TRUE(a->GetSprite("icon"));
  // Asked again: the cached atlas, without the file.
  std::filesystem::remove(PackagedBundles() / "atlas_common.bytes");
  EXPECT_EQ(cache.GetAtlas("Common"), a);
  // The atlas object went, the bundle is still open: loaded from it again.
  eng->DestroyImmediate(a->gameObject());
  // The file is already deleted, so this atlas can only come from the bundle still held in
  // mapBundle. It is not compared with the first pointer, whose object has been destroyed.
  widgets::Atlas* again = cache.GetAtlas("Common");
  ASSERT_TRUE(again);
  EXPECT_EQ(cache.mapBundle.size(), 1u);
  EXPECT_TRUE(errors.empty());
  // After the scene change's clear the bundle is opened again, and now it is gone.
  cache.Clear();
  EXPECT_EQ(cache.GetAtlas("Common"), nullptr);
  EXPECT_EQ(ErrorsWith("Bundle cant be opened:Common"), 1u);
  // Nothing was cached: the next request tries again.
  WriteFile(PackagedBundles() / "atlas_common.bytes", Bundle({{"Common.prefab", AtlasJson("Common", "icon")}}));
  EXPECT_TRUE(cache.GetAtlas("Common"));
}

TEST_F(FormResTest, AtlasFallsBackToPackagedResources) {
  AtlasCache& cache = AtlasCache::Instance();
  Resource("Object/GUI/Atlas/Icons", AtlasJson("Icons", "sword"));
  widgets::Atlas* a = cache.GetAtlas("Icons");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->GetSprite("sword"));
  EXPECT_EQ(cache.GetAtlas("Icons"), a);
  // Falling back still logs the bundle that could not be opened. The count stays at one after two
  // requests because the second was answered from the cache.
  EXPECT_EQ(ErrorsWith("Bundle cant be opened:Icons"), 1u);
  // A bundle without the atlas falls back too.
  WriteFile(PackagedBundles() / "atlas_skills.bytes", Bundle({{"Other.prefab", AtlasJson("Other", "x")}}));
  // Here the bundle opens but holds only "Other", so the fallback is reached by a different route
  // than for Icons.
  Resource("Object/GUI/Atlas/Skills", AtlasJson("Skills", "fire"));
  ASSERT_TRUE(cache.GetAtlas("Skills"));
  EXPECT_TRUE(cache.GetAtlas("Skills")->GetSprite("fire"));
  EXPECT_EQ(cache.GetAtlas("Nowhere"), nullptr);
  // A sprite with an atlas name gets it through the loader.
  auto* sprite = eng->Instantiate(Tmpl(R"({"name": "S", "components": [{"type": "widgets.Sprite",
      "fields": {"atlas": "Icons", "spriteName": "sword"}}]})"))->GetComponent<widgets::Sprite>();
  // The sprite gets the very atlas cached above, not a second copy.
  EXPECT_EQ(sprite->atlas(), a);
  EXPECT_TRUE(sprite->GetAtlasSprite());
}

// Mutated bundle files and templates never crash a load (nor a clone of what loaded); a
// load gives an object or null. The template carries the framework's own field readers:
// control references, curves, switcher states and animator events.
TEST_F(FormResTest, RobustAgainstMutatedBundles) {
  // Refs are paths below the root, such as "Row/Text", and some are empty. The nested objects give
  // the mutations many values of different types to hit.
  const std::string json = R"({"name": "UIRobust", "components": [
      {"type": "UILuaNode", "fields": {"arControlRef": [{"name": "t", "ctrl": {"ref": "Row/Text"}, "type": "widgets.Label"}]}},
      {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Row"}, "trListParent": {"ref": ""},
                                             "cvAlpha": [[0, 1, 0, 0], [1, 0]]}},
      {"type": "UIChildrenSwitcher", "fields": {"lstSt": [{"path": "Row/Text", "attrtype": 1, "arCol": [[1, 0, 0, 1]],
                                                           "arFrame": [1, 2], "state_bits": 3}]}},
      {"type": "widgets.Animator", "fields": {"events": [{"state": "Show", "time": 0.1, "function": "OnShown"}]}}],
    "children": [{"name": "Row", "transform": {"position": [0, 20, 0]},
      "components": [{"type": "UIButtonLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "e"}}],
      "children": [{"name": "Text", "components": [{"type": "widgets.Label", "fields": {"text": "x"}}]}]}]})";
  const std::string valid = Bundle({{"UIRobust.prefab", json}});
  // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  int loaded = 0;
  for (int i = 0; i < 400; ++i) {
    std::string bytes;
    // The rounds rotate through three kinds of damage: raw bundle bytes, single JSON values and
    // JSON characters. Of the 400 rounds, 134 are of the first kind and 133 of each other kind.
    if (i % 3 == 0) {
      bytes = valid;
      // Overwrites one to four bytes; n is drawn once, in the loop header. The same byte may be
      // hit twice.
      for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k)
        bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
    } else if (i % 3 == 1) {
      // Well-formed JSON with one value replaced: wrong types, stray references.
      nlohmann::json doc = nlohmann::json::parse(json);
      std::vector<nlohmann::json*> nodes;
      // A std::function because the lambda calls itself. The pointers lead into doc and stay valid
      // only while it is unchanged, so a single value is replaced after collecting has finished.
      std::function<void(nlohmann::json&)> collect = [&](nlohmann::json& j) {
        nodes.push_back(&j);
        if (j.is_structured())
          for (auto& e : j) collect(e);
      };
      collect(doc);
      // nlohmann::json turns a braced list of string-keyed pairs into an object, so {{"ref",
      // "Row/Text"}} is a reference to an existing child, while "Nowhere" names none.
      const nlohmann::json replacements[] = {nullptr, 7, -1.5, "Row", nlohmann::json::array(), nlohmann::json::object(),
                                             {{"ref", "Row/Text"}}, {{"ref", "Nowhere"}}, {{"ref", ""}},
                                             nlohmann::json::array({nlohmann::json::array({0, 1})})};
      // nodes[0] is the document itself; the added 1 keeps the root from being replaced as a
      // whole.
      nlohmann::json& target = *nodes[1 + rng() % (nodes.size() - 1)];
      target = replacements[rng() % std::size(replacements)];
      bytes = Bundle({{"UIRobust.prefab", doc.dump()}});
    } else {
      std::string t = json;
      // The literal has 11 characters, so index 11 picks its terminating zero and a NUL byte can
      // land in the text as well.
      for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k) t[rng() % t.size()] = "{}[]\":,0a1 "[rng() % 12];
      bytes = Bundle({{"UIRobust.prefab", t}});
    }
    // Written to the persist folder, which is looked at first, and overwritten each round; this
    // works because every load reads the file again.
    WriteFile(PersistDir() / "uirobust.bytes", bytes);
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIRobust", Anchor())) {
      ++loaded;
      for (engine::Transform* ch : go->transform()->Children())
        if (engine::GameObject* copy = UICloneUtils::Clone(ch->gameObject(), go->transform())) eng->DestroyImmediate(copy);
      // Removes the loaded object at once, so that the rounds do not pile objects up under the
      // anchor.
      eng->DestroyImmediate(go);
    }
  }
  EXPECT_GT(loaded, 10);  // enough of them load for the clones to be exercised
}

}  // namespace
