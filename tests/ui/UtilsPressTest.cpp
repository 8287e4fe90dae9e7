// UI utilities (combat colours, sprite names, scroll-to-child, placing), the arc tween and
// the press widgets.
#include <gtest/gtest.h>

#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Spring.h"
#include "ui/TweenPositionPara.h"
#include "ui/UIFixture.h"
#include "ui/UIPressWidgets.h"
#include "ui/UIUtils.h"

namespace {

// Counts the messages it receives, by name.
class Ear : public engine::Component, public widgets::MessageReceiver {
 public:
  // Keeps arrival order and repeats, so a test can check both the sequence and how often a message
  // came.
  std::vector<std::string> heard;
  // Accepts every name, so an unexpected message shows up in the list too.
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
    heard.emplace_back(name);
    return true;
  }
};

using UtilsPressTest = UITest;

TEST_F(UtilsPressTest, CombatTextColourBands) {
  struct Case {
    int recommended, my, code;
    engine::Color colour;
  };
  // What counts is how far the recommended value lies above one's own. At or below it the code is
  // 1. An excess of 5% gives -1, 10% and 15% give -2, and 20% or more gives -3. The value 1100
  // against 1000 fixes the border: exactly a tenth already belongs to the worse band. With nothing
  // of one's own, even 10 is out of reach.
  const Case cases[] = {
      {1000, 1000, 1, UIUtils::COLOR_CAN_DO},   {900, 1000, 1, UIUtils::COLOR_CAN_DO},
      {1050, 1000, -1, UIUtils::COLOR_YELLOW},  {1100, 1000, -2, UIUtils::COLOR_ORANGE},  // exactly a tenth
      {1150, 1000, -2, UIUtils::COLOR_ORANGE},  {1200, 1000, -3, UIUtils::COLOR_CANT_DO},
      {5000, 1000, -3, UIUtils::COLOR_CANT_DO}, {10, 0, -3, UIUtils::COLOR_CANT_DO},
  };
  auto* txt = eng->CreateGameObject("Txt")->AddComponent<widgets::Label>();
  for (const Case& c : cases) {
    // A grey outside the expected colours, so that a colour left by the previous case cannot make
    // this one pass.
    txt->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(UIUtils::SetCombatTxtColor(txt, c.recommended, c.my), c.code) << c.recommended;
    EXPECT_EQ(txt->color(), c.colour) << c.recommended;
  }
  // Without a label the code is still worked out and returned; only the colouring is left out.
  EXPECT_EQ(UIUtils::SetCombatTxtColor(nullptr, 1200, 1000), -3);
}

TEST_F(UtilsPressTest, SpriteNamesAndFrames) {
  auto* pic = eng->CreateGameObject("Pic")->AddComponent<widgets::Sprite>();
  pic->SetSpriteName("keep");
  // A full name has exactly two parts, atlas and sprite, separated by "/" or ".". A missing
  // widget, an empty name, one part or three parts all return false and change nothing.
  EXPECT_FALSE(UIUtils::SetAtlasAndSprite(nullptr, "a/b"));
  EXPECT_FALSE(UIUtils::SetAtlasAndSprite(pic, ""));
  EXPECT_FALSE(UIUtils::SetAtlasAndSprite(pic, "a/b.c"));  // three parts: untouched
  EXPECT_FALSE(UIUtils::SetAtlasAndSprite(pic, "plain"));
  EXPECT_EQ(pic->spriteName(), "keep");
  EXPECT_FALSE(UIUtils::SetAtlasAndSprite(pic, "NoSuchAtlas.icon"));  // atlas cleared, name kept
  EXPECT_EQ(pic->atlas(), nullptr);
  EXPECT_EQ(pic->spriteName(), "keep");
  EXPECT_TRUE(UIUtils::SetAtlasAndSpriteSize(pic, 40, 30));
  EXPECT_EQ(pic->width(), 40);

  auto* frame = eng->CreateGameObject("Frame")->AddComponent<UIImageFrame>();
  frame->lstSprite = {"f0", "f1"};
  // Only 0 and 1 are valid here. The calls with 2 and -1 are ignored, so the frame from the valid
  // call stays.
  frame->SetSprite(1);
  frame->SetSprite(2);
  frame->SetSprite(-1);
  EXPECT_EQ(frame->spriteName(), "f1");
}

