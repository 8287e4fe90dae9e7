// The quest form in the running client against the test game server, with its shipped
// template: the quest tab's order (finished first, story and branch quests by idx, achievements
// less those another names, quests without rewards left out), the operation labels, one claim
// per click with its wait text, the bounty side's filter and order, the tab the form opens on,
// and the activity boxes' award view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Def/Common.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetQuest.pb.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/UIQuest.h"
#include "features/quest/UIQuestBtn.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kLevel = 20;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

std::string Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / name / (name + ".prefab"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A detail row: idx, quest type, level, experience (0: no reward), arg_a1, arg_b1, end_arg_b.
struct Row {
  int32_t idx, type, level, exp, arg_a1 = 0, arg_b1 = 0, end_arg_b = 0;
};

Def::Quest Quest(int32_t idx, int32_t type, int32_t status, int64_t id = 0) {
  Def::Quest q;
  q.set_id(id ? id : int64_t(idx) * 10);
  q.set_idx(idx);
  q.set_type(type);
  q.set_status(status);
  return q;
}

class QuestFormLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {273, 274, 275, 276, 878, 880, 881, 882, 883, 884, 885}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(879, " (Lv{0})");
    GameLang::SetText(880, "{0}/{1}");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIQuest", {{"UIQuest", Shipped("UIQuest")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    hub = EnterHubTown(kTown, kLevel);
    ASSERT_NE(hub, nullptr);
    // The description names the quest; quest 205 asks for level 99 by its script.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
      QuestLua = QuestLua or {}
      function QuestLua.GetQuestDesc(q)
        return "do " .. q.idx, 3, q.prog_c, (q.idx == 205) and 99 or 0
      end)"));
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    QuestConfMgr::Instance().Clear();
    ClientTest::TearDown();
  }

  void Deliver(std::initializer_list<Row> rows) {
    Config::QuestDetail t;
    for (const Row& s : rows) {
      auto* r = t.add_item();
      r->set_idx(s.idx);
      r->set_type(s.type);
      r->set_level(s.level);
      r->set_exp(s.exp);
      r->set_arg_a1(s.arg_a1);
      r->set_arg_b1(s.arg_b1);
      r->set_end_arg_b(s.end_arg_b);
      r->set_name("quest " + std::to_string(s.idx));
    }
    static int version = 0;
    Msg::GetConfig::Res res;
    *res.add_data() = itemtest::Record(300, t, 0);
    res.mutable_data(0)->set_md5("qf." + std::to_string(++version));
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  std::vector<ClientFrame> SendQuests(const std::vector<Def::Quest>& qs) {
    Msg::GetQuests::Res res;
    for (const Def::Quest& q : qs) *res.add_quest() = q;
    Send("Msg.GetQuests.Res", res);
    auto frames = Sync();
    Frames(2);
    return frames;
  }
  UIQuest* Open(int32_t tab) {
    if (tab) hub->InvokeUIQuestWithType(tab);
    else hub->InvokeUIQuest();
    EXPECT_TRUE(PumpUntil([&] { return hub->mUIQuest && hub->mUIQuest->eStatus() == UIForm::show; }));
    Frames(2);
    return hub->mUIQuest ? dynamic_cast<UIQuest*>(hub->mUIQuest.Get()) : nullptr;
  }
  void Close(UIQuest* form) {
    form->OnClose();
    Frames(15);
  }
  static std::vector<int32_t> Listed(UIQuest* form) {
    std::vector<int32_t> out;
    for (UIQuestBtn* b : form->ShownItems()) out.push_back(b->mQuest ? b->mQuest->src.idx() : -1);
    return out;
  }
  static UIQuestBtn* Item(UIQuest* form, int32_t idx) {
    for (UIQuestBtn* b : form->ShownItems())
      if (b->mQuest && b->mQuest->src.idx() == idx) return b;
    return nullptr;
  }
  std::vector<std::pair<int32_t, int32_t>> Claims() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : RequestsOf<Msg::SetQuest::Req>(Sync(), "Msg.SetQuest.Req")) out.emplace_back(r.idx(), r.status());
    return out;
  }

  // Story 101-109, branch 201-205, achievements 301-305 (303 names 305 as its follower).
  void StoryBranchAndAchievements() {
    Deliver({{101, 1, 1, 10}, {103, 1, 1, 10}, {105, 1, 1, 10}, {107, 1, 30, 10}, {109, 1, 1, 0},
             {201, 2, 1, 10}, {203, 2, 1, 10}, {205, 2, 1, 10}, {207, 2, 1, 10},
             {301, 3, 1, 10}, {302, 3, 1, 10}, {303, 3, 1, 10, 0, 305}, {305, 3, 1, 10}, {1201, 12, 1, 10}});
    SendQuests({Quest(103, 1, 2), Quest(207, 2, 1), Quest(101, 1, 2), Quest(205, 2, 1), Quest(105, 1, 3),
                Quest(305, 3, 2), Quest(107, 1, 1), Quest(203, 2, 2), Quest(302, 3, 1), Quest(201, 2, 3),
                Quest(303, 3, 2), Quest(301, 3, 3), Quest(109, 1, 2), Quest(1201, 12, 3)});
  }

  UILobby* hub = nullptr;
};

