// The event store and the event-log store.
#include "ClientFixture.h"
#include "RequestsOf.h"
#include "Msg/OperGuild.pb.h"
#include "Def/Common.pb.h"
#include "Msg/SetEvent.pb.h"
#include "core/GameTime.h"
#include "data/SetEventNotifier.h"
#include "features/social/GuildManager.h"

namespace clienttest {
namespace {

// Drives the event store and the event-log store through their singletons with hand-built events,
// then reads the outcome back through the stores' queries and a recording listener. The singletons
// outlive each test, so the fixture sets the server clock before a test and detaches the listeners
// after it. Events enter directly or through the set-event notifier, and the guild cases also log
// in, because there the outcome is seen in the requests sent.
Def::Event Evt(int32_t kind, int64_t a, int64_t b, int32_t stamp, int64_t id = 0) {
  Def::Event e;
  e.set_event(kind);
  e.set_role_a(a);
  e.set_role_b(b);
  e.set_stamp(stamp);
  e.set_id(id);
  return e;
}

// Keeps stamps for events but ids for logs, in the order the notices arrive, so a test can tell a
// notice apart from what the store kept.
struct Heard : EventMgr::Listener, EventLogMgr::Listener {
  void OnEventUpdate(const Def::Event& e) override { events.push_back(e.stamp()); }
  void OnEventLogUpdate(const Def::Event& e) override { logs.push_back(e.id()); }
  std::vector<int32_t> events;
  std::vector<int64_t> logs;
};

class EventStoreTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The clock is static and carries over between tests, so the last sync is reset before the
    // fixed time is set.
    GameTime::nLastSyncServerTime = 0;
    GameTime::SyncTime(1'000'000);
  }
  void TearDown() override {
    // The stores hold plain pointers to listeners, and heard dies with the fixture; left
    // registered, it would be called after its destruction by the next update.
    EventMgr::Instance().RemoveAllListener();
    EventLogMgr::Instance().RemoveAllListener();
    ClientTest::TearDown();
  }
  EventMgr& events() { return EventMgr::Instance(); }
  EventLogMgr& logs() { return EventLogMgr::Instance(); }
  Heard heard;
};

TEST_F(EventStoreTest, OneEventPerKindAndRolePairTheNewestKept) {
  events().AddListener(&heard);
  events().AddListener(&heard);  // ignored
  // Nothing stored yet has three forms: a null list, an empty list and an empty optional.
  EXPECT_EQ(events().GetEvents(1), nullptr);
  EXPECT_TRUE(events().GetRulingBattleEvents().empty());
  EXPECT_FALSE(events().GetEventOfSelf(1, 7).has_value());

  events().UpdateEvents(Evt(1, 7, 8, 100));
  events().UpdateEvents(Evt(1, 7, 9, 50));   // another pair: kept after
  events().UpdateEvents(Evt(1, 7, 8, 90));   // older: the store keeps 100, the listeners still hear it
  events().UpdateEvents(Evt(1, 7, 8, 100));  // same stamp: replaces in place
  std::vector<Def::Event>* list = events().GetEvents(1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].role_b(), 8);
  EXPECT_EQ((*list)[0].stamp(), 100);
  EXPECT_EQ((*list)[1].role_b(), 9);
  EXPECT_EQ(heard.events, (std::vector<int32_t>{100, 50, 90, 100}));
  ASSERT_NE(events().GetEvent(1, 7, 9), nullptr);
  EXPECT_EQ(events().GetEvent(1, 7, 10), nullptr);
  // Self is matched on role_a only. Role 7 is role_a of both pairs, while role 8 appears only as
  // role_b and so gets a list that is present but empty.
  EXPECT_EQ(events().GetEventOfSelf(1, 7)->size(), 2u);
  EXPECT_TRUE(events().GetEventOfSelf(1, 8)->empty());

  events().RemoveEvents(1, 7);
  // Removal empties the kind's list but keeps the kind, so the result is an empty list and not
  // null as before the first update.
  EXPECT_TRUE(events().GetEvents(1)->empty());
  EXPECT_EQ(heard.events.size(), 4u);  // no notice
}

