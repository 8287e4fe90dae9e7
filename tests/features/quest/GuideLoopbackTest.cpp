// The automatic guide in the running town: the queue runs its actions from the town's frame,
// several in one frame when they end at once; script actions run closed off; a walk to an NPC
// that never appears gives up; the guided quest is remembered and resumed after a town change;
// the blocker shows the guide's message and stops it when clicked, unless the tutorial holds
// the input. The hub's quest tracker shows the topmost quest and follows its changes; its tap
// guides that quest, or opens the enhancement screen when the role is below the quest's level.
#include <gtest/gtest.h>

#include "../../app/ClientFixture.h"
#include "Cfg/QuestDetail.pb.h"
#include "Def/Common.pb.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/UIOpGuideBlocker.h"
#include "features/quest/UIQuestGuidePanel.h"
#include "Msg/GetQuests.pb.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/lua/LuaState.h"
#include "script/GameMasterProc.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "plQuestGuide": {"ref": "Tracker"}, "mLuaUILobby": {"ref": "Lua"}}}],
  "children": [{"name": "Forms"}, {"name": "Modal"},
    {"name": "Tracker", "components": [{"type": "UIQuestGuidePanel", "fields": {"txtQuest": {"ref": "Tracker/Text"},
      "picQuestStat": {"ref": "Tracker/Mark"}}}],
     "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]},
       {"name": "Mark", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "HubGuide"}}]}]})";

constexpr const char* kBlocker = R"({"name": "UIOpGuideBlocker", "components": [
    {"type": "UIOpGuideBlocker", "fields": {"txtMsg": {"ref": "Msg"}}}],
  "children": [{"name": "Msg", "components": [{"type": "widgets.Label"}]}]})";

// Records what the guide scripts were asked, and what a script action reached.
constexpr const char* kGuideLua = R"(
GuideProbe = {log = {}}
function GuideProbe.Hit(s) table.insert(GuideProbe.log, s) end
OPGuide = {}
function OPGuide.InvokeQuest(q, fromTR) GuideProbe.Hit("quest " .. q.idx .. " " .. tostring(fromTR)) end
function OPGuide.InvokeGetItem(itm, scene) GuideProbe.Hit("item " .. scene) end
-- Description, goal, current count and the level needed, by quest.
QuestLua = {goal = {}, need = {}}
function QuestLua.GetQuestDesc(q) return "desc " .. q.idx, QuestLua.goal[q.idx] or 1, 2, QuestLua.need[q.idx] or 0 end
HubGuide = {} HubGuide.__index = HubGuide
function HubGuide.new(node) return setmetatable({mt = HubGuide}, HubGuide) end
function HubGuide:InvokeUIEnhanceCombat(bag) GuideProbe.Hit("enhance " .. bag.type) end
)";

class GuideLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIOpGuideBlocker", {{"UIOpGuideBlocker", kBlocker}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    auto d = std::make_shared<Config::QuestDetail>();
    for (auto [idx, lv] : {std::pair{10, 5}, {11, 30}, {12, 1}, {13, 20}, {14, 21}}) {
      auto* r = d->add_item();
      r->set_idx(idx);
      r->set_type(Def::QUEST_STORY);
      r->set_level(lv);
      r->set_name("quest " + std::to_string(idx));
    }
    QuestConfMgr::Instance().SetQuestDetailConf(d);
  }
  void TearDown() override {
    GuideActionMgr::Instance().ClearOnLogout();
    GuideActionMgr::Instance().SetChangeSceneFlag(false);
    FunctionGuideStatus::Instance().SetGoGuideForm(nullptr);
    QuestConfMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  UILobby* EnterTown(int32_t level = 20) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(level);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(kGuideLua));
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }
  static std::string ProbeLog() {
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("return table.concat(GuideProbe.log, ';')", &v);
    return v.ToString();
  }
  static RoleQuest Quest(int32_t idx, int32_t status = Def::QUEST_STATUS_ACCEPTED) {
    Def::Quest q;
    q.set_id(idx * 10);
    q.set_idx(idx);
    q.set_type(1);
    q.set_status(status);
    return RoleQuest::ParsePB(q);
  }
  GuideActionMgr& mgr() { return GuideActionMgr::Instance(); }
  UIQuestGuidePanel* Tracker() {
    engine::GameObject* go = Lobby::UI() ? Lobby::UI()->plQuestGuide.Get() : nullptr;
    return go ? go->GetComponent<UIQuestGuidePanel>() : nullptr;
  }
  // The role's quests become exactly these, as the server reports them.
  void SetQuests(std::initializer_list<std::pair<int32_t, int32_t>> idxStatus) {
    client().mQuestMgr->Clear();
    Msg::GetQuests::Res res;
    for (auto [idx, status] : idxStatus) *res.add_quest() = Quest(idx, status).src;
    Send("Msg.GetQuests.Res", res);
    Sync();
    Frames(2);
  }
};

