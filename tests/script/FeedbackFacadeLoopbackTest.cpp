// The feedback and sound facades in the running client: Lua chunks reach the HUD texts, the
// wait overlay, the message box, the widget bounds and the public audio player.
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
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

// Forms go under the screen anchor their modal flag names; what cannot be found or loaded
// gives none and one error line naming the resource.
TEST_F(FeedbackFacadeLoopbackTest, FormsLoadUnderTheirAnchorOrSayWhyNot) {
  eng->resources().RegisterTemplate(
      "Prefab/GUI/Forms/UIProbe", engine::Template::FromJson(R"({"name": "Probe", "components": [{"type": "UIForm"}]})", nullptr));
  auto errorsNaming = [&](const std::string& what) {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(what) != std::string::npos;
    return n;
  };
  lua::LuaValue v;
  ASSERT_TRUE(Run("local f = UI.LoadForm('Prefab/GUI/Forms/UIProbe', 'ProbeA', true)"
                  " return f.gameObject.name .. '@' .. f.gameObject.transform.parent.gameObject.name", &v));
  EXPECT_EQ(v.ToString(), "ProbeA@Anchor_Center_Up");
  ASSERT_TRUE(Run("return UI.ShowForm('Prefab/GUI/Forms/UIProbe', 'ProbeB', false).gameObject.transform.parent.gameObject.name", &v));
  EXPECT_EQ(v.ToString(), "Anchor_Center");
  ASSERT_TRUE(Run("return tostring(UI.LoadRes('Prefab/GUI/Forms/UINone', 'X', nil)) .. tostring(UI.LoadRes('', 'X', nil))", &v));
  EXPECT_EQ(v.ToString(), "nilnil");
  EXPECT_EQ(errorsNaming("Form cant be shown"), 0);  // no parent: nothing to say

  struct Case {
    const char* chunk;
    const char* line;
  };
  const Case cases[] = {
      {"return tostring(UI.LoadForm('Prefab/GUI/Forms/UINone', 'N', false))", "Form cant be shown:Prefab/GUI/Forms/UINone"},
      {"return tostring(UI.LoadFromBundle('uinone', 'UINone', '', nil))", "Form cant be shown:UINone"},
      {"return tostring(UI.LoadFormFromBundle('', 'UINoBundle', '', false))", "Form cant be shown:UINoBundle"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.chunk, &v)) << c.chunk;
    EXPECT_EQ(v.ToString(), "nil") << c.chunk;
    EXPECT_EQ(errorsNaming(c.line), 1) << c.chunk;
  }
  // Without the modal anchor: none, and the line names the path.
  std::vector<engine::GameObject*> ups;  // the screen root's and the login view's
  while (engine::GameObject* up = eng->Find("Anchor_Center_Up")) {
    up->SetName("Elsewhere");
    ups.push_back(up);
  }
  ASSERT_FALSE(ups.empty());
  ASSERT_TRUE(Run("return tostring(UI.LoadForm('Prefab/GUI/Forms/UIProbe', 'ProbeC', true))", &v));
  EXPECT_EQ(v.ToString(), "nil");
  EXPECT_EQ(errorsNaming("Form Anchor not found:Prefab/GUI/Forms/UIProbe"), 1);
  EXPECT_EQ(eng->Find("ProbeC"), nullptr);
  for (engine::GameObject* up : ups) up->SetName("Anchor_Center_Up");
}

TEST_F(FeedbackFacadeLoopbackTest, TheSystemFacadeNamesTheActiveScene) {
  lua::LuaValue v;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return ScriptInterface.SystemScriptInterface.CurEngineScene", &v));
  EXPECT_FALSE(v.ToString().empty());
  EXPECT_EQ(v.ToString(), eng->scenes().GetActiveScene().name);
}

}  // namespace
}  // namespace clienttest
