// Widget rectangles and bounds, panels (draw calls, render queues, clipping, alpha),
// sprites and textures with the loader hooks, and widgets carried by templates.
#include <gtest/gtest.h>

#include <functional>

#include "WidgetFixture.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/WidgetBounds.h"

using engine::Vector3;
using widgets::Pivot;

namespace {

class WidgetTest : public WidgetFixture {
 protected:
  // The atlas is created at the top level, outside the UI object. "frame" starts 64 px from the
  // left and 32 px from the top of a 256 x 128 texture, figures the UV test relies on. The texture
  // name is what draw calls later report as their material.
  widgets::Atlas* MakeAtlas(const char* name, const char* texture) {
    auto* a = eng.CreateGameObject(name)->AddComponent<widgets::Atlas>();
    a->SetTexture(texture, 256, 128);
    a->SetSprites({{"icon", 0, 0, 64, 32}, {"frame", 64, 32, 32, 32}});
    return a;
  }
  // Every sprite made here shows "icon"; the tests vary atlas and depth, which decide how draw
  // calls are grouped.
  widgets::Sprite* MakeSprite(const char* name, widgets::Atlas* a, int depth, engine::GameObject* parent = nullptr) {
    auto* s = MakeWith<widgets::Sprite>(name, parent);
    s->SetAtlas(a);
    s->SetSpriteName("icon");
    s->SetDepth(depth);
    return s;
  }
};

TEST_F(WidgetTest, BoundsFollowPivotPositionAndScale) {
  struct Case {
    Pivot pivot;
    int w, h;
    Vector3 pos;
    float parentScale;
    Vector3 min, max;
  };
  // The pivot names the point of the rectangle that sits on the position, with y pointing up:
  // top-left at (10, 20) with 100 x 50 reaches right to 110 and down to -30. In the last case the
  // parent's scale of 2 doubles both the offset, 5 to 10, and the half size, 5 to 10, giving x
  // from 0 to 20.
  const Case cases[] = {
      {Pivot::Center, 100, 50, {0, 0, 0}, 1, {-50, -25, 0}, {50, 25, 0}},
      {Pivot::TopLeft, 100, 50, {10, 20, 0}, 1, {10, -30, 0}, {110, 20, 0}},
      {Pivot::BottomRight, 40, 40, {0, 0, 0}, 1, {-40, 0, 0}, {0, 40, 0}},
      {Pivot::Top, 20, 10, {0, 0, 0}, 1, {-10, -10, 0}, {10, 0, 0}},
      {Pivot::Center, 10, 10, {5, 0, 0}, 2, {0, -10, 0}, {20, 10, 0}},
  };
  for (const Case& c : cases) {
    engine::GameObject* holder = Make("Holder");
    holder->transform()->SetLocalScale({c.parentScale, c.parentScale, 1});
    widgets::Widget* w = Rect("W", c.w, c.h, c.pos, holder);
    w->SetPivot(c.pivot);
    widgets::Bounds b = widgets::RelativeWidgetBounds(ui->transform(), holder->transform());
    EXPECT_EQ(b.min(), c.min);
    EXPECT_EQ(b.max(), c.max);
    eng.DestroyImmediate(holder);
  }
}

TEST_F(WidgetTest, BoundsCountInactiveWidgetsOnlyWhenAsked) {
  engine::GameObject* holder = Make("Holder", nullptr, {100, 0, 0});
  Rect("A", 10, 10, {0, 0, 0}, holder);
  widgets::Widget* far = Rect("B", 10, 10, {50, 0, 0}, holder);
  far->gameObject()->SetActive(false);
  // "A" ends at 100 + 5 and the inactive "B" at 100 + 50 + 5; by default inactive widgets are left
  // out.
  EXPECT_EQ(widgets::RelativeWidgetBounds(ui->transform(), holder->transform()).max().x, 105);
  EXPECT_EQ(widgets::RelativeWidgetBounds(ui->transform(), holder->transform(), true).max().x, 155);
  EXPECT_EQ(widgets::WorldWidgetBounds(holder->transform()).center, (Vector3{100, 0, 0}));

  engine::GameObject* empty = Make("Empty", nullptr, {7, 8, 0});
  // Without a widget the bounds shrink to a point at the object's own position, not at the origin.
  widgets::Bounds none = widgets::RelativeWidgetBounds(ui->transform(), empty->transform());
  EXPECT_EQ(none.center, (Vector3{7, 8, 0}));
  EXPECT_EQ(none.size, Vector3{});
}

TEST_F(WidgetTest, DrawCallsGroupNeighboursOfOneMaterial) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  widgets::Atlas* b = MakeAtlas("Other", "other.png");
  widgets::Sprite* s1 = MakeSprite("S1", a, 1);
  MakeSprite("S2", a, 2);
  MakeSprite("S3", b, 3);
  MakeSprite("S4", a, 4);
  Rect("Invisible", 10, 10)->SetDepth(5);
  Frames(1);
  const auto& dcs = panel->drawCalls();
  // Neighbours in depth order share a call while the material stays the same. S4 uses the first
  // material again but cannot join S1 and S2, since S3 has to be drawn in between. The plain
  // widget has nothing to draw and adds no call.
  ASSERT_EQ(dcs.size(), 3u);
  EXPECT_EQ(dcs[0].material, "common.png");
  EXPECT_EQ(dcs[0].widgets.size(), 2u);
  EXPECT_EQ(dcs[0].depthStart, 1);
  EXPECT_EQ(dcs[0].depthEnd, 2);
  EXPECT_EQ(dcs[1].material, "other.png");
  EXPECT_EQ(dcs[2].vertexCount, 4);
  EXPECT_EQ(panel->LowestRenderQueue(), 3000);
  EXPECT_EQ(panel->HighestRenderQueue(), 3002);
  EXPECT_EQ(s1->drawCall(), &dcs[0]);

