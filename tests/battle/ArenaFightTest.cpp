// The arena in the running client: robots built from the "ArenaRoleAttr" and "ArenaRandSkill"
// texts by rank (interpolated, rounded half to even; skills drawn by weight, the same for an
// exact rank), robot cards in rank lists, the town's arena start storing its rival, and the
// fight entered by the server's scene-change answer: both fighters armed with the PVP AI,
// damage balanced, the start from the HUD, the 120-second limit and the results of a death.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../app/RequestsOf.h"
#include "../combat/ai/AIFightSupport.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/npc/NPC.h"
#include "battle/ArenaRival.h"
#include "battle/ArenaRoleDataMgr.h"
#include "battle/Battle_Arena.h"
#include "battle/RivalFightSteps.h"
#include "battle/Battle_Dragon.h"
#include "battle/Battle_GuildWar.h"
#include "battle/UIBattleArena.h"
#include "combat/Ustate.h"
#include "combat/UstateConfig.h"
#include "core/ClientSettings.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/quest/RankListMgr.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

constexpr int32_t kArenaScene = 210001;
constexpr int kGui = 5;

// Ranks 1000, 100 and 10, best rank last (the lookup walks them in this order).
// rank, lvl, (unread), hp, att, def, crir, des, combat, skstar, sklvl, chain1, chain2
constexpr const char* kAttr =
    "rank\tlvl\tname\thp\tatt\tdef\tcrir\tdes\tcombat\tskstar\tsklvl\tc1\tc2\n"
    "1000\t1\tx\t100\t10\t5\t0\t0\t1000\t0\t1\t1\t1\n"
    "100\t10\tx\t1000\t10\t20\t2\t2\t5000\t1\t3\t2\t2\n"
    "10\t21\tx\t1003\t15\t20\t4\t4\t9000\t3\t7\t3\t3\n";

int64_t Bot(int64_t rank) { return ClientSettings::Instance().lBotID + rank; }

class ArenaFightTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    eng->physics().SetLayerName(kGui, "GUI");
    h.WriteScene("Arena", 7, std::string(R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "GUICamera", "components": [{"type": "Camera", "fields": {"cullingMask": )") +
                                 std::to_string(1 << kGui) + "}}]}]}");
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kArenaScene);
    row->set_type(2);
    row->set_cate(20);
    row->set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    SetAIParams({Row("PVP0", "probe", 0), Row("PVP101", "probe", 0), Row("PVP102", "probe", 0)});
    for (int n : {110, 111, 112}) GameLang::SetText(n, "T" + std::to_string(n));
    savedCls = ClientSettings::Instance().nBotClassCount;
    savedCounters = CounterConf::Instance().mCounterBase;
    CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>();
    ConfigMgr::Instance().SetConfigText("Ustate", "<UstateList><Ustate id=\"103\"/></UstateList>");
    UstateConfigMgr::s_Instance.reset();
    SetTexts(kAttr, "");
    ArenaRival::mCurRival.reset();
  }
  void TearDown() override {
    ArenaRival::mCurRival.reset();
    ClientSettings::Instance().nBotClassCount = savedCls;
    CounterConf::Instance().mCounterBase = savedCounters;
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("ArenaRoleAttr");
    ConfigMgr::Instance().RemoveConfigText("ArenaRandSkill");
    ItemProMgr::Instance().Clear();
    arena().LoadAttr();
    arena().LoadSk();
    AIFightTest::TearDown();
  }

  static ArenaRoleDataMgr& arena() { return ArenaRoleDataMgr::Instance(); }
  // The two texts ("" leaves a text out), read again.
  static void SetTexts(const std::string& attr, const std::string& skills) {
    auto set = [](const char* name, const std::string& text) {
      if (text.empty()) ConfigMgr::Instance().RemoveConfigText(name);
      else ConfigMgr::Instance().SetConfigText(name, text);
    };
    set("ArenaRoleAttr", attr);
    set("ArenaRandSkill", skills);
    arena().LoadAttr();
    arena().LoadSk();
  }
  static void Counter(int32_t idx, int32_t val) {
    auto* r = CounterConf::Instance().mCounterBase->add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  // Skill items (id, class, subclass).
  static void Skills(const std::vector<std::tuple<int32_t, int32_t, int32_t>>& rows) {
    auto t = std::make_shared<Config::ItemBase>();
    for (auto [id, cls, sub] : rows) {
      auto* r = t->add_item();
      r->set_idx(id);
      r->set_cls(cls);
      r->set_subclass(sub);
    }
    ItemProMgr::Instance().SetConf(t);
  }

  std::vector<Msg::SetEvent::Req> Events() { return RequestsOf<Msg::SetEvent::Req>(Sync(), "Msg.SetEvent.Req"); }
  static std::vector<std::pair<int32_t, int32_t>> EvArgs(const std::vector<Msg::SetEvent::Req>& evs) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& e : evs) out.emplace_back(e.evt(), e.arg_a());
    return out;
  }

  // Logged in, the arena started from the town with `rival` and entered on the server's
  // answer; the fight once both fighters stand and the HUD has started it.
  Battle_Arena* EnterArena(const Def::Role& rival, bool login = true) {
    if (login) LoginAsHero();
    Lobby town(nullptr, nullptr);
    town.StartArena(&rival);
    const auto asked = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
    EXPECT_EQ(asked.size(), 1u);
    if (asked.empty()) return nullptr;
    EXPECT_EQ(asked[0].scene_id(), kArenaScene);
    sentOnEntry = ChangeScene(kArenaScene, ++nDsid);
    Battle_Arena* b = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
      b = Battle_Arena::Cur();
      Player* enemy = b ? b->plEnemy() : nullptr;
      return enemy && enemy->PlayerComponent() && me()->PlayerComponent() && b->mState == Battle::State::run;
    }));
    return b;
  }
  static Def::Role Robot(int64_t rank) {
    Def::Role r;
    r.set_id(Bot(rank));
    r.set_type(ArenaRoleDataMgr::ROLE_BOT);
    return r;
  }

  int32_t savedCls = 2;
  std::shared_ptr<Config::CounterBase> savedCounters;
  std::vector<ClientFrame> sentOnEntry;
  int64_t nDsid = 9100;
};

TEST_F(ArenaFightTest, ARobotsAttributesComeFromTheConfiguredRanksAroundIt) {
  struct Case {
    int64_t rank;
    int32_t lvl, hp, atk, def, combat;
    const char* name;
    int32_t cls;
  };
  // 55 lies halfway between 100 and 10: lvl 15.5 -> 16, hp 1001.5 -> 1002, att 12.5 -> 12
  // (halves to even); 325 is three quarters of the way from 1000 to 100; past either end the
  // first row stands; an exact rank is its row.
  for (const Case& c : {Case{55, 16, 1002, 12, 20, 7000, "T110", 102}, Case{325, 8, 775, 10, 16, 4000, "T111", 102},
                        Case{100, 10, 1000, 10, 20, 5000, "T111", 101}, Case{2000, 1, 100, 10, 5, 1000, "T112", 101},
                        Case{5, 1, 100, 10, 5, 1000, "T110", 102}}) {
    const std::optional<Def::Role> r = arena().GetRoleForArena(Bot(c.rank));
    ASSERT_TRUE(r) << c.rank;
    EXPECT_EQ(r->id(), Bot(c.rank));
    EXPECT_EQ(r->lvl(), c.lvl) << c.rank;
    EXPECT_EQ(r->attr().hp(), c.hp) << c.rank;
    EXPECT_EQ(r->attr().atk(), c.atk) << c.rank;
    EXPECT_EQ(r->attr().def(), c.def) << c.rank;
    EXPECT_EQ(r->combat(), c.combat) << c.rank;
    EXPECT_EQ(r->name(), c.name) << c.rank;
    EXPECT_EQ(r->cls(), c.cls) << c.rank << ": classes alternate by rank";
    EXPECT_EQ(r->vip(), 0);
  }
  // The name's three rank bands, on each side of 99/100 and 499/500.
  for (auto [rank, name] : {std::pair{99, "T110"}, {100, "T111"}, {499, "T111"}, {500, "T112"}}) {
    const std::optional<Def::Role> r = arena().GetRoleForArena(Bot(rank));
    ASSERT_TRUE(r) << rank;
    EXPECT_EQ(r->name(), name) << rank;
  }
  EXPECT_EQ(ArenaRoleDataMgr::_IntLerp(10, 20, 0.25), 12);
  EXPECT_EQ(ArenaRoleDataMgr::_IntLerp(10, 21, 0.5), 16);
  EXPECT_EQ(ArenaRoleDataMgr::_IntLerp(-10, -21, 0.5), -16);
}

