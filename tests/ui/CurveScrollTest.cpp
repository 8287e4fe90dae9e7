// Curve and loop scrolls: placement along the curves, smoothed moves, the loop's seam, the
// nearest-row snap after a drag, move start / end notices to Lua and code, depth order of
// the rows and the drag zone's forwarding.
#include <gtest/gtest.h>

#include <string>

#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "script/ScriptMgr.h"
#include "ui/UICloneUtils.h"
#include "ui/UICurveScroll.h"
#include "ui/UIFixture.h"
#include "ui/UILuaBinding.h"

namespace {

const char* kScripts = R"(
  Rec = { log = '', vis = {} }
  Rec.__index = Rec
  function Rec.new(node) return setmetatable({ node = node, mt = Rec }, Rec) end
  function Rec:OnScrollStart(s) Rec.log = Rec.log .. 'start:' .. s.ActiveCount .. ';' end
  function Rec:OnScrollFinish(s) Rec.log = Rec.log .. 'finish;' end
  function Rec:OnDragStart() Rec.log = Rec.log .. 'dragstart;' end
  function Rec:OnDraging(v) Rec.log = Rec.log .. 'drag:' .. v.x .. ',' .. v.y .. ';' end
  Row = {}
  Row.__index = Row
  function Row.new(node) return setmetatable({ node = node, mt = Row }, Row) end
  function Row:SetShowParams(v) Rec.vis[self.node.gameObject.name] = v end
)";

// x = 100 t, z = 10 t, visibility = 1 - t over 0..1.
const char* kCurves = R"("cvX": [[0, 0, 100, 100], [1, 100, 100, 100]], "cvZ": [[0, 0, 10, 10], [1, 10, 10, 10]],
  "cvVisibility": [[0, 1, -1, -1], [1, 0, -1, -1]])";

class CurveScrollTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kScripts));
  }
  void TearDown() override {
    ScriptMgr::Instance().ScriptDoString("Rec = nil Row = nil");
    UITest::TearDown();
  }
  // A form whose scroll of `type` shows `rows` rows; the drag zone forwards to the scroll.
  UICurveScrollBase* Make(const char* type, const std::string& fields, int rows) {
    form = UICloneUtils::Instantiate(*eng, Tmpl(std::string(R"({"name": "Form",
      "components": [{"type": "UILuaNode", "fields": {"sClassName": "Rec"}}],
      "children": [
        {"name": "Scroll", "components": [{"type": ")") + type + R"(", "fields": {"mList": {"ref": "Scroll/List"},
           "mLuaListener": {"ref": ""}, )" + fields + R"(}}],
         "children": [{"name": "List", "components": [{"type": "UIList"}], "children": [
           {"name": "Row", "components": [{"type": "widgets.Panel"}, {"type": "UILuaNode", "fields": {"sClassName": "Row"}},
             {"type": "UICurveScrollSubPanel", "fields": {"nodeBtn": {"ref": "Scroll/List/Row"}, "nPanelStartDepth": 5}}]}]}]},
        {"name": "Zone", "components": [{"type": "UIDragZone", "fields": {"goEvent": {"ref": "Scroll"},
           "nodeEvent": {"ref": ""}, "vScale": [1, 2], "sEventStart": "OnDragStart", "sEventDrag": "OnDraging",
           "sEventEnd": "OnDragEnd"}}]}]})"));
    if (!form) return nullptr;
    auto* s = form->transform()->Find("Scroll")->gameObject()->GetComponent<UICurveScrollBase>();
    s->cbOnStart = [](UICurveScrollBase*) { Note("cbstart"); };
    s->cbOnFinish = [](UICurveScrollBase*) { Note("cbfinish"); };
    s->Duplicate(rows);
    return s;
  }
  engine::GameObject* Zone() const { return form->transform()->Find("Zone")->gameObject(); }
  static std::string Log() { return ScriptMgr::Instance().GetByPath("Rec.log").ToString(); }
  static void ClearLog() { ScriptMgr::Instance().ScriptDoString("Rec.log = ''"); }
  static void Note(const char* s) { ScriptMgr::Instance().ScriptDoString(std::string("Rec.log = Rec.log .. '") + s + ";'"); }
  static double Vis(const std::string& row) {
    ScriptMgr::Instance().ScriptDoString("Rec.out = Rec.vis['" + row + "']");
    return ScriptMgr::Instance().GetByPath("Rec.out").ToNumber(-1);
  }
  // Rows' curve times as "t+" (on) or "t-" (off).
  static std::string Rows(const UICurveScrollBase* s) {
    std::string out;
    for (int i = 0; i < s->ActiveCount(); ++i) {
      char b[32];
      std::snprintf(b, sizeof b, "%.2f%c ", s->GetByIndex(i)->fPos, s->GetByIndex(i)->gameObject()->activeSelf() ? '+' : '-');
      out += b;
    }
    return out;
  }
  engine::GameObject* form = nullptr;
};

