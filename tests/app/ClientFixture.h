#pragma once
// A booted client (start-up scene, then "Login") on the virtual clock, with the feedback
// services under a screen root kept across scene loads (ui/FeedbackProbe.h) and the
// process-wide state reset, a scripted login view, the scene table of
// every mode kind, and a test game server on loopback with helpers to run a session.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Msg/Echo.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "actor/PlayerBuildNotifier.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "core/ClientSettings.h"
#include "app/CoreComponents.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "app/GameSystem.h"
#include "core/LogMgr.h"
#include "core/Scheduler.h"
#include "app/StartUp.h"
#include "data/GameLang.h"
#include "data/ResCodeConf.h"
#include "data/ServerConfigMgr.h"
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/GuildLobby.h"
#include "login/GameServerMgr.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UILogin.h"
#include "net/LinkSettings.h"
#include "net/NetworkManager.h"
#include "app/ReconnectMgr.h"
#include "net/ServerEchoFlag.h"
#include "support/EngineHarness.h"
#include "support/TestGameServer.h"
#include "platform/engine/Engine.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"
#include "data/WordFilterMgr.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"
#include "support/FeedbackProbe.h"
#include "ui/UIDisconnectTip.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

namespace clienttest {

using testnet::ClientFrame;

// The login view of the test: the base view's steps without its own start (the test drives
// the road), and a record of what reached it.
struct ScriptedLoginView : UILogin {
  void Start() override {}
  void OnRecvCandidates(const Msg::GetCandidates::Res& res) override { candidates.push_back(res); }
  void OnDisconnect() override { ++disconnects; }
  // What the role selection sends when the player starts with a role.
  void SelectRole(int64_t id) {
    Msg::SetCurrentRole::Req req;
    req.set_id(id);
    GameSystem::Instance().mNetworkManager->SendPack("Msg.SetCurrentRole.Req", req);
  }
  std::vector<Msg::GetCandidates::Res> candidates;
  int disconnects = 0;
};

// Scene rows: (idx, type, cate) and the mode class that the client builds, "" for none.
struct SceneKind {
  int32_t idx, type, cate;
  const char* mode;
};
inline const std::vector<SceneKind>& SceneKinds() {
  static const std::vector<SceneKind> kinds = {
      {100, 0, 91, "Lobby"},         {101, 0, 92, "GuildLobby"},         {102, 0, 95, "GuildLobby"},
      {103, 0, 96, "GuildLobby"},    {104, 0, 94, "ViceLobby"},          {105, 0, 97, "TransportLobby"},
      {106, 0, 10, "Lobby"},         {110, 1, 12, "Battle_Abyss"},       {111, 1, 14, "Battle_WorldBoss"},
      {112, 1, 51, "Battle_WorldBoss"}, {113, 1, 17, "Battle_Crusade"},  {114, 1, 41, "Battle_Guild"},
      {115, 1, 42, "Battle_Guild"},  {116, 1, 43, "Battle_Guild"},       {117, 1, 44, "Battle_Guild"},
      {118, 1, 45, "Battle_Guild"},  {119, 1, 50, "Battle_PVETeam"},     {120, 1, 53, "Battle_PVEBreakThrough"},
      {121, 1, 54, "Battle_PVESecretRoom"}, {122, 1, 10, "Battle_PVE"},  {123, 1, 92, "Battle_PVE"},
      {130, 2, 20, "Battle_Arena"},  {131, 2, 21, "Battle_Duel"},        {132, 2, 22, "Battle_Duel"},
      {133, 2, 25, "Battle_Duel"},   {134, 2, 24, "Battle_Dragon"},      {135, 2, 26, "Battle_GuildWar"},
      {136, 2, 58, "Battle_TransportRob"}, {137, 2, 59, "Battle_TransportRob"}, {138, 2, 23, ""},
      {139, 2, 10, ""},              {140, 3, 31, "Battle_PVE"},         {141, 3, 0, "Battle_PVE"},
      {150, 5, 92, ""},              {151, -1, 91, ""},                  {152, 4, 10, ""},
  };
  return kinds;
}

inline constexpr int64_t kHero = 42;

// A town's engine scene with a UI camera on layer 5 (the tests name it "GUI"), which carries
// the curtain.
inline constexpr const char* kTownScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera"}, {"type": "UICutScene"}]}
]})";

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mFilter = LogMgr::nFilter;
    engine::EngineOptions o;
    o.app.deviceUniqueIdentifier = "device-7";
    o.app.deviceModel = "model-x";
    o.virtualClock = VirtualClock();
    h.Start(o);
    ResetProcessState();
    RegisterCoreComponents(*eng);
    eng->scenes().RegisterScene(LoginSceneName(), LoginBuildIndex(), [](engine::Engine&) {});
    eng->scenes().RegisterScene("StartUp", StartUpBuildIndex(), [](engine::Engine& e) {
      e.CreateGameObject("StartUp")->AddComponent<StartUp>();
    });
    eng->scenes().LoadScene("StartUp");
    eng->Step(0.1f);
    eng->Step(0.1f);
    MakeScreenRoot();
    startupFilter = LogMgr::nFilter;
    // Every channel, so that no line escapes the checks on what is logged.
    LogMgr::nFilter = 0xFFFFFFFFu;
    // Whatever reconnects, reconnects to the test server.
    net().ip = "127.0.0.1";
    net().port = server.Port();
    SetSceneTable();
  }

  void TearDown() override {
    view.Reset();
    LogMgr::nFilter = mFilter;
    h.Stop();
  }

  virtual const char* LoginSceneName() const { return "Login"; }
  virtual int LoginBuildIndex() const { return 1; }
  virtual int StartUpBuildIndex() const { return 0; }
  // False: real time follows the wall clock, as in the client executable.
  virtual bool VirtualClock() const { return true; }

  // The process has one script host: globals an earlier test defined go, and so do the
  // functions the host found through them.
  static void DropScriptGlobalsOfEarlierTests() {
    ScriptMgr::Instance().ScriptDoString(R"(
      if not __testStartGlobals then
        local s = {}
        for k in pairs(_G) do s[k] = true end
        __testStartGlobals = s
      else
        for k in pairs(_G) do
          if not __testStartGlobals[k] and k ~= "__testStartGlobals" then _G[k] = nil end
        end
      end)");
    ScriptMgr::Instance()._ForgetFunctions();
  }

  // What an earlier test in this process left: the role data through the list the client
  // clears on a return to login, then the process-wide state that outlives a login.
  static void ResetProcessState() {
    if (Client* c = Client::Cur()) c->ClearCurrentRoleData();
    Lobby::bFirstEnterLobby = true;  // a login's state that an earlier test's client left
    DropScriptGlobalsOfEarlierTests();
    FeedbackProbe::Reset();
    UIDisconnectTip::sLastMsg.clear();
    PlatformInterface::bLoggedIn = false;
    PlatformInterface::nLogoutCount = 0;
    PlatformInterface::lstRoleData.clear();
    ServerEchoFlag::Instance().mapFlag.clear();
    ServerEchoFlag::Instance().fHeartBeatEllaps = 0;
    ServerConfigMgr::mapMD5.clear();
    ResCodeConf::Instance().mConf.reset();
    SceneConfMgr::Instance().mSceneBaseConf.reset();
    SceneConfMgr::Instance().mSceneAttrConf.reset();
    SceneConfMgr::Instance().mSceneChpt.reset();
    SceneConfMgr::Instance().mSceneEntrance.reset();
    SceneEventConf::Instance().SetConfig(nullptr);
    SceneNpcConf::Instance().SetConfig(nullptr);
    WordFilterMgr::Instance().SetConf(nullptr);
    GameServerMgr::Instance().mCurGate.reset();
    GameServerMgr::Instance().lstServers.clear();
    EventMgr::Instance().RemoveAllListener();
    EventLogMgr::Instance().RemoveAllListener();
    Battle_PVE::mCurFriend.reset();
    SceneManager::Instance().m_changeDestSceneId = 0;
    LogMgr::mapErrors.clear();
    LanguageManager::codesTxtDic.clear();
    RoleNameGen& names = RoleNameGen::Instance();
    names.mFirst.reset();
    names.mMale.reset();
    names.mFemale.reset();
    names.mSign.reset();
    for (int n : {773, 774, 780, 781, 891, 894, 895, 896, 897, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055,
                  1057, 1058, 1059, 1072, 1073, 1086, 1087, 1094, 1095, 1135})
      GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(898, "T898 attempt {0}");
  }

  void SetSceneTable() {
    auto table = std::make_shared<Config::SceneBase>();
    for (const SceneKind& k : SceneKinds()) {
      auto* row = table->add_item();
      row->set_idx(k.idx);
      row->set_type(k.type);
      row->set_cate(k.cate);
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }

  // The guild scenes' engine scene and their three hub templates, each the town's hub
  // template `hub` with the guild hub's form in place of the town's.
  void WriteGuildScenes(std::string hub) {
    h.WriteScene("GuildLobby", 7, kTownScene);
    const std::string from = R"("type": "UILobby")", to = R"("type": "UIGuildLobby")";
    for (size_t at = hub.find(from); at != std::string::npos; at = hub.find(from, at + to.size()))
      hub.replace(at, from.size(), to);
    for (const char* t : {"UIGuildLobby", "UIGuildDungeonLobby", "UIFortLobby"}) h.WriteTemplateBundle(t, {{t, hub}});
  }

  // The feedback services under a screen root kept across the test's scene loads.
  void MakeScreenRoot() { FeedbackProbe::MakeScreenRoot(*eng, true); }
  using Notice = FeedbackProbe::Notice;
  static std::vector<Notice> Notices() { return FeedbackProbe::Notices(); }
  static void ClearNotices() { FeedbackProbe::ClearNotices(); }
  static bool WaitShown() { return FeedbackProbe::WaitShown(); }
  static std::string WaitText() { return FeedbackProbe::WaitText(); }
  static void ResetWait() { FeedbackProbe::ResetWait(); }
  static UIMessageBox* Box() { return FeedbackProbe::Box(); }
  static bool BoxShown() { return FeedbackProbe::BoxShown(); }
  static std::shared_ptr<UIMessageBox::Message> BoxMsg() { return FeedbackProbe::BoxMsg(); }
  static int BoxStyle() { return FeedbackProbe::BoxStyle(); }

  GameSystem& gs() { return GameSystem::Instance(); }
  Client& client() { return *gs().mClient; }
  NetworkManager& net() { return *gs().mNetworkManager; }
  ReconnectMgr& recon() { return *client().mReconnectMgr; }
  MainRole* me() { return client().mPlayerManager->m_MainRole; }

  // Frames of `dt` on the virtual clock until `done`, for at most 5 s of real time.
  bool PumpUntil(const std::function<bool()>& done, float dt = 0.02f) { return h.PumpUntil(done, dt); }
  void Frames(int n, float dt = 0.02f) { h.Frames(n, dt); }

  // A server frame, enciphered once the connection is keyed.
  void Send(const std::string& name, const google::protobuf::MessageLite& msg) { server.Send(name, msg, server.Keyed()); }

  // Waits until the client has handled every frame sent so far, then returns the frames the
  // client sent meanwhile (heartbeats left out): an echo answer is the barrier one way, an
  // echo request the marker the other way.
  std::vector<ClientFrame> Sync() {
    const int32_t barrier = ++mEchoCode;
    ServerEchoFlag::Instance().SetFlag(barrier, true);
    Msg::Echo::Res res;
    res.set_code(barrier);
    Send("Msg.Echo.Res", res);
    EXPECT_TRUE(PumpUntil([&] { return !ServerEchoFlag::Instance().GetFlag(barrier, true); })) << "barrier " << barrier;
    const int32_t marker = ++mEchoCode;
    ServerEchoFlag::Instance().RequestEcho(marker);
    std::vector<ClientFrame> frames;
    while (auto f = server.NextFrame()) {
      if (f->name == "Msg.Echo.Req") {
        Msg::Echo::Req req;
        req.ParseFromString(f->body);
        if (req.code() == marker) return frames;
        if (req.code() == ServerEchoFlag::HEART_BEAT) continue;
      }
      frames.push_back(*f);
    }
    ADD_FAILURE() << "marker " << marker << " never arrived";
    return frames;
  }
  static std::vector<std::string> Names(const std::vector<ClientFrame>& frames) {
    std::vector<std::string> names;
    for (const auto& f : frames) names.push_back(f.name);
    return names;
  }
  // The next frame the client sent, heartbeats left out.
  std::optional<ClientFrame> NextRequest() {
    while (auto f = server.NextFrame()) {
      if (f->name == "Msg.Echo.Req") {
        Msg::Echo::Req req;
        req.ParseFromString(f->body);
        if (req.code() == ServerEchoFlag::HEART_BEAT) continue;
      }
      return f;
    }
    return std::nullopt;
  }

  // The scripted login view on its own object, kept across the test's scene loads.
  // The login view becomes the current view: it takes the screen root's anchors, where the
  // overlays of the feedback services and the disconnect tip open.
  ScriptedLoginView* MakeView() {
    UIView* root = UIView::Cur();
    engine::GameObject* go = eng->CreateGameObject("UILogin");
    eng->DontDestroyOnLoad(go);
    ScriptedLoginView* v = go->AddComponent<ScriptedLoginView>();
    if (root && root != v) {
      v->trAnchorForm = root->trAnchorForm;
      v->trAnchorFormModal = root->trAnchorFormModal;
    }
    return v;
  }

  // Channel login to the gate of the test server; the client's first frame is the login.
  ClientFrame ConnectToGate() {
    view = MakeView();
    GameServerMgr::Instance().mCurGate = GameGateInfo{1, "127.0.0.1", server.Port()};
    client().OnPlatformLogin("account-1", "{\"sdk\":\"test\"}");
    EXPECT_TRUE(PumpUntil([&] { return net().IsConnected(); }));
    EXPECT_TRUE(server.Accept());
    auto first = NextRequest();
    EXPECT_TRUE(first.has_value());
    return first.value_or(ClientFrame{});
  }

  // Connected and logged in, no role yet.
  void LoginOnly() {
    ConnectToGate();
    server.SendToken(0x5EED);
    Msg::Login::Res login;
    login.set_user("user-1");
    login.set_token(kLoginToken);
    Send("Msg.Login.Res", login);
  }

  // Logged in as the hero at `level`, in the built town `town` with its hub.
  UILobby* EnterHubTown(int32_t town, int32_t level) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(level);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(town, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }

  // The answers up to the main role, without the checks of the login test.
  void LoginAsHero() {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    // A hero with HP: a fight's main role at zero HP dies at its first step and fails the level.
    cur.mutable_role()->mutable_attr()->set_hp(1000);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
  }

  // A scene change of the main role; the client's requests meanwhile are returned.
  std::vector<ClientFrame> ChangeScene(int32_t sceneId, int64_t dsid, int64_t roleId = kHero, int32_t oper = 0) {
    Msg::ChangeScene::Res res;
    res.set_oper(oper);
    res.set_role_id(roleId);
    res.set_scene_id(sceneId);
    res.set_dsid(dsid);
    Send("Msg.ChangeScene.Res", res);
    return Sync();
  }

  std::string ModeName() { return client().curGameMode() ? client().curGameMode()->DebugOut() : "none"; }

  bool Logged(const std::string& part) const { return h.Logged(part); }
  // Position of the first console line holding `part`; -1 when none.
  int LineOf(const std::string& part) const {
    for (size_t i = 0; i < console.lines.size(); ++i)
      if (console.lines[i].text.find(part) != std::string::npos) return int(i);
    return -1;
  }

  static constexpr const char* kLoginToken = "TOKEN-SECRET-9f3";

  EngineHarness h{"core_client"};
  std::unique_ptr<engine::Engine>& eng = h.eng;
  ConsoleCapture& console = h.console;
  testnet::TestGameServer server{LinkSettings::GeniusNumber()};
  engine::Handle<ScriptedLoginView> view;
  // The log filter as start-up left it.
  uint32_t startupFilter = 0;

 private:
  uint32_t mFilter = 0;
  int32_t mEchoCode = 5000;
};

}  // namespace clienttest
