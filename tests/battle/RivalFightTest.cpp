// The one-rival fights in the running client, entered by the server's scene-change answer
// with real tables: the dragon challenge (the rival's strength from the world boss and its
// ranking, its first pet left at home, the chosen buff, the 3 s count-down, the 120 s limit,
// the relive and the win), the guild war (the robot's rank and scaling drawn from the seeded
// battle table, the carried HP and pets, both deaths and the 60 s limit) and the escort
// robbery (the robbed escort's role, the inspire buffs, its deaths and the gains record).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Common.pb.h"
#include "Cfg/WorldBoss.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "battle/Battle_Dragon.h"
#include "battle/Battle_GuildWar.h"
#include "battle/Battle_TransportRob.h"
#include "battle/UIBattlePVP.h"
#include "combat/Ustate.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "combat/ai/PlayerAIBrain_PVP.h"
#include "core/ClientSettings.h"
#include "core/RandomCached.h"
#include "data/GameLang.h"
#include "features/social/GuildManager.h"
#include "item/ItemOPNotifier.h"
#include "scene/CamSlowMotionMgr.h"

namespace clienttest {
namespace {

constexpr int32_t kDragon = 134, kGuildWar = 135, kRob = 136;
// The layer gets its name in SetUp and is then handed to the shipped scenes, so both uses must
// keep the same number.
constexpr int kGuiLayer = 5;
constexpr int32_t kPetA = 8301, kPetB = 8302, kSword = 8400;

// Each list keeps the order of sending within its own kind; the order between an event and a
// counter is not recorded.
struct Sent {
  std::vector<Msg::SetEvent::Req> events;
  std::vector<Msg::SetCounter::Req> counters;
};

// A test fills the static hooks and the role first, then calls Enter, because the fight reads them
// while it prepares the rival. CountDownStartsTheFight brings it to the running state, a bare
// Requests() drops what was sent so far, and the next Requests() then shows only what the tested
// blow or time limit caused.
class RivalFightTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    fighttest::ShipRivalFightScene(h, kGuiLayer, {kDragon, kGuildWar, kRob});
    // The 0.02 is the think interval that RivalIsPlayedAtItsEntrance expects to find on the
    // rival's AI.
    SetAIParams({Row("PVP0", "PVP", 0.02f)});
  }
  // The hooks are static and several capture locals of a test body by reference, so one left
  // installed would reach into a finished test. The buff id, the gains list and the Ustate rows
  // are static state too and would change the next fight.
  void TearDown() override {
    Battle_Dragon::fnGetArenaRival = nullptr;
    Battle_Dragon::fnGetWorldBossRankVal = nullptr;
    Battle_Dragon::nUstateId = 0;
    Battle_GuildWar::fnGetRoleForArena = nullptr;
    Battle_TransportRob::fnGetRobberyRival = nullptr;
    Battle_TransportRob::lstResultGain.clear();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    UstateConfigMgr::s_Instance.reset();
    // A last blow's slow motion would otherwise run on into the next test's countdown.
    CamSlowMotionMgr::Instance().Reset();
    AIFightTest::TearDown();
  }

