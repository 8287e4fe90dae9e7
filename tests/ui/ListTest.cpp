// The list widget: rows cloned from the template and named by index, hidden rows reused,
// re-layout requests after count changes, lookups, and destroying hidden rows.
#include "ui/UIList.h"

#include "platform/widgets/Label.h"
#include "ui/UIButtonLua.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFixture.h"
#include "ui/UILuaNode.h"
#include "ui/UIWidgetRepositioner.h"

namespace {

// Counts the re-layout requests it answers.
class CountingLayout : public UIWidgetRepositioner {
 public:
  int n = 0;
  void Reposition() override { ++n; }
};

// A form with a list whose template row refers to the form's node; `extra` adds components
// to the list's object.
std::string ListForm(const std::string& extra) {
  return R"({"name": "Form", "components": [{"type": "UILuaNode"}],
    "children": [{"name": "List", "components": [{"type": "UIList", "fields": {"bAutoCallReposition": true}})" +
         extra + R"(],
      "children": [{"name": "Cell", "transform": {"position": [1, 2, 0], "scale": [3, 3, 1]},
        "components": [{"type": "UIListItem"}, {"type": "UIButtonLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnCell"}}],
        "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]}]}]})";
}

class ListTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng->components().Register<CountingLayout>("CountingLayout");
  }
  UIList* Make(const std::string& extra = "") {
    form = UICloneUtils::Instantiate(*eng, Tmpl(ListForm(extra)));
    return form ? form->transform()->Find("List")->gameObject()->GetComponent<UIList>() : nullptr;
  }
  static std::string Names(const UIList* l) {
    std::string s;
    for (auto& h : l->lstItems) s += (h ? h->gameObject()->name() + (h->gameObject()->activeSelf() ? "+" : "-") : "?") + " ";
    return s;
  }
  engine::GameObject* form = nullptr;
};

TEST_F(ListTest, ClonesNamesAndReuse) {
  UIList* list = Make();
  ASSERT_TRUE(list);
  list->bAutoCallReposition = false;
  ASSERT_TRUE(list->mDuplicateFrom);
  EXPECT_FALSE(list->mDuplicateFrom->gameObject()->activeSelf());  // the template stays hidden
  list->Duplicate(3);
  EXPECT_EQ(list->ActiveCount(), 3);
  EXPECT_EQ(Names(list), "Cell:000+ Cell:001+ Cell:002+ ");
  UIListItem* row1 = list->GetByIndex(1);
  EXPECT_EQ(row1->transform()->parent(), list->transform());
  EXPECT_EQ(row1->transform()->localPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(row1->transform()->localScale(), (engine::Vector3{3, 3, 1}));
  // A row's reference outside it keeps pointing at the form's node.
  EXPECT_EQ(row1->GetComponent<UIButtonLua>()->nodeEvent.Get(), form->GetComponent<UILuaNode>());
  row1->gameObject()->GetComponentInChildren<widgets::Label>()->SetText("kept");
  list->Duplicate(1);
  EXPECT_EQ(Names(list), "Cell:000+ Cell:001- Cell:002- ");
  list->Duplicate(3);
  EXPECT_EQ(list->GetByIndex(1), row1);
  EXPECT_EQ(row1->gameObject()->GetComponentInChildren<widgets::Label>()->text(), "kept");
  EXPECT_EQ(list->transform()->childCount(), 4);  // no clone made
  list->Duplicate(-2);  // counts as 0
  EXPECT_EQ(list->ActiveCount(), 0);
  EXPECT_EQ(Names(list), "Cell:000- Cell:001- Cell:002- ");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ListTest, WideIndexesKeepAllDigits) {
  UIList* list = Make();
  list->bAutoCallReposition = false;
  list->Duplicate(1001);
  EXPECT_EQ(list->GetByIndex(7)->gameObject()->name(), "Cell:007");
  EXPECT_EQ(list->GetByIndex(1000)->gameObject()->name(), "Cell:1000");
}

TEST_F(ListTest, RelayoutAfterACountChange) {
  UIList* list = Make(R"(, {"type": "CountingLayout"}, {"type": "widgets.Grid", "fields": {"cellWidth": 100, "cellHeight": 50}})");
  auto* counter = list->GetComponent<CountingLayout>();
  struct Step {
    int count;
    int messages;  // total so far
  };
  const Step steps[] = {{3, 1}, {3, 1}, {0, 2}, {0, 2}, {2, 3}};
  for (const Step& s : steps) {
    list->Duplicate(s.count);
    EXPECT_EQ(counter->n, s.messages) << s.count;
  }
  // The grid answered too: the shown rows are placed, the hidden ones skipped.
  EXPECT_EQ(list->GetByIndex(0)->transform()->localPosition().x, 0);
  EXPECT_EQ(list->GetByIndex(1)->transform()->localPosition().x, 100);
  // An inactive list sends nothing, nor does one without the flag.
  list->gameObject()->SetActive(false);
  list->Duplicate(3);
  EXPECT_EQ(counter->n, 3);
  list->gameObject()->SetActive(true);
  list->bAutoCallReposition = false;
  list->Duplicate(1);
  EXPECT_EQ(counter->n, 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ListTest, RelayoutWithoutALayoutIsReported) {
  UIList* list = Make();
  list->Duplicate(2);
  EXPECT_EQ(ErrorsWith("Reposition"), 1u);
}

TEST_F(ListTest, Lookups) {
  UIList* list = Make();
  EXPECT_EQ(list->GetLast(), nullptr);
  list->Duplicate(3);
  list->Duplicate(2);
  UIListItem* hidden = list->lstItems[2].Get();
  struct Case {
    int index;
    bool some;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{-1, false}, Case{9, false}})
    EXPECT_EQ(list->GetByIndex(c.index) != nullptr, c.some) << c.index;
  EXPECT_EQ(list->GetLast(), list->At(1));
  EXPECT_EQ(list->IndexOf(list->At(1)->GetComponent<UIButtonLua>()), 1);
  EXPECT_EQ(list->IndexOf(hidden), 0);
  EXPECT_EQ(list->IndexOf(nullptr), 0);
  EXPECT_EQ(list->IndexOf(list->At(1)->gameObject()->GetComponentInChildren<widgets::Label>()), 0);  // not the row's own object
  EXPECT_EQ(list->DuplicateAppendOne(), hidden);
}

TEST_F(ListTest, DestroyingHiddenRows) {
  UIList* list = Make();
  list->Duplicate(4);
  list->At(1)->gameObject()->SetActive(false);  // switched off by hand inside the shown range
  list->Duplicate(3);
  list->DestroyAllHiddenChild();
  EXPECT_EQ(list->ActiveCount(), 2);
  EXPECT_EQ(Names(list), "Cell:000+ Cell:002+ ");
  Frames(1);
  EXPECT_EQ(list->transform()->childCount(), 3);
  // New clones are named after the entry count.
  list->Duplicate(3);
  EXPECT_EQ(Names(list), "Cell:000+ Cell:002+ Cell:002+ ");
}

TEST_F(ListTest, ListsWithoutATemplate) {
  // Rows placed on the template count as shown; no clone can be made.
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "L",
    "components": [{"type": "UIList", "fields": {"lstItems": [{"ref": "A"}, {"ref": "B"}]}}],
    "children": [{"name": "A", "components": [{"type": "UIListItem"}]}, {"name": "B", "components": [{"type": "UIListItem"}]}]})"));
  auto* list = go->GetComponent<UIList>();
  EXPECT_EQ(list->ActiveCount(), 2);
  EXPECT_FALSE(list->mDuplicateFrom);
  EXPECT_EQ(list->DuplicateAppendOne()->gameObject()->name(), "B");
  list->Duplicate(5);
  EXPECT_EQ(list->ActiveCount(), 2);
  EXPECT_EQ(list->GetByIndex(4), nullptr);
  // Nothing at all: none.
  auto* bare = eng->CreateGameObject("Bare")->AddComponent<UIList>();
  EXPECT_EQ(bare->DuplicateAppendOne(), nullptr);
  EXPECT_EQ(bare->ActiveCount(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ListTest, ATemplateOfAnotherObject) {
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Root", "children": [
    {"name": "Proto", "components": [{"type": "UIListItem"}]},
    {"name": "L", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Proto"}}}]}]})"));
  auto* list = go->transform()->Find("L")->gameObject()->GetComponent<UIList>();
  EXPECT_FALSE(go->transform()->Find("Proto")->gameObject()->activeSelf());
  list->Duplicate(2);
  EXPECT_EQ(Names(list), "Proto:000+ Proto:001+ ");
  EXPECT_EQ(list->At(0)->transform()->parent(), list->transform());
}

}  // namespace
