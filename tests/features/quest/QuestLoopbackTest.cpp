// The role's quests in the running client: the quest tables arrive as configuration answers,
// role selection and quest answers merge records into the model, finished quests without
// rewards are claimed once until answered, listeners hear one change a frame, descriptions
// come from the script function, and the script interface's counter and quest requests reach
// the server.
#include <gtest/gtest.h>

#include <random>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Msg/GetQuests.pb.h"
#include "Cfg/ItemGroupEx.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SetQuest.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/MainRoleNotifier.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/QuestUtil.h"
#include "features/quest/RoleQuestMgr.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using itemtest::Record;
using MRI = ScriptInterface::MainRoleScriptInterface;

struct DetailRowArgs {
  int32_t idx, type, exp, reward_a, group_a;
  const char* brief;
};

Config::QuestDetail DetailTable(std::initializer_list<DetailRowArgs> rows) {
  Config::QuestDetail t;
  for (const DetailRowArgs& s : rows) {
    auto* r = t.add_item();
    r->set_idx(s.idx);
    r->set_type(s.type);
    r->set_exp(s.exp);
    r->set_reward_a(s.reward_a);
    r->set_num_a(s.reward_a ? 2 : 0);
    r->set_group_a(s.group_a);
    r->set_brief(s.brief);
    r->set_name("detail " + std::to_string(s.idx));
    r->set_end_arg_b(3);
  }
  return t;
}

Def::Quest Quest(int32_t idx, int32_t status, int32_t type = 1, int32_t arg = 0) {
  Def::Quest q;
  q.set_id(int64_t(idx) * 10);
  q.set_idx(idx);
  q.set_type(type);
  q.set_status(status);
  q.set_arg(arg);
  return q;
}

struct ChangeCounter : RoleQuestMgr::Listener {
  void OnQuestChanged() override { ++n; }
  int n = 0;
};

class QuestLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (int n : {1076, 1077, 873, 874, 875, 876}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(873, "level {0}");
    GameLang::SetText(874, "pass {0}");
    GameLang::SetText(875, "pass scene {0}");
    GameLang::SetText(876, "atlas {0} x{1}");
    LoginAsHero();
    quests().AddListener(&changes);
  }
  void TearDown() override {
    quests().RemoveListener(&changes);
    QuestConfMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  RoleQuestMgr& quests() { return *client().mQuestMgr; }

  // The tables as the server delivers them.
  void Deliver(const Config::QuestDetail& detail, const Config::QuestBase* base = nullptr, const char* version = "1") {
    Msg::GetConfig::Res res;
    *res.add_data() = Record(300, detail, 0);
    if (base) *res.add_data() = Record(304, *base, 1);
    for (auto& d : *res.mutable_data()) d.set_md5(d.md5() + "." + version);
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  // One quest answer; the client's requests meanwhile.
  std::vector<ClientFrame> SendQuests(std::initializer_list<Def::Quest> qs) {
    Msg::GetQuests::Res res;
    for (const Def::Quest& q : qs) *res.add_quest() = q;
    Send("Msg.GetQuests.Res", res);
    return Sync();
  }
  static std::vector<std::pair<int32_t, int32_t>> Claims(const std::vector<ClientFrame>& frames) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const ClientFrame& f : frames)
      if (f.name == "Msg.SetQuest.Req") {
        Msg::SetQuest::Req req;
        req.ParseFromString(f.body);
        out.emplace_back(req.idx(), req.status());
      }
    return out;
  }
  static std::vector<std::pair<int32_t, int32_t>> Counters(const std::vector<ClientFrame>& frames) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const ClientFrame& f : frames)
      if (f.name == "Msg.SetCounter.Req") {
        Msg::SetCounter::Req req;
        req.ParseFromString(f.body);
        out.emplace_back(req.type(), req.num());
      }
    return out;
  }
  std::vector<int32_t> Order() {
    std::vector<int32_t> out;
    for (const RoleQuest& q : quests().GetAllQuests()) out.push_back(q.src.idx());
    return out;
  }

  ChangeCounter changes;
};

