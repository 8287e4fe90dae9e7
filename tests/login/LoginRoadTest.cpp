// The whole login road against the loopback servers: start-up, hot update, gate list,
// SDK login with the account check, game-server login, server entry, configuration
// delivery, and role creation or selection; with its variants.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "../../apps/client/AutoPlay.h"
#include "DevServers.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "app/Client.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "item/DungeonConf.h"
#include "ui/HUDInfo.h"
#include "app/CoreComponents.h"
#include "app/GameSystem.h"
#include "app/StartUp.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/LoginScene.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UIAutoUpdate.h"
#include "login/UILogin.h"
#include "platform/android/ChannelSdkStandIn.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/unattended/AutoRunScript.h"
#include "fx/ui/UIPlayer3D.h"
#include "actor/PlayerMainForGUI.h"
#include "platform/engine/Transform.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "login/UILoginSelRoleContent.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "script/ScriptMgr.h"
#include "support/EngineHarness.h"
#include "support/FeedbackProbe.h"
#include "support/LogSink.h"
#include "ui/GlobalOP.h"
#include "ui/UIFormLua.h"
#include "ui/UIFormRes.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The packaged text-table bundle with one more text, enciphered as shipped.
std::string PackagedConfWith(const std::string& name, const std::string& text) {
  const std::string shipped =
      ReadFile(fs::path(CLIENT_BINARY_DIR) / "data" / "Resources" / "Bundles" / "android" / "conf.bytes");
  std::optional<std::string> plain = EncryptUtil::Instance().DecryptStringFromBytes_Aes(shipped);
  if (!plain) return {};
  std::string err;
  auto ab = engine::AssetBundle::LoadFromMemory(*plain, &err);
  if (!ab) return {};
  engine::AssetBundleWriter w;
  for (const std::string& n : ab->GetAllAssetNames()) w.Add(n, ab->Find(n)->kind, ab->Find(n)->data);
  w.Add(name, engine::AssetKind::Text, text);
  return EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish()).value_or(std::string());
}