  // Moving S1 on top splits nothing new but reorders; the change shows after the pass.
  s1->SetDepth(10);
  EXPECT_TRUE(panel->isDirty());
  Frames(1);
  // The order is now S2, S3, S4, S1: the last two share a material, so the final call covers
  // depths 4 to 10. The plain widget at depth 5 lies between them and does not split it.
  EXPECT_EQ(panel->drawCalls().size(), 3u);
  EXPECT_EQ(panel->drawCalls().back().depthEnd, 10);
  EXPECT_EQ(panel->drawCalls().back().widgets.size(), 2u);
}

TEST_F(WidgetTest, RenderQueuesRunOnAcrossPanelsByDepth) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  widgets::Atlas* b = MakeAtlas("Other", "other.png");
  auto* top = MakeWith<widgets::Panel>("Top");
  top->SetDepth(5);
  auto* mid = MakeWith<widgets::Panel>("Mid");
  mid->SetDepth(2);
  auto* fixed = MakeWith<widgets::Panel>("Fixed");
  fixed->SetRenderQueue(widgets::RenderQueueMode::StartAt, 4000);
  auto* same = MakeWith<widgets::Panel>("Same");
  same->SetRenderQueue(widgets::RenderQueueMode::Explicit, 3500);
  auto* empty = MakeWith<widgets::Panel>("Empty");
  // Two materials give each of these panels two draw calls, so the way its queues are numbered
  // shows in the lowest and highest.
  for (auto* p : {top, mid, fixed, same}) {
    MakeSprite("A", a, 1, p->gameObject());
    MakeSprite("B", b, 2, p->gameObject());
  }
  MakeSprite("Root", a, 0);
  Frames(1);
  // Automatic panels share one running count in depth order: the root takes 3000 for its one call,
  // depth 2 takes 3001 and 3002, and depth 5 starts at 3003 although it was made before depth 2.
  // The panels with a set queue use up none of these numbers; StartAt counts on from its own value
  // and Explicit gives both calls the same one.
  EXPECT_EQ(panel->LowestRenderQueue(), 3000);  // depth 0, created first
  EXPECT_EQ(mid->LowestRenderQueue(), 3001);
  EXPECT_EQ(mid->HighestRenderQueue(), 3002);
  EXPECT_EQ(top->LowestRenderQueue(), 3003);
  EXPECT_EQ(fixed->LowestRenderQueue(), 4000);
  EXPECT_EQ(fixed->HighestRenderQueue(), 4001);
  EXPECT_EQ(same->LowestRenderQueue(), 3500);
  EXPECT_EQ(same->HighestRenderQueue(), 3500);
  EXPECT_EQ(empty->LowestRenderQueue(), -1);
  EXPECT_EQ(empty->HighestRenderQueue(), -1);
  EXPECT_EQ(panel->drawCalls()[0].widgets.size(), 1u);  // widgets of child panels are theirs
}