// The quest tab lists the finished quests by type first, then accepted story quests by idx,
// inactive story quests, accepted and inactive branch quests, then achievements by idx less the
// one another names; a quest without a reward never shows. A change of the model redraws it.
TEST_F(QuestFormLoopbackTest, QuestTabListsFinishedFirstThenStoryByIdx) {
  StoryBranchAndAchievements();
  UIQuest* form = Open(0);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->cbQuest->value());
  EXPECT_FALSE(form->plActivity->activeSelf());
  EXPECT_EQ(Listed(form), (std::vector<int32_t>{105, 201, 301, 101, 103, 107, 203, 207, 205, 302, 303}));
  EXPECT_TRUE(form->picNotifyQuest->activeSelf());
  EXPECT_TRUE(form->picNotifyBountyQuest->activeSelf());
  EXPECT_FALSE(form->picNotifyWeeklyQuest->activeSelf());

  // Quest 103 finishes, 303 is handed in: 103 joins the finished ones, 305 shows.
  SendQuests({Quest(103, 1, 3), Quest(303, 3, 5)});
  EXPECT_EQ(Listed(form), (std::vector<int32_t>{103, 105, 201, 301, 101, 107, 203, 207, 205, 302, 305}));
  Close(form);
}

// The operation label by status and level; one claim request per click of a finished quest,
// with its wait text; an accepted quest's button starts its guide instead and claims nothing.
TEST_F(QuestFormLoopbackTest, OperationLabelsAndOneClaimPerClick) {
  StoryBranchAndAchievements();
  UIQuest* form = Open(0);
  ASSERT_NE(form, nullptr);
  struct Case {
    int32_t idx;
    const char* op;
    bool enabled, doneShown;
    const char* name;
  };
  const Case cases[] = {
      {105, "T884", true, false, "quest 105"},
      {101, "T883", true, false, "quest 101"},
      {107, "T882", false, false, "quest 107 (Lv30)"},  // below its level
      {205, "T885", true, false, "quest 205"},          // the script asks for level 99
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idx);
    UIQuestBtn* b = Item(form, c.idx);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->txtQuestOP->text(), c.op);
    EXPECT_EQ(b->btnDoQuest->isEnabled(), c.enabled);
    EXPECT_EQ(b->picQuestDone->gameObject()->activeSelf(), c.doneShown);
    EXPECT_EQ(b->txtName->text(), c.name);
    EXPECT_EQ(b->txtReq->text(), "do " + std::to_string(c.idx));
    EXPECT_EQ(b->txtProg->text(), "0/3");
  }
  EXPECT_EQ(Item(form, 205)->txtReqLvl->text(), "T88199");
  EXPECT_EQ(Item(form, 101)->txtReqLvl->text(), "");

  Claims();
  Item(form, 105)->OnQuestOP();
  EXPECT_EQ(Claims(), (std::vector<std::pair<int32_t, int32_t>>{{105, 5}}));
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "T878");
  Item(form, 101)->OnQuestOP();
  Item(form, 107)->OnQuestOP();  // below its level: nothing
  EXPECT_TRUE(Claims().empty());
  SendQuests({Quest(105, 1, 5)});
  EXPECT_FALSE(WaitShown()) << "the quest answer hides the wait overlay";
  EXPECT_EQ(Item(form, 105), nullptr) << "a handed-in story quest leaves the quest tab";
  Close(form);
}