class LoginRoadTest : public ::testing::Test {
 protected:
  // Starts the servers, then the client from its start-up scene, as in a fresh process.
  void Boot(devservers::Options o, android::ChannelSdkOptions sdk = {}) {
    servers = std::make_unique<devservers::DevServers>(std::move(o));
    servers->Start();
    engine::EngineOptions eo;
    eo.app.dataPath = std::string(CLIENT_BINARY_DIR) + "/data";
    h.Start(eo);
    ResetProcessState();
    for (const auto& [k, v] : prefs) eng->prefs().SetString(k, v);
    RegisterCoreComponents(*eng);
    android::ChannelSdkStandIn::Install(sdk);
    ChannelConf::SetCommandLine("gateUrl", servers->GateUrl());
    ChannelConf::SetCommandLine("ResUpdateUrl", servers->UpdateUrl());
    PlatformInterface::sAccountHost = servers->BaseUrl();
    UIAutoUpdate::bAutoConfirm = true;
    // The play driver logs in and picks the role, as --auto does.
    AddPlayDriver(*eng);
    eng->scenes().RegisterScene("StartUp", 0,
                                [](engine::Engine& e) { e.CreateGameObject("StartUp")->AddComponent<StartUp>(); });
    eng->scenes().RegisterScene("Login", 1, [](engine::Engine& e) { BuildLoginScene(e); });
    eng->scenes().LoadScene(0);
  }
  void TearDown() override {
    if (servers) servers->Stop();
    android::ChannelSdkStandIn::Uninstall();
    // The switches and addresses of Boot, which other tests of the process must not inherit.
    UIAutoUpdate::bAutoConfirm = false;
    PlatformInterface::sAccountHost = mAccountHost;
    ChannelConf::Reset();
  }
  // What an earlier road left: the role data through the list the client clears on a return
  // to login, then the login's process-wide state.
  static void ResetProcessState() {
    if (Client* c = Client::Cur()) c->ClearCurrentRoleData();
    FeedbackProbe::Reset();
    PlatformInterface::Reset();
    ChannelConf::Reset();
    LoginFeedback::Clear();
    GameServerMgr::Instance().Clear();
    ServerConfigMgr::mapMD5.clear();
    DungeonConf::Instance().Clear();  // the preload waits for its tables again
    RoleNameGen::Instance().Clear();
  }
  // Frames of 25 ms on the virtual clock with a short real pause for the sockets.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds = 20) {
    return h.StepUntil(done, maxSeconds, 0.025f);
  }
  static const MainRole* Me() { return Client::Cur() ? Client::Cur()->mPlayerManager->m_MainRole : nullptr; }
  static bool Entered() { return Me() != nullptr; }
  static fs::path MakeDir(const fs::path& p) {
    fs::create_directories(p);
    return p;
  }
  static bool HudShown(const std::string& text) { return FeedbackProbe::NoticeShown(text); }
  bool Logged(const std::string& part) const {
    for (const auto& l : console.lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  std::string Stage() const { return UILogin::Cur() ? UILogin::Cur()->sStage : std::string(); }
  int Count(const std::string& name) { return Count(servers->Received(), name); }
  // The table types the server was asked for, in order: shown when their count is off.
  std::string AskedTypes() const {
    std::string s = "asked for:";
    for (int32_t t : servers->ConfigRequests()) s += " " + std::to_string(t);
    return s;
  }
  // The table requests, less a second one for 105: the catalogue walk looks at 105 twice and
  // asks again when the first answer is not back yet, as on a loaded machine.
  int TableRequests() {
    const std::vector<int32_t> asked = servers->ConfigRequests();
    const int n105 = static_cast<int>(std::count(asked.begin(), asked.end(), 105));
    EXPECT_LE(n105, 2) << AskedTypes();
    return Count("Msg.GetConfig.Req") - std::max(0, n105 - 1);
  }
  static int Count(const std::vector<std::string>& v, const std::string& name) {
    return static_cast<int>(std::count(v.begin(), v.end(), name));
  }

  std::map<std::string, std::string> prefs;
  std::unique_ptr<devservers::DevServers> servers;
  EngineHarness h{"loginroad"};
  // The engine's persistent data folder and, in it, the persist folder of the bundle files.
  const fs::path appData = h.PersistDir();
  const fs::path persist = MakeDir(appData / "001");
  std::unique_ptr<engine::Engine>& eng = h.eng;
  ConsoleCapture& console = h.console;

 private:
  const std::string mAccountHost = PlatformInterface::sAccountHost;
};

TEST_F(LoginRoadTest, ZeroCandidatesCreateARoleAfterTheUpdateAndEnterTheGame) {
  devservers::Options o;
  o.mapUpdateFiles["ui\\extra.bytes"] = "new ui";
  o.mapUpdateFiles["old.bytes"] = "new old";
  o.lstDelete = {"stale.bytes"};
  std::ofstream(persist / "old.bytes") << "old";
  std::ofstream(persist / "stale.bytes") << "stale";
  {
    // The character base bundle and the animation set of class 101, as the client carries them.
    engine::AssetBundleWriter base, anm;
    base.Add("shared", engine::AssetKind::Bytes, "shared");
    anm.Add("101_fp", engine::AssetKind::Template, R"({"name": "anm101"})");
    std::ofstream(persist / "playerbase.bytes", std::ios::binary) << base.Finish();
    std::ofstream(persist / "playeranm101.bytes", std::ios::binary) << anm.Finish();
  }
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  // The resource step kept the character base bundle and preloaded the class's animation set.
  ASSERT_NE(PlayerResMgr::Cur(), nullptr);
  EXPECT_TRUE(PlayerResMgr::Cur()->IsBaseBundleLoaded());
  EXPECT_EQ(PlayerResMgr::Cur()->arResBase.size(), 1u);
  EXPECT_EQ(PlayerResMgr::Cur()->mapHeroAnmPrefab.count("101"), 1u);
  // The update.
  EXPECT_EQ(ReadFile(persist / "old.bytes"), "new old");
  EXPECT_EQ(ReadFile(persist / "ui" / "extra.bytes"), "new ui");
  EXPECT_FALSE(fs::exists(persist / "stale.bytes"));
  // The gate list is cached, the SDK logged in, the account checked once.
  EXPECT_NE(eng->prefs().GetString("cacheServerData").find("candidates"), std::string::npos);
  ASSERT_TRUE(GameServerMgr::Instance().mCurGate);
  EXPECT_EQ(GameServerMgr::Instance().mCurGate->port, servers->GamePort());
  EXPECT_EQ(servers->counters.nAuthRequests.load(), 1);
  EXPECT_EQ(servers->LastLoginJson(), "{ \"token\": \"ticket-1\"} ");
  // The game server, which only answers, saw the road in order: the scripts ask for the
  // server list, the account record, the catalogue and the candidates.
  std::vector<std::string> road;
  for (const auto& r : servers->Received())
    if (r != "Msg.Echo.Req" && r != "Msg.GetConfig.Req") road.push_back(r);
  EXPECT_EQ(road, (std::vector<std::string>{"Msg.Login.Req", "Msg.GetServers.Req", "Msg.LoadUser.Req",
                                            "Msg.SetServer.Req", "Msg.GetCandidates.Req", "Msg.CreateRole.Req",
                                            "Msg.SetCurrentRole.Req"}));
  // The catalogue, each of its tables, the five card tables the scripts ask for, and the four
  // name tables for role creation.
  EXPECT_EQ(TableRequests(), 1 + int(o.lstConfigTypes.size()) + 5 + 4) << AskedTypes();
  EXPECT_EQ(Me()->mRoleInfo.name(), "Bran·Ashroad");  // the generated name, then the account's
  ASSERT_NE(LoginMgr::Cur(), nullptr);
  EXPECT_EQ(LoginMgr::Cur()->mCurGameServer->idx(), 7);
  EXPECT_EQ(eng->prefs().GetString("recordUserLoginServer1"), "1");
  // The account record arrived; the role's item and quest reached their owners.
  ASSERT_TRUE(Client::Cur()->mUser);
  EXPECT_EQ(Client::Cur()->mUser->createtime(), 1700000000);
  EXPECT_NE(Me()->mEquipList->FindByID(Me()->i64ID() * 10 + 1), nullptr);  // worn
  const auto& quests = Client::Cur()->mQuestMgr->GetAllQuests();
  EXPECT_EQ(std::count_if(quests.begin(), quests.end(),
                          [&](const RoleQuest& q) { return q.src.id() == Me()->i64ID() * 10 + 2; }),
            1);
  // The Lua login object heard the candidates; the preload ended at its last step.
  ASSERT_TRUE(UILogin::Cur()->mScriptNode);
  EXPECT_EQ(UILogin::Cur()->mScriptNode->GetScriptClass().Get("candidates"), lua::LuaValue(0));
  ASSERT_TRUE(UILogin::Cur()->mLoadInfo);
  EXPECT_FLOAT_EQ(UILogin::Cur()->mLoadInfo->progLoad->value(), 0.9f);
  EXPECT_EQ(UILogin::Cur()->mLoadInfo->txtInfo->text(), GameLang::GetText(798));
  // The base UI bundle and the application fonts were taken before the Lua login object.
  EXPECT_FALSE(UIFormRes::Instance().arUIBase.empty());
  EXPECT_TRUE(UIFormRes::Instance().mDefaultFont);
  EXPECT_EQ(UILogin::Cur()->mScriptNode->GetScriptClass().Get("starts"), lua::LuaValue(1));
  // Nothing of the road logged a configuration error or showed an undefined text.
  EXPECT_FALSE(Logged("Channel Conf is Wrong")) << "the channel document ships in the sample data";
  EXPECT_FALSE(Logged("Undefined #"));
  // The first start played the shipped intro clip through the video player, once, to its end.
  EXPECT_TRUE(Logged("Playing Video"));
  EXPECT_TRUE(Logged("login: movie video ended"));
  EXPECT_FALSE(Logged("Video not found"));
  EXPECT_EQ(eng->prefs().GetInt("VideoPlayed"), 1);
}

// A start after the intro was seen plays no movie.
TEST_F(LoginRoadTest, AStartAfterTheIntroWasSeenPlaysNoMovie) {
  devservers::Options o;
  Boot(o);
  eng->prefs().SetInt("VideoPlayed", 1);  // before the login scene's first frame
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_FALSE(Logged("login: intro movie"));
  EXPECT_FALSE(Logged("Playing Video"));
}

// The driver creates the role by the generated name with its account's name after it.
TEST_F(LoginRoadTest, TheDriverSendsTheGeneratedNameWithItsAccount) {
  devservers::Options o;
  o.mapRoleNames = {{700, {"Ash"}}, {701, {"Bran"}}, {702, {"Cora"}}, {703, {}}};
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(servers->CreatedNames(), std::vector<std::string>{"Bran·Ashroad"});
  EXPECT_EQ(Me()->mRoleInfo.name(), "Bran·Ashroad");
  // The name tables were asked for in their order, after the catalogue's tables.
  std::vector<int32_t> types;
  for (const auto& t : servers->ConfigRequests()) types.push_back(t);
  ASSERT_GE(types.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(types.end() - 4, types.end()), (std::vector<int32_t>{700, 702, 701, 703}));
}

TEST_F(LoginRoadTest, FourCandidatesOpenSelectionAndStartTheLastPlayed) {
  devservers::Options o;
  o.nCandidates = 4;
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(Count("Msg.CreateRole.Req"), 0);
  EXPECT_EQ(Me()->i64ID(), 1003);
  ASSERT_TRUE(UILogin::Cur()->mRoleSel);
  UIRoleSelect& sel = *UILogin::Cur()->mRoleSel;
  std::vector<int64_t> shown;
  for (int i = 0; i < sel.uilstRoles->ActiveCount(); ++i)
    if (auto* row = dynamic_cast<UILoginSelRoleContent*>(sel.uilstRoles->At(i)); row && row->mRolePub)
      shown.push_back(row->mRolePub->id());
  EXPECT_EQ(shown, (std::vector<int64_t>{1000, 1001, 1002, 1003}));
  EXPECT_EQ(sel.uilstRoles->ActiveCount(), 4);
  // The start waited for the main role, then recorded the gate.
  EXPECT_TRUE(StepUntil([&] { return eng->prefs().GetString("recordUserLoginServer1") == "1"; }, 1));
  sel.OnBtnCreateRole();
  EXPECT_FALSE(LoginFeedback::lstErrors.empty());
  // The role selection heard nothing of the name tables.
  EXPECT_EQ(TableRequests(), 1 + int(o.lstConfigTypes.size()) + 5) << AskedTypes();
}

// The selection shows the chosen role in the 3D view of its own mini scene, turns it with a
// drag across the screen and hides the scene with the form.
TEST_F(LoginRoadTest, TheSelectionShowsTheChosenRoleInItsMiniScene) {
  devservers::Options o;
  o.nCandidates = 2;
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  UIRoleSelect& sel = *UILogin::Cur()->mRoleSel;
  ASSERT_TRUE(sel.CurSelCand);
  ASSERT_NE(sel.mMiniScene.Get(), nullptr);
  auto* view = dynamic_cast<UIPlayer3D*>(sel.p3dCurPlayer.Get());
  ASSERT_NE(view, nullptr) << "the mini scene's player view";
  EXPECT_TRUE(sel.mMiniScene->gameObject()->activeInHierarchy());
  ASSERT_TRUE(view->IsShowing());
  EXPECT_EQ(view->mPlayerId, sel.CurSelCand->id());
  const std::string line = "Lv" + std::to_string(sel.CurSelCand->lvl()) + " " + sel.CurSelCand->name();
  EXPECT_EQ(sel.txtNameLvl->text(), line);
  EXPECT_TRUE(Logged("role selection: showing " + line));
  EXPECT_NEAR(view->mPlayerObj->transform()->eulerAngles().y, 90, 1e-3);
  // A quarter of the screen to the right turns it back by 90 degrees.
  sel.OnRoleDrag(static_cast<float>(eng->app().screenWidth) / 4, 0);
  EXPECT_NEAR(sel.fRoleRotate, 0, 1e-3);
  EXPECT_NEAR(view->mPlayerObj->transform()->eulerAngles().y, 0, 1e-3);
  sel.DoHideUI(true);
  ASSERT_TRUE(StepUntil([&] { return !sel.mMiniScene->gameObject()->activeSelf(); }, 1));
}

// The preload waits for the item holders' own completeness: item experience needs a row, the
// reward groups only their table, however the catalogue lists them.
TEST_F(LoginRoadTest, ThePreloadWaitsForItemExperienceRowsAndTheRewardGroupTable) {
  struct Case {
    int32_t rowless;
    bool entered;
  };
  for (const Case& c : std::vector<Case>{{219, false}, {226, true}}) {
    SCOPED_TRACE(c.rowless);
    devservers::Options o;
    o.nCandidates = 1;
    o.setRowless = {c.rowless};
    ItemExpMgr::Instance().mapExpConf.clear();
    ItemGroupConfMgr::Instance().mConf.reset();
    Boot(o);
    EXPECT_EQ(StepUntil(Entered, c.entered ? 20 : 4), c.entered) << Stage();
    servers->Stop();
    h.Stop();
  }
}

// A return to role selection opens it again, without the login panel; the role that is
// started again is the one played last.
TEST_F(LoginRoadTest, AReturnToRoleSelectionLandsInRoleSelection) {
  devservers::Options o;
  o.nCandidates = 2;
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  ASSERT_EQ(Me()->i64ID(), 1001);
  // In town (the scene a scene change would load), then back.
  eng->scenes().RegisterScene("Town", 2, [](engine::Engine&) {});
  eng->scenes().LoadScene("Town");
  ASSERT_TRUE(StepUntil([&] { return eng->scenes().GetActiveScene().name == "Town"; }, 1));
  ASSERT_EQ(UILogin::Cur(), nullptr);
  // The scripts hear of the return and of the role the player starts with.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "OPNotifier = OPNotifier or {} "
      "function OPNotifier.OnStartReturnToLogin() Returns = (Returns or 0) + 1 end "
      "function OPNotifier.OnRequestEnterGame(role) EnterRole = role.id end"));
  // The player picks the role this time.
  eng->DestroyImmediate(AutoRunScript::GetCur()->gameObject());
  Client::Cur()->ReturnToRoleSelect();
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && FormShown(UILogin::Cur()->mRoleSel.Get()); }, 2)) << Stage();
  EXPECT_EQ(Me(), nullptr);
  EXPECT_FALSE(UILogin::Cur()->mEnterPl) << "the login panel is never made";
  UIRoleSelect& sel = *UILogin::Cur()->mRoleSel;
  ASSERT_TRUE(sel.CurSelCand);
  EXPECT_EQ(sel.CurSelCand->id(), 1001);
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("Returns"), lua::LuaValue(1));
  sel.OnSelectRoleAndStart();
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("EnterRole"), lua::LuaValue(1001));
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(Me()->i64ID(), 1001);
  EXPECT_EQ(Count("Msg.SetCurrentRole.Req"), 2);
  EXPECT_EQ(Count("Msg.Login.Req"), 1) << "the link stays";
}

