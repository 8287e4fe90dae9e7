// The SDK bridge: start-up, callbacks by name, the account check's address and answers,
// the hand-over to the game-server login; credentials stay out of the log.
#include <gtest/gtest.h>

#include <random>

#include "app/ProcessWiring.h"
#include "core/LogMgr.h"
#include "support/LogSink.h"
#include "login/GameServerMgr.h"
#include "login/TestGate.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "login/PlatformZorvik.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "support/FeedbackProbe.h"

namespace {

// Most of what these tests observe is static and outlives a test, so the fixture clears it on both
// sides and gives each test its own engine.
class PlatformTest : public ::testing::Test {
 protected:
  // The order matters: services are wired and old state is dropped before InitPlatformObject
  // creates the "Platform" object, which the lookup of plat then relies on.
  void SetUp() override {
    WireProcessServices();
    PlatformInterface::Reset();
    LoginFeedback::Clear();
    android::Messages::Clear();
    android::Activity::Current().ClearCalls();
    WWWNotifier::lstReq.clear();
    // Kept so that TearDown can put the log target back, also after a test that changes it again.
    mPrevTarget = LogMgr::nLogOutType;
    LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
    PlatformInterface::InitPlatformObject();
    plat = eng.Find("Platform")->GetComponent<PlatformZorvik>();
    FeedbackProbe::Reset();
    FeedbackProbe::MakeScreenRoot(eng, false);
  }
  void TearDown() override {
    LogMgr::nLogOutType = mPrevTarget;
    WWWNotifier::lstReq.clear();
    PlatformInterface::Reset();
    // Tests install handlers that capture their local variables by reference; left in place, they
    // would refer to dead variables in the next test.
    LoginMgr::OnKeyBack = nullptr;
    LoginMgr::OnReturnToLogin = nullptr;
    LoginMgr::OnRecvErrorCode = nullptr;
  }
  // Sends a message the way the SDK does, by object and method name, then runs one frame before
  // the caller looks at the result.
  void Callback(const std::string& m, const std::string& p) {
    android::Messages::SendMessage("Platform", m, p);
    eng.Step(0.02f);
  }
  // Names in call order, without arguments; a test that needs the arguments reads Calls() itself.
  std::vector<std::string> CallNames() const {
    std::vector<std::string> n;
    for (const auto& c : android::Activity::Current().Calls()) n.push_back(c.name);
    return n;
  }
  engine::Engine eng;
  PlatformZorvik* plat = nullptr;
  int32_t mPrevTarget = 0;
};

// The component's initialisation reports success at once and calls nothing on the
// activity; the SDK's own callback only confirms it.
TEST_F(PlatformTest, StartUpMakesOneKeptComponentThatIsInitialisedAtOnce) {
  ASSERT_NE(plat, nullptr);
  EXPECT_EQ(PlatformInterface::mPlat, plat);
  EXPECT_EQ(eng.Find("Platform")->GetComponent<PlatformInterface>(), plat);
  // A repeated initialisation must find the existing component and not add a second one to the
  // object.
  PlatformInterface::InitPlatformObject();
  EXPECT_EQ(eng.Find("Platform")->GetComponents<PlatformZorvik>().size(), 1u);
  EXPECT_TRUE(CallNames().empty());
  EXPECT_TRUE(PlatformInterface::bInited);
  Callback("OnInitCallBack", "OK");
  EXPECT_TRUE(PlatformInterface::bInited);
  EXPECT_EQ(PlatformInterface::PlatformName(), "zorvik_gh");
  EXPECT_EQ(PlatformInterface::OSName(), "Android");
}

TEST_F(PlatformTest, AnInitialisationFailureIsKeptWithItsMessage) {
  // The SDK's text is kept as it came, while the player sees one box with a fixed wording instead.
  Callback("OnInitFailCallBack", "no network");
  EXPECT_TRUE(PlatformInterface::bInitFailed);
  EXPECT_EQ(PlatformInterface::sInitFailMsg, "no network");
  ASSERT_EQ(LoginFeedback::lstMessageBoxes.size(), 1u);
  EXPECT_EQ(LoginFeedback::lstMessageBoxes[0], "Login: 登录组件无法连接网络，请开启网络连接后再试");
}

TEST_F(PlatformTest, TheLoginCallbackQueuesOneAccountCheckWithTheQueryInOrder) {
  // The space and slash are there to show the escaping: they must arrive as %20 and %2F.
  eng.app().deviceUniqueIdentifier = "dev id/1";
  PlatformInterface::sAccountHost = "http://127.0.0.1:9";
  // An unescaped & or = in the token would split the query, so "t&k=" has to become t%26k%3D. The
  // pid ends up as channel_code.
  Callback("OnLoginSuccessedCallBack", R"({"userId":"u 1","token":"t&k=","pid":"p9"})");
  EXPECT_TRUE(PlatformZorvik::IsLogin);
  EXPECT_EQ(plat->m_sLoginName, "u 1");
  ASSERT_EQ(WWWNotifier::lstReq.size(), 1u);
  EXPECT_EQ(WWWNotifier::lstReq[0]->sTag, "Auth");
  EXPECT_EQ(WWWNotifier::lstReq[0]->nRepeatOnError, 999);
  // The address is compared as a whole, so the order of the parameters and the spelling of their
  // names, "verison" included, are pinned.
  EXPECT_EQ(WWWNotifier::lstReq[0]->sURL,
            "http://127.0.0.1:9/v1/account/auth?verison=1.10.0&app_id=1001&platform=gh&channel=gh&user_id=u%201"
            "&token=t%26k%3D&device_id=dev%20id%2F1&device_type=Android&mode=dev&product_code=&channel_code=p9");
  WWWNotifier::lstReq.clear();
}

TEST_F(PlatformTest, AccountAnswers) {
  // A ticket of nullopt means that none may be returned. A refusal shows its code, an acceptance
  // without a usable ticket shows the busy text, and an answer whose code cannot be read shows
  // nothing.
  struct Case {
    const char* what;
    std::string body;
    std::optional<std::string> ticket;
    std::string hud;  // the last HUD error, or empty
  } cases[] = {
      {"accepted", R"({"code":0,"event":{"arg_str":"tk"}})", "tk", ""},
      {"code as text", R"({"code":"77"})", std::nullopt, "WWWGetAnyFail::77"},
      {"refused", R"({"code":5,"event":{"arg_str":"tk"}})", std::nullopt, "WWWGetAnyFail::5"},
      {"accepted without a ticket", R"({"code":0,"event":{"arg_str":""}})", std::nullopt, "服务器忙，请重新登录"},
      {"accepted without event", R"({"code":0,"event":null})", std::nullopt, "服务器忙，请重新登录"},
      {"not json", "<html>", std::nullopt, ""},
      {"no code", R"({"event":{"arg_str":"tk"}})", std::nullopt, ""},
      {"code not numeric", R"({"code":"x1"})", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    LoginFeedback::Clear();
    // Notices pile up and only the last is compared, so without clearing, a silent case would be
    // judged by the notice of the case before it.
    FeedbackProbe::ClearNotices();
    EXPECT_EQ(PlatformInterface::_ParseEvent(c.body), c.ticket) << c.what;
    auto shown = FeedbackProbe::Notices();
    EXPECT_EQ(shown.empty() ? "" : shown.back().sMsg, c.hud) << c.what;
  }
}

TEST_F(PlatformTest, TheTicketBecomesTheLoginParameterOfTheGameServerLogin) {
  // The spaces, including the one after the closing brace, belong to the expected text.
  EXPECT_EQ(PlatformZorvik::MakeLoginParam("ab"), "{ \"token\": \"ab\"} ");
  EXPECT_EQ(PlatformZorvik::MakeLoginParam("a\"b\\"), "{ \"token\": \"a\\\"b\\\\\"} ");
  // The static callback receives only the ticket yet its result is read from lm, so the manager
  // has to exist before the call. The name comes from the component's m_sLoginName.
  LoginMgr lm(nullptr);
  plat->m_sLoginName = "u1";
  PlatformInterface::OnCheckServerCallBack("tk");
  EXPECT_EQ(lm.sLoginName, "u1");
  EXPECT_EQ(lm.sLoginParam, "{ \"token\": \"tk\"} ");
}

TEST_F(PlatformTest, LogoutAndBackKey) {
  int back = 0, returned = 0;
  LoginMgr::OnKeyBack = [&] { ++back; };
  LoginMgr::OnReturnToLogin = [&] { ++returned; };
  for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Backspace}) {
    // Counting before each press proves that one key press makes exactly one Logout call.
    const size_t before = CallNames().size();
    eng.input().PressKey(key);
    eng.Step(0.02f);
    eng.input().ReleaseKey(key);
    ASSERT_EQ(CallNames().size(), before + 1) << int(key);
    EXPECT_EQ(CallNames().back(), "Logout") << int(key);
  }
  // Set by hand, since no login ran in this test; the callback has to clear it. "1" then leads to
  // OnKeyBack and "0" to OnReturnToLogin.
  PlatformZorvik::IsLogin = true;
  Callback("OnLogoutSuccessedCallBack", "1");
  EXPECT_EQ(back, 1);
  EXPECT_EQ(returned, 0);
  EXPECT_FALSE(PlatformZorvik::IsLogin);
  Callback("OnLogoutSuccessedCallBack", "0");
  EXPECT_EQ(returned, 1);
}

