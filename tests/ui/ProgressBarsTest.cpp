// Progress widgets: the disc sprite's rim, the round bar's marker, sweeps and settling, the
// two-part bar, the per-frame filler and the timed mixture animation with its turn notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "ui/UIFixture.h"
#include "ui/UIProgressBars.h"

namespace {

// Records the messages it receives, by name.
class Ear : public engine::Component, public widgets::MessageReceiver {
 public:
  // Borrowed from the test that owns the vector. It has to be set before a message arrives,
  // because ReceiveMessage writes through it without a null check.
  std::vector<std::string>* heard = nullptr;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
    // The tests' callbacks append to the same vector, so its order shows whether a callback ran
    // before or after the message.
    heard->emplace_back(name);
    return true;
  }
};

using ProgressBarsTest = UITest;

TEST_F(ProgressBarsTest, RoundSpriteRimFollowsTheRectangle) {
  auto* atlas = eng->CreateGameObject("Disc")->AddComponent<widgets::Atlas>();
  atlas->SetTexture("disc", 64, 64);
  atlas->SetSprites({{"ring", 0, 0, 64, 64}});
  engine::GameObject* root = eng->CreateGameObject("Root");
  root->AddComponent<widgets::Panel>();
  engine::GameObject* go = eng->CreateGameObject("Round");
  go->transform()->SetParent(root->transform());
  auto* pic = go->AddComponent<UIRoundSprite>();
  pic->SetDimensions(100, 50);
  Frames(1);
  EXPECT_EQ(pic->geometry().vertexCount(), 0);  // no atlas: nothing drawn

  pic->SetAtlas(atlas);
  pic->SetSpriteName("ring");
  Frames(1);
  const widgets::Geometry& g = pic->geometry();
  // Six quads of four vertices: three neighbouring rim points, then the centre. Adjacent quads
  // share a rim point, so twelve points close the disc.
  ASSERT_EQ(g.vertexCount(), 24);
  // Clockwise from the top in steps of 30 degrees, on an ellipse with half the widget's width and
  // height as radii. For 100 by 50, point 1 is (50 sin 30, 25 cos 30) = (25, 21.65).
  const engine::Vector2 rim[] = {{0, 25}, {25, 21.65f}, {43.3f, 12.5f}, {50, 0}, {43.3f, -12.5f}, {25, -21.65f},
                                 {0, -25}, {-25, -21.65f}, {-43.3f, -12.5f}, {-50, 0}, {-43.3f, 12.5f}, {-25, 21.65f}};
  for (int q = 0; q < 6; ++q) {
    for (int i = 0; i < 3; ++i) {
      // The last quad starts at point 10 and its third corner is index 12, which wraps to point 0.
      const engine::Vector2 want = rim[(2 * q + i) % 12];
      EXPECT_NEAR(g.verts[4 * q + i].x, want.x, 0.01f) << q << "/" << i;
      EXPECT_NEAR(g.verts[4 * q + i].y, want.y, 0.01f) << q << "/" << i;
    }
    EXPECT_EQ(g.verts[4 * q + 3], engine::Vector3(0, 0, 0));
    EXPECT_EQ(g.uvs[4 * q + 3], engine::Vector2(0.5f, 0.5f));
  }
  EXPECT_NEAR(g.uvs[0].y, 1, 1e-5f);  // the texture's top edge at rim point 0
}