TEST_F(WidgetTest, ReparentedWidgetMovesToItsNewPanel) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  auto* other = MakeWith<widgets::Panel>("Other");
  widgets::Sprite* s = MakeSprite("S", a, 1);
  Frames(1);
  EXPECT_EQ(panel->drawCalls().size(), 1u);
  // Both panels have work to do: the old one must give up its call and the new one take it over,
  // or the sprite would be drawn twice or not at all.
  s->transform()->SetParent(other->transform());
  Frames(1);
  EXPECT_TRUE(panel->drawCalls().empty());
  ASSERT_EQ(other->drawCalls().size(), 1u);
  EXPECT_EQ(s->panel(), other);
  s->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_TRUE(other->drawCalls().empty());
  EXPECT_FALSE(s->isVisible());
}

// The frame pass keeps each widget's panel between frames; every way a nearer or the kept
// panel comes or goes must still move the widget's draw call.
TEST_F(WidgetTest, PanelsComingAndGoingMoveTheWidgetsDrawCall) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  engine::GameObject* group = Make("Group");
  widgets::Sprite* s = MakeSprite("S", a, 1, group);
  widgets::Panel* onGroup = nullptr;
  widgets::Panel* onSprite = nullptr;
  // The steps build on each other: a change starts from the tree the one before it left. The
  // expected panel is given as a function because onGroup and onSprite get their values only when
  // the change runs.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<widgets::Panel*()> drawnBy;
  } steps[] = {
      {"the root panel", [] {}, [&] { return panel; }},
      {"a panel added on the parent", [&] { onGroup = group->AddComponent<widgets::Panel>(); }, [&] { return onGroup; }},
      {"a panel added on the widget", [&] { onSprite = s->gameObject()->AddComponent<widgets::Panel>(); },
       [&] { return onSprite; }},
      {"the widget's panel destroyed", [&] { eng.Destroy(onSprite); }, [&] { return onGroup; }},
      {"the parent's panel destroyed at once", [&] { eng.DestroyImmediate(onGroup); }, [&] { return panel; }},
      {"a panel on a new parent", [&] {
         s->transform()->SetParent(MakeWith<widgets::Panel>("Other")->transform());
       }, [&] { return s->transform()->parent()->gameObject()->GetComponent<widgets::Panel>(); }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    Frames(2);  // a deferred destroy is done at the end of the first
    widgets::Panel* want = st.drawnBy();
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(want->drawCalls().size(), 1u);
    // Looking at the other panels too catches a draw call left behind in the panel the widget came
    // from.
    for (widgets::Panel* p : widgets::Toolkit::Panels(eng)) {
      if (p != want) {
        EXPECT_TRUE(p->drawCalls().empty());
      }
    }
    EXPECT_EQ(s->panel(), want);
  }
}

TEST_F(WidgetTest, RebuildAllDrawCallsWorksWithoutAFrame) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  widgets::Sprite* s = MakeSprite("S", a, 1);
  EXPECT_TRUE(panel->drawCalls().empty());
  // Grouping, queue numbering and geometry are all done inside this call, so the results can be
  // read before the next frame.
  panel->RebuildAllDrawCalls();
  ASSERT_EQ(panel->drawCalls().size(), 1u);
  EXPECT_EQ(panel->drawCalls()[0].renderQueue, 3000);
  EXPECT_TRUE(s->isVisible());
  // This empties the vertices right away, and the next frame has to refill them although no
  // property of the widget was changed.
  widgets::Toolkit::ReleaseCachedGeometry(eng);
  EXPECT_EQ(s->geometry().vertexCount(), 0);
  Frames(1);
  EXPECT_EQ(s->geometry().vertexCount(), 4);
}

