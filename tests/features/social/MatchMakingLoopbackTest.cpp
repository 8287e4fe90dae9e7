// The solo matchmaking managers in the running client against the test game server: the
// queue requests on the wire, match answers reaching the listeners of both managers (and
// refused ones reaching none), the role cache fed by role answers, and the ruling battle's
// own points and place from the rank lists the server sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "core/FunctionParamSet.h"
#include "features/quest/RankListMgr.h"
#include "features/social/MultiplayerMatchMgr.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "features/social/UIRulingBattleMatch.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"

namespace clienttest {
namespace {

RulingBattleMatchMgr& ruling() { return RulingBattleMatchMgr::Instance(); }
MultiplayerMatchMgr& multi() { return MultiplayerMatchMgr::Instance(); }

// What one listener heard, in order: "m" for a match update, "r" for a role record.
template <class L>
struct Heard : L {
  void OnMatchUpdate() override { log += "m"; }
  void OnRoleDataOK() override { log += "r"; }
  std::string log;
};

Def::Rank Rank(int64_t rid, int32_t type, int32_t cur_rank, int32_t cur_val) {
  Def::Rank r;
  r.set_id(rid);
  r.set_rid(rid);
  r.set_type(type);
  r.set_cur_rank(cur_rank);
  r.set_cur_val(cur_val);
  return r;
}

class MatchMakingLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ruling().OnEnterLobby();
    multi().OnEnterLobby();
    ruling().AddListener(&rulingHeard);
    multi().AddListener(&multiHeard);
  }
  void TearDown() override {
    ruling().RemoveListener(&rulingHeard);
    multi().RemoveListener(&multiHeard);
    ClientTest::TearDown();
  }

  void SendRanks(int32_t type, const std::vector<Def::Rank>& ranks) {
    Msg::GetRanks::Res res;
    res.set_type(type);
    for (const Def::Rank& r : ranks) *res.add_rank() = r;
    Send("Msg.GetRanks.Res", res);
    Sync();
  }

  Heard<RulingBattleMatchMgr::Listener> rulingHeard;
  Heard<MultiplayerMatchMgr::Listener> multiHeard;
};

TEST_F(MatchMakingLoopbackTest, EachManagerJoinsAndLeavesItsOwnQueueWithEventAndModeOnly) {
  LoginAsHero();
  ResetWait();
  ruling().SendMatch();
  ruling().SendCancelMatch();
  multi().SendMatch();
  multi().SendCancelMatch();
  const auto frames = Sync();
  std::vector<std::string> bodies;
  for (const auto& f : frames)
    if (f.name == "Msg.MatchMaking.Req") bodies.push_back(f.body);
  auto expected = [](int32_t ev, int32_t mode) {
    Msg::MatchMaking::Req r;
    r.set_event(ev);
    r.set_mode(mode);
    return r.SerializeAsString();
  };
  // The same bytes as a request of event and mode alone: no peer, no team on the wire.
  EXPECT_EQ(bodies, (std::vector<std::string>{expected(206100, 1), expected(206101, 1), expected(206100, 23),
                                              expected(206101, 23)}));
  EXPECT_EQ(bodies[0], std::string("\x10\x94\xCA\x0C\x18\x01", 6));
  EXPECT_FALSE(WaitShown()) << "nobody waits for a queue answer";
}

// Every answer of code 0, of whatever queue, goes to the ruling manager alone.
TEST_F(MatchMakingLoopbackTest, AMatchAnswerReachesOnlyTheRulingManagersListenersUnlessRefused) {
  LoginAsHero();
  struct Case {
    int32_t code;
    const char* heard;
  };
  for (const Case& c : {Case{0, "m"}, Case{10200031, ""}, Case{0, "m"}}) {
    rulingHeard.log.clear();
    multiHeard.log.clear();
    ClearNotices();
    Msg::MatchMaking::Res res;
    res.set_code(c.code);
    res.set_eta(30);
    Send("Msg.MatchMaking.Res", res);
    Sync();
    EXPECT_EQ(rulingHeard.log, c.heard) << c.code;
    EXPECT_EQ(multiHeard.log, "") << c.code << ": no answer goes to the multiplayer manager";
    if (c.code != 0) {
      ASSERT_FALSE(Notices().empty());
      EXPECT_EQ(Notices().back().sMsg, std::to_string(c.code));
    }
  }
}

TEST_F(MatchMakingLoopbackTest, RoleAnswersFillOneCacheEntryPerRole) {
  LoginAsHero();
  Msg::GetRoles::Res res;
  for (auto [id, name] : {std::pair{501, "Ann"}, {502, "Bo"}, {501, "Ann II"}}) {
    Def::Role* r = res.add_role();
    r->set_id(id);
    r->set_name(name);
  }
  Send("Msg.GetRoles.Res", res);
  Sync();
  for (const auto* others : {&ruling().lstOthers, &multi().lstOthers}) {
    ASSERT_EQ(others->size(), 2u);
    EXPECT_EQ((*others)[0].name(), "Ann II") << "replaced in place";
    EXPECT_EQ((*others)[1].id(), 502);
  }
  EXPECT_EQ(rulingHeard.log, "rrr");
  EXPECT_EQ(multiHeard.log, "rrr");
  ASSERT_TRUE(ruling().GetRoleDetail(502));
  EXPECT_EQ(ruling().GetRoleDetail(502)->name(), "Bo");
  EXPECT_FALSE(ruling().GetRoleDetail(503));
  ruling().OnEnterLobby();
  EXPECT_TRUE(ruling().lstOthers.empty());
  EXPECT_FALSE(ruling().mTeam);
}

