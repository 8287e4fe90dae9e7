// The rank lists and the rank reward table in the running client: rank answers over the link
// replace lists by type and merge the own entries, the friends' tower ranking is built on
// request, reward brackets answer by place and a redelivered table replaces the old one; the
// arena, gacha and charge answers reach their scripts and managers; damaged answers are dropped.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "../../app/ClientFixture.h"
#include "Cfg/RankReward.pb.h"
#include "Msg/Charge.pb.h"
#include "Msg/Gacha.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetRivals.pb.h"
#include "Msg/SetRival.pb.h"
#include "Msg/SyncArenaRank.pb.h"
#include "features/quest/RankListMgr.h"
#include "features/quest/RankRewConfMgr.h"
#include "support/Mutate.h"
#include "ui/UIWaitBlock.h"

namespace clienttest {
namespace {

// The id also serves as the rid and, when there is a card, as the role's id, so one number
// identifies an entry. withRole false leaves out the card, which the client is expected to fill
// in.
Def::Rank Entry(int64_t id, int32_t type, int32_t val, bool withRole = true) {
  Def::Rank r;
  r.set_id(id);
  r.set_rid(id);
  r.set_type(type);
  r.set_cur_val(val);
  if (withRole) {
    r.mutable_role()->set_id(id);
    r.mutable_role()->set_name("r" + std::to_string(id));
  }
  return r;
}

// The answer's type chooses the list while each entry's type names its kind. The two differ: list
// 16392 (16384 + 8) is delivered with entries of kind 8.
Msg::GetRanks::Res Answer(int32_t type, std::initializer_list<Def::Rank> entries) {
  Msg::GetRanks::Res res;
  res.set_type(type);
  for (const Def::Rank& r : entries) *res.add_rank() = r;
  return res;
}

// Each notice in order: "self" or the list type.
struct Heard : RankListMgr::Listener {
  void OnSelfRankUpdate() override { events.push_back("self"); }
  void OnRankUpdate(int32_t type) override { events.push_back(std::to_string(type)); }
  std::vector<std::string> events;
};

std::vector<int64_t> Ids(const std::vector<Def::Rank>& list) {
  std::vector<int64_t> ids;
  for (const Def::Rank& r : list) ids.push_back(r.id());
  return ids;
}

std::vector<int32_t> OwnTypes() {
  std::vector<int32_t> types;
  if (const auto& own = RankListMgr::Instance().SelfRank())
    for (const Def::Rank& r : *own) types.push_back(r.type());
  return types;
}

// Runs each test against a logged-in client. Answers go in through Deliver, and the results are
// read from the rank manager, from heard and from the shown notices.
class RankLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The refusal notice is built from this text and the code, so a known text gives an exact
    // string to expect: "T1093:4321" for code 4321.
    GameLang::SetText(1093, "T1093");
    LoginAsHero();
    // Added after the login, so heard starts empty even if the login itself raises rank notices.
    ranks().AddListener(&heard);
  }
  void TearDown() override {
    // The manager was handed a pointer to a member of this fixture, so it has to give the pointer
    // up before the fixture is destroyed.
    ranks().RemoveListener(&heard);
    ClientTest::TearDown();
  }
  static RankListMgr& ranks() { return RankListMgr::Instance(); }
  // Syncs after sending, so the manager's state and the heard notices can be checked as soon as
  // this returns.
  void Deliver(const Msg::GetRanks::Res& res) {
    Send("Msg.GetRanks.Res", res);
    Sync();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }

  Heard heard;
};

TEST_F(RankLoopbackTest, TheRankRequestCarriesOnlyItsType) {
  ASSERT_TRUE(RankListMgr::SendGetRanks(16392));
  const auto frames = Sync();
  // Exactly one frame must have gone out; this also guards the read of frames[0].
  ASSERT_EQ(Names(frames), (std::vector<std::string>{"Msg.GetRanks.Req"}));
  Msg::GetRanks::Req req;
  ASSERT_TRUE(req.ParseFromString(frames[0].body));
  EXPECT_EQ(req.type(), 16392);
  EXPECT_EQ(req.peer(), 0);
}