TEST_F(ArenaFightTest, RobotIdsFarFromTheBotBaseAndABadClassCountStillGiveARobot) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t id;
    int32_t rank;
  };
  // A rank that does not fit 32 bits no longer wraps to a small (or negative) one.
  for (const Case& c : {Case{Bot(5), 5}, Case{Bot(0), 1}, Case{Bot(-7), 1}, Case{Bot((int64_t(1) << 32) + 5), INT32_MAX},
                        Case{kMax, INT32_MAX}, Case{kMin, 1}, Case{0, 1}}) {
    EXPECT_EQ(ArenaRoleDataMgr::RankOf(c.id), c.rank) << c.id;
    const std::optional<Def::Role> r = arena().GetRoleForArena(c.id);
    ASSERT_TRUE(r) << c.id;
    EXPECT_TRUE(r->cls() == 101 || r->cls() == 102) << c.id << " " << r->cls();
  }
  // A class count of 0 from the settings is refused when read; set anyway, class 101 stands.
  ClientSettings::LoadConfFromText(R"(<ClientSettings><Misc BotCls="0"/></ClientSettings>)");
  EXPECT_EQ(ClientSettings::Instance().nBotClassCount, savedCls);
  ClientSettings::Instance().nBotClassCount = 0;
  EXPECT_EQ(arena().GetRoleForArena(Bot(7))->cls(), 101);
  ClientSettings::Instance().nBotClassCount = 3;
  EXPECT_EQ(arena().GetRoleForArena(Bot(8))->cls(), 103);
}