TEST_F(CurveScrollTest, ScrollToItemMovesSmoothlyAndHidesRowsBeforeTheFocus) {
  UICurveScrollBase* s = Make("UICurveScroll", std::string(R"("fSpace": 0.2, )") + kCurves, 5);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->fVisibleRangeMin, 0);  // widened over the curves' keys
  EXPECT_FLOAT_EQ(s->fVisibleRangeMax, 1);
  EXPECT_EQ(Rows(s), "0.00+ 0.20+ 0.40+ 0.60+ 0.80+ ");
  EXPECT_FLOAT_EQ(s->GetByIndex(1)->transform()->localPosition().x, 20);
  Frames(2);
  ClearLog();

  s->ScrollToItem(3);
  Frames(9);
  EXPECT_GT(s->Pos(), -0.6f);
  Frames(1);
  EXPECT_FLOAT_EQ(s->Pos(), -0.6f);
  // Row 3 lands at the focus only up to the rounding of the summed spaces.
  EXPECT_EQ(Rows(s).substr(0, 21), "-0.60- -0.40- -0.20- ");
  EXPECT_TRUE(s->GetByIndex(4)->gameObject()->activeSelf());
  Frames(1);
  EXPECT_EQ(Log(), "start:5;cbstart;finish;cbfinish;");
}

TEST_F(CurveScrollTest, RowsNearestInZDrawOnTopWithTheirDisplayValue) {
  UICurveScrollBase* s = Make("UICurveScroll", std::string(R"("fSpace": 0.25, )") + kCurves, 3);
  ASSERT_TRUE(s);
  s->_SetPos(0.25f, true);  // row 0 at 0.25, 1 at 0.5, 2 at 0.75
  auto depth = [&](int i) { return s->GetByIndex(i)->gameObject()->GetComponent<widgets::Panel>()->depth(); };
  // Largest z first gets order 0: row 2 → 5, row 1 → 6, row 0 → 7.
  EXPECT_EQ(depth(0), 7);
  EXPECT_EQ(depth(1), 6);
  EXPECT_EQ(depth(2), 5);
  EXPECT_FLOAT_EQ(Vis("Row:000"), 0.75f);
  EXPECT_FLOAT_EQ(Vis("Row:002"), 0.25f);

  // A row switched off gets no display value and keeps its depth.
  s->_SetPos(0.5f, true);
  EXPECT_EQ(Rows(s), "0.50+ 0.75+ 1.00+ ");
  s->_SetPos(0.55f, true);
  EXPECT_FALSE(s->GetByIndex(2)->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Vis("Row:002"), 0);  // from its placement at 1.0
  EXPECT_EQ(depth(2), 5);
}

TEST_F(CurveScrollTest, DragMovesAtOnceAndReleaseSnapsToTheNearestRow) {
  UICurveScrollBase* s = Make("UICurveScroll", std::string(R"("fSpace": 0.2, )") + kCurves, 4);
  ASSERT_TRUE(s);
  Frames(2);
  ClearLog();

  widgets::DragStart(Zone());
  widgets::Drag(Zone(), {-1000, 5});
  EXPECT_FLOAT_EQ(s->Pos(), -0.3f);  // 1,000 units move 0.3 at once
  EXPECT_EQ(Log(), "dragstart;drag:-1000.0,10.0;");
  Frames(1);
  Frames(1);
  EXPECT_EQ(Log(), "dragstart;drag:-1000.0,10.0;start:4;cbstart;finish;cbfinish;");

  widgets::Drag(Zone(), {500, 0});  // rows at -0.15, 0.05, 0.25, 0.45
  widgets::DragEnd(Zone());
  Frames(10);
  EXPECT_FLOAT_EQ(s->Pos(), -0.2f);

  // A disabled zone forwards nothing.
  Zone()->GetComponent<UIDragZone>()->SetEnabled(false);
  widgets::Drag(Zone(), {1000, 0});
  EXPECT_FLOAT_EQ(s->Pos(), -0.2f);
}

TEST_F(CurveScrollTest, LoopScrollTakesTheShortWayAcrossTheSeam) {
  UICurveScrollBase* s = Make("UILoopScroll", std::string(R"("fSpace": 0.25, "fStartPos": 0.4, )") + kCurves, 4);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->Pos(), 0);  // Duplicate starts at 0, not at the start position
  s->_SetPos(0.1f, true);
  static_cast<UILoopScroll*>(s)->fStartPos = 0;
  Frames(2);
  ClearLog();

  s->ScrollToItem(1);
  EXPECT_FLOAT_EQ(s->Pos(), 1.1f);
  EXPECT_EQ(Rows(s), "1.10- 0.35+ 0.60+ 0.85+ ");  // only row 0 is past the seam
  Frames(10);
  EXPECT_FLOAT_EQ(s->Pos(), 0.75f);
  Frames(1);
  EXPECT_FLOAT_EQ(s->Pos(), 0.75f);
  EXPECT_EQ(Log(), "start:4;cbstart;finish;cbfinish;");

  // A move that ends outside the loop is wrapped at its end, which counts as a new move.
  ClearLog();
  s->_SetPos(1.25f, false);
  Frames(13);
  EXPECT_FLOAT_EQ(s->Pos(), 0.25f);
  EXPECT_EQ(Log(), "start:4;cbstart;finish;cbfinish;start:4;cbstart;finish;cbfinish;");
}

