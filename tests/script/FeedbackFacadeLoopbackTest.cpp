// The feedback and sound facades in the running client: Lua chunks reach the HUD texts, the
// wait overlay, the message box, the widget bounds and the public audio player.
#include <string>

#include "../app/ClientFixture.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/UILuaBinding.h"

namespace clienttest {
namespace {

class FeedbackFacadeLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    MakeScreenRoot();
    LoginAsHero();
    ScriptMgr::Instance()._LoadTextAssets(
        {std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"})});
  }
  static bool Run(const std::string& chunk, lua::LuaValue* out = nullptr) {
    return ScriptMgr::Instance().ScriptDoString("local UI = ScriptInterface.UIScriptInterface\n" + chunk, out);
  }
};

TEST_F(FeedbackFacadeLoopbackTest, NoticesWaitAndBoxesShowWhatTheScriptSays) {
  ClearNotices();
  ASSERT_TRUE(Run("UI.ShowHUDMsgError('red alert') UI.ShowHUDMsg('plain')"));
  Frames(2);
  const auto notices = Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].sMsg, "red alert");
  EXPECT_EQ(notices[0].cl, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(notices[1].sMsg, "plain");

  ASSERT_TRUE(Run("UI.ShowWaitBlock('saving')"));
  Frames(1);
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "saving");
  ASSERT_TRUE(Run("UI.HideWaitBlock()"));
  Frames(1);
  EXPECT_FALSE(WaitShown());

  ASSERT_TRUE(Run("UI.ShowMessageBoxSimple('Title', 'Body')"));
  Frames(2);
  ASSERT_TRUE(BoxShown());
  ASSERT_NE(BoxMsg(), nullptr);
  EXPECT_EQ(BoxMsg()->title, "Title");
  EXPECT_EQ(BoxMsg()->txt, "Body");
}

// The bounds of a widget tree as the tutorial mask reads them: relative to another
// transform, zero when either is missing.
TEST_F(FeedbackFacadeLoopbackTest, WidgetExtendsAreRelativeAndZeroWithoutATransform) {
  engine::GameObject* frame = eng->CreateGameObject("Frame");
  engine::GameObject* button = eng->CreateGameObject("Button");
  button->transform()->SetParent(frame->transform(), false);
  button->transform()->SetLocalPosition({30, 40, 0});
  button->AddComponent<widgets::Sprite>()->SetDimensions(20, 10);
  lua::LuaState* ls = ScriptMgr::Instance().env();
  ls->SetGlobal("button", UILuaBinding::Obj(button->transform()));
  ls->SetGlobal("frame", UILuaBinding::Obj(frame->transform()));
  lua::LuaValue v;
  ASSERT_TRUE(Run("local x, y, w, h = UI.GetWidgetExtends(button, frame) return x .. ' ' .. y .. ' ' .. w .. ' ' .. h", &v));
  EXPECT_EQ(v.ToString(), "20.0 35.0 20.0 10.0");
  ASSERT_TRUE(Run("local x, y, w, h = UI.GetWidgetExtends(nil, frame) return x + y + w + h", &v));
  EXPECT_EQ(v.ToString(), "0");
  ls->SetGlobal("button", lua::LuaValue());
  ls->SetGlobal("frame", lua::LuaValue());
}

// Sounds go to the channel their name gives; without the player the calls do nothing.
TEST_F(FeedbackFacadeLoopbackTest, SoundsReachTheirChannelOnlyWithAPlayer) {
  const char* play = R"(
    local A = ScriptInterface.AudioInterface
    A.PlayUISound('click', 1) A.PlaySpeech('hello', 0.5) A.PlayMusic('town') A.SetMusicVolume(0.25)
  )";
  for (const char* file : {"Audio/click", "Audio/hello", "Audio/music/town"}) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = file;
    eng->resources().RegisterAudioClip(file, clip);
  }
  PubAudioPlayer* p = PubAudioPlayer::Cur();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(play));
  ASSERT_TRUE(p->AudioUI2.Get() && p->AudioSpeech.Get() && p->Music.Get());
  EXPECT_TRUE(p->AudioUI2->isPlaying());
  EXPECT_TRUE(p->AudioSpeech->isPlaying());
  EXPECT_FLOAT_EQ(p->AudioSpeech->volume, 0.5f);
  EXPECT_TRUE(p->IsPlayingMusic());
  EXPECT_FLOAT_EQ(p->Music->volume, 0.25f);
  EXPECT_FALSE(p->AudioUI1.Get() && p->AudioUI1->isPlaying());
  // Gone player: the same script runs and does nothing.
  eng->Destroy(p->gameObject());
  Frames(1);
  ASSERT_EQ(PubAudioPlayer::Cur(), nullptr);
  EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(play));
}

TEST_F(FeedbackFacadeLoopbackTest, TheSystemFacadeNamesTheActiveScene) {
  lua::LuaValue v;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return ScriptInterface.SystemScriptInterface.CurEngineScene", &v));
  EXPECT_FALSE(v.ToString().empty());
  EXPECT_EQ(v.ToString(), eng->scenes().GetActiveScene().name);
}

}  // namespace
}  // namespace clienttest