TEST_F(WidgetTest, ClippingHidesWidgetsOutsideTheRegion) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  auto* clip = MakeWith<widgets::Panel>("Clip");
  clip->SetClipping(widgets::Clipping::Clip);
  clip->SetClipRegion({0, 0}, {100, 100});
  widgets::Sprite* in = MakeSprite("In", a, 1, clip->gameObject());
  in->SetDimensions(20, 20);
  widgets::Sprite* out = MakeSprite("Out", a, 1, clip->gameObject());
  out->SetDimensions(20, 20);
  out->transform()->SetLocalPosition({100, 0, 0});
  int moves = 0;
  clip->onClipMove = [&](widgets::Panel*) { ++moves; };
  Frames(1);
  EXPECT_TRUE(in->isVisible());
  EXPECT_FALSE(out->isVisible());
  ASSERT_EQ(clip->drawCalls().size(), 1u);
  EXPECT_TRUE(clip->drawCalls()[0].clipped);

  // The region moves to x from 10 to 110, which takes in "Out" at 90 to 110. The listener, the
  // draw call's region and the visibility follow at once, without a frame.
  clip->SetClipOffset({60, 0});
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(clip->finalClipRegion(), (engine::Rect{10, -50, 100, 100}));
  EXPECT_EQ(clip->drawCalls()[0].clipRegion, (engine::Rect{10, -50, 100, 100}));
  EXPECT_TRUE(out->isVisible());
  EXPECT_FALSE(in->isVisible());  // its right edge only touches the region's left edge
}

TEST_F(WidgetTest, PanelAreaCornersAndConstrainOffset) {
  auto* clip = MakeWith<widgets::Panel>("Clip", nullptr, {100, 50, 0});
  clip->SetClipping(widgets::Clipping::Clip);
  clip->SetClipRegion({0, 0}, {200, 100});
  // Corner 0 is the bottom left and corner 2 the top right. The region is centred on the panel, so
  // with the panel at (100, 50) it starts at world (0, 0).
  widgets::Corners c = clip->worldCorners();
  EXPECT_EQ(c[0], (Vector3{0, 0, 0}));
  EXPECT_EQ(c[2], (Vector3{200, 100, 0}));
  EXPECT_FLOAT_EQ(clip->width(), 200);

  struct Case {
    engine::Vector2 min, max;
    Vector3 offset;
  };
  // The rectangles are in the panel's local space, where the area runs from -100 to 100 and from
  // -50 to 50. The third sticks out by 20 on the right and by 20 at the top. One wider than the
  // area is moved only as far as it takes to close a gap: the last starts at -90 and shifts by
  // -10.
  const Case cases[] = {
      {{-50, -20}, {50, 20}, {0, 0, 0}},        // inside: stays
      {{-150, -20}, {-50, 20}, {50, 0, 0}},     // sticks out left: moved in
      {{60, 40}, {120, 70}, {-20, -20, 0}},     // out right and top
      {{-300, -20}, {300, 20}, {0, 0, 0}},      // wider than the area and covering it
      {{-90, -20}, {400, 20}, {-10, 0, 0}},     // wider, leaves a gap on the left
  };
  for (const Case& k : cases) EXPECT_EQ(clip->CalculateConstrainOffset(k.min, k.max), k.offset);

  // Without clipping the area is the screen as the camera sees it.
  EXPECT_EQ(panel->finalClipRegion(), (engine::Rect{-640, -360, 1280, 720}));
  // The camera's orthographic size of 360 is half the visible height, so 720 units, and the 1280 x
  // 720 screen makes that 1280 wide.
  EXPECT_FLOAT_EQ(panel->width(), 1280);
}