  // Logged in (once) with a hero of the attributes, the scene's answer sent, frames stepped
  // until its rival stands in the scene.
  Battle* Enter(int32_t scene, int32_t atk = 1000, int32_t hp = 20000, int32_t def = 500) {
    // Tests that touch the role or deliver tables before the fight log in themselves; a second
    // login is skipped here.
    if (!me()) LoginAsHero();
    if (!me()) return nullptr;
    // The attributes are written before the scene change because the rivals are derived from them:
    // the dragon rival takes the attack, the guild war robot a percentage of all three.
    Def::RoleAttr* a = me()->mRoleInfo.mutable_attr();
    a->set_atk(atk);
    a->set_hp(hp);
    a->set_def(def);
    // A test may enter several fights in a row, and the old one stays current until the new scene
    // replaces it. Waiting for any battle at all would hand back the finished one.
    Battle* before = Battle::Cur();
    // The entry count makes the value differ on each entry, even into the same scene: the second
    // entry's is 1000 above the first's.
    ChangeScene(scene, 0x5EED0000 + scene + 1000 * ++nEntries);
    // A function that returns a value cannot use ASSERT, so a failed wait is recorded here and a
    // null result leaves it to the caller to stop.
    EXPECT_TRUE(PumpUntil([&] { return Battle::Cur() && Battle::Cur() != before; }));
    Battle* b = Battle::Cur();
    if (!b || b == before) return nullptr;
    EXPECT_TRUE(PumpUntil([&] { return b->GetScene() && b->GetScene()->buildComplete && (!withRival || Rival()); }));
    Frames(2);
    return b;
  }
  // Set to false before Enter when no rival is expected; otherwise the wait for one would run out
  // and fail the test.
  bool withRival = true;
  int nEntries = 0;
  // Takes the first player that is not the main role and already has its character. A player still
  // without one counts as absent, which is what makes Enter wait for the model.
  Player* Rival() {
    for (int i = 0; i < client().mPlayerManager->GetPlayerCount(); ++i)
      if (Player* p = client().mPlayerManager->GetPlayerByIndex(i); p && p != me() && p->PlayerComponent()) return p;
    return nullptr;
  }
  // Needs a logged-in main role, as me() is not checked here.
  PlayerMain* Hero() { return me()->PlayerComponent(); }

  // The events and counters the client sent since the last call.
  Sent Requests() {
    Sent s;
    // Frames with other names are skipped, so an empty result means none of these two kinds was
    // sent, not that the client was silent.
    for (const ClientFrame& f : Sync()) {
      if (f.name == "Msg.SetEvent.Req") s.events.emplace_back().ParseFromString(f.body);
      if (f.name == "Msg.SetCounter.Req") s.counters.emplace_back().ParseFromString(f.body);
    }
    return s;
  }
  // Gives the two arguments of each matching event in sending order. Comparing the whole list
  // therefore also checks how many were sent, and a repeated report fails the test.
  static std::vector<std::pair<int32_t, int32_t>> EventsOf(const Sent& s, int32_t evt) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& e : s.events)
      if (e.evt() == evt) out.push_back({e.arg_a(), e.arg_b()});
    return out;
  }

  // The 3 s count-down shown, the fight held until it ends, then running.
  void CountDownStartsTheFight(Battle* b) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    auto* ui = dynamic_cast<UIBattlePVP*>(b->mUIBattle.Get());
    ASSERT_NE(ui, nullptr) << "the PVP HUD";
    EXPECT_TRUE(Logged("countdown: 3 s"));
    EXPECT_EQ(b->mState, Battle::State::not_start);
    EXPECT_TRUE(b->mHoldBattleLogic);
    EXPECT_EQ(ui->mRival.Get(), Rival()->PlayerComponent());
    EXPECT_FALSE(ui->bLuaUIBattleShown);
    // Two of the three seconds must leave the fight held. The rest is awaited rather than counted,
    // so the frames already stepped by Enter do not matter.
    Frames(100, 0.02f);  // 2 s
    EXPECT_EQ(b->mState, Battle::State::not_start);
    ASSERT_TRUE(PumpUntil([&] { return b->mState == Battle::State::run; }));
    EXPECT_FALSE(b->mHoldBattleLogic);
  }

  // The arena answers every role id with a role of 1,000 HP.
  static void ArenaRolesOf1000HP() {
    // The requested id is echoed back, so the robot's id still follows from the rank the fight
    // drew.
    Battle_GuildWar::fnGetRoleForArena = [](int64_t id) -> std::optional<Def::Role> {
      Def::Role r;
      r.set_id(id);
      r.mutable_attr()->set_hp(1000);
      return r;
    };
  }

  // The rival stands at the second entrance in team 2, played by the PVP brain.
  void RivalIsPlayedAtItsEntrance() {
    Player* r = Rival();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nTeam, 2);
    EXPECT_EQ(me()->nTeam, 1);
    PlayerMain* c = r->PlayerComponent();
    EXPECT_FLOAT_EQ(c->GetPos().x, 9);
    // The rival enters at x 9 and the hero at x 2, so facing the hero means facing left.
    EXPECT_EQ(c->GetFace(), ePlayerFaceDir::left);
    EXPECT_FLOAT_EQ(Hero()->GetPos().x, 2);
    ASSERT_NE(c->mAI, nullptr);
    EXPECT_NE(dynamic_cast<PlayerAIBrain_PVP*>(c->mAI->m_AIBrain.get()), nullptr);
    EXPECT_FLOAT_EQ(c->mAI->m_fUpdateInterval, 0.02f);
    EXPECT_FLOAT_EQ(c->mPlayerAttr->BattleAttr()->fMoveSpeedOri, 4);
  }
};

