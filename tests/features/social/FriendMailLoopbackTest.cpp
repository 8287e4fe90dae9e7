// The friends model and the mailbox in the running client against the test game server: the
// add-friend rules, list and operation answers, black-list records, the mail classes and
// validity, one listener call per delivered mail, status answers, the mail requests, the Lua
// relay, and damaged answers.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "../../app/ClientFixture.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/OperMail.pb.h"
#include "core/GameTime.h"
#include "features/social/FriendManager.h"
#include "features/social/MailManager.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

// The peers the tests pair with the main role kHero. Further roles, such as 7003 or 7009, are
// written in place as plain ids, so a new case must pick ids that do not collide with these two.
constexpr int64_t kOther = 7001, kThird = 7002;
// The server time that SetUp syncs the clock to. Expiry cases count from it: kNow is still valid,
// kNow - 1 is past, and 0 stands for no expiry.
constexpr int32_t kNow = 1'000'000;

// Builds a relation record: `id` names the relation, not a role. The order of the roles matters:
// with status 2 role `a` has asked role `b`, with status 4 `a` has blocked `b`, and status 1 is a
// friendship. The card gets a name and a combat value but no role id, so the model has to find the
// other role through role_a and role_b.
Def::Buddy Buddy(int64_t id, int64_t a, int64_t b, int32_t status, const std::string& name = "Ann", int32_t combat = 0) {
  Def::Buddy r;
  r.set_id(id);
  r.set_role_a(a);
  r.set_role_b(b);
  r.set_status(status);
  r.mutable_buddy()->set_name(name);
  r.mutable_buddy()->set_combat(combat);
  return r;
}

// Builds a mail without attachments, expiry or level and VIP demands, which counts as valid while
// status bits 4 and 8 are clear. The status is a bit set: 1 read, 2 items taken, 4 deleted, 8
// expired, so 3 means read and taken.
Def::Mail Mail(int64_t id, int32_t type, int32_t status = 0) {
  Def::Mail m;
  m.set_id(id);
  m.set_type(type);
  m.set_status(status);
  m.set_from_name("Bo");
  return m;
}

// Writes the model's calls down as text in the order they come, so one comparison checks kind,
// order and number together. The number is the relation id, not the id of the other role.
struct FriendEvents : FriendManager::Listener {
  void OnFriendAdd(const Def::Buddy& fr) override { seen.push_back("add " + std::to_string(fr.id())); }
  void OnFriendUpdate(const Def::Buddy& fr) override { seen.push_back("update " + std::to_string(fr.id())); }
  void OnFriendDel(const Def::Buddy& fr) override { seen.push_back("del " + std::to_string(fr.id())); }
  void OnFriendsRefresh() override { seen.push_back("refresh"); }
  std::vector<std::string> seen;
};

// Update entries also hold the status from before the change, as in "update 4 from 0", so a test
// sees that the old value was read before the record was overwritten.
struct MailEvents : MailManager::Listener {
  void OnMailAdd(const Def::Mail& m) override { seen.push_back("add " + std::to_string(m.id())); }
  void OnMailUpdate(const Def::Mail& m, int32_t old) override {
    seen.push_back("update " + std::to_string(m.id()) + " from " + std::to_string(old));
  }
  std::vector<std::string> seen;
};

// Logs in the main role and hangs two recording listeners on the friend and mail managers. A test
// then plays the server: it sends an answer, lets Sync carry it through the client, and compares
// the stored ids, the listener calls, the notices and the requests that went out. The listeners
// are members of the fixture and are registered by address, so they must be removed again before
// it goes.
class FriendMailLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Texts are set to their own number, so an expected notice such as "T371" names the text that
    // was chosen. 373 and 374 have a slot for the friend's name, while 819 and 820 become the
    // beginnings of the log lines that the mail tests look for.
    for (int n : {371, 372, 1079, 1080, 1081, 1082}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(373, "asked {0}");
    GameLang::SetText(374, "friends with {0}");
    GameLang::SetText(819, "new mail ");
    GameLang::SetText(820, "|");
    // This value is static and outlives a test, so it is reset ahead of the sync and no earlier
    // test's clock reaches into this one.
    GameTime::nLastSyncServerTime = 0;
    GameTime::SyncTime(kNow);
    LoginAsHero();
    friends().AddListener(&friendEvents);
    mails().AddListener(&mailEvents);
    // Comes last, so that notices raised during login do not turn up in a test's expected list.
    ClearNotices();
  }
  void TearDown() override {
    // Removal goes through client(), so it is done ahead of the base class's own tear-down.
    friends().RemoveListener(&friendEvents);
    mails().RemoveListener(&mailEvents);
    ClientTest::TearDown();
  }
  FriendManager& friends() { return *client().mFriendManager; }
  MailManager& mails() { return *client().mMailManager; }

  // Sends one list answer. With `all` false the records are merged into the stored ones; with true
  // they replace them. Block records travel in a list of their own. The frames that Sync returns
  // are dropped here, so a test that wants to see requests calls Sync itself after the action.
  void SendBuddies(std::initializer_list<Def::Buddy> buddy, std::initializer_list<Def::Buddy> black = {},
                   bool all = false) {
    Msg::GetBuddies::Res res;
    res.set_all(all);
    for (const auto& b : buddy) *res.add_buddy() = b;
    for (const auto& b : black) *res.add_black() = b;
    Send("Msg.GetBuddies.Res", res);
    Sync();
  }
  // Sends the answer to a single operation. The tests use 100401 for asking, 100402 for deleting
  // or refusing, 100403 for accepting, 100411 for blocking and 100412 for lifting a block. An
  // ended relation is marked by the record's `deleted` flag, which the caller sets.
  void SendOperBuddy(const Def::Buddy& b, int32_t oper) {
    Msg::OperBuddy::Res res;
    res.set_oper(oper);
    *res.mutable_buddy() = b;
    Send("Msg.OperBuddy.Res", res);
    Sync();
  }
  void SendMails(std::initializer_list<Def::Mail> list) {
    Msg::GetMails::Res res;
    for (const auto& m : list) *res.add_mail() = m;
    Send("Msg.GetMails.Res", res);
    Sync();
  }
  // Relation ids in stored order. Friendships, requests and blocks share this one list, and the
  // order counts because a record that is answered again moves to the end.
  std::vector<int64_t> StoredIds() {
    std::vector<int64_t> ids;
    for (const BuddyPtr& b : friends().lstFriends) ids.push_back(b->id());
    return ids;
  }
  static std::vector<int64_t> Ids(const MailList& l) {
    std::vector<int64_t> ids;
    for (const MailPtr& m : l.lstMail) ids.push_back(m->id());
    return ids;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  // The operation requests among `frames`: "oper id name".
  static std::vector<std::string> Opers(const std::vector<ClientFrame>& frames) {
    std::vector<std::string> out;
    // Frames of other kinds are skipped, so unrelated traffic does not disturb a comparison. A
    // friend operation without a name still ends in the separating space, as in "100403 7001 ",
    // whereas a mail operation has no name part and no such space.
    for (const ClientFrame& f : frames) {
      if (f.name == "Msg.OperBuddy.Req") {
        Msg::OperBuddy::Req req;
        req.ParseFromString(f.body);
        out.push_back(std::to_string(req.oper()) + " " + std::to_string(req.id()) + " " + req.name());
      } else if (f.name == "Msg.OperMail.Req") {
        Msg::OperMail::Req req;
        req.ParseFromString(f.body);
        out.push_back(std::to_string(req.oper()) + " " + std::to_string(req.id()));
      }
    }
    return out;
  }

  FriendEvents friendEvents;
  MailEvents mailEvents;
};