TEST_F(WidgetTest, ConstrainTargetMovesItInside) {
  engine::GameObject* popup = Make("Popup", nullptr, {600, 0, 0});
  Rect("Body", 100, 100, {}, popup);
  widgets::Bounds b = widgets::RelativeWidgetBounds(ui->transform(), popup->transform());
  // The body reaches 600 + 50 = 650, which is 10 past the screen edge at 640.
  EXPECT_TRUE(panel->ConstrainTargetToBounds(popup->transform(), b, true));
  EXPECT_EQ(popup->transform()->localPosition(), (Vector3{590, 0, 0}));
  // The bounds must be measured anew, as the old ones still describe the place before the move.
  // With nothing left to correct, the call returns false.
  b = widgets::RelativeWidgetBounds(ui->transform(), popup->transform());
  EXPECT_FALSE(panel->ConstrainTargetToBounds(popup->transform(), b, true));
}

TEST_F(WidgetTest, AlphaAndColourReachTheGeometry) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  widgets::Sprite* s = MakeSprite("S", a, 1);
  s->SetColor({1, 0.5f, 0, 0.5f});
  panel->SetAlpha(0.5f);
  // The widget's and the panel's alpha multiply, 0.5 * 0.5. The getter shows it at once, the
  // vertex colours after a frame.
  EXPECT_FLOAT_EQ(s->finalAlpha(), 0.25f);
  Frames(1);
  EXPECT_EQ(s->geometry().cols[0], (engine::Color{1, 0.5f, 0, 0.25f}));
  s->SetAlpha(0);
  Frames(1);
  EXPECT_FALSE(s->isVisible());
}

TEST_F(WidgetTest, SpriteGeometryFromAtlasAndFill) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  widgets::Sprite* s = MakeSprite("S", a, 1);
  s->SetSpriteName("frame");
  s->MakePixelPerfect();
  EXPECT_EQ(s->width(), 32);
  // The sprite's rectangle counts pixels from the top of the texture, the UV from the bottom: 1 -
  // (32 + 32) / 128 = 0.5. The rest is 64 / 256, 32 / 256 and 32 / 128.
  EXPECT_EQ(s->outerUV(), (engine::Rect{0.25f, 0.5f, 0.125f, 0.25f}));
  s->SetType(widgets::SpriteType::Filled);
  s->SetFillAmount(0.25f);
  Frames(1);
  ASSERT_EQ(s->geometry().vertexCount(), 4);
  // A fill of a quarter narrows the quad itself, 32 * 0.25 = 8, measured from vertex 0 to the
  // opposite corner, vertex 2.
  EXPECT_FLOAT_EQ(s->geometry().verts[2].x - s->geometry().verts[0].x, 8);
  s->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(s->fillAmount(), 1);
  // An unknown name leaves the sprite without vertices but is kept, and it also survives the loss
  // of the atlas.
  s->SetSpriteName("missing");
  Frames(1);
  EXPECT_EQ(s->geometry().vertexCount(), 0);
  s->SetAtlas(nullptr);
  EXPECT_EQ(s->atlas(), nullptr);
  EXPECT_EQ(s->spriteName(), "missing");
}

TEST_F(WidgetTest, LoaderHooksResolveNamesOnce) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  int atlasCalls = 0, texCalls = 0;
  widgets::Toolkit::SetAtlasLoader([&](std::string_view n) -> widgets::Atlas* {
    ++atlasCalls;
    return n == "Common" ? a : nullptr;
  });
  auto tex = std::make_shared<widgets::Texture>();
  tex->name = "bg";
  tex->width = 64;
  tex->height = 16;
  widgets::Toolkit::SetTextureLoader([&](std::string_view n) -> std::shared_ptr<widgets::Texture> {
    ++texCalls;
    return n == "bg" ? tex : nullptr;
  });
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "Form", "children": [
      {"name": "Icon", "components": [{"type": "widgets.Sprite",
          "fields": {"atlas": "Common", "spriteName": "icon", "width": 64, "height": 32, "depth": 3}}]},
      {"name": "Missing", "components": [{"type": "widgets.Sprite", "fields": {"atlas": "Nope"}}]},
      {"name": "Bg", "components": [{"type": "widgets.TextureWidget", "fields": {"texture": "bg"}}]}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* form = eng.Instantiate(*t, ui->transform());
  ASSERT_TRUE(form);
  auto* icon = form->transform()->Find("Icon")->gameObject()->GetComponent<widgets::Sprite>();
  auto* missing = form->transform()->Find("Missing")->gameObject()->GetComponent<widgets::Sprite>();
  auto* bg = form->transform()->Find("Bg")->gameObject()->GetComponent<widgets::TextureWidget>();
  Frames(2);
  EXPECT_EQ(icon->atlas(), a);
  EXPECT_EQ(missing->atlas(), nullptr);
  // One call for "Common" and one for "Nope": the second frame gave the failed name a chance to be
  // asked for again, and it was not.
  EXPECT_EQ(atlasCalls, 2);
  EXPECT_EQ(bg->mainTexture(), tex);
  EXPECT_EQ(texCalls, 1);
  bg->MakePixelPerfect();
  EXPECT_EQ(bg->width(), 64);
  EXPECT_EQ(icon->depth(), 3);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_TRUE(bg->isVisible());
}