TEST_F(ArenaFightTest, ARobotsSkillsAreDrawnFromItsClassPoolsTheSameWayEveryTime) {
  Skills({{1301, 102, 130}, {1302, 102, 130}, {1311, 102, 131}, {1321, 102, 132}, {1322, 102, 132},
          {1331, 102, 133}, {1332, 102, 133}, {1351, 102, 135}, {1352, 102, 135}, {2301, 101, 130}});
  SetTexts(kAttr,
           "id\tname\tweight\n"
           "1301\tx\t1\n1302\tx\t1\n"  // every attack skill, in pool order
           "1311\tx\t5\n"              // one chain-1 skill: only its first slot
           "1321\tx\t0\n1322\tx\t0\n"  // no weight: two empty draws
           "1331\tx\t1\n1332\tx\t3\n"
           "1351\tx\t1\n1352\tx\t1\n"  // the helper: the pool's first
           "9999\tx\t1\n"              // no item row
           "2301\n");                  // too short: id 0
  auto items = [](const Def::Role& r) {
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;  // field, id, lvl, star
    for (const Def::Item& it : r.item()) {
      EXPECT_EQ(it.id(), it.idx());
      EXPECT_EQ(it.stack(), 1);
      out.emplace_back(it.field(), it.idx(), it.lvl(), it.star());
    }
    return out;
  };
  const std::optional<Def::Role> r = arena().GetRoleForArena(Bot(1000 - 1));  // 999: class 102, interpolated
  ASSERT_TRUE(r);
  ASSERT_EQ(r->cls(), 102);
  const auto got = items(*r);
  ASSERT_EQ(got.size(), 8u);
  using T = std::tuple<int32_t, int32_t, int32_t, int32_t>;
  EXPECT_EQ(got[0], T(6301, 1301, 1, 0));
  EXPECT_EQ(got[1], T(6302, 1302, 1, 0));
  EXPECT_EQ(got[2], T(6311, 1311, 1, 0)) << "rank 999 draws with the lerped level and star";
  EXPECT_EQ(got[3], T(6312, 0, 1, 0));
  EXPECT_EQ(got[4], T(6322, 0, 1, 0));
  EXPECT_EQ(std::get<0>(got[5]), 6313);
  EXPECT_EQ(std::get<0>(got[6]), 6323);
  EXPECT_NE(std::get<1>(got[5]), std::get<1>(got[6])) << "a drawn skill leaves the copy";
  EXPECT_EQ(got[7], T(0, 1351, 1, 0));
  EXPECT_EQ(arena()._GetSkPool(102, 133)->lstWeights.size(), 2u) << "the pool itself is never changed";

  // The draw is seeded from the record: the same skills every time, whatever ran before.
  const auto first = items(*arena().GetRoleForArena(Bot(11)));
  ASSERT_GE(first.size(), 3u);
  engine::Engine::Current()->random().InitState(12345);
  EXPECT_EQ(items(*arena().GetRoleForArena(Bot(11))), first);
  EXPECT_EQ(std::get<2>(first[2]), 7) << "the rank's skill level";
  EXPECT_EQ(std::get<3>(first[2]), 3) << "and star";
  // Pools read before the item table came are read again once it is there.
  ItemProMgr::Instance().Clear();
  arena().LoadSk();
  EXPECT_TRUE(arena()._GetSkPool(102, 130)->lstWeights.empty());
  Skills({{1301, 102, 130}});
  EXPECT_EQ(arena().GetRoleForArena(Bot(999))->item_size(), 1);
}

TEST_F(ArenaFightTest, WithoutAttributeRowsNoRobotIsMadeAndTheArenaStartIsAbandoned) {
  LoginAsHero();
  SetTexts("", "");
  EXPECT_FALSE(arena().GetRoleForArena(Bot(5)));
  Lobby town(nullptr, nullptr);
  const Def::Role robot = Robot(5);
  town.StartArena(&robot);
  EXPECT_TRUE(RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req").empty());
  EXPECT_FALSE(ArenaRival::mCurRival);
  EXPECT_TRUE(Logged("no ArenaRoleAttr rows"));
  // A player rival needs no rows: stored as it came, and the arena scene asked for.
  Def::Role player;
  player.set_id(777);
  player.set_name("Rival");
  town.StartArena(&player);
  const auto asked = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), kArenaScene);
  ASSERT_TRUE(ArenaRival::mCurRival);
  EXPECT_EQ(ArenaRival::mCurRival->name(), "Rival");
  // The dragon fight reads the same holder, and the guild war the same robots.
  ASSERT_TRUE(Battle_Dragon::fnGetArenaRival && Battle_Dragon::fnGetArenaRival());
  EXPECT_EQ(Battle_Dragon::fnGetArenaRival()->name(), "Rival");
  ASSERT_TRUE(Battle_GuildWar::fnGetRoleForArena);
  EXPECT_FALSE(Battle_GuildWar::fnGetRoleForArena(Bot(5))) << "no rows, no robot";
  // A robot card without rows still names the robot.
  const Def::RoleTip tip = arena().GetRoleTip(Bot(5));
  EXPECT_EQ(tip.name(), "T110");
  EXPECT_EQ(tip.lvl(), 0);
}