// The bounty side lists quests of its type up to the role's level, less box quests and quest
// 20010: finished first, then accepted, then the rest, each by record id; the weekly tab lists
// its own type. The activity boxes show the points against the last box's goal.
TEST_F(QuestFormLoopbackTest, BountySideFiltersAndOrdersByStatusThenId) {
  Deliver({{1201, 12, 1, 10}, {1202, 12, 1, 10}, {1203, 12, 30, 10}, {1204, 12, 1, 10, 1, 0, 50},
           {1206, 12, 1, 10, 1, 0, 100}, {1205, 12, 1, 10}, {1207, 12, 1, 10}, {20010, 12, 1, 10},
           {2101, 21, 1, 10}, {2102, 21, 1, 10}});
  SendQuests({Quest(1201, 12, 2, 7), Quest(1202, 12, 3, 9), Quest(1203, 12, 3, 1), Quest(1204, 12, 3, 2),
              Quest(1206, 12, 2, 3), Quest(1205, 12, 1, 4), Quest(1207, 12, 3, 8), Quest(20010, 12, 3, 5),
              Quest(2101, 21, 2, 11), Quest(2102, 21, 3, 12)});
  Msg::SetCounter::Res pts;
  pts.mutable_counter()->set_role(kHero);
  pts.mutable_counter()->set_type(UIQuest::COUNTER_ACTIVE_ROLE);
  pts.mutable_counter()->set_num(25);
  Send("Msg.SetCounter.Res", pts);
  Sync();

  UIQuest* form = Open(12);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->cbBounty->value());
  EXPECT_TRUE(form->plActivity->activeSelf());
  EXPECT_EQ(Listed(form), (std::vector<int32_t>{1207, 1202, 1201, 1205}));
  EXPECT_EQ(form->txtActivity->text(), "25");
  EXPECT_FLOAT_EQ(form->proBar->value(), 0.25f);
  // Each box is the stage form's star-box widget: the finished box shows its mark, the next
  // its points against its goal.
  engine::Transform* boxes = form->gameObject()->transform()->Find("Activity");
  ASSERT_NE(boxes, nullptr);
  EXPECT_TRUE(boxes->Find("Box1/Notif")->gameObject()->activeSelf());
  EXPECT_FALSE(boxes->Find("Box1/Num")->gameObject()->activeSelf());
  EXPECT_EQ(boxes->Find("Box2/Num")->gameObject()->GetComponent<widgets::Label>()->text(), "25/100");
  EXPECT_FALSE(boxes->Find("Box2/Notif")->gameObject()->activeSelf());

  form->cbWeekly->Set(true, true);
  Frames(1);
  EXPECT_EQ(form->m_QuestType, UIQuest::QUEST_WEEKLY);
  EXPECT_EQ(form->m_CounterType, UIQuest::COUNTER_ACTIVE_ROLE_WEEKLY);
  EXPECT_EQ(Listed(form), (std::vector<int32_t>{2102, 2101}));
  form->cbQuest->Set(true, true);
  Frames(1);
  EXPECT_FALSE(form->plActivity->activeSelf());
  Close(form);
}

