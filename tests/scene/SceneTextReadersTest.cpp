// The TAB-separated forms of the NPC placement and scene event tables, the event names of the
// event table, and scene buttons' press states on their own; damaged texts under a fixed seed.
#include <gtest/gtest.h>

#include <random>

#include "core/FormatError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Toolkit.h"
#include "scene/SceneButton.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"
#include "support/Mutate.h"

namespace {

TEST(SceneTextReaders, NpcRowsReadEveryFieldAndSkipShortLines) {
  const std::string text =
      "x\t100\t7\t2\t3001\tpl+3\tp\t1.5\t-2\t1\tborn\tai1\t4\t0.5\tu1,u2\t9\t2\n"
      "short\t100\t8\n"
      "x\tbad\t8\t0\t3002\t12.7\tc\tnope\t0\tz\t\t\t0\t\t\t0\t0\r\n";
  auto t = SceneNpcConf::_ParseSceneNPC(text);
  ASSERT_EQ(t->item_size(), 2);
  const auto& a = t->item(0);
  EXPECT_EQ(a.idx(), 0);
  EXPECT_EQ(a.scene(), 100);
  EXPECT_EQ(a.serial(), 7);
  EXPECT_EQ(a.group_id(), 2);
  EXPECT_EQ(a.npcidx(), 3001);
  EXPECT_EQ(a.level(), "pl+3");
  EXPECT_EQ(a.postype(), "p");
  EXPECT_FLOAT_EQ(a.cellx(), 1.5f);
  EXPECT_FLOAT_EQ(a.cellz(), -2);
  EXPECT_EQ(a.face(), 1);
  EXPECT_EQ(a.borneff(), "born");
  EXPECT_EQ(a.ai(), "ai1");
  EXPECT_EQ(a.attr(), 4);
  EXPECT_FLOAT_EQ(a.attrref(), 0.5f);
  EXPECT_EQ(a.ustate(), "u1,u2");
  EXPECT_EQ(a.drop_group(), 9);
  EXPECT_EQ(a.drop_multiple(), 2);
  // Numbers that do not parse read 0; the trailing CR is not part of the last field.
  const auto& b = t->item(1);
  EXPECT_EQ(b.scene(), 0);
  EXPECT_EQ(b.level(), "12.7");
  EXPECT_FLOAT_EQ(b.cellx(), 0);
  EXPECT_EQ(b.face(), 0);
  EXPECT_EQ(b.drop_multiple(), 0);
}

TEST(SceneTextReaders, EventRowsCountTheirIndexAndTranslateNamedTypes) {
  const std::string text =
      "x\t100\t#EVENT_ITEM_UPGRADE\t5\t1500\t3\t7\tprint(1)\n"
      "too\tshort\n"
      "x\t100\t12\tz\t0\tnone\t8\t\n";
  auto t = SceneEventConf::_ParseSceneEvent(text);
  ASSERT_EQ(t->item_size(), 2);
  EXPECT_EQ(t->item(0).idx(), 0);
  EXPECT_EQ(t->item(0).event_type(), 200201);
  EXPECT_EQ(t->item(0).event_arg(), 5);
  EXPECT_EQ(t->item(0).delay(), 1500);
  EXPECT_EQ(t->item(0).action_type(), 3);
  EXPECT_EQ(t->item(0).action_arg(), 7);
  EXPECT_EQ(t->item(0).script(), "print(1)");
  EXPECT_EQ(t->item(1).idx(), 1);  // rows read before it, the skipped line not counted
  EXPECT_EQ(t->item(1).event_arg(), 0);
  EXPECT_EQ(t->item(1).action_type(), 0);

  struct Case {
    const char* text;
    int32_t want;
  };
  for (const Case& c : {Case{"#EVENT_ITEM_UPGRADE", 200201}, Case{"42", 42}, Case{"-3", -3}, Case{"4x", 0},
                        Case{"", 0}})
    EXPECT_EQ(SceneEventConf::_AutoTranslateSceneEv(c.text), c.want) << c.text;
  for (const char* bad : {"#", "#NO_SUCH_EVENT", "#event_item_upgrade"})
    EXPECT_THROW(SceneEventConf::_AutoTranslateSceneEv(bad), FormatError) << bad;
}

// Damaged texts: the NPC reader never fails and keeps only lines of 17 fields or more; the
// event reader either refuses the text with a format error or numbers its rows 0, 1, 2 ...
TEST(SceneTextReaders, DamagedTextsAreReadOrRefusedWhole) {
  const std::string npc = "x\t100\t7\t2\t3001\tpl+3\tp\t1.5\t-2\t1\tborn\tai1\t4\t0.5\tu1\t9\t2\n"
                          "x\t101\t8\t0\t3002\t5\tc\t0\t0\t2\t\t\t0\t1\t\t0\t0\n";
  const std::string ev = "x\t100\t#EVENT_ITEM_UPGRADE\t5\t1500\t3\t7\ts\nx\t101\t12\t1\t0\t4\t8\t\n";
  std::mt19937 rng(20261227);
  for (int i = 0; i < 300; ++i) {
    const std::string a = testsupport::Mutate(npc, rng);
    auto t = SceneNpcConf::_ParseSceneNPC(a);
    ASSERT_NE(t, nullptr);
    EXPECT_LE(t->item_size(), 1 + int(std::count(a.begin(), a.end(), '\n')));
    const std::string b = testsupport::Mutate(ev, rng);
    try {
      auto e = SceneEventConf::_ParseSceneEvent(b);
      for (int r = 0; r < e->item_size(); ++r) EXPECT_EQ(e->item(r).idx(), r);
    } catch (const FormatError&) {
    }
  }
}

TEST(SceneButtonTest, RestsOnTheEndOfUpAndPlaysEachPressState) {
  engine::Engine eng;
  widgets::Toolkit::RegisterComponents(eng.components());
  eng.components().RegisterWithFields<SceneButton>("SceneButton");
  auto t = engine::Template::FromJson(R"({"name": "Btn", "components": [{"type": "widgets.Animator"},
      {"type": "SceneButton", "fields": {"sEvent": "OnGate", "antBtn": {"ref": ""}}}]})", nullptr);
  ASSERT_TRUE(t);
  SceneButton* btn = eng.Instantiate(t)->GetComponent<SceneButton>();
  ASSERT_NE(btn, nullptr);
  widgets::Animator* ant = btn->antBtn.Get();
  ASSERT_NE(ant, nullptr);
  EXPECT_EQ(btn->sEvent, "OnGate");
  EXPECT_EQ(ant->currentState(), "Up");
  EXPECT_FLOAT_EQ(ant->startTime(), 1);
  struct Case {
    void (SceneButton::*op)();
    const char* state;
  };
  for (const Case& c : {Case{&SceneButton::OnPressDown, "Down"}, Case{&SceneButton::OnPressUp, "Up"},
                        Case{&SceneButton::ResetPressToUp, "Idle"}}) {
    (btn->*c.op)();
    EXPECT_EQ(ant->currentState(), c.state);
    EXPECT_FLOAT_EQ(ant->startTime(), 0);
  }
  // Without an animator nothing is played and nothing fails.
  btn->antBtn.Reset();
  btn->OnPressDown();
  EXPECT_EQ(ant->currentState(), "Idle");
}

}  // namespace