TEST_F(PlatformTest, RoleDataCarriesTwelveArgumentsInOrder) {
  PlatformZorvik::GetCurGateName = [] { return std::string("Gate A"); };
  PlatformInterface::SetRoleData("createRole", "42", "Hero", 3, 7, "unused", 100, 2, "guild");
  // The hook is static, so it is removed before the assertions, which could leave the test early.
  PlatformZorvik::GetCurGateName = nullptr;
  const auto& call = android::Activity::Current().Calls().back();
  ASSERT_EQ(call.name, "SetRoleData");
  ASSERT_EQ(call.args.size(), 12u);
  std::vector<std::string> texts;
  // std::get throws for an argument of another type, so this also checks that numbers are passed
  // as text. Of the inputs, "unused", 100 and "guild" do not appear in the expected list.
  for (const auto& a : call.args) texts.push_back(std::get<std::string>(a));
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "42", "Hero", "Gate A", "", "7", "2", "createRole", "0", "", "0", "0"}));
}

TEST_F(PlatformTest, CredentialsNeverReachTheLog) {
  // The capture has to be in place before the first callback, or lines logged earlier would go
  // unchecked.
  ConsoleCapture console;
  LoginMgr lm(nullptr);
  GameServerMgr::Instance().mCurGate = TestGate();
  Callback("OnLoginSuccessedCallBack", R"({"userId":"u1","token":"SECRET-TOKEN","pid":"p"})");
  // Cut off after the comma, so the payload cannot be parsed; the error path must not quote it in
  // the log either. The answer with trailing text below tries the same for the ticket.
  Callback("OnLoginSuccessedCallBack", R"({"userId":"u1","token":"SECRET-TOKEN",)");
  ASSERT_FALSE(WWWNotifier::lstReq.empty());
  PlatformInterface::_ParseEvent(R"({"code":0,"event":{"arg_str":"SECRET-TICKET"}} trailing)");
  PlatformInterface::OnCheckServerCallBack("SECRET-TICKET");
  GameServerMgr::Instance().mCurGate.reset();
  // With no captured lines the loop would pass without checking anything.
  ASSERT_FALSE(console.lines.empty());
  for (const auto& l : console.lines) {
    EXPECT_EQ(l.text.find("SECRET"), std::string::npos) << l.text;
  }
  WWWNotifier::lstReq.clear();
}

