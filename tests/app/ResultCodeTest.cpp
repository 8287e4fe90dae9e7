// Result codes: OnRecvErrorCode with and without a configured text, the codes that relogin
// or return to login; and the login answer's own codes over the wire.
#include "ClientFixture.h"
#include "Cfg/ResCode.pb.h"
#include "Msg/ReLogin.pb.h"

namespace clienttest {
namespace {

// Drives numeric result codes into the client by two routes: straight into OnRecvErrorCode, and
// inside a Msg.Login.Res sent by the test server. The outcome is read back from the recorded
// notices, the wait overlay, the platform's logout counter and the frames that reach the server.
// Those records outlive a single table row, so the loops clear them before each code is delivered.
class ResultCodeTest : public ClientTest {
 protected:
  // Appends to the shared table and creates it just when it is absent, so rows from earlier calls
  // stay.
  void Configure(int32_t code, const std::string& text) {
    if (!ResCodeConf::Instance().mConf) ResCodeConf::Instance().mConf = std::make_shared<Config::ResCode>();
    auto* row = ResCodeConf::Instance().mConf->add_item();
    row->set_code(code);
    row->set_info(text);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
};

// toLogin stands for several effects at once: the game mode is gone, the connection is closed on
// both ends and exactly one logout was counted.
struct CodeCase {
  const char* name;
  int32_t code;
  const char* context;
  std::vector<std::string> shown;
  bool toLogin;
};

TEST_F(ResultCodeTest, CodesAsNoticesOrReturnsToLogin) {
  Configure(10599999, "configured text");
  // This text must lose: the row for 10022006 expects T1095, so returning to login takes
  // precedence over a configured text.
  Configure(10022006, "configured but not shown");
  // 10599998 has no configured row and falls back to context, colon, code. "STm:" already ends in
  // a colon, hence the doubled one in "STm::10599998".
  const std::vector<CodeCase> cases = {
      {"configured text alone", 10599999, "ctx", {"configured text"}, false},
      {"context and code", 10599998, "ctx", {"ctx:10599998"}, false},
      {"empty context: the bare code", 10599998, "", {"10599998"}, false},
      {"time-sync context", 10599998, "STm:", {"STm::10599998"}, false},
      {"server closed", 10022006, "ctx", {"T1095"}, true},
      {"server maintaining", 10022007, "ctx", {"T1094"}, true},
      {"no current role", 10200002, "ctx", {}, true},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearNotices();
    PlatformInterface::bLoggedIn = true;
    PlatformInterface::nLogoutCount = 0;
    // A row that returns to login drops the connection and the game mode, so both are set up again
    // for each row.
    net().ConnectToServer(false);
    ASSERT_TRUE(PumpUntil([&] { return net().IsConnected(); }));
    ASSERT_TRUE(server.Accept());
    client().SetCurGameMode(std::make_unique<GameMode>());

    ClientMsgHandler::OnRecvErrorCode(c.context, c.code);

    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(client().curGameMode() == nullptr, c.toLogin);
    EXPECT_EQ(net().IsConnected(), !c.toLogin);
    EXPECT_EQ(PlatformInterface::nLogoutCount, c.toLogin ? 1 : 0);
    if (c.toLogin) {
      EXPECT_TRUE(server.WaitClientClosed());
    }
  }
}

TEST_F(ResultCodeTest, ReturnToLoginLogsOutOnlyALoggedInAccount) {
  // The same code counts one logout in the table above, where the account was logged in.
  PlatformInterface::bLoggedIn = false;
  ClientMsgHandler::OnRecvErrorCode("", 10200002);
  EXPECT_EQ(PlatformInterface::nLogoutCount, 0);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(ResultCodeTest, NoUserRelogsInWithTheStoredTokenAndShowsNothing) {
  LoginAsHero();
  ClearNotices();
  ClientMsgHandler::OnRecvErrorCode("ctx", 10020002);
  auto relogin = NextRequest();
  ASSERT_TRUE(relogin.has_value());
  EXPECT_EQ(relogin->name, "Msg.ReLogin.Req");
  Msg::ReLogin::Req req;
  ASSERT_TRUE(req.ParseFromString(relogin->body));
  EXPECT_EQ(req.token(), kLoginToken);
  EXPECT_EQ(req.user(), "user-1");
  EXPECT_EQ(req.role(), kHero);
  EXPECT_TRUE(Sync().empty());  // exactly one
  EXPECT_TRUE(Notices().empty());

  // Without a stored token nothing is sent.
  recon().sLoginToken.clear();
  ClientMsgHandler::OnRecvErrorCode("ctx", 10020002);
  EXPECT_TRUE(Sync().empty());
}

// resent also fixes the number of frames the client may send in answer: one or none.
struct LoginCase {
  const char* name;
  int32_t code;
  const char* overlay;  // wait overlay text; null: none
  bool resent;
  std::vector<std::string> shown;
  bool loggedOut;
};

TEST_F(ResultCodeTest, LoginAnswerCodes) {
  const ClientFrame first = ConnectToGate();
  ASSERT_EQ(first.name, "Msg.Login.Req");
  server.SendToken(77);
  // 10022006 just shows an overlay here, while through OnRecvErrorCode it closes the connection
  // and returns to login.
  const std::vector<LoginCase> cases = {
      {"loading", 10020005, "T1050", false, {}, false},
      {"banned", 10020008, "账号因非法操作被封停，请联系客服", false, {}, false},
      {"time-out: sent again", 10020100, "T1051", true, {}, false},
      {"invalid server", 10022005, "服务器维护中...", false, {}, false},
      {"server closed: overlay only", 10022006, "服务器尚未开启...", false, {}, false},
      {"already in game", 10200103, "角色已登录！！！", false, {}, false},
      {"other: notice and SDK logout", 10599998, nullptr, false, {"T1052:10599998"}, true},
  };
  for (const LoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearNotices();
    // Without this the overlay of the previous row would still be up when the last row expects
    // none.
    ResetWait();
    PlatformInterface::bLoggedIn = true;
    PlatformInterface::nLogoutCount = 0;
    Msg::Login::Res res;
    res.set_code(c.code);
    Send("Msg.Login.Res", res);
    const auto sent = Sync();
    EXPECT_EQ(!WaitText().empty(), c.overlay != nullptr);  // shown in this case
    if (c.overlay) {
      EXPECT_EQ(WaitText(), c.overlay);
    }
    std::vector<std::string> shown;
    for (const auto& n : Notices()) shown.push_back(n.sMsg);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(PlatformInterface::nLogoutCount, c.loggedOut ? 1 : 0);
    EXPECT_TRUE(net().IsConnected());
    // Fatal on a mismatch, because sent[0] is read below.
    ASSERT_EQ(sent.size(), c.resent ? 1u : 0u);
    if (c.resent) {
      EXPECT_EQ(sent[0].name, "Msg.Login.Req");
      Msg::Login::Req again;
      ASSERT_TRUE(again.ParseFromString(sent[0].body));
      EXPECT_EQ(again.user(), "account-1");
      EXPECT_EQ(again.json(), "{\"sdk\":\"test\"}");
      EXPECT_EQ(again.device(), "device-7");
    }
  }
  // None of these answers was a success, so no token for a later relogin may have been stored.
  EXPECT_TRUE(recon().sLoginToken.empty());
}

// Each time-out answer gets its own re-send at once; a success right behind them leaves
// nothing queued that could go out after the login.
TEST_F(ResultCodeTest, LoginTimeOutResendsAtOnceForEveryAnswerAndASuccessEndsIt) {
  ASSERT_EQ(ConnectToGate().name, "Msg.Login.Req");
  server.SendToken(77);
  Msg::Login::Res res;
  res.set_code(10020100);
  Send("Msg.Login.Res", res);
  Send("Msg.Login.Res", res);
  Msg::Login::Res ok;
  // The code is left unset and so reads as 0, which makes this answer the success.
  ok.set_user("user-1");
  Send("Msg.Login.Res", ok);
  const auto sent = Sync();
  EXPECT_EQ(Names(sent), (std::vector<std::string>{"Msg.Login.Req", "Msg.Login.Req"}));
  Frames(100);  // two seconds
  // Other requests may go out in this time; just a further login request is wrong.
  for (const auto& f : Sync()) EXPECT_NE(f.name, "Msg.Login.Req");
}

}  // namespace
}  // namespace clienttest