// What is stored about the target decides the outcome of ReqAddNewFriend. A friend or an own open
// request gives a notice and sends nothing; a request received from the target turns the new one
// into an acceptance (100403); a block by the main role does not stop the asking. The last case
// shows that a request from a different role has no influence.
TEST_F(FriendMailLoopbackTest, AnAddRequestIsRefusedAcceptedInsteadOrSentByWhatIsStored) {
  struct Case {
    const char* what;
    std::vector<Def::Buddy> stored;
    std::vector<std::string> sent;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"no relation", {}, {"100401 7001 Ann"}, {}},
      {"a friend", {Buddy(1, kHero, kOther, 1)}, {}, {"T371"}},
      {"asked by the main role", {Buddy(1, kHero, kOther, 2)}, {}, {"T372"}},
      {"a requester", {Buddy(1, kOther, kHero, 2)}, {"100403 7001 "}, {}},
      {"blocked by the main role", {Buddy(1, kHero, kOther, 4)}, {"100401 7001 Ann"}, {}},
      {"another role's request only", {Buddy(1, kThird, kHero, 2)}, {"100401 7001 Ann"}, {}},
  };
  for (const Case& c : cases) {
    Msg::GetBuddies::Res res;
    // A full answer replaces the records of the case before, which keeps the cases independent of
    // each other.
    res.set_all(true);
    for (const auto& b : c.stored) *(b.status() == 4 ? res.add_black() : res.add_buddy()) = b;
    Send("Msg.GetBuddies.Res", res);
    Sync();
    ClearNotices();
    friends().ReqAddNewFriend(kOther, "Ann");
    EXPECT_EQ(Opers(Sync()), c.sent) << c.what;
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
}

// With nothing stored, the delete request stays silent while refusing and accepting go out
// unchecked. Deleting and refusing share the number 100402, so the first frame expected here comes
// from the refusal; once a friendship is stored, deletion sends the same number itself.
TEST_F(FriendMailLoopbackTest, TheOtherRequestsNameTheirRoleAndDeleteOnlyAStoredOne) {
  friends().ReqDelFriend(kOther);
  friends().ReqRefuseAddFriend(kOther);
  friends().ReqAgreeAddFriend(kOther);
  EXPECT_EQ(Opers(Sync()), (std::vector<std::string>{"100402 7001 ", "100403 7001 "}));
  SendBuddies({Buddy(1, kOther, kHero, 1)});
  friends().ReqDelFriend(kOther);
  EXPECT_EQ(Opers(Sync()), (std::vector<std::string>{"100402 7001 "}));
}