// The notice is fetched once per process, from the channel's notice address with the
// platform and the gate; the last notice shows on the notice form.
TEST_F(LoginRoadTest, TheNoticeShowsTheLastNoticeOncePerProcess) {
  devservers::Options o;
  o.sNoticeBody = R"({"notices":[{"title":"old"},{"title":"new"}]})";
  Boot(o);
  ChannelConf::SetCommandLine("BroadcastUrl", servers->BaseUrl() + "/notice?platform={0}&gate={1}");
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->sStage == "login panel"; })) << Stage();
  UILogin* view = UILogin::Cur();
  UILogin::bAlreadyShowedBroadCast = false;
  view->StartCoroutine(view->crShowBroadcast());
  auto shown = [&] {
    engine::GameObject* go = eng->Find("UIBroadCast");
    UIFormLua* fr = go ? go->GetComponent<UIFormLua>() : nullptr;
    return fr && FormShown(fr) ? fr : nullptr;
  };
  ASSERT_TRUE(StepUntil([&] { return shown() != nullptr; }, 3));
  EXPECT_EQ(servers->counters.nNoticeRequests.load(), 1);
  EXPECT_TRUE(shown()->IsModal);
  UILuaNode* node = shown()->nodeEvent.Get();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetScriptClass().Get("text"), lua::LuaValue(R"({"title":"new"})"));
  view->StartCoroutine(view->crShowBroadcast());
  StepUntil([] { return false; }, 0.5f);
  EXPECT_EQ(servers->counters.nNoticeRequests.load(), 1) << "once per process";
}