TEST_F(UtilsPressTest, ScrollToChildMovesTheLeastNeeded) {
  // The clip area is 300 wide around x = 0, so it ends at 150. "In" reaches from 90 to 110 and is
  // fully visible; "Out" reaches from 160 to 180.
  engine::GameObject* view = eng->Instantiate(Tmpl(R"({"name": "View", "components": [
      {"type": "widgets.Panel", "fields": {"clipping": 1, "clipSize": [300, 200]}}, {"type": "widgets.ScrollView"}],
    "children": [{"name": "In", "transform": {"position": [100, 0, 0]}, "components": [{"type": "widgets.Widget", "fields": {"width": 20, "height": 20}}]},
                 {"name": "Out", "transform": {"position": [170, 0, 0]}, "components": [{"type": "widgets.Widget", "fields": {"width": 20, "height": 20}}]}]})"));
  auto* sv = view->GetComponent<widgets::ScrollView>();
  auto child = [&](const char* n) { return view->transform()->Find(n)->gameObject()->GetComponent<widgets::Widget>(); };
  UIUtils::DraggablePanelShowChild(sv, child("In"));
  // Nothing needs to move, yet a spring is there to be read, with its target at 0.
  EXPECT_FLOAT_EQ(view->GetComponent<widgets::Spring>()->target().x, 0);
  UIUtils::DraggablePanelShowChild(sv, child("Out"));  // 30 beyond the right edge
  EXPECT_FLOAT_EQ(view->GetComponent<widgets::Spring>()->target().x, -30);
  EXPECT_FLOAT_EQ(view->GetComponent<widgets::Spring>()->target().y, 0);
  UIUtils::DraggablePanelShowChildWithAlign(sv, child("Out"), UIUtils::ALIGN_LEFT);
  // Aligning brings the child's left edge to the left edge of the view: 160 has to become -150, a
  // move of -310. The least move of -30 would not do here.
  EXPECT_FLOAT_EQ(view->GetComponent<widgets::Spring>()->target().x, -(170 + 150 - 10));
  UIUtils::DraggablePanelShowChild(nullptr, child("Out"));
}

TEST_F(UtilsPressTest, PlacingBesideAndAround) {
  engine::GameObject* root = eng->Instantiate(Tmpl(R"({"name": "R", "children": [
      {"name": "Dest", "transform": {"position": [0, 0, 0]}, "components": [{"type": "widgets.Widget", "fields": {"width": 100, "height": 40}}]},
      {"name": "Subj", "components": [{"type": "widgets.Widget", "fields": {"width": 20, "height": 10}}]},
      {"name": "Frame", "components": [{"type": "widgets.Widget", "fields": {"width": 4, "height": 4}}]}]})"));
  auto tr = [&](const char* n) { return root->transform()->Find(n); };
  struct Case {
    int dir;
    engine::Vector3 want;
  };
  // The offset is half of each size added up, so the edges touch. Sideways that is 50 + 10 = 60,
  // up or down 20 + 5 = 25. Directions 1 to 4 mean left, right, above and below.
  const Case cases[] = {{1, {-60, 0, 0}}, {2, {60, 0, 0}}, {3, {0, 25, 0}}, {4, {0, -25, 0}}};
  for (const Case& c : cases) {
    // The position is worked out anew from the destination each time. The previous case's place
    // therefore does not add to this one.
    UIUtils::AlignUI(tr("Subj"), tr("Subj"), tr("Dest"), c.dir);
    EXPECT_EQ(tr("Subj")->localPosition(), c.want) << c.dir;
  }
  auto* frame = tr("Frame")->gameObject()->GetComponent<widgets::Widget>();
  // The padding goes on both sides: 100 + 2 * 5 = 110 and 40 + 2 * 2.5 = 45. The frame's own size
  // of 4 has no part in the result.
  UIUtils::FitWidgetToContain(frame, tr("Dest"), 5, 2.5f);
  EXPECT_EQ(frame->width(), 110);
  EXPECT_EQ(frame->height(), 45);
}

TEST_F(UtilsPressTest, ArcTweenPassesAboveTheMidpoint) {
  engine::GameObject* go = eng->CreateGameObject("Fly");
  TweenPositionPara* t = UIUtils::BeginTweenPositionPara(go, 1, {100, 0, 0}, {0, 50, 0}, false);
  ASSERT_TRUE(t);
  // The base moves in a straight line while the height follows a parabola with its full 50 at the
  // middle. A quarter of the way along that is 4 * 0.25 * 0.75 * 50 = 37.5.
  EXPECT_EQ(t->At(0.5f), (engine::Vector3{50, 50, 0}));
  EXPECT_EQ(t->At(0.25f), (engine::Vector3{25, 37.5f, 0}));
  // 1.2 s, longer than the duration of 1 s, so the tween has ended and must rest exactly on its
  // target.
  Frames(12);
  EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{100, 0, 0}));
  TweenPositionPara::Begin(go, 0, {0, 0, 0}, {0, 9, 0});  // no duration: at the end at once
  // Checked without running a frame in between: a zero duration sets the end position inside Begin
  // itself.
  EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_FALSE(t->enabled());
}

