// What the process root hands to the core services and to Lua: the audio resources and the
// scene music of the current mode, the remote event log's post, the notifier relay on the
// event stores, and the script interface's classes.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "ClientFixture.h"
#include "core/ClientSettings.h"
#include "core/PubAudioPlayer.h"
#include "core/RemoteLog.h"
#include "actor/MainRoleNotifier.h"
#include "item/Item.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "lobby/PassLevelNotifier.h"
#include "support/FreedPort.h"
#include "data/AudioResourceMgr.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"

namespace clienttest {
namespace {

class CoreWiringTest : public ClientTest {
 protected:
  void TearDown() override {
    ClientSettings::RestoreDefaults();
    AudioResourceMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  // An audio bundle in the persist folder holding one clip.
  static void AudioBundle(const std::string& clip) {
    engine::AssetBundleWriter w;
    w.Add(clip, engine::AssetKind::Bytes, "clip " + clip);
    std::filesystem::path dir = EnginePlatformUtils::GetPersistPath();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("audio_" + clip + ".bytes"), std::ios::binary) << w.Finish();
  }
  // The scene rows of the test's table with music names.
  static void SceneMusic(const std::map<int32_t, std::string>& music) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (auto it = music.find(row.idx()); it != music.end()) row.set_music(it->second);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  // What the scene does once it is built: the loading screen comes up.
  void EnterLoadingScreen() {
    eng->scenes().LoadScene("LoadLevel");
    Frames(2);
  }
};

TEST_F(CoreWiringTest, EachModePlaysItsSceneMusicFromTheAudioBundlesAtItsVolume) {
  eng->scenes().RegisterScene("LoadLevel", 7, [](engine::Engine&) {});
  ClientSettings::fLobbyMusicVolume = 0.35f;
  ClientSettings::fBattleMusicVolume = 0.6f;
  for (const char* clip : {"town", "fight", "escort", "click"}) AudioBundle(clip);
  SceneMusic({{100, "town"}, {122, "fight"}, {104, "escort"}});
  PubAudioPlayer* player = PubAudioPlayer::GetCurrent();
  ASSERT_NE(player, nullptr);
  engine::AudioSource* music = player->Music.Get();
  ASSERT_NE(music, nullptr);
  LoginAsHero();

  struct Case {
    int32_t scene;
    const char* mode;
    const char* clip;
    float volume;
  };
  const Case cases[] = {
      {100, "Lobby", "town", 0.35f},        // a town: the lobby volume
      {122, "Battle_PVE", "fight", 0.6f},   // a fight: the battle volume
      {104, "ViceLobby", "escort", 0.6f},   // the escort lobby keeps the volume the source has
  };
  int plays = 0;
  int64_t dsid = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ChangeScene(c.scene, dsid++);
    ASSERT_EQ(ModeName(), c.mode);
    EnterLoadingScreen();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, c.clip);
    EXPECT_EQ(music->volume, c.volume);
    EXPECT_EQ(music->playCount(), ++plays);
  }

  // Sounds are found in their audio bundles too.
  player->PlaySound("ui/click", 0.5f, 1);
  int found = 0;
  for (const auto& src : player->arAudioSrcPub) found += src && src->clip && src->clip->name == "click";
  EXPECT_EQ(found, 1);
}

// The poster builds the object from what the client knows and sends it through the web
// requests; the public entry sends nothing.
TEST_F(CoreWiringTest, TheRemoteLogPostsTheEventWithTheClientsRoleAndGate) {
  httplib::Server http;
  std::mutex m;
  std::vector<std::string> bodies;
  http.Post("/log", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(m);
    bodies.push_back(req.body);
    res.set_content("ignored", "text/plain");
  });
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread serve([&] { http.listen_after_bind(); });
  RemoteLog::sPostUrl = "http://127.0.0.1:" + std::to_string(port) + "/log";
  LoginAsHero();  // gate 1
  auto received = [&] {
    std::lock_guard<std::mutex> lock(m);
    return bodies.size();
  };
  RemoteLog::Instance().PostLog("silent", "x");
  RemoteLog::Instance()._PostLog_Quellby("LoginStart", "a=1");
  EXPECT_TRUE(PumpUntil([&] { return received() >= 1; }));
  Frames(20);
  http.stop();
  serve.join();
  RemoteLog::sPostUrl.clear();
  ASSERT_EQ(bodies.size(), 1u);
  auto jo = nlohmann::ordered_json::parse(bodies[0]);
  std::vector<std::string> keys;
  for (auto it = jo.begin(); it != jo.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"ch", "role", "device", "svr", "tm", "ver", "ev", "evp"}));
  EXPECT_EQ(jo["ch"], RemoteLog::Instance().sPlatformName);
  EXPECT_EQ(jo["role"], std::to_string(kHero));
  EXPECT_EQ(jo["device"], "device-7");
  EXPECT_EQ(jo["svr"], "1");
  const std::string tm = jo["tm"];  // seconds since start-up with two decimals
  ASSERT_GE(tm.size(), 4u);
  EXPECT_EQ(tm[tm.size() - 3], '.') << tm;
  EXPECT_EQ(tm.find_first_not_of("0123456789."), std::string::npos) << tm;
  EXPECT_EQ(jo["ver"], "001");
  EXPECT_EQ(jo["ev"], "LoginStart");
  EXPECT_EQ(jo["evp"], "a=1");
}

