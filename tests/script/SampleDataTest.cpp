// The packaged sample data folder (data/, built from data-src/) loads as the login view loads it.
#include <filesystem>
#include <pugixml.hpp>

#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/LoadUser.pb.h"
#include "ScriptFixture.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "script/ScriptMgr.h"
#include "support/TempDir.h"

namespace {

// The engine is built only after ScriptTest::SetUp has put the capturing sink in place, so what it
// logs while starting lands in logs and errors too.
struct SampleDataTest : ScriptTest {
  void SetUp() override {
    ScriptTest::SetUp();
    engine::EngineOptions o;
    // Bundles are read from the data folder of the build tree, while persistent data goes to a
    // temporary folder that belongs to this test alone.
    o.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    o.app.persistentDataPath = persist.path().string();
    eng = std::make_unique<engine::Engine>(o);
  }
  void TearDown() override {
    // The engine goes before the base restores the old sink, so messages from its shutdown are
    // still captured.
    eng.reset();
    ScriptTest::TearDown();
  }
  // Declared before eng, so the folder outlives the engine that was given its path.
  TempDir persist{"sample_data"};
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(SampleDataTest, EveryBundleOpensAndTheStartScriptRuns) {
  for (const char* name : {"conf.bytes", "cona.bytes", "conch.bytes", "cons.bytes", "conl.bytes", "conan.bytes"})
    EXPECT_TRUE(BundleUtils::BundleFromFile(name, true)) << name;
  auto conf = BundleUtils::BundleFromFile("conf.bytes", true);
  ASSERT_TRUE(conf);
  // The asset list comes first, because the texts below are then asked for by name alone.
  ConfigMgr::Instance().LoadAssetList(conf.get());
  auto settings = ConfigMgr::Instance().GetConfigText("ClientSettings");
  ASSERT_TRUE(settings);
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(settings->text.c_str()));
  EXPECT_TRUE(ConfigMgr::Instance().GetConfigText("PackageDescconf"));

  auto lang = BundleUtils::BundleFromFile("conl.bytes", true);
  ASSERT_TRUE(lang);
  TextAsset gameLang{"GameLang", *lang->LoadText("GameLang")};
  LanguageManager::ImportGameLangTxt(&gameLang);
  // The expected text holds a real line break, so the break has to survive packing and import.
  EXPECT_EQ(GameLang::GetText(3), "Two lines:\nsecond line");

  // A host of its own keeps the packaged scripts out of the process-wide one.
  ScriptMgr mgr;
  auto cons = BundleUtils::BundleFromFile("cons.bytes", true);
  ASSERT_TRUE(cons);
  mgr.LoadAllTexts(cons.get());
  EXPECT_TRUE(LogsWith("Game.Start 1"));
  // The login object greets once the language table is there.
  lua::LuaValue login;
  EXPECT_TRUE(mgr.ScriptDoString("return UILuaLogin.new(nil)", &login));
  ASSERT_TRUE(login.IsTable());
  // OnStart is taken from the object's mt table and called with the object as its first argument,
  // which is what login:OnStart() would do in Lua.
  lua::LuaFunction onStart = login.ToTable().Get("mt").ToTable().Get("OnStart").ToFunction();
  ASSERT_TRUE(onStart.IsValid());
  EXPECT_TRUE(onStart.Call({login}).ok);
  EXPECT_TRUE(LogsWith("Welcome, hero."));
  lua::LuaValue sum;
  EXPECT_TRUE(mgr.ScriptStaticCall("Util.Add", {lua::LuaValue(2), lua::LuaValue(3)}, sum));
  EXPECT_EQ(sum, lua::LuaValue(5));
  // The requests the login scripts send are schemas the client links (through its handlers).
  for (const google::protobuf::Descriptor* d :
       {Msg::GetConfig::Req::descriptor(), Msg::GetCandidates::Req::descriptor(), Msg::GetServers::Req::descriptor(),
        Msg::LoadUser::Req::descriptor()})
    ASSERT_NE(d, nullptr);
  EXPECT_TRUE(mgr.ScriptStaticCall("Game.RequestConfig", {}, sum));
  EXPECT_EQ(sum, lua::LuaValue(true));
  // The sink files everything that is not a plain log under errors, so a single warning from any
  // step above fails the test as well.
  for (const auto& e : errors) ADD_FAILURE() << e;
  // The table is static and would otherwise carry the sample rows into later tests of the same
  // process.
  LanguageManager::codesTxtDic.clear();
}

}  // namespace
