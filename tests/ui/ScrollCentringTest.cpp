// Centring a paged scroll view on the nearest child after a drag (time guard, fling cap,
// one-axis views) and the page marks (rebuild on a new count, recolour on a new page).
#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Spring.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFixture.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIScrollCentring.h"

namespace {

class ScrollCentringTest : public UITest {
 protected:
  // A horizontal view clipped to 300 × 200 whose "Pages" children sit at the given points.
  void MakeView(const std::vector<engine::Vector3>& pages) {
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
      kids += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "transform": {"position": [)" +
              std::to_string(pages[i].x) + "," + std::to_string(pages[i].y) + R"(, 0]}})";
    view = eng->Instantiate(Tmpl(R"({"name": "View", "components": [
        {"type": "widgets.Panel", "fields": {"clipping": 1, "clipSize": [300, 200]}}, {"type": "widgets.ScrollView"}],
      "children": [{"name": "Pages", "components": [{"type": "UICenterOnChild_Modify"}], "children": [)" + kids + "]}]}"));
    ASSERT_TRUE(view);
    sv = view->GetComponent<widgets::ScrollView>();
    centre = view->transform()->Find("Pages")->gameObject()->GetComponent<UICenterOnChild_Modify>();
    Frames(1, 0.3f);  // past the guard of the request made by enabling
  }
  engine::Vector3 Target() const { return view->GetComponent<widgets::Spring>()->target(); }
  std::string Centred() const { return centre->centeredObject() ? centre->centeredObject()->name() : ""; }

