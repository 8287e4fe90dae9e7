// Clones of objects made from screen templates: references inside a clone point into it,
// references outside keep their target, clones can be cloned again.
#include "ui/UICloneUtils.h"

#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "ui/UIButtonLua.h"
#include "ui/UIFixture.h"
#include "ui/UILuaNode.h"

namespace {

// A row with an input bound to its own label (inside) and a relay bound to the form's
// node (outside), under a form whose button refers to the row.
const char* kForm = R"({"name": "Form", "components": [{"type": "UILuaNode"}],
  "children": [{"name": "Grid", "children": [{"name": "Row", "transform": {"position": [5, 6, 0]},
    "components": [{"type": "UIButtonLua", "fields": {"nodeEvent": {"ref": ""}, "sEvent": "OnRow"}},
                   {"type": "widgets.InputField", "fields": {"label": {"ref": "Grid/Row/Text"}, "value": "v"}}],
    "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]}]},
   {"name": "Go", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": "Grid/Row"},
                                                                       "onClickMethod": "OnClick"}}]}]})";

using CloneTest = UITest;

// A panel that fills its rows as soon as it is enabled, from a row of its own template.
class FillOnEnable : public engine::Component {
 public:
  engine::GameObject* made = nullptr;

 protected:
  void OnEnable() override {
    engine::Transform* row = transform()->Find("Row");
    if (row && !made) made = UICloneUtils::Clone(row->gameObject(), transform());
  }
};

TEST_F(CloneTest, InsideAndOutsideReferences) {
  engine::GameObject* form = UICloneUtils::Instantiate(*eng, Tmpl(kForm));
  ASSERT_TRUE(form);
  engine::GameObject* row = form->transform()->Find("Grid/Row")->gameObject();
  engine::GameObject* copy = UICloneUtils::Clone(row, row->transform()->parent());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "Row");
  EXPECT_EQ(copy->transform()->localPosition(), (engine::Vector3{5, 6, 0}));
  auto* input = copy->GetComponent<widgets::InputField>();
  ASSERT_TRUE(input->label());
  EXPECT_EQ(input->label()->gameObject()->transform()->parent(), copy->transform());
  EXPECT_EQ(input->label()->text(), "v");  // set before its creation hooks ran
  EXPECT_EQ(copy->GetComponent<UIButtonLua>()->nodeEvent.Get(), form->GetComponent<UILuaNode>());
  // A clone of the clone, renamed first, behaves the same.
  copy->SetName("Row:001");
  engine::GameObject* second = UICloneUtils::Clone(copy, form->transform());
  ASSERT_TRUE(second);
  auto* input2 = second->GetComponent<widgets::InputField>();
  EXPECT_EQ(input2->label()->gameObject()->transform()->parent(), second->transform());
  EXPECT_EQ(second->GetComponent<UIButtonLua>()->nodeEvent.Get(), form->GetComponent<UILuaNode>());
  // The whole template cloned: every reference is inside.
  engine::GameObject* formCopy = UICloneUtils::Clone(form, nullptr);
  ASSERT_TRUE(formCopy);
  engine::GameObject* rowCopy = formCopy->transform()->Find("Grid/Row")->gameObject();
  EXPECT_EQ(rowCopy->GetComponent<UIButtonLua>()->nodeEvent.Get(), formCopy->GetComponent<UILuaNode>());
  EXPECT_TRUE(errors.empty());
}

TEST_F(CloneTest, APanelClonesItsRowsWhileItIsBeingMade) {
  eng->components().Register<FillOnEnable>("FillOnEnable");
  const auto tmpl = Tmpl(R"({"name": "Panel", "components": [{"type": "FillOnEnable"}],
      "children": [{"name": "Row", "components": [{"type": "widgets.Label", "fields": {"text": "r"}}]}]})");
  engine::GameObject* panel = UICloneUtils::Instantiate(*eng, tmpl);
  ASSERT_TRUE(panel);
  engine::GameObject* row = panel->GetComponent<FillOnEnable>()->made;
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetComponent<widgets::Label>()->text(), "r");
  // A clone of such a panel fills its own rows the same way.
  engine::GameObject* again = UICloneUtils::Clone(panel, nullptr);
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->GetComponent<FillOnEnable>()->made);
  EXPECT_EQ(again->GetComponent<FillOnEnable>()->made->transform()->parent(), again->transform());
  EXPECT_TRUE(errors.empty());
}

