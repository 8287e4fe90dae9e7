// The scene, counter, result-code and word-filter tables in the running client: delivered by
// the test game server after login, alternately zlib and LZF, taken by their holders, the
// login's wait on the scene holder's completeness, the game mode a delivered scene table
// builds, and the word filter behind role creation.
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterGuild.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/LocaleMessage.pb.h"
#include "Cfg/ResCode.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Cfg/WordFilter.pb.h"
#include "Msg/SetCounter.pb.h"
#include "data/CounterConf.h"
#include "data/LocalMessageConf.h"
#include "data/ResCodeConf.h"
#include "data/WordFilterMgr.h"
#include "login/LoginPreload.h"
#include "login/UIRoleCreate.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"

namespace clienttest {
namespace {

using itemtest::Record;

class SceneTablesSessionTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The counter holder outlives a session.
    CounterConf& c = CounterConf::Instance();
    c.mCounterBase.reset();
    c.mCounterVIP.reset();
    c.mCounterInc.reset();
    c.mCounterGuild.reset();
  }

  void Deliver(const std::vector<std::pair<int, const google::protobuf::Message*>>& tables) {
    Send("Msg.GetConfig.Res", itemtest::Delivery(tables));
    Sync();
  }

  // The game-mode table of every scene kind, and the category, chapter and entrance tables.
  void DeliverSceneTables() {
    for (const SceneKind& k : SceneKinds()) {
      auto* row = base.add_item();
      row->set_idx(k.idx);
      row->set_type(k.type);
      row->set_cate(k.cate);
    }
    auto* a = attr.add_item();
    a->set_cate(10);
    a->set_ticket_cate(true);
    a->set_cd_time(30);
    auto* c = chapter.add_item();
    c->set_idx(1101);
    c->set_startscene(120);
    c->set_endscene(123);
    auto* e = entrance.add_item();
    e->set_event(2001);
    e->set_chapter(1101);
    e->set_lobby(100);
    Deliver({{500, &base}, {501, &entrance}, {504, &chapter}, {505, &attr}});
  }

  Config::SceneBase base;
  Config::SceneAttr attr;
  Config::SceneChapter chapter;
  Config::SceneEntrance entrance;
};

TEST_F(SceneTablesSessionTest, SceneTablesReachTheirHoldersAndTheLoginWaitsForAllFour) {
  LoginAsHero();
  SceneConfMgr::Instance().mSceneBaseConf.reset();
  EXPECT_FALSE(LoginPreload::DataComplete("SceneConfMgr"));
  Config::SceneBase only;
  only.add_item()->set_idx(1);
  // A version of its own, so that the full table later is not taken from the cache.
  Msg::GetConfig::Res first;
  *first.add_data() = Record(500, only, 1);
  first.mutable_data(0)->set_md5("first");
  Send("Msg.GetConfig.Res", first);
  Sync();
  ASSERT_NE(SceneConfMgr::Instance().GetSceneConf(1), nullptr);
  EXPECT_FALSE(LoginPreload::DataComplete("SceneConfMgr"));  // three companions missing

  DeliverSceneTables();
  EXPECT_TRUE(LoginPreload::DataComplete("SceneConfMgr"));
  SceneConfMgr& s = SceneConfMgr::Instance();
  ASSERT_NE(s.GetSceneConf(122), nullptr);
  EXPECT_EQ(s.GetSceneConf(122)->cate(), 10);
  ASSERT_NE(s.GetSceneAttrByIdx(122), nullptr);
  EXPECT_EQ(s.GetSceneAttrByIdx(122)->cd_time(), 30);
  // The scene's entrance through its chapter, and the town of that entrance.
  EXPECT_EQ(s.GetLobbyByPve(121), 100);
  EXPECT_EQ(s.GetChanllengeEntranceList(), std::vector<int32_t>{2001});

  Config::SceneEvent ev;
  auto* r = ev.add_item();
  r->set_idx(7);
  r->set_scene(122);
  r->set_script("return os.exit()");  // data only: nothing runs it
  Config::SceneNPC npc;
  auto* n = npc.add_item();
  n->set_scene(122);
  n->set_serial(3);
  n->set_level("pl+3");
  Deliver({{502, &ev}, {503, &npc}});
  ASSERT_NE(SceneEventConf::Instance().GetByScene(122), nullptr);
  EXPECT_EQ(SceneEventConf::Instance().GetByScene(122)->events.at(0)->script(), "return os.exit()");
  ASSERT_NE(SceneNpcConf::Instance().GetNPC(122, 3), nullptr);
  EXPECT_EQ(SceneNpcConf::Instance().GetNPC(122, 3)->level(), "pl+3");
}