// The configuration bundle the update brings is the one the client reads from then on: the
// login view loads it again after the update.
TEST_F(LoginRoadTest, AHotUpdatedBundleIsTheOneTheClientReads) {
  const std::string conf = PackagedConfWith("HotUpdateProbe", "from the update");
  ASSERT_FALSE(conf.empty());
  devservers::Options o;
  o.mapUpdateFiles["conf.bytes"] = conf;
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(ReadFile(persist / "conf.bytes"), conf);
  EXPECT_FALSE(fs::exists(appData / "conf.bytes"));
  EXPECT_EQ(BundleUtils::LoadFileContent("conf.bytes"), conf);
  EXPECT_EQ(ConfigMgr::Instance().GetConfigString("HotUpdateProbe"), "from the update");
  // The rest of the shipped texts came with it.
  EXPECT_TRUE(ConfigMgr::Instance().GetConfigString("ClientSettings"));
}

// A file that fails its check keeps the old copy and the road goes on; a name that would
// leave the persist folder is refused.
TEST_F(LoginRoadTest, AWrongMd5KeepsTheOldFileAndAHostileNameIsRefused) {
  devservers::Options o;
  o.mapUpdateFiles["extra.bytes"] = "tampered";
  o.mapUpdateFiles["next.bytes"] = "next";
  o.lstWrongMd5 = {"extra.bytes"};
  o.lstHostileNames = {"../outside.bytes", "../prefs.json"};
  o.lstDelete = {"../LogMgr.txt"};
  std::ofstream(persist / "extra.bytes") << "old extra";
  std::ofstream(appData / "LogMgr.txt") << "log";
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(ReadFile(persist / "extra.bytes"), "old extra");
  EXPECT_EQ(ReadFile(persist / "next.bytes"), "next");
  EXPECT_EQ(Count(servers->FileRequests(), "extra.bytes"), 1);
  EXPECT_NE(std::find(LoginFeedback::lstErrors.begin(), LoginFeedback::lstErrors.end(), "无法处理extra.bytes"),
            LoginFeedback::lstErrors.end());
  ASSERT_NE(UIAutoUpdate::Cur(), nullptr);
  EXPECT_EQ(UIAutoUpdate::Cur()->ruUpdate->lstRefused,
            (std::vector<std::string>{"../outside.bytes", "../prefs.json", "../LogMgr.txt"}));
  EXPECT_FALSE(fs::exists(appData / "outside.bytes"));
  EXPECT_NE(ReadFile(appData / "prefs.json"), "hostile");
  EXPECT_EQ(ReadFile(appData / "LogMgr.txt").substr(0, 3), "log");
}

