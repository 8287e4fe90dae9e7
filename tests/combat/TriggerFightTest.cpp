// Item battle triggers on the main role of a running fight of the real client: the trigger
// table (232) and the item table arrive from the test server, the role wears the carriers,
// and the character's build collects the triggers. Which row a carrier's level picks, the
// lists by event, firing with ustates (the duel's strength ratio, the chance draw) and the
// "ItemTrigger" script object on the real script host, hit conditions, and act replacement
// bound to the worn wing's counter.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/ItemBattleTrigger.pb.h"
#include "Def/Common.pb.h"
#include "Msg/SetCounter.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "battle/Battle.h"
#include "combat/PlayerHitPro.h"
#include "combat/PlayerTriggerMgr.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "item/ItemProMgr.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using namespace itemtest;
using Row = Config::ItemBattleTrigger::Item;

// Carriers: four worn pieces (idx 7001-7004, level given per test), a skill in a slot and
// one outside any slot, the extra wing with two random attributes.
constexpr int kPiece = 7001, kSkill = 7101, kLooseSkill = 7102, kExtraWing = 7201;
constexpr int kAttrA = 9001, kAttrB = 9002;

// Records every script call of the triggers, "<tag>[:hit]," in call order.
constexpr const char* kScripts = R"(
  calls = ""
  ItemTrigger = {}
  function ItemTrigger.new() return { mt = ItemTrigger } end
  function ItemTrigger.Fire(self, pl, fps, hit)
    calls = calls .. fps:GetS("tag") .. (hit and ":hit" or "") .. ","
    fps:Set("fired", fps:GetI("fired", 0) + 1)
  end
)";

Row& AddRow(Config::ItemBattleTrigger& t, int idx, int lvl, int star) {
  Row& r = *t.add_item();
  r.set_idx(idx);
  r.set_lvl(lvl);
  r.set_star(star);
  return r;
}

void Slot1(Row& r, int type, int cond, int op, const std::string& fps, const std::string& us, const std::string& proc = "Fire") {
  r.set_type_1(type);
  r.set_cond_1(cond);
  r.set_op_1(op);
  r.set_proc_1(proc);
  r.set_fps_1(fps);
  r.set_ustate_1(us);
}

Def::Item Worn(int64_t id, int idx, int field, int lvl, int star = 0) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(1);
  r.set_field(field);
  r.set_lvl(lvl);
  r.set_star(star);
  return r;
}

std::vector<int> Conds(const std::vector<PlayerTriggerNode>& l) {
  std::vector<int> out;
  for (const auto& n : l) out.push_back(n.nConditionParam);
  return out;
}

class TriggerFightTest : public ClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {});
    ClientTest::SetUp();
    chartest::ShipModel1011();
    ConfigMgr::Instance().SetConfigText(
        "Ustate", R"(<UstateList><Ustate id="5"><Logic type="AC" /></Ustate><Ustate id="6"><Logic type="AC" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
  }
  void TearDown() override {
    UstateConfigMgr::s_Instance.reset();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    ItemBattleTriggerConf::Instance().SetConf(nullptr);
    ClientTest::TearDown();
  }

  // The hero with its carriers in the fight of `scene`, built; `wing` is the worn wing's
  // counter (0: none).
  void EnterFight(const Config::ItemBattleTrigger& triggers, std::vector<int> pieceLvls, int scene = 122, int wing = 0) {
    LoginOnly();
    Config::ItemBase items;
    for (int i = 0; i < 4; ++i) BaseRow(items, kPiece + i, "Piece", 1, 11 + i);
    BaseRow(items, kSkill, "Slash", 6, 6301);
    BaseRow(items, kLooseSkill, "Kick", 6, 6301);
    BaseRow(items, kExtraWing, "Charm", 1, 82);
    Send("Msg.GetConfig.Res", Delivery({{220, &items}, {410, &classes}, {232, &triggers}}));
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role& role = *cur.mutable_role();
    role = chartest::HeroRole(kHero);
    for (size_t i = 0; i < pieceLvls.size(); ++i) *role.add_item() = Worn(800 + i, kPiece + int(i), 11 + int(i), pieceLvls[i]);
    *role.add_item() = Worn(810, kSkill, 6301, 3, 2);
    *role.add_item() = Worn(811, kLooseSkill, 0, 3);
    Def::Item extra = Worn(812, kExtraWing, 82, 1);
    for (auto [idx, lvl] : {std::pair{kAttrA, 2}, std::pair{kAttrB, 6}}) {
      auto* a = extra.mutable_rnd_attr()->add_item();
      a->set_idx(idx);
      a->set_lvl(lvl);
    }
    *role.add_item() = extra;
    if (wing) {
      auto* c = role.add_counter();
      c->set_type(Def::COUNTER_ITEM_WING);
      c->set_num(wing);
    }
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kScripts));
    ChangeScene(scene, 9001);
    ASSERT_NE(Battle::Cur(), nullptr);
    if (!me()->PlayerComponent()) me()->Build();
    comp = me()->PlayerComponent();
    ASSERT_NE(comp, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return comp->bStarted; }));
    ASSERT_NE(comp->mTriggerMgr, nullptr) << "the character's parts include its trigger manager";
  }

  PlayerTriggerMgr& T() const { return *comp->mTriggerMgr; }
  std::string Calls() {
    lua::LuaValue v;
    ScriptMgr::Instance().ScriptDoString("local c = calls; calls = ''; return c", &v);
    return v.ToString();
  }

  Config::RoleBase classes = chartest::ClassTable(3);
  PlayerMain* comp = nullptr;
};

