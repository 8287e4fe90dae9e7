// The login state: the record of gates used last, the candidates, the login answers and
// the re-send of the login request on a time-out.
#include <gtest/gtest.h>

#include "data/GameLang.h"
#include "login/GameServerMgr.h"
#include "login/TestGate.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"

namespace {

// Each test calls LoginMgr directly with hand-built answers or events, then reads the outcome from
// its public fields, the preferences and the texts LoginFeedback collected. LoginFeedback and
// GameServerMgr are process-wide, so SetUp empties both; otherwise an earlier test's errors or
// current gate would alter the counts checked here.
class LoginMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginFeedback::Clear();
    GameServerMgr::Instance().Clear();
  }
  void TearDown() override { GameServerMgr::Instance().Clear(); }
  // Slot 1 holds the gate used last, slot 3 the oldest.
  std::vector<std::string> Record() {
    return {eng.prefs().GetString("recordUserLoginServer1"), eng.prefs().GetString("recordUserLoginServer2"),
            eng.prefs().GetString("recordUserLoginServer3")};
  }
  // Needs three entries, since r[0] to r[2] are read without a size check.
  void SetRecord(std::vector<std::string> r) {
    eng.prefs().SetString("recordUserLoginServer1", r[0]);
    eng.prefs().SetString("recordUserLoginServer2", r[1]);
    eng.prefs().SetString("recordUserLoginServer3", r[2]);
  }
  static Def::Role Role(int64_t id, const std::string& name) {
    Def::Role r;
    r.set_id(id);
    r.set_name(name);
    return r;
  }
  engine::Engine eng;
  NetworkManager net;
};

// The gate moves to the front and the others keep their order. With 5, 7, 9, the new gate 3 pushes
// 9 out, while the known gate 9 gives 9, 5, 7 without a duplicate.
TEST_F(LoginMgrTest, TheRecordOfGatesUsedLast) {
  struct Case {
    std::vector<std::string> before;
    int32_t gate;
    std::vector<std::string> after;
  } cases[] = {
      {{"5", "7", "9"}, 3, {"3", "5", "7"}},
      {{"5", "7", "9"}, 5, {"5", "7", "9"}},
      {{"", "", ""}, 4, {"4", "", ""}},
      {{"5", "7", "9"}, 7, {"7", "5", "9"}},
      {{"5", "7", "9"}, 9, {"9", "5", "7"}},
  };
  for (const Case& c : cases) {
    SetRecord(c.before);
    LoginMgr::AddGSToRecord(c.gate);
    EXPECT_EQ(Record(), c.after) << c.gate;
  }
}

TEST_F(LoginMgrTest, CandidatesReplaceTheListAndUpdateOnlyAMatchingEntry) {
  LoginMgr lm(nullptr);
  Msg::GetCandidates::Res res;
  *res.add_candidate() = Role(1, "A");
  *res.add_candidate() = Role(2, "B");
  res.set_last(2);
  lm.OnRecvCandidates(res);
  ASSERT_EQ(lm.lstRoles.size(), 2u);
  EXPECT_EQ(lm.lstRoles[0].name(), "A");
  EXPECT_EQ(lm.lLastRoleID, 2);
  // Id 3 matches no entry, so the list stays at two; id 2 below replaces the entry at index 1 in
  // place.
  lm.UpdateCandidate(Role(3, "C"));
  EXPECT_EQ(lm.lstRoles.size(), 2u);
  lm.UpdateCandidate(Role(2, "B2"));
  EXPECT_EQ(lm.lstRoles[1].name(), "B2");
}

TEST_F(LoginMgrTest, WithoutACurrentGateTheSdkLoginStopsWithAText) {
  LoginMgr lm(&net);
  // SetUp left no current gate, so the name is stored and one error is shown, but the network
  // state stays at none.
  lm.OnPlatformLoginSucc("u", "{}");
  EXPECT_EQ(lm.sLoginName, "u");
  EXPECT_EQ(LoginFeedback::lstErrors.size(), 1u);
  EXPECT_EQ(net.State(), NetworkManager::eNetworkMgrState::none);
}

TEST_F(LoginMgrTest, LoginAnswers) {
  GameServerMgr::Instance().mCurGate = TestGate();
  LoginMgr lm(&net);
  lm.sLoginName = "acct";
  struct Case {
    int32_t code;
    std::string wait;
  } cases[] = {{10020008, "账号因非法操作被封停，请联系客服"},
               {10022005, "服务器维护中..."},
               {10022006, "服务器尚未开启..."},
               {10200103, "角色已登录！！！"}};
  for (const Case& c : cases) {
    Msg::Login::Res res;
    res.set_code(c.code);
    lm.OnRecvLogin(res);
    EXPECT_EQ(LoginFeedback::sWaitText, c.wait) << c.code;
  }
  // With no code set, the answer counts as a success, and the server's user name replaces "acct".
  Msg::Login::Res ok;
  ok.set_user("server-user");
  lm.OnRecvLogin(ok);
  EXPECT_EQ(lm.sLoginName, "server-user");
  EXPECT_EQ(lm.sUserName, "server-user");
}

TEST_F(LoginMgrTest, EveryTimeOutAnswerResendsTheLoginAtOnceAndNothingFollowsLater) {
  GameServerMgr::Instance().mCurGate = TestGate();
  LoginMgr lm(&net);
  lm.LoginToGS();
  EXPECT_EQ(lm.nLoginSent, 1);
  Msg::Login::Res busy;
  busy.set_code(10020100);
  lm.OnRecvLogin(busy);
  EXPECT_EQ(lm.nLoginSent, 2);
  lm.OnRecvLogin(busy);  // a second answer right after the first
  EXPECT_EQ(lm.nLoginSent, 3);
  EXPECT_EQ(LoginFeedback::sWaitText, GameLang::GetText(1051));
  lm.OnRecvLogin(Msg::Login::Res());
  // Three seconds of engine time, enough for a re-send delayed by up to that long to raise the
  // count above 3.
  for (int i = 0; i < 30; ++i) eng.Step(0.1f);
  EXPECT_EQ(lm.nLoginSent, 3);
}

TEST_F(LoginMgrTest, LinkEvents) {
  LoginMgr lm(&net);
  bool reconnecting = false;
  LoginMgr::IsReconnecting = [&] { return reconnecting; };
  lm.bServerFull = true;
  lm.OnNetworkEvent(NetworkManager::NetworkEvent::disconnected);
  // The first event uses up bServerFull, so this one reports a different text.
  lm.OnNetworkEvent(NetworkManager::NetworkEvent::disconnected);
  ASSERT_EQ(LoginFeedback::lstErrors.size(), 2u);
  EXPECT_EQ(LoginFeedback::lstErrors[0], "服务器满");
  EXPECT_NE(LoginFeedback::lstErrors[1], "服务器满");
  // While reconnecting, a failed connection adds no error, so the count stays at two.
  reconnecting = true;
  lm.OnNetworkEvent(NetworkManager::NetworkEvent::connectFail);
  EXPECT_EQ(LoginFeedback::lstErrors.size(), 2u);
  // The static hook captures a local by reference and must not outlive this test.
  LoginMgr::IsReconnecting = nullptr;
}

}  // namespace
