// The video component over the engine's video player: a missing clip ends at once, a clip
// prepares, plays into the form's render texture with its sound and loops until skipped or
// stopped, and the end reaches both the receiver object and the Lua node.
#include "ui/PlayVideo.h"

#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "script/ScriptMgr.h"
#include "ui/UIFixture.h"
#include "ui/UILuaNode.h"

namespace {

// Watcher is its own __index, so OnVideoEnd is found through the metatable of the object that new
// returns. Counts are kept on the class table, where LuaEnds can read them by path.
const char* kWatcher = R"(
  Watcher = { ends = 0, last = nil }
  Watcher.__index = Watcher
  function Watcher.new(node) return setmetatable({ mt = Watcher }, Watcher) end
  function Watcher:OnVideoEnd(pv) Watcher.ends = Watcher.ends + 1; Watcher.last = pv end
)";

// Counts the end messages the receiver object gets.
struct EndReceiver : engine::Component, widgets::MessageReceiver {
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
    if (name != "OnVideoEnd") return false;
    ++ends;
    // The sender is taken when the argument holds a component pointer. Otherwise from stays null.
    if (auto* const* c = std::get_if<engine::Component*>(&arg)) from = *c;
    return true;
  }
  int ends = 0;
  engine::Component* from = nullptr;
};

class PlayVideoTest : public UITest {
 protected:
  // The Lua class must be loaded before InitScriptObject names it, and the player component gets
  // its button, receivers and texture before a test calls OnShow. The registered clip lasts 0.5 s,
  // which the loop count below relies on.
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kWatcher));
    MakeView();
    eng->resources().RegisterVideoClip("Video/intro", std::make_shared<engine::VideoClip>(engine::VideoClip{"intro", 0.5f}));
    go = eng->CreateGameObject("Video", Anchor());
    skip = eng->CreateGameObject("Skip", go->transform());
    receiver = eng->CreateGameObject("Receiver", Anchor())->AddComponent<EndReceiver>();
    node = eng->CreateGameObject("Node", Anchor())->AddComponent<UILuaNode>();
    node->InitScriptObject("Watcher");
    pv = go->AddComponent<PlayVideo>();
    pv->btnExit = skip;
    pv->goEvent = receiver->gameObject();
    pv->nodeEvent = node;
    pv->sEvent = "OnVideoEnd";
    pv->texRenderTarget = engine::RenderTexture::Create(64, 64, 0);
  }
  void TearDown() override {
    ScriptMgr::Instance().ScriptDoString("Watcher = nil");
    UITest::TearDown();
  }
  static int64_t LuaEnds() { return ScriptMgr::Instance().GetByPath("Watcher.ends").ToInt64(); }
  static FunctionParamSet Params(const char* text) { return FunctionParamSet(text); }
  // Looks for a part of a line, so the text around the message does not matter.
  bool Logged(std::string_view s) const {
    for (const auto& l : logs)
      if (l.find(s) != std::string::npos) return true;
    return false;
  }

  engine::GameObject* go = nullptr;
  engine::GameObject* skip = nullptr;
  EndReceiver* receiver = nullptr;
  UILuaNode* node = nullptr;
  PlayVideo* pv = nullptr;
};

TEST_F(PlayVideoTest, AMissingClipEndsAtOnceAndNothingPlays) {
  pv->OnShow(Params("res=Video/none"));
  // Checked without running a frame: the end is reported inside OnShow, once to the receiver and
  // once to Lua.
  EXPECT_EQ(receiver->ends, 1);
  EXPECT_EQ(receiver->from, pv);
  EXPECT_EQ(LuaEnds(), 1);
  // The engine's player is added for a clip that was found, so a failed lookup leaves the object
  // without one.
  EXPECT_EQ(go->GetComponent<engine::VideoPlayer>(), nullptr);
  bool reported = false;
  for (const auto& e : errors) reported |= e.find("Video not found:Video/none") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(PlayVideoTest, AClipWithoutSkipLoopsUntilStoppedFromOutsideAndThenReportsItsEnd) {
  // The parameters are key=value pairs split by semicolons. NoFastForward=1 hides the skip button,
  // while the later test omits it and sees the button.
  pv->OnShow(Params("res=Video/intro;NoFastForward=1"));
  EXPECT_FALSE(skip->activeSelf());
  Frames(1);
  EXPECT_TRUE(Logged("Preparing Video"));
  // Preparing spans several frames, so the playing state is checked after these and not right
  // after the first.
  Frames(3);
  auto* vpl = go->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(vpl, nullptr);
  ASSERT_TRUE(vpl->isPrepared());
  EXPECT_TRUE(Logged("Playing Video"));
  EXPECT_TRUE(vpl->isPlaying());
  EXPECT_EQ(vpl->targetTexture, pv->texRenderTarget);
  EXPECT_EQ(vpl->renderMode, engine::VideoRenderMode::RenderTexture);
  auto* aus = go->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(vpl->audioTrackEnabled());
  EXPECT_EQ(vpl->targetAudioSource(), aus);
  Frames(20);  // two seconds: four times the clip
  EXPECT_TRUE(vpl->isPlaying());
  // Two seconds hold four lengths of the 0.5 s clip. At least three finished loops are asked for,
  // which leaves room for where in the clip the count began.
  EXPECT_GE(vpl->loopsDone(), 3);
  EXPECT_GT(vpl->framesDrawn(), 0);
  EXPECT_EQ(receiver->ends, 0);
  EXPECT_EQ(LuaEnds(), 0);
  // Stops the engine's player behind the component's back. The component notices in a later frame,
  // so the end is checked after two more.
  vpl->Stop();
  Frames(2);
  EXPECT_EQ(receiver->ends, 1);
  EXPECT_EQ(LuaEnds(), 1);
  EXPECT_EQ(eng->Find("Video"), nullptr);  // destroyed at the end
}

TEST_F(PlayVideoTest, SkippingEndsOnceAndPlayingAgainStartsFromPreparing) {
  // Keeps the object after the end. With the default it would be destroyed, as in the test above,
  // and could not play again.
  pv->bAutoDestroyOnEnd = false;
  pv->OnShow(Params("res=Video/intro"));
  EXPECT_TRUE(skip->activeSelf());
  Frames(4);
  // The skip reports the end within the message itself, so no frame is needed before the check.
  widgets::SendMessage(go, "OnBtnSkip");
  EXPECT_EQ(receiver->ends, 1);
  EXPECT_EQ(LuaEnds(), 1);
  EXPECT_TRUE(ScriptMgr::Instance().GetByPath("Watcher.last").IsObject());
  Frames(3);
  EXPECT_EQ(receiver->ends, 1);  // the routine ended with the skip
  auto* vpl = go->GetComponent<engine::VideoPlayer>();
  EXPECT_FALSE(vpl->isPlaying());
  pv->OnPlayAgain();
  Frames(1);
  // One frame in, the clip is still being prepared. After three more, the same player object is
  // playing again.
  EXPECT_FALSE(vpl->isPlaying());
  Frames(3);
  EXPECT_TRUE(vpl->isPlaying());
  EXPECT_NE(eng->Find("Video"), nullptr);
}

}  // namespace