// The box's award view tells the box quest's state and claims it only when finished; the
// view closes either way.
TEST_F(QuestFormLoopbackTest, AwardViewClaimsOnlyAFinishedBox) {
  Deliver({{1204, 12, 1, 10, 1, 0, 50}, {1206, 12, 1, 10, 1, 0, 100}, {1201, 12, 1, 10}});
  SendQuests({Quest(1204, 12, 3), Quest(1206, 12, 5), Quest(1201, 12, 2)});
  UIQuest* form = Open(12);
  ASSERT_NE(form, nullptr);
  struct Case {
    int box;
    const char* state;
    std::vector<std::pair<int32_t, int32_t>> claims;
  };
  const Case cases[] = {{2, "T274", {}}, {1, "T273", {{1204, 5}}}};
  Claims();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    if (c.box == 1) form->OnGainActivityAwards1();
    else form->OnGainActivityAwards2();
    EXPECT_TRUE(form->plAwardsView->activeSelf());
    EXPECT_EQ(form->txtGetType->text(), c.state);
    form->OnSendGetAwardsMsg();
    EXPECT_FALSE(form->plAwardsView->activeSelf());
    EXPECT_EQ(Claims(), c.claims);
  }
  EXPECT_EQ(WaitText(), "T276");
  Close(form);
}

// Opened without a tab, the form takes the bounty side only when a bounty quest waits for its
// reward and no story quest does.
TEST_F(QuestFormLoopbackTest, WithoutATabTheBountySideOpensOnlyForAWaitingBountyQuest) {
  Deliver({{101, 1, 1, 10}, {1201, 12, 1, 10}});
  struct Case {
    int32_t story, bounty;
    bool bountySide;
  };
  for (const Case& c : {Case{2, 3, true}, Case{3, 3, false}, Case{2, 2, false}, Case{3, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.story) + "/" + std::to_string(c.bounty));
    SendQuests({Quest(101, 1, c.story), Quest(1201, 12, c.bounty)});
    UIQuest* form = Open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cbBounty->value(), c.bountySide);
    EXPECT_EQ(form->cbQuest->value(), !c.bountySide);
    EXPECT_EQ(form->plActivity->activeSelf(), c.bountySide);
    Close(form);
  }
}

// Quest answers mutated under a fixed seed never break the form: it stays shown, lists only
// quests with a detail row and a reward, and lists each finished one before the others.
TEST_F(QuestFormLoopbackTest, MutatedQuestAnswersKeepTheListSound) {
  StoryBranchAndAchievements();
  UIQuest* form = Open(0);
  ASSERT_NE(form, nullptr);
  Msg::GetQuests::Res valid;
  for (const Def::Quest& q : {Quest(101, 1, 3), Quest(203, 2, 1), Quest(305, 3, 2), Quest(1201, 12, 2)})
    *valid.add_quest() = q;
  const std::string base = valid.SerializeAsString();
  std::mt19937 rng(4141);
  for (int i = 0; i < 150; ++i) {
    server.SendRaw("Msg.GetQuests.Res", testsupport::Mutate(base, rng), server.Keyed());
    if (i % 10 == 9) {
      Sync();
      Frames(1);
      ASSERT_EQ(form->eStatus(), UIForm::show);
      bool unfinishedSeen = false;
      for (UIQuestBtn* b : form->ShownItems()) {
        ASSERT_TRUE(b->mQuest && b->mQuest->detail && b->mQuest->HasReward());
        const bool finished = b->mQuest->src.status() == Def::QUEST_STATUS_SUCCESS;
        EXPECT_FALSE(finished && unfinishedSeen) << "a finished quest after an unfinished one";
        unfinishedSeen = unfinishedSeen || !finished;
      }
    }
  }
}

}  // namespace
}  // namespace clienttest