TEST_F(LoginRoadTest, TheCachedGateListIsUsedWhenTheServerIsDown) {
  devservers::Options o;
  o.bGateDown = true;
  Boot(o);
  // The cache names the loopback game server the test servers just opened.
  eng->prefs().SetString("cacheServerData", R"({"candidates":[{"id":4,"name":"Cached","ip":"127.0.0.1","port":)" +
                                                std::to_string(servers->GamePort()) + "}]}");
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(GameServerMgr::Instance().mCurGate->id, 4);
  EXPECT_GE(servers->counters.nGateRequests.load(), 1);
}

TEST_F(LoginRoadTest, ABadGateListBodyLeavesTheCachedListInPlace) {
  devservers::Options o;
  o.sGateBody = "<html>busy</html>";
  Boot(o);
  const std::string cached = R"({"candidates":[{"id":4,"name":"Cached","ip":"127.0.0.1","port":)" +
                             std::to_string(servers->GamePort()) + "}]}";
  eng->prefs().SetString("cacheServerData", cached);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(eng->prefs().GetString("cacheServerData"), cached);
  EXPECT_EQ(GameServerMgr::Instance().lstGateInfo.size(), 1u);
}

TEST_F(LoginRoadTest, WithoutGateListOrCacheTheDownloadIsRetriedEverySecond) {
  devservers::Options o;
  o.bGateDown = true;
  Boot(o);
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->sStage == "gate list"; }));
  StepUntil([] { return false; }, 2.6f);
  EXPECT_GE(servers->counters.nGateRequests.load(), 2);
  EXPECT_LE(servers->counters.nGateRequests.load(), 4);
  EXPECT_EQ(Stage(), "gate list");
}

