// The widgets as the running client reaches them: the status overlay shows the current game
// mode's line, and Lua finds the instant-message and notification tables, all through the
// process root's wiring.
#include "app/ClientFixture.h"
#include "ui/InstantMsgEventMgr.h"
#include "ui/UIGameStatus.h"
#include "platform/widgets/Label.h"

namespace {

class WidgetWiringTest : public clienttest::ClientTest {
 protected:
  void TearDown() override {
    InstantMsgEventMgr::s_Instance.reset();
    clienttest::ClientTest::TearDown();
  }
};

TEST_F(WidgetWiringTest, StatusOverlayShowsTheCurrentModesLine) {
  eng->resources().RegisterTemplate("Prefab/GUI/UIStatus", engine::Template::FromJson(R"({"name": "UIStatus",
    "components": [{"type": "UIGameStatus", "fields": {"txtFPS": {"ref": "Text"}}}],
    "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]})", nullptr));
  UIGameStatus::MakeSureUIExist();
  UIGameStatus* st = UIGameStatus::Cur();
  ASSERT_TRUE(st);
  Frames(60, 0.02f);
  EXPECT_EQ(st->txtFPS->text(), "");  // no mode yet
  Def::Role r;
  r.set_id(clienttest::kHero);
  client().mPlayerManager->SpawnMainRole(r);
  client().SetCurGameMode(GameMode::Create<Lobby>(SceneConfMgr::Instance().GetSceneConf(100), nullptr));
  Frames(60, 0.02f);
  EXPECT_EQ(st->txtFPS->text(), "Lobby");
}

TEST_F(WidgetWiringTest, LuaReachesTheMessageAndNotificationTables) {
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    InstantMsgEventMgr.AddEvent('mail', 'You have mail', '')
    SystemNotificationMgr.ClearAll())"));
  ASSERT_EQ(InstantMsgEventMgr::Instance().lstEvent.size(), 1u);
  EXPECT_EQ(InstantMsgEventMgr::Instance().lstEvent[0]->desc, "You have mail");
  EXPECT_TRUE(Logged("ClearAll Local Notif"));
}

}  // namespace