// The level rows 1, 5, 10 of each piece: a piece picks the highest threshold its level
// reaches, none below the first; the skill in a slot takes its level row before its star
// row, the extra wing's attributes their own rows, and each event lands in its list.
TEST_F(TriggerFightTest, ThresholdRowsOfEveryCarrierLandInTheListOfTheirEvent) {
  Config::ItemBattleTrigger t;
  for (int i = 0; i < 4; ++i)
    for (int lvl : {1, 5, 10}) Slot1(AddRow(t, kPiece + i, lvl, 0), 2, 100 * (i + 1) + lvl, 0, "", "");
  Slot1(AddRow(t, kSkill, 0, 1), 2, 901, 0, "", "");  // star row: only without a level row
  Slot1(AddRow(t, kSkill, 3, 0), 2, 903, 0, "", "");
  Slot1(AddRow(t, kLooseSkill, 1, 0), 2, 999, 0, "", "");
  Slot1(AddRow(t, kAttrA, 1, 0), 11, 1203, 0, "", "");
  Slot1(AddRow(t, kAttrB, 5, 0), 13, 0, 0, "", "");
  Row& three = AddRow(t, kAttrB, 6, 0);  // the wing attribute at level 6: three slots
  Slot1(three, 4, 100, 1, "a=105", "");
  three.set_type_2(0);
  three.set_type_3(15);
  three.set_cond_3(77);
  EnterFight(t, {4, 5, 12, 0});

  // The extra wing's attributes come first, then the pieces in list order (level 4 → row 1,
  // level 5 → row 5, level 12 → row 10, level 0 → none), then the slotted skill.
  EXPECT_EQ(Conds(T().lstCommonTrigger), (std::vector<int>{77, 101, 205, 310, 903}));
  EXPECT_EQ(Conds(T().lstHitTrigger3), (std::vector<int>{1203}));
  EXPECT_EQ(Conds(T().lstHitTrigger1), (std::vector<int>{}))
      << "attribute B at level 6 takes its level-6 row, not the level-5 one";
  ASSERT_EQ(T().lstActTrigger.size(), 1u);
  EXPECT_EQ(T().lstActTrigger[0].mItemCaster->src.idx(), kExtraWing) << "the wing carries its attributes' triggers";
  for (auto* l : {&T().lstSkTrigger, &T().lstHitTrigger2, &T().lstBehitTrigger1, &T().lstBehitTrigger2, &T().lstBehitTrigger3})
    EXPECT_TRUE(l->empty());
}

// The start event fires once after the build with parameter 0: a start trigger with another
// condition never fires. A duel scales a trigger ustate's strength by 0.125, a plain fight
// does not; a short ustate text gives no ustate but the script still runs. Probability 1
// always applies and still draws one value of the fight's table, probability 0 never applies.
struct DuelCase {
  int scene;
  float str, expect;
};
class TriggerStartTest : public TriggerFightTest, public ::testing::WithParamInterface<DuelCase> {};