TEST_F(ProgressBarsTest, RoundBarMarker) {
  // One value of the bar with the two end switches, and what the marker should then do. A hidden
  // marker's pos and rotZ are not compared.
  struct Case {
    float prog;
    bool atZero, atOne, shown;
    engine::Vector3 pos;
    float rotZ;
  };
  // The marker goes clockwise from the top by 360 degrees times the value, so 0.25 puts it at the
  // right, turned by 90. At 0 and 1 it needs its own switch, and -0.5 hides it even with the
  // switch for 1 on.
  const Case cases[] = {
      {0.25f, false, false, true, {40, 0, 0}, 90},   {0.5f, false, false, true, {0, -40, 0}, 180},
      {0, false, false, false, {}, 0},               {0, true, false, true, {0, 40, 0}, 0},
      {1, false, false, false, {}, 0},               {1, false, true, true, {0, 40, 0}, 0},
      {-0.5f, false, true, false, {}, 0},
  };
  engine::GameObject* go = eng->CreateGameObject("Bar");
  auto* fill = go->AddComponent<widgets::Sprite>();
  engine::GameObject* tip = eng->CreateGameObject("Tip");
  tip->transform()->SetParent(go->transform());
  auto* bar = go->AddComponent<UIRoundProgressBar>();
  bar->picProg = fill;
  bar->trTip = tip;
  bar->fTipOffsetR = 40;
  for (const Case& c : cases) {
    bar->bShowTipAtZero = c.atZero;
    bar->bShowTipAtOne = c.atOne;
    // Starts the marker in the opposite state, so the check passes only if Set really switches it.
    tip->SetActive(!c.shown);
    bar->Set(c.prog);
    EXPECT_FLOAT_EQ(fill->fillAmount(), std::clamp(c.prog, 0.0f, 1.0f)) << c.prog;
    EXPECT_EQ(tip->activeSelf(), c.shown) << c.prog;
    if (!c.shown) continue;
    engine::Vector3 p = tip->transform()->localPosition();
    EXPECT_NEAR(p.x, c.pos.x, 1e-3f) << c.prog;
    EXPECT_NEAR(p.y, c.pos.y, 1e-3f) << c.prog;
    // Compares angles modulo a full turn, so 359.999 against 0 counts as a difference of 0.001.
    EXPECT_NEAR(std::remainder(tip->transform()->eulerAngles().z - c.rotZ, 360.0f), 0, 1e-2f) << c.prog;
  }
  bar->trTip.Reset();
  bar->Set(0.5f);  // no marker: only the fill
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
}

TEST_F(ProgressBarsTest, ExtensionBarSweepsThenSettles) {
  engine::GameObject* go = eng->CreateGameObject("Ext");
  std::vector<std::string> heard;
  go->AddComponent<Ear>()->heard = &heard;
  auto* pb = go->AddComponent<widgets::ProgressBar>();
  pb->SetValue(0);
  auto* ext = go->AddComponent<UIExtensionProgressBar>();
  ext->pb = pb;
  ext->nRound = 2;
  ext->fDes = 0.3f;
  // Writes into the vector that the Ear on the same object fills, which lets the test check that
  // the callback comes before the message.
  ext->cbPBEnd = [&](UIExtensionProgressBar* w) {
    EXPECT_EQ(w, ext);
    heard.emplace_back("callback");
  };
  Frames(10, 0.05f);  // nine tenths, then full
  EXPECT_FLOAT_EQ(pb->value(), 1);
  EXPECT_TRUE(heard.empty());
  Frames(1, 0.05f);  // full shown for one step, then the restart: 0.55 s a sweep
  EXPECT_EQ(heard, (std::vector<std::string>{"callback", "OnProgressBarEnd"}));
  EXPECT_FLOAT_EQ(pb->value(), 0);
  Frames(10, 0.05f);
  EXPECT_EQ(heard.size(), 2u);
  Frames(1, 0.05f);
  EXPECT_EQ(heard.size(), 4u);
  // Each finished sweep used up one round. At 0 the sweeps stop and the bar heads for fDes
  // instead.
  EXPECT_EQ(ext->nRound, 0);
  Frames(20, 0.05f);  // settles in steps of 0.05, then holds, telling no one
  EXPECT_FLOAT_EQ(pb->value(), 0.3f);
  EXPECT_EQ(heard.size(), 4u);
  // Above the goal there is no stepping down: one frame takes 0.9 straight to 0.3.
  pb->SetValue(0.9f);
  Frames(1, 0.05f);
  EXPECT_FLOAT_EQ(pb->value(), 0.3f);

  ext->bIncrement = false;  // an emptying sweep
  // Emptying mirrors filling: 0.25 is used up within three frames, the empty bar stands for one
  // step, and the fourth frame restarts at full and sends the callback and the message once more.
  ext->nRound = 1;
  pb->SetValue(0.25f);
  Frames(3, 0.05f);
  EXPECT_NEAR(pb->value(), 0, 1e-5f);
  Frames(1, 0.05f);
  EXPECT_FLOAT_EQ(pb->value(), 1);
  EXPECT_EQ(heard.size(), 6u);
}