// Finished quests with nothing to hand out, and invisible ones, are claimed at once; the others
// wait for the player; a claim goes out once until it is answered.
TEST_F(QuestLoopbackTest, FinishedQuestsWithoutRewardsAreClaimedOnceUntilAnswered) {
  Deliver(DetailTable({{10, 1, 0, 0, 0, ""},       // nothing to hand out
                       {11, 10, 50, 0, 0, ""},     // invisible, even with experience
                       {12, 1, 0, 301001, 0, ""},  // an item: the player claims it
                       {13, 1, 0, 0, 7, ""},       // a reward group
                       {14, 1, 0, 0, 0, ""}}));    // not finished yet
  const auto first = SendQuests({Quest(10, 3), Quest(11, 3), Quest(12, 3), Quest(13, 3), Quest(14, 2)});
  EXPECT_EQ(Claims(first), (std::vector<std::pair<int32_t, int32_t>>{{10, 5}, {11, 5}}));
  // The unanswered claims are not sent again, however often the quests come back.
  EXPECT_TRUE(Claims(SendQuests({Quest(10, 3, 1, 1), Quest(11, 3, 10, 1)})).empty());
  EXPECT_TRUE(Claims(SendQuests({Quest(10, 3, 1, 2)})).empty());
  // A refused claim shows the error; the quest's next update claims it again.
  Msg::SetQuest::Res refused;
  refused.set_code(10500001);
  Send("Msg.SetQuest.Res", refused);
  Sync();
  EXPECT_TRUE(Logged("T1076:10500001"));
  EXPECT_EQ(Claims(SendQuests({Quest(10, 3, 1, 3)})), (std::vector<std::pair<int32_t, int32_t>>{{10, 5}}));
  // Done, then finished again (a repeating quest): a new claim.
  EXPECT_TRUE(Claims(SendQuests({Quest(10, 5)})).empty());
  EXPECT_EQ(Claims(SendQuests({Quest(10, 3)})), (std::vector<std::pair<int32_t, int32_t>>{{10, 5}}));
  // A quest whose row is missing is never claimed.
  EXPECT_TRUE(Claims(SendQuests({Quest(99, 3)})).empty());
}

// Merging: an unchanged record changes nothing, an update keeps its place, a new quest goes
// last, and however many change in a frame the listeners hear one notice the next frame.
TEST_F(QuestLoopbackTest, UpdatesKeepTheirPlaceAndAFrameGivesOneNotice) {
  Config::QuestBase base;
  base.add_item()->set_idx(1000005);
  Deliver(DetailTable({{20, 1, 5, 0, 0, ""}, {21, 1, 5, 0, 0, ""}, {22, 1, 5, 0, 0, ""}}), &base);
  SendQuests({Quest(20, 2), Quest(21, 2)});
  Frames(2);
  changes.n = 0;
  // Three updates in one answer, one frame.
  SendQuests({Quest(21, 3), Quest(22, 1), Quest(20, 2, 1, 4)});
  Frames(2);
  EXPECT_EQ(changes.n, 1);
  EXPECT_EQ(Order(), (std::vector<int32_t>{20, 21, 22}));
  EXPECT_EQ(quests().FindByIndex(20)->src.arg(), 4);
  // The same record again: nothing changes, nobody hears.
  changes.n = 0;
  SendQuests({Quest(21, 3)});
  Frames(2);
  EXPECT_EQ(changes.n, 0);
  // A quest of the base range is always taken, so its progress reaches the list.
  Def::Quest progress = Quest(1000005, 2);
  SendQuests({progress});
  progress.set_prog_c(7);
  SendQuests({progress});
  Frames(2);
  EXPECT_EQ(changes.n, 2);
  EXPECT_EQ(quests().FindByIndex(1000005)->GetClientProgress(), 7);
  // Records of a role selection are merged without a notice, rows or not.
  changes.n = 0;
  Msg::SetCurrentRole::Res cur;
  cur.set_id(kHero);
  cur.mutable_role()->set_id(kHero);
  *cur.mutable_role()->add_quest() = Quest(20, 3);
  *cur.mutable_role()->add_quest() = Quest(77, 1);
  Send("Msg.SetCurrentRole.Res", cur);
  Sync();
  Frames(2);
  EXPECT_EQ(changes.n, 0);
  ASSERT_NE(quests().FindByIndex(77), nullptr);
  EXPECT_FALSE(quests().FindByIndex(77)->HasConf());
}