// A script, a talk and a one-second wait: the first two end in the first frame, the wait once a
// second has passed; then the queue is empty, the guided quest forgotten and the blocker hidden.
TEST_F(GuideLoopbackTest, ActionsThatEndAtOnceRunInOneFrameAndTheWaitEndsTheGuide) {
  ASSERT_TRUE(EnterTown());
  const RoleQuest q = Quest(10);
  mgr().InvokeQuestGuide(&q, false);
  // Queued as the guide scripts do, through the guide's script facade.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"lua(
    local G = ScriptInterface.GuideScriptInterface
    G.ShowGuideMsg("walking")
    G.AddGuideAction_InvokeScript("GuideProbe.Hit('script')")
    G.AddGuideAction_InteractNPC(7, 10)
    G.AddGuideAction_Wait(1)
    GuideProbe.Hit(G.ActionMgr.IsGuiding and "guiding" or "idle"))lua"));
  ASSERT_TRUE(UIOpGuideBlocker::IsShown());
  EXPECT_TRUE(Logged("wait: walking"));
  ASSERT_TRUE(UIOpGuideBlocker::Cur()->txtMsg);
  EXPECT_EQ(UIOpGuideBlocker::Cur()->txtMsg->text(), "walking");
  EXPECT_EQ(mgr().ActionCount(), 3u);
  EXPECT_EQ(ProbeLog(), "quest 10 false;guiding");
  Frames(1);
  EXPECT_EQ(mgr().ActionCount(), 1u);
  EXPECT_NE(ProbeLog().find("script"), std::string::npos);
  int frames = 1;  // of 0.02 s each
  while (mgr().IsGuiding() && frames < 150) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 51);
  EXPECT_TRUE(mgr().IsEmpty());
  EXPECT_FALSE(mgr().mCurQuest);
  EXPECT_FALSE(UIOpGuideBlocker::IsShown());
}

// Each kind the guide facade queues behaves as its action: how many frames (of 0.02 s) it holds
// the queue, and what it leaves behind; the flag, the clear, the blocker and the watched item.
TEST_F(GuideLoopbackTest, TheGuideFacadeQueuesEachKindAndReachesTheQueueAndTheBlocker) {
  ASSERT_TRUE(EnterTown());
  struct Case {
    const char* call;     // on ScriptInterface.GuideScriptInterface
    int holdsAfter;       // frames after which the action still holds the queue
    int endsBy;           // frames by which it has left (0: it never leaves by itself)
    const char* logged;   // a line it leaves in the log
  };
  const Case cases[] = {
      {"AddGuideAction_Wait(0.2)", 5, 12, nullptr},
      {"AddGuideAction_WaitForNPCLoad(424242, 0.2)", 5, 12, nullptr},
      {"AddGuideAction_InteractNPC(424242, 10)", 0, 1, nullptr},
      {"AddGuideAction_InvokeScript(\"GuideProbe.Hit('run')\")", 0, 1, nullptr},
      {"AddGuideAction_ChangeLobby(991000)", 0, 1, "Send ChangeScene:991000"},
      {"AddGuideAction_MoveToNPC(424242)", 20, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("ScriptInterface.GuideScriptInterface.") + c.call));
    EXPECT_EQ(mgr().ActionCount(), 1u);
    if (c.holdsAfter > 0) {
      Frames(c.holdsAfter);
      EXPECT_TRUE(mgr().IsGuiding());
    }
    if (c.endsBy > 0) {
      Frames(c.endsBy - c.holdsAfter);
      EXPECT_TRUE(mgr().IsEmpty());
    }
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
    ScriptMgr::Instance().ScriptDoString("ScriptInterface.GuideScriptInterface.ClearGuideAction()");
    EXPECT_TRUE(mgr().IsEmpty());
  }
  EXPECT_EQ(ProbeLog(), "run");

  ScriptMgr::Instance().ScriptDoString(R"(
    local G = ScriptInterface.GuideScriptInterface
    G.ShowGuideMsg("follow me")
    G.SetChangeSceneFlag()
    G.SetAutoBattleInterestedItem(300100, 7)
    G.LogGuideEvent(3)
    GuideProbe.Hit(tostring(G.FunctionGuide.IsBlockingInput)))");
  EXPECT_TRUE(UIOpGuideBlocker::IsShown());
  EXPECT_TRUE(mgr().bChangeSceneFlag);
  EXPECT_EQ(UIBattleAutoProcess::nTipItemIdx, 300100);
  EXPECT_EQ(UIBattleAutoProcess::nTipItemReqNum, 7);
  EXPECT_EQ(ProbeLog(), "run;false");
  ScriptMgr::Instance().ScriptDoString("ScriptInterface.GuideScriptInterface.HideGuideMsg()");
  EXPECT_FALSE(UIOpGuideBlocker::IsShown());
  UIBattleAutoProcess::SetTipItemProgress(0, 0);
}

