// Scroll views: reset, drag, momentum, spring-back, drag forwarding; springs.
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetFixture.h"
#include "platform/engine/Template.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/TextureWidget.h"

using widgets::DragEffect;

namespace {

// A vertical view 200 x 100 over five rows 200 x 40 (content from y = 20 down to -180).
class ScrollViewTest : public WidgetFixture {
 protected:
  // The clip region is centred on the view's origin and spans y from 50 down to -50, while the
  // first row's top edge lies at 20. Lining the two up takes a move of 50 - 20 = 30, the start
  // position the tests below count from.
  ScrollViewTest() {
    engine::GameObject* go = Make("Scroll");
    clip = go->AddComponent<widgets::Panel>();
    clip->SetClipping(widgets::Clipping::Clip);
    clip->SetClipRegion({0, 0}, {200, 100});
    sv = go->AddComponent<widgets::ScrollView>();
    sv->SetMovement(widgets::Movement::Vertical);
    auto tex = std::make_shared<widgets::Texture>();
    tex->name = "row.png";
    for (int i = 0; i < 5; ++i) {
      std::string name = "Row" + std::to_string(i);
      auto* row = MakeWith<widgets::TextureWidget>(name.c_str(), go, {0, -40.0f * i, 0});
      row->SetMainTexture(tex);
      row->SetDimensions(200, 40);
      rows.push_back(row);
    }
    // Has to come after the loop: the position is worked out from the extent of the rows, which
    // must exist by then.
    sv->ResetPosition();
  }
  float Y() const { return sv->transform()->localPosition().y; }
  // Runs one frame ahead of each drag so that time passes between them and a velocity can be
  // measured. No frame follows the release, so on return the view still stands where the last drag
  // left it.
  void Fling(float perFrame, int drags) {
    widgets::Press(sv->gameObject(), true);
    for (int i = 0; i < drags; ++i) {
      Frames(1);
      widgets::Drag(sv->gameObject(), {0, perFrame});
    }
    widgets::Press(sv->gameObject(), false);
  }