// On the lines: a target exactly half a loop away is reached without crossing the seam; a
// row at 1 is still shown; a value that wraps to 1 by rounding is 0.
TEST_F(CurveScrollTest, LoopScrollLinesHalfALoopTheEndAndTheWrap) {
  UICurveScrollBase* s = Make("UILoopScroll", std::string(R"("fSpace": 0.25, "fStartPos": 0, )") + kCurves, 4);
  ASSERT_TRUE(s);
  s->_SetPos(1.0f, true);
  EXPECT_EQ(Rows(s).substr(0, 6), "1.00+ ") << Rows(s);
  s->_SetPos(0.25f, true);
  Frames(2);
  s->ScrollToItem(1);  // 0.75, half a loop from 0.25
  EXPECT_FLOAT_EQ(s->Pos(), 0.25f) << "no jump across the seam";
  Frames(12);
  EXPECT_FLOAT_EQ(s->Pos(), 0.75f);
  const std::pair<float, float> wraps[] = {{0.25f, 0.25f}, {1, 0}, {-0.25f, 0.75f}, {-1e-9f, 0}, {2.5f, 0.5f}};
  for (auto [v, w] : wraps) EXPECT_FLOAT_EQ(UILoopScroll::Wrap01(v), w) << v;
}

TEST_F(CurveScrollTest, LoopDragEndComparesPlainDistancesNotAcrossTheSeam) {
  UICurveScrollBase* s = Make("UILoopScroll", std::string(R"("fSpace": 0.25, "fStartPos": 0.05, )") + kCurves, 4);
  ASSERT_TRUE(s);
  s->_SetPos(0.98f, true);
  EXPECT_EQ(Rows(s), "0.98+ 0.23+ 0.48+ 0.73+ ");
  s->OnDragEnd();  // row 1 is 0.18 away; row 0 is 0.07 across the seam but 0.93 plainly
  Frames(10);
  EXPECT_FLOAT_EQ(s->Pos(), 0.8f);
  EXPECT_NEAR(s->GetByIndex(1)->fPos, 0.05f, 1e-5);

  // Loop drags wrap at once.
  widgets::Drag(Zone(), {1000, 0});
  EXPECT_NEAR(s->Pos(), 0.1f, 1e-5);
}

TEST_F(CurveScrollTest, WithoutRowsDragsMoveButNothingSnaps) {
  for (const char* type : {"UICurveScroll", "UILoopScroll"}) {
    SCOPED_TRACE(type);
    UICurveScrollBase* s = Make(type, std::string(R"("fSpace": 0.2, )") + kCurves, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ActiveCount(), 0);
    EXPECT_EQ(s->GetByIndex(0), nullptr);
    widgets::Drag(Zone(), {500, 0});
    EXPECT_FLOAT_EQ(s->Pos(), 0.15f);
    widgets::DragEnd(Zone());
    Frames(10);
    EXPECT_FLOAT_EQ(s->Pos(), 0.15f);
    eng->Destroy(form);
    Frames(1);
  }
}

TEST_F(CurveScrollTest, CurveScrollVisibleRangeCoversEveryCurvesKeys) {
  UICurveScrollBase* s = Make("UICurveScroll", R"("cvX": [[-0.5, 0], [0.5, 1]], "cvScale": [[0.2, 1], [1.5, 2]],
    "cvY": [], "cvZ": [[0, 0]], "cvVisibility": [[0, 1]])", 1);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->fVisibleRangeMin, -0.5f);
  EXPECT_FLOAT_EQ(s->fVisibleRangeMax, 1.5f);
  EXPECT_FLOAT_EQ(s->GetByIndex(0)->transform()->localScale().x, 1);
}

TEST_F(CurveScrollTest, LuaFormDrivesTheScroll) {
  UICurveScrollBase* s = Make("UILoopScroll", std::string(R"("fSpace": 0.25, )") + kCurves, 2);
  ASSERT_TRUE(s);
  form->GetComponent<UILuaNode>()->arControlRef.push_back({"scroll", s});
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    function Rec.Drive(n)
      local s = n:GetRefCtrl('scroll')
      s:Duplicate(3)
      s:_SetPos(0.5, true)
      Rec.log = s.ActiveCount .. ':' .. s:GetByIndex(1).fPos
    end)"));
  lua::LuaValue ret;
  ScriptMgr::Instance().ScriptStaticCall("Rec.Drive", {UILuaBinding::Obj(form->GetComponent<UILuaNode>())}, ret);
  EXPECT_EQ(Log(), "3:0.75");
  EXPECT_EQ(s->ActiveCount(), 3);
}

}  // namespace