// ---- the dragon challenge -----------------------------------------------------------

TEST_F(RivalFightTest, TheDragonRivalsHPComesFromItsBossDamage) {
  // The expected HP is the ranking value over the divisor, times 120: 3,000,000 / 300 = 10,000,
  // and 10,000 * 120 = 1,200,000. With the fallback divisor of 120 the value comes back unchanged.
  struct Case {
    const char* name;
    int64_t val, divisor;
    int32_t hp;
  };
  // The rows cover both ends of the result and the unusable divisors. 299 at a divisor of 300
  // gives far less than 100,000 and is raised to it, while the largest 64-bit value must be capped
  // instead of wrapping. 2^32 has only zeros in its low 32 bits, so it ends up at the same
  // fallback as 0.
  const Case cases[] = {
      {"per 300", 3'000'000, 300, 1'200'000},
      {"a divisor of 0 is 120", 3'000'000, 0, 3'000'000},
      {"below the divisor: the floor of 100000", 299, 300, 100000},
      {"a negative divisor is 120, not a sign flip", 3'000'000, -300, 3'000'000},
      {"read as 32 bits: 2^32 is 0", 3'000'000, int64_t(1) << 32, 3'000'000},
      {"too much for the record keeps its largest HP", std::numeric_limits<int64_t>::max(), 1,
       std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Battle_Dragon::RivalHP(c.val, c.divisor), c.hp);
  }
}