// Script texts come with data: they reach the game's functions but cannot change its globals
// or reach the system; a failing one is logged and the queue goes on.
TEST_F(GuideLoopbackTest, ScriptActionsRunClosedOffAndTheirFailuresDoNotStopTheQueue) {
  ASSERT_TRUE(EnterTown());
  struct Case {
    const char* text;
    const char* probe;  // what GuideProbe's log shows afterwards
  };
  for (Case c : {Case{"GuideProbe = nil", ""}, Case{"os.execute('true'); GuideProbe.Hit('os')", ""},
                 Case{"error('broken')", ""}, Case{"GuideProbe.Hit('ok')", "ok"}}) {
    SCOPED_TRACE(c.text);
    ScriptMgr::Instance().ScriptDoString("GuideProbe.log = {}");
    mgr().AddAction(std::make_unique<GuideAction_Script>(c.text));
    mgr().AddAction(std::make_unique<GuideAction_Wait>(5.0f));
    Frames(1);
    EXPECT_EQ(ProbeLog(), c.probe);
    EXPECT_EQ(mgr().ActionCount(), 1u);  // the script left, the wait holds
    mgr().Clear();
  }
}

// A script action may clear the queue it runs from (the wait behind it goes with it).
TEST_F(GuideLoopbackTest, AScriptActionMayClearTheQueueItRunsFrom) {
  ASSERT_TRUE(EnterTown());
  mgr().AddAction(std::make_unique<GuideAction_Script>("GuideActionMgr.Instance:Clear()"));
  mgr().AddAction(std::make_unique<GuideAction_Wait>(5.0f));
  Frames(1);
  EXPECT_TRUE(mgr().IsEmpty());
}

// A wait of 0 ends in its first update; a walk to an NPC that never appears ends at its limit
// with a log line; a wait for an NPC ends by its own limit.
TEST_F(GuideLoopbackTest, WaitsEndByTheirLimitsAndAWalkToAMissingNpcGivesUp) {
  ASSERT_TRUE(EnterTown());
  mgr().AddAction(std::make_unique<GuideAction_Wait>(0.0f));
  Frames(1);
  EXPECT_TRUE(mgr().IsEmpty());

  const float saved = GuideAction_MoveToNPC::fNpcWaitLimit;
  GuideAction_MoveToNPC::fNpcWaitLimit = 0.5f;
  mgr().AddAction(std::make_unique<GuideAction_MoveToNPC>(424242));
  Frames(20);
  EXPECT_TRUE(mgr().IsGuiding());
  Frames(10);
  EXPECT_TRUE(mgr().IsEmpty());
  EXPECT_TRUE(Logged("NPC 424242 did not appear"));
  GuideAction_MoveToNPC::fNpcWaitLimit = saved;

  mgr().AddAction(std::make_unique<GuideAction_WaitForNPCLoad>(424242, 0.3f));
  Frames(10);
  EXPECT_TRUE(mgr().IsGuiding());
  Frames(10);
  EXPECT_TRUE(mgr().IsEmpty());
}

