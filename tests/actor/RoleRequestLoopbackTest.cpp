// Other players' role records and cards in the running client: the requests' bytes, the
// answers reaching the listeners record by record and then whole, the card cache replacing in
// place, the scripts hearing both, and damaged answers dropped.
#include <gtest/gtest.h>

#include <random>

#include "../app/ClientFixture.h"
#include "Msg/GetRoleTips.pb.h"
#include "Msg/GetRoles.pb.h"
#include "actor/RoleRequestMgr.h"
#include "actor/RoleTipRequestMgr.h"
#include "actor/RoleUtils.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

Def::Role Role(int64_t id, const std::string& name) {
  Def::Role r;
  r.set_id(id);
  r.set_name(name);
  r.set_cls(102);
  r.set_combat(3300);
  r.set_lvl(12);
  r.set_vip(2);
  r.set_sid(7);
  return r;
}

Def::RoleTip Tip(int64_t id, const std::string& name) {
  Def::RoleTip t;
  t.set_id(id);
  t.set_name(name);
  return t;
}

struct RoleHeard : RoleRequestMgr::Listener {
  explicit RoleHeard(std::vector<std::string>* t, std::string tag) : trace(t), sTag(std::move(tag)) {}
  void OnRecvRole(const Def::Role& role) override { trace->push_back(sTag + " role " + role.name()); }
  void OnRecvRoles(const Msg::GetRoles::Res& roles) override {
    trace->push_back(sTag + " roles " + std::to_string(roles.role_size()));
  }
  std::vector<std::string>* trace;
  std::string sTag;
};

// What the cache held for the card's id when the listener heard it.
struct TipHeard : RoleTipRequestMgr::Listener {
  void OnRecvRoleTip(const Def::RoleTip& tip) override {
    auto cached = RoleTipRequestMgr::Instance().GetRoleInfo(tip.id());
    heard.push_back(tip.name() + "/" + (cached ? cached->name() : "-"));
  }
  std::vector<std::string> heard;
};

class RoleRequestLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (int n : {1063, 1068}) GameLang::SetText(n, "T" + std::to_string(n));
    LoginAsHero();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }
  static RoleTipRequestMgr& tips() { return RoleTipRequestMgr::Instance(); }
};

TEST_F(RoleRequestLoopbackTest, ARoleRequestAsksForOneIdPackedAndAPlainListIsReadToo) {
  ASSERT_TRUE(RoleRequestMgr::SendReqRole(5));
  ASSERT_TRUE(RoleRequestMgr::SendReqRoleGetGiven(6));
  const auto frames = Sync();
  ASSERT_EQ(Names(frames), (std::vector<std::string>{"Msg.GetRoles.Req", "Msg.GetRoles.Req"}));
  EXPECT_EQ(frames[0].body, std::string("\x1A\x01\x05", 3));
  Msg::GetRoles::Req given;
  ASSERT_TRUE(given.ParseFromString(frames[1].body));
  EXPECT_EQ(given.oper(), 100201);
  EXPECT_EQ(std::vector<int64_t>(given.rid().begin(), given.rid().end()), (std::vector<int64_t>{6}));
  // A writer that does not pack the list: field 3 as a plain varint.
  Msg::GetRoles::Req plain;
  ASSERT_TRUE(plain.ParseFromString(std::string("\x18\x05", 2)));
  EXPECT_EQ(std::vector<int64_t>(plain.rid().begin(), plain.rid().end()), (std::vector<int64_t>{5}));
}

