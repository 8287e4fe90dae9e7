// The resource managers: package descriptions, effects with their bundle cache and
// thinning, scene models, textures in the raw texture format, audio clips, path maps, and
// the clean-up on scene changes.
#include <random>

#include "app/ProcessWiring.h"
#include "core/ClientSettings.h"
#include "data/AssetBundleResMap.h"
#include "data/AudioResourceMgr.h"
#include "data/ConfigMgr.h"
#include "data/EffectResourceMgr.h"
#include "data/PackageDesc.h"
#include "data/SceneResMgr.h"
#include "data/TextureMgr.h"
#include "data/DataFixture.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Template.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Toolkit.h"
#include "data/AtlasCache.h"

namespace {

// Builds a raw texture: format, width and height as three 32-bit numbers, lowest byte first, then
// the pixel bytes. The header is therefore 12 bytes long, and the cast to unsigned keeps the
// shifts well defined for negative sizes.
std::string Raw(int32_t format, int32_t w, int32_t h, const std::string& pixels) {
  std::string out;
  for (int32_t v : {format, w, h})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
  return out + pixels;
}

// Writes the JSON of a template without escaping anything, so names must not contain quotes or
// backslashes, and comps must itself be a valid JSON array.
std::string Tmpl(const std::string& name, const std::string& comps = "[]") {
  return R"({"name": ")" + name + R"(", "components": )" + comps + "}";
}

// Extends the data fixture with helpers that build bundles in memory and search the collected log
// and error lines. Its clean-up first undoes what these tests change on their own, the client
// settings and the PubEffect text, and then lets the base class finish.
class ResourceMgrTest : public DataTest {
 protected:
  void TearDown() override {
    ClientSettings::RestoreDefaults();
    ConfigMgr::Instance().RemoveConfigText("PubEffect");
    DataTest::TearDown();
  }
  // Packs templates and plain texts into one bundle and returns its bytes, which a test either
  // opens directly or writes to disk for a manager to find.
  static std::string TemplateBundle(const std::map<std::string, std::string>& templates,
                                    const std::map<std::string, std::string>& texts = {}) {
    engine::AssetBundleWriter w;
    for (auto& [n, t] : templates) w.Add(n, engine::AssetKind::Template, t);
    for (auto& [n, t] : texts) w.Add(n, engine::AssetKind::Text, t);
    return w.Finish();
  }
  static std::unique_ptr<engine::AssetBundle> Open(const std::string& blob) {
    return engine::AssetBundle::LoadFromMemory(blob, nullptr);
  }
  bool LogsContain(std::string_view s) const {
    for (auto& l : logs)
      if (l.find(s) != std::string::npos) return true;
    return false;
  }
  // Counts the error lines that contain the text, not its occurrences, so a test can tell one
  // failed attempt from two.
  size_t ErrorCount(std::string_view s) const {
    size_t n = 0;
    for (auto& e : errors) n += e.find(s) != std::string::npos;
    return n;
  }
};

TEST_F(ResourceMgrTest, PackageDescriptions) {
  struct Case {
    const char* text;
    size_t fields;
    const char* time;
    size_t entries;
  };
  // A line counts as an entry only with exactly the expected number of fields. In the third row a
  // line of two fields, two blank lines and one of four fields are skipped, and only x, y, z
  // remains. In the fourth row the build time stays empty, because one time line has two equals
  // signs and the other has none.
  const Case cases[] = {
      {"##time=2024-05-01\na\tb\tc\n", 3, "2024-05-01", 1},
      {"a\tb\tc\r\nd\te\tf\rg\th\ti", 3, "", 3},   // every line end
      {"a\tb\n\n\na\tb\tc\td\nx\ty\tz\n", 3, "", 1},  // too few or too many fields
      {"##time=1=2\n##build=7\n##time\na\tb\n", 2, "", 1},
      {"", 2, "", 0},
      {"p\tq\n", 2, "", 1},
  };
  for (const Case& c : cases) {
    PackageDesc d = PackageDesc::Parse(c.text, c.fields);
    EXPECT_EQ(d.sBuildTime, c.time) << c.text;
    EXPECT_EQ(d.arEntry.size(), c.entries) << c.text;
  }
  PackageDesc d = PackageDesc::Parse("Prefab/Effect/Hit\teff_hit\tHit\r\n", 3);
  ASSERT_EQ(d.arEntry.size(), 1u);
  EXPECT_EQ(d.arEntry[0], (std::vector<std::string>{"Prefab/Effect/Hit", "eff_hit", "Hit"}));
}

TEST_F(ResourceMgrTest, RobustParsersOfOutsideInput) {
  const std::string desc = "##time=2024\nPrefab/A\tbundle_a\tA\nPrefab/B\tbundle_b\tB\n";
  const std::string raw = Raw(4, 2, 2, "abcdefghijklmnop");
  const std::string pub = "Prefab/Effect/x\nnpc=12\nPrefab/Effect/y\n";
  std::mt19937 rng(99);
  EffectResourceMgr eff;
  for (int i = 0; i < 500; ++i) {
    std::string a = desc, b = raw, c = pub;
    // Bytes are overwritten in place, so the strings keep their length and the modulo never
    // divides by zero. Only afterwards is the texture cut short, which also yields inputs smaller
    // than the 12-byte header.
    for (std::string* s : {&a, &b, &c})
      for (int k = 0, n = 1 + static_cast<int>(rng() % 5); k < n; ++k) (*s)[rng() % s->size()] = static_cast<char>(rng() % 256);
    if (i % 3 == 0) b.resize(rng() % b.size());
    PackageDesc d = PackageDesc::Parse(a, 3);
    for (auto& e : d.arEntry) EXPECT_EQ(e.size(), 3u);
    if (auto t = TextureMgr::TextureFromRaw("t", b)) {
      // A damaged header may be refused, but a texture that is returned must have a width that is
      // not negative, and must hold all bytes after the header.
      EXPECT_GE(t->width, 0);
      EXPECT_EQ(t->pixels.size(), b.size() - 12);
    }
    eff.LoadPubEffConf(c);
  }
}

TEST_F(ResourceMgrTest, EffectsThroughTheBaseIndex) {
  EffectResourceMgr eff;
  EXPECT_FALSE(eff.IsBaseBundleLoaded());
  // Built-in entries of the login effects.
  ASSERT_TRUE(eff.mapResIndex.count("Prefab/Effect/Ui/LoginGirl"));
  EXPECT_EQ(eff.mapResIndex["Prefab/Effect/Ui/LoginGirl"].sBundle, "EffUI");
  EXPECT_EQ(eff.mapResIndex["Prefab/Effect/Ui/UILoad_1"].sResName, "UILoad_1");
  // The base bundle carries only the index, which maps a path to a bundle and a name inside it.
  // Hit and Slash share eff_hit, eff_gone has no file, and Nope names something that eff_hit will
  // not contain, so each kind of failure has its own path.
  eff.LoadBaseBundle(Open(TemplateBundle({}, {{"EffectPackageDesc",
      "##time=2024-06-01\nPrefab/Effect/Hit\teff_hit\tHit\nPrefab/Effect/Slash\teff_hit\tSlash\n"
      "Prefab/Effect/Ui/LoginGirl\tother\tOther\nPrefab/Effect/Gone\teff_gone\tGone\nPrefab/Effect/Nope\teff_hit\tNope\n"}})));
  EXPECT_TRUE(eff.IsBaseBundleLoaded());
  EXPECT_TRUE(LogsContain("Eff Base Package Build Date=2024-06-01"));
  // AppendResIndex keeps an entry already there.
  eff.AppendResIndex("Prefab/Effect/Hit", "elsewhere", "X");
  EXPECT_EQ(eff.mapResIndex["Prefab/Effect/Hit"].sBundle, "eff_hit");
  // The bundle is written only now, after the index was read: effect bundles are opened when an
  // effect is first asked for.
  WriteFile(PackagedDir() / "eff_hit.bytes", TemplateBundle({{"Hit", Tmpl("Hit")}, {"Slash", Tmpl("Slash")}}));
  auto hit = eff.GetEffectPrefab("Prefab/Effect/Hit");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->RootName(), "Hit");
  EXPECT_EQ(eff.GetEffectPrefab("Prefab/Effect/Hit"), hit);  // cached
  // The effect bundle stays open.
  std::filesystem::remove(PackagedDir() / "eff_hit.bytes");
  EXPECT_TRUE(eff.GetEffectPrefab("Prefab/Effect/Slash"));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(eff.GetEffectPrefab("Prefab/Effect/Gone"));
  // The two failures differ in their message: a bundle that does not open is named alone, while a
  // name not found in an open bundle is added after a comma.
  EXPECT_EQ(ErrorCount("EffBundle cant be opened:eff_gone"), 1u);
  EXPECT_FALSE(eff.GetEffectPrefab("Prefab/Effect/Nope"));
  EXPECT_EQ(ErrorCount("EffBundle cant be opened:eff_hit,Nope"), 1u);
  EXPECT_FALSE(eff.mapEffectPrefabs.count("Prefab/Effect/Nope"));  // failures are not cached
  // An empty path gives no effect.
  EXPECT_FALSE(eff.GetEffectPrefab(""));
}

