// The scene rules in the running client over delivered tables and the main role's counters:
// entries left and purchases, the VIP fallback of configured numbers, cooldowns on the
// server clock, costs, the recommended combat power from the scene's NPC rows, stage and
// chapter locks over the passed-level history, and the scenes that reward an item.
#include "../actor/ActorTestSupport.h"
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterGuild.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SyncTime.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Msg/GetLevels.pb.h"
#include "data/GameLang.h"
#include "actor/SceneConfUtils.h"
#include "core/GameTime.h"

namespace clienttest {
namespace {

using itemtest::Record;
using namespace actortest;

constexpr int kTicketCate = 10, kOwnCate = 11;
constexpr int kStage = 122, kOwnStage = 130, kBareStage = 131;

class SceneRulesSessionTest : public ClientTest {
 protected:
  void Deliver(const std::vector<std::pair<int, const google::protobuf::Message*>>& tables) {
    Msg::GetConfig::Res delivery = itemtest::Delivery(tables);
    for (auto& d : *delivery.mutable_data()) d.set_md5(std::to_string(++mVersion));
    Send("Msg.GetConfig.Res", delivery);
    Sync();
  }

  // Logged in with the main role at level 20, VIP 0.
  void LoginAtLevel20() {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(20);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    ASSERT_EQ(me()->mRoleInfo.lvl(), 20);
  }

  // Server counter updates (type, num, stamp) of the main role, after clearing the earlier ones.
  void Counters(std::initializer_list<std::tuple<int, int, int>> counters) {
    auto send = [&](int type, int num, int stamp) {
      Msg::SetCounter::Res res;
      auto* c = res.mutable_counter();
      c->set_role(kHero);
      c->set_type(type);
      c->set_num(num);
      c->set_stamp(stamp);
      Send("Msg.SetCounter.Res", res);
    };
    for (int type : mSent) send(type, 0, 0);
    for (auto [type, num, stamp] : counters) {
      send(type, num, stamp);
      mSent.push_back(type);
    }
    Sync();
  }

  void DeliverSceneTables(int recomm_eff) {
    Config::SceneBase base;
    for (auto [idx, cate] : {std::pair{kStage, kTicketCate}, {kOwnStage, kOwnCate}, {kBareStage, 12}}) {
      auto* r = base.add_item();
      r->set_idx(idx);
      r->set_cate(cate);
      r->set_recomm_eff(recomm_eff);
      r->set_cost_a(502002);
      r->set_num_a(5);
      r->set_cost_b1(idx == kStage ? 502002 : 401000);
      r->set_num_b1(3);
      r->set_cost_b2(idx == kStage ? 0 : 401001);
      r->set_num_b2(2);
    }
    Config::SceneAttr attr;
    auto* a = attr.add_item();
    a->set_cate(kTicketCate);
    a->set_ticket_cate(true);
    a->set_cd_cate(true);
    a->set_cd_time(600);
    a = attr.add_item();
    a->set_cate(kOwnCate);
    a->set_cd_time(90);
    Deliver({{500, &base}, {505, &attr}, {504, &chapter}, {501, &entrance}});
  }

  void DeliverCounters() {
    Config::CounterBase cb;
    // Free entries of category 10: 5; after a purchase: 8; purchases: 3. Category 11 has a
    // base value of 7 but a VIP row that stores 0; category 12 falls back to the bare keys.
    for (auto [idx, val] : {std::pair{17010, 5}, {505110, 8}, {17110, 3}, {17011, 7}, {17000, 4}, {505100, 6}})
      Base(cb, idx, val);
    Config::CounterVIP cv;
    cv.add_item()->set_idx(17010);
    cv.mutable_item(0)->set_vip_0(-1);  // -1 falls back to the base value
    cv.add_item()->set_idx(17011);      // a stored 0 is the limit
    Config::CounterInc ci;
    for (auto [times, cost] : {std::pair{0, 20}, {1, 40}}) {
      auto* r = ci.add_item();
      r->set_counter(505600 + kTicketCate);
      r->set_times(times);
      r->set_cost_num(cost);
    }
    Deliver({{902, &cv}, {901, &cb}, {903, &ci}, {904, &guild}});
  }