TEST_F(ArenaFightTest, RankListEntriesWithoutACardShowTheRobotsCard) {
  LoginAsHero();
  Msg::GetRanks::Res res;
  res.set_type(1);
  for (int64_t id : {Bot(55), Bot(5000)}) {
    Def::Rank* r = res.add_rank();
    r->set_id(id);
    r->set_type(1);
  }
  Send("Msg.GetRanks.Res", res);
  Sync();
  const RankListMgr::RankListPtr list = RankListMgr::Instance().GetRankListByType(1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->lstRank.size(), 2u);
  const Def::RoleTip& a = list->lstRank[0].role();
  EXPECT_EQ(a.id(), Bot(55));
  EXPECT_EQ(a.name(), "T110");
  EXPECT_EQ(a.cls(), 102);
  EXPECT_EQ(a.lvl(), 16);
  EXPECT_EQ(a.combat(), 7000);
  const Def::RoleTip& b = list->lstRank[1].role();
  EXPECT_EQ(b.name(), "T112") << "a card's rank stops at 1000";
  EXPECT_EQ(b.lvl(), 1);
  EXPECT_EQ(b.cls(), 101);
}

TEST_F(ArenaFightTest, TheArenaSpawnsTheRobotBesideTheRoleAndBothFightByThePVPAI) {
  Counter(501110, 40);
  Counter(501111, 40);
  Msg::GetRanks::Res own;
  own.set_type(8192);
  Def::Rank* mine = own.add_rank();
  mine->set_type(1);
  mine->set_cur_rank(321);
  LoginAsHero();
  Send("Msg.GetRanks.Res", own);
  Sync();
  // The first arena fight is made easy by the arena script's mark, which it clears.
  ScriptMgr::Instance().ScriptDoString("ArenaMgr = {nFirstTime = 1}");
  me()->mRoleInfo.mutable_attr()->set_atk(17);
  me()->mRoleInfo.mutable_attr()->set_def(9);
  Battle_Arena* b = EnterArena(Robot(55), false);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(RequestsOf<Msg::SyncRoles::Req>(sentOnEntry, "Msg.SyncRoles.Req").empty()) << "nobody else is asked for";
  PlayerMain* hero = me()->PlayerComponent();
  PlayerMain* rival = b->plEnemy()->PlayerComponent();
  EXPECT_EQ(b->mCurRival.id(), Bot(55));
  EXPECT_EQ(b->mCurRival.lvl(), 16) << "the robot's record";
  EXPECT_EQ(b->mCurRival.attr().atk(), 10) << "17 * 3 / 5";
  EXPECT_EQ(b->mCurRival.attr().def(), 5);
  EXPECT_EQ(b->mCurRival.attr().hp(), 1002) << "kept";
  EXPECT_TRUE(ScriptMgr::Instance().GetByPath("ArenaMgr.nFirstTime").IsNil());
  EXPECT_EQ(b->nMyRankBeforeBattle, 321);
  auto* hud = dynamic_cast<UIBattleArena*>(b->mUIBattle.Get());
  ASSERT_NE(hud, nullptr) << "the arena's own HUD";
  EXPECT_EQ(hud->nMyRankAtBegin, 321);
  EXPECT_NEAR(b->mCurRival.pos().x(), me()->vInitPos.x + 6, 1e-4) << "six to the right of the entrance";
  EXPECT_NEAR(b->mCurRival.pos().z(), me()->vInitPos.z, 1e-4);
  EXPECT_GT(rival->GetPos().x, hero->GetPos().x + 5);
  struct Side {
    PlayerMain* c;
    int32_t team;
    const char* ai;
  };
  for (const Side& s : {Side{hero, 1, "PVP0"}, Side{rival, 2, "PVP102"}}) {
    EXPECT_EQ(s.c->mOwner->nTeam, s.team);
    ASSERT_NE(s.c->mAI, nullptr) << s.ai;
    EXPECT_EQ(s.c->mAI->sAIID, s.ai);
    EXPECT_FLOAT_EQ(s.c->mAI->m_fUpdateInterval, 0.02f);
    EXPECT_FLOAT_EQ(s.c->mPlayerAttr->BattleAttr()->fMoveSpeedOri, 4);
  }
  // Balanced as both stood: each got the balance state of the fight's scale.
  for (PlayerMain* c : {hero, rival}) {
    float strength = -1;
    for (int i = 0; i < c->mUstateMgr->GetUstateCount(); ++i)
      if (Ustate* u = c->mUstateMgr->GetUstateByIndex(i); u && u->mStartParam.nUstateID == 103) strength = u->mStartParam.fStrength;
    EXPECT_FLOAT_EQ(strength, b->fBalanceDamScale - 1);
  }
}