// The guide script is asked from the quest's own level on: a level-20 role guides a level-20
// quest, not a level-21 one.
TEST_F(GuideLoopbackTest, TheQuestGuideIsAskedFromTheQuestsOwnLevel) {
  ASSERT_TRUE(EnterTown(20));
  const RoleQuest above = Quest(14), at = Quest(13);
  mgr().InvokeQuestGuide(&above, false);
  EXPECT_EQ(ProbeLog(), "");
  mgr().InvokeQuestGuide(&at, false);
  EXPECT_EQ(ProbeLog(), "quest 13 false");
}

// The quest guide is asked only within the quest's level; the remembered guide resumes on a
// town entry only when the change flag is set, and the flag is spent either way.
TEST_F(GuideLoopbackTest, TheRememberedGuideResumesOnATownEntryWithTheFlag) {
  ASSERT_TRUE(EnterTown(20));
  const RoleQuest high = Quest(11);
  const RoleQuest low = Quest(10);
  mgr().InvokeQuestGuide(&high, false);
  EXPECT_EQ(ProbeLog(), "");
  ASSERT_TRUE(mgr().mCurQuest);
  EXPECT_EQ(mgr().mCurQuest->src.idx(), 11);

  mgr().InvokeQuestGuide(&low, false);
  EXPECT_EQ(ProbeLog(), "quest 10 false");
  mgr().NotifyLobbyChange();  // no flag: nothing
  EXPECT_EQ(ProbeLog(), "quest 10 false");
  mgr().SetChangeSceneFlag(true);
  mgr().NotifyLobbyChange();
  EXPECT_EQ(ProbeLog(), "quest 10 false;quest 10 true");
  EXPECT_FALSE(mgr().bChangeSceneFlag);

  mgr().SetFavorSceneIdx(0);  // the stage form ends the remembering
  EXPECT_FALSE(mgr().mCurQuest);
  mgr().SetChangeSceneFlag(true);
  mgr().NotifyLobbyChange();
  EXPECT_EQ(ProbeLog(), "quest 10 false;quest 10 true");
  EXPECT_FALSE(mgr().bChangeSceneFlag);
}