  widgets::Panel* clip;
  widgets::ScrollView* sv;
  std::vector<widgets::Widget*> rows;
};

TEST_F(ScrollViewTest, ResetShowsTheTopAndDragAmountTheBottom) {
  EXPECT_FLOAT_EQ(Y(), 30);
  EXPECT_FLOAT_EQ(clip->clipOffset().y, -30);
  EXPECT_EQ(sv->bounds().max().y, 20);
  // At offset -30 the region covers y from 20 to -80 in the view. Row 2 (-60 to -100) overlaps it
  // and row 3 (-100 to -140) lies below it.
  Frames(1);
  EXPECT_TRUE(rows[0]->isVisible());
  EXPECT_TRUE(rows[2]->isVisible());
  EXPECT_FALSE(rows[3]->isVisible());
  // The far end puts the content's bottom, -180, on the region's bottom, -50, hence 130. The
  // region then covers -80 to -180, so row 0 drops out and row 4 comes in, here without a frame in
  // between.
  sv->SetDragAmount(0, 1);
  EXPECT_FLOAT_EQ(Y(), 130);
  EXPECT_FALSE(rows[0]->isVisible());
  EXPECT_TRUE(rows[4]->isVisible());
  sv->ResetPosition();
  EXPECT_FLOAT_EQ(Y(), 30);
}

TEST_F(ScrollViewTest, DragAndMomentumByDragEffect) {
  struct Case {
    DragEffect effect;
    float perFrame;
    int drags;
    float atRelease;  // view position when the finger lifts
    float finalMin, finalMax;
  };
  // Positions start at 30 and may rest between 30 and 130. Three drags of 40 reach 150, which is
  // cut to 130 unless the effect springs. Two drags of -20 go to 10, already outside, so the
  // second counts as -10 and ends at 0.
  const Case cases[] = {
      {DragEffect::None, 10, 3, 60, 60, 60},                   // no momentum
      {DragEffect::None, -10, 3, 30, 30, 30},                  // clamped at the top
      {DragEffect::Momentum, 40, 3, 130, 130, 130},            // clamped at the bottom, glide stopped
      {DragEffect::MomentumAndSpring, 40, 3, 150, 130, 130},   // over-dragged, springs back
      {DragEffect::MomentumAndSpring, -20, 2, 0, 30, 30},      // pulled down: second drag halved
      {DragEffect::MomentumAndSpring, 10, 3, 60, 61, 129.99f}, // glides on inside the bounds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    sv->ResetPosition();
    sv->SetDragEffect(c.effect);
    int stops = 0;
    sv->onStoppedMoving = [&] { ++stops; };
    Fling(c.perFrame, c.drags);
    EXPECT_NEAR(Y(), c.atRelease, 1e-3);
    // 150 frames of 0.02 s give glide and spring 3 s to come to rest. Exponential decay alone
    // would not reach zero, so the exact comparison with a zero vector below holds only if the
    // remainder is cut off.
    Frames(150);
    EXPECT_GE(Y(), c.finalMin - 1e-3f);
    EXPECT_LE(Y(), c.finalMax + 1e-3f);
    EXPECT_EQ(sv->currentMomentum(), engine::Vector3{});
    EXPECT_LE(stops, 1);
  }
}

TEST_F(ScrollViewTest, MomentumFollowsDragVelocity) {
  widgets::Press(sv->gameObject(), true);
  Frames(1);
  widgets::Drag(sv->gameObject(), {0, 10});  // 10 units in 0.02 s: 500 per second
  // A drag moves the momentum half way to the measured speed: from 0 to 250, then (250 + 500) / 2
  // = 375.
  EXPECT_FLOAT_EQ(sv->currentMomentum().y, 250);
  Frames(1);
  widgets::Drag(sv->gameObject(), {0, 10});
  EXPECT_FLOAT_EQ(sv->currentMomentum().y, 375);
  widgets::Press(sv->gameObject(), false);
  Frames(1);
  // The first glide step uses the momentum as it was at the release, 375 * 0.02 = 7.5 units; the
  // damping shows only in the value left for the next step.
  EXPECT_FLOAT_EQ(Y(), 50 + 375 * 0.02f);
  EXPECT_NEAR(sv->currentMomentum().y, 375 * std::exp(-9 * 0.02f), 1e-3);
  widgets::Press(sv->gameObject(), true);  // touching again stops the glide
  EXPECT_EQ(sv->currentMomentum(), engine::Vector3{});
}

// A listener that follows the glide sees the clip offset of each step, and nothing while the
// finger holds the view.
TEST_F(ScrollViewTest, EachGlideStepNoticesWithTheClipOffsetMoved) {
  std::vector<float> offsets;
  sv->onMomentumMove = [&] { offsets.push_back(clip->clipOffset().y); };
  widgets::Press(sv->gameObject(), true);
  Frames(1);
  widgets::Drag(sv->gameObject(), {0, 10});
  Frames(3);
  EXPECT_TRUE(offsets.empty()) << "no glide while pressed";
  widgets::Press(sv->gameObject(), false);
  Frames(150);
  ASSERT_GE(offsets.size(), 2u);
  // Content gliding up drives the clip offset down, so the values must fall strictly; an equal
  // pair would mean a notice without movement.
  for (size_t i = 1; i < offsets.size(); ++i) EXPECT_LT(offsets[i], offsets[i - 1]) << i;
  EXPECT_FLOAT_EQ(offsets.back(), clip->clipOffset().y);
  EXPECT_FLOAT_EQ(clip->clipOffset().y, -Y());
  const size_t steps = offsets.size();
  Frames(10);
  EXPECT_EQ(offsets.size(), steps) << "none once the view rests";
}

TEST_F(ScrollViewTest, DragNoticesAndForwarding) {
  int started = 0, finished = 0;
  sv->onDragStarted = [&] { ++started; };
  sv->onDragFinished = [&] { ++finished; };
  widgets::Press(sv->gameObject(), true);
  widgets::Press(sv->gameObject(), false);
  EXPECT_EQ(finished, 0);  // a tap is no drag

  auto* fwd = rows[1]->gameObject()->AddComponent<widgets::DragScrollView>();
  EXPECT_EQ(fwd->scrollView(), sv);
  Frames(1);
  widgets::Press(rows[1]->gameObject(), true);
  widgets::Drag(rows[1]->gameObject(), {0, 15});
  widgets::Drag(rows[1]->gameObject(), {5, 5});  // x is not a movement axis
  EXPECT_FLOAT_EQ(Y(), 50);
  EXPECT_FLOAT_EQ(sv->transform()->localPosition().x, 0);
  EXPECT_TRUE(sv->isDragging());
  widgets::Press(rows[1]->gameObject(), false);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(sv->isDragging());

  widgets::Drag(sv->gameObject(), {0, 15});  // not pressed: ignored
  EXPECT_FLOAT_EQ(Y(), 50);
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotDragWhenAsked) {
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "S", "components": [
      {"type": "widgets.Panel", "fields": {"clipping": 1, "clipSize": [200, 100]}},
      {"type": "widgets.ScrollView", "fields": {"movement": 1, "disableDragIfFits": true}}],
      "children": [{"name": "Row", "components": [
          {"type": "widgets.Widget", "fields": {"width": 200, "height": 40}}]}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  // The single row is 40 high in a region 100 high, so it fits; the fixture's 200 units of rows do
  // not.
  auto* small = eng.Instantiate(*t, ui->transform())->GetComponent<widgets::ScrollView>();
  EXPECT_FALSE(small->shouldMove());
  EXPECT_TRUE(sv->shouldMove());
  widgets::Press(small->gameObject(), true);
  widgets::Drag(small->gameObject(), {0, 30});
  EXPECT_EQ(small->transform()->localPosition().y, 0);
}

TEST_F(ScrollViewTest, SpringKeepsTheClippedAreaInPlace) {
  widgets::Spring* s = widgets::Spring::Begin(sv->gameObject(), {0, 80, 0}, 15);
  int done = 0;
  s->onFinished = [&] { ++done; };
  Frames(1);
  EXPECT_GT(Y(), 30);
  EXPECT_LT(Y(), 80);
  EXPECT_FLOAT_EQ(clip->clipOffset().y, -Y());  // the area stays on screen
  Frames(100);
  EXPECT_FLOAT_EQ(Y(), 80);
  EXPECT_FLOAT_EQ(clip->clipOffset().y, -80);
  // The spring switches itself off on arrival, and the finish notice comes once although frames go
  // on running after it.
  EXPECT_FALSE(s->enabled());
  EXPECT_EQ(done, 1);

  // A plain object just moves.
  engine::GameObject* plain = Make("Plain");
  widgets::Spring::Begin(plain, {10, 0, 0}, 50);
  Frames(30);
  EXPECT_EQ(plain->transform()->localPosition(), (engine::Vector3{10, 0, 0}));
}

}  // namespace

namespace {

// A vertical bar 100 px long beside the view of ScrollViewTest.
TEST_F(ScrollViewTest, ScrollBarFollowsTheViewAndMovesIt) {
  auto* bar = MakeWith<widgets::ScrollBar>("Bar");
  bar->SetVertical(true);
  sv->SetScrollBars(nullptr, bar);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value(), 0);
  EXPECT_FLOAT_EQ(bar->barSize(), 0.5f);  // 100 of 200 shown
  sv->SetDragAmount(0, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value(), 1);

  int finished = 0;
  bar->onDragFinished = [&] { ++finished; };
  widgets::Press(bar->gameObject(), true);
  widgets::Press(bar->gameObject(), false);
  EXPECT_EQ(finished, 0);  // no drag, no notice
  widgets::Press(bar->gameObject(), true);
  // The view shows half its content, so the handle fills 50 of the bar's 100 px and 50 remain
  // free. Dragging up by 25 takes 25 / 50 = 0.5 off the value 1.
  widgets::Drag(bar->gameObject(), {0, 25});  // up half the free track (50 px)
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FLOAT_EQ(Y(), 80);  // half way between the top (30) and the bottom (130)
  widgets::Press(bar->gameObject(), false);
  EXPECT_EQ(finished, 1);
  // Bar and view drive each other; further frames must not let one push the other off the value
  // both have settled on.
  Frames(2);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FLOAT_EQ(Y(), 80);
}

}  // namespace