// The number decides the table: below 1000000 the detail rows, from there on the base rows;
// the first row of an idx wins.
TEST_F(QuestLoopbackTest, TheQuestNumberChoosesTheTable) {
  Config::QuestDetail detail = DetailTable({{999999, 1, 1, 0, 0, "d"}, {1000000, 1, 1, 0, 0, "d"}});
  detail.mutable_item(0)->set_name("detail first");
  *detail.add_item() = detail.item(0);
  detail.mutable_item(2)->set_name("detail second");
  Config::QuestBase base;
  for (int32_t idx : {999999, 1000000, 1000000}) {
    auto* r = base.add_item();
    r->set_idx(idx);
    r->set_name("base " + std::to_string(base.item_size()));
  }
  Deliver(detail, &base);
  SendQuests({Quest(999999, 2), Quest(1000000, 2)});
  const RoleQuest* low = quests().FindByIndex(999999);
  const RoleQuest* high = quests().FindByIndex(1000000);
  ASSERT_TRUE(low && high);
  ASSERT_TRUE(low->detail);
  EXPECT_EQ(low->detail->name(), "detail first");
  EXPECT_FALSE(low->conf);
  ASSERT_TRUE(high->conf);
  EXPECT_EQ(high->conf->name(), "base 2");
  EXPECT_FALSE(high->detail);
}

// Binding rewrites the brief's dollar signs in the quest's own row: the delivered table stays
// as it came, and a quest keeps its row when the table is delivered again.
TEST_F(QuestLoopbackTest, BindingLeavesTheDeliveredRowsAsTheyCame) {
  Config::QuestBase base;
  auto* b = base.add_item();
  b->set_idx(1000001);
  b->set_brief("base $1");
  Deliver(DetailTable({{30, 1, 1, 0, 0, "Hail $0, $ hero"}, {31, 1, 1, 0, 0, "plain"}}), &base);
  SendQuests({Quest(30, 2), Quest(31, 2), Quest(1000001, 2)});
  EXPECT_EQ(quests().FindByIndex(30)->detail->brief(), "Hail @0, @ hero");
  EXPECT_EQ(quests().FindByIndex(1000001)->conf->brief(), "base @1");
  EXPECT_EQ(QuestConfMgr::Instance().GetQuestDetailConf(30)->brief(), "Hail $0, $ hero");
  EXPECT_EQ(QuestConfMgr::Instance().GetQuestBaseConf(1000001)->brief(), "base $1");
  // A brief without dollar signs is the table's own row.
  EXPECT_EQ(quests().FindByIndex(31)->detail.get(), QuestConfMgr::Instance().GetQuestDetailConf(31).get());
  // Binding again changes nothing more.
  SendQuests({Quest(30, 3, 1, 1)});
  EXPECT_EQ(quests().FindByIndex(30)->detail->brief(), "Hail @0, @ hero");
  // The table is delivered again without the row: the held quest's row lives on.
  const QuestConfMgr::DetailRow held = quests().FindByIndex(31)->detail;
  Deliver(DetailTable({{40, 1, 0, 0, 0, ""}}), nullptr, "2");
  EXPECT_EQ(QuestConfMgr::Instance().GetQuestDetailConf(31), nullptr);
  EXPECT_EQ(held->brief(), "plain");
  EXPECT_EQ(quests().FindByIndex(31)->detail->name(), "detail 31");
}

// The description comes from the script function: "desc,current/goal, status"; a failing or
// short answer leaves empty parts.
TEST_F(QuestLoopbackTest, TheDescriptionComesFromTheScriptFunction) {
  Deliver(DetailTable({{50, 1, 1, 0, 0, ""}}));
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    QuestLua = {}
    function QuestLua.GetQuestDesc(q)
      if q.arg == 9 then error("broken") end
      if q.arg == 8 then return "short", 1 end
      return q.detail.name, q.detail.end_arg_b, q.prog_c, 0
    end)"));
  Def::Quest q = Quest(50, 2);
  q.set_prog_c(2);
  SendQuests({q});
  EXPECT_EQ(quests().FindByIndex(50)->ToString(), "detail 50,2/3, 2");
  EXPECT_TRUE(Logged("quest 50 changed: detail 50,2/3, 2"));
  for (int arg : {8, 9}) {
    SendQuests({Quest(50, 2, 1, arg)});
    EXPECT_EQ(quests().FindByIndex(50)->ToString(), ",0/0, 2") << arg;
  }
}