TEST_F(ResourceMgrTest, EffectsWithoutAnIndexEntryAreEngineResources) {
  EffectResourceMgr eff;
  // This path has no index entry, so the request falls through to the engine resources, where the
  // template is registered under the full path.
  eng->resources().RegisterTemplate("Prefab/Effect/Plain", engine::Template::FromJson(Tmpl("Plain"), nullptr));
  auto t = eff.GetEffectPrefab("Prefab/Effect/Plain");
  ASSERT_TRUE(t);
  ASSERT_TRUE(eff.mapEffectPrefabs.count("Prefab/Effect/Plain"));
  EXPECT_EQ(eff.mapEffectPrefabs["Prefab/Effect/Plain"].flag, EffectResourceMgr::FLAG_CLEAR_ON_LOAD);
  EXPECT_FALSE(eff.GetEffectPrefab("Prefab/Effect/Missing"));
  // Clearing by flag.
  eff.GetEffectPrefab("Prefab/Effect/Plain", 4);
  struct Case {
    int32_t flag;
    size_t left;
  };
  // The order matters: Clear(2) has to find the entry and leave it, before Clear(1) drops it.
  for (const Case& c : {Case{2, 1}, Case{1, 0}}) {
    eff.Clear(c.flag);
    EXPECT_EQ(eff.mapEffectPrefabs.size(), c.left) << c.flag;
  }
  eff.GetEffectPrefab("Prefab/Effect/Plain", 4);
  eff.Clear(4);
  EXPECT_TRUE(eff.mapEffectPrefabs.empty());
  // An entry with flag 6 is dropped by Clear(0), although 0 shares no bit with it; zero clears
  // without regard to the flag.
  eff.GetEffectPrefab("Prefab/Effect/Plain", 6);
  eff.Clear(0);
  EXPECT_TRUE(eff.mapEffectPrefabs.empty());
}