TEST_P(TriggerStartTest, StartTriggersAddTheirUstatesWithTheDuelRatioAndCallTheScript) {
  const DuelCase c = GetParam();
  Config::ItemBattleTrigger t;
  Row& r = AddRow(t, kPiece, 1, 0);
  Slot1(r, 1, 0, 0, "tag=start", "5,3.5," + std::to_string(c.str) + ",1");
  r.set_type_2(1);
  r.set_cond_2(5);
  r.set_proc_2("Fire");
  r.set_fps_2("tag=never");
  r.set_type_3(1);
  r.set_proc_3("Fire");
  r.set_fps_3("tag=noustate");
  r.set_ustate_3("6,2");
  EnterFight(t, {1}, c.scene);
  EXPECT_EQ(Calls(), "start,noustate,");
  Ustate* us = comp->mUstateMgr->Find(5);
  ASSERT_NE(us, nullptr);
  EXPECT_FLOAT_EQ(us->mStartParam.fStrength, c.expect);
  EXPECT_FLOAT_EQ(us->mStartParam.fDuration, 3.5f);
  EXPECT_EQ(us->GetCaster(), comp);
  EXPECT_EQ(comp->mUstateMgr->Find(6), nullptr);

  for (auto [prob, applied] : {std::pair{"1", true}, std::pair{"0", false}}) {
    comp->mUstateMgr->RemoveAll();
    PlayerTriggerNode n;
    n.nEvent = 3;
    n.us.emplace();
    ASSERT_TRUE(n.us->Parse(std::string("6,1,1,") + prob));
    T().lstCommonTrigger = {n};
    const int before = Battle::Cur()->mRandCache.nCurIndex;
    T().NotifyEvent(3, 0);
    EXPECT_EQ(Battle::Cur()->mRandCache.nCurIndex, (before + 1) % RandomCached::NUM_COUNT) << prob;
    EXPECT_EQ(comp->mUstateMgr->Find(6) != nullptr, applied) << prob;
  }
}

INSTANTIATE_TEST_SUITE_P(PlainAndDuel, TriggerStartTest,
                         ::testing::Values(DuelCase{122, 2.0f, 2.0f}, DuelCase{131, 2.0f, 0.25f}, DuelCase{131, 0.8f, 0.1f}));

// Hit (11) and pre-hit (13) by hit property, skill hits (12, 14) by the skill's idx, 0 for
// every hit; be-hit (15) fires whatever its condition; the script gets the hit record. The
// kill event (2) reaches the last attacker of a dead character.
TEST_F(TriggerFightTest, HitTriggersMatchTheirHitPropertyOrSkillAndPassTheRecord) {
  Config::ItemBattleTrigger t;
  auto add = [&](int idx, int type, int cond, const char* tag) {
    Slot1(AddRow(t, idx, 1, 0), type, cond, 0, std::string("tag=") + tag, "");
  };
  add(kPiece, 11, 0, "hitall");
  add(kPiece + 1, 11, 1203, "hit1203");
  add(kPiece + 2, 12, kSkill, "skillhit");
  add(kPiece + 3, 13, 1203, "pre1203");
  add(kAttrA, 14, 0, "preall");
  add(kAttrB, 15, 42, "behit");
  add(kSkill, 2, 0, "kill");
  EnterFight(t, {1, 1, 1, 1});

  auto pro1203 = std::make_shared<PlayerHitPro>(), pro7 = std::make_shared<PlayerHitPro>();
  pro1203->m_nID = 1203;
  pro7->m_nID = 7;
  std::shared_ptr<SkillItem> skill = me()->mSkills ? me()->mSkills->FindByIndex(kSkill) : nullptr;
  struct Case {
    std::shared_ptr<const PlayerHitPro> pro;
    std::shared_ptr<SkillItem> sk;
    const char *hit, *pre;
  };
  const Case cases[] = {
      {pro1203, nullptr, "hitall:hit,hit1203:hit,", "preall:hit,pre1203:hit,"},
      {pro7, nullptr, "hitall:hit,", "preall:hit,"},
      {nullptr, nullptr, "hitall:hit,", "preall:hit,"},
      {pro7, skill, skill ? "hitall:hit,skillhit:hit," : "hitall:hit,", "preall:hit,"},
  };
  for (const Case& c : cases) {
    PlayerHitResult res;
    res.HitPro = c.pro;
    res.skit = c.sk;
    comp->NotifyHitOther(comp, res);
    EXPECT_EQ(Calls(), c.hit);
    comp->NotifyPrehitOther(comp, res);
    EXPECT_EQ(Calls(), c.pre);
    comp->NotifyBeHit(comp, res);
    EXPECT_EQ(Calls(), "behit:hit,");
  }
  EXPECT_NE(skill, nullptr) << "the slotted skill is in the role's skill list";

  // The fight tells the last attacker of a dead character of its kill.
  comp->mTargetMgr->SetLastAttacker(comp);
  Battle::Cur()->PostProcPlayerDead(me());
  EXPECT_EQ(Calls(), "kill,");
}