TEST_F(FriendMailLoopbackTest, ARequestGoesOutIsAcceptedAndEndsThroughOperationAnswers) {
  // The main role asks; the server's answer files the sent request.
  friends().ReqAddNewFriend(kOther, "Ann");
  EXPECT_EQ(Opers(Sync()), (std::vector<std::string>{"100401 7001 Ann"}));
  SendOperBuddy(Buddy(5, kHero, kOther, 2), 100401);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"asked Ann"}));
  friends().ReqAddNewFriend(kOther, "Ann");
  // The filed request has status 2 with the main role as role_a, so a second try sends nothing.
  EXPECT_TRUE(Opers(Sync()).empty());
  EXPECT_TRUE(friends().GetFriendsByStatus(2).empty()) << "a sent request is no received one";
  // Another role asks meanwhile; then the first accepts: the record is replaced and moves last.
  SendOperBuddy(Buddy(6, kThird, kHero, 2, "Cy"), 100401);
  ClearNotices();
  // Relation 5 was stored ahead of 6. Its answer replaces the old record and appends the new one,
  // hence the order 6, 5.
  SendOperBuddy(Buddy(5, kHero, kOther, 1), 100403);
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{6, 5}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"friends with Ann"}));
  ASSERT_EQ(friends().GetFriendsByStatus(2).size(), 1u);
  EXPECT_EQ(friends().GetFriendsByStatus(2)[0]->id(), 6);
  // A card that bears the main role's own name is no news.
  ClearNotices();
  // The missing notice does not mean the answer was ignored: the record is still replaced, and
  // "update 6" appears in the event list below.
  SendOperBuddy(Buddy(6, kThird, kHero, 1, "Hero"), 100403);
  EXPECT_TRUE(Shown().empty());
  // The deleted answer removes the stored record; one not stored changes nothing.
  Def::Buddy gone = Buddy(99, kOther, kHero, 1);
  gone.set_deleted(true);
  // The answer bears id 99 and the roles in reverse order, yet it removes relation 5: the match
  // goes by the other role, not by the relation id. The listener is told the stored record, "del
  // 5". The second sending finds nothing and adds no event.
  SendOperBuddy(gone, 100402);
  SendOperBuddy(gone, 100402);
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{6}));
  EXPECT_EQ(friendEvents.seen, (std::vector<std::string>{"add 5", "add 6", "update 5", "update 6", "del 5"}));
  // No record and refused operations change nothing.
  Msg::OperBuddy::Res empty;
  empty.set_oper(100403);
  Send("Msg.OperBuddy.Res", empty);
  Msg::OperBuddy::Res refused;
  refused.set_code(10202006);
  *refused.mutable_buddy() = Buddy(7, kOther, kHero, 2);
  Send("Msg.OperBuddy.Res", refused);
  Sync();
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{6}));
  EXPECT_EQ(friendEvents.seen.size(), 5u);
}

// A block belongs to the role in role_a, and the client keeps only those of the main role. Since a
// friendship and a block with the same role may be stored together, an answer about one of them
// must not touch the other.
TEST_F(FriendMailLoopbackTest, BlackListRecordsAreTheMainRolesOwnAndLiveBesideAFriendship) {
  // Another role blocking the main role is never kept, from either answer.
  SendBuddies({}, {Buddy(1, kOther, kHero, 4)});
  SendOperBuddy(Buddy(2, kOther, kHero, 4), 100411);
  EXPECT_TRUE(StoredIds().empty());
  // Had the foreign record been kept, the main role, standing there as the blocked side, could
  // appear on its own black list.
  EXPECT_FALSE(friends().IsInBlackList(kHero));
  // The main role blocks a friend: both records stay, each found by its own lookup.
  SendBuddies({Buddy(3, kHero, kOther, 1)});
  SendOperBuddy(Buddy(4, kHero, kOther, 4), 100411);
  // Both records concern kOther, so a lookup by the other role alone cannot tell them apart; the
  // status has to be considered too.
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{3, 4}));
  EXPECT_TRUE(friends().IsInBlackList(kOther));
  ASSERT_EQ(friends().GetFriendsByStatus(4).size(), 1u);
  // The blocked role lifting a block of its own leaves the main role's block alone.
  Def::Buddy theirsLifted = Buddy(2, kOther, kHero, 4);
  theirsLifted.set_deleted(true);
  // This pair of roles is the stored block's pair the other way round. A match that ignored the
  // direction would lift the main role's own block.
  SendOperBuddy(theirsLifted, 100412);
  EXPECT_TRUE(friends().IsInBlackList(kOther));
  // A later answer about the friendship leaves the block record alone, and so does its end.
  SendOperBuddy(Buddy(3, kHero, kOther, 1, "Ann", 50), 100403);
  // The friendship was answered again and moved behind the block, which kept its place.
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{4, 3}));
  Def::Buddy ended = Buddy(3, kHero, kOther, 1);
  ended.set_deleted(true);
  SendOperBuddy(ended, 100402);
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{4}));
  // Unblocking removes the block record.
  Def::Buddy unblocked = Buddy(4, kHero, kOther, 4);
  unblocked.set_deleted(true);
  SendOperBuddy(unblocked, 100412);
  EXPECT_FALSE(friends().IsInBlackList(kOther));
  EXPECT_TRUE(StoredIds().empty());
}

TEST_F(FriendMailLoopbackTest, ListAnswersReplaceByRelationIdAndRefreshOnce) {
  // The stamp is the server time of the answer, which goes on with the wall clock.
  const int32_t before = GameTime::CurServerTime();
  SendBuddies({Buddy(1, kOther, kHero, 2), Buddy(2, kHero, kThird, 1)}, {Buddy(3, kHero, 7003, 4)});
  // Bounds instead of one exact value, because the clock may pass a second between the reading and
  // the answer.
  EXPECT_GE(friends().recordStamp, before);
  EXPECT_LE(friends().recordStamp, GameTime::CurServerTime());
  // A partial answer moves the record it repeats to the end and keeps the others.
  SendBuddies({Buddy(1, kOther, kHero, 1)});
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{2, 3, 1}));
  SendBuddies({});
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{2, 3, 1}));
  // A refused answer changes nothing and tells nobody.
  Msg::GetBuddies::Res refused;
  refused.set_code(5);
  refused.set_all(true);
  Send("Msg.GetBuddies.Res", refused);
  Sync();
  EXPECT_EQ(StoredIds().size(), 3u);
  // The notice for a refused list joins text 1079 and the answer's code.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1079:5"}));
  // A full answer without records empties the list.
  SendBuddies({}, {}, true);
  EXPECT_TRUE(StoredIds().empty());
  // Four accepted answers give four refreshes, the empty partial one included, whatever number of
  // records each carried. The refused answer in between adds none.
  EXPECT_EQ(friendEvents.seen, (std::vector<std::string>(4, "refresh")));
  // A return to login forgets the records and the stamp; the listeners stay.
  SendBuddies({Buddy(1, kOther, kHero, 1)});
  client().ClearCurrentRoleData();
  EXPECT_TRUE(friends().lstFriends.empty());
  EXPECT_EQ(friends().recordStamp, 0);
}

