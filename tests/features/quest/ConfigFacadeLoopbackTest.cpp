// The scripts' configuration facade in the running client: quest base rows as delivered
// copies that survive a redelivery, table requests on the game link, and the holders that
// the higher areas register.
#include <gtest/gtest.h>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Msg/GetConfig.pb.h"
#include "features/quest/QuestConfMgr.h"

namespace clienttest {
namespace {

using itemtest::Record;

Config::QuestBase BaseTable(std::initializer_list<std::pair<int32_t, int32_t>> idxType, const char* name) {
  Config::QuestBase t;
  for (auto [idx, type] : idxType) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_type(type);
    r->set_name(name);
  }
  return t;
}

class ConfigFacadeLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    LoginAsHero();
  }
  void TearDown() override {
    QuestConfMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  void Deliver(const Config::QuestBase& base, const char* version) {
    Msg::GetConfig::Res res;
    *res.add_data() = Record(304, base, 1);
    res.mutable_data(0)->set_md5(std::string("b.") + version);
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  lua::LuaValue Eval(const std::string& expr) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
    return v;
  }
};

TEST_F(ConfigFacadeLoopbackTest, QuestBaseRowsReachLuaAsCopiesThatOutliveARedelivery) {
  const char* cfg = "ScriptInterface.ConfigMgrInterface";
  EXPECT_EQ(Eval(std::string("#") + cfg + ".GetQuestBaseList(2)"), lua::LuaValue(0));  // no table yet
  Deliver(BaseTable({{1000001, 2}, {1000002, 3}, {1000003, 2}}, "first"), "1");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("kept = ") + cfg + ".GetQuestBaseList(2)"));
  EXPECT_EQ(Eval("#kept"), lua::LuaValue(2));
  EXPECT_EQ(Eval("kept[2].idx"), lua::LuaValue(1000003));
  Deliver(BaseTable({{1000004, 2}}, "second"), "2");
  EXPECT_EQ(Eval("kept[1].name"), lua::LuaValue("first"));
  EXPECT_EQ(Eval(std::string(cfg) + ".GetQuestBaseList(2)[1].idx"), lua::LuaValue(1000004));
  // Holders of the higher areas are reachable by name.
  EXPECT_TRUE(Eval(std::string(cfg) + ".ShopMgr").IsObject());
  EXPECT_TRUE(Eval(std::string(cfg) + ".UstateConfigMgr").IsObject());
}

TEST_F(ConfigFacadeLoopbackTest, ATableRequestGoesOutWithoutAVersion) {
  Sync();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.ConfigMgrInterface.SendGetConfig(702)"));
  int seen = 0;
  for (const ClientFrame& f : Sync())
    if (f.name == "Msg.GetConfig.Req") {
      Msg::GetConfig::Req req;
      ASSERT_TRUE(req.ParseFromString(f.body));
      EXPECT_EQ(req.type(), 702);
      EXPECT_EQ(req.md5(), "");
      ++seen;
    }
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace clienttest