// A trigger's parameter set is the node's own: what its script writes there is read by its
// next firing.
TEST_F(TriggerFightTest, WhatATriggerScriptWritesIntoItsParametersStays) {
  Config::ItemBattleTrigger t;
  Slot1(AddRow(t, kPiece, 1, 0), 11, 0, 0, "tag=count", "");
  EnterFight(t, {1});
  ASSERT_EQ(T().lstHitTrigger3.size(), 1u);
  PlayerHitResult res;
  for (int i = 0; i < 2; ++i) comp->NotifyHitOther(comp, res);
  EXPECT_EQ(Calls(), "count:hit,count:hit,");
  EXPECT_EQ(T().lstHitTrigger3[0].fps->GetI("fired", 0), 2);
}

// Act 100 → 105 only while the worn wing's counter is 3001 and "nobattle" does not forbid
// it, each build of the character taking the wing it wears; an op-0 act trigger fires on act
// 100 instead of replacing it.
TEST_F(TriggerFightTest, ActTriggersReplaceTheActOnlyWithTheMatchingWing) {
  Config::ItemBattleTrigger t;
  Slot1(AddRow(t, kPiece, 1, 0), 4, 100, 1, "a=105;equipwing=3001", "");
  Slot1(AddRow(t, kPiece + 1, 1, 0), 4, 200, 1, "a=205;nobattle=1", "");
  Slot1(AddRow(t, kPiece + 2, 1, 0), 4, 300, 1, "", "");
  Slot1(AddRow(t, kPiece + 3, 1, 0), 4, 100, 0, "tag=act100", "");
  EnterFight(t, {1, 1, 1, 1}, 122, 3001);
  Calls();

  struct Case {
    int wing, act;
    bool replaced;
    int out;
  };
  for (const Case c : {Case{3001, 100, true, 105}, Case{3002, 100, false, 0}, Case{0, 100, false, 0},
                       Case{3001, 200, false, 0}, Case{3001, 300, true, 300}, Case{3001, 101, false, 0}}) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(Def::COUNTER_ITEM_WING);
    res.mutable_counter()->set_num(c.wing);
    Send("Msg.SetCounter.Res", res);
    Sync();
    // A wing change rebuilds the character: its triggers come with the new build.
    Frames(2);
    comp = me()->PlayerComponent();
    ASSERT_TRUE(comp && PumpUntil([&] { return comp->bStarted && comp->mTriggerMgr; }));
    int out = -1;
    EXPECT_EQ(T().CheckTriggerChangeAct(c.act, out), c.replaced) << c.wing << " " << c.act;
    EXPECT_EQ(out, c.out);
  }
  EXPECT_EQ(Calls(), "") << "a replacing trigger runs no script";
  T().NotifyAct(100);
  EXPECT_EQ(Calls(), "act100,");

  // Through the state machine, whose group has both acts: with the wing, entering 100 plays
  // 105 and tells no op-0 trigger; without it, 100 plays and its trigger is told.
  pugi::xml_document acts;
  ASSERT_TRUE(acts.load_string(R"(<AnmType><Anm id="100"><SubAct TimeRange="0,1000"/></Anm>
    <Anm id="105"><SubAct TimeRange="0,1000"/></Anm><Anm id="120"><SubAct TimeRange="0,1000"/></Anm></AnmType>)"));
  const int group = comp->mStateMgr->nActType;
  PlayerActConfMgr::Instance().m_mapActGroup[group] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), group);
  for (auto [wing, act, told] : {std::tuple{3001, 105, ""}, std::tuple{0, 100, "act100,"}}) {
    SCOPED_TRACE(wing);
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(Def::COUNTER_ITEM_WING);
    res.mutable_counter()->set_num(wing);
    Send("Msg.SetCounter.Res", res);
    Sync();
    Frames(2);
    comp = me()->PlayerComponent();
    ASSERT_TRUE(comp && PumpUntil([&] { return comp->bStarted && comp->mTriggerMgr; }));
    ASSERT_TRUE(comp->mStateMgr->SetStateByParam(120));
    Calls();
    ASSERT_TRUE(comp->mStateMgr->SetStateByParam(100));
    EXPECT_EQ(comp->mStateMgr->GetCurActParam(), act);
    EXPECT_EQ(Calls(), told);
  }
}