TEST_F(LoginRoadTest, TheAccountCheckIsRetriedOnceASecondUntilItAnswers) {
  devservers::Options o;
  o.nAuthFailures = 2;
  Boot(o);
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->sStage == "SDK login"; }));
  double start = eng->time().realtimeSinceStartup;
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  EXPECT_EQ(servers->counters.nAuthRequests.load(), 3);
  EXPECT_GE(eng->time().realtimeSinceStartup - start, 2.0);
}

TEST_F(LoginRoadTest, AnAccountAnswerWithoutATicketStopsTheLoginWithAMessage) {
  devservers::Options o;
  o.sTicket = "";
  Boot(o);
  ASSERT_TRUE(StepUntil([&] { return servers->counters.nAuthRequests.load() > 0; }));
  StepUntil([] { return false; }, 1.0f);
  EXPECT_EQ(Count("Msg.Login.Req"), 0);
  ASSERT_FALSE(LoginFeedback::lstErrors.empty());
  EXPECT_EQ(LoginFeedback::lstErrors.back(), "服务器忙，请重新登录");
}

TEST_F(LoginRoadTest, AnEmptyServerListStopsTheRoad) {
  devservers::Options o;
  o.bEmptyServerList = true;
  Boot(o);
  // Text 781, then back to login, where the player (acting once per process) stays.
  ASSERT_TRUE(StepUntil([] { return HudShown(GameLang::GetText(781)); })) << Stage();
  StepUntil([] { return false; }, 2.0f);
  EXPECT_EQ(Count("Msg.SetServer.Req"), 0);
  EXPECT_EQ(Count("Msg.Login.Req"), 1);
  EXPECT_TRUE(GameServerMgr::Instance().lstServers.empty());
  EXPECT_EQ(Stage(), "login panel");
}