// The rewards: experience, the two items, the group; the model's queries by type and status.
TEST_F(QuestLoopbackTest, RewardsAndQueriesReadTheirRows) {
  Config::QuestDetail detail =
      DetailTable({{60, 1, 30, 301001, 0, ""}, {61, 12, 0, 0, 0, ""}, {20010, 12, 10, 0, 0, ""}, {62, 13, 10, 0, 0, ""}});
  detail.mutable_item(0)->set_reward_b(301002);
  detail.mutable_item(0)->set_num_b(4);
  detail.mutable_item(0)->set_level(3);
  detail.mutable_item(1)->set_ext_arg("15");
  Deliver(detail);
  SendQuests({Quest(60, 2), Quest(61, 2, 12), Quest(20010, 3, 12), Quest(62, 3, 13)});
  const RoleQuest* q = quests().FindByIndex(60);
  EXPECT_EQ(q->GetReward(), (std::vector<ItemIdxNumPair>{{502000, 30}, {301001, 2}, {301002, 4}}));
  EXPECT_TRUE(q->HasReward());
  EXPECT_FALSE(quests().FindByIndex(61)->HasReward());
  // The month-card quest is the only answer of one query and never one of the other.
  EXPECT_EQ(quests().GetMonthQuestByTypeStatus(12, 3)->src.idx(), 20010);
  EXPECT_EQ(quests().GetAQuestByTypeStatus(12, 3), nullptr);
  EXPECT_EQ(quests().GetAQuestByTypeStatus(0, 3)->src.idx(), 20010);
  EXPECT_EQ(quests().GetQuestByTypeStatus(12, 0).size(), 2u);
  EXPECT_EQ(quests().GetQuestByTypeBeyondStatus(0, 3).size(), 2u);
  EXPECT_EQ(quests().GetQuestOfLevel(12).size(), 1u);
  EXPECT_EQ(quests().GetQuestByTypeBeyondStatusBeyongLvl(1, 0, 3, 30).size(), 1u);
  EXPECT_TRUE(quests().GetQuestByTypeBeyondStatusBeyongLvl(1, 0, 2, 30).empty());
  // Status 4 has not ended; 5, 6 and 7 have.
  for (auto [status, ended] : {std::pair{4, false}, {5, true}, {6, true}, {7, true}}) {
    RoleQuest r = *q;
    r.src.set_status(status);
    EXPECT_EQ(r.IsQuestEnded(), ended) << status;
  }
  // A progress reward waits while the rewarded progress is behind the reached one.
  for (auto [rewarded, waits] : {std::pair{4, true}, {5, false}, {6, false}}) {
    RoleQuest r = *q;
    r.src.set_prog_c(5);
    r.src.set_prog_s(rewarded);
    EXPECT_EQ(r.IsQuestHasRewardEx(), waits) << rewarded;
  }
}