TEST_F(WidgetTest, TemplatesCarryToolkitFields) {
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "Box", "components": [
      {"type": "widgets.Panel", "fields": {"depth": 4, "clipping": 1, "clipSize": [50, 40], "alpha": 0.5}},
      {"type": "widgets.Label", "fields": {"text": "[ff0000]Hi[-]", "fontSize": 10, "overflow": 2,
          "pivot": 0, "color": [0, 1, 0]}},
      {"type": "widgets.BoxCollider", "fields": {"size": [30, 20, 0]}}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* go = eng.Instantiate(*t, ui->transform());
  ASSERT_TRUE(go);
  auto* p = go->GetComponent<widgets::Panel>();
  auto* l = go->GetComponent<widgets::Label>();
  EXPECT_EQ(p->depth(), 4);
  EXPECT_EQ(p->clipping(), widgets::Clipping::Clip);
  EXPECT_EQ(p->clipSize(), (engine::Vector2{50, 40}));
  EXPECT_EQ(l->processedText(), "Hi");
  // The markup is left out of the size: two characters at half of font size 10 make 10.
  EXPECT_EQ(l->width(), 10);
  EXPECT_EQ(l->pivot(), Pivot::TopLeft);
  // Three colour components in the template leave alpha at 1.
  EXPECT_EQ(l->color(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(go->GetComponent<widgets::BoxCollider>()->size(), (Vector3{30, 20, 0}));

  auto bad = engine::Template::FromJson(R"({"name": "Bad", "components": [
      {"type": "widgets.Label", "fields": {"nope": 1}}]})",
                                        &err);
  // An unknown field is no parse error; it comes to light when the template is instantiated, and
  // the whole object is then refused with a null result.
  ASSERT_TRUE(bad);
  EXPECT_EQ(eng.Instantiate(*bad), nullptr);
}

TEST_F(WidgetTest, AutoResizedColliderFollowsTheWidget) {
  widgets::Widget* w = Rect("Button", 10, 10);
  auto* box = w->gameObject()->AddComponent<widgets::BoxCollider>();
  w->SetAutoResizeBoxCollider(true);
  w->SetPivot(Pivot::Left);
  w->SetDimensions(80, 30);
  // With the pivot on the left edge the rectangle runs from 0 to 80, so the box is centred at 40.
  // It follows the setters without a frame.
  EXPECT_EQ(box->center(), (Vector3{40, 0, 0}));
  EXPECT_EQ(box->size(), (Vector3{80, 30, 0}));

  engine::GameObject* group = Make("Group");
  auto* gbox = group->AddComponent<widgets::BoxCollider>();
  Rect("A", 20, 20, {-20, 0, 0}, group);
  Rect("B", 20, 20, {30, 10, 0}, group);
  // Together the two widgets span x from -30 to 40 and y from -10 to 20, hence 70 x 30 around (5,
  // 5).
  widgets::UpdateWidgetCollider(group, false);
  EXPECT_EQ(gbox->center(), (Vector3{5, 5, 0}));
  EXPECT_EQ(gbox->size(), (Vector3{70, 30, 0}));
}