// The blocker's click stops the guide, but not while the tutorial's form is on screen; a
// destroyed form blocks nothing even though it was stored.
TEST_F(GuideLoopbackTest, TheBlockerStopsTheGuideUnlessTheTutorialHoldsTheInput) {
  ASSERT_TRUE(EnterTown());
  UIOpGuideBlocker::ShowUI("go");
  engine::GameObject* form = eng->CreateGameObject("GuideForm");
  FunctionGuideStatus::Instance().SetGoGuideForm(form);
  ASSERT_TRUE(Lobby::IsGuideBlockingInput && Lobby::IsGuideBlockingInput());
  mgr().AddAction(std::make_unique<GuideAction_Wait>(10.0f));
  mgr().SetChangeSceneFlag(true);
  UIOpGuideBlocker::Cur()->OnClickBG();
  EXPECT_TRUE(mgr().IsGuiding());
  EXPECT_TRUE(UIOpGuideBlocker::IsShown());

  eng->Destroy(form);
  Frames(1);
  EXPECT_FALSE(Lobby::IsGuideBlockingInput());
  EXPECT_EQ(FunctionGuideStatus::Instance().goGuideForm(), nullptr);
  UIOpGuideBlocker::Cur()->OnClickBG();
  EXPECT_TRUE(mgr().IsEmpty());
  EXPECT_FALSE(mgr().bChangeSceneFlag);
  EXPECT_FALSE(UIOpGuideBlocker::IsShown());
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The tracker line for each kind of topmost quest, in a town of a level-20 role.
TEST_F(GuideLoopbackTest, TheTrackerShowsTheTopmostQuestInItsState) {
  GameLang::SetText(886, "next {0}");
  GameLang::SetText(888, " go");
  GameLang::SetText(889, "{0} at {1}");
  GameLang::SetText(890, " needs {0}");
  ASSERT_TRUE(EnterTown(20));
  ScriptMgr::Instance().ScriptDoString("QuestLua.goal[12] = 5 QuestLua.need[10] = 25");
  UIQuestGuidePanel* tr = Tracker();
  ASSERT_TRUE(tr && tr->txtQuest && tr->picQuestStat);
  struct Case {
    std::initializer_list<std::pair<int32_t, int32_t>> quests;
    const char* line;
    bool mark;
  };
  const Case cases[] = {
      {{}, "next 21", false},
      {{{11, Def::QUEST_STATUS_INACTIVE}}, "quest 11 at 30", true},
      {{{10, Def::QUEST_STATUS_INACTIVE}, {11, Def::QUEST_STATUS_INACTIVE}}, "quest 10 go", true},
      {{{12, Def::QUEST_STATUS_ACCEPTED}, {10, Def::QUEST_STATUS_INACTIVE}}, "desc 12 (2/5)", true},
      {{{10, Def::QUEST_STATUS_ACCEPTED}, {12, Def::QUEST_STATUS_ACCEPTED}}, "desc 10 needs 25", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetQuests(c.quests);
    EXPECT_EQ(tr->txtQuest->text(), c.line);
    EXPECT_EQ(tr->picQuestStat->enabled(), c.mark);
    EXPECT_TRUE(Logged(std::string("quest: ") + c.line));
  }
  // A quest in a state the tracker does not show leaves the line as it was.
  tr->mCurQuest = Quest(12, Def::QUEST_STATUS_DONE);
  tr->RefreshUI();
  EXPECT_EQ(tr->txtQuest->text(), "desc 10 needs 25");
}

// The tap guides the shown quest when the role has its level, else opens the enhancement
// screen; the hub's quest-guide command guides the tracker's quest.
TEST_F(GuideLoopbackTest, TheTrackersTapGuidesItsQuestOrOpensTheEnhancementScreen) {
  ASSERT_TRUE(EnterTown(20));
  UIQuestGuidePanel* tr = Tracker();
  ASSERT_TRUE(tr);
  SetQuests({{12, Def::QUEST_STATUS_ACCEPTED}});
  tr->InvokeQuestGuide();
  EXPECT_EQ(ProbeLog(), "quest 12 true");
  Lobby::UI()->InvokeUIQuestGuide();
  EXPECT_EQ(ProbeLog(), "quest 12 true;quest 12 false");

  ScriptMgr::Instance().ScriptDoString("GuideProbe.log = {} QuestLua.need[12] = 25");
  tr->InvokeQuestGuide();
  EXPECT_EQ(ProbeLog(), "enhance UPGRADE");
  SetQuests({});
  tr->InvokeQuestGuide();
  EXPECT_EQ(ProbeLog(), "enhance UPGRADE;enhance UPGRADE");
}

// The automatic guide raises a missing level by a game-master command only where the tools
// are built and the client setting allows it (absent by default); it guides the quest either way.
TEST_F(GuideLoopbackTest, TheAutomaticGuideSendsTheLevelCommandOnlyWhenAllowed) {
  ASSERT_TRUE(EnterTown(20));
  UIQuestGuidePanel* tr = Tracker();
  ASSERT_TRUE(tr);
  ScriptMgr::Instance().ScriptDoString("QuestLua.need[12] = 23");
  SetQuests({{12, Def::QUEST_STATUS_ACCEPTED}});
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    ClientSettings::mFlags = FunctionParamSet();
    if (allow) ClientSettings::mFlags.Set("AutoGuideAddLevel", std::string("1"));
    ScriptMgr::Instance().ScriptDoString("GuideProbe.log = {}");
    tr->AutoInvokeQuestGuide();
    bool sent = false;
    for (const ClientFrame& f : Sync())
      sent |= f.name == "Msg.GameMaster.Req" && f.body.find("Game.TriggerEvent(200101,401201,3)") != std::string::npos;
    EXPECT_EQ(sent, allow && GameMasterProc::GMToolsBuilt());
    EXPECT_EQ(Logged("Auto AddLevel to 3"), sent);
    EXPECT_EQ(ProbeLog(), "quest 12 true");
  }
  ClientSettings::mFlags = FunctionParamSet();
}

}  // namespace
}  // namespace clienttest