// Progress rewards: the next tier above the client progress, else the one it reached; the
// claim of a tier sends its mark; no tier, no claim. A scene quest waits for the scene's level.
TEST_F(QuestLoopbackTest, ProgressTiersAndSceneLevelsDecideWhatCanBeTaken) {
  Config::QuestDetail detail = DetailTable({{80, 1, 1, 0, 0, ""}, {81, 1, 1, 0, 0, ""}});
  detail.mutable_item(1)->set_end_evt(300101);
  detail.mutable_item(1)->set_end_arg_a(122);
  Config::ItemGroupEx tiers;
  for (auto [mark, item] : {std::pair{5, 301001}, {5, 301002}, {10, 301003}}) {
    auto* r = tiers.add_item();
    r->set_evt(210113);
    r->set_arg_a(80);
    r->set_arg_b(mark);
    r->set_item_idx(item);
    r->set_item_num_min(mark);
  }
  Deliver(detail);
  Msg::GetConfig::Res t;
  *t.add_data() = Record(916, tiers, 0);
  Send("Msg.GetConfig.Res", t);
  Sync();
  struct Case {
    int32_t prog;
    std::vector<ItemIdxNumPair> reward;
    int32_t claimedMark;  // 0: nothing sent
  };
  const Case cases[] = {{3, {{301001, 5}, {301002, 5}}, 5}, {5, {{301003, 10}}, 10}, {10, {{301003, 10}}, 10}, {12, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prog);
    Def::Quest q = Quest(80, 2, 1, c.prog);  // a changed argument: the record is taken
    q.set_prog_c(c.prog);
    SendQuests({q});
    const RoleQuest* rq = quests().FindByIndex(80);
    EXPECT_EQ(rq->GetRewardEx(), c.reward);
    rq->SendQuest();
    std::vector<int32_t> marks;
    for (const ClientFrame& f : Sync())
      if (f.name == "Msg.SetEvent.Req") {
        Msg::SetEvent::Req req;
        req.ParseFromString(f.body);
        EXPECT_EQ(req.evt(), 210113);
        EXPECT_EQ(req.arg_a(), 80);
        marks.push_back(req.arg_b());
      }
    EXPECT_EQ(marks, c.claimedMark ? std::vector<int32_t>{c.claimedMark} : std::vector<int32_t>{});
  }
  EXPECT_EQ(quests().FindByIndex(80)->GetRewardForProgress(5).size(), 2u);
  EXPECT_EQ(quests().FindByIndex(80)->GetRewardForProgress(-1).size(), 3u);
  // The scene of quest 81 needs level 20.
  auto scenes = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& r : *scenes->mutable_item())
    if (r.idx() == 122) r.set_rolelv_limit(20);
  SceneConfMgr::Instance().mSceneBaseConf = scenes;
  SendQuests({Quest(81, 2)});
  me()->mRoleInfo.set_lvl(19);
  EXPECT_FALSE(quests().CanDoQuest(quests().FindByIndex(81)));
  me()->mRoleInfo.set_lvl(20);
  EXPECT_TRUE(quests().CanDoQuest(quests().FindByIndex(81)));
  EXPECT_TRUE(quests().CanDoQuest(quests().FindByIndex(80)));
  EXPECT_FALSE(quests().CanDoQuest(nullptr));
  ItemGroupExConf::Instance().mConf.reset();
}

// The topmost story quest: the accepted one of lowest idx, else the first inactive one within
// the role's level, else the first inactive one; nothing without a main role.
TEST_F(QuestLoopbackTest, TheTopmostQuestPrefersAcceptedThenReachable) {
  Config::QuestDetail detail = DetailTable({{70, 1, 1, 0, 0, ""}, {71, 1, 1, 0, 0, ""}, {72, 1, 1, 0, 0, ""},
                                            {73, 1, 1, 0, 0, ""}, {74, 2, 1, 0, 0, ""}});
  detail.mutable_item(0)->set_level(50);
  detail.mutable_item(1)->set_level(10);  // the role's own level is within reach
  Deliver(detail);
  me()->mRoleInfo.set_lvl(10);
  SendQuests({Quest(70, 1), Quest(71, 1), Quest(74, 2)});
  EXPECT_EQ(quests().GetTopmostQuest()->src.idx(), 71);
  SendQuests({Quest(73, 2), Quest(72, 2)});
  EXPECT_EQ(quests().GetTopmostQuest()->src.idx(), 72);
  SendQuests({Quest(72, 5), Quest(73, 5), Quest(71, 5)});
  EXPECT_EQ(quests().GetTopmostQuest()->src.idx(), 70);
}