TEST_F(RivalFightTest, TheDragonRivalIsPreparedPlayedAndBeatenWithinItsTimeLimit) {
  Config::ItemBase items;
  itemtest::BaseRow(items, kPetA, "pet a", 8, Def::ITEM_EQUIP_PET);
  itemtest::BaseRow(items, kPetB, "pet b", 8, Def::ITEM_EQUIP_PET);
  itemtest::BaseRow(items, kSword, "sword", 8, 1);
  Config::WorldBoss boss;
  // Two levels with different defences show that the row is picked by level; the variable sent
  // below carries level 4, so 444 is expected and not 70.
  for (auto [lvl, def] : {std::pair{3, 70}, {4, 444}}) {
    auto* r = boss.add_item();
    r->set_idx(lvl);
    r->set_level(lvl);
    r->set_def(def);
  }
  Def::Role rival;
  rival.set_id(9001);
  rival.set_name("champion");
  // The HP and attack of 5 are placeholders that the preparation must overwrite, with 1,200,000
  // and 777.
  rival.mutable_attr()->set_hp(5);
  rival.mutable_attr()->set_atk(5);
  // A pet with field 0 is not worn and must stay, although it comes before the worn ones. Of the
  // two with field 8001 the first, kPetB, is dropped and the later kPetA is kept.
  for (auto [idx, field] : {std::pair{kSword, 1}, {kPetA, 0}, {kPetB, 8001}, {kPetA, 8001}}) {
    auto* it = rival.add_item();
    it->set_idx(idx);
    it->set_field(field);
  }
  // The hook returns a pointer to this local, so the role has to outlive the fight's preparation.
  Battle_Dragon::fnGetArenaRival = [&rival]() -> const Def::Role* { return &rival; };
  Battle_Dragon::fnGetWorldBossRankVal = [](int64_t id) -> std::optional<int64_t> {
    // Only the rival's own id has a ranking value, so the expected HP also proves which id was
    // looked up.
    if (id == 9001) return 3'000'000;
    return std::nullopt;
  };
  Battle_Dragon::nUstateId = 8201;
  LoginAsHero();
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &items}, {507, &boss}}));
  // One variable carries two inputs: val_i is the boss level that selects the defence, val_i64 the
  // divisor for the rival's HP.
  Msg::GetVariables::Res vars;
  auto* v = vars.add_var();
  v->set_idx(Def::VARIABLE_WORLD_BOSS_DIETIME);
  v->set_val_i(4);
  v->set_val_i64(300);
  Send("Msg.GetVariables.Res", vars);
  Sync();

  Battle* b = Enter(kDragon, 777);
  auto* d = dynamic_cast<Battle_Dragon*>(b);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Battle_Dragon::Cur(), d);
  Player* r = Rival();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(d->Enemy(), r);
  EXPECT_EQ(r->mRoleInfo.attr().atk(), 777) << "the main role's attack";
  EXPECT_EQ(r->mRoleInfo.attr().def(), 444) << "the boss's defence at level 4";
  EXPECT_EQ(r->mRoleInfo.attr().hp(), 1'200'000);
  std::vector<std::pair<int32_t, int32_t>> kept;
  for (const Def::Item& it : d->mCurRival.item()) kept.push_back({it.idx(), it.field()});
  EXPECT_EQ(kept, (std::vector<std::pair<int32_t, int32_t>>{{kSword, 1}, {kPetA, 0}, {kPetA, 8001}}))
      << "only the first worn pet stays at home";
  RivalIsPlayedAtItsEntrance();
  EXPECT_EQ(Hero()->mPlayerAttr->GetHP(), Hero()->mPlayerAttr->BattleAttr()->hpmax) << "the buff fills HP";
  EXPECT_EQ(b->mUIBattle.Get()->mSelfHP.Get(), Hero());
  CountDownStartsTheFight(b);
  Requests();

  // The main role may die and revive; the relive form opens while the fight runs.
  Hero()->OnHPZero();
  EXPECT_TRUE(Logged("UIBattle.InvokeUIReliveWorldBoss"));
  EXPECT_EQ(b->mState, Battle::State::run);

  // The limit reports a loss once and lets the fight go on.
  b->mBattleTimeEllaps = 119.9f;
  // The clock was set just short of 120 s, so a few frames cross the limit without playing two
  // minutes.
  Frames(20);
  Sent s = Requests();
  EXPECT_EQ(EventsOf(s, 102), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(b->mState, Battle::State::run);
  Frames(20);
  EXPECT_TRUE(EventsOf(Requests(), 102).empty());

  // The loss reported at the limit does not settle the fight: the rival's later fall still sends a
  // win, with 1 as first argument, and ends it.
  r->PlayerComponent()->OnHPZero();
  EXPECT_EQ(EventsOf(Requests(), 102), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_EQ(b->mState, Battle::State::end);
  // The hero's first death already logged the relive form, and that old line would satisfy the
  // search below.
  console.lines.clear();
  Hero()->OnHPZero();
  EXPECT_FALSE(Logged("InvokeUIReliveWorldBoss")) << "no relive after the end";
}

// With no ranking hook the HP stays at 4321; not even the floor of 100,000 from RivalHP is
// applied.
TEST_F(RivalFightTest, TheDragonWithoutARankingRecordOrBuffKeepsTheRivalsHPAndTheHeros) {
  Def::Role rival;
  rival.set_id(9002);
  rival.mutable_attr()->set_hp(4321);
  Battle_Dragon::fnGetArenaRival = [&rival]() -> const Def::Role* { return &rival; };
  Battle* b = Enter(kDragon);
  ASSERT_NE(dynamic_cast<Battle_Dragon*>(b), nullptr);
  ASSERT_NE(Rival(), nullptr);
  EXPECT_EQ(Rival()->mRoleInfo.attr().hp(), 4321);
  EXPECT_EQ(b->mUIBattle.Get()->mSelfHP.Get(), nullptr) << "no buff chosen";
}

TEST_F(RivalFightTest, TheDragonWithoutARivalStaysHeldAndSaysSo) {
  withRival = false;
  Battle* b = Enter(kDragon);
  ASSERT_NE(dynamic_cast<Battle_Dragon*>(b), nullptr);
  EXPECT_EQ(Rival(), nullptr);
  EXPECT_TRUE(Logged("Battle_Dragon: no rival chosen"));
  EXPECT_EQ(b->mState, Battle::State::not_start);
}

// ---- the guild war ------------------------------------------------------------------------

TEST_F(RivalFightTest, TheGuildWarRobotsRankAndScaleAreDrawnFromTheSeededBattleTable) {
  // Records each id asked for, so the comparison below also fails if the robot is requested twice.
  std::vector<int64_t> asked;
  Battle_GuildWar::fnGetRoleForArena = [&asked](int64_t id) -> std::optional<Def::Role> {
    asked.push_back(id);
    Def::Role r;
    r.set_id(id);
    r.set_name("robot");
    r.mutable_attr()->set_hp(1);
    r.mutable_attr()->set_crir(77);
    return r;
  };
  Battle* b = Enter(kGuildWar, 1000, 20000, 500);
  auto* g = dynamic_cast<Battle_GuildWar*>(b);
  ASSERT_NE(g, nullptr);
  // The same table the fight seeded from its scene id, read in the fight's order.
  RandomCached table;
  // The draws depend on their order: the rank comes first and the percentage second, and swapping
  // them would take different entries of the table.
  table.Init(b->mRandCache.nSeed);
  const int32_t rank = table.RangeI(0, 100);
  const int32_t pct = table.RangeI(50, 70);
  EXPECT_EQ(g->nRivalRank, rank);
  EXPECT_EQ(g->nRivalPercent, pct);
  // The upper bound is exclusive, so the percentage runs from 50 to 69.
  ASSERT_GE(pct, 50);
  ASSERT_LT(pct, 70);
  EXPECT_EQ(asked, std::vector<int64_t>{ClientSettings::lBotID + rank});
  Player* r = Rival();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mRoleInfo.id(), ClientSettings::lBotID + rank);
  EXPECT_EQ(r->mRoleInfo.name(), GameLang::GetText(Battle_GuildWar::kRivalNameText));
  // At 60 percent, for example, the robot gets 600 attack, 12,000 HP and 300 defence. These inputs
  // divide evenly at any percentage; rounding is covered by the scaling test.
  EXPECT_EQ(r->mRoleInfo.attr().atk(), pct * 1000 / 100);
  EXPECT_EQ(r->mRoleInfo.attr().hp(), pct * 20000 / 100);
  EXPECT_EQ(r->mRoleInfo.attr().def(), pct * 500 / 100);
  EXPECT_EQ(r->mRoleInfo.attr().crir(), 77) << "the robot's other attributes stay";
  RivalIsPlayedAtItsEntrance();
  CountDownStartsTheFight(b);
}

