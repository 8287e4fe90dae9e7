// The notifier relay against a real Lua state: each forwarded event reaches its
// "OPNotifier" function with the arguments the scripts expect.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/LogMgr.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"
#include "platform/engine/Debug.h"
#include "script/LuaNotifier.h"
#include "script/ScriptMgr.h"

namespace {

using lua::LuaValue;
using ScriptInterface::LuaNotifier;

// Every OPNotifier function keeps its last arguments in `last[name]` and counts its calls.
constexpr const char* kRecorder = R"(
  last, count = {}, {}
  OPNotifier = {}
  for _, name in ipairs({'OnLevelChange', 'OnCounterUpdate', 'OnVipChange', 'OnNumericChange', 'OnShopUpdate',
                         'OnRankSelfUpdate', 'OnRankUpdate', 'OnMailUpdate', 'OnEventLog', 'OnQuestUpdate',
                         'OnGuildUpdate', 'OnGuildDel', 'OnSetEvent', 'OnEventUpdate', 'OnVariableUpdate',
                         'OnRecvRole', 'OnRecvRoleTip', 'OnRivalUpdate', 'OnRequestEnterGame',
                         'OnStartReturnToLogin'}) do
    OPNotifier[name] = function(...)
      last[name] = table.pack(...)
      count[name] = (count[name] or 0) + 1
    end
  end
)";

// Stands in for a second listener on the variable notifier. Its count goes up only when the
// notifier carries on past whatever the relay did, so the last test reads it after a dropped and a
// failed script call.
struct After : ServerVariableMgr::Listener {
  int calls = 0;
  void OnVariableUpdate(const Def::Variable&) override { ++calls; }
};

// The relay and the managers are singletons that outlive a test. Each test therefore starts from
// freshly loaded scripts, and TearDown empties the managers the cases fill.
class LuaNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOld = engine::Debug::SetSink([this](engine::LogType t, std::string_view s) {
      // Plain log lines are skipped, so an empty `errors` means that nothing above that level was
      // reported, not that nothing was logged.
      if (t != engine::LogType::Log) errors.emplace_back(s);
    });
    LogMgr::nFilter = 0xFFFFFFFFu;
    LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
    relay = &LuaNotifier::Instance();
    // Running the recorder again assigns new `last` and `count` tables, so calls counted in an
    // earlier test don't show up here.
    Load(kRecorder);
  }
  // A load of the script sources, which also forgets the functions resolved before.
  static void Load(const std::string& notifierSource) {
    // The Game chunk is the same for each load and its Start does nothing; only the notifier
    // source varies between tests.
    std::vector<TextAssetPtr> src = {std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"}),
                                     std::make_shared<const TextAsset>(TextAsset{"Notifier", notifierSource})};
    ScriptMgr::Instance()._LoadTextAssets(src);
  }
  void TearDown() override {
    ServerVariableMgr::Instance().mapVars.clear();
    EventMgr::Instance().mapEvents.clear();
    EventLogMgr::Instance().Clear();
    // The sink set in SetUp captures `this` and writes to `errors`, so it must be replaced before
    // the fixture is destroyed.
    engine::Debug::SetSink(mOld);
  }
  // Turns an expression into a chunk that returns it: "last.OnShopUpdate[1]" runs as "return
  // last.OnShopUpdate[1]". A chunk that fails marks the test as failed but doesn't stop it,
  // because ASSERT macros can't be used in a function that returns a value.
  LuaValue Eval(const std::string& expr) {
    LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("return " + expr, &v)) << expr;
    return v;
  }

  LuaNotifier* relay = nullptr;
  std::vector<std::string> errors;

 private:
  engine::Debug::Sink mOld;
};

TEST_F(LuaNotifierTest, AttachedOnceToEveryNotifierThatExists) {
  Load(kRecorder);  // a second load attaches nothing again
  auto& sv = ServerVariableMgr::Instance().lstListener();
  auto& se = SetEventNotifier::Instance().lstListener();
  auto& ev = EventMgr::Instance().lstListener();
  auto& el = EventLogMgr::Instance().lstListener();
  // Each list holds its own Listener type, hence the casts. A count of 1 rules out a missing relay
  // and a doubled one; the second would be easy to miss in `last`, where a repeated call just
  // overwrites the same arguments.
  EXPECT_EQ(std::count(sv.begin(), sv.end(), static_cast<ServerVariableMgr::Listener*>(relay)), 1);
  EXPECT_EQ(std::count(se.begin(), se.end(), static_cast<SetEventNotifier::Listener*>(relay)), 1);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), static_cast<EventMgr::Listener*>(relay)), 1);
  EXPECT_EQ(std::count(el.begin(), el.end(), static_cast<EventLogMgr::Listener*>(relay)), 1);
}

