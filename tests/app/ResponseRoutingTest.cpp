// The response router of the running client: which names it registers, responses reaching
// their owners over the link, and what a hostile server can and cannot make the log say.
#include <filesystem>
#include <set>

#include "ClientFixture.h"
#include "RequestsOf.h"
#include "Msg/OperGuild.pb.h"
#include "Def/Common.pb.h"
#include "Msg/CreateRole.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/LogEvent.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"
#include "core/GameTime.h"
#include "features/social/GuildManager.h"
#include "script/GameMasterProc.h"

namespace clienttest {
namespace {

// Every response name the client routes, in registration order, with the schema file that
// describes it (empty: it has none of its own).
struct Routed {
  const char* name;
  const char* schema = nullptr;  // null: Msg/<Name>.proto
};
const std::vector<Routed>& ResponseList() {
  static const std::vector<Routed> list = {
      {"Msg.Login.Res"},        {"Msg.LoadUser.Res"},     {"Msg.Logout.Res"},        {"Msg.GetServers.Res"},
      {"Msg.SetServer.Res"},    {"Msg.ReLogin.Res"},      {"Msg.GetCandidates.Res"}, {"Msg.DeleteRole.Res"},
      {"Msg.CreateRole.Res"},   {"Msg.SetCurrentRole.Res"}, {"Msg.UpdateAttrs.Res"}, {"Msg.ChangeScene.Res"},
      {"Msg.SyncRoles.Res"},    {"Msg.SyncPos.Res"},      {"Msg.OperItems.Res"},     {"Msg.GetConfig.Res"},
      {"Msg.GetLevels.Res"},    {"Msg.GetRoles.Res"},     {"Msg.GetVariables.Res"},  {"Msg.GetEvents.Res"},
      {"Msg.GetEventLogs.Res"}, {"Msg.LogEvent.Res"},     {"Msg.GetRoleTips.Res"},   {"Msg.GetItems.Res"},
      {"Msg.Chat.Res"},         {"Msg.GameMaster.Res"},   {"Msg.SetEvent.Res"},      {"Msg.PassLevel.Res"},
      {"Msg.AutoLevel.Res"},    {"Msg.SetQuest.Res"},     {"Msg.GetQuests.Res"},     {"Msg.GetBuddies.Res"},
      {"Msg.OperBuddy.Res"},    {"Msg.GetMails.Res"},     {"Msg.OperMail.Res"},      {"Msg.GetGuilds.Res"},
      {"Msg.OperGuild.Res"},    {"Msg.SetCounter.Res"},   {"Msg.GetCounters.Res"},   {"Msg.EmbedGem.Res", ""},
      {"Msg.CombineItem.Res"},  {"Msg.CheckIn.Res", "Msg/CombineItem.proto"},          {"Msg.OperTeam.Res"},
      {"Msg.BS.Req"},           {"Msg.UseCDKey.Res"},     {"Msg.SyncTime.Res"},      {"Msg.GetAudio.Res"},
      {"Msg.GetRanks.Res"},     {"Msg.Echo.Res"},         {"Msg.Init.Res"},          {"Msg.GetToken.Res"},
      {"Msg.MatchMaking.Res"},  {"Msg.SyncArenaRank.Res"}, {"Msg.Charge.Res"},       {"Msg.GetRivals.Res"},
      {"Msg.SetRival.Res"},     {"Msg.Gacha.Res"},
  };
  return list;
}

std::string SchemaOf(const Routed& r) {
  if (r.schema) return r.schema;
  const std::string n = r.name;  // "Msg.<Name>.Res"
  return "Msg/" + n.substr(4, n.rfind('.') - 4) + ".proto";
}

class ResponseRoutingTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (int n : {1056, 1064, 1067, 1070, 1071, 1085}) GameLang::SetText(n, "T" + std::to_string(n));
    ClientSettings::mFlags = FunctionParamSet();
    GameMasterProc::idsender = 0;
  }
  void TearDown() override {
    ClientSettings::mFlags = FunctionParamSet();
    LogMgr::mapErrors.clear();
    ClientTest::TearDown();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  // The error texts the client reported to the server in these frames.
  static std::vector<std::string> Reports(const std::vector<ClientFrame>& frames) {
    std::vector<std::string> texts;
    for (const auto& f : frames) {
      if (f.name != "Msg.LogEvent.Req") continue;
      Msg::LogEvent::Req req;
      EXPECT_TRUE(req.ParseFromString(f.body));
      texts.push_back(req.evt().arg_str());
    }
    return texts;
  }
};

// A name is routed once its schema exists; nothing else is registered.
TEST_F(ResponseRoutingTest, EveryResponseWithASchemaHasItsHandlerInTheRunningClient) {
  const auto& mapH = net().m_handler.mapH;
  std::set<std::string> listed;
  int expected = 0;
  for (const Routed& r : ResponseList()) {
    listed.insert(r.name);
    const std::string schema = SchemaOf(r);
    const bool built = !schema.empty() && std::filesystem::exists(std::filesystem::path(CLIENT_SOURCE_DIR) / "proto" / schema);
    if (!built) continue;
    ++expected;
    EXPECT_TRUE(mapH.count(r.name)) << r.name << " has a schema (" << schema << ") but no handler";
  }
  EXPECT_EQ(ResponseList().size(), 57u);
  EXPECT_GE(expected, 26);  // the login road's, the counters', variables, events, GM, gift codes
  for (const auto& [name, handler] : mapH) EXPECT_TRUE(listed.count(name)) << name << " is not a response the client routes";
}

TEST_F(ResponseRoutingTest, VariablesEventLogsAndEventResultsReachTheirStoresOverTheLink) {
  LoginAsHero();
  std::vector<int32_t> vars;
  struct VarHeard : ServerVariableMgr::Listener {
    std::vector<int32_t>* v;
    void OnVariableUpdate(const Def::Variable& x) override { v->push_back(x.val_i()); }
  } vl;
  vl.v = &vars;
  std::vector<int32_t> results;
  struct ResultHeard : SetEventNotifier::Listener {
    std::vector<int32_t>* r;
    void OnSetEvent(const Msg::SetEvent::Res& x) override { r->push_back(x.code()); }
  } rl;
  rl.r = &results;
  ServerVariableMgr::Instance().AddListener(&vl);
  SetEventNotifier::Instance().AddListener(&rl);

  Msg::GetVariables::Res vr;
  for (int i : {1, 2}) {
    auto* v = vr.add_var();
    v->set_idx(805901);
    v->set_val_i(i);
  }
  Send("Msg.GetVariables.Res", vr);

  // An escort result is kept by the event store; the wait overlay is hidden.
  UIWaitBlock::ShowUI("waiting");
  Msg::SetEvent::Res er;
  er.set_evt(Def::EVENT_OPER_ESCORT);
  er.mutable_event()->set_event(Def::EVENT_OPER_ESCORT);
  er.mutable_event()->set_role_a(kHero);
  er.mutable_event()->set_stamp(77);
  Send("Msg.SetEvent.Res", er);

  // A role log goes to the diary; a guild log that changes the members asks for the guild.
  Msg::LogEvent::Res diary;
  diary.mutable_evt()->set_id(9001);
  diary.mutable_evt()->set_event(Def::EVENT_OPER_ESCORT);
  diary.mutable_evt()->set_stamp(GameTime::CurServerTime());
  Send("Msg.LogEvent.Res", diary);
  Msg::LogEvent::Res guild;
  guild.mutable_evt()->set_id(9002);
  guild.mutable_evt()->set_event(Def::EVENT_OPER_GUILD);
  guild.mutable_evt()->set_type(Def::EVENT_GUILD_CREATE);
  guild.mutable_evt()->set_stamp(GameTime::CurServerTime());  // not expired, whatever the clock says
  Send("Msg.LogEvent.Res", guild);
  Send("Msg.LogEvent.Res", Msg::LogEvent::Res());  // no event: nothing
  const auto sent = Sync();
  Frames(2);  // the overlay hides in a routine

  EXPECT_EQ(vars, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ServerVariableMgr::Instance().GetVal(805901, -1), 2);
  EXPECT_EQ(results, std::vector<int32_t>{0});
  EXPECT_FALSE(WaitShown());
  const Def::Event* kept = EventMgr::Instance().GetEvent(Def::EVENT_OPER_ESCORT, kHero, 0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->stamp(), 77);
  ASSERT_EQ(EventLogMgr::Instance().lstRoleEvents().size(), 1u);
  EXPECT_EQ(EventLogMgr::Instance().lstRoleEvents()[0].id(), 9001);
  EXPECT_EQ(EventLogMgr::Instance().GetEventLogsByType(Def::EVENT_OPER_GUILD).size(), 1u);
  const auto asked = RequestsOf<Msg::OperGuild::Req>(sent, "Msg.OperGuild.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].oper(), Def::EVENT_GUILD_GET);
  EXPECT_TRUE(Shown().empty());

  // Failures: shown with their context; a failed event result still reaches its listeners.
  ClearNotices();
  vr.set_code(10599001);
  Send("Msg.GetVariables.Res", vr);
  er.set_code(10599002);
  er.mutable_event()->set_stamp(99);
  Send("Msg.SetEvent.Res", er);
  diary.set_code(10599003);
  diary.mutable_evt()->set_id(9003);
  Send("Msg.LogEvent.Res", diary);
  Sync();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1064:10599001", "10599002", "T1067:10599003"}));
  EXPECT_EQ(vars.size(), 2u);
  EXPECT_EQ(results, (std::vector<int32_t>{0, 10599002}));
  EXPECT_EQ(EventMgr::Instance().GetEvent(Def::EVENT_OPER_ESCORT, kHero, 0)->stamp(), 77);
  EXPECT_EQ(EventLogMgr::Instance().lstRoleEvents().size(), 1u);

  ServerVariableMgr::Instance().RemoveListener(&vl);
  SetEventNotifier::Instance().RemoveListener(&rl);
}

TEST_F(ResponseRoutingTest, GameMasterAnswersAndGiftCodes) {
  LoginAsHero();
  ScriptMgr& sm = ScriptMgr::Instance();
  ASSERT_TRUE(sm.ScriptDoString("GMRan = 0"));
  auto gm = [&](int32_t code, const std::string& cmd, int64_t from) {
    Msg::GameMaster::Res res;
    res.set_code(code);
    res.set_cmd(cmd);
    res.set_role(from);
    Send("Msg.GameMaster.Res", res);
    Sync();
  };
  auto ran = [&] {
    lua::LuaValue v;
    EXPECT_TRUE(sm.ScriptDoString("return GMRan", &v));
    return v.ToInt64();
  };

  gm(10599004, "GMRan = 1", 501);  // failure: shown, nothing kept
  EXPECT_EQ(Shown(), std::vector<std::string>{"T107110599004"});
  EXPECT_EQ(Notices().back().cl, ClientSettings::kWhite);
  EXPECT_EQ(GameMasterProc::idsender, 0);
  ClearNotices();

  gm(0, "", 502);  // empty command: shown, its sender kept
  EXPECT_EQ(Shown(), std::vector<std::string>{"T1070"});
  EXPECT_EQ(Notices().back().cl, ClientSettings::kWhite);
  EXPECT_EQ(GameMasterProc::idsender, 502);
  ClearNotices();

  gm(0, "GMRan = 2", 503);  // GM scripts off: not run
  EXPECT_EQ(ran(), 0);
  EXPECT_EQ(GameMasterProc::idsender, 503);
  EXPECT_FALSE(Logged("Run GMS:"));

  ClientSettings::mFlags.Set("EnableGMScript", std::string("1"));
  gm(0, "GMRan = 3", 504);  // runs in the sandbox: its globals end with the run
  EXPECT_EQ(ran(), 0);
  EXPECT_EQ(GameMasterProc::idsender, 504);
  EXPECT_TRUE(Logged("Run GMS:GMRan = 3"));
  EXPECT_TRUE(Shown().empty());

  Msg::UseCDKey::Res key;
  Send("Msg.UseCDKey.Res", key);
  key.set_code(10599005);
  Send("Msg.UseCDKey.Res", key);
  Sync();
  EXPECT_EQ(Shown(), std::vector<std::string>{"T1085:10599005"});
}

// The error for a created role without a chosen server reaches the log as start-up leaves it.
TEST_F(ResponseRoutingTest, ACreatedRoleWithoutAServerIsLoggedOnAChannelThatStartUpKeeps) {
  LoginAsHero();
  ASSERT_FALSE(client().mLoginMgr->mCurGameServer.has_value());
  LogMgr::nFilter = startupFilter;
  ASSERT_FALSE(startupFilter & LogMgr::LOG_DEBUG);
  Msg::CreateRole::Res res;
  res.mutable_role()->set_id(77);
  res.mutable_role()->set_name("New");
  Send("Msg.CreateRole.Res", res);
  Sync();
  EXPECT_TRUE(Logged("T1056"));
  EXPECT_EQ(client().mLoginMgr->lstRoles.back().id(), 77);
}

TEST_F(ResponseRoutingTest, NamesNobodyHandlesLeaveNoLineInTheLog) {
  LoginAsHero();
  const size_t before = console.lines.size();
  for (int i = 0; i < 50; ++i) Send("Msg.Junk" + std::to_string(i) + ".Res", Msg::Echo::Res());
  Sync();
  for (size_t i = before; i < console.lines.size(); ++i)
    EXPECT_EQ(console.lines[i].text.find("Msg.Junk"), std::string::npos) << console.lines[i].text;
  EXPECT_TRUE(net().IsConnected());
}

// Frames the client cannot parse, each of another size: one text logged as an error and
// reported once, however many distinct frames arrive.
TEST_F(ResponseRoutingTest, MalformedFramesOfEverySizeAreReportedOnce) {
  LoginAsHero();
  LogMgr::mapErrors.clear();
  for (int32_t n = 0; n < 40; ++n) {
    // A name length that runs past the frame's end.
    testnet::Bytes frame;
    const int32_t total = 8 + 4 + n, nameLen = 200 + 7 * n;
    for (int32_t v : {total, nameLen})
      for (int b = 0; b < 4; ++b) frame.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    frame.insert(frame.end(), size_t(4 + n), 'x');
    server.SendBytes(frame);
  }
  const auto frames = Sync();
  EXPECT_EQ(Reports(frames), std::vector<std::string>{"Pack parser: name length overruns the frame"});
  EXPECT_EQ(LogMgr::mapErrors.size(), 1u);
  EXPECT_TRUE(net().IsConnected());
}

}  // namespace
}  // namespace clienttest