TEST_F(RivalFightTest, GuildWarScalingTruncatesAsTheEdgeCaseSays) {
  Def::RoleAttr self;
  self.set_atk(1000);
  self.set_hp(20000);
  self.set_def(500);
  Def::Role rival;
  Battle_GuildWar::ScaleRival(rival, self, 55);
  EXPECT_EQ(rival.attr().atk(), 550);
  EXPECT_EQ(rival.attr().hp(), 11000);
  EXPECT_EQ(rival.attr().def(), 275);
  self.set_hp(std::numeric_limits<int32_t>::max());
  self.set_def(3);
  // The product 69 * 2,147,483,647 needs 64 bits, while the result, 1,481,763,716, fits the field
  // again. For the defence 69 * 3 / 100 is 2.07 and becomes 2. Reusing the rival shows that
  // scaling starts from the hero's values, not from the rival's earlier ones.
  Battle_GuildWar::ScaleRival(rival, self, 69);
  EXPECT_EQ(rival.attr().hp(), int32_t(int64_t(69) * std::numeric_limits<int32_t>::max() / 100)) << "no overflow";
  EXPECT_EQ(rival.attr().def(), 2);
}

TEST_F(RivalFightTest, GuildWarDeathsCarryTheHPAndPetsAndTheLimitReportsOnce) {
  ArenaRolesOf1000HP();
  struct Case {
    const char* name;
    bool heroDies;
    int32_t counter1310;  // -1: the hero's HP left
    std::vector<std::pair<int32_t, int32_t>> death101, end102;
    const char* log;
  };
  // Event 102 carries the outcome and the war line, 3 here. Event 101 is expected only when the
  // hero dies, together with a counter of 0.
  const Case cases[] = {
      {"the rival falls: the HP left is kept", false, -1, {}, {{1, 3}}, "Battle_GuildWar End 1"},
      {"the hero falls: full HP next time, pets forgotten", true, 0, {{0, 0}}, {{0, 3}}, "Battle_GuildWar End 0"},
  };
  LoginAsHero();
  // One fight of the war after the other, each entered with 3,200 HP left by the last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first leaves exactly one HP record, so the second fight does not see the first
    // one's.
    me()->mRoleInfo.clear_counter();
    auto* cnt = me()->mRoleInfo.add_counter();
    cnt->set_type(Def::COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR);
    cnt->set_num(3200);
    client().mGuildManager->nGuildWarLine = 3;
    client().mGuildManager->RecordGuildWarUsePets(55);
    Battle* b = Enter(kGuildWar);
    ASSERT_NE(dynamic_cast<Battle_GuildWar*>(b), nullptr);
    const float maxHp = Hero()->mPlayerAttr->BattleAttr()->hpmax;
    // The carried HP is limited by the hero's maximum, hence the smaller of the two.
    EXPECT_FLOAT_EQ(Hero()->mPlayerAttr->GetHP(), std::min(3200.0f, maxHp)) << "the HP the last fight left";
    CountDownStartsTheFight(b);
    Requests();
    // Read before the blow, because the counter must hold the HP at the end of the fight, with its
    // fraction cut off.
    const float hpLeft = Hero()->mPlayerAttr->GetHP();
    (c.heroDies ? Hero() : Rival()->PlayerComponent())->OnHPZero();
    const Sent s = Requests();
    ASSERT_EQ(s.counters.size(), 1u);
    EXPECT_EQ(s.counters[0].type(), Def::COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR);
    EXPECT_EQ(s.counters[0].num(), c.counter1310 < 0 ? int32_t(hpLeft) : c.counter1310);
    EXPECT_EQ(EventsOf(s, 101), c.death101);
    EXPECT_EQ(EventsOf(s, 102), c.end102);
    EXPECT_TRUE(Logged(c.log));
    EXPECT_EQ(b->mState, Battle::State::end);
    EXPECT_TRUE(b->bStopBattleTime);
    EXPECT_EQ(client().mGuildManager->ExistPets(55), !c.heroDies);
    // The stopped clock sends no limit report afterwards.
    b->mBattleTimeEllaps = 61;
    Frames(5);
    EXPECT_TRUE(EventsOf(Requests(), 102).empty());
  }
}