// Settling waits until its interval reaches the step, and a bar already at its goal holds it.
TEST_F(ProgressBarsTest, ExtensionBarSettlesOnTheFrameItsIntervalReachesTheStep) {
  engine::GameObject* go = eng->CreateGameObject("Ext");
  auto* pb = go->AddComponent<widgets::ProgressBar>();
  auto* ext = go->AddComponent<UIExtensionProgressBar>();
  ext->pb = pb;
  ext->fRef = 1;
  ext->fMinSpeed = 0;
  ext->fMaxSpeed = 1;  // a step of exactly one 0.25 s frame
  // Start value, goal, and the value expected after a single frame.
  struct Case {
    float from, des, after;
  };
  // Below the goal the bar climbs by one step of 0.05, at the goal it stays, and above it the bar
  // drops to the goal at once.
  for (const Case& c : {Case{0.25f, 0.75f, 0.3f}, Case{0.5f, 0.5f, 0.5f}, Case{0.75f, 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.from);
    pb->SetValue(c.from);
    ext->fDes = c.des;
    // Clears the time left from the previous case. The frame of 0.25 s then brings the interval
    // exactly to the step, a value that floats hold without rounding.
    ext->fInterval = 0;
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(pb->value(), c.after);
  }
}

TEST_F(ProgressBarsTest, ExpBarWidthsAndTip) {
  engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "Exp",
    "components": [{"type": "UIExpBar", "fields": {"picBar1": {"ref": "B1"}, "picBar2": {"ref": "B2"}, "trBarTip": {"ref": "Tip"}}}],
    "children": [{"name": "B1", "transform": {"position": [-100, 0, 0]}, "components": [{"type": "widgets.Sprite", "fields": {"width": 5}}]},
                 {"name": "B2", "components": [{"type": "widgets.Sprite", "fields": {"width": 3}}]},
                 {"name": "Tip", "transform": {"position": [0, 7, 1]}}]})"));
  ASSERT_TRUE(go);
  auto* exp = go->GetComponent<UIExpBar>();
  auto part = [&](const char* n) { return go->transform()->Find(n)->gameObject(); };
  struct Case {
    float v1, v2;
    int w1, w2;
  };
  // Values are clamped to 0..1 and scale the template's widths of 5 and 3: 0.5 gives 2.5 and 1.5,
  // both rounded to 2, and 0.7 gives 3.5, rounded to 4. The first case leaves the second bar at
  // width 0, so the later ones pass only if the full width is remembered rather than read back
  // from the sprite.
  const Case cases[] = {{1.5f, -1, 5, 0}, {0.5f, 0.5f, 2, 2}, {0.7f, 1, 4, 3}, {0, 0, 0, 0}};  // halves to even
  for (const Case& c : cases) {
    exp->SetValue(c.v1, c.v2);
    EXPECT_EQ(part("B1")->GetComponent<widgets::Sprite>()->width(), c.w1) << c.v1;
    EXPECT_EQ(part("B2")->GetComponent<widgets::Sprite>()->width(), c.w2) << c.v2;
    // The tip sits at the first bar's x plus its rounded width, -98 for a width of 2, and keeps
    // its own y and z.
    EXPECT_EQ(part("Tip")->transform()->localPosition(), engine::Vector3(-100.0f + c.w1, 7, 1)) << c.v1;
  }
}