TEST_F(ResourceMgrTest, EffectThinning) {
  // The four templates cover the component mixes: EfShowConfig that permits hiding, EfShowConfig
  // that does not but sits beside a permitting EfObjOnce, EfObjOnce alone, and no component at
  // all.
  const std::string scene = Tmpl("Scene", R"([{"type": "EfShowConfig", "fields": {"m_CanOptimizeSceneEffect": true}}])");
  const std::string sceneKeep = Tmpl("SceneKeep", R"([{"type": "EfShowConfig"}, {"type": "EfObjOnce", "fields": {"CanOptimizeOtherEffect": true}}])");
  const std::string other = Tmpl("Other", R"([{"type": "EfObjOnce", "fields": {"CanOptimizeOtherEffect": true}}])");
  const std::string plain = Tmpl("Plain");
  struct Case {
    bool ignoreScene, ignoreOther;
    bool scene, sceneKeep, other, plain;  // shown?
  };
  // SceneKeep is the telling column. With only the second switch on, its EfObjOnce hides it; with
  // both on, its EfShowConfig decides and it is shown again.
  const Case cases[] = {
      {false, false, true, true, true, true},
      {true, false, false, true, true, true},
      {false, true, true, false, false, true},
      {true, true, false, true, false, true},  // an effect with EfShowConfig is decided by it alone
  };
  // One manager serves all cases, so from the second case on the templates come from the cache.
  // The switches must therefore be applied at each request, and a hidden effect must come back
  // once its switch is off.
  EffectResourceMgr eff;
  for (auto& [name, json] : std::map<std::string, std::string>{{"Scene", scene}, {"SceneKeep", sceneKeep}, {"Other", other}, {"Plain", plain}})
    eng->resources().RegisterTemplate("Fx/" + name, engine::Template::FromJson(json, nullptr));
  for (const Case& c : cases) {
    ClientSettings::bCheckIgnoreSceneEffect = c.ignoreScene;
    ClientSettings::bCheckIgnoreOtherEffect = c.ignoreOther;
    EXPECT_EQ(static_cast<bool>(eff.GetEffectPrefab("Fx/Scene")), c.scene);
    EXPECT_EQ(static_cast<bool>(eff.GetEffectPrefab("Fx/SceneKeep")), c.sceneKeep);
    EXPECT_EQ(static_cast<bool>(eff.GetEffectPrefab("Fx/Other")), c.other);
    EXPECT_EQ(static_cast<bool>(eff.GetEffectPrefab("Fx/Plain")), c.plain);
    EXPECT_EQ(eff.mapEffectPrefabs.size(), 4u);  // cached whether shown or not
  }
}