TEST_F(RankLoopbackTest, ASecondListOfATypeReplacesTheFirstAndEveryListIsStampedAndCompleted) {
  const double sent = eng->time().realtimeSinceStartup;
  Deliver(Answer(16392, {Entry(1, 8, 90), Entry(2, 8, 80)}));
  RankListMgr::RankListPtr first = ranks().GetRankListByType(16392);
  ASSERT_NE(first, nullptr);
  // The stamp is a float, so the double clock is narrowed the same way. Otherwise rounding alone
  // could put the stamp outside the bounds.
  EXPECT_GE(first->fRefreshTime, static_cast<float>(sent));
  EXPECT_LE(first->fRefreshTime, static_cast<float>(eng->time().realtimeSinceStartup));
  // Some time may already have passed since the stamp, so the check measures the growth over 75
  // frames of 0.02 s, not the absolute age.
  const float waited = first->EllapsSinceUpdate();
  Frames(75, 0.02f);  // 1.5 s of real time on the virtual clock
  EXPECT_NEAR(first->EllapsSinceUpdate() - waited, 1.5f, 0.01f);
  // An entry that came without a card gets one for its id.
  Deliver(Answer(16392, {Entry(3, 8, 70), Entry(77, 8, 60, false)}));
  RankListMgr::RankListPtr second = ranks().GetRankListByType(16392);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Ids(second->lstRank), (std::vector<int64_t>{3, 77}));
  ASSERT_TRUE(second->lstRank[1].has_role());
  EXPECT_EQ(second->lstRank[1].role().id(), 77);
  EXPECT_LT(second->EllapsSinceUpdate(), first->EllapsSinceUpdate() - 1.4f);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"16392", "16392"}));
  // Counting shows that the old list has left the held lists and is not merely hidden behind a
  // newer one.
  int held = 0;
  for (const auto& l : ranks().RankTypes()) held += l->nRankType == 16392;
  EXPECT_EQ(held, 1);
  // A form that kept the first list still reads it whole.
  EXPECT_EQ(Ids(first->lstRank), (std::vector<int64_t>{1, 2}));
}

// The first answer sets kinds 1 and 8. The second brings 8 and 10: kind 8 goes from 20 to 21, kind
// 1 stays at 10 because the answer does not mention it, and kind 10 is not added.
TEST_F(RankLoopbackTest, OwnEntriesAreSetWholeOnceThenOnlyTheirKindsAreReplaced) {
  EXPECT_FALSE(ranks().GetMyRank(8).has_value()) << "before any own-rank answer";
  Deliver(Answer(8192, {Entry(kHero, 1, 10), Entry(kHero, 8, 20)}));
  Deliver(Answer(8192, {Entry(kHero, 8, 21), Entry(kHero, 10, 30)}));
  EXPECT_EQ(OwnTypes(), (std::vector<int32_t>{1, 8}));
  ASSERT_TRUE(ranks().GetMyRank(8).has_value());
  EXPECT_EQ(ranks().GetMyRank(8)->cur_val(), 21);
  EXPECT_EQ(ranks().GetMyRank(1)->cur_val(), 10);
  EXPECT_FALSE(ranks().GetMyRank(10).has_value()) << "a kind the own entries lack waits for a clear";
  EXPECT_EQ(heard.events, (std::vector<std::string>{"self", "self"}));
  EXPECT_TRUE(ranks().RankTypes().empty()) << "own entries are no list";
  // The role's data cleared (a return to login): the next own answer is taken whole.
  client().ClearCurrentRoleData();
  EXPECT_FALSE(ranks().GetMyRank(1).has_value());
  // The own-rank bit decides even with 16384 set beside it: the type is 24576, and the answer
  // still goes to the own entries.
  Deliver(Answer(8192 | 16384, {Entry(kHero, 10, 31)}));
  EXPECT_EQ(OwnTypes(), (std::vector<int32_t>{10}));
}