// A result of -1 puts the first argument ahead. Records a and c both have combat 10 and give 1 in
// either order, so a caller must not expect opposite signs for a tie. Comparing a record with
// itself, or with null, gives 0.
TEST_F(FriendMailLoopbackTest, CombatOrderPutsTheStrongerFirstAndTiesAnswerOne) {
  const Def::Buddy a = Buddy(1, kHero, kOther, 1, "A", 10), b = Buddy(2, kHero, kThird, 1, "B", 20),
                   c = Buddy(3, kHero, 7003, 1, "C", 10);
  EXPECT_EQ(FriendManager::CompareCombat(&b, &a), -1);
  EXPECT_EQ(FriendManager::CompareCombat(&a, &b), 1);
  EXPECT_EQ(FriendManager::CompareCombat(&a, &c), 1);
  EXPECT_EQ(FriendManager::CompareCombat(&c, &a), 1);
  EXPECT_EQ(FriendManager::CompareCombat(&a, &a), 0);
  EXPECT_EQ(FriendManager::CompareCombat(nullptr, &a), 0);
}

// The types sit on both sides of the class limits: 9000 and 9999 are special, 8999 and 10000 are
// not, 19999 is still normal and 20000 is special again. Both lists keep the order of arrival.
TEST_F(FriendMailLoopbackTest, MailsAreFiledByTypeAndAnswerThenTellEachMailOnce) {
  SendMails({Mail(1, 8999), Mail(2, 9000), Mail(3, 9999), Mail(4, 10000), Mail(5, 19999), Mail(6, 20000)});
  EXPECT_EQ(Ids(mails().mNormalMails), (std::vector<int64_t>{1, 4, 5}));
  EXPECT_EQ(Ids(mails().mSpecMails), (std::vector<int64_t>{2, 3, 6}));
  EXPECT_EQ(mailEvents.seen, (std::vector<std::string>{"add 1", "add 2", "add 3", "add 4", "add 5", "add 6"}));
  // A repeated mail keeps its place, and its listeners hear the stored copy's status.
  mailEvents.seen.clear();
  SendMails({Mail(4, 10000, 1), Mail(7, 100)});
  EXPECT_EQ(Ids(mails().mNormalMails), (std::vector<int64_t>{1, 4, 5, 7}));
  EXPECT_EQ(mailEvents.seen, (std::vector<std::string>{"update 4 from 0", "add 7"}));
  // The first log line holds id, sender and status of a new mail; the second holds id, old status
  // and new status of a changed one.
  EXPECT_TRUE(Logged("new mail 7,Bo,0"));
  EXPECT_TRUE(Logged("|4|0|1"));
  // A mail that changes class leaves its old list.
  SendMails({Mail(4, 9005)});
  EXPECT_EQ(Ids(mails().mNormalMails), (std::vector<int64_t>{1, 5, 7}));
  EXPECT_EQ(Ids(mails().mSpecMails), (std::vector<int64_t>{2, 3, 6, 4}));
  // Empty and refused answers change nothing and tell nobody.
  mailEvents.seen.clear();
  SendMails({});
  Msg::GetMails::Res refused;
  refused.set_code(9);
  *refused.add_mail() = Mail(8, 100);
  Send("Msg.GetMails.Res", refused);
  Sync();
  EXPECT_TRUE(mailEvents.seen.empty());
  EXPECT_EQ(mails().FindByID(8), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1081:9"}));
}

TEST_F(FriendMailLoopbackTest, ValidityFollowsStatusBitsTheExpirySecondAndTheRolesLevelAndVip) {
  // Level 29 and VIP 2 make both demands testable at their limit: a mail that asks for exactly
  // these is valid, one step more (30 or 3) makes it invalid.
  me()->mRoleInfo.set_lvl(29);
  me()->mRoleInfo.set_vip(2);
  struct Case {
    const char* what;
    Def::Mail mail;
    bool invalid;
  };
  // Takes a plain mail and lets the caller change one field, so each case built with it differs
  // from a valid mail in a single point.
  auto with = [](auto set) {
    Def::Mail m = Mail(1, 100);
    set(m);
    return m;
  };
  const std::vector<Case> cases = {
      {"plain", Mail(1, 100), false},
      {"read and taken", Mail(1, 100, 3), false},
      {"deleted", Mail(1, 100, 4), true},
      {"expired bit", Mail(1, 100, 8), true},
      {"expires now", with([](Def::Mail& m) { m.set_expired(kNow); }), false},
      {"expired a second ago", with([](Def::Mail& m) { m.set_expired(kNow - 1); }), true},
      {"never expires", with([](Def::Mail& m) { m.set_expired(0); }), false},
      {"level 29", with([](Def::Mail& m) { m.set_lvl(29); }), false},
      {"level 30", with([](Def::Mail& m) { m.set_lvl(30); }), true},
      {"vip 2", with([](Def::Mail& m) { m.set_vip(2); }), false},
      {"vip 3", with([](Def::Mail& m) { m.set_vip(3); }), true},
  };
  // The server clock runs on from the fixture's sync: set again, so that "now" is still now.
  GameTime::SyncTime(kNow);
  for (const Case& c : cases) EXPECT_EQ(MailManager::IsInvalidMail(c.mail), c.invalid) << c.what;
  // Without a main role only the status and the expiry decide.
  Def::Mail high = with([](Def::Mail& m) { m.set_lvl(90); });
  // Level 90 would be far too high for the role, but with no player left there is nothing to
  // compare it with.
  client().mPlayerManager->RemoveAllPlayer();
  EXPECT_FALSE(MailManager::IsInvalidMail(high));
}

TEST_F(FriendMailLoopbackTest, AttachmentsAndTheFiltersOverTheSpecialList) {
  // `which` chooses how the mail carries its reward: 1 an item slot, 2 a group index, 3 an element
  // in the detail, 4 a detail without elements, which counts as empty.
  auto item = [](int64_t id, int32_t type, int32_t status, int which) {
    Def::Mail m = Mail(id, type, status);
    if (which == 1) m.set_item_idx_b(5);
    if (which == 2) m.set_group_idx(3);
    if (which == 3) m.mutable_detail()->add_item()->set_idx(4);
    if (which == 4) m.mutable_detail();  // a group without elements holds nothing
    return m;
  };
  Def::Mail expired = item(10, 9001, 0, 1);
  expired.set_expired(kNow - 5);
  SendMails({item(1, 9001, 2, 1), item(2, 9001, 0, 2), item(3, 9002, 1, 3), item(4, 9001, 1, 4), expired,
             item(6, 9004, 5, 1)});
  const MailList& special = mails().mSpecMails;
  // With all three arguments negative nothing is filtered, so even the expired mail 10 and the
  // deleted mail 6 come back. The filters below leave both out.
  EXPECT_EQ(Ids(special.GetByTypeAndStatus(-1, -1, -1)), (std::vector<int64_t>{1, 2, 3, 4, 10, 6}));
  EXPECT_EQ(Ids(special.GetByType(9001, 9001)), (std::vector<int64_t>{1, 2, 4}));
  // A negative upper bound does not limit the types. Status 1 asks for the read bit: mails 3 and 4
  // have it, and mail 6 (5 = 1 + 4) has it too but is deleted.
  EXPECT_EQ(Ids(special.GetByTypeAndStatus(0, -1, 1)), (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(Ids(special.GetByTypeAndStatus(9001, 9002, 2)), (std::vector<int64_t>{1}));
  // New means that the read bit is clear. Mail 1 has status 2, items taken but not read, and still
  // counts.
  EXPECT_EQ(Ids(special.GetNewMails()), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(Ids(special.GetReadedMails()), (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(Ids(special.GetAllAvaliableMails()), (std::vector<int64_t>{1, 2, 3, 4}));
  // The first argument picks unread mails with 1 and read ones with 0, the second picks mails with
  // or without items left to take; -1 leaves that side open. Mail 1 is missing here because its
  // items are already taken.
  EXPECT_EQ(Ids(special.GetMailByReadAndItem(1, 1)), (std::vector<int64_t>{2}));
  EXPECT_EQ(Ids(special.GetMailByReadAndItem(0, 0)), (std::vector<int64_t>{4}));
  EXPECT_EQ(Ids(special.GetMailByReadAndItem(-1, 1)), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(special.GetANewMail()->id(), 1);
  EXPECT_EQ(special.GetAExtractableMail()->id(), 2);
  // The first valid mail of a type decides, even when a later one still holds items.
  EXPECT_FALSE(mails().CheckRewardByMailType(9001));
  EXPECT_TRUE(mails().CheckRewardByMailType(9002));
  EXPECT_FALSE(mails().CheckRewardByMailType(9004));
  MailList sorted = special.GetAllAvaliableMails();
  // Gives mails 1, 2, 3 and 4 the stamps 0, 11, 2 and 13, so newest first reads 4, 2, 3, 1.
  for (int i = 0; i < 4; ++i) sorted.lstMail[i]->set_stamp(10 * (i % 2) + i);
  sorted.SortByTime();
  EXPECT_EQ(Ids(sorted), (std::vector<int64_t>{4, 2, 3, 1}));
  EXPECT_EQ(Ids(special), (std::vector<int64_t>{1, 2, 3, 4, 10, 6})) << "a filtered list is the caller's own";
}

TEST_F(FriendMailLoopbackTest, TheMailRequestsAndTheirStatusAnswers) {
  SendMails({Mail(1, 100), Mail(2, 9001, 1)});
  // Keeping these pointers lets the later checks prove that a status answer changes the held mail
  // itself and does not put a new one in its place.
  const MailPtr unread = mails().FindByID(1), read = mails().FindByID(2);
  mails().MarkMailRead(unread.get());
  mails().MarkMailRead(read.get());
  mails().MarkMailRead(nullptr);
  mails().SendGetMailItem(read.get());
  mails().SendDelMail(unread.get());
  // Five calls, three frames: the mail already read and the null mail send nothing. The numbers
  // are 103004 for reading, 103005 for taking items and 103003 for deleting.
  EXPECT_EQ(Opers(Sync()), (std::vector<std::string>{"103004 1", "103005 2", "103003 1"}));
  // A status answer changes the held record in place; the wait overlay goes.
  mailEvents.seen.clear();
  Msg::OperMail::Res res;
  res.set_id(1);
  // 5 is read plus deleted (1 + 4). The mail stays in its list, but the filter for available mails
  // no longer returns it.
  res.set_status(5);
  Send("Msg.OperMail.Res", res);
  // No mail with this id is held, so the answer leaves just a log entry and no listener call.
  res.set_id(404);
  Send("Msg.OperMail.Res", res);
  res.set_id(2);
  // A refused operation leaves mail 2 at status 1, although the message still carries the 5 set
  // above.
  res.set_code(10300503);
  Send("Msg.OperMail.Res", res);
  Sync();
  EXPECT_EQ(unread->status(), 5);
  EXPECT_EQ(read->status(), 1);
  EXPECT_EQ(mailEvents.seen, (std::vector<std::string>{"update 1 from 0"}));
  EXPECT_TRUE(Logged("Cant Find Mail!"));
  EXPECT_TRUE(PumpUntil([] { return !WaitShown(); })) << "the overlay fades out after its delay";
  EXPECT_EQ(Ids(mails().mNormalMails.GetAllAvaliableMails()), std::vector<int64_t>{}) << "deleted stays, unseen";
  EXPECT_EQ(Ids(mails().mNormalMails), (std::vector<int64_t>{1}));
  // Without a main role nothing is sent.
  client().mPlayerManager->RemoveAllPlayer();
  mails().SendGetMailItem(read.get());
  EXPECT_TRUE(Opers(Sync()).empty());
}

TEST_F(FriendMailLoopbackTest, LuaHearsEveryDeliveredMailAndAReturnToLoginEmptiesTheMailbox) {
  // The hook must exist before the mails arrive, since it collects its calls in a global table
  // that a later chunk reads.
  ScriptMgr::Instance().ScriptDoString(R"(
    OPNotifier = OPNotifier or {}
    mailCalls = {}
    function OPNotifier.OnMailUpdate(m, old) mailCalls[#mailCalls + 1] = m.id .. ":" .. old end)");
  SendMails({Mail(1, 100), Mail(2, 9001)});
  Msg::OperMail::Res res;
  res.set_id(2);
  res.set_status(2);
  Send("Msg.OperMail.Res", res);
  Sync();
  lua::LuaValue calls;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return table.concat(mailCalls, ' ')", &calls));
  // Scripts hear of new and changed mails through the same function. A new one comes with 128 in
  // place of an old status, a value that shares no bit with the statuses used here, and the change
  // of mail 2 comes with its real old status 0.
  EXPECT_EQ(calls.ToString(), "1:128 2:128 2:0");
  client().ClearCurrentRoleData();
  EXPECT_TRUE(mails().mNormalMails.lstMail.empty());
  EXPECT_TRUE(mails().mSpecMails.lstMail.empty());
  mailEvents.seen.clear();
  // Leaving the role empties both lists but keeps the listeners, so the next mail is reported
  // without a new registration.
  SendMails({Mail(3, 100)});
  EXPECT_EQ(mailEvents.seen, (std::vector<std::string>{"add 3"}));
}

// A script's expressions over the model, each with what it answers.
struct LuaCase {
  std::string expr;
  std::string value;
};

// Prelude and expression run as one chunk, because the prelude's local names end with it. The
// answer is compared as text, which is why the expressions join their parts into a string.
std::string Eval(const std::string& prelude, const std::string& expr) {
  lua::LuaValue v;
  EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(prelude + "return " + expr, &v)) << expr;
  return v.ToString();
}

TEST_F(FriendMailLoopbackTest, TheScriptsReadTheFriendsListsAndLookups) {
  // Four records, one of them a block, land in one list that scripts index from 1, so
  // lstFriends[4] is Ed. Cy has asked the main role and Di was asked by it, which leaves one
  // received request.
  SendBuddies({Buddy(1, kHero, kOther, 1, "Ann", 10), Buddy(2, kThird, kHero, 2, "Cy", 30),
               Buddy(3, kHero, 7003, 2, "Di", 30)},
              {Buddy(4, kHero, 7004, 4, "Ed")});
  const std::string F = "local F = ScriptInterface.MainRoleScriptInterface.FriendMgr\n";
  const LuaCase cases[] = {
      {"#F.lstFriends .. ' ' .. #F:GetFriend() .. ' ' .. F.lstFriends[4].buddy.name", "4 4 Ed"},
      {"F:GetFriend(7001).buddy.name .. ' ' .. F:GetFriend(7002).id .. ' ' .. tostring(F:GetFriend(9))", "Ann 2 nil"},
      // A block record is found by its blocked role, also by the plain lookup.
      {"F:GetFriend(7004).id .. ' ' .. F:GetBlackFriend(7004).id .. ' ' .. tostring(F:GetBlackFriend(7001))", "4 4 nil"},
      {"tostring(F:IsInBlackList(7004)) .. ' ' .. tostring(F:IsInBlackList(7001))", "true false"},
      // Requests: only the received one; the main role's own request is no received one.
      {"#F:GetFriendsByStatus(2) .. ':' .. F:GetFriendsByStatus(2)[1].id", "1:2"},
      {"#F:GetFriendsByStatus(1) .. ' ' .. #F:GetFriendsByStatus(4) .. ' ' .. #F:GetFriendsByStatus(6)", "1 1 0"},
      {"F:GetFriendId(F.lstFriends[1]) .. ' ' .. F:GetFriendId(F.lstFriends[2]) .. ' ' .. F:GetFriendId(nil)", "7001 7002 0"},
      // Stronger first; a tie answers 1 both ways; one record against itself or none is 0.
      {"F:CompareCombat(F.lstFriends[2], F.lstFriends[1]) .. ' ' .. F:CompareCombat(F.lstFriends[1], F.lstFriends[2])",
       "-1 1"},
      {"F:CompareCombat(F.lstFriends[2], F.lstFriends[3]) .. ' ' .. F:CompareCombat(F.lstFriends[3], F.lstFriends[2])",
       "1 1"},
      {"F:CompareCombat(F.lstFriends[1], F:GetFriend(7001)) .. ' ' .. F:CompareCombat(nil, F.lstFriends[1])", "0 0"},
      {"tostring(F.recordStamp == " + std::to_string(friends().recordStamp) + " and F.recordStamp > 0)", "true"},
  };
  for (const LuaCase& c : cases) EXPECT_EQ(Eval(F, c.expr), c.value) << c.expr;
  // A record that is no table fails the script, not the client.
  EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString(F + "return F:GetFriendId('x')"));
  EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString(F + "return F:GetFriendId({id = 'not a number'})"));
  // The script's copies follow the next answer.
  SendOperBuddy(Buddy(2, kThird, kHero, 1, "Cy", 30), 100403);
  // The answer turned Cy's request into a friendship and moved the record to the end, so no
  // received request is left and index 4 now holds Cy with status 1.
  EXPECT_EQ(Eval(F, "#F:GetFriendsByStatus(2) .. ' ' .. F.lstFriends[4].status"), "0 1");
}

TEST_F(FriendMailLoopbackTest, TheScriptsSendTheFriendRequestsThroughTheModelsChecks) {
  SendBuddies({Buddy(1, kHero, kOther, 1, "Ann"), Buddy(2, kThird, kHero, 2, "Cy")});
  ClearNotices();
  const std::string F = "local F = ScriptInterface.MainRoleScriptInterface.FriendMgr\n";
  struct Case {
    const char* chunk;
    std::vector<std::string> sent;
    std::vector<std::string> shown;
  };
  // The cases run one after another on the same records. The requests are not answered here, so
  // role 7002 is still a requester when the later cases refuse and accept it.
  const Case cases[] = {
      {"F:ReqAddNewFriend(7001, 'Ann')", {}, {"T371"}},
      {"F:ReqAddNewFriend(7002, 'Cy')", {"100403 7002 "}, {}},
      {"F:ReqAddNewFriend(7009, 'Zed')", {"100401 7009 Zed"}, {}},
      {"F:ReqDelFriend(7001)", {"100402 7001 "}, {}},
      {"F:ReqDelFriend(7009)", {}, {}},
      {"F:ReqRefuseAddFriend(7002)", {"100402 7002 "}, {}},
      {"F:ReqAgreeAddFriend(7002)", {"100403 7002 "}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(F + c.chunk));
    EXPECT_EQ(Opers(Sync()), c.sent);
    EXPECT_EQ(Shown(), c.shown);
    ClearNotices();
  }
}

TEST_F(FriendMailLoopbackTest, TheMailboxScriptReadsTheListsAndTheirFilters) {
  Def::Mail withItem = Mail(3, 2001);
  withItem.set_item_idx_a(5);
  withItem.set_stamp(20);
  Def::Mail read = Mail(2, 1000, 1);
  read.set_stamp(30);
  Def::Mail taken = Mail(5, 9001, 3);
  taken.set_group_idx(8);
  Def::Mail reward = Mail(6, 9001);
  reward.set_group_idx(8);
  Def::Mail first = Mail(1, 100);
  first.set_stamp(10);
  // The order of sending matters: the emptied mail 5 stands ahead of the full mail 6 of the same
  // type, which decides the reward check. Mail 4 is deleted, so the filters skip it while FindByID
  // still finds it.
  SendMails({first, read, withItem, Mail(4, 100, 4), taken, reward});
  // The prelude fetches the lists anew for each expression and adds a helper that joins a list's
  // ids in order, so an empty list shows as an empty text between the bars.
  const std::string M = R"(
    local M = ScriptInterface.MainRoleScriptInterface.MailMgr
    local N = M.mNormalMails
    local function Ids(l) local t = {} for i, m in ipairs(l.lstMail) do t[i] = m.id end return table.concat(t, ' ') end
  )";
  const LuaCase cases[] = {
      {"Ids(N) .. '|' .. Ids(M:GetSpecialMailList())", "1 2 3 4|5 6"},
      {"Ids(N:GetNewMails()) .. '|' .. Ids(N:GetReadedMails()) .. '|' .. Ids(N:GetAllAvaliableMails())", "1 3|2|1 2 3"},
      // A type range holds both its ends.
      {"Ids(N:GetByType(1000, 2001)) .. '|' .. Ids(N:GetByType(1000, 1000)) .. '|' .. Ids(N:GetByType(1001, 2000))",
       "2 3|2|"},
      {"Ids(N:GetByTypeAndStatus(-1, -1, 1)) .. '|' .. Ids(N:GetByTypeAndStatus(100, 1000, 1))", "2|2"},
      // Both negative: the list itself, the deleted mail included.
      {"tostring(N:GetByTypeAndStatus(-1, -1, -1) == N) .. ' ' .. Ids(N:GetByTypeAndStatus(-1, -1, -1))", "true 1 2 3 4"},
      {"Ids(N:GetMailByReadAndItem(1, 1)) .. '|' .. Ids(N:GetMailByReadAndItem(1, 0)) .. '|' .. "
       "Ids(N:GetMailByReadAndItem(0, -1)) .. '|' .. Ids(N:GetMailByReadAndItem(-1, -1))",
       "3|1|2|1 2 3"},
      {"N:GetANewMail().id .. ' ' .. N:GetAExtractableMail().id .. ' ' .. N:FindByID(4).id .. ' ' .. tostring(N:FindByID(9))",
       "1 3 4 nil"},
      // Sorting a filtered list leaves the mailbox's order alone.
      {"(function() local l = N:GetAllAvaliableMails() l:SortByTime() return Ids(l) .. '|' .. Ids(N) end)()",
       "2 3 1|1 2 3 4"},
      {"(function() local l = N:GetNewMails() l:AddList(M:GetSpecialMailList()) return Ids(l) .. '|' .. Ids(N) end)()",
       "1 3 5 6|1 2 3 4"},
      {"Ids(M:GetSpecialMailList():GetByType(9001, 9001)) .. ' ' .. M:FindByID(6).type .. ' ' .. M:FindByID(2).type",
       "5 6 9001 1000"},
      // The first valid mail of the type is emptied: a later full one does not count.
      {"tostring(M:CheckRewardByMailType(9001)) .. ' ' .. tostring(M:CheckRewardByMailType(9002))", "false false"},
      {"tostring(M:IsNewMail(M:FindByID(1))) .. ' ' .. tostring(M:IsNewMail(M:FindByID(2)))", "true false"},
      {"tostring(M:MailHasItem(M:FindByID(5))) .. ' ' .. tostring(M:MailCanExtractItem(M:FindByID(5))) .. ' ' .. "
       "tostring(M:MailCanExtractItem(M:FindByID(3))) .. ' ' .. tostring(M:MailHasItem(M:FindByID(1)))",
       "true false true false"},
      {"tostring(M:IsInvalidMail(M:FindByID(4))) .. ' ' .. tostring(M:IsInvalidMail(M:FindByID(1))) .. ' ' .. "
       "M:MailToString(M:FindByID(2))",
       "true false 2,Bo,1"},
  };
  for (const LuaCase& c : cases) EXPECT_EQ(Eval(M, c.expr), c.value) << c.expr;
  // A reward taken afterwards: the first valid mail of the type now holds items.
  Def::Mail reopened = taken;
  reopened.set_status(1);
  // Mail 5 returns with status 1, read but not taken. A repeated mail keeps its place, so it is
  // still the first of type 9001 and now answers true.
  SendMails({reopened});
  EXPECT_EQ(Eval(M, "tostring(M:CheckRewardByMailType(9001))"), "true");
}

TEST_F(FriendMailLoopbackTest, TheMailboxScriptSendsTheMailRequestsByTheStoredMail) {
  Def::Mail withItem = Mail(3, 2001);
  withItem.set_item_idx_a(5);
  SendMails({Mail(1, 100), Mail(2, 100, 1), withItem});
  const std::string M = "local M = ScriptInterface.MainRoleScriptInterface.MailMgr\n";
  struct Case {
    const char* chunk;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"M:MarkMailRead(M:FindByID(1))", {"103004 1"}},
      {"M:MarkMailRead(M:FindByID(2))", {}},
      {"M:MarkMailRead(nil)", {}},
      {"M:SendGetMailItem(M:FindByID(3))", {"103005 3"}},
      {"M:SendDelMail(M:FindByID(1))", {"103003 1"}},
      // A mail the mailbox does not hold goes out as the script names it.
      {"M:SendDelMail({id = 77})", {"103003 77"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(M + c.chunk));
    EXPECT_EQ(Opers(Sync()), c.sent);
  }
  // A copy kept from before the read answer: the stored mail is read, so nothing goes out.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(M + "KeptMail = M:FindByID(1)"));
  Msg::OperMail::Res res;
  res.set_id(1);
  res.set_status(1);
  Send("Msg.OperMail.Res", res);
  Sync();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(M + "M:MarkMailRead(KeptMail)"));
  EXPECT_TRUE(Opers(Sync()).empty());
  // A mail argument that is no table fails the script, whereas nil was accepted by MarkMailRead
  // above.
  EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString(M + "M:SendDelMail(5)"));
}

TEST_F(FriendMailLoopbackTest, DamagedAnswersAreDroppedAndTheModelsStayConsistent) {
  Msg::GetBuddies::Res buddies;
  *buddies.add_buddy() = Buddy(1, kOther, kHero, 2);
  *buddies.add_buddy() = Buddy(2, kHero, kThird, 1);
  *buddies.add_black() = Buddy(3, kHero, 7003, 4);
  *buddies.add_black() = Buddy(4, 7004, kHero, 4);
  Msg::OperBuddy::Res oper;
  oper.set_oper(100403);
  *oper.mutable_buddy() = Buddy(1, kOther, kHero, 1);
  Msg::GetMails::Res getMails;
  // One normal and two special mails, each with its type as its id. The status answer below names
  // mail 100, so undamaged parts of the bodies still fit together.
  for (int32_t t : {100, 9001, 20000}) {
    Def::Mail m = Mail(t, t);
    m.set_item_idx_a(3);
    m.mutable_detail()->add_item()->set_num(2);
    *getMails.add_mail() = m;
  }
  Msg::OperMail::Res operMail;
  operMail.set_id(100);
  operMail.set_status(3);
  // The damage starts from complete, well-formed messages, so that changed bytes can also reach
  // nested fields and not merely the outermost ones.
  const std::vector<std::pair<std::string, std::string>> bodies = {
      {"Msg.GetBuddies.Res", buddies.SerializeAsString()},
      {"Msg.OperBuddy.Res", oper.SerializeAsString()},
      {"Msg.GetMails.Res", getMails.SerializeAsString()},
      {"Msg.OperMail.Res", operMail.SerializeAsString()},
  };
  // The fixed seed lets a failing round be repeated.
  std::mt19937 rng(20261227);
  // The models are not reset between rounds, so the rules below must hold for whatever mix of
  // records the earlier rounds have left.
  for (int round = 0; round < 60; ++round) {
    for (const auto& [name, body] : bodies) server.SendRaw(name, testsupport::Mutate(body, rng), server.Keyed());
    Sync();
    ASSERT_TRUE(net().IsConnected()) << round;
    for (const BuddyPtr& b : friends().lstFriends) {
      ASSERT_NE(b, nullptr);
      // Damage may change a status or a role, so a foreign record can turn into a block; the rule
      // from the black-list test has to hold for these as well.
      EXPECT_FALSE(b->status() == 4 && b->role_a() != kHero) << "another role's block record kept";
    }
    // One set for both lists: a mail whose type was damaged into the other class must have left
    // its old list, or its id would turn up twice.
    std::set<int64_t> ids;
    for (const MailList* l : {&mails().mNormalMails, &mails().mSpecMails})
      for (const MailPtr& m : l->lstMail) {
        EXPECT_TRUE(ids.insert(m->id()).second) << "mail " << m->id() << " held twice";
        // Checks that the list a mail lies in fits the type it has now, not the one it first
        // arrived with.
        EXPECT_EQ(l == &mails().mSpecMails, MailManager::IsSpecialType(m->type()));
        (void)MailManager::IsInvalidMail(*m);
        (void)MailManager::MailCanExtractItem(*m);
      }
    (void)friends().GetFriendsByStatus(2);
    (void)mails().mSpecMails.GetAExtractableMail();
  }
}

}  // namespace
}  // namespace clienttest