TEST_F(EventStoreTest, RulingBattleEventsNewestFirstAndEscortAnswers) {
  events().UpdateEvents(Evt(Def::EVENT_DOMINATION_WIN, 1, 0, 10));
  events().UpdateEvents(Evt(Def::EVENT_DOMINATION_LOSE_TERM, 1, 0, 30));
  events().UpdateEvents(Evt(Def::EVENT_DOMINATION_WIN_TERM, 1, 0, 20));
  events().UpdateEvents(Evt(Def::EVENT_DOMINATION_WIN_TERM, 2, 0, 30));
  std::vector<int32_t> order;
  // Packs stamp and role into one number: stamp 30 of role 2 gives 302. The two events stamped 30
  // come out as 302 then 301 although role 1's was stored first, so the tie is broken by kind and
  // not by arrival.
  for (const auto& e : events().GetRulingBattleEvents()) order.push_back(e.stamp() * 10 + int32_t(e.role_a()));
  EXPECT_EQ(order, (std::vector<int32_t>{302, 301, 201, 101}));  // equal stamps keep the kinds' order

  Msg::SetEvent::Res escort;
  escort.set_evt(Def::EVENT_OPER_ESCORT);
  *escort.mutable_event() = Evt(Def::EVENT_OPER_ESCORT, 5, 6, 1);
  SetEventNotifier::Instance().NotifySetEvent(escort);
  escort.set_code(1);
  *escort.mutable_event() = Evt(Def::EVENT_OPER_ESCORT, 5, 7, 1);
  SetEventNotifier::Instance().NotifySetEvent(escort);  // failed: not stored
  // The event still carries the pair 5 and 7, which differs from the stored 5 and 6. Had either
  // refused answer been stored, the count would be 2; with the same pair it would replace in place
  // and prove nothing.
  escort.set_code(0);
  escort.set_evt(1);
  SetEventNotifier::Instance().NotifySetEvent(escort);  // another operation: not stored
  ASSERT_NE(events().GetEvents(Def::EVENT_OPER_ESCORT), nullptr);
  EXPECT_EQ(events().GetEvents(Def::EVENT_OPER_ESCORT)->size(), 1u);
}

TEST_F(EventStoreTest, LogsExpireAfterSevenDaysAndGuildLogsStayOutOfTheDiary) {
  logs().AddListener(&heard);
  const int32_t now = GameTime::CurServerTime();
  // A null log is ignored without a notice, as the recorded ids show.
  logs().UpdateEventLog(nullptr);
  // Seven days are 7 * 86400 = 604800 seconds. An age of 604799 is still valid and 604800 is
  // already expired, though the expired log is announced to listeners all the same.
  const Def::Event fresh = Evt(2, 1, 0, now - 604799, 11);  // just valid
  logs().UpdateEventLog(&fresh);
  const Def::Event old = Evt(2, 1, 0, now - 604800, 12);
  logs().UpdateEventLog(&old);
  Def::Event guildLog = Evt(Def::EVENT_OPER_GUILD, 1, 900, now, 13);
  logs().UpdateEventLog(&guildLog);
  EXPECT_EQ(heard.logs, (std::vector<int64_t>{11, 12, 13}));

  std::vector<int64_t> diary;
  for (const auto& e : logs().lstRoleEvents()) diary.push_back(e.id());
  EXPECT_EQ(diary, std::vector<int64_t>{11});
  std::vector<int64_t> valid;
  for (const auto& e : logs().GetValidLogs()) valid.push_back(e.id());
  EXPECT_EQ(valid, (std::vector<int64_t>{11, 13}));
  EXPECT_EQ(logs().GetGuildLogs().size(), 1u);
  EXPECT_TRUE(EventLogMgr::IsExpireLog(nullptr));

  // A later log with the same id replaces it in the map, and the newest of a pair is found.
  const Def::Event newer = Evt(2, 1, 0, now, 11);
  logs().UpdateEventLog(&newer);
  ASSERT_TRUE(logs().GetEventLog(2, 1, 0).has_value());
  EXPECT_EQ(logs().GetEventLog(2, 1, 0)->stamp(), now);
  EXPECT_FALSE(logs().GetEventLog(2, 1, 5).has_value());

  logs().Clear();
  EXPECT_TRUE(logs().GetValidLogs().empty());
  EXPECT_TRUE(logs().lstRoleEvents().empty());
}