TEST_F(UtilsPressTest, PressHoldReportsOncePerPress) {
  engine::GameObject* go = eng->CreateGameObject("Hold");
  auto* ear = go->AddComponent<Ear>();
  auto* h = go->AddComponent<UIPressHold>();
  // The messages go to the object that carries the ear, so the list below holds everything the
  // press widget sends.
  h->goEvent = go;
  h->sEvent = "OnHold";
  h->sEndEvent = "OnHoldEnd";
  h->OnPress(true);
  Frames(4);
  h->OnPress(false);  // released after 0.4 s: nothing
  EXPECT_TRUE(ear->heard.empty());
  h->OnPress(true);
  Frames(6);
  h->OnPress(false);
  // Holding on for several frames gives one "OnHold", not one per frame. The end message belongs
  // to a reported hold, which is why the short press above sent neither.
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"OnHold", "OnHoldEnd"}));
  // A hold of exactly the delay is not yet one.
  ear->heard.clear();
  h->OnPress(true);
  // Two halves add up to the delay without rounding, so this lands exactly on the border. The time
  // must be greater than the delay, and the further half below gets past it.
  Frames(2, h->fDelay / 2);
  EXPECT_TRUE(ear->heard.empty());
  Frames(1, h->fDelay / 2);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"OnHold"}));
}

TEST_F(UtilsPressTest, PresserSendsNothingOnTouchDownWithoutPressName) {
  engine::GameObject* go = eng->CreateGameObject("P");
  auto* ear = go->AddComponent<Ear>();
  auto* p = go->AddComponent<UIPresser>();
  p->goEvent = go;
  p->sReleaseEvent = "Up";
  p->OnPress(true);
  EXPECT_TRUE(ear->heard.empty());
  p->OnPress(false);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"Up"}));
  p->sPressEvent = "Down";
  p->OnPress(true);
  // Only the newest entry is compared, since the list still holds the "Up" of the first press.
  EXPECT_EQ(ear->heard.back(), "Down");
}

TEST_F(UtilsPressTest, PetLongPressQuickens) {
  engine::GameObject* go = eng->CreateGameObject("Pet");
  auto* ear = go->AddComponent<Ear>();
  auto* p = go->AddComponent<UIPetItemLongPress>();
  p->goEvent = go;
  p->sEvent = "Repeat";
  // The press stays down for the whole loop, so the repeats come from time passing alone.
  p->OnPress(true);
  std::vector<int> at;  // frame numbers (0.01 s each) of the repeats
  for (int f = 1; f <= 400; ++f) {
    // A list that grew during the step marks this frame as one with a repeat.
    size_t before = ear->heard.size();
    eng->Step(0.01f);
    if (ear->heard.size() > before) at.push_back(f);
  }
  // Each repeat shortens the next wait by 0.05 s until it reaches 0.1 s. These ten waits add up to
  // 2.8 s, well within the 4 s that are run.
  const float want[] = {0.5f, 0.45f, 0.40f, 0.35f, 0.30f, 0.25f, 0.20f, 0.15f, 0.1f, 0.1f};
  ASSERT_GE(at.size(), 10u);
  int prev = 0;
  for (size_t i = 0; i < 10; ++i) {
    // A repeat can only fall on a frame, so a wait may come out a frame longer than the delay. The
    // tolerance of one and a half frames allows for that.
    EXPECT_NEAR((at[i] - prev) * 0.01f, want[i], 0.015f) << i;
    prev = at[i];
  }
  p->OnPress(false);
  p->OnPress(true);  // no release binding ran: the short delay goes on
  size_t before = ear->heard.size();
  // 0.12 s is just over the shortest delay and gives one repeat. Had the new press gone back to
  // 0.5 s, there would be none.
  Frames(12, 0.01f);
  EXPECT_EQ(ear->heard.size(), before + 1);
  // This call, not OnPress(false), puts the delay back to its starting value.
  p->OnRelease();
  EXPECT_FLOAT_EQ(p->deltaDelay, 0.5f);

  // On the lines: a hold of exactly the delay repeats nothing yet; a delay of 0.1 stays 0.1.
  p->OnPress(true);
  before = ear->heard.size();
  // Steps of 0.25 s are exact in floating point, so two of them make precisely 0.5 s and test the
  // border itself. The third gets past it, and the delay drops to 0.45 s.
  eng->Step(0.25f);
  eng->Step(0.25f);
  EXPECT_EQ(ear->heard.size(), before);
  eng->Step(0.25f);
  EXPECT_EQ(ear->heard.size(), before + 1);
  EXPECT_FLOAT_EQ(p->deltaDelay, 0.45f);
  p->deltaDelay = 0.1f;
  p->OnPress(true);
  eng->Step(0.25f);
  // Counted from the size taken before the first of these steps, so this is the second repeat
  // since then. The delay is already at its lowest and is not shortened further.
  EXPECT_EQ(ear->heard.size(), before + 2);
  EXPECT_FLOAT_EQ(p->deltaDelay, 0.1f);
}

}  // namespace