TEST_F(ResourceMgrTest, PublicEffectGroups) {
  // Paths are collected until an npc line, which starts the next group. Fx/a comes before the
  // first such line and belongs to group 0; the blank line inside group 7 is kept as an empty
  // path.
  ConfigMgr::Instance().SetConfigText("PubEffect", "Fx/a\nnpc=7\nFx/b\n\nFx/c\nnpc=9\nFx/d");
  EffectResourceMgr eff;  // reads the text at creation
  ASSERT_TRUE(eff.GetPubEffByNPCIdx(0));
  EXPECT_EQ(eff.GetPubEffByNPCIdx(0)->lstPubEff, (std::vector<std::string>{"Fx/a"}));
  EXPECT_EQ(eff.GetPubEffByNPCIdx(7)->lstPubEff, (std::vector<std::string>{"Fx/b", "", "Fx/c"}));
  EXPECT_EQ(eff.GetPubEffByNPCIdx(9)->lstPubEff, (std::vector<std::string>{"Fx/d"}));
  EXPECT_EQ(eff.GetPubEffByNPCIdx(8), nullptr);
  // Loading again replaces the groups instead of adding to them, so 7 and 9 disappear. The line
  // end after Fx/y does not produce an empty third path.
  eff.LoadPubEffConf("Fx/x\r\nFx/y\r\n");
  EXPECT_EQ(eff.GetPubEffByNPCIdx(0)->lstPubEff, (std::vector<std::string>{"Fx/x", "Fx/y"}));
  EXPECT_EQ(eff.mapPubEff.size(), 1u);
}

