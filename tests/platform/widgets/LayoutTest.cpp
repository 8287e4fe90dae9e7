// Grid and table placement, on a stand-in for the client's layout base.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Layout.h"

using engine::Vector3;
using widgets::Arrangement;
using widgets::Pivot;

namespace {

// Stands for the base class that the grid and table templates derive from. Both override
// Reposition, and code that knows only this base can find either of them with GetComponent.
class LayoutBase : public engine::Component {
 public:
  virtual void Reposition() {}
};
using Grid = widgets::Grid<LayoutBase>;
using Table = widgets::Table<LayoutBase>;

class LayoutTest : public WidgetFixture {
 protected:
  // Registers the layouts under their template names, such as "widgets.Grid", for the test that
  // builds one from JSON.
  LayoutTest() { widgets::RegisterLayoutTypes<LayoutBase>(eng.components()); }
  // Makes one child per size, named K0, K1 and so on in child order. The z of 7 is there to show
  // that a layout changes x and y only.
  std::vector<engine::GameObject*> Kids(engine::GameObject* parent, std::vector<std::pair<int, int>> sizes) {
    std::vector<engine::GameObject*> out;
    int i = 0;
    for (auto [w, h] : sizes) {
      std::string name = "K" + std::to_string(i++);
      out.push_back(Rect(name.c_str(), w, h, {0, 0, 7}, parent)->gameObject());
    }
    return out;
  }
};

TEST_F(LayoutTest, GridPlacesCellsByArrangementAndPivot) {
  struct Case {
    Arrangement arrangement;
    int maxPerLine;
    Pivot pivot;
    std::vector<Vector3> expected;
  };
  // A maxPerLine of 0 never wraps. The pivot moves the finished block: three cells span 200
  // between the first and last centre, so Center shifts them by -100, and BottomRight puts the
  // last cell on the origin.
  const Case cases[] = {
      {Arrangement::Horizontal, 0, Pivot::TopLeft, {{0, 0, 7}, {100, 0, 7}, {200, 0, 7}}},
      {Arrangement::Horizontal, 2, Pivot::TopLeft, {{0, 0, 7}, {100, 0, 7}, {0, -50, 7}}},
      {Arrangement::Vertical, 2, Pivot::TopLeft, {{0, 0, 7}, {0, -50, 7}, {100, 0, 7}}},
      {Arrangement::Horizontal, 0, Pivot::Center, {{-100, 0, 7}, {0, 0, 7}, {100, 0, 7}}},
      {Arrangement::Horizontal, 2, Pivot::BottomRight, {{-100, 50, 7}, {0, 50, 7}, {-100, 0, 7}, {0, 0, 7}}},
  };
  for (const Case& c : cases) {
    engine::GameObject* holder = Make("Grid");
    auto* grid = holder->AddComponent<Grid>();
    grid->settings.arrangement = c.arrangement;
    grid->settings.maxPerLine = c.maxPerLine;
    grid->settings.pivot = c.pivot;
    grid->settings.cellWidth = 100;
    grid->settings.cellHeight = 50;
    // The number of expected places decides how many children the case gets.
    auto kids = Kids(holder, std::vector<std::pair<int, int>>(c.expected.size(), {10, 10}));
    grid->Reposition();
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->transform()->localPosition(), c.expected[i]) << i;
    eng.DestroyImmediate(holder);
  }
}