// Mutated rows under a fixed seed: building never fails, every node has an event, the
// nodes of each list carry only that list's events, and a ustate exists only for a text of
// three or more parts.
TEST(TriggerRowsRobustness, MutatedRowsGiveOnlyWellFormedNodes) {
  std::mt19937 rng(20261227);
  const std::vector<std::string> texts = {"", "5", "5,1", "5,1,2", "5,1,2,0.5", "x,y,z", ",,,,,", "5,1,2,3,4,5",
                                          "a=1;b", "=3;;c=", "nobattle;a=x", "equipwing=abc"};
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (int i = 0; i < 2000; ++i) {
    Row row;
    row.set_idx(pick(5));
    row.set_type_1(std::vector<int>{0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 99, -1}[pick(12)]);
    row.set_cond_1(pick(3) - 1);
    row.set_op_1(pick(3));
    row.set_fps_1(texts[pick(int(texts.size()))]);
    row.set_ustate_1(texts[pick(int(texts.size()))]);
    row.set_type_2(pick(16));
    row.set_ustate_2(texts[pick(int(texts.size()))]);
    row.set_type_3(pick(2) ? 0 : 4);
    row.set_fps_3(texts[pick(int(texts.size()))]);
    std::vector<PlayerTriggerNode> nodes;
    PlayerTriggerMgr::_BuildNodes(nullptr, row, nodes);
    // One node per slot with an event, slot order; a ustate only from three or more parts.
    std::vector<std::pair<int, const std::string*>> slots;
    for (auto [type, us] : {std::pair{row.type_1(), &row.ustate_1()}, std::pair{row.type_2(), &row.ustate_2()},
                            std::pair{row.type_3(), &row.ustate_3()}})
      if (type != 0) slots.push_back({type, us});
    ASSERT_EQ(nodes.size(), slots.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
      EXPECT_EQ(nodes[k].nEvent, slots[k].first);
      EXPECT_EQ(nodes[k].us.has_value(), std::count(slots[k].second->begin(), slots[k].second->end(), ',') >= 2);
    }
    PlayerTriggerMgr mgr;
    for (auto& n : nodes) {
      int out = 0;
      mgr.lstActTrigger = {n};
      mgr.CheckTriggerChangeAct(n.nConditionParam, out);
    }
  }
}

// The ustate text: parts by commas, defaults and malformed numbers.
TEST(TriggerUstateText, PartsDefaultsAndMalformedNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int id;
    float dur, str, prob;
  };
  const Case cases[] = {
      {"5,1.5,2", true, 5, 1.5f, 2, 1},     {"5,1.5,2,0.25", true, 5, 1.5f, 2, 0.25f},
      {"x,1,y", true, 0, 1, 0, 1},          {"5,1.5,2,0.5,3,9", true, 5, 1.5f, 2, 0.5f},
      {"5,1.5", false, 0, 0, 0, 1},         {"", false, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    PlayerTriggerUstate u;
    EXPECT_EQ(u.Parse(c.text), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(u.id, c.id) << c.text;
    EXPECT_FLOAT_EQ(u.dur, c.dur) << c.text;
    EXPECT_FLOAT_EQ(u.str, c.str) << c.text;
    EXPECT_FLOAT_EQ(u.prob, c.prob) << c.text;
  }
}

}  // namespace
}  // namespace clienttest
