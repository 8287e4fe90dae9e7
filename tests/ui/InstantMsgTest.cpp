// Instant messages (buttons for every listed event, rebuilt at each panel start, removal of
// the very event's button, clicks back to the manager, Lua's entry) and the notification
// log lines.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "script/ScriptMgr.h"
#include "ui/InstantMsgEventMgr.h"
#include "ui/SystemNotificationMgr.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFixture.h"
#include "ui/UILuaBinding.h"
#include "ui/UIWidgetRepositioner.h"

namespace {

class InstantMsgTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    InstantMsgEventMgr::s_Instance.reset();
  }
  void TearDown() override {
    InstantMsgEventMgr::s_Instance.reset();
    UITest::TearDown();
  }
  static InstantMsgEventPtr Ev(const char* desc) { return std::make_shared<InstantMsgEvent>(InstantMsgEvent{"t", desc, ""}); }
  // A panel whose buttons go into a grid two levels below its list object.
  UIInstantMsgPanel* MakePanel() {
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "Panel",
      "components": [{"type": "UIInstantMsgPanel", "fields": {"goPrefab": {"ref": "Btn"}, "goList": {"ref": "List"}}}],
      "children": [{"name": "Btn", "components": [{"type": "UIInstantMsgBtn"}]},
                   {"name": "List", "children": [{"name": "Clip", "children": [{"name": "Grid", "components": [{"type": "widgets.Grid"}]}]}]}]})"));
    grid = go->transform()->Find("List/Clip/Grid")->gameObject()->GetComponent<UIGrid>();
    grid->onReposition = [this] { ++layouts; };
    return go->GetComponent<UIInstantMsgPanel>();
  }
  static std::string Descs(const UIInstantMsgPanel* p) {
    std::string s;
    for (auto& b : p->lstBtns) s += b->content->desc + (b->gameObject()->activeSelf() ? "+" : "-") + " ";
    return s;
  }
  UIGrid* grid = nullptr;
  int layouts = 0;
};

TEST_F(InstantMsgTest, PanelShowsEveryListedEventAndRemovesOnlyTheSameObject) {
  InstantMsgEventMgr& mgr = InstantMsgEventMgr::Instance();
  InstantMsgEventPtr a = Ev("a");
  mgr.AddEvent(a);
  mgr.AddEvent(Ev("b"));
  mgr.AddEvent(Ev("c"));
  UIInstantMsgPanel* p = MakePanel();
  Frames(1);
  EXPECT_EQ(Descs(p), "a+ b+ c+ ");
  EXPECT_EQ(layouts, 2);  // the grid's own first pass and the panel's one
  EXPECT_FALSE(p->goPrefab->activeSelf());
  EXPECT_EQ(p->lstBtns[0]->transform()->parent(), grid->transform());
  EXPECT_EQ(p->lstBtns[0]->goEvent.Get(), p->gameObject());

  mgr.AddEvent(Ev("d"));  // live panel: one button, one re-layout
  EXPECT_EQ(Descs(p), "a+ b+ c+ d+ ");
  EXPECT_EQ(layouts, 3);

  p->DelEvent(Ev("a"));  // equal but not the same: nothing
  EXPECT_EQ(layouts, 3);
  p->DelEvent(a);
  EXPECT_EQ(Descs(p), "b+ c+ d+ ");
  EXPECT_EQ(grid->transform()->childCount(), 3);  // destroyed at once
  EXPECT_EQ(layouts, 4);
  EXPECT_EQ(mgr.lstEvent.size(), 4u);

  // A click reaches the panel with the button's event (the manager's action is empty).
  widgets::Click(p->lstBtns[0]->gameObject());

  // The next panel shows every event again, the removed one too; the old one deregisters.
  eng->Destroy(p->gameObject());
  Frames(1);
  EXPECT_FALSE(mgr.mIMsgUI);
  mgr.AddEvent(Ev("e"));  // listed only
  layouts = 0;
  UIInstantMsgPanel* q = MakePanel();
  Frames(1);
  EXPECT_EQ(Descs(q), "a+ b+ c+ d+ e+ ");
  EXPECT_EQ(layouts, 2);
}

TEST_F(InstantMsgTest, PanelWithoutGridOrButtonShowsNothing) {
  InstantMsgEventMgr::Instance().AddEvent(Ev("a"));
  for (const char* tmpl : {
           R"({"name": "P", "components": [{"type": "UIInstantMsgPanel", "fields": {"goPrefab": {"ref": "Btn"}, "goList": {"ref": "List"}}}],
               "children": [{"name": "Btn", "components": [{"type": "UIInstantMsgBtn"}]}, {"name": "List"}]})",
           R"({"name": "P", "components": [{"type": "UIInstantMsgPanel", "fields": {"goPrefab": {"ref": "Btn"}, "goList": {"ref": "List"}}}],
               "children": [{"name": "Btn"}, {"name": "List", "components": [{"type": "widgets.Grid"}]}]})"}) {
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(tmpl));
    Frames(1);
    EXPECT_TRUE(go->GetComponent<UIInstantMsgPanel>()->lstBtns.empty());
    EXPECT_EQ(go->transform()->Find("List")->childCount(), 0);
    eng->Destroy(go);
    Frames(1);
  }
}

TEST_F(InstantMsgTest, DetailFormShowsTheEventAndClosesByItsButton) {
  MakeView();
  engine::GameObject* go = UICloneUtils::Instantiate(*eng, Tmpl(R"({"name": "UIInstantMsgDetail",
      "components": [{"type": "UIInstantMsgDetail", "fields": {"mDesc": {"ref": "Desc"}}}],
      "children": [{"name": "Desc", "components": [{"type": "widgets.Label"}]},
                   {"name": "Close", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""},
                     "onClickMethod": "OnClose"}}]}]})"), Anchor());
  auto* form = go->GetComponent<UIInstantMsgDetail>();
  form->mEvent = Ev("details here");
  forms.ShowUIForm(form);
  EXPECT_EQ(form->mDesc->text(), "details here");
  EXPECT_EQ(form->eStatus(), UIForm::show);
  widgets::Click(go->transform()->Find("Close")->gameObject());
  Frames(1);
  EXPECT_EQ(form->eStatus(), UIForm::hide);
}

TEST_F(InstantMsgTest, LuaAddsEventsAndWritesNotifications) {
  UILuaBinding::Publish();
  UIInstantMsgPanel* p = MakePanel();
  Frames(1);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    local ev = InstantMsgEventMgr.AddEvent('mail', 'You have mail', '7')
    Got = ev.desc .. '/' .. InstantMsgEventMgr.EventCount()
    SystemNotificationMgr.ClearAll()
    SystemNotificationMgr.AddNotif(86400 + 3661, '', 'wake up'))"));
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("Got").ToString(), "You have mail/1");
  EXPECT_EQ(Descs(p), "You have mail+ ");
  EXPECT_EQ(Count(logs, "ClearAll Local Notif"), 1u);
  EXPECT_EQ(Count(logs, "Add Local Notif :wake up:01/02/1970 01:01:01"), 1u);  // an empty title stays a field
  ScriptMgr::Instance().ScriptDoString("Got = nil");
}

}  // namespace
