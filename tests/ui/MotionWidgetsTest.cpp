// The ease-out mover (rate, margin, arrival message), the dotted path along three points and
// the parallax layers following a scroll view's clip offset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFixture.h"
#include "ui/UIMotionWidgets.h"

namespace {

// Records the arrival messages it receives.
class ArrivalCounter : public engine::Component, public widgets::MessageReceiver {
 public:
  int n = 0;
  engine::GameObject* from = nullptr;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
    // Refusing other names keeps n a count of arrivals alone.
    if (name != "OnArrive") return false;
    ++n;
    // Falls back to null when the argument is not a game object, so a message without its sender
    // shows up as a mismatch in the test.
    from = widgets::ArgOr<engine::GameObject*>(arg, nullptr);
    return true;
  }
};

class MotionWidgetsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Must run before Mover, whose template names this component by its registered string.
    eng->components().Register<ArrivalCounter>("ArrivalCounter");
  }
  // Builds a counter on the root and a mover on its child, starting at x and heading for the
  // origin. The fields text is spliced in after a comma, so it must hold at least one JSON field
  // and no leading comma. The counter member is pointed at the newest root each time.
  UISmoothMove* Mover(float x, const std::string& fields) {
    engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "Root", "components": [{"type": "ArrivalCounter"}],
      "children": [{"name": "Mover", "transform": {"position": [)" + std::to_string(x) + R"(, 0, 0]},
        "components": [{"type": "UISmoothMove", "fields": {"goEvent": {"ref": ""}, "sFinishMoveFunc": "OnArrive", )" +
                                                    fields + "}}]}]}"));
    counter = go->GetComponent<ArrivalCounter>();
    return go->transform()->Find("Mover")->gameObject()->GetComponent<UISmoothMove>();
  }
  ArrivalCounter* counter = nullptr;
};

TEST_F(MotionWidgetsTest, MoverEasesOutAtTheSameRateWhateverTheFrameRate) {
  struct Case {
    float dt;
    int frames;
  };
  // Each case covers the same 0.1 s in one, two or four steps, so the end position must agree.
  for (Case c : {Case{0.05f, 2}, Case{0.025f, 4}, Case{0.1f, 1}}) {
    SCOPED_TRACE(c.dt);
    UISmoothMove* m = Mover(80, R"("fEaseOutFactor": 10)");
    Frames(c.frames, c.dt);  // halves every 0.05 s: 80 → 20 after 0.1 s
    EXPECT_NEAR(m->transform()->localPosition().x, 20, 1e-3);
    // Dividing by one step's shrink factor gives the distance before that step: 40 for steps of
    // 0.05 s, about 28.3 for 0.025 s and 80 for the single step of 0.1 s.
    EXPECT_NEAR(m->fDistToDest, 20 / std::pow(0.5f, c.dt / 0.05f), 1e-3);  // measured before the last step
    EXPECT_TRUE(m->enabled());
    // Destroys the root with its counter, and the extra frame lets the destruction happen before
    // the next case builds its own.
    eng->Destroy(m->transform()->parent()->gameObject());
    Frames(1);
  }
}

TEST_F(MotionWidgetsTest, MoverArrivesOnceWithinItsMarginOrWhenTheStepOvershoots) {
  // Half a unit is inside the arrival margin, so the mover lands even with no ease.
  UISmoothMove* m = Mover(0.5f, R"("fEaseOutFactor": 0)");
  Frames(3);
  // Three frames give one message because arriving disables the mover.
  EXPECT_EQ(counter->n, 1);
  EXPECT_EQ(counter->from, m->gameObject());
  EXPECT_FALSE(m->enabled());
  EXPECT_FLOAT_EQ(m->transform()->localPosition().x, 0);

  // No ease: never moves, never arrives.
  m->transform()->SetLocalPosition({50, 0, 0});
  // The arrival switched the mover off, so it has to be enabled again before this part can show
  // anything.
  m->SetEnabled(true);
  Frames(20);
  EXPECT_FLOAT_EQ(m->transform()->localPosition().x, 50);
  EXPECT_EQ(counter->n, 1);

  // The speed cap holds a strong ease to 100 units per second.
  m->fEaseOutFactor = 19;
  m->fMaxSpeed = 100;
  // One step of 0.1 s at 100 units per second covers 10 units: 50 becomes 40.
  Frames(1, 0.1f);
  EXPECT_NEAR(m->transform()->localPosition().x, 40, 1e-3);

  // A destination set by BeginMove; TeleportToArrive lands at once.
  m->BeginMove({0, 10, 0});
  // No frame runs in between: the landing and the second arrival message both happen inside this
  // call.
  m->TeleportToArrive();
  EXPECT_EQ(m->transform()->localPosition(), engine::Vector3(0, 10, 0));
  EXPECT_EQ(counter->n, 2);
}

TEST_F(MotionWidgetsTest, DotPathSpacesDotsAlongTheCurveAndTurnsThemAlongIt) {
  auto path = [&](const std::string& fields) {
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Path",
      "components": [{"type": "UIDotPath", "fields": {"lstDot": {"ref": "Dots"}, )" + fields + R"(}}],
      "children": [{"name": "Dots", "components": [{"type": "UIList"}],
        "children": [{"name": "Dot", "components": [{"type": "UIListItem"}]}]}]})"));
    // Gives the new path a frame to lay out its dots before the caller counts them.
    Frames(1);
    return go->GetComponent<UIDotPath>();
  };
  UIDotPath* p = path(R"("vStart": [0, 0, 0], "vMiddle": [0, 100, 0], "vEnd": [0, 200, 0])");
  UIList* dots = p->lstDot.Get();
  ASSERT_EQ(dots->ActiveCount(), 3);
  // The dots lie between the end points and are symmetric about the middle point: 43.75 and 156.25
  // are both 56.25 away from 100. The ends at 0 and 200 carry no dot.
  const float want[] = {43.75f, 100, 156.25f};
  for (int k = 0; k < 3; ++k) {
    engine::Transform* tr = dots->GetByIndex(k)->transform();
    EXPECT_NEAR(tr->localPosition().y, want[k], 1e-3);
    EXPECT_NEAR(tr->localEulerAngles().z, 0, 1e-3);
    EXPECT_EQ(tr->localScale(), engine::Vector3(0.6f, 1.5f, 1));
  }

  // A diagonal path: each dot turned -45 degrees about z (315).
  p->vMiddle = {100, 100, 0};
  p->vEnd = {200, 200, 0};
  // The curve must be refreshed after its points change and before GenPath places dots on it. The
  // nCount change below leaves the curve alone, so GenPath is enough there.
  p->RefreshSpline();
  p->GenPath();
  EXPECT_NEAR(dots->GetByIndex(1)->transform()->localEulerAngles().z, 315, 1e-2);

  // Fewer than two dots: none shown.
  p->nCount = 1;
  p->GenPath();
  EXPECT_EQ(dots->ActiveCount(), 0);
}

