// The stacker, the aligner and the marker placer.
#include <gtest/gtest.h>

#include "platform/widgets/WidgetBounds.h"
#include "ui/UIFixture.h"
#include "ui/UILayoutWidgets.h"

namespace {

using LayoutWidgetsTest = UITest;

// Builds the JSON of one child at local position (x, 50). With h of 0 the child gets no widget
// component, so it has no bounds of its own and a layout can only leave it where it stands.
std::string Child(const char* name, int h, bool active = true, float x = 0) {
  std::string w = h > 0 ? R"(, "components": [{"type": "widgets.Widget", "fields": {"width": 10, "height": )" + std::to_string(h) + "}}]" : "";
  return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "transform": {"position": [)" + std::to_string(x) + ", 50, 0]}" + w + "}";
}

// Stacks children with a padding of 4 in both directions. Going down (dir 2), the first child
// spans 0 to -20, so the next one with bounds has its top at -20 - 4 = -24. Going up (dir 3), the
// first spans 0 to 20 and the second starts at 24.
TEST_F(LayoutWidgetsTest, SizerStacks) {
  struct Case {
    int dir;
    std::vector<int> heights;
    std::vector<float> edge;  // top (up) or bottom (bottom) of each child after the pass
  };
  const Case cases[] = {
      {2, {20, 0, 30}, {0, 50, -24}},  // the empty middle child takes no room and stays
      {3, {20, 30}, {0, 24}},
  };
  for (const Case& c : cases) {
    std::string kids;
    for (size_t i = 0; i < c.heights.size(); ++i) kids += (i ? "," : "") + Child(("C" + std::to_string(i)).c_str(), c.heights[i]);
    engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "S", "components": [{"type": "UISizer", "fields": {"dir": )" +
                                                   std::to_string(c.dir) + R"(, "padding": 4}}], "children": [)" + kids + "]}"));
    int calls = 0;
    go->GetComponent<UISizer>()->onReposition = [&] { ++calls; };
    go->GetComponent<UISizer>()->Reposition();
    for (size_t i = 0; i < c.heights.size(); ++i) {
      engine::Transform* t = go->transform()->GetChild(static_cast<int>(i));
      widgets::Bounds b = widgets::RelativeWidgetBounds(go->transform(), t);
      // A child without a widget has no edge to measure, so its local y is compared instead: it
      // must still be the 50 that Child gave it.
      float got = c.heights[i] == 0 ? t->localPosition().y : (c.dir == 2 ? b.max().y : b.min().y);
      EXPECT_FLOAT_EQ(got, c.edge[i]) << c.dir << " child " << i;
    }
    EXPECT_EQ(calls, 1);
    eng->DestroyImmediate(go);
  }
}

// The only child is inactive, so there is nothing to stack: onReposition still fires once and
// fVerticalUp keeps the 7 set beforehand.
TEST_F(LayoutWidgetsTest, SizerWithoutChildrenStillTells) {
  engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "S", "components": [{"type": "UISizer"}], "children": [)" + Child("Off", 20, false) + "]}"));
  auto* s = go->GetComponent<UISizer>();
  s->fVerticalUp = 7;
  int calls = 0;
  s->onReposition = [&] { ++calls; };
  s->Reposition();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s->fVerticalUp, 7);
}

// The active children sit at 100 and 140 with equal widths, so their common centre is 120 and
// everything shifts by -120. The inactive child has no say in that centre, yet it goes from 0 to
// -120. The vertical setting of 3 leaves y at 50.
TEST_F(LayoutWidgetsTest, AlignerCentresOnXOnly) {
  engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "A", "components": [{"type": "UIAlignChildren", "fields": {"mHorAlign": 1, "mVertAlign": 3}}],
      "children": [)" + Child("L", 10, true, 100) + "," + Child("R", 10, true, 140) + "," + Child("Off", 10, false, 0) + "]}"));
  go->GetComponent<UIAlignChildren>()->Reposition();
  auto pos = [&](int i) { return go->transform()->GetChild(i)->localPosition(); };
  EXPECT_FLOAT_EQ(pos(0).x, -20);
  EXPECT_FLOAT_EQ(pos(1).x, 20);
  EXPECT_FLOAT_EQ(pos(0).y, 50);
  EXPECT_FLOAT_EQ(pos(2).x, -120);  // the inactive child moves by the same offset
}

// Child i takes marker i % 2 and moves right by 100 for each full round over the markers. C3 uses
// M1 in round 1, giving 30 + 100 = 130; C4 uses M0 in round 2, giving 10 + 200 = 210.
TEST_F(LayoutWidgetsTest, PlacerWrapsOverMarkers) {
  engine::GameObject* root = eng->Instantiate(Tmpl(R"({"name": "Root", "children": [
      {"name": "Marks", "children": [{"name": "M0", "transform": {"position": [10, 5, 0]}}, {"name": "M1", "transform": {"position": [30, -5, 0]}}]},
      {"name": "P", "components": [{"type": "UISetChildListPosition", "fields": {"trPosListParent": {"ref": "Marks"}, "fWarpLocalX": 100}}],
       "children": [{"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"}, {"name": "C4"}]}]})"));
  engine::Transform* p = root->transform()->Find("P");
  Frames(1);
  const engine::Vector3 want[] = {{10, 5, 0}, {30, -5, 0}, {110, 5, 0}, {130, -5, 0}, {210, 5, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p->GetChild(i)->position(), want[i]) << i;
  // The component has switched itself off by the end of the frame in which it placed the children.
  EXPECT_FALSE(p->gameObject()->GetComponent<UISetChildListPosition>()->enabled());
}

}  // namespace