// Idle frames skip the membership walk; whatever changes after them must still be drawn.
TEST_F(WidgetTest, AChangeAfterIdleFramesIsDrawn) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  widgets::Sprite* s = MakeSprite("S", a, 1);
  widgets::Sprite* second = nullptr;
  auto* other = MakeWith<widgets::Panel>("Other");
  // The steps run in order on the same scene, so later rows lean on earlier ones: after the move
  // to the other panel the root draws nothing, and the second widget alone fills it until it is
  // destroyed.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<bool()> drawn;
  } steps[] = {
      {"nothing", [] {}, [&] { return panel->drawCalls().size() == 1u && s->isVisible(); }},
      {"a colour", [&] { s->SetColor({1, 0, 0, 1}); },
       [&] { return s->geometry().cols[0] == (engine::Color{1, 0, 0, 1}); }},
      {"switched off", [&] { s->gameObject()->SetActive(false); }, [&] { return panel->drawCalls().empty(); }},
      {"switched on", [&] { s->gameObject()->SetActive(true); }, [&] { return panel->drawCalls().size() == 1u; }},
      {"disabled", [&] { s->SetEnabled(false); }, [&] { return panel->drawCalls().empty(); }},
      {"enabled", [&] { s->SetEnabled(true); }, [&] { return panel->drawCalls().size() == 1u; }},
      {"moved to another panel", [&] { s->transform()->SetParent(other->transform()); },
       [&] { return panel->drawCalls().empty() && other->drawCalls().size() == 1u; }},
      {"a second widget", [&] { second = MakeSprite("T", a, 1); }, [&] { return panel->drawCalls().size() == 1u; }},
      {"the second destroyed", [&] { eng.DestroyImmediate(second->gameObject()); },
       [&] { return panel->drawCalls().empty(); }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    // Three frames without a change let the pass go idle; the single frame after the change must
    // then be enough to draw it.
    Frames(3);
    st.change();
    Frames(1);
    EXPECT_TRUE(st.drawn());
  }
}

// A frame where only widgets were marked fills just those, each of them, wherever it is drawn.
TEST_F(WidgetTest, EveryWidgetMarkedAfterIdleFramesIsFilled) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  auto* other = MakeWith<widgets::Panel>("Other");
  widgets::Sprite* s = MakeSprite("S", a, 1);
  widgets::Sprite* t = MakeSprite("T", a, 1, other->gameObject());
  widgets::Sprite* off = MakeSprite("Off", a, 2);
  off->gameObject()->SetActive(false);
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  // The empty check is needed because geometry that was released or not yet filled has no colour
  // to index.
  auto colour = [](widgets::Sprite* w) { return w->geometry().cols.empty() ? engine::Color{} : w->geometry().cols[0]; };
  // A colour set on an inactive widget must be kept and filled once the widget is switched on. The
  // last step marks and destroys a widget in one go, so the next pass meets a mark whose widget is
  // gone.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<bool()> filled;
  } steps[] = {
      {"two widgets of two panels", [&] { s->SetColor(red), t->SetColor(green); },
       [&] { return colour(s) == red && colour(t) == green; }},
      {"one widget twice", [&] { s->SetColor(blue), s->SetColor(green); }, [&] { return colour(s) == green; }},
      {"an inactive widget", [&] { off->SetColor(blue); }, [&] { return colour(off) != blue; }},
      {"that widget switched on", [&] { off->gameObject()->SetActive(true); }, [&] { return colour(off) == blue; }},
      {"all geometry released", [&] { widgets::Toolkit::ReleaseCachedGeometry(eng); },
       [&] { return colour(s) == green && colour(t) == green && colour(off) == blue; }},
      {"a panel's rebuild", [&] { other->RebuildAllDrawCalls(); }, [&] { return other->drawCalls().size() == 1u; }},
      {"a marked widget destroyed", [&] { t->SetColor(red), eng.DestroyImmediate(t->gameObject()); },
       [&] { return other->drawCalls().empty(); }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    Frames(3);
    st.change();
    Frames(1);
    EXPECT_TRUE(st.filled());
  }
}

