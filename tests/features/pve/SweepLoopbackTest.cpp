// The sweep in the running client against the test game server: the hub's sweep report form
// asks for one clear at a time (ticket clears first), each only after the previous clear's
// result; silence ends it with text 241, a refusal closes it; an accepted "Msg.AutoLevel.Res"
// changes nothing; the script senders' requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/PassLevel.pb.h"
#include "features/pve/AutoBattleStartParam.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int32_t kLevel = 102001;
constexpr int kGuiLayer = 5;
constexpr int32_t kRefused = 10990001;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

class SweepLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {241, 1075}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIBattleAutoProc",
                          {{"UIBattleAutoProc", R"({"name": "UIBattleAutoProc", "components": [{"type": "UIBattleAutoProcess"}]})"}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // Logged in as the hero, in the built town with its hub.
  UILobby* EnterTown() {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    ClearNotices();
    return Lobby::UI();
  }
  static UIBattleAutoProcess* Form() {
    UILobby* hub = Lobby::UI();
    return hub ? dynamic_cast<UIBattleAutoProcess*>(hub->mUIBattleAutoProc.Get()) : nullptr;
  }
  // The clear types asked for since the last call, after `n` frames.
  std::vector<int32_t> Asked(int n = 3) {
    Frames(n);
    std::vector<int32_t> types;
    for (const auto& r : RequestsOf<Msg::AutoLevel::Req>(Sync(), "Msg.AutoLevel.Req")) {
      EXPECT_EQ(r.scene_id(), kLevel);
      types.push_back(r.type());
    }
    return types;
  }
  void Result(int64_t goldStack) {
    Msg::PassLevel::Res res;
    res.set_status(10);
    Def::Item* gold = res.add_reward();
    gold->set_id(7);
    gold->set_idx(501001);
    gold->set_stack(int32_t(goldStack));
    Send("Msg.PassLevel.Res", res);
  }
  void Answer(int32_t code) {
    Msg::AutoLevel::Res res;
    res.set_code(code);
    Send("Msg.AutoLevel.Res", res);
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
};

// Both starts of a sweep: the hub's opener with the sweep panel's split (one ticket of three
// clears) and the bounty sweep of the script interface (currency only). Each clear is asked
// for alone and only after the previous one's result; an accepted answer in between moves
// nothing.
TEST_F(SweepLoopbackTest, EachClearIsAskedForOnlyAfterThePreviousClearsResult) {
  struct Case {
    const char* how;
    std::function<void()> start;
    std::vector<int32_t> types;
  };
  const Case cases[] = {
      {"hub opener, 1 ticket of 3",
       [] { Lobby::UI()->InvokeUIBattleAutoProc(AutoBattleStartParam{kLevel, 1, 2}); },
       {0, 1, 1}},
      {"bounty script of 2",
       [] {
         ScriptMgr::Instance().ScriptDoString("ScriptInterface.MainRoleScriptInterface.BountyPVEAutoLevel(" +
                                              std::to_string(kLevel) + ", 2)");
       },
       {1, 1}},
  };
  ASSERT_NE(EnterTown(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.start();
    UIBattleAutoProcess* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(UIBattleAutoProcess::Cur(), form) << "the shown form is the one the handlers tell";
    for (size_t i = 0; i < c.types.size(); ++i) {
      EXPECT_EQ(Asked(), std::vector<int32_t>{c.types[i]}) << "clear " << i + 1;
      Answer(0);
      EXPECT_TRUE(Asked(20).empty()) << "still waiting for clear " << i + 1;
      EXPECT_TRUE(form->IsRunning());
      EXPECT_EQ(form->nRows, int32_t(i));
      Result(100 * int64_t(i + 1));
    }
    EXPECT_TRUE(Asked(10).empty());
    EXPECT_EQ(form->nRows, int32_t(c.types.size()));
    EXPECT_FALSE(form->IsRunning());
    EXPECT_TRUE(Shown().empty()) << "an accepted answer shows nothing";
    EXPECT_TRUE(Logged("sweep: done, " + std::to_string(c.types.size()) + " clears reported"));
    Lobby::UI()->HideForm(form);
    Frames(5);
    EXPECT_EQ(UIBattleAutoProcess::Cur(), nullptr);
  }
}

// No result within the time-out: text 241, the report closes, nothing is asked again. A refusal
// of the second clear: its code with text 1075, the form closes with the first clear's row,
// no third request.
TEST_F(SweepLoopbackTest, SilenceOrARefusalEndsTheSweepWithoutAnotherRequest) {
  ASSERT_NE(EnterTown(), nullptr);
  Lobby::UI()->InvokeUIBattleAutoProc(AutoBattleStartParam{kLevel, 1, 2});
  UIBattleAutoProcess* form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Asked(), std::vector<int32_t>{0});
  Frames(200);  // 4 s of frames: fewer than 5 s of polls
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(UIBattleAutoProcess::Cur(), form);
  Frames(150);
  EXPECT_EQ(Shown(), std::vector<std::string>{"T241"});
  Frames(5);
  EXPECT_EQ(UIBattleAutoProcess::Cur(), nullptr) << "the report closes";
  EXPECT_TRUE(Logged("sweep: clear 1 unanswered after 0 clears; the report closes"));
  EXPECT_TRUE(Asked(50).empty());
  ClearNotices();

  Lobby::UI()->InvokeUIBattleAutoProc(AutoBattleStartParam{kLevel, 1, 2});
  ASSERT_EQ(Form(), form) << "the hub reuses its form";
  EXPECT_EQ(Asked(), std::vector<int32_t>{0});
  Result(100);
  EXPECT_EQ(Asked(), std::vector<int32_t>{1});
  Answer(kRefused);
  EXPECT_TRUE(Asked(10).empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"T1075:" + std::to_string(kRefused)});
  EXPECT_EQ(form->nRows, 1);
  EXPECT_EQ(UIBattleAutoProcess::Cur(), nullptr);
  EXPECT_TRUE(Asked(100).empty()) << "no third request";
  EXPECT_TRUE(Logged("sweep: clear 2 refused"));
}

// The town's script sender: one clear paid with currency, no form involved.
TEST_F(SweepLoopbackTest, TheTownsScriptSenderAsksForOneCurrencyClear) {
  ASSERT_NE(EnterTown(), nullptr);
  ScriptMgr::Instance().ScriptDoString("Lobby.DoAutoLevel(" + std::to_string(kLevel) + ")");
  EXPECT_EQ(Asked(), std::vector<int32_t>{1});
  EXPECT_EQ(UIBattleAutoProcess::Cur(), nullptr);
}

}  // namespace
}  // namespace clienttest