// A scene whose logic holds "Entrance2" puts the rival there, wherever the role entered.
TEST_F(ArenaFightTest, TheRivalStandsAtTheScenesSecondEntranceWhenItHasOne) {
  scenetest::ShipMapModel(h.DataDir(), "Ring", R"({"name": "Ring", "children": [{"name": "logic",
      "components": [{"type": "SceneSections", "fields": {"m_sections": [{"m_left": 0, "m_right": 20}], "m_fSizeZ": 4}}],
      "children": [{"name": "Entrance", "transform": {"position": [2, 0, 1]}, "components": [{"type": "SceneZone"}]},
                   {"name": "Entrance2", "transform": {"position": [13, 0, 2]}}]}]})");
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& row : *table->mutable_item())
    if (row.idx() == kArenaScene) row.set_model("Map/Ring");
  SceneConfMgr::Instance().mSceneBaseConf = table;
  Battle_Arena* b = EnterArena(Robot(55));
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->mCurRival.pos().x(), 13);
  EXPECT_FLOAT_EQ(b->mCurRival.pos().z(), 2);
  const engine::Vector3 at = b->plEnemy()->PlayerComponent()->GetPos();
  EXPECT_NEAR(at.x, 13, 1e-3);
  EXPECT_NEAR(at.z, 2, 1e-3);
  EXPECT_LT(me()->PlayerComponent()->GetPos().x, 5) << "the role stays at the first entrance";
}

TEST_F(ArenaFightTest, BalancingScalesDamageToTheConfiguredNumberOfHits) {
  Battle_Arena* b = EnterArena(Robot(55));
  ASSERT_NE(b, nullptr);
  PlayerMain* hero = me()->PlayerComponent();
  PlayerMain* rival = b->plEnemy()->PlayerComponent();
  struct Case {
    int32_t bound;                   // MIN = MAX
    int64_t hpA, atkA, defA, hpB, atkB, defB;
    float scale;
  };
  // nA = B's HP over A's hit (attack less defence, at least 1); nB likewise.
  for (const Case& c : {Case{50, 1000, 10, 0, 300, 5, 0, 1},     // nA 30, nB 200: within
                        Case{50, 1200, 10, 0, 1000, 10, 0, 2},   // 100 and 120: both too long
                        Case{50, 250, 10, 0, 200, 10, 0, 0.5f},  // 20 and 25: both too short
                        Case{50, 1000, 5, 0, 100, 10, 10, 2},    // the defence eats A's attack: 1 a hit
                        Case{10, 90, 10, 0, 80, 10, 0, 0.9f}}) {  // 8 and 9 under a bound of 10
    CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>();
    Counter(501110, c.bound);
    Counter(501111, c.bound);
    hero->mPlayerAttr->OverrideBattleAttr(10, c.hpA, int32_t(c.atkA), int32_t(c.defA), 0, 0, 0);
    rival->mPlayerAttr->OverrideBattleAttr(10, c.hpB, int32_t(c.atkB), int32_t(c.defB), 0, 0, 0);
    b->_Rebalance();
    EXPECT_FLOAT_EQ(b->fBalanceDamScale, c.scale) << c.hpA << " " << c.hpB;
  }
  // Bounds of 0 would divide by zero: the defaults of 50 stand in.
  CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>();
  Counter(501110, 0);
  Counter(501111, 0);
  hero->mPlayerAttr->OverrideBattleAttr(10, 1200, 10, 0, 0, 0, 0);
  rival->mPlayerAttr->OverrideBattleAttr(10, 1000, 10, 0, 0, 0, 0);
  b->_Rebalance();
  EXPECT_FLOAT_EQ(b->fBalanceDamScale, 2);
}

