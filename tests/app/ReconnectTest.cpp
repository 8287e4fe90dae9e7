// Reconnect against the test game server on the virtual clock: the tips of a silent link,
// a dropped link whose first connects are refused, the relogin in clear with the stored
// token, success handed to the mode, and the failure box that quits.
#include <algorithm>

#include "ClientFixture.h"
#include "Msg/ReLogin.pb.h"
#include "data/EnginePlatformUtils.h"
#include "scene/CamSlowMotionMgr.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Label.h"

namespace clienttest {
namespace {

class ReconnectTest : public ClientTest {
 protected:
  // The tip's bundle as the build ships it, and the modal anchor of the screen root.
  void SetUp() override {
    ClientTest::SetUp();
    const std::filesystem::path shipped =
        std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android/uidisconnecttip.bytes";
    std::filesystem::create_directories(EnginePlatformUtils::GetPersistPath());
    std::filesystem::copy_file(shipped, EnginePlatformUtils::GetPersistPath() + "uidisconnecttip.bytes");
    ASSERT_NE(UIView::Cur(), nullptr);
    UIView::Cur()->trAnchorFormModal = UIView::Cur()->gameObject()->transform()->Find("Anchor_Center_Up");
  }
  // Logged in as the hero and in a town (with its hub form when `hub`), heartbeat age and
  // silence both at 0.
  void InTown(bool hub = false) {
    if (hub) {
      eng->physics().SetLayerName(5, "GUI");
      h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
      h.WriteScene("Lobby", 6, kTownScene);
      h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
          {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
            "anmFade": {"ref": ""}}}, {"type": "widgets.Animator"}],
        "children": [{"name": "Forms"}, {"name": "Modal"}]})"}});
      auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
      auto* row = table->add_item();
      row->set_idx(kHubTown);
      row->set_type(0);
      row->set_cate(93);
      SceneConfMgr::Instance().mSceneBaseConf = table;
      ASSERT_NE(EnterHubTown(kHubTown, 10), nullptr);
    } else {
      LoginAsHero();
      ChangeScene(100, 11);
    }
    ASSERT_EQ(ModeName(), "Lobby");
    Msg::Echo::Res beat;
    beat.set_code(ServerEchoFlag::HEART_BEAT);
    Send("Msg.Echo.Res", beat);
    ASSERT_TRUE(PumpUntil([&] { return ServerEchoFlag::Instance().GetLastHearbeatEllapse() == 0.0f; }, 0.0f));
    ASSERT_EQ(net().GetEllapseSinceLastRecv(), 0.0f);
    clock = 0;
  }
  // Frames of 0.1 s until `seconds` of virtual time passed since InTown.
  void RunTo(double seconds) {
    while (clock + 0.05 < seconds) {
      eng->Step(0.1f);
      clock += 0.1;
    }
  }
  // The text on the tip while it is up.
  static std::string Tip() {
    engine::GameObject* go = UIDisconnectTip::GetCur();
    if (!go || !go->activeInHierarchy()) return {};
    auto* tip = go->GetComponent<UIDisconnectTip>();
    return tip && tip->txtMsg ? tip->txtMsg->text() : std::string();
  }
  void ExpectRelogin(const ClientFrame& f) {
    EXPECT_EQ(f.name, "Msg.ReLogin.Req");
    EXPECT_FALSE(f.enciphered);
    Msg::ReLogin::Req req;
    ASSERT_TRUE(req.ParseFromString(f.body));
    EXPECT_EQ(req.token(), kLoginToken);
    EXPECT_EQ(req.user(), "user-1");
    EXPECT_EQ(req.role(), kHero);
  }
  void AnswerRelogin(int32_t code) {
    Msg::ReLogin::Res res;
    res.set_code(code);
    server.Send("Msg.ReLogin.Res", res, false);
  }

  static constexpr int32_t kHubTown = 991000;
  double clock = 0;
};