  engine::GameObject* view = nullptr;
  widgets::ScrollView* sv = nullptr;
  UICenterOnChild_Modify* centre = nullptr;
};

TEST_F(ScrollCentringTest, DragEndsWithinTheGuardAreDropped) {
  MakeView({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  sv->MoveRelative({-90, 0, 0});  // the second page is 10 right of the centre
  sv->onDragFinished();
  EXPECT_EQ(Centred(), "P1");
  EXPECT_FLOAT_EQ(Target().x, -100);
  view->GetComponent<widgets::Spring>()->SetEnabled(false);

  Frames(1, 0.1f);
  sv->MoveRelative({-100, 0, 0});
  sv->onDragFinished();  // 0.1 s after the last: dropped
  EXPECT_EQ(Centred(), "P1");
  EXPECT_FALSE(view->GetComponent<widgets::Spring>()->enabled());
  Frames(1, 0.15f);
  sv->onDragFinished();
  EXPECT_EQ(Centred(), "P2");

  // A drag end exactly at the guard's end counts.
  view->GetComponent<widgets::Spring>()->SetEnabled(false);
  Frames(2, 0.1f);
  ASSERT_FLOAT_EQ(centre->fEllapsSinceLastRecenter, centre->recenter_protection_time);
  sv->MoveRelative({100, 0, 0});
  sv->onDragFinished();
  EXPECT_EQ(Centred(), "P1");
}

TEST_F(ScrollCentringTest, FlingCountsUpToTwoUnits) {
  MakeView({{0, 0, 0}, {-3.5f, 0, 0}, {-6, 0, 0}});
  sv->SetMomentumAmount(10);
  sv->SetCurrentMomentum({5, 0, 0});  // scaled: 5 units, capped to 2
  centre->Recenter();
  EXPECT_EQ(Centred(), "P1");
  EXPECT_EQ(sv->currentMomentum(), engine::Vector3());
}

TEST_F(ScrollCentringTest, HorizontalViewNeverMovesVertically) {
  MakeView({{0, 0, 0}, {60, 45, 0}});
  sv->MoveRelative({-50, 0, 0});
  centre->Recenter();
  EXPECT_EQ(Centred(), "P1");
  EXPECT_FLOAT_EQ(Target().x, -60);
  EXPECT_FLOAT_EQ(Target().y, 0);

  bool finished = false;
  centre->onFinished = [&] { finished = true; };
  centre->RecenterToObject(view->transform()->Find("Pages")->GetChild(0)->gameObject());  // no guard
  EXPECT_EQ(Centred(), "P0");
  EXPECT_FLOAT_EQ(Target().x, 0);
  Frames(60);
  EXPECT_TRUE(finished);
}

TEST_F(ScrollCentringTest, ScrollBarDragEndsRecentreToo) {
  view = eng->Instantiate(Tmpl(R"({"name": "View", "components": [
      {"type": "widgets.Panel", "fields": {"clipping": 1, "clipSize": [300, 200]}},
      {"type": "widgets.ScrollView", "fields": {"horizontalScrollBar": {"ref": "Bar"}}}],
    "children": [{"name": "Bar", "components": [{"type": "widgets.ScrollBar", "fields": {"length": 300}}]},
      {"name": "Pages", "components": [{"type": "UICenterOnChild_Modify"}], "children": [
        {"name": "P0", "components": [{"type": "widgets.Widget", "fields": {"width": 300, "height": 200}}]},
        {"name": "P1", "transform": {"position": [300, 0, 0]}, "components": [{"type": "widgets.Widget", "fields": {"width": 300, "height": 200}}]}]}]})"));
  ASSERT_TRUE(view);
  centre = view->transform()->Find("Pages")->gameObject()->GetComponent<UICenterOnChild_Modify>();
  Frames(1, 0.3f);
  engine::GameObject* bar = view->transform()->Find("Bar")->gameObject();
  widgets::Press(bar, true);
  widgets::Drag(bar, {120, 0});  // most of the way to the second page
  widgets::Press(bar, false);
  EXPECT_EQ(Centred(), "P1");
}

TEST_F(ScrollCentringTest, NoScrollViewWarnsAndDisables) {
  engine::GameObject* go = eng->CreateGameObject("Lonely");
  auto* c = go->AddComponent<UICenterOnChild_Modify>();
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(WarningsWith("UICenterOnChild_Modify requires ScrollView on a parent object in order to work"), 1u);
}

TEST_F(ScrollCentringTest, PageMarksRebuildOrRecolour) {
  // Forms come up through the clone utilities, which keep what a later clone needs.
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Marks", "components": [
      {"type": "widgets.Grid", "fields": {"cellWidth": 20}}, {"type": "UIDragPageNum", "fields": {"goDuplicate": {"ref": "Dot"}}}],
    "children": [{"name": "Dot", "components": [{"type": "widgets.Sprite", "fields": {"spriteName": "Dot_Gray"}}]}]})"));
  ASSERT_TRUE(go);
  Frames(1);
  auto* marks = go->GetComponent<UIDragPageNum>();
  EXPECT_FALSE(go->transform()->Find("Dot")->gameObject()->activeSelf());
  EXPECT_TRUE(go->GetComponent<UIAlignChildren>());
  auto names = [&] {
    std::string s;
    for (auto& m : marks->arPageIcon) s += m->spriteName() == "Dot_White" ? 'W' : 'g';
    return s;
  };
  marks->SetPage(0, 5);
  EXPECT_EQ(names(), "Wgggg");
  widgets::Sprite* first = marks->arPageIcon[0].Get();
  EXPECT_FLOAT_EQ(marks->arPageIcon[4]->transform()->localPosition().x - first->transform()->localPosition().x, 80);
  marks->SetPage(3, 5);
  EXPECT_EQ(names(), "gggWg");
  EXPECT_EQ(marks->arPageIcon[0].Get(), first);  // recoloured, not rebuilt
  marks->SetPage(1, 3);
  EXPECT_EQ(names(), "gWg");
  Frames(1);
  EXPECT_EQ(go->transform()->childCount(), 4);  // the template and three marks
  marks->SetPage(7, 3);  // beyond the last page: none white
  EXPECT_EQ(names(), "ggg");
}

}  // namespace