  static void Base(Config::CounterBase& cb, int idx, int val) {
    auto* r = cb.add_item();
    r->set_idx(idx);
    r->set_val(val);
  }

  Config::SceneChapter chapter;
  Config::SceneEntrance entrance;
  Config::CounterGuild guild;
  // Versions go on from test to test: a holder keeps the version it took, and skips a table
  // delivered again under it.
  static inline int mVersion = 0;
  std::vector<int> mSent;
};

TEST_F(SceneRulesSessionTest, EntriesPurchasesAndCooldowns) {
  LoginAtLevel20();
  DeliverSceneTables(0);
  DeliverCounters();
  Msg::SyncTime::Res t;
  t.set_time(1000000);
  Send("Msg.SyncTime.Res", t);
  Sync();
  const int t0 = GameTime::CurServerTime();
  ASSERT_GE(t0, 1000000);

  // Cooldown left = start + cd_time − the server clock when asked.
  struct Case {
    const char* what;
    std::initializer_list<std::tuple<int, int, int>> counters;
    int scene, remain, shown, cdEnd;
  };
  const Case cases[] = {
      // Per category: passes 17010, purchases 17110, cooldown 2810 (its stamp, num or not).
      {"free 5, 3 passes", {{17010, 3, 0}}, kStage, 2, 2, 600},
      {"after a purchase 8 − 3", {{17010, 3, 0}, {17110, 1, 0}}, kStage, 5, 5, 600},
      {"passes above the allowance", {{17010, 9, 0}}, kStage, -4, 0, 600},
      {"cooldown running", {{2810, 1, t0 - 100}}, kStage, 5, 5, t0 + 500},
      // Per scene: passes 1000130, purchases 2000130, cooldown 3000130 only while its num is set.
      {"VIP row stores 0", {{1000130, 0, 0}}, kOwnStage, 0, 0, 90},
      {"own cooldown", {{3000130, 1, t0 - 30}}, kOwnStage, 0, 0, t0 + 60},
      {"own cooldown with num 0", {{3000130, 0, t0 - 30}}, kOwnStage, 0, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counters(c.counters);
    EXPECT_EQ(SceneConfUtils::GetTicketRemain(c.scene), c.remain);
    const auto st = SceneConfUtils::GetSceneTicketStatus(c.scene);
    EXPECT_EQ(st.nRemainTicket, c.shown);
    const int now = GameTime::CurServerTime();
    EXPECT_EQ(SceneConfUtils::GetCDTime(c.scene), c.cdEnd - now);
    EXPECT_EQ(st.nCDTime, c.cdEnd - now);
  }
  // No category row: no status and no cooldown.
  Counters({{1000131, 1, 0}});
  EXPECT_EQ(SceneConfUtils::GetCDTime(kBareStage), 0);
  EXPECT_EQ(SceneConfUtils::GetSceneTicketStatus(kBareStage).nMaxFreeTicket, 0);
  EXPECT_EQ(SceneConfUtils::GetSceneTicketStatus(kBareStage).nRemainTicket, 0);

  Counters({{17010, 1, 0}, {17110, 1, 0}});
  const auto st = SceneConfUtils::GetSceneTicketStatus(kStage);
  EXPECT_EQ(st.nMaxBuy, 3);
  EXPECT_EQ(st.nCurBuy, 1);
  EXPECT_EQ(st.nCurBuyCost, 40);  // the step of the second purchase
  EXPECT_EQ(st.nBuyAddTicket, 8);
  EXPECT_EQ(st.nMaxFreeTicket, 5);
  EXPECT_EQ(st.nRemainTicket, 7);
  // Category 12 has no keys of its own: the bare 17000 and 505100.
  EXPECT_EQ(SceneConfUtils::GetSceneTypeTicketFreeTimes(12), 4);
  EXPECT_EQ(SceneConfUtils::GetSceneTypeTicketBuyAddTimes(12), 6);
  EXPECT_EQ(SceneConfUtils::GetSceneTicketStatusByCate(kTicketCate).nRemainTicket, 7);

  // Costs: the same energy item twice merges; otherwise three pairs.
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(SceneConfUtils::GetSceneCost(kStage), (Pairs{{502002, 8}}));
  EXPECT_EQ(SceneConfUtils::GetSceneCost(kOwnStage), (Pairs{{502002, 5}, {401000, 3}, {401001, 2}}));
  EXPECT_EQ(SceneConfUtils::GetSceneCost(999), Pairs{});
  EXPECT_EQ(SceneConfUtils::GetSceneCostEnergy(*SceneConfMgr::Instance().GetSceneConf(kStage)), 8);
  EXPECT_EQ(SceneConfUtils::GetSceneCostEnergy(*SceneConfMgr::Instance().GetSceneConf(kOwnStage)), 5);
}

TEST_F(SceneRulesSessionTest, RecommendedCombatFromTheScenesLastFightingNpc) {
  LoginAtLevel20();
  Config::RoleAttr st;
  for (int lv : {10, 30}) StRow(st, 1, lv, 100 * lv, 10 * lv, lv);
  Config::RoleAttrCalc calc;
  CalcRow(calc, 1, 0, 10, 5, 3);
  Config::RoleCombat combat;
  CombatRow(combat, 2, 0, 2.0f);
  CombatRow(combat, 1, 0, 0.5f);
  Config::RoleNPC npc;
  for (auto [idx, type] : {std::pair{5001, "2"}, {5002, "obj"}, {5003, "5"}}) {
    npc.add_item()->set_idx(idx);
    npc.mutable_item(npc.item_size() - 1)->set_type(type);
  }
  Config::RoleNPCP npcp;
  npcp.add_item()->set_idx(1);
  Config::SceneNPC place;
  // Walked from the last row: the object and the ally are skipped, the fighter at pl+3 counts.
  for (auto [npcidx, level] : {std::pair{5002, "40"}, {5001, "pl+3"}, {5002, "50"}, {5003, "60"}}) {
    auto* r = place.add_item();
    r->set_scene(kStage);
    r->set_npcidx(npcidx);
    r->set_level(level);
    r->set_attrref(1);
  }
  Deliver({{400, &st}, {403, &calc}, {412, &combat}, {414, &npc}, {420, &npcp}, {503, &place}});

  DeliverSceneTables(150);
  DeliverCounters();
  const int a = SceneConfUtils::GetRecommandCombatByRoleLevel(1, 23);
  ASSERT_GT(a, 0);
  const auto& row = *SceneConfMgr::Instance().GetSceneConf(kStage);
  EXPECT_EQ(SceneConfUtils::GetLastNpcOfScene(row)->level(), "pl+3");
  EXPECT_EQ(SceneConfUtils::GetRecommendCombat(row), a * 150 / 100);
  // A scene without NPC rows recommends 0.
  EXPECT_EQ(SceneConfUtils::GetRecommendCombat(*SceneConfMgr::Instance().GetSceneConf(kOwnStage)), 0);

  // With the combat coefficient 10 the skill term adds round(3 × (a′ / 10) / 6).
  Config::CounterBase cb;
  Base(cb, 502710, 10);
  Deliver({{901, &cb}});
  const int scaled = a * 150 / 100;
  EXPECT_EQ(SceneConfUtils::GetRecommendCombat(row), scaled + int(std::nearbyint(3.0 * (scaled / 10) / 6.0)));

  // Level texts at role level 20.
  const struct {
    const char* text;
    float level;
  } levels[] = {{"pl+3", 23}, {"pl-25", -5}, {"12.7", 12.7f}, {"boss", 0}};
  for (const auto& l : levels) EXPECT_FLOAT_EQ(SceneConfUtils::NPCLevelFromSceneNPCLevel(l.text), l.level) << l.text;
}

// Attribute, weight and coefficient rows at the ends of the range: the scaled combat, its
// share of the coefficient and the skill term are taken wide and stop at the 32-bit limits.
TEST_F(SceneRulesSessionTest, RecommendedCombatFromExtremeTablesStopsAtTheLimits) {
  LoginAtLevel20();
  Config::RoleNPC npc;
  npc.add_item()->set_idx(5001);
  npc.mutable_item(0)->set_type("2");
  Config::RoleNPCP npcp;
  npcp.add_item()->set_idx(1);
  Config::SceneNPC place;
  auto* r = place.add_item();
  r->set_scene(kStage);
  r->set_npcidx(5001);
  r->set_level("23");
  r->set_attrref(1);
  Config::RoleAttr st;
  for (int lv : {10, 30}) StRow(st, 1, lv, INT32_MAX, INT32_MAX, INT32_MAX);
  Config::RoleAttrCalc calc;
  CalcRow(calc, 1, 0, 10, 5, 3e9f);
  Deliver({{400, &st}, {403, &calc}, {414, &npc}, {420, &npcp}, {503, &place}});
  DeliverSceneTables(150);
  DeliverCounters();
  struct Case {
    float weight;
    int32_t coefficient;
    int32_t want;
  };
  // A negative coefficient turns the skill term against the combat: the two limits meet at -1.
  const Case cases[] = {{1e9f, 1, INT32_MAX}, {-1e9f, 1, INT32_MIN}, {-1e9f, -1, -1}, {1e9f, -1, -1}};
  for (const Case& c : cases) {
    Config::RoleCombat combat;
    for (int idx = 1; idx <= 8; ++idx) CombatRow(combat, idx, 0, c.weight);
    Config::CounterBase cb;
    Base(cb, 502710, c.coefficient);
    Deliver({{412, &combat}, {901, &cb}});
    EXPECT_EQ(SceneConfUtils::GetRecommendCombat(*SceneConfMgr::Instance().GetSceneConf(kStage)), c.want)
        << c.weight << " " << c.coefficient;
  }
  // A later table keeps the weights it does not name: the process's next test starts from 0.
  Config::RoleCombat zero;
  for (int idx = 1; idx <= 8; ++idx) CombatRow(zero, idx, 0, 0);
  Deliver({{412, &zero}});
}

// Stages 201-204 in a row (normal, then elite 204), elite start 301 after 202, atlas 401.
class SceneLocksSessionTest : public SceneRulesSessionTest {
 protected:
  void DeliverStages() {
    Config::SceneBase base;
    const struct { int idx, cate, pre, sn, lv, group_a, group_b; } rows[] = {
        {201, 10, 0, 1, 10, 50, 0}, {202, 10, 201, 2, 20, 50, 60}, {203, 10, 202, 3, 21, 0, 0},
        {204, 11, 203, 0, 0, 0, 0},  {301, 11, 202, 0, 0, 0, 0},    {401, 16, 0, 0, 0, 60, 0}};
    for (auto r : rows) {
      auto* b = base.add_item();
      b->set_idx(r.idx);
      b->set_cate(r.cate);
      b->set_pre(r.pre);
      b->set_sn(r.sn);
      b->set_rolelv_limit(r.lv);
      b->set_group_a(r.group_a);
      b->set_group_b(r.group_b);
    }
    Config::ItemGroup groups;
    const struct { int group, fix_a, fix_c, rand_b, special; } items[] = {
        {50, 7001, 0, 0, 0}, {50, 0, 0, 0, 7002}, {50, 0, 0, 0, 7002}, {50, 0, 0, 7002, 0}, {50, 0, 0, 0, 7002}, {60, 0, 7001, 0, 0}};
    int idx = 0;
    for (auto i : items) {
      auto* g = groups.add_item();
      g->set_idx(++idx);
      g->set_group(i.group);
      g->set_fix_a(i.fix_a);
      g->set_fix_c(i.fix_c);
      g->set_rand_b(i.rand_b);
      g->set_spec_idx(i.special);
    }
    Config::SceneAttr attr;
    Deliver({{500, &base}, {505, &attr}, {501, &entrance}, {226, &groups}});
  }
  void Chapters(std::initializer_list<std::pair<int, int>> idxStart) {
    Config::SceneChapter c;
    for (auto [idx, start] : idxStart) {
      auto* r = c.add_item();
      r->set_idx(idx);
      r->set_startscene(start);
    }
    Deliver({{504, &c}});
  }
  void Passed(std::initializer_list<std::pair<int, int>> sceneStars) {
    Msg::GetLevels::Res res;
    for (auto [scene, star] : sceneStars) {
      auto* l = res.add_lvl();
      l->set_scene(scene);
      l->set_star(star);
    }
    Send("Msg.GetLevels.Res", res);
    Sync();
  }
  static const Config::SceneBase::Item* Row(int idx) { return SceneConfMgr::Instance().GetSceneConf(idx); }
};

TEST_F(SceneLocksSessionTest, StagesLockByPreviousStageLevelAndProgress) {
  LoginAtLevel20();
  DeliverStages();
  Counters({{1004, 2, 0}});
  Passed({{201, 2}, {202, 0}});
  const struct { int idx; bool prev, lvl, prog; const char* why; } cases[] = {
      {201, false, false, false, "no previous stage, level and progress reached"},
      {202, false, false, false, "its own record opens it, even without stars"},
      {203, true, true, true, "previous stage passed without stars"},
      {204, true, false, false, "previous stage never passed"},
      {0, false, false, false, "no row"}};
  for (auto c : cases) {
    bool prev = true, lvl = true, prog = true;
    SceneConfUtils::CheckPVELimited(c.idx ? Row(c.idx) : nullptr, prev, lvl, prog);
    EXPECT_EQ(prev, c.prev) << c.why;
    EXPECT_EQ(lvl, c.lvl) << c.why;
    EXPECT_EQ(prog, c.prog) << c.why;
  }
  EXPECT_EQ(SceneConfUtils::GetPveLimitLevel(203), 21);
  EXPECT_EQ(SceneConfUtils::GetPveLimitLevel(999), 0);

  Chapters({{1, 201}, {2, 203}, {3, 999}});
  const struct { int chapter; bool open; } chapters[] = {{1, true}, {2, false}, {3, false}, {4, false}};
  for (auto c : chapters) EXPECT_EQ(SceneConfUtils::IsChapterOpened(c.chapter), c.open) << c.chapter;

  GameLang::SetText(934, "no first elite chapter");
  GameLang::SetText(935, "no first elite stage");
  EXPECT_FALSE(SceneConfUtils::IsElitePVEOpened());
  EXPECT_TRUE(Logged("no first elite chapter"));
  Chapters({{1101, 999}});
  EXPECT_FALSE(SceneConfUtils::IsElitePVEOpened());
  EXPECT_TRUE(Logged("no first elite stage"));
  Chapters({{1101, 301}});
  EXPECT_FALSE(SceneConfUtils::IsElitePVEOpened()) << "the stage before it has no stars";
  Passed({{202, 1}});
  EXPECT_TRUE(SceneConfUtils::IsElitePVEOpened());
}

TEST_F(SceneLocksSessionTest, ScenesByRewardItem) {
  LoginAtLevel20();
  DeliverStages();
  auto ids = [](const std::vector<const Config::SceneBase::Item*>& rows) {
    std::vector<int> out;
    for (const auto* r : rows) out.push_back(r->idx());
    return out;
  };
  const struct { int item, first; std::vector<int> pve, atlas; const char* why; } cases[] = {
      {7001, 201, {201, 202, 202}, {401}, "second group first, then the first; a fixed item ends a group"},
      {7002, 201, {201, 201, 201, 202, 202, 202}, {}, "special items add and the scan goes on"},
      {7003, 0, {}, {}, "no group names it"}};
  for (const auto& c : cases) {
    const auto* first = SceneConfUtils::GetPveByAwardItem(c.item);
    EXPECT_EQ(first ? first->idx() : 0, c.first) << c.why;
    EXPECT_EQ(ids(SceneConfUtils::GetPveListByAwardItem(c.item)), c.pve) << c.why;
    EXPECT_EQ(ids(SceneConfUtils::GetAtlasPveListByAwardItem(c.item)), c.atlas) << c.why;
  }
}

}  // namespace
}  // namespace clienttest
