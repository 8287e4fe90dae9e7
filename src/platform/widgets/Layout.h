#pragma once
// The toolkit's grid and table: components that place the children of their object.
// Namespace `widgets`.
//
// Their base class is the client's: the layout components of the client and these two
// share one base with a virtual Reposition() (the base the client's list widget talks to),
// and a platform layer cannot include client code. So Grid and Table are class templates
// over that base: `using UIGrid = widgets::Grid<UIWidgetRepositioner>;`. Base must be an
// engine component with a virtual `void Reposition()`; it may add more, Grid and Table use
// nothing else of it. RegisterLayoutTypes<Base> registers both with the component
// registry as "widgets.Grid" and "widgets.Table".
//
// Both lay out before their first frame, on Reposition(), and in Update while
// repositionNow is set (it is cleared first); onReposition runs after each pass.
// Children: the object's children in child order (by name, ordinal, with sorting
// Alphabetic), only those active in the hierarchy unless hideInactive is off. Only x and y
// change; z is kept.
//
// Grid: cells of cellWidth x cellHeight; arrangement Horizontal fills rows left to right
// (maxPerLine per row, 0: one row) and rows downwards; Vertical fills columns downwards
// and columns rightwards. Cell (row r, column c) is at (c * cellWidth, -r * cellHeight);
// then all children move so that the pivot point of the box spanned by the cell positions
// is at the origin (TopLeft: the first cell at the origin).
//
// Table: `columns` per row (0: one row); a column is as wide as its widest child and a row
// as high as its highest (widget bounds in the table's space); padding.x between columns,
// padding.y between rows. Direction Down puts each child's top-left bounds corner at its
// cell's top-left corner with rows going down from y = 0; Up puts the bottom-left corner
// at the cell's bottom-left corner with rows going up.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Geometry.h"

namespace widgets {

enum class LayoutSorting { None = 0, Alphabetic = 1 };
enum class Arrangement { Horizontal = 0, Vertical = 1 };
enum class TableDirection { Down = 0, Up = 1 };

struct GridSettings {
  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  Pivot pivot = Pivot::TopLeft;
  LayoutSorting sorting = LayoutSorting::None;
  bool hideInactive = true;
};

struct TableSettings {
  int columns = 0;
  TableDirection direction = TableDirection::Down;
  engine::Vector2 padding;
  LayoutSorting sorting = LayoutSorting::None;
  bool hideInactive = true;
};

// The children a pass places.
std::vector<engine::Transform*> LayoutChildren(const engine::Transform* t, LayoutSorting sorting, bool hideInactive);
void LayoutGrid(engine::Transform* t, const GridSettings& s);
void LayoutTable(engine::Transform* t, const TableSettings& s);

// What grids and tables share: the settings, the reposition on start and on request, and
// the callback after each reposition. `Place` lays the children out.
template <class Base, class Settings, void (*Place)(engine::Transform*, const Settings&)>
class LayoutComponent : public Base {
  static_assert(std::is_base_of_v<engine::Component, Base>);

 public:
  Settings settings;
  bool repositionNow = false;
  std::function<void()> onReposition;

  void Reposition() override {
    Place(this->transform(), settings);
    if (onReposition) {
      auto cb = onReposition;
      cb();
    }
  }
  std::vector<engine::Transform*> GetChildList() const {
    return LayoutChildren(this->transform(), settings.sorting, settings.hideInactive);
  }

 protected:
  void Start() override {
    Base::Start();
    Reposition();
  }
  void Update() override {
    Base::Update();
    this->KeepStepped();  // the base's hook may be the engine's empty one
    if (repositionNow) {
      repositionNow = false;
      Reposition();
    }
  }
};

template <class Base>
class Grid : public LayoutComponent<Base, GridSettings, &LayoutGrid> {
 public:
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("arrangement", &Grid::mArrangement)
        .Field("cellWidth", &Grid::mCellWidth)
        .Field("cellHeight", &Grid::mCellHeight)
        .Field("maxPerLine", &Grid::mMaxPerLine)
        .Field("pivot", &Grid::mPivot)
        .Field("sorting", &Grid::mSorting)
        .Field("hideInactive", &Grid::mHideInactive)
        .Field("repositionNow", &Grid::repositionNow);
  }

 protected:
  void Awake() override {
    Base::Awake();
    this->settings = {static_cast<Arrangement>(mArrangement), mCellWidth, mCellHeight, mMaxPerLine,
                      static_cast<Pivot>(mPivot), static_cast<LayoutSorting>(mSorting), mHideInactive};
  }

 private:
  // Template fields, copied into `settings` at creation.
  int mArrangement = 0;
  float mCellWidth = GridSettings{}.cellWidth;
  float mCellHeight = GridSettings{}.cellHeight;
  int mMaxPerLine = 0;
  int mPivot = static_cast<int>(Pivot::TopLeft);
  int mSorting = 0;
  bool mHideInactive = true;
};

template <class Base>
class Table : public LayoutComponent<Base, TableSettings, &LayoutTable> {
 public:
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("columns", &Table::mColumns)
        .Field("direction", &Table::mDirection)
        .Field("padding", &Table::mPadding)
        .Field("sorting", &Table::mSorting)
        .Field("hideInactive", &Table::mHideInactive)
        .Field("repositionNow", &Table::repositionNow);
  }

 protected:
  void Awake() override {
    Base::Awake();
    this->settings = {mColumns, static_cast<TableDirection>(mDirection), mPadding,
                      static_cast<LayoutSorting>(mSorting), mHideInactive};
  }

 private:
  // Template fields, copied into `settings` at creation.
  int mColumns = 0;
  int mDirection = 0;
  engine::Vector2 mPadding;
  int mSorting = 0;
  bool mHideInactive = true;
};

// Registers Grid<Base> and Table<Base> as "widgets.Grid" and "widgets.Table".
template <class Base>
void RegisterLayoutTypes(engine::ComponentRegistry& r) {
  auto g = r.Register<Grid<Base>>("widgets.Grid");
  Grid<Base>::AddFields(g);
  auto t = r.Register<Table<Base>>("widgets.Table");
  Table<Base>::AddFields(t);
}

}  // namespace widgets