TEST_F(LoginRoadTest, AnSdkInitialisationFailureStopsTheLoginWithItsMessage) {
  android::ChannelSdkOptions sdk;
  sdk.bInitFails = true;
  sdk.sInitFailMsg = "no network";
  Boot({}, sdk);
  ASSERT_TRUE(StepUntil([] { return UILogin::Cur() && UILogin::Cur()->bLoginStopped; })) << Stage();
  EXPECT_NE(Stage().find("no network"), std::string::npos);
  EXPECT_EQ(servers->counters.nAuthRequests.load(), 0);
  EXPECT_FALSE(LoginFeedback::lstMessageBoxes.empty());
}

// The act bundle the update brings is read at the preload: the playable classes' act groups
// are in the store once the role enters, and the developer reload reads them again.
TEST_F(LoginRoadTest, TheUpdatedActBundleGivesTheClassActsAtThePreload) {
  PlayerActConfMgr& acts = PlayerActConfMgr::Instance();
  acts.m_mapActGroup.clear();
  engine::AssetBundleWriter w;
  w.Add("101", engine::AssetKind::Text, R"(<AnmType><Anm id="100"><SubAct TimeRange="0,30" AnmClip="stand" /></Anm></AnmType>)");
  w.Add("102", engine::AssetKind::Text, R"(<AnmType><Anm id="100" /></AnmType>)");
  w.Add("900", engine::AssetKind::Text, R"(<AnmType><Anm id="100" /></AnmType>)");
  devservers::Options o;
  o.mapUpdateFiles["cona.bytes"] = EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish()).value_or(std::string());
  Boot(o);
  ASSERT_TRUE(StepUntil(Entered)) << Stage();
  ASSERT_TRUE(acts.GetActGroup(101));
  PlayerActConfPtr stand = acts.GetActGroup(101)->m_mapActConf.at(100);
  EXPECT_EQ(stand->m_arSubAct.at(0).m_sAnmClip, "stand");
  EXPECT_TRUE(acts.GetActGroup(102));
  EXPECT_FALSE(acts.GetActGroup(103));
  EXPECT_FALSE(acts.GetActGroup(900)) << "other groups wait for their first lookup";
  GlobalOP::ReloadAct();
  ASSERT_TRUE(acts.GetActGroup(101));
  EXPECT_NE(acts.GetActGroup(101)->m_mapActConf.at(100), stand);
  EXPECT_EQ(stand->m_nID, 100) << "an act held before the reload stays readable";
  EXPECT_TRUE(HudShown("Reload Act"));
  acts.m_mapActGroup.clear();
}