// Mutated callback payloads and account answers are dropped or read, never a crash.
TEST_F(PlatformTest, MutatedPayloadsAreHandledSafely) {
  const std::string login = R"({"userId":"u1","token":"t1","pid":"p1"})";
  const std::string answer = R"({"code":0,"event":{"arg_str":"tk"}})";
  // A fixed seed repeats the same edits on every run, so a failure can be reproduced.
  std::mt19937 rng(4242);
  // Mostly JSON punctuation, digits and the letters of null, which keeps many mutated texts close
  // to valid JSON.
  const std::string alphabet = "{}[]\":,0123456789abcnul -";
  auto mutate = [&](std::string s) {
    int edits = 1 + static_cast<int>(rng() % 5);
    // An erase can use up the text, and rng() % 0 is undefined, so the loop stops once it is
    // empty.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t pos = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[pos] = alphabet[rng() % alphabet.size()]; break;
        case 1: s.erase(pos, 1 + rng() % 3); break;
        default: s.insert(pos, 1, alphabet[rng() % alphabet.size()]); break;
      }
    }
    return s;
  };
  // Silences the log for the thousand rounds; TearDown restores the target.
  LogMgr::nLogOutType = LogMgr::LOGTARG_NONE;
  for (int i = 0; i < 1000; ++i) {
    // Called on the component directly, so no frame has to be stepped for each round.
    plat->OnSdkMessage("OnLoginSuccessedCallBack", mutate(login));
    auto t = PlatformInterface::_ParseEvent(mutate(answer));
    // Whatever the damage, a returned ticket must have text in it; an empty one counts as none.
    if (t) {
      EXPECT_FALSE(t->empty());
    }
  }
  WWWNotifier::lstReq.clear();
}

}  // namespace