TEST_F(EventStoreTest, GuildLogsOfTheCurrentGuildAndTheRequestsTheyCause) {
  LoginAsHero();  // the guild fetches go out on the link
  const int32_t now = GameTime::CurServerTime();
  // The ids arrive as 3, 1, 2 so that ordering by id can be told from arrival order. For guild
  // logs role_b holds the guild id, which the filter compares with the current guild.
  for (auto [id, guild, type] : {std::tuple{int64_t{3}, int64_t{900}, int32_t{Def::EVENT_GUILD_APPLY}},
                                 {int64_t{1}, int64_t{900}, int32_t{Def::EVENT_GUILD_QUIT}},
                                 {int64_t{2}, int64_t{901}, int32_t{Def::EVENT_GUILD_APPLY}}}) {
    Def::Event e = Evt(Def::EVENT_OPER_GUILD, 1, guild, now, id);
    e.set_type(type);
    logs().UpdateEventLog(&e);
  }
  auto ids = [](const std::vector<Def::Event>& v) {
    std::vector<int64_t> out;
    for (const auto& e : v) out.push_back(e.id());
    return out;
  };
  EXPECT_EQ(ids(logs().GetGuildLogs()), (std::vector<int64_t>{1, 2, 3}));  // no guild: all, by id
  GuildManager& guild = *client().mGuildManager;
  guild.mCurGuild = Def::Guild();
  guild.mCurGuild->set_id(900);
  EXPECT_EQ(ids(logs().GetGuildLogs()), (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(ids(logs().GetGuildApplications()), std::vector<int64_t>{3});

  // An application asks for the guild only while the main role's title is 1 or 2.
  auto* member = guild.mCurGuild->add_member();
  member->mutable_role()->set_id(kHero);
  // The title is the counter of type 2031 on the member whose role id is the hero's. The pointer
  // reaches into mCurGuild, so the loop below changes the title in place, and the guild must not
  // be replaced while it is used.
  auto* title = member->add_counter();
  title->set_type(2031);
  Def::Event apply;
  apply.set_type(Def::EVENT_GUILD_APPLY);
  for (int t : {0, 1, 2, 3}) {
    title->set_num(t);
    logs().GetGuildMember(apply);
  }
  auto fetches = [&] {
    std::vector<int32_t> opers;
    for (const auto& req : RequestsOf<Msg::OperGuild::Req>(Sync(), "Msg.OperGuild.Req")) opers.push_back(req.oper());
    return opers;
  };
  EXPECT_EQ(fetches(), (std::vector<int32_t>{102504, 102504}));
  // The title is still 3 from the loop, yet these two calls together bring exactly one fetch, so
  // that fetch does not depend on a title of 1 or 2.
  Def::Event quit;
  quit.set_type(Def::EVENT_GUILD_QUIT);
  logs().GetGuildMember(quit);
  quit.set_type(Def::EVENT_GUILD_GET);
  logs().GetGuildMember(quit);
  EXPECT_EQ(fetches(), std::vector<int32_t>{102504});
}

TEST_F(EventStoreTest, AListenerMayLeaveDuringANotice) {
  struct Leaver : EventMgr::Listener {
    void OnEventUpdate(const Def::Event&) override {
      ++n;
      EventMgr::Instance().RemoveListener(this);
    }
    int n = 0;
  } leaver;
  // The leaver is registered ahead of heard on purpose: removing it mid-notice shifts the
  // listeners behind it, and a plain loop over the live list could then skip heard for stamp 1.
  events().AddListener(&leaver);
  events().AddListener(&heard);
  events().UpdateEvents(Evt(1, 1, 1, 1));
  events().UpdateEvents(Evt(1, 1, 1, 2));
  EXPECT_EQ(leaver.n, 1);
  EXPECT_EQ(heard.events, (std::vector<int32_t>{1, 2}));
}

}  // namespace
}  // namespace clienttest