// The delivered scene table, not one set by the test, chooses the mode: the "none" rows
// (a PVP test map, an unknown category of type 2, type 4, 5 and -1) keep the current one.
TEST_F(SceneTablesSessionTest, DeliveredSceneTableDrivesTheModeChoice) {
  LoginAsHero();
  SceneConfMgr::Instance().mSceneBaseConf.reset();
  DeliverSceneTables();
  int64_t instance = 1;
  for (const SceneKind& k : SceneKinds()) {
    SCOPED_TRACE(k.idx);
    GameMode* before = client().curGameMode();
    const auto sent = ChangeScene(k.idx, (instance++ << 32) + k.idx);
    if (*k.mode == '\0') {
      EXPECT_EQ(client().curGameMode(), before);
      EXPECT_TRUE(sent.empty());
      continue;
    }
    EXPECT_EQ(ModeName(), k.mode);
  }
}

TEST_F(SceneTablesSessionTest, CounterResultCodeAndTextTablesReachTheirHolders) {
  LoginAsHero();
  Config::CounterBase cb;
  cb.add_item()->set_idx(17010);
  cb.mutable_item(0)->set_val(5);
  Config::CounterVIP cv;
  cv.add_item()->set_idx(17010);
  cv.mutable_item(0)->set_vip_0(-1);
  cv.mutable_item(0)->set_vip_30(4);
  Config::CounterInc ci;
  ci.add_item()->set_counter(505610);
  ci.mutable_item(0)->set_cost_num(20);
  Config::CounterGuild cg;
  cg.add_item()->set_idx(12010);
  cg.mutable_item(0)->set_lvl_15(9);
  Config::ResCode rc;
  rc.add_item()->set_code(10500001);
  rc.mutable_item(0)->set_info("Not enough");
  Config::LocaleMessage lm;
  lm.add_item()->set_idx(3);
  lm.mutable_item(0)->set_msg("{0} won");
  Config::WordFilter wf;
  wf.add_item()->set_word("Bad");
  Deliver({{902, &cv}, {901, &cb}, {903, &ci}, {904, &cg}, {999, &rc}, {250, &lm}, {800, &wf}});

  CounterConf& c = CounterConf::Instance();
  EXPECT_TRUE(c.data_complete());
  EXPECT_TRUE(LoginPreload::DataComplete("CounterConf"));
  EXPECT_EQ(c.GetVipConfValue(17010, 30, 0), 4);
  EXPECT_EQ(c.GetVipConfValue(17010, 0, 0), -1);
  EXPECT_EQ(c.GetCounterValue(17010, 0), 5);
  EXPECT_EQ(c.GetGuildConfValue(12010, 20, 0), 9);
  ASSERT_NE(c.GetCounterIncConf(505610, 0), nullptr);
  EXPECT_EQ(c.GetCounterIncConf(505610, 0)->cost_num(), 20);
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(10500001), "Not enough");
  ASSERT_NE(LocalMessageConf::Instance().GetMesById(3), nullptr);
  EXPECT_EQ(LocalMessageConf::Instance().GetMesById(3)->msg(), "{0} won");
  EXPECT_TRUE(WordFilterMgr::Instance().data_complete());
  EXPECT_TRUE(WordFilterMgr::Instance().IsFilted("a Bad name"));
}

// A failed response shows the delivered text of its code: the first row of a repeated code,
// and context and code where the row's text is empty or no row exists.
TEST_F(SceneTablesSessionTest, FailedResponsesShowTheDeliveredResultTexts) {
  MakeScreenRoot();
  LoginAsHero();
  Config::ResCode rc;
  for (auto [code, info] : {std::pair{10500001, "first"}, {10500001, "second"}, {10500002, ""}}) {
    rc.add_item()->set_code(code);
    rc.mutable_item(rc.item_size() - 1)->set_info(info);
  }
  Deliver({{999, &rc}});
  const struct {
    int code;
    const char* shown;
  } cases[] = {{10500001, "first"}, {10500002, "T1087:10500002"}, {10500003, "T1087:10500003"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ClearNotices();
    Msg::SetCounter::Res res;
    res.set_code(c.code);
    Send("Msg.SetCounter.Res", res);
    Sync();
    std::vector<std::string> shown;
    for (const auto& n : Notices()) shown.push_back(n.sMsg);
    EXPECT_EQ(shown, std::vector<std::string>{c.shown});
  }
}

// Role creation asks the delivered word table through the process wiring; an empty word in
// the table refuses nothing by itself.
TEST_F(SceneTablesSessionTest, RoleCreationAsksTheDeliveredWordTable) {
  LoginAsHero();
  ASSERT_TRUE(UIRoleCreate::fnIsFilted);
  EXPECT_FALSE(UIRoleCreate::fnIsFilted("Knave"));  // nothing received yet
  Config::WordFilter wf;
  wf.add_item()->set_word("");
  wf.add_item()->set_word("nav");
  Deliver({{800, &wf}});
  EXPECT_TRUE(UIRoleCreate::fnIsFilted("Knave"));
  EXPECT_FALSE(UIRoleCreate::fnIsFilted("KNAVE"));
  EXPECT_FALSE(UIRoleCreate::fnIsFilted("Hero"));
}

}  // namespace
}  // namespace clienttest
