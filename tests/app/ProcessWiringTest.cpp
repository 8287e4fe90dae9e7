// The process root connects the error report, the Lua handlers and the notifier relay.
#include "ClientFixture.h"
#include "Msg/LogEvent.pb.h"
#include "app/ProcessWiring.h"
#include "core/AppConfig.h"
#include "core/LogMgr.h"
#include "login/ChannelConf.h"
#include "net/NetworkManager.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

class ProcessWiringTest : public ClientTest {};

TEST_F(ProcessWiringTest, AnErrorOfALoggedInRoleReachesTheServerOnce) {
  LoginAsHero();
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "wiring: something failed");
  LogMgr::LogError(LogMgr::LOG_SYSTEM, "wiring: something failed");
  int reports = 0;
  for (const auto& f : Sync()) {
    if (f.name != "Msg.LogEvent.Req") continue;
    ++reports;
    Msg::LogEvent::Req req;
    ASSERT_TRUE(req.ParseFromString(f.body));
    EXPECT_EQ(req.evt().role_a(), kHero);
    EXPECT_EQ(req.evt().event(), 201);
    EXPECT_EQ(req.evt().arg_str(), "wiring: something failed");
  }
  EXPECT_EQ(reports, 1);
}

TEST_F(ProcessWiringTest, ALuaHandlerHearsItsMessageByName) {
  LoginAsHero();
  ScriptMgr& sm = ScriptMgr::Instance();
  ASSERT_TRUE(sm.ScriptDoString("WiringHeard = 0\nfunction WiringOnEcho(m) WiringHeard = WiringHeard + 1 end"));
  net().m_handler.RegisterLuaHandler("Msg.Echo.Res", "WiringOnEcho");
  Sync();  // the barrier is an echo answer
  lua::LuaValue heard;
  ASSERT_TRUE(sm.ScriptDoString("return WiringHeard", &heard));
  EXPECT_GE(heard.ToInt64(), 1);
  net().m_handler.RegisterLuaHandler("Msg.Echo.Res", "");
}

// The update address is made from what the channel configuration says, handed over by the wiring.
TEST(AppConfigWiring, TheUpdateAddressComesFromTheChannelConfiguration) {
  engine::Engine eng;
  WireProcessServices();
  ChannelConf::sResUpdateUrl = "http://upd/";
  ChannelConf::sResUpdateTestUrl = "http://test/";
  EXPECT_EQ(AppConfig::GetUpdateWWW(), "http://upd/001/android2/");
  eng.prefs().SetString("Test", "1");
  EXPECT_EQ(AppConfig::GetUpdateWWW(), "http://test/001test/android2/");
  ChannelConf::sResUpdateUrl.clear();
  ChannelConf::sResUpdateTestUrl.clear();
}

}  // namespace
}  // namespace clienttest