// More HP left than an int counts (a hostile reference) is kept as the largest int.
TEST_F(RivalFightTest, AGuildWarHPPastTheIntRangeIsKeptAsTheLargest) {
  ArenaRolesOf1000HP();
  LoginAsHero();
  Battle* b = Enter(kGuildWar);
  ASSERT_NE(dynamic_cast<Battle_GuildWar*>(b), nullptr);
  CountDownStartsTheFight(b);
  // The maximum is raised along with the HP so that 3,000,000,000 is a full bar. Converting such a
  // float straight to a 32-bit integer is undefined in C++, so it has to be capped at
  // 2,147,483,647 first.
  Hero()->mPlayerAttr->BattleAttr()->hpmax = 3e9f;
  Hero()->mPlayerAttr->SetHP(3e9f);
  Requests();
  Rival()->PlayerComponent()->OnHPZero();
  const Sent s = Requests();
  ASSERT_EQ(s.counters.size(), 1u);
  EXPECT_EQ(s.counters[0].type(), Def::COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR);
  EXPECT_EQ(s.counters[0].num(), INT32_MAX);
}

TEST_F(RivalFightTest, GuildWarTimeLimitReportsOnceWithTheLine) {
  ArenaRolesOf1000HP();
  LoginAsHero();
  client().mGuildManager->nGuildWarLine = 2;
  Battle* b = Enter(kGuildWar);
  ASSERT_NE(b, nullptr);
  CountDownStartsTheFight(b);
  Requests();
  b->mBattleTimeEllaps = 59.95f;
  Frames(10);
  EXPECT_EQ(EventsOf(Requests(), 102), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
  EXPECT_EQ(b->mState, Battle::State::run) << "the characters fight on until the server's answer";
  // The clock is still past 60 s and the fight still runs, so only the fight's own memory of the
  // report keeps it from being sent again.
  Frames(10);
  EXPECT_TRUE(EventsOf(Requests(), 102).empty());
}

TEST_F(RivalFightTest, TheGuildWarWithoutARobotStaysHeldAndSaysSo) {
  withRival = false;
  Battle* b = Enter(kGuildWar);
  ASSERT_NE(dynamic_cast<Battle_GuildWar*>(b), nullptr);
  EXPECT_EQ(Rival(), nullptr);
  EXPECT_TRUE(Logged("Battle_GuildWar: no robot of rank"));
  EXPECT_EQ(b->mState, Battle::State::not_start);
}

// ---- the escort robbery -------------------------------------------------------------------

TEST_F(RivalFightTest, TheEscortRobberyFightsTheRobbedRoleAndKeepsTheGains) {
  Def::Role escort;
  escort.set_id(kHero);  // the escort's own id would clash with the robber's
  escort.set_name("escort");
  escort.mutable_attr()->set_hp(3000);
  auto* inspired = escort.add_counter();
  inspired->set_type(Battle_TransportRob::kInspireHpCounter);
  inspired->set_num(2);
  // The rows must exist for the buffs to be found, and the reload makes the config manager read
  // the text just set.
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<L><Ustate id="8211"/><Ustate id="8212"/><Ustate id="8213"/></L>)");
  UstateConfigMgr::Instance().ReloadConf();
  LoginAsHero();
  auto* mine = me()->mRoleInfo.add_counter();
  mine->set_type(Battle_TransportRob::kInspireAttCounter);
  mine->set_num(3);
  Battle_TransportRob::fnGetRobberyRival = [&escort]() -> const Def::Role* { return &escort; };
  Battle* b = Enter(kRob);
  auto* t = dynamic_cast<Battle_TransportRob*>(b);
  ASSERT_NE(t, nullptr);
  Player* r = Rival();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->i64ID(), kHero + 1);
  EXPECT_EQ(r->mRoleInfo.name(), "escort") << "no renaming";
  RivalIsPlayedAtItsEntrance();
  // Each side's own inspirations, 0.1 each; none bought gives no buff.
  struct Buff {
    PlayerMain* who;
    int32_t ustate;
    float strength;  // 0: absent
  };
  // The hero's 3 attack inspirations give 0.3 and the escort's 2 HP inspirations give 0.2. The
  // rows with 0 show that neither side receives the other's buff.
  for (const Buff& u : {Buff{Hero(), 8211, 0.3f}, {Hero(), 8212, 0}, {Hero(), 8213, 0},
                        {r->PlayerComponent(), 8211, 0}, {r->PlayerComponent(), 8213, 0.2f}}) {
    const Ustate* us = u.who->mUstateMgr->Find(u.ustate);
    SCOPED_TRACE(u.ustate);
    ASSERT_EQ(us != nullptr, u.strength > 0);
    if (us) {
      EXPECT_FLOAT_EQ(us->mStartParam.fStrength, u.strength);
    }
  }
  EXPECT_FLOAT_EQ(r->PlayerComponent()->mPlayerAttr->GetHP(), r->PlayerComponent()->mPlayerAttr->BattleAttr()->hpmax);
  EXPECT_EQ(b->mUIBattle.Get()->mSelfHP.Get(), Hero());
  CountDownStartsTheFight(b);
  Requests();

  const std::vector<ItemIdxNumPair> gains{{5, 2}, {6, 1}};
  // Gains reported for another operation must not enter the robbery's result list.
  ItemOPNotifier::Instance().NotifyGainList({{9, 9}}, 1);
  EXPECT_TRUE(Battle_TransportRob::lstResultGain.empty());
  ItemOPNotifier::Instance().NotifyGainList(gains, Battle_TransportRob::EVENT_OPER_ESCORT_ROB);
  EXPECT_EQ(Battle_TransportRob::lstResultGain.size(), 2u);

  r->PlayerComponent()->OnHPZero();
  const Sent s = Requests();
  EXPECT_EQ(EventsOf(s, 102), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  // Unlike the guild war, a robbery carries no HP over and sends no death event.
  EXPECT_TRUE(s.counters.empty());
  EXPECT_TRUE(EventsOf(s, 101).empty());
  EXPECT_TRUE(Logged("BattleTransport Send Win"));
  EXPECT_EQ(b->mState, Battle::State::end);
}

}  // namespace
}  // namespace clienttest