TEST_F(ResourceMgrTest, SceneModels) {
  SceneResMgr scenes;
  // Three bundles are indexed, but only map_a and map_b get a file below. Map/AX points into map_a
  // at a name that the bundle does not contain.
  scenes.LoadBaseBundle(Open(TemplateBundle({}, {{"MapPackageDesc",
      "##time=2024-07-01\nMap/A1\tmap_a\tA1\nMap/A2\tmap_a\tA2\nMap/B1\tmap_b\tB1\nMap/A3\tmap_a\tA3\n"
      "Map/C1\tmap_c\tC1\nMap/C2\tmap_c\tC2\nMap/AX\tmap_a\tNope\n"}})));
  EXPECT_TRUE(scenes.IsBaseBundleLoaded());
  EXPECT_TRUE(LogsContain("MapBasePackage Build Date=2024-07-01"));
  WriteFile(PackagedDir() / "map_a.bytes", TemplateBundle({{"A1", Tmpl("A1")}, {"A2", Tmpl("A2")}, {"A3", Tmpl("A3")}}));
  WriteFile(PackagedDir() / "map_b.bytes", TemplateBundle({{"B1", Tmpl("B1")}}));
  // The paths of map_a are not adjacent, as B1 stands between A2 and A3, and A3 must still load.
  // An unknown path and failing bundles must not stop the paths after them.
  scenes.CacheLoadScenePrefab({"Map/A1", "Map/A2", "Map/B1", "Map/A3", "Map/Unknown", "Map/C1", "Map/C2", "Map/AX"});
  for (const char* p : {"Map/A1", "Map/A2", "Map/B1", "Map/A3"}) EXPECT_TRUE(scenes.mapCachedModel.count(p)) << p;
  EXPECT_EQ(scenes.mapCachedModel.size(), 4u);
  // A bundle that does not open is tried again for the next path.
  EXPECT_EQ(ErrorCount("MapBundle cant be opened:map_c"), 2u);
  EXPECT_EQ(ErrorCount("MapBundle cant be opened:map_a,Nope"), 1u);
  // Lookups: cached, loaded without caching, or none.
  auto a1 = scenes.LoadSceneModel("Map/A1");
  EXPECT_EQ(a1, scenes.mapCachedModel["Map/A1"]);
  // Emptying the cache forces the next lookup to go to the bundle, which shows that a single
  // lookup returns the model without storing it.
  scenes.ReleaseModelCache();
  EXPECT_TRUE(scenes.mapCachedModel.empty());
  auto again = scenes.LoadSceneModel("Map/A1");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->RootName(), "A1");
  EXPECT_TRUE(scenes.mapCachedModel.empty());
  EXPECT_FALSE(scenes.LoadSceneModel("Map/Unknown"));
  // The earlier preload already wrote the same messages, so they are removed to let the counts
  // below cover the single lookups alone.
  errors.clear();
  EXPECT_FALSE(scenes.LoadSceneModel("Map/C1"));
  EXPECT_EQ(ErrorCount("MapBundle cant be opened:map_c"), 1u);
  EXPECT_FALSE(scenes.LoadSceneModel("Map/AX"));
  EXPECT_EQ(ErrorCount("MapBundle cant be opened:map_a,Nope"), 1u);
}