// Idle frames skip the whole pass; a panel's new depth or queue after them still numbers the queues.
TEST_F(WidgetTest, AQueueChangeAfterIdleFramesIsNumbered) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  MakeSprite("S", a, 1);
  auto* other = MakeWith<widgets::Panel>("Other");
  MakeSprite("T", a, 1, other->gameObject());
  // The changes add up. The depth of -1 still counts when the other panel turns automatic again,
  // so that panel comes first until the root goes to -2. A disabled root reports -1 and gives its
  // number up, so the other panel moves to 3000.
  struct Step {
    const char* what;
    std::function<void()> change;
    int rootQueue, otherQueue;
  } steps[] = {
      {"nothing", [] {}, 3000, 3001},
      {"the other panel first", [&] { other->SetDepth(-1); }, 3001, 3000},
      {"the other panel from 4000", [&] { other->SetRenderQueue(widgets::RenderQueueMode::StartAt, 4000); }, 3000, 4000},
      {"the other panel at 3500", [&] { other->SetRenderQueue(widgets::RenderQueueMode::Explicit, 3500); }, 3000, 3500},
      {"the other panel automatic", [&] { other->SetRenderQueue(widgets::RenderQueueMode::Automatic, 3000); }, 3001, 3000},
      {"the root panel after it", [&] { panel->SetDepth(-2); }, 3000, 3001},
      {"the root panel disabled", [&] { panel->SetEnabled(false); }, -1, 3000},
      {"the root panel enabled", [&] { panel->SetEnabled(true); }, 3000, 3001},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    Frames(3);
    st.change();
    Frames(1);
    EXPECT_EQ(panel->LowestRenderQueue(), st.rootQueue);
    EXPECT_EQ(other->LowestRenderQueue(), st.otherQueue);
  }
}

// Changes a sprite's colour in its Update and sees in its LateUpdate whether this frame's pass
// has drawn it yet: whether the panel that ran the pass comes before it in the walk.
class PassWatch : public engine::Component {
 public:
  widgets::Sprite* sprite = nullptr;
  bool red = false;
  bool drawnBefore = false;

 protected:
  void Update() override {
    // Flipping the colour each frame makes geometry from the last frame recognisable: it holds the
    // opposite value until this frame's pass refills it.
    red = !red;
    sprite->SetColor({red ? 1.0f : 0.0f, 0, 0, 1});
  }
  void LateUpdate() override { drawnBefore = sprite->geometry().cols[0].r == (red ? 1.0f : 0.0f); }
};

// The pass runs in the LateUpdate of the first live panel of the walk, also after the panels
// behind it were left out of idle frames and the first one stopped being live.
TEST_F(WidgetTest, TheFirstLivePanelRunsThePassWhicheverWentBefore) {
  widgets::Atlas* a = MakeAtlas("Common", "common.png");
  // The creation order sets the walk: root panel, watch, later panel. A pass run by the root thus
  // comes before the watch's LateUpdate, and one run by the later panel after it.
  auto* watch = eng.CreateGameObject("Watch")->AddComponent<PassWatch>();
  auto* later = eng.CreateGameObject("Later")->AddComponent<widgets::Panel>();
  // The sprite hangs under the later panel, which stays live throughout, so it is still drawn in
  // the steps where the root panel is off or gone.
  watch->sprite = MakeSprite("S", a, 1, later->gameObject());
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawnBefore;  // the pass ran before the watch: the root panel ran it
  } steps[] = {
      {"both live", [] {}, true},
      {"the root panel disabled", [&] { panel->SetEnabled(false); }, false},
      {"the root panel enabled", [&] { panel->SetEnabled(true); }, true},
      {"the root panel's object off", [&] { ui->SetActive(false); }, false},
      {"the root panel's object on", [&] { ui->SetActive(true); }, true},
      {"the root panel destroyed", [&] { eng.DestroyImmediate(panel); }, false},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    for (int i = 0; i < 3; ++i) {
      Frames(1);
      EXPECT_EQ(watch->drawnBefore, st.drawnBefore) << "frame " << i;
      // Whichever panel runs the pass, the geometry must be up to date by the end of the frame.
      EXPECT_EQ(watch->sprite->geometry().cols[0].r, watch->red ? 1.0f : 0.0f) << "frame " << i;
    }
  }
}

}  // namespace