TEST_F(MotionWidgetsTest, ParallaxLayersFollowTheClipOffsetUpToTheMaximum) {
  engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "View", "components": [
      {"type": "widgets.Panel", "fields": {"clipping": 1, "clipSize": [300, 200]}}, {"type": "widgets.ScrollView"},
      {"type": "ParallaxMove", "fields": {"fMaxPanelOffset": 4, "layers": [{"ref": "Far"}, {"ref": "Near"}],
        "offsets": [30, 60]}}],
    "children": [{"name": "Far", "transform": {"position": [5, 0, 3]}}, {"name": "Near"}]})"));
  Frames(1);
  auto* panel = go->GetComponent<widgets::Panel>();
  engine::Transform* far = go->transform()->Find("Far");
  struct Case {
    float clipY;
    float farY;
  };
  // Far moves by minus its offset of 30 times clipY / 4, with the ratio held between 0 and 1: 2
  // gives -15, 9 is cut to 4 and gives -30, and -3 gives 0. The expected x and z are 0 although
  // the layer starts at 5 and 3, as the whole position is overwritten.
  for (Case c : {Case{2, -15}, Case{9, -30}, Case{-3, 0}}) {
    panel->SetClipOffset({0, c.clipY});
    EXPECT_EQ(far->localPosition(), engine::Vector3(0, c.farY, 0)) << c.clipY;
  }
  // The last clip offset was negative, so the second layer is back at rest too.
  EXPECT_FLOAT_EQ(go->transform()->Find("Near")->localPosition().y, 0);
  EXPECT_EQ(go->GetComponent<ParallaxMove>()->nCount, 2);
}

}  // namespace