TEST_F(LayoutTest, GridSkipsInactiveChildrenAndSortsByName) {
  engine::GameObject* holder = Make("Grid");
  auto* grid = holder->AddComponent<Grid>();
  grid->settings.cellWidth = 10;
  // The children start at x = -5, which is no cell position, so one that was skipped can be
  // recognised.
  engine::GameObject* b = Make("b", holder, {-5, 0, 0});
  engine::GameObject* a = Make("a", holder, {-5, 0, 0});
  engine::GameObject* hidden = Make("c", holder, {-5, 0, 0});
  hidden->SetActive(false);
  grid->Reposition();
  EXPECT_EQ(b->transform()->localPosition().x, 0);
  EXPECT_EQ(a->transform()->localPosition().x, 10);
  EXPECT_EQ(hidden->transform()->localPosition().x, -5);
  // Sorting by name puts a before b, although b was added first. With hideInactive off, the hidden
  // child takes the third cell at 2 * 10 = 20.
  grid->settings.sorting = widgets::LayoutSorting::Alphabetic;
  grid->settings.hideInactive = false;
  grid->Reposition();
  EXPECT_EQ(a->transform()->localPosition().x, 0);
  EXPECT_EQ(b->transform()->localPosition().x, 10);
  EXPECT_EQ(hidden->transform()->localPosition().x, 20);
  EXPECT_EQ(grid->GetChildList().size(), 3u);
}

TEST_F(LayoutTest, GridLaysOutBeforeFirstFrameAndOnRequest) {
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "List", "components": [
      {"type": "widgets.Grid", "fields": {"cellWidth": 0, "cellHeight": 30, "arrangement": 1}}],
      "children": [{"name": "A"}, {"name": "B"}]})",
                                      &err);
  ASSERT_TRUE(t) << err;
  engine::GameObject* list = eng.Instantiate(*t, ui->transform());
  ASSERT_TRUE(list);
  auto* grid = list->GetComponent<Grid>();
  ASSERT_TRUE(grid);
  int passes = 0;
  grid->onReposition = [&] { ++passes; };
  engine::Transform* b = list->transform()->Find("B");
  // Creating the list places nothing yet. The first frame does, and puts B one cell height down,
  // at -30.
  EXPECT_EQ(b->localPosition().y, 0);
  Frames(1);
  EXPECT_EQ(b->localPosition().y, -30);
  EXPECT_EQ(passes, 1);
  Make("C", list);
  // The flag asks for one more pass in the next frame, which clears it again. The new child C then
  // gets the third place, at 2 * -30 = -60.
  grid->repositionNow = true;
  Frames(1);
  EXPECT_FALSE(grid->repositionNow);
  EXPECT_EQ(list->transform()->Find("C")->localPosition().y, -60);
  EXPECT_EQ(passes, 2);
  // The client's list widget finds grids through the shared base.
  EXPECT_EQ(list->GetComponent<LayoutBase>(), grid);
}

TEST_F(LayoutTest, TablePlacesChildrenByTheirBounds) {
  struct Case {
    widgets::TableDirection direction;
    int columns;
    std::vector<Vector3> expected;
  };
  // Columns take their widest child and rows their tallest, with the padding between them. In the
  // first case column two starts at 20 + 4 = 24, so the 30 wide K1 is centred at 24 + 15 = 39. Row
  // two starts at 20 + 6 = 26 down, so the 30 high K2 is centred at -41. Up mirrors y, and 0
  // columns means a single row.
  const Case cases[] = {
      {widgets::TableDirection::Down, 2, {{10, -5, 7}, {39, -10, 7}, {5, -41, 7}, {44, -31, 7}}},
      {widgets::TableDirection::Up, 2, {{10, 5, 7}, {39, 10, 7}, {5, 41, 7}, {44, 31, 7}}},
      {widgets::TableDirection::Down, 0, {{10, -5, 7}, {39, -10, 7}, {63, -15, 7}, {92, -5, 7}}},
  };
  for (const Case& c : cases) {
    engine::GameObject* holder = Make("Table");
    auto* table = holder->AddComponent<Table>();
    table->settings.direction = c.direction;
    table->settings.columns = c.columns;
    table->settings.padding = {4, 6};
    auto kids = Kids(holder, {{20, 10}, {30, 20}, {10, 30}, {40, 10}});
    table->Reposition();
    table->Reposition();  // a second pass changes nothing
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->transform()->localPosition(), c.expected[i]) << i;
    // Removes this case's table and its children at once, so they aren't left over for the next
    // case.
    eng.DestroyImmediate(holder);
  }
}

}  // namespace
