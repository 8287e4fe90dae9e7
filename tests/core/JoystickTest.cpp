// The on-screen joystick as a touch listener of the scene input, on a 1280 x 720 screen: which
// touches take it, how its centre follows the finger in each mode, the dead zone, letting go
// to the right, and the touch it leaves to the listeners after it.
#include "core/Joystick5.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SceneInputStage.h"
#include "platform/engine/Engine.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// Counts what reaches the listener after the stick.
struct After : SceneInput::Listener {
  int presses = 0, drags = 0;
  void OnPress(int, Vector2, bool, bool&) override { ++presses; }
  void OnClick(int, Vector2, bool&) override {}
  void OnDrag(int, Vector2, Vector2, bool&) override { ++drags; }
  void OnDragEnd(int) override {}
};

struct Touch {
  int finger;
  Vector2 pos;  // screen pixels from the bottom left, as the engine delivers them
  TouchPhase phase;
};
struct Case {
  const char* name;
  int mode;  // the stored preference "FixJoystick"
  std::vector<std::vector<Touch>> frames;
  bool pressed;
  Vector2 dir;
  Vector2 center;  // from the top left
  int finger;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using inputtest::Began;
using inputtest::Ended;
using inputtest::Moved;
// The resting centre: 0.17 of the width, 0.76 of the height from the top.
constexpr Vector2 kRest{217.6f, 547.2f};

class JoystickTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    inputtest::StageSceneInput(eng);
  }
  void TearDown() override { SceneInput::Instance().RemoveAllListener(); }
  Joystick5* Make(int mode) {
    eng.prefs().SetInt("FixJoystick", mode);
    Joystick5* js = eng.CreateGameObject("JoyStick")->AddComponent<Joystick5>();
    SceneInput::Instance().AddListener(js);
    SceneInput::Instance().AddListener(&after);
    SceneInput::Instance().mCurJoystick = js;
    eng.Step(0.02f);  // its start: resting centre and mode
    return js;
  }
  void Play(const std::vector<std::vector<Touch>>& frames) {
    for (const auto& f : frames) {
      for (const Touch& t : f) eng.input().InjectTouch(t.finger, t.pos, t.phase);
      eng.Step(0.02f);
    }
  }
  engine::Engine eng;
  After after;
};

TEST_P(JoystickTest, EndsInTheStateItsTouchesGive) {
  const Case& c = GetParam();
  Joystick5* js = Make(c.mode);
  Play(c.frames);
  EXPECT_EQ(js->bIsPressed, c.pressed);
  EXPECT_NEAR(js->vCurPos.x, c.dir.x, 1e-4f);
  EXPECT_NEAR(js->vCurPos.y, c.dir.y, 1e-4f);
  EXPECT_NEAR(js->vCurCenter.x, c.center.x, 1e-3f);
  EXPECT_NEAR(js->vCurCenter.y, c.center.y, 1e-3f);
  EXPECT_EQ(js->nCurFingerID, c.finger);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, JoystickTest,
    ::testing::Values(
        Case{"a press right of 0.55 of the width never takes it",
             0, {{{0, {720, 100}, Began}}, {{0, {820, 100}, Moved}}}, false, {0, 0}, kRest, -1},
        Case{"a press in the top 30 percent never takes it",
             0, {{{0, {100, 510}, Began}}, {{0, {200, 510}, Moved}}}, false, {0, 0}, kRest, -1},
        Case{"a press alone takes the finger but drives nothing before its first drag",
             0, {{{0, {300, 300}, Began}}}, false, {0, 0}, {300, 420}, 0},
        Case{"in drag mode a finger 120 px away pulls the centre to 50 px behind it",
             0, {{{0, {300, 300}, Began}}, {{0, {420, 300}, Moved}}}, true, {1, 0}, {370, 420}, 0},
        Case{"up the screen is a direction with negative y",
             1, {{{0, {300, 300}, Began}}, {{0, {300, 340}, Moved}}}, true, {0, -1}, {300, 420}, 0},
        Case{"back within 5 px of the pulled centre gives no direction",
             0, {{{0, {300, 300}, Began}}, {{0, {420, 300}, Moved}}, {{0, {373, 300}, Moved}}}, true, {0, 0},
             {370, 420}, 0},
        Case{"in fix_pos the centre stays at rest and the direction follows the finger",
             2, {{{0, {300, 300}, Began}}, {{0, {217.6f, 300}, Moved}}}, true, {0, -1}, kRest, 0},
        Case{"in fix_pos the release lets go",
             2, {{{0, {300, 300}, Began}}, {{0, {400, 300}, Moved}}, {{0, {400, 300}, Ended}}}, false, {0, 0}, kRest,
             -1},
        Case{"past 0.7 of the width it lets go at once",
             0, {{{0, {300, 300}, Began}}, {{0, {420, 300}, Moved}}, {{0, {900, 300}, Moved}}}, false, {0, 0}, kRest,
             -1},
        Case{"a second finger is ignored while the first drives",
             0, {{{0, {300, 300}, Began}}, {{0, {420, 300}, Moved}}, {{1, {200, 200}, Began}},
                 {{1, {200, 300}, Moved}}}, true, {1, 0}, {370, 420}, 0},
        Case{"the owner's drag end lets go",
             0, {{{0, {300, 300}, Began}}, {{0, {420, 300}, Moved}}, {{0, {420, 300}, Ended}}}, false, {0, 0}, kRest,
             -1}));

TEST_F(JoystickTest, LeavesEveryTouchToTheListenersAfterItAndResetsWhenTurnedOff) {
  Joystick5* js = Make(0);
  Play({{{0, {300, 300}, Began}}, {{0, {420, 300}, Moved}}});
  EXPECT_EQ(after.presses, 1);
  EXPECT_EQ(after.drags, 1);
  ASSERT_TRUE(js->bIsPressed);
  js->SetJoystickEnable(false);
  EXPECT_FALSE(js->bIsPressed);
  EXPECT_EQ(js->vCurPos, Vector2());
  // Gone, it is no longer the current stick nor a listener.
  eng.DestroyImmediate(js->gameObject());
  EXPECT_EQ(SceneInput::Instance().mCurJoystick, nullptr);
  Play({{{0, {430, 300}, Moved}}});
  EXPECT_EQ(after.drags, 2);
}

}  // namespace