// Artifact and title ranges, the title-sharing quest and the unlock text of a chain.
TEST_F(QuestLoopbackTest, TheTableAnswersItsRangesAndUnlockChains) {
  Config::QuestDetail t;
  auto row = [&](int32_t idx, int32_t evt, int32_t a, int32_t b) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_end_evt(evt);
    r->set_end_arg_a(a);
    r->set_end_arg_b(b);
  };
  row(80000, 600102, 0, 0);  // another end event: no artifact row
  row(80001, 600101, 0, 0);
  row(89999, 600101, 0, 0);
  row(90000, 600101, 0, 0);
  row(79999, 600101, 0, 0);
  row(80000, 600101, 0, 0);  // the range's first number, after the other row of that number
  row(411000, 100120, 0, 800);
  row(411001, 100120, 0, 850);
  row(412000, 100120, 0, 900);
  row(412001, 100120, 0, 950);
  row(700000, 0, 557, 0);
  row(700001, 0, 558, 0);
  row(700030, 0, 555, 0);
  row(700031, 0, 556, 0);
  row(60010, 0, 0, 5);  // the head of a chain of five conditions, one of them missing
  row(60011, 600103, 9300 + 4, 2);
  row(60012, 300101, 122, 0);
  row(60013, 300101, 4242, 0);
  row(60014, 100103, 0, 30);
  // A chain at the top of the index range stops there; an atlas counter at the bottom of its
  // range names no atlas.
  row(INT32_MAX - 2, 0, 0, 5);
  row(INT32_MAX - 1, 600103, INT32_MIN + 5, 7);
  row(INT32_MAX, 100103, 0, 31);
  Deliver(t);
  const QuestConfMgr& c = QuestConfMgr::Instance();
  EXPECT_EQ(c.GetArtifactQuestConfByOrder(0)->idx(), 80001);
  EXPECT_EQ(c.GetArtifactQuestConfByOrder(1)->idx(), 89999);
  ASSERT_NE(c.GetArtifactQuestConfByOrder(2), nullptr);
  EXPECT_EQ(c.GetArtifactQuestConfByOrder(2)->idx(), 80000);
  EXPECT_EQ(c.GetArtifactQuestConfByOrder(3), nullptr);
  EXPECT_EQ(c.GetArtifactQuestConfByOrder(-1), nullptr);
  ASSERT_EQ(c.GetTitleQuestConfByCombat().size(), 2u);
  EXPECT_EQ(c.GetTitleQuestConfByCombat()[0]->idx(), 411001);
  EXPECT_EQ(c.GetTitleQuestConfByCombat()[1]->idx(), 412000);
  // The thirty numbers from 700001 to 700030, and no other.
  EXPECT_EQ(QuestUtil::GetShareTitleQuest(555)->idx(), 700030);
  ASSERT_NE(QuestUtil::GetShareTitleQuest(558), nullptr);
  EXPECT_EQ(QuestUtil::GetShareTitleQuest(558)->idx(), 700001);
  EXPECT_EQ(QuestUtil::GetShareTitleQuest(557), nullptr);
  EXPECT_EQ(QuestUtil::GetShareTitleQuest(556), nullptr);
  EXPECT_EQ(QuestUtil::getUnlockQuestMes(60010), "atlas  x2\npass \npass scene 4242\nlevel 30\n");
  EXPECT_EQ(QuestUtil::getUnlockQuestMes(60011), "pass \npass scene 4242\n");
  EXPECT_EQ(QuestUtil::getUnlockQuestMes(80001), "");
  EXPECT_EQ(QuestUtil::getUnlockQuestMes(1), "");
  EXPECT_EQ(QuestUtil::getUnlockQuestMes(INT32_MAX - 2), "atlas  x7\nlevel 31\n");
  // The scripts reach the same readings and the statics by name.
  const std::pair<const char*, const char*> scripts[] = {
      {"QuestUtil.GetShareTitleQuest(555).idx .. ' ' .. QuestUtil.GetShareTitleQuest(555).end_arg_a .. ' ' .. "
       "tostring(QuestUtil.GetShareTitleQuest(556))",
       "700030 555 nil"},
      {"QuestUtil.getUnlockQuestMes(60011) .. '|' .. QuestUtil.getUnlockQuestMes(1)", "pass \npass scene 4242\n|"},
      {"table.concat(QuestUtil.TitleSubClass, ',') .. ' ' .. table.concat(QuestUtil.attrType, ',') .. ' ' .. "
       "tostring(next(QuestUtil.attrTotal)) .. ' ' .. QuestUtil._SharingQuestId",
       "4201,4202,4203,4204,4205 1,2,3 nil 0"},
  };
  for (const auto& [expr, value] : scripts) {
    lua::LuaValue v;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("return ") + expr, &v)) << expr;
    EXPECT_EQ(v.ToString(), value) << expr;
  }
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("QuestUtil._SharingQuestId = 700030"));
  EXPECT_EQ(QuestUtil::_SharingQuestId, 700030);
  QuestUtil::_SharingQuestId = 0;
}