TEST_F(ReconnectTest, SilenceShowsBusyThenBlockThenReconnectsAndLogsInAgain) {
  InTown();
  RunTo(4.9);
  EXPECT_EQ(Tip(), "");
  RunTo(5.2);
  EXPECT_EQ(Tip(), "T897");  // no heartbeat answer for 5 s
  RunTo(9.9);
  EXPECT_EQ(Tip(), "T897");
  RunTo(10.2);
  EXPECT_EQ(Tip(), "T896");  // no data for 10 s
  RunTo(14.9);
  EXPECT_EQ(Tip(), "T896");
  EXPECT_FALSE(recon().IsReconnecting());
  RunTo(15.2);
  EXPECT_TRUE(recon().IsReconnecting());  // no data for 15 s: the tip, and a new connection
  EXPECT_TRUE(server.WaitClientClosed());

  ASSERT_TRUE(PumpUntil([&] { return net().IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  auto first = NextRequest();
  ASSERT_TRUE(first.has_value());
  ExpectRelogin(*first);
  EXPECT_LT(ServerEchoFlag::Instance().GetLastHearbeatEllapse(), 1.0f);  // reset on the new connection
  Frames(1);
  EXPECT_EQ(Tip(), "T898 attempt 1");

  console.lines.clear();
  AnswerRelogin(0);
  ASSERT_TRUE(PumpUntil([&] { return !recon().IsReconnecting(); }));
  EXPECT_EQ(recon().nTryConnectCount, 0);
  EXPECT_TRUE(Logged("Lobby.OnReconnectSucc scene=100"));
  Frames(1);
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(ModeName(), "Lobby");
  for (const auto& l : console.lines) EXPECT_EQ(l.text.find(kLoginToken), std::string::npos) << l.text;
}

// A won level's slow motion stretches the heartbeat timer; a server that answers every
// heartbeat at once is not slow, so the busy tip stays down.
TEST_F(ReconnectTest, SlowMotionStretchesTheHeartbeatAndItsAgeAlike) {
  InTown();
  std::vector<double> beats;  // when each heartbeat was answered
  double slowFrom = -1;
  while (clock < 14) {
    eng->Step(0.1f);
    clock += 0.1;
    while (auto f = server.NextFrame(std::chrono::milliseconds(0))) {
      Msg::Echo::Req req;
      if (f->name != "Msg.Echo.Req" || !req.ParseFromString(f->body) || req.code() != ServerEchoFlag::HEART_BEAT)
        continue;
      beats.push_back(clock);
      Msg::Echo::Res beat;
      beat.set_code(ServerEchoFlag::HEART_BEAT);
      Send("Msg.Echo.Res", beat);
    }
    // The won level's slow motion right after an answer: 3.5 s of real time pass only 0.7 s of
    // game time, so the next heartbeat comes almost 6 s after the last.
    if (slowFrom < 0 && !beats.empty()) {
      slowFrom = clock;
      auto p = std::make_shared<CamSlowMotionParam>();
      p->m_lstParam = {{0.5f, 0.0f}, {1.0f, 0.1f}, {2.0f, 0.3f}};
      CamSlowMotionMgr::Instance().SetSlowMotion(p);
    }
    ASSERT_EQ(Tip(), "") << "at " << clock << " s";
  }
  ASSERT_GT(slowFrom, 0);
  const auto next = std::find_if(beats.begin(), beats.end(), [&](double t) { return t > slowFrom; });
  ASSERT_NE(next, beats.end());
  EXPECT_GT(*next - slowFrom, 5.0) << "the heartbeat came late in real time";
  CamSlowMotionMgr::Instance().Reset();
}

TEST_F(ReconnectTest, DroppedLinkRetriesEverySecondUntilTheServerTakesItThenLoggedInElsewhereQuits) {
  InTown(true);
  server.CloseClient();
  server.StopListening();
  ASSERT_TRUE(PumpUntil([&] { return recon().IsReconnecting(); }, 0.05f));
  EXPECT_TRUE(Logged("Lobby.OnDisconnect scene=991000")) << "the hub reconnects at once";

  // Three refused connects, each retried 1 s after it failed. The refusal arrives from the
  // socket in real time, so each retry is measured from the frame that saw its failure.
  std::vector<double> retries;
  std::vector<double> failedAt;
  double t = 0;
  int failures = 0;
  auto countFailures = [&] {
    int n = 0;
    for (const auto& l : console.lines)
      if (l.text.find("reconnecting fail, recon in 1s") != std::string::npos) ++n;
    return n;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (failures < 3 && std::chrono::steady_clock::now() < deadline) {
    const int before = recon().nTryConnectCount;
    eng->Step(0.05f);
    t += 0.05;
    if (recon().nTryConnectCount != before) retries.push_back(t);
    const int now = countFailures();
    for (; failures < now; ++failures) failedAt.push_back(t);
    if (!net().IsConnected()) {
      EXPECT_EQ(Tip(), "T894");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_EQ(failures, 3);
  ASSERT_EQ(retries.size(), 2u);
  for (size_t i = 0; i < retries.size(); ++i) EXPECT_NEAR(retries[i] - failedAt[i], 1.0, 0.06) << "retry " << i;

  // The fourth attempt reaches the server again.
  server.Listen();
  ASSERT_TRUE(PumpUntil([&] { return net().IsConnected(); }, 0.05f));
  EXPECT_EQ(recon().nTryConnectCount, 3);
  ASSERT_TRUE(server.Accept());
  auto first = NextRequest();
  ASSERT_TRUE(first.has_value());
  ExpectRelogin(*first);
  Frames(1);
  EXPECT_EQ(Tip(), "T898 attempt 4");

  AnswerRelogin(10021003);
  ASSERT_TRUE(PumpUntil([&] { return BoxShown(); }));
  EXPECT_FALSE(recon().IsReconnecting());
  EXPECT_EQ(recon().nTryConnectCount, 0);
  ASSERT_TRUE(BoxMsg());
  EXPECT_EQ(BoxMsg()->title, "账号在其他设备登录");
  EXPECT_EQ(BoxMsg()->txt, "T1135");
  EXPECT_EQ(BoxStyle(), UIMessageBox::OPSTYLE_OK);
  EXPECT_FALSE(eng->QuitRequested());
  Box()->OnBtnOK();
  EXPECT_TRUE(eng->QuitRequested());
}

// A town without its hub form has nothing to ask the player with: a dropped link returns to
// login and logs the channel account out; no reconnect starts.
TEST_F(ReconnectTest, ADroppedLinkInATownWithoutItsHubReturnsToLogin) {
  InTown();
  PlatformInterface::bLoggedIn = true;
  server.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return Logged("DisconnectAndReturnToLogin"); }, 0.05f));
  EXPECT_TRUE(Logged("Lobby.OnDisconnect scene=100"));
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "T773");
  EXPECT_EQ(PlatformInterface::nLogoutCount, 1);
  Frames(5);
  EXPECT_FALSE(recon().IsReconnecting());
  EXPECT_EQ(client().curGameMode(), nullptr);
}

// The tip opens over the town's hub, however many views came after it.
TEST_F(ReconnectTest, TheTipOpensOverTheHubWhateverViewIsNewest) {
  InTown(true);
  UIView* hub = Lobby::UI();
  engine::GameObject* other = eng->CreateGameObject("Other");
  engine::GameObject* otherModal = eng->CreateGameObject("OtherModal", other->transform());
  other->AddComponent<UIView>()->trAnchorFormModal = otherModal->transform();
  ASSERT_NE(UIView::Cur(), hub);
  UIDisconnectTip::ShowMsg("T897");
  ASSERT_NE(UIDisconnectTip::GetCur(), nullptr);
  EXPECT_EQ(UIDisconnectTip::GetCur()->transform()->parent(), hub->trAnchorFormModal);
}

TEST_F(ReconnectTest, OtherReloginFailuresNameTheCode) {
  recon().eReconState = ReconnectMgr::eReconnectState::reconnect;
  Msg::ReLogin::Res res;
  res.set_code(10020001);
  recon().OnRelogin(res);
  ASSERT_TRUE(BoxMsg());
  EXPECT_EQ(BoxMsg()->title, "T89110020001");
  Box()->OnBtnCancel();  // any answer quits
  EXPECT_TRUE(eng->QuitRequested());
}

TEST_F(ReconnectTest, ARelogAnswerOutsideAReconnectIsOnlyLogged) {
  Msg::ReLogin::Res res;
  res.set_code(10021003);
  recon().OnRelogin(res);
  EXPECT_FALSE(BoxMsg());
  EXPECT_TRUE(Logged("Recieve relogin.res when not reconnecting"));
}

TEST_F(ReconnectTest, WithoutATokenNoReloginIsSentAndTheAttemptTipStays) {
  view = MakeView();  // the tip's view outside a town and a fight
  net().ConnectToServer(false);
  ASSERT_TRUE(PumpUntil([&] { return net().IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  client().SetCurGameMode(std::make_unique<GameMode>());
  server.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return recon().IsReconnecting() && net().IsConnected(); }));
  ASSERT_TRUE(server.Accept());
  EXPECT_TRUE(Sync().empty());
  EXPECT_TRUE(recon().IsReconnecting());
  EXPECT_EQ(Tip(), "T898 attempt 1");
}

// The login scene as build index 0, where the role panels are watched too.
class LoginSceneReconnectTest : public ClientTest {
 protected:
  int LoginBuildIndex() const override { return 0; }
  int StartUpBuildIndex() const override { return 1; }
};

TEST_F(LoginSceneReconnectTest, OnlyTheRolePanelsOfTheLoginSceneAreWatched) {
  ASSERT_EQ(eng->scenes().GetActiveScene().buildIndex, 0);
  view = MakeView();
  view->mRoleSel = eng->CreateGameObject("UIRoleSelect")->AddComponent<UIRoleSelect>();
  Frames(5);
  EXPECT_FALSE(recon().IsReconnecting());  // no panel shown
  view->mRoleSel->DoShowUI(nullptr);
  Frames(1);
  EXPECT_TRUE(recon().IsReconnecting());
  ASSERT_TRUE(PumpUntil([&] { return net().IsConnected(); }));
  ASSERT_TRUE(server.Accept());
}

}  // namespace
}  // namespace clienttest