TEST_F(LuaNotifierTest, EachEventReachesItsFunctionWithItsArguments) {
  Def::Variable var;
  var.set_idx(805000);
  // 2^40 doesn't fit in 32 bits, so the equality check below fails if the value is narrowed on its
  // way to Lua.
  var.set_val_i64(int64_t{1} << 40);
  Msg::SetEvent::Res setEvent;
  setEvent.set_evt(206102);
  setEvent.set_code(10500001);
  setEvent.set_arg_str("10.0.0.1:12012");
  // Creates the nested event but leaves its role_tip_a unset. The case expects nil for that unset
  // message, while the unset string stamp_s of the variable is expected as "".
  setEvent.mutable_event()->set_arg_64(77);
  Def::Counter oldCounter, newCounter;
  oldCounter.set_type(2261);
  oldCounter.set_num(4);
  newCounter.set_type(2261);
  newCounter.set_num(5);
  Def::Mail mail;
  mail.set_id(9);
  mail.set_status(2);
  Def::Event evt;
  evt.set_event(100701);
  evt.mutable_role_tip_a()->set_name("tip");
  Def::Role role;
  role.set_name("hero");
  // Two different items show both length and order: Lua counts from 1, so item[2] must be the
  // second one added, 501002.
  role.add_item()->set_idx(501001);
  role.add_item()->set_idx(501002);
  Def::Guild guild;
  guild.set_name("g");
  Def::RoleTip tip;
  tip.set_lvl(30);

  struct Case {
    std::function<void()> raise;
    std::vector<std::pair<std::string, LuaValue>> expect;  // Lua expression, value
  };
  // The variable, set event, event log and event cases go through their managers and so also need
  // the relay to be attached; the rest call the relay directly. `n` comes from table.pack, so an
  // expected 0 means the function got no arguments at all, not even a nil. A counter without an
  // old record reports 0 as its old number, and with one it reports 4.
  const std::vector<Case> cases = {
      {[&] { ServerVariableMgr::Instance().AddUpdate(var); },
       {{"last.OnVariableUpdate.n", 1}, {"last.OnVariableUpdate[1].idx", 805000},
        {"last.OnVariableUpdate[1].val_i64", int64_t{1} << 40}, {"last.OnVariableUpdate[1].stamp_s", ""}}},
      {[&] { SetEventNotifier::Instance().NotifySetEvent(setEvent); },
       {{"last.OnSetEvent[1].evt", 206102}, {"last.OnSetEvent[1].code", 10500001},
        {"last.OnSetEvent[1].arg_str", "10.0.0.1:12012"}, {"last.OnSetEvent[1].event.arg_64", 77},
        {"last.OnSetEvent[1].event.role_tip_a", nullptr}}},
      {[&] { relay->OnCounterUpdate(nullptr, newCounter); },
       {{"last.OnCounterUpdate.n", 3}, {"last.OnCounterUpdate[1]", 2261}, {"last.OnCounterUpdate[2]", 0},
        {"last.OnCounterUpdate[3]", 5}}},
      {[&] { relay->OnCounterUpdate(&oldCounter, newCounter); }, {{"last.OnCounterUpdate[2]", 4}}},
      {[&] { relay->OnMailAdd(mail); }, {{"last.OnMailUpdate[1].id", 9}, {"last.OnMailUpdate[2]", 128}}},
      {[&] { relay->OnMailUpdate(mail, 3); }, {{"last.OnMailUpdate[1].status", 2}, {"last.OnMailUpdate[2]", 3}}},
      {[&] { relay->OnLevelChange(3, 4); }, {{"last.OnLevelChange[1]", 3}, {"last.OnLevelChange[2]", 4}}},
      {[&] { relay->OnPlayerVipInfoChange(); }, {{"last.OnVipChange.n", 0}}},
      {[&] { relay->OnNumericChange(501001, 10, 250, 200106); },
       {{"last.OnNumericChange[1]", 501001}, {"last.OnNumericChange[2]", 10}, {"last.OnNumericChange[3]", 250},
        {"last.OnNumericChange[4]", 200106}}},
      {[&] { relay->OnShopUpdate(12); }, {{"last.OnShopUpdate[1]", 12}}},
      {[&] { relay->OnSelfRankUpdate(); }, {{"last.OnRankSelfUpdate.n", 0}}},
      {[&] { relay->OnRankUpdate(5); }, {{"last.OnRankUpdate[1]", 5}}},
      {[&] { EventLogMgr::Instance().UpdateEventLog(&evt); },
       {{"last.OnEventLog.n", 1}, {"last.OnEventLog[1].event", 100701}, {"last.OnEventLog[1].role_tip_a.name", "tip"}}},
      {[&] { EventMgr::Instance().UpdateEvents(evt); },
       {{"last.OnEventUpdate.n", 1}, {"last.OnEventUpdate[1].event", 100701}}},
      {[&] { relay->OnQuestChanged(); }, {{"last.OnQuestUpdate.n", 0}}},
      {[&] { relay->OnGuildUpdate(guild, 7); }, {{"last.OnGuildUpdate[1].name", "g"}, {"last.OnGuildUpdate[2]", 7}}},
      {[&] { relay->OnGuildDel(); }, {{"last.OnGuildDel.n", 0}}},
      {[&] { relay->OnRecvRole(role); },
       {{"last.OnRecvRole[1].name", "hero"}, {"#last.OnRecvRole[1].item", 2}, {"last.OnRecvRole[1].item[2].idx", 501002},
        {"#last.OnRecvRole[1].quest", 0}}},
      {[&] { relay->OnRecvRoleTip(tip); }, {{"last.OnRecvRoleTip[1].lvl", 30}}},
      {[&] { relay->OnRivalUpdate(); }, {{"count.OnRivalUpdate", 1}}},
      {[&] { relay->OnRequestEnterGame(role); },
       {{"last.OnRequestEnterGame.n", 1}, {"last.OnRequestEnterGame[1].name", "hero"}}},
      {[&] { relay->OnStartReturnToLogin(); },
       {{"last.OnStartReturnToLogin.n", 0}, {"count.OnStartReturnToLogin", 1}}},
  };
  // Expectations are read straight after their own event, since a later case may overwrite the
  // same entry: both counter cases write last.OnCounterUpdate, and both mail cases write
  // last.OnMailUpdate.
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].raise();
    for (auto& [expr, want] : cases[i].expect) EXPECT_EQ(Eval(expr), want) << "case " << i << ": " << expr;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(LuaNotifierTest, MissingOrFailingScriptsNeverStopTheNotifier) {
  After after;
  ServerVariableMgr::Instance().AddListener(&after);
  Def::Variable var;
  var.set_idx(1);

  // Loading also drops the functions resolved before, so the relay can't go on calling the
  // recorder's version and has to cope with no table at all.
  Load("OPNotifier = nil");
  ServerVariableMgr::Instance().AddUpdate(var);
  EXPECT_TRUE(errors.empty());  // dropped without a word
  // A direct call shows what the silent drop hides: the relay returns false when there is no
  // function to run.
  EXPECT_FALSE(relay->NotifyScript("OnVariableUpdate", {}));

  Load("OPNotifier = { OnVariableUpdate = function(v) error('script broke on ' .. v.idx) end }");
  ServerVariableMgr::Instance().AddUpdate(var);
  // `after` is a local, so it must leave the singleton's list before the test returns. Doing it
  // ahead of the ASSERT below matters, as a failed ASSERT returns at once.
  ServerVariableMgr::Instance().RemoveListener(&after);
  // One call for each AddUpdate: the first with no script function, the second with one that
  // raises an error.
  EXPECT_EQ(after.calls, 2);
  ASSERT_FALSE(errors.empty());
  // Lua's error puts the chunk position in front of the message, so the text is searched for
  // rather than compared whole. The 1 is the variable's idx, which shows that the function had
  // received its argument before it failed.
  EXPECT_NE(errors.back().find("script broke on 1"), std::string::npos);
}

}  // namespace