// The expected list uses only entries of kind 7, highest value first: 30 for friend 504, 20 for
// the own role, 12 for friend 501. A value of 0 and a missing kind 7 entry both leave a friend
// out.
TEST_F(RankLoopbackTest, TheFriendsTowerRankingIsBuiltFromFriendsAndTheOwnEntry) {
  // Nobody stands in the tower yet: an empty list, not none.
  RankListMgr::RankListPtr none = ranks().GetRankListByType(3);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->lstRank.empty());
  // The tower entries are passed with id 0 and no card, so the names expected below can only come
  // from the buddy's card.
  auto friendWith = [](int64_t id, std::vector<Def::Rank> entries) {
    Def::Buddy b;
    b.set_id(id);
    b.set_role_a(kHero);
    b.set_role_b(id);
    b.set_status(1);  // friends
    b.mutable_buddy()->set_id(id);
    b.mutable_buddy()->set_name("friend " + std::to_string(id));
    for (const Def::Rank& r : entries) *b.add_rank() = r;
    return b;
  };
  // The friends come as the friend model holds them, from the server.
  Msg::GetBuddies::Res buddies;
  buddies.set_all(true);
  // Friend 501 also has a kind 1 entry of 99, which would come first if the kind were ignored.
  for (const Def::Buddy& b : {friendWith(501, {Entry(0, 1, 99, false), Entry(0, 7, 12, false)}),
                              friendWith(502, {Entry(0, 7, 0, false)}),  // on no floor
                              friendWith(503, {}),                        // no tower entry
                              friendWith(504, {Entry(0, 7, 30, false)})})
    *buddies.add_buddy() = b;
  Send("Msg.GetBuddies.Res", buddies);
  Sync();
  Deliver(Answer(8192, {Entry(kHero, 7, 20, false)}));
  RankListMgr::RankListPtr tower = ranks().GetRankListByType(3);
  ASSERT_NE(tower, nullptr);
  ASSERT_EQ(tower->lstRank.size(), 3u);
  EXPECT_EQ(tower->lstRank[0].role().name(), "friend 504");
  EXPECT_EQ(tower->lstRank[1].role().name(), "Hero") << "the own entry carries the main role's card";
  EXPECT_EQ(tower->lstRank[1].role().id(), kHero);
  EXPECT_EQ(tower->lstRank[2].role().name(), "friend 501");
  // The lookup wants the exact floor: of 30, 20 and 12 only friend 501 matches.
  auto floor12 = ranks().GetBuddyRankByTowerLevel(3, 12);
  ASSERT_TRUE(floor12.has_value());
  ASSERT_EQ(floor12->size(), 1u);
  EXPECT_EQ((*floor12)[0].role().id(), 501);
  EXPECT_FALSE(ranks().GetBuddyRankByTowerLevel(16385, 12).has_value()) << "no list of that type";
  // Answers of type 3 are each held, and the lookup still answers the friends.
  Deliver(Answer(3, {Entry(9, 3, 1)}));
  Deliver(Answer(3, {Entry(10, 3, 1)}));
  // A second answer replaces a list such as 16392, but both answers of type 3 stay. The lookup
  // must still return the three built entries, not a single-entry answer.
  int held = 0;
  for (const auto& l : ranks().RankTypes()) held += l->nRankType == 3;
  EXPECT_EQ(held, 2);
  EXPECT_EQ(ranks().GetRankListByType(3)->lstRank.size(), 3u);
}