TEST_F(ResourceMgrTest, TexturesByStage) {
  TextureMgr tex;
  // The same texture exists as an engine resource and as a raw file with different pixels, so the
  // pixels reveal which source answered. The third texture lies in a subfolder that is not
  // searched at first.
  eng->resources().RegisterText("Object/Texture/Hero", Raw(4, 2, 1, "RESOURCE"));
  WriteFile(PackagedDir() / "hero.bytes", Raw(4, 2, 1, "RAWFILE!"));
  WriteFile(PersistDir() / "icons" / "only.bytes", Raw(5, 1, 1, "ONLY"));
  auto hero = tex.LoadTex("Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->pixels, "RESOURCE");  // the engine resource first; the raw file is never read
  EXPECT_EQ(hero->name, "Hero");
  EXPECT_FALSE(tex.LoadTex("Only"));
  // Adding icons/ as a further place to look makes the file reachable; the name Only is turned
  // into only.bytes.
  tex.AddLoadState("icons/", true);
  auto only = tex.LoadTex("Only");
  ASSERT_TRUE(only);
  EXPECT_EQ(only->format, 5);
  EXPECT_EQ(only->pixels, "ONLY");
  EXPECT_EQ(tex.LoadTexFromBundle("", "HERO.bytes")->pixels, "RAWFILE!");  // lower-cased, ending kept
  // Without stages even the engine resource is no longer found, so that source is itself one of
  // the stages.
  tex.ClearLoadStages();
  EXPECT_FALSE(tex.LoadTex("Hero"));
}

TEST_F(ResourceMgrTest, RawTextureFiles) {
  struct Case {
    std::string bytes;
    bool some;
    int w, h, format;
    size_t pixels;
  };
  // The sizes around the header are the edge: 12 bytes are enough for an empty texture, 11 are
  // not. A negative width is refused. The last row uses a different value in each byte of the
  // format and a width above 65535, so a wrong byte order or a 16-bit read would show.
  const Case cases[] = {
      {Raw(4, 16, 8, std::string(512, 'x')), true, 16, 8, 4, 512},
      {Raw(3, 0, 0, ""), true, 0, 0, 3, 0},       // exactly 12 bytes: empty pixel data
      {Raw(3, 1, 1, "").substr(0, 11), false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {Raw(3, -1, 4, "p"), false, 0, 0, 0, 0},
      {Raw(0x01020304, 65536, 2, "ab"), true, 65536, 2, 0x01020304, 2},
  };
  for (const Case& c : cases) {
    auto t = TextureMgr::TextureFromRaw("t", c.bytes);
    ASSERT_EQ(static_cast<bool>(t), c.some) << c.bytes.size();
    if (!t) continue;
    EXPECT_EQ(t->width, c.w);
    EXPECT_EQ(t->height, c.h);
    EXPECT_EQ(t->format, c.format);
    EXPECT_EQ(t->pixels.size(), c.pixels);
  }
}

TEST_F(ResourceMgrTest, TheToolkitLoadsTexturesThroughTheManager) {
  eng->resources().RegisterText("Object/Texture/Bg", Raw(4, 32, 16, std::string(2048, 'p')));
  widgets::Toolkit::RegisterComponents(eng->components());
  // The loader is a hook of the whole toolkit rather than of this widget, so it is installed
  // before the template is instantiated and reset at the end of the test.
  widgets::Toolkit::SetTextureLoader([](std::string_view n) { return TextureMgr::Instance().LoadTex(n); });
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "T", "components": [{"type": "widgets.TextureWidget", "fields": {"texture": "Bg"}}]})", &err);
  auto* w = eng->Instantiate(t)->GetComponent<widgets::TextureWidget>();
  ASSERT_TRUE(w->mainTexture());
  EXPECT_EQ(w->mainTexture()->width, 32);
  widgets::Toolkit::ResetHooks();
}