// Once the script sources are loaded, the event stores' notices reach Lua, and the scripts
// reach the client's error handling and the SDK bridge.
TEST_F(CoreWiringTest, LoadedScriptsHearTheEventStoresAndReachTheClient) {
  ScriptMgr& sm = ScriptMgr::Instance();
  sm._LoadTextAssets({std::make_shared<const TextAsset>(TextAsset{"Game", R"(
    Game = { Start = function() end }
    heard = {}
    OPNotifier = {
      OnEventUpdate = function(e) heard[#heard + 1] = 'event ' .. e.event end,
      OnEventLog = function(e) heard[#heard + 1] = 'log ' .. e.id end,
    }
  )"})});
  Def::Event evt;
  evt.set_event(100701);
  evt.set_id(31);
  EventMgr::Instance().UpdateEvents(evt);
  EventLogMgr::Instance().UpdateEventLog(&evt);
  lua::LuaValue v;
  ASSERT_TRUE(sm.ScriptDoString("return table.concat(heard, ';')", &v));
  EXPECT_EQ(v, lua::LuaValue("event 100701;log 31"));

  ASSERT_TRUE(sm.ScriptDoString("ScriptInterface.NetworkScriptInterface.OnRecvErrorCode('ctx', 12345678)"));
  Frames(1);
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "ctx:12345678");

  ASSERT_TRUE(sm.ScriptDoString("return PlatformInterface.OSName() .. ':' .. tostring(PlatformInterface.bInited)", &v));
  EXPECT_EQ(v, lua::LuaValue("Android:" + std::string(PlatformInterface::bInited ? "true" : "false")));
  ASSERT_TRUE(sm.ScriptDoString("return AppConfig.sPackageVer .. ' ' .. FixPoint.New(1.5).nValue", &v));
  EXPECT_EQ(v, lua::LuaValue("001 384"));
}

// The main role's changes, the item operations, the bag and the level results reach Lua's
// notifier functions, as the client attaches the relay to them.
TEST_F(CoreWiringTest, TheRolesItemsAndLevelResultsReachTheNotifierFunctions) {
  LoginAsHero();
  ScriptMgr& sm = ScriptMgr::Instance();
  sm._LoadTextAssets({std::make_shared<const TextAsset>(TextAsset{"Game", R"(
    Game = { Start = function() end }
    heard = {}
    local function note(s) heard[#heard + 1] = s end
    OPNotifier = {
      OnLevelChange = function(a, b) note('level ' .. a .. '>' .. b) end,
      OnCounterUpdate = function(t, a, b) note('counter ' .. t .. ' ' .. a .. '>' .. b) end,
      OnItemCombine = function(res) note('combine ' .. tostring(res ~= nil)) end,
      OnItemOper = function(res, d) note('oper ' .. d[1].idx .. 'x' .. d[1].num) end,
      OnGainItemList = function(d, op) note('gain ' .. d[1].idx .. ' ' .. op) end,
      OnItemAdd = function(...) note('add ' .. select('#', ...)) end,
      OnItemUpdate = function(it, ...) note('update ' .. it.stack .. ' ' .. select('#', ...)) end,
      OnItemDel = function(it) note('del ' .. it.id) end,
      OnPassLevel = function(res, gains) note('pass ' .. res.status .. ' ' .. gains:Count()) end,
    }
  )"})});
  MainRoleNotifier::Instance().NotifyLevelChanged(3, 4);
  Def::Counter cnt;
  cnt.set_type(7);
  cnt.set_num(2);
  MainRoleNotifier::Instance().NotifyCounterUpdate(nullptr, cnt);
  ItemOPNotifier::Instance().NotifyItemCombine(Msg::CombineItem::Res());
  ItemOPNotifier::Instance().NotifyItemOper(Msg::OperItems::Res(), {ItemIdxNumPair{101, 2}});
  ItemOPNotifier::Instance().NotifyGainList({ItemIdxNumPair{5, 1}}, 9);
  ItemPackage& bag = *ItemPackage::Cur();
  auto item = [](int32_t stack) {
    Def::Item rec;
    rec.set_id(77);
    rec.set_idx(301001);
    rec.set_stack(stack);
    return std::make_shared<Item>(rec, nullptr);
  };
  bag.AddUpdateItem(item(1), true, 0);
  bag.AddUpdateItem(item(3), true, 0);
  bag.AddUpdateItem(item(0), true, 0);
  Msg::PassLevel::Res won;
  won.set_status(10);
  ItemContainer gains;
  gains.AddUpdateItem(item(1), false);
  PassLevelNotifier::Instance().NotifyLevelPassed(won, gains);
  lua::LuaValue v;
  ASSERT_TRUE(sm.ScriptDoString("return table.concat(heard, ';')", &v));
  EXPECT_EQ(v.ToString(),
            "level 3>4;counter 7 0>2;combine true;oper 101x2;gain 5 9;add 0;update 3 0;del 77;pass 10 1");
}

}  // namespace
}  // namespace clienttest