TEST_F(ArenaFightTest, TheTimeLimitAndTheDeathsEachReportTheLevelEndOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> events;
    Battle::State state;
  };
  bool login = true;
  for (const Case& c : {Case{"time", {{102, 0}}, Battle::State::run}, Case{"rival", {{102, 1}}, Battle::State::end},
                        Case{"role", {{101, 0}, {102, 0}}, Battle::State::end}}) {
    SCOPED_TRACE(c.what);
    Battle_Arena* b = EnterArena(Robot(55), login);
    login = false;
    ASSERT_NE(b, nullptr);
    b->bNoSlowMotionAtResult = true;
    Events();
    const std::string what = c.what;
    if (what == "time") {
      b->mBattleTimeEllaps = 119.9f;
      Frames(1);
      EXPECT_TRUE(Events().empty()) << "not yet";
      b->mBattleTimeEllaps = 119.99f;
      Frames(1);
    } else if (what == "rival") {
      b->PostProcPlayerDead(b->plEnemy());
    } else {
      b->PostProcPlayerDead(me());
    }
    EXPECT_EQ(EvArgs(Events()), c.events);
    EXPECT_TRUE(b->bStopBattleTime);
    EXPECT_EQ(b->mState, c.state);
    // Whatever falls or runs out afterwards reports nothing more.
    b->PostProcPlayerDead(me());
    b->PostProcPlayerDead(b->plEnemy());
    EXPECT_EQ(b->mState, Battle::State::end) << "a fall ends the fight";
    b->mBattleTimeEllaps = 200;
    b->bStopBattleTime = false;
    Frames(2);
    EXPECT_TRUE(Events().empty());
  }
}

// The clock runs out on exactly the limit, which stops the battle time; a moment before it
// runs on.
TEST_F(ArenaFightTest, TheTimeRunsOutOnExactlyItsLimit) {
  Battle_Arena* b = EnterArena(Robot(55), true);
  ASSERT_NE(b, nullptr);
  for (auto [t, out] : {std::pair{119.99f, false}, {120.0f, true}}) {
    b->bStopBattleTime = false;
    b->mBattleTimeEllaps = t;
    EXPECT_EQ(RivalFightSteps::TimeRanOut(*b, b->TOTAL_TIME), out) << t;
    EXPECT_EQ(b->bStopBattleTime, out) << t;
  }
}

TEST_F(ArenaFightTest, DamagedArenaTextsNeverBreakARobot) {
  Skills({{1301, 101, 130}, {1311, 101, 131}, {1321, 102, 132}, {1351, 102, 135}});
  const std::string skills = "id\tname\tweight\n1301\tx\t1\n1311\tx\t2.5\n1321\tx\t1\n1351\tx\t1\n";
  std::mt19937 rng(20261227);
  for (int i = 0; i < 300; ++i) {
    SetTexts(i % 2 ? testsupport::Mutate(kAttr, rng) : std::string(kAttr), i % 2 ? skills : testsupport::Mutate(skills, rng));
    for (int64_t rank : {1, 55, 999, 1000, 5000}) {
      const std::optional<Def::Role> r = arena().GetRoleForArena(Bot(rank));
      if (arena().lstAttr.empty()) {
        EXPECT_FALSE(r);
        continue;
      }
      ASSERT_TRUE(r);
      EXPECT_TRUE(r->cls() == 101 || r->cls() == 102);
      EXPECT_LE(r->item_size(), 9);
      for (const Def::Item& it : r->item()) EXPECT_TRUE(it.idx() == 0 || ItemProMgr::Instance().Find(it.idx())) << it.idx();
      arena().GetRoleTip(Bot(rank));
    }
  }
}

}  // namespace
}  // namespace clienttest