TEST_F(ResourceMgrTest, AudioClips) {
  AudioResourceMgr audio;
  {
    engine::AssetBundleWriter w;
    // The bundle file is named after the last part of the path in lower case, with audio_ in
    // front, while the asset inside keeps its spelling. The content is no sound at all, and the
    // clip is returned all the same.
    w.Add("Click", engine::AssetKind::Bytes, "not a wav");
    WriteFile(PackagedDir() / "audio_click.bytes", w.Finish());
  }
  auto click = audio.GetRes("Sound/ui/Click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name, "Click");
  EXPECT_EQ(audio.GetRes("Sound/ui/Click"), click);  // cached under the name asked
  EXPECT_TRUE(errors.empty());
  // No bundle: the packaged resource at the full name, after an error line.
  WriteFile(dir / "data" / "Resources" / "Sound" / "Boom.ogg", "ogg");
  auto boom = audio.GetRes("Sound/Boom");
  ASSERT_TRUE(boom);
  EXPECT_EQ(ErrorCount("Bundle cant be opened:Boom"), 1u);
  EXPECT_EQ(audio.mapAudioClip.size(), 2u);
  // A clip found nowhere leaves no entry, so the count stays at 2.
  EXPECT_FALSE(audio.GetRes("Sound/Nothing"));
  EXPECT_EQ(audio.mapAudioClip.size(), 2u);
  audio.Clear();
  EXPECT_TRUE(audio.mapAudioClip.empty());
  // With caching switched off a clip is still delivered, but the map stays empty.
  audio.m_bCache = false;
  EXPECT_TRUE(audio.GetRes("Sound/ui/Click"));
  EXPECT_TRUE(audio.mapAudioClip.empty());
}

TEST_F(ResourceMgrTest, PathMapOverOneBundle) {
  AssetBundleResMap map;
  EXPECT_FALSE(map.IsAssetBundleReady());
  auto ab = Open(TemplateBundle({{"ui_a", Tmpl("A")}}, {{"ui_b", "B"}, {"other", "O"}}));
  // Four well-formed lines and one with a single field, which is skipped. UI/Missing names an
  // asset that the bundle does not have, so it has no resource and does not count among those of
  // the folder.
  TextAsset desc{"PlayerPackageDesc", "##time=2024-08-01\nUI/A\tui_a\nUI/B\tui_b\nOther/O\tother\nUI/Missing\tnope\nbad line\n"};
  map.ParseAssetBundleByPackgeDef(ab.get(), &desc, "PlayerBase");
  EXPECT_TRUE(map.IsAssetBundleReady());
  EXPECT_TRUE(LogsContain("PlayerBase Package Build Date=2024-08-01"));
  ASSERT_TRUE(map.GetResByPath("UI/B"));
  EXPECT_EQ(map.GetResByPath("UI/B")->data, "B");
  EXPECT_EQ(map.GetResByPath("UI/A")->kind, engine::AssetKind::Template);
  EXPECT_FALSE(map.GetResByPath("UI/Missing"));
  // A folder matches with or without the slash at its end, but only as a whole name: U is a prefix
  // of UI/A and still finds nothing.
  EXPECT_EQ(map.GetAllResForDir("UI").size(), 2u);
  EXPECT_EQ(map.GetAllResForDir("UI/").size(), 2u);
  EXPECT_EQ(map.GetAllResForDir("U").size(), 0u);
  // A null description takes the ready state back, even though the bundle itself is valid.
  map.ParseAssetBundleByPackgeDef(ab.get(), nullptr);
  EXPECT_FALSE(map.IsAssetBundleReady());
}

TEST_F(ResourceMgrTest, ReleaseOnSceneChange) {
  WireProcessServices();  // the release ends in the process root's clean-up
  WriteFile(PackagedDir() / "atlas_common.bytes", Container({{"x", "y"}}));
  // The test goes through the shared instances because ResRelease is static and clears those; a
  // local manager would not be touched.
  AtlasCache::Instance().GetAtlas("Common");  // opens and keeps the bundle
  ASSERT_EQ(AtlasCache::Instance().mapBundle.size(), 1u);
  WriteFile(dir / "data" / "Resources" / "Sound" / "Hit.ogg", "ogg");
  AudioResourceMgr::Instance().GetRes("Sound/Hit");
  SceneResMgr::Instance().mapCachedModel["Map/X"] = engine::Template::FromJson(Tmpl("X"), nullptr);
  eng->resources().RegisterTemplate("Fx/Y", engine::Template::FromJson(Tmpl("Y"), nullptr));
  // The flag 8 is given explicitly, so the empty map at the end shows that the release also drops
  // an effect cached with another flag than the default.
  EffectResourceMgr::Instance().GetEffectPrefab("Fx/Y", 8);
  SceneResMgr::ResRelease();
  EXPECT_TRUE(AtlasCache::Instance().mapBundle.empty());
  EXPECT_TRUE(AudioResourceMgr::Instance().mapAudioClip.empty());
  EXPECT_TRUE(SceneResMgr::Instance().mapCachedModel.empty());
  EXPECT_TRUE(EffectResourceMgr::Instance().mapEffectPrefabs.empty());
  EXPECT_TRUE(LogsContain("GCAtChangeScene"));
}

}  // namespace