TEST_F(ProgressBarsTest, ProgressAnimateWrapsOncePerFrameSteps) {
  engine::GameObject* go = eng->CreateGameObject("Anim");
  auto* pb = go->AddComponent<widgets::ProgressBar>();
  pb->SetValue(0);
  auto* a = go->AddComponent<UIProgressAnimate>();
  a->m_ProgressBar = pb;
  a->m_Start = 0.9f;
  a->m_End = 0.2f;
  // Each frame adds 0.07. From 0.9 the bar reaches 0.97, the next step would pass 1 and so
  // restarts at 0, and growth ends at the first value not below 0.2, which is 0.21.
  const float want[] = {0.97f, 0, 0.07f, 0.14f, 0.21f, 0.21f};
  for (float w : want) {
    Frames(1, 0.5f);  // per frame, whatever the frame time
    EXPECT_NEAR(pb->value(), w, 1e-5f);
  }
  // The wrap also clears the start, and from then on the end alone limits the growth.
  EXPECT_FLOAT_EQ(a->m_Start, 0);
  // Without a wrap the bar grows only while below its end: at the end it stays.
  pb->SetValue(0.5f);
  a->m_End = 0.5f;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(pb->value(), 0.5f);
}

TEST_F(ProgressBarsTest, MixtureControlTurnsAndEnd) {
  engine::GameObject* go = eng->CreateGameObject("Mix");
  std::vector<std::string> heard;
  go->AddComponent<Ear>()->heard = &heard;
  auto* pb = go->AddComponent<widgets::ProgressBar>();
  auto* txt = go->AddComponent<widgets::Label>();
  auto* m = go->AddComponent<UIMixtureControl>();
  m->pb = pb;
  m->txt = txt;
  std::vector<float> turnsAt;
  // Notes the elapsed play time of each turn notice. These calls are left out of heard, which
  // holds just the turn messages.
  m->cbPBRoundEnd = [&](UIMixtureControl* w) { turnsAt.push_back(w->fInterval); };
  m->cbPBEnd = [&](UIMixtureControl*) { heard.emplace_back("end"); };
  // The negative start counts as 0: at 0.9 s of 2 s the text below stands at 4.5 before
  // truncation, which is 0.45 of the way from 0 to 10.
  m->SetText("x{0}", -5, 10);
  EXPECT_EQ(txt->text(), "x0");
  // The range counts whole turns and the bar shows the fraction. Going from 0.5 to 2.5 in 2 s
  // passes 1 at 0.5 s and 2 at 1.5 s, hence two turn notices, and 2.5 leaves the bar at 0.5.
  m->SetProgressBar(0.5f, 2.5f);
  EXPECT_FLOAT_EQ(pb->value(), 0.5f);
  Frames(3);
  EXPECT_TRUE(heard.empty());  // idle until played
  m->Play(2);
  Frames(9);
  EXPECT_EQ(txt->text(), "x4");  // 4.5 truncated
  Frames(16);
  ASSERT_EQ(turnsAt.size(), 2u);
  // The tolerance is a little over one frame of 0.1 s, since a turn is noticed on a frame and not
  // at the exact moment.
  EXPECT_NEAR(turnsAt[0], 0.5f, 0.11f);
  EXPECT_NEAR(turnsAt[1], 1.5f, 0.11f);
  EXPECT_EQ(heard, (std::vector<std::string>{"OnProgressBarRoundEnd", "OnProgressBarRoundEnd", "end", "OnProgressBarEnd"}));
  EXPECT_FLOAT_EQ(pb->value(), 0.5f);
  EXPECT_EQ(txt->text(), "x10");

  turnsAt.clear();
  m->SetProgressBar(2.3f, 2.9f);
  m->Play(1);
  Frames(1);
  EXPECT_EQ(turnsAt.size(), 1u);  // turn 2 differs from the reset record at once
  Frames(20);
  EXPECT_EQ(turnsAt.size(), 1u);

  heard.clear();
  m->Play(0.5f);  // over on the frame whose time reaches the length
  Frames(1, 0.25f);
  // Counts the end entries alone, because this range lies in turn 2 and can add a turn message of
  // its own.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "end"), 0);
  Frames(1, 0.25f);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "end"), 1);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.back(), "OnProgressBarEnd");

  heard.clear();
  m->Play(0);  // no length: over on the first frame
  Frames(1);
  // The exact list also shows that a play without length sends no turn message, though its range
  // lies in turn 2.
  EXPECT_EQ(heard, (std::vector<std::string>{"end", "OnProgressBarEnd"}));
}

}  // namespace