TEST_F(MatchMakingLoopbackTest, TheRulingPlaceAndPointsComeFromTheRankLists) {
  LoginAsHero();
  constexpr int32_t kTop = 16394;
  me()->UpdateCounterValue(9980, 77, false);
  EXPECT_EQ(ruling().getMyRank(), 0) << "no top list";
  EXPECT_EQ(ruling().getRank(), nullptr);
  EXPECT_EQ(ruling().GetMyPoint(), 77) << "no own record: the counter";

  // Not in the top list, own record without points: no place; with points: its place.
  SendRanks(kTop, {Rank(7, 10, 1, 900), Rank(8, 10, 2, 800)});
  SendRanks(8192, {Rank(kHero, 10, 17, 0)});
  EXPECT_EQ(ruling().getMyRank(), 0);
  EXPECT_EQ(ruling().GetMyPoint(), 0) << "the own record's points, even 0";
  SendRanks(8192, {Rank(kHero, 10, 17, 55)});
  EXPECT_EQ(ruling().getMyRank(), 17);
  EXPECT_EQ(ruling().GetMyPoint(), 55);

  // Third in the top list: third, whatever the entry's own place says; the held list that
  // rank forms share is not written.
  SendRanks(kTop, {Rank(7, 10, 1, 900), Rank(8, 10, 2, 800), Rank(kHero, 10, 9, 700)});
  const RankListMgr::RankListPtr top = ruling().getRank();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(ruling().getMyRank(), 3);
  EXPECT_EQ(top->lstRank[2].cur_rank(), 9);
  EXPECT_EQ(ruling().getRank(), top);
}

// The waiting form on its own object, with its seconds label.
UIRulingBattleMatch* MakeMatchForm(engine::Engine& e) {
  engine::GameObject* go = e.CreateGameObject("UIRulingBattleMatch");
  auto* form = go->AddComponent<UIRulingBattleMatch>();
  form->TxtCurTime = e.CreateGameObject("TxtCurTime", go->transform())->AddComponent<widgets::Label>();
  return form;
}

// (event, mode) of each queue request sent since the last look.
std::vector<std::pair<int32_t, int32_t>> Queued(const std::vector<ClientFrame>& frames) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& r : RequestsOf<Msg::MatchMaking::Req>(frames, "Msg.MatchMaking.Req")) out.emplace_back(r.event(), r.mode());
  return out;
}
using Q = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(MatchMakingLoopbackTest, TheWaitingFormJoinsTheMultiplayerQueueAtOnceAndLeavesItOnClose) {
  LoginAsHero();
  UIRulingBattleMatch* form = MakeMatchForm(*eng);
  FunctionParamSet fps;
  fps.Set("type", std::string("2"));
  form->DoShowUI(&fps);
  EXPECT_EQ(Queued(Sync()), (Q{{206100, 23}}));
  Msg::MatchMaking::Res res;
  Send("Msg.MatchMaking.Res", res);
  Sync();
  EXPECT_EQ(rulingHeard.log, "m");
  form->OnClose();
  EXPECT_EQ(Queued(Sync()), (Q{{206101, 23}}));
  EXPECT_NE(form->eStatus(), UIForm::show);
  // Shown again without parameters it keeps its kind.
  form->DoShowUI(nullptr);
  EXPECT_EQ(Queued(Sync()), (Q{{206100, 23}}));
  form->OnClose();
  Sync();
}

TEST_F(MatchMakingLoopbackTest, TheRulingJoinWaitsItsDrawnDelayAndAClosedFormNeverJoins) {
  LoginAsHero();
  UIRulingBattleMatch* form = MakeMatchForm(*eng);
  eng->random().InitState(7);
  form->DoShowUI(nullptr);
  const float first = form->fJoinDelay;
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 15);
  // Hidden and shown again at once: the first wait is dropped and a new one drawn.
  form->DoHideUI(false);
  form->DoShowUI(nullptr);
  const float delay = form->fJoinDelay;
  EXPECT_NE(delay, first);
  ASSERT_GT(delay, 0.2f);
  Frames(int((delay - 0.1f) / 0.02f));
  EXPECT_TRUE(Queued(Sync()).empty()) << "still waiting " << delay;
  Frames(10);
  Frames(int(std::max(0.0f, first - delay) / 0.02f) + 10);
  EXPECT_EQ(Queued(Sync()), (Q{{206100, 1}})) << "one join only";
  form->OnClose();
  EXPECT_EQ(Queued(Sync()), (Q{{206101, 1}}));

  // Closed within the delay: the cancel, and no join ever.
  form->DoShowUI(nullptr);
  ASSERT_GT(form->fJoinDelay, 0.1f);
  Frames(2);
  form->OnClose();
  Frames(int(15 / 0.1f), 0.1f);
  EXPECT_EQ(Queued(Sync()), (Q{{206101, 1}}));
}

TEST_F(MatchMakingLoopbackTest, TheWaitingFormCountsWholeSecondsWaited) {
  LoginAsHero();
  UIRulingBattleMatch* form = MakeMatchForm(*eng);
  form->DoShowUI(nullptr);
  Frames(617, 0.1f);
  EXPECT_NEAR(form->fSec, 61.7f, 0.05f);
  EXPECT_EQ(form->TxtCurTime->text(), "61");
  form->OnClose();
  Sync();
}

}  // namespace
}  // namespace clienttest
