// The wait overlay: shown with a text, hidden on request after the configured delay, and
// hiding itself 5 s after the last show, all on the virtual clock's game time.
#include "ui/UIWaitBlock.h"

#include "platform/widgets/Label.h"
#include "ui/UIFixture.h"

namespace {

class WaitBlockTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Resource("Prefab/GUI/UIWaitBlock", R"({"name": "Overlay",
      "components": [{"type": "UIWaitBlock", "fields": {"txtMsg": {"ref": "Text"}, "fRot1Speed": 90}}],
      "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]})");
    MakeView();
  }
  static bool Up() { return UIWaitBlock::goUI && UIWaitBlock::goUI->activeInHierarchy(); }
  static std::string Text() { return UIWaitBlock::goUI->GetComponent<UIWaitBlock>()->txtMsg->text(); }
};

TEST_F(WaitBlockTest, HidesItself5SecondsAfterTheLastShow) {
  UIWaitBlock::ShowUI("first");
  ASSERT_TRUE(Up());
  EXPECT_EQ(UIWaitBlock::goUI->name(), "UIWaitBlock");
  EXPECT_EQ(UIWaitBlock::goUI->transform()->parent(), Anchor("Anchor_Center_Up"));
  EXPECT_EQ(Text(), "first");
  Frames(8, 0.5f);  // 4 s
  UIWaitBlock::ShowUI("second");
  EXPECT_EQ(Text(), "second");
  Frames(9, 0.5f);  // 4.5 s after the second show
  EXPECT_TRUE(Up());
  Frames(1, 0.5f);
  EXPECT_FALSE(Up());
  // Shown again, the timer starts afresh.
  UIWaitBlock::ShowUI("third");
  Frames(9, 0.5f);
  EXPECT_TRUE(Up());
  Frames(1, 0.5f);
  EXPECT_FALSE(Up());
}

TEST_F(WaitBlockTest, HideRequests) {
  struct Case {
    float delay;
    float showAgainAfter;  // < 0: no second show
    int framesUp;          // 0.25 s frames the overlay stays up after the hide request
  };
  const Case cases[] = {
      {0, -1, 0},     // the next frame
      {1, -1, 3},     // after 1 s
      {1, 0.5f, 3},   // a show while the hide waits does not cancel it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    ClientSettings::fWaitBlockDelay = c.delay;
    UIWaitBlock::ShowUI("busy");
    UIWaitBlock::HideUI();
    int up = 0;
    for (int f = 1; f <= 8 && Up(); ++f) {
      if (c.showAgainAfter >= 0 && f == static_cast<int>(c.showAgainAfter / 0.25f)) {
        UIWaitBlock::ShowUI("new");
        EXPECT_EQ(Text(), "new");
      }
      Frames(1, 0.25f);
      if (Up()) ++up;
    }
    EXPECT_EQ(up, c.framesUp);
    EXPECT_FALSE(Up());
  }
  // Hidden already: nothing happens.
  UIWaitBlock::HideUI();
  Frames(1);
  EXPECT_FALSE(Up());
  EXPECT_TRUE(errors.empty());
}

TEST_F(WaitBlockTest, OneHideEndsAnyNumberOfShows) {
  for (int i = 0; i < 3; ++i) UIWaitBlock::ShowUI("x");
  UIWaitBlock::HideUI();
  Frames(1);
  EXPECT_FALSE(Up());
}

TEST_F(WaitBlockTest, TheOverlayLivesWithItsScene) {
  eng->scenes().RegisterScene("Empty", 3, [](engine::Engine&) {});
  UIWaitBlock::ShowUI("a");
  eng->scenes().LoadScene("Empty");
  Frames(1);
  EXPECT_FALSE(UIWaitBlock::goUI);
  // No anchor in this scene: nothing, and nothing kept for later.
  UIWaitBlock::ShowUI("b");
  EXPECT_FALSE(UIWaitBlock::goUI);
  MakeView();
  UIWaitBlock::ShowUI("c");
  ASSERT_TRUE(Up());
  EXPECT_EQ(Text(), "c");
}

}  // namespace
