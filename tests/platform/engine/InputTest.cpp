/*
 * Injects touches and key presses between frames and checks what a component sees of them during
 * each one. Reader takes a copy in every Update, so the test can step five frames first and
 * compare afterwards. Index n in its lists is therefore the nth step, counted from zero.
 */
#include "EngineFixture.h"

namespace {

class Reader : public engine::Component {
 public:
  std::vector<std::vector<engine::Touch>> seen;
  std::vector<bool> back;

 protected:
  void Update() override {
    seen.push_back(engine().input().touches());
    back.push_back(engine().input().GetKeyDown(engine::KeyCode::Escape));
  }
};

class InputTest : public EngineTest {};

TEST_F(InputTest, InjectedTouchesAndKeysLastTheirFrame) {
  auto* r = eng->CreateGameObject("R")->AddComponent<Reader>();
  auto& in = eng->input();
  in.InjectTouch(0, {10, 10}, engine::TouchPhase::Began);
  in.PressKey(engine::KeyCode::Escape);
  eng->Step(0.1f);
  in.InjectTouch(0, {15, 10}, engine::TouchPhase::Moved);
  in.InjectTouch(1, {50, 50}, engine::TouchPhase::Began);
  eng->Step(0.1f);
  eng->Step(0.1f);
  in.InjectTouch(0, {15, 10}, engine::TouchPhase::Ended);
  in.InjectTouch(1, {50, 50}, engine::TouchPhase::Canceled);
  eng->Step(0.1f);
  eng->Step(0.1f);
  ASSERT_EQ(r->seen.size(), 5u);
  EXPECT_EQ(r->seen[0].at(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(r->seen[1].at(0).phase, engine::TouchPhase::Moved);
  // Finger 0 went from (10, 10) to (15, 10).
  EXPECT_EQ(r->seen[1].at(0).deltaPosition, (engine::Vector2{5, 0}));
  EXPECT_EQ(r->seen[1].size(), 2u);
  // Nothing was injected for this frame, so a finger still down turns Stationary.
  EXPECT_EQ(r->seen[2].at(0).phase, engine::TouchPhase::Stationary);
  EXPECT_EQ(r->seen[3].at(1).phase, engine::TouchPhase::Canceled);
  // Ended and canceled touches are reported for one frame, then dropped.
  EXPECT_TRUE(r->seen[4].empty());
  EXPECT_EQ(r->back, (std::vector<bool>{true, false, false, false, false}));
  // The key was never released: it still reads as held, though its down edge lasted one frame.
  EXPECT_TRUE(in.GetKey(engine::KeyCode::Escape));
  in.SetAxis("Horizontal", -0.5f);
  EXPECT_EQ(in.GetAxis("Horizontal"), -0.5f);
  // An axis that was never set reads zero.
  EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
}

}  // namespace