TEST_F(CloneTest, OutsideTargetsThatWentAreLogged) {
  engine::GameObject* form = UICloneUtils::Instantiate(*eng, Tmpl(kForm));
  engine::GameObject* row = form->transform()->Find("Grid/Row")->gameObject();
  engine::GameObject* keep = eng->CreateGameObject("Keep");
  row->transform()->SetParent(keep->transform());
  eng->DestroyImmediate(form);
  engine::GameObject* copy = UICloneUtils::Clone(row, keep->transform());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->GetComponent<UIButtonLua>()->nodeEvent);
  EXPECT_EQ(ErrorsWith("UIButtonLua.nodeEvent"), 1u);
}

// Siblings of one name at several depths: each clone is made from its own node, whether the
// template is kept elsewhere (a resource) or held by the clone records alone.
TEST_F(CloneTest, EachObjectClonesItsOwnNode) {
  const std::string doc = R"({"name": "Form", "children": [
    {"name": "Row", "components": [{"type": "widgets.Label", "fields": {"text": "a"}}],
     "children": [{"name": "Cell", "components": [{"type": "widgets.Label", "fields": {"text": "a1"}}]},
                  {"name": "Cell", "components": [{"type": "widgets.Label", "fields": {"text": "a2"}}]}]},
    {"name": "Row", "components": [{"type": "widgets.Label", "fields": {"text": "b"}}],
     "children": [{"name": "Cell", "components": [{"type": "widgets.Label", "fields": {"text": "b1"}}]},
                  {"name": "Cell", "components": [{"type": "widgets.Label", "fields": {"text": "b2"}}]}]}]})";
  auto text = [](engine::GameObject* go) { return go->GetComponent<widgets::Label>()->text(); };
  auto child = [](engine::GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); };
  const auto kept = Tmpl(doc);
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept template" : "template held by the records");
    engine::GameObject* form = keep ? UICloneUtils::Instantiate(*eng, kept) : UICloneUtils::Instantiate(*eng, Tmpl(doc));
    ASSERT_TRUE(form);
    const struct {
      int row, cell;  // cell -1: the row itself
      const char* text;
    } cases[] = {{1, 1, "b2"}, {0, 1, "a2"}, {1, -1, "b"}, {1, 0, "b1"}, {0, -1, "a"}, {1, 1, "b2"}};
    for (const auto& c : cases) {
      engine::GameObject* from = c.cell < 0 ? child(form, c.row) : child(child(form, c.row), c.cell);
      engine::GameObject* copy = UICloneUtils::Clone(from, form->transform());
      ASSERT_TRUE(copy) << c.text;
      EXPECT_EQ(text(copy), c.text);
      // A clone's children are recorded from the same tree.
      if (c.cell < 0) {
        EXPECT_EQ(text(UICloneUtils::Clone(child(copy, 1), copy->transform())), std::string(c.text) + "2");
      }
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(CloneTest, OnlyObjectsOfTemplates) {
  engine::GameObject* byCode = eng->CreateGameObject("ByCode");
  EXPECT_FALSE(UICloneUtils::CanClone(byCode));
  EXPECT_EQ(UICloneUtils::Clone(byCode, nullptr), nullptr);
  EXPECT_EQ(ErrorsWith("Cannot clone ByCode"), 1u);
  engine::GameObject* plain = eng->Instantiate(Tmpl(R"({"name": "Plain"})"));
  EXPECT_FALSE(UICloneUtils::CanClone(plain));
  engine::GameObject* made = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Made"})"));
  EXPECT_TRUE(UICloneUtils::CanClone(made));
  eng->DestroyImmediate(made);
  EXPECT_FALSE(UICloneUtils::CanClone(made));
  EXPECT_EQ(UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Bad", "components": [{"type": "Nope"}]})")), nullptr);
}

}  // namespace