// The refused answer carries entry 2 as well as a code. Finding entry 1 still in place, with only
// the first answer's notice heard, shows that the code stops the entries from being used.
TEST_F(RankLoopbackTest, ARefusedRankAnswerChangesNothingAndShowsItsText) {
  Deliver(Answer(16385, {Entry(1, 1, 5)}));
  Msg::GetRanks::Res refused = Answer(16385, {Entry(2, 1, 6)});
  refused.set_code(4321);
  ClearNotices();
  Deliver(refused);
  EXPECT_EQ(Ids(ranks().GetRankListByType(16385)->lstRank), (std::vector<int64_t>{1}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1093:4321"}));
  EXPECT_EQ(heard.events, (std::vector<std::string>{"16385"}));
}

// The scripts hear the rank notices through the notifier relay.
TEST_F(RankLoopbackTest, LuaHearsRankUpdatesThroughTheNotifier) {
  // Both handlers append to one string, so the final comparison checks the order of the calls, the
  // type passed and that neither ran twice.
  ScriptMgr::Instance().ScriptDoString(
      "trace = '' OPNotifier = OPNotifier or {} "
      "OPNotifier.OnRankUpdate = function(t) trace = trace .. 'list' .. t .. ' ' end "
      "OPNotifier.OnRankSelfUpdate = function() trace = trace .. 'self ' end");
  ScriptMgr::Instance()._ForgetFunctions();
  Deliver(Answer(16394, {Entry(1, 10, 5)}));
  Deliver(Answer(8192, {Entry(kHero, 10, 5)}));
  lua::LuaValue v;
  ScriptMgr::Instance().ScriptDoString("return trace", &v);
  EXPECT_EQ(v.ToString(), "list16394 self ");
}

// Rows of two types interleaved; type 8 brackets 1, 3, 10, 50.
Config::RankReward RewardTable(int32_t firstIdx) {
  Config::RankReward t;
  // item_size() is read after the row is added, so the first row gets firstIdx + 1. With 100 the
  // rows run from 101 to 106, and the type 8 row for rank 3 is 103 with an amount of 30.
  auto row = [&](int32_t type, int32_t rank) {
    auto* r = t.add_item();
    r->set_idx(firstIdx + t.item_size());
    r->set_type(type);
    r->set_rank(rank);
    r->set_idx_a(501001);
    r->set_num_a(rank * 10);
  };
  row(8, 1);
  row(10, 1);
  row(8, 3);
  row(8, 10);
  row(10, 5);
  row(8, 50);
  return t;
}

TEST_F(RankLoopbackTest, RewardBracketsAnswerByPlace) {
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(900, RewardTable(100).SerializeAsString()));
  const RankRewConfMgr& rew = RankRewConfMgr::Instance();
  EXPECT_TRUE(rew.data_complete());
  struct Case {
    int32_t type, place, rank;  // rank 0: no row
  };
  // The first row whose rank reaches the place answers: place 2 gets rank 3, places 4 and 5 get
  // rank 10. Place 51 is past the last bracket, 0 and -1 are no places, and type 4 has no rows.
  for (const Case& c : std::vector<Case>{{8, 1, 1}, {8, 2, 3}, {8, 3, 3}, {8, 4, 10}, {8, 5, 10}, {8, 50, 50},
                                         {8, 51, 0}, {8, 0, 0}, {8, -1, 0}, {10, 5, 5}, {10, 6, 0}, {4, 1, 0}}) {
    RankRewConfMgr::Row r = rew.GetRankRew(c.type, c.place);
    EXPECT_EQ(r ? r->rank() : 0, c.rank) << c.type << " place " << c.place;
  }
  // The goal is one bracket above the last one reaching the place, the first row at most.
  struct Goal {
    int32_t place, rank;
  };
  // Bracket 50 is the last one to reach places 1, 3, 5 and 50, so the row above it, rank 10, is
  // the goal for all four. No bracket reaches 51, and the first row, rank 1, answers.
  for (const Goal& g : std::vector<Goal>{{5, 10}, {1, 10}, {50, 10}, {51, 1}, {3, 10}})
    EXPECT_EQ(rew.GetRankRewGoal(8, g.place)->rank(), g.rank) << g.place;
  EXPECT_EQ(rew.GetRankRewGoal(4, 1), nullptr);
  std::vector<int32_t> brackets;
  for (const auto& r : rew.GetRankRewList(10)) brackets.push_back(r->rank());
  EXPECT_EQ(brackets, (std::vector<int32_t>{1, 5}));
  EXPECT_TRUE(rew.GetRankRewList(4).empty());
}

TEST_F(RankLoopbackTest, ARedeliveredRewardTableReplacesTheGroupsAndKeptRowsStayValid) {
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(900, RewardTable(100).SerializeAsString()));
  RankRewConfMgr::Row kept = RankRewConfMgr::Instance().GetRankRew(8, 2);
  ASSERT_NE(kept, nullptr);
  // A single type 8 row and nothing of type 10, so a leftover from either old group would show.
  Config::RankReward next;
  auto* r = next.add_item();
  r->set_idx(900);
  r->set_type(8);
  r->set_rank(5);
  r->set_num_a(7);
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(900, next.SerializeAsString()));
  const RankRewConfMgr& rew = RankRewConfMgr::Instance();
  // The old place-1 row would answer first if the new rows were appended behind it.
  ASSERT_NE(rew.GetRankRew(8, 1), nullptr);
  EXPECT_EQ(rew.GetRankRew(8, 1)->idx(), 900);
  EXPECT_EQ(rew.GetRankRewList(8).size(), 1u);
  EXPECT_TRUE(rew.GetRankRewList(10).empty());
  EXPECT_EQ(rew.GetRankRew(8, 6), nullptr);
  // The handle keeps its old row alive: place 2 had picked row 103, and its values still read the
  // same after the replacement.
  EXPECT_EQ(kept->idx(), 103);
  EXPECT_EQ(kept->num_a(), 30);
}

