// The driver's step rules on a bare engine: nothing steps while the wait overlay is up; the
// login and lobby modules fall back to idle outside their scenes; a tutorial form in the town
// is ended by its script before anything else happens there.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "features/quest/FunctionGuideStatus.h"
#include "features/unattended/AutoRunScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "script/ScriptMgr.h"
#include "support/EngineHarness.h"
#include "ui/UIWaitBlock.h"

namespace {

class AutoRunStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    for (auto [name, idx] : {std::pair{"Login", 1}, {"Lobby", 3}, {"PVE", 4}})
      h.eng->scenes().RegisterScene(name, idx, [](engine::Engine&) {});
    engine::GameObject* go = h.eng->CreateGameObject("AutoRun");
    driver = go->AddComponent<AutoRunScript>();
  }
  void TearDown() override {
    UIWaitBlock::goUI.Reset();
    FunctionGuideStatus::Instance().SetGoGuideForm(nullptr);
  }
  void Load(const char* scene) {
    h.eng->scenes().LoadScene(scene);
    h.Frames(2, 0.01f);
  }
  // How often the tutorial script was ended, and the guide type of the first end.
  static std::pair<int, int> Ended() {
    ScriptMgr::Instance().ScriptDoString("EndedN = #FuncGuide.ended; EndedT = FuncGuide.ended[1] or 0");
    auto n = ScriptMgr::Instance().GetByPath("EndedN"), t = ScriptMgr::Instance().GetByPath("EndedT");
    return {n == lua::LuaValue(1) ? 1 : (n == lua::LuaValue(0) ? 0 : -1), t == lua::LuaValue(7) ? 7 : -1};
  }
  AutoRunModule_Guide& Guide() { return *driver->Module<AutoRunModule_Guide>(); }
  EngineHarness h{"autorunstep"};
  AutoRunScript* driver = nullptr;
};

TEST_F(AutoRunStepTest, TheWaitOverlayHoldsEveryStepHoweverLongItStays) {
  Load("PVE");
  engine::GameObject* overlay = h.eng->CreateGameObject("UIWaitBlock");
  UIWaitBlock::goUI = overlay;
  h.Frames(300, 0.1f);  // half a minute
  EXPECT_EQ(Guide().state, AutoRunModule_Guide::GuideState::Idle);
  // Hidden: the guide module takes one step a second (idle, end of guide, automatic fight).
  overlay->SetActive(false);
  h.Frames(21, 0.1f);
  EXPECT_EQ(Guide().state, AutoRunModule_Guide::GuideState::AutoFight);
  // The frames with the overlay up added nothing to the next step's time either.
  EXPECT_LT(driver->fTimeEllapsSinceUpdate, AutoRunScript::INTERVAL);
}

TEST_F(AutoRunStepTest, LoginAndLobbyFallBackToIdleOutsideTheirScenes) {
  using Login = AutoRunModule_Login::eState;
  using Lobby = AutoRunModule_Lobby::eState;
  auto& login = *driver->Module<AutoRunModule_Login>();
  auto& lobby = *driver->Module<AutoRunModule_Lobby>();
  struct Case {
    const char* scene;
    bool loginIdle, lobbyIdle;
  } cases[] = {
      {"PVE", true, true},     // a fight resets both: back in the town a new round starts
      {"Lobby", true, false},  // the town keeps the lobby module's state
      {"Login", false, true},  // the login scene keeps the login module's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Load(c.scene);
    login.state = Login::rolesel;
    lobby.state = Lobby::succ;
    h.Frames(11, 0.1f);
    EXPECT_EQ(login.state == Login::idle, c.loginIdle);
    EXPECT_EQ(lobby.state == Lobby::idle, c.lobbyIdle);
  }
}

TEST_F(AutoRunStepTest, ATutorialFormInTheTownIsEndedByItsScriptFirst) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "FuncGuide = { cur = { guide_type = 7 }, ended = {} } "
      "FuncGuide.instance = { EndGuide = function(self, t) table.insert(FuncGuide.ended, t) end }"));
  Load("Lobby");
  engine::GameObject* form = h.eng->CreateGameObject("GuideForm");
  FunctionGuideStatus::Instance().SetGoGuideForm(form);
  auto& lobby = *driver->Module<AutoRunModule_Lobby>();
  lobby.state = AutoRunModule_Lobby::eState::idle;
  h.Frames(11, 0.1f);
  EXPECT_EQ(Ended(), (std::pair{1, 7}));
  EXPECT_EQ(lobby.state, AutoRunModule_Lobby::eState::idle) << "no quest step while the form is up";
  // Gone: the script is not run again.
  form->SetActive(false);
  h.Frames(11, 0.1f);
  EXPECT_EQ(Ended(), (std::pair{1, 7}));
}

}  // namespace