// The script interface's requests: an energy purchase raises its counter by one, an applied
// counter reaches the role's listeners before the answer, and nothing goes out without a main
// role.
TEST_F(QuestLoopbackTest, CounterAndQuestRequestsOfTheScriptInterface) {
  struct Heard : MainRoleNotifier::Listener {
    void OnCounterUpdate(const Def::Counter*, const Def::Counter& c) override { seen.emplace_back(c.type(), c.num()); }
    std::vector<std::pair<int32_t, int32_t>> seen;
  } heard;
  MainRoleNotifier::Instance().AddListener(&heard);
  me()->UpdateCounterValue(15001, 2, false);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    local M = ScriptInterface.MainRoleScriptInterface
    M.SendCounter(15001, 2 + 1)
    M.SendQuest(77))"));
  auto frames = Sync();
  EXPECT_EQ(Counters(frames), (std::vector<std::pair<int32_t, int32_t>>{{15001, 3}}));
  EXPECT_EQ(Claims(frames), (std::vector<std::pair<int32_t, int32_t>>{{77, 5}}));
  // Applied at once: the role and its listeners have the value before any answer.
  MRI::SendCounterAndUpdate(10000103, 0);
  EXPECT_EQ(me()->GetCounterNum(10000103, -1), 0);
  EXPECT_EQ(heard.seen, (std::vector<std::pair<int32_t, int32_t>>{{10000103, 0}}));
  EXPECT_EQ(Counters(Sync()), (std::vector<std::pair<int32_t, int32_t>>{{10000103, 0}}));
  // The answer for another role in no scene is dropped.
  Msg::SetCounter::Res other;
  other.mutable_counter()->set_role(kHero + 5);
  other.mutable_counter()->set_type(15001);
  other.mutable_counter()->set_num(9);
  Send("Msg.SetCounter.Res", other);
  Sync();
  EXPECT_EQ(me()->GetCounterNum(15001, 0), 2);
  MainRoleNotifier::Instance().RemoveListener(&heard);
  // Without a main role nothing is sent.
  client().mPlayerManager->RemoveAllPlayer();
  ASSERT_EQ(me(), nullptr);
  MRI::SendCounter(9001, 0);
  MRI::SendCounterAndUpdate(9001, 0);
  MRI::SendQuest(77);
  EXPECT_TRUE(Counters(Sync()).empty());
}

// Damaged quest tables and answers never crash the client: a table that parses is held whole,
// a quest never holds a row of the other table, and the model keeps one quest per number.
TEST_F(QuestLoopbackTest, DamagedTablesAndAnswersAreDroppedAndTheModelStaysConsistent) {
  Config::QuestDetail detail = DetailTable({{1, 1, 0, 0, 0, "$"}, {2, 10, 5, 0, 0, "a$b"}, {3, 1, 0, 7, 0, ""}});
  detail.mutable_item(0)->set_ext_arg("12");
  Config::QuestBase base;
  base.add_item()->set_idx(1000001);
  base.add_item()->set_brief("$$");
  Msg::GetQuests::Res answer;
  for (int32_t idx : {1, 2, 3, 1000001}) *answer.add_quest() = Quest(idx, 3);
  testsupport::MutateDeliveries(
      {{300, detail.SerializeAsString()}, {304, base.SerializeAsString()}}, 25,
      [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      [](int type) -> const void* {
        const QuestConfMgr& c = QuestConfMgr::Instance();
        return type == 300 ? static_cast<const void*>(c.mQuestDetailConf.get()) : c.mQuestBaseConf.get();
      },
      [] {
        const QuestConfMgr& c = QuestConfMgr::Instance();
        for (int32_t idx : {1, 2, 3, 0, -1}) (void)c.GetQuestDetailConf(idx);
        (void)c.GetArtifactQuestConfByOrder(0);
        (void)QuestUtil::getUnlockQuestMes(1);
      },
      120);
  std::mt19937 rng(20261227);
  const std::string body = answer.SerializeAsString();
  for (int round = 0; round < 80; ++round) {
    server.SendRaw("Msg.GetQuests.Res", testsupport::Mutate(body, rng), server.Keyed());
    Sync();
    ASSERT_TRUE(net().IsConnected()) << round;
  }
  std::set<int32_t> seen;
  for (const RoleQuest& q : quests().GetAllQuests()) {
    EXPECT_TRUE(seen.insert(q.src.idx()).second) << q.src.idx();
    EXPECT_FALSE(q.detail && q.src.idx() >= RoleQuest::m_Division);
    EXPECT_FALSE(q.conf && q.src.idx() < RoleQuest::m_Division);
    (void)q.ToString();
  }
}

}  // namespace
}  // namespace clienttest