// The arena and gacha answers go to their scripts whole; refusals stop before them.
TEST_F(RankLoopbackTest, ArenaAndGachaAnswersReachTheirScriptsOnlyOnSuccess) {
  // Each handler adds a mark to the trace, so a refusal that got through to a script would leave
  // an extra one.
  ScriptMgr::Instance().ScriptDoString(
      "trace = '' "
      "ArenaMgr = {RecvRivals = function(r) trace = trace .. 'rivals' .. #r.rival .. ' ' end, "
      "SetRival = function(r) trace = trace .. 'rival' .. (r.rival and r.rival.id or 'none') .. ' ' end} "
      "GachaMgr = {RecvGacha = function(r) trace = trace .. 'gacha' .. r.oper .. ':' .. r.card.item[1].idx .. ' ' end}");
  ScriptMgr::Instance()._ForgetFunctions();
  Msg::GetRivals::Res rivals;
  rivals.add_rival()->set_rank(4);
  rivals.add_rival()->set_rank(9);
  Send("Msg.GetRivals.Res", rivals);
  Msg::SetRival::Res rival;
  rival.mutable_rival()->set_id(88);
  Send("Msg.SetRival.Res", rival);
  Send("Msg.SetRival.Res", Msg::SetRival::Res());  // no record: the script still hears it
  Msg::Gacha::Res refusedDraw;
  refusedDraw.set_code(55);
  // Raised by hand before both draws, so the test can see which of the two answers takes it down.
  UIWaitBlock::ShowUI("drawing");
  Send("Msg.Gacha.Res", refusedDraw);
  Sync();
  EXPECT_TRUE(WaitShown()) << "a refused draw leaves the overlay to its time limit";
  Msg::Gacha::Res draw;
  draw.set_oper(2);
  draw.mutable_card()->add_item()->set_idx(3101);
  Send("Msg.Gacha.Res", draw);
  Msg::GetRivals::Res refusedRivals;
  refusedRivals.set_code(56);
  Send("Msg.GetRivals.Res", refusedRivals);
  Sync();
  // The overlay goes on the frame after the draw: the barrier may arrive in the draw's own frame.
  EXPECT_TRUE(PumpUntil([] { return !WaitShown(); })) << "the draw takes the overlay down";
  lua::LuaValue v;
  ScriptMgr::Instance().ScriptDoString("return trace", &v);
  // Six answers leave four marks: the two refusals add none, and the others keep the order of
  // sending.
  EXPECT_EQ(v.ToString(), "rivals2 rival88 rivalnone gacha2:3101 ");
}

TEST_F(RankLoopbackTest, ChargeAndArenaRankAnswersChangeNothingAndOnlyAChargeRefusalShows) {
  ClearNotices();
  Msg::Charge::Res charged;
  charged.add_order()->set_oid("order-1");
  Send("Msg.Charge.Res", charged);
  Msg::SyncArenaRank::Res arena;
  // A nonzero code on this answer must show nothing, unlike the charge refusal further down.
  arena.set_code(77);
  arena.set_rank(5);
  Send("Msg.SyncArenaRank.Res", arena);
  Sync();
  EXPECT_TRUE(Shown().empty());
  Msg::Charge::Res refused;
  refused.set_code(78);
  Send("Msg.Charge.Res", refused);
  Sync();
  // A charge refusal shows the bare code, without the text 1093 that leads a rank refusal.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"78"}));
}