TEST_F(RoleRequestLoopbackTest, EachListenerHearsEveryRoleThenTheWholeAnswer) {
  std::vector<std::string> trace;
  RoleHeard a(&trace, "a"), b(&trace, "b");
  RoleRequestMgr::Instance().AddListener(&a);
  RoleRequestMgr::Instance().AddListener(&b);
  RoleRequestMgr::Instance().AddListener(&a);  // once only
  ScriptMgr::Instance().ScriptDoString(
      "luaTrace = '' OPNotifier = OPNotifier or {} "
      "OPNotifier.OnRecvRole = function(r) luaTrace = luaTrace .. r.name .. ' ' end "
      "OPNotifier.OnRecvRoles = function(res) luaTrace = luaTrace .. 'all' .. #res.role end");
  ScriptMgr::Instance()._ForgetFunctions();
  Msg::GetRoles::Res res;
  for (const char* n : {"Ann", "Bo", "Cy"}) *res.add_role() = Role(600 + res.role_size(), n);
  Send("Msg.GetRoles.Res", res);
  Msg::GetRoles::Res refused = res;
  refused.set_code(31);
  ClearNotices();
  Send("Msg.GetRoles.Res", refused);
  Sync();
  RoleRequestMgr::Instance().RemoveListener(&a);
  RoleRequestMgr::Instance().RemoveListener(&b);
  EXPECT_EQ(trace, (std::vector<std::string>{"a role Ann", "b role Ann", "a role Bo", "b role Bo", "a role Cy",
                                             "b role Cy", "a roles 3", "b roles 3"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1063:31"}));
  lua::LuaValue v;
  ScriptMgr::Instance().ScriptDoString("return luaTrace", &v);
  EXPECT_EQ(v.ToString(), "Ann Bo Cy all3");
}

TEST_F(RoleRequestLoopbackTest, ACardReplacesTheCachedOneInPlaceAfterTheListenersHeardIt) {
  TipHeard heard;
  tips().AddListener(&heard);
  Msg::GetRoleTips::Res res;
  *res.add_role() = Tip(701, "old");
  *res.add_role() = Tip(702, "other");
  Send("Msg.GetRoleTips.Res", res);
  Msg::GetRoleTips::Res again;
  *again.add_role() = Tip(701, "new");
  Send("Msg.GetRoleTips.Res", again);
  Msg::GetRoleTips::Res refused = again;
  refused.set_code(9);
  *refused.mutable_role(0) = Tip(701, "refused");
  ClearNotices();
  Send("Msg.GetRoleTips.Res", refused);
  Sync();
  tips().RemoveListener(&heard);
  EXPECT_EQ(heard.heard, (std::vector<std::string>{"old/-", "other/-", "new/old"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1068:9"}));
  ASSERT_NE(tips().GetRoleInfo(701), nullptr);
  EXPECT_EQ(tips().GetRoleInfo(701)->name(), "new");
  std::vector<int64_t> order;
  for (const auto& t : tips().RoleTips())
    if (t->id() == 701 || t->id() == 702) order.push_back(t->id());
  EXPECT_EQ(order, (std::vector<int64_t>{701, 702})) << "replaced where it stood";
}

TEST_F(RoleRequestLoopbackTest, OfferedCardsAndRecordsReturnTheCachedCardFirst) {
  RoleTipRequestMgr::RoleTipPtr cached = tips().UpdateRoleTip(Tip(801, "first"));
  EXPECT_EQ(tips().UpdateRoleTip(Tip(801, "second")), cached) << "the cached object, not the offered one";
  EXPECT_EQ(tips().GetRoleInfo(801)->name(), "first");
  EXPECT_EQ(tips().UpdateRoleTipByRole(Role(801, "as record")), cached);
  // A record of an unknown role makes a card that is not cached.
  RoleTipRequestMgr::RoleTipPtr made = tips().UpdateRoleTipByRole(Role(802, "Dee"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Dee");
  EXPECT_EQ(made->combat(), 3300);
  EXPECT_EQ(made->lvl(), 0) << "only id, name, class and combat";
  EXPECT_EQ(tips().GetRoleInfo(802), nullptr);
  // A record's card carries its flower count, 0 without the counter.
  Def::Role flowered = Role(803, "Eve");
  auto* c = flowered.add_counter();
  c->set_type(RoleTipRequestMgr::COUNTER_ITEM_FLOWER);
  c->set_num(14);
  tips().RecvRoleInfo(flowered);
  tips().RecvRoleInfo(Role(804, "Fay"));
  EXPECT_EQ(tips().GetRoleInfo(803)->flower(), 14);
  EXPECT_EQ(tips().GetRoleInfo(804)->flower(), 0);
  const Def::RoleTip card = RoleUtils::RoleToRoleTip(Role(805, "Gil"));
  EXPECT_EQ(card.name(), "Gil");
  EXPECT_EQ(card.sid(), 7);
  EXPECT_EQ(card.vip(), 2);
  EXPECT_EQ(card.lvl(), 12);
  EXPECT_EQ(card.flower(), 0);
}

// Damaged role and card answers never crash the client; the cache keeps one card per id.
TEST_F(RoleRequestLoopbackTest, DamagedRoleAnswersAreDroppedAndTheCacheStaysOnePerId) {
  Msg::GetRoles::Res roles;
  *roles.add_role() = Role(901, "Hal");
  roles.mutable_role(0)->add_counter()->set_type(RoleTipRequestMgr::COUNTER_ITEM_FLOWER);
  Msg::GetRoleTips::Res cards;
  *cards.add_role() = Tip(902, "Ivy");
  *cards.add_role() = Tip(903, "Jo");
  std::mt19937 rng(27);
  for (int round = 0; round < 120; ++round) {
    if (round % 2) server.SendRaw("Msg.GetRoles.Res", testsupport::Mutate(roles.SerializeAsString(), rng), server.Keyed());
    else server.SendRaw("Msg.GetRoleTips.Res", testsupport::Mutate(cards.SerializeAsString(), rng), server.Keyed());
    Sync();
    ASSERT_TRUE(net().IsConnected()) << round;
  }
  std::set<int64_t> ids;
  for (const auto& t : tips().RoleTips()) EXPECT_TRUE(ids.insert(t->id()).second) << t->id();
}

}  // namespace
}  // namespace clienttest