// Town entry after the road, with the packaged town: the chosen role lands in the world town
// through the loading screen, the game server's two townsfolk are shown, and the role's
// arrival and walk reach the server; nothing of it logs an error.
TEST_F(LoginRoadTest, WithTownEntryTheChosenRoleWalksIntoThePackagedTown) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  Boot(o);
  eng->scenes().RegisterScene("LoadLevel", 2, "Resources/Scenes/LoadLevel.json");
  eng->scenes().RegisterScene("Lobby", 3, "Resources/Scenes/Lobby.json");
  ASSERT_TRUE(StepUntil([] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; })) << Stage();
  EXPECT_EQ(eng->scenes().GetActiveScene().name, "Lobby");
  ASSERT_TRUE(StepUntil([] { return Client::Cur()->mPlayerManager->GetAllPlayerExceptMainRole().size() == 2; }, 5));
  ASSERT_TRUE(StepUntil([&] { return !servers->SyncPositions().empty(); }, 5));
  const auto at = servers->SyncPositions().front();
  EXPECT_LE(std::fabs(at[0] - 2), 3.0f) << "at the packaged town's entrance";
  EXPECT_LE(std::fabs(at[2]), 1.0f);
  eng->input().SetAxis("Horizontal", 1);  // the joystick's axis, as the unattended run pushes it
  EXPECT_TRUE(StepUntil([&] { return servers->SyncPositions().size() >= 2; }, 5));
  eng->input().SetAxis("Horizontal", 0);
  if (servers->SyncPositions().size() >= 2) {
    EXPECT_GT(servers->SyncPositions()[1][0], at[0]) << "walked right";
  }
  EXPECT_TRUE(Logged("Town 991000 entered by Role0"));
  EXPECT_TRUE(Logged("Mira is in town 991000"));
  for (const auto& l : console.lines) EXPECT_NE(l.type, engine::LogType::Error) << l.text;
}

}  // namespace