// Damaged rank answers never crash the client; the held lists stay one per type (but 3).
TEST_F(RankLoopbackTest, DamagedRankAnswersAreDroppedAndTheListsStayConsistent) {
  const std::string lists = Answer(16392, {Entry(1, 8, 9), Entry(2, 8, 8, false)}).SerializeAsString();
  const std::string own = Answer(8192, {Entry(kHero, 8, 7), Entry(kHero, 1, 3)}).SerializeAsString();
  std::mt19937 rng(20261227);
  for (int round = 0; round < 120; ++round) {
    // Even rounds damage the list answer, odd rounds the own entries. The bytes are sent raw
    // because a damaged body need not parse into a message.
    server.SendRaw("Msg.GetRanks.Res", testsupport::Mutate(round % 2 ? own : lists, rng), server.Keyed());
    Sync();
    ASSERT_TRUE(net().IsConnected()) << round;
  }
  std::set<int32_t> types;
  for (const auto& l : ranks().RankTypes()) {
    // Damage can set the own-rank bit in the type. Such an answer must not end up among the lists.
    EXPECT_FALSE(l->nRankType & RankListMgr::RANK_SELF);
    if (l->nRankType != 3) {
      EXPECT_TRUE(types.insert(l->nRankType).second) << l->nRankType;
    }
    for (const Def::Rank& r : l->lstRank) EXPECT_TRUE(r.has_role());
  }
  (void)ranks().GetRankListByType(3);
  (void)ranks().GetMyRank(8);
}

// Damaged reward tables are held whole or refused, and damaged arena and gacha answers reach
// their scripts parsed or not at all.
TEST_F(RankLoopbackTest, DamagedRewardTablesAndScriptAnswersAreDroppedOrTakenWhole) {
  // The first row's address serves as the identity of the held table, null when there is none.
  // front() needs a group with at least one row, which the check below verifies for every group.
  const auto firstRow = []() -> const void* {
    const auto& groups = RankRewConfMgr::Instance().mapConfTypes;
    return groups.empty() ? nullptr : groups.begin()->second.lstConf.front().get();
  };
  testsupport::MutateDeliveries(
      {{900, RewardTable(100).SerializeAsString()}}, 900,
      [](int type, const std::string& b) { return ServerConfigMgr::SetConfigFromBuffer(type, b); },
      [&](int) { return firstRow(); },
      [] {
        // Whatever table is held, no group may be empty and each row must sit under its own type.
        // The lookups are called only to see that they return.
        const RankRewConfMgr& rew = RankRewConfMgr::Instance();
        for (const auto& [type, group] : rew.mapConfTypes) {
          EXPECT_FALSE(group.lstConf.empty());
          for (const auto& r : group.lstConf) EXPECT_EQ(r->type(), type);
          (void)rew.GetRankRewGoal(type, 3);
        }
        (void)rew.GetRankRew(8, 4);
      },
      150);
  ScriptMgr::Instance().ScriptDoString(
      "calls = 0 ArenaMgr = {RecvRivals = function(r) calls = calls + 1 end, SetRival = function(r) calls = calls + 1 end} "
      "GachaMgr = {RecvGacha = function(r) calls = calls + 1 end}");
  ScriptMgr::Instance()._ForgetFunctions();
  Msg::GetRivals::Res rivals;
  rivals.add_rival()->mutable_role()->set_name("rival");
  rivals.mutable_rival(0)->set_rank(3);
  Msg::SetRival::Res rival;
  rival.mutable_rival()->set_id(5);
  Msg::Gacha::Res draw;
  draw.mutable_card()->add_item()->set_idx(9);
  const std::vector<std::pair<std::string, std::string>> bodies = {{"Msg.GetRivals.Res", rivals.SerializeAsString()},
                                                                   {"Msg.SetRival.Res", rival.SerializeAsString()},
                                                                   {"Msg.Gacha.Res", draw.SerializeAsString()}};
  std::mt19937 rng(34);
  for (int round = 0; round < 90; ++round) {
    // The round number cycles through the three bodies, so each is damaged 30 times.
    const auto& [name, body] = bodies[round % bodies.size()];
    server.SendRaw(name, testsupport::Mutate(body, rng), server.Keyed());
    Sync();
    ASSERT_TRUE(net().IsConnected()) << round;
  }
  // The scripts still hear the next sound answer, once.
  auto calls = [] {
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("return calls", &v);
    return std::stoi(v.ToString());
  };
  // How many damaged answers still parsed is unknown, so the count is taken just before the sound
  // draw and only the step of one is checked.
  const int before = calls();
  Send("Msg.Gacha.Res", draw);
  Sync();
  EXPECT_EQ(calls(), before + 1);
}

}  // namespace
}  // namespace clienttest
