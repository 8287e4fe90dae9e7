// The world-boss fight in the running client, entered by the server's scene-change answer:
// the shared HP mirrored onto the boss once a second and the boss's strength by level, the
// main role's damage reported once a second, other players' computer-driven copies (capped,
// reviving, weakened in the last fifth), the relive, the level pass, the award mails and the
// damage panel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/WorldBoss.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/BattleStatistic.h"
#include "battle/Battle_WorldBoss.h"
#include "combat/ai/PlayerScriptAI.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/WorldBossConf.h"
#include "scene/CamSlowMotionMgr.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

constexpr int32_t kBossScene = 111;  // category 14
constexpr int32_t kMonster = 7101, kBoss = 7102;
constexpr int32_t kLevel = 3;
constexpr int64_t kLevelHp = 5000000;
constexpr int32_t kCopyClass = 7;

// Acts of the characters whose states the tests follow: stand, stand-up, reborn, hurt-fly, dead.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="140"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="170"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="310"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="331"><SubAct TimeRange="0,100000"/></Anm>
</AnmType>)";

// The copies' fight-script AI of their class.
constexpr const char* kCopyAI = R"(
PVEAI7 = {}
function PVEAI7.new(pl, ai) return {mt = PVEAI7} end
)";

struct Ev {
  int32_t evt = 0, a = 0;
  bool operator==(const Ev&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Ev& e) { return o << "(" << e.evt << "," << e.a << ")"; }

class WorldBossFightTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kBossScene) row.set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    GameLang::SetText(770, "T770");
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(kActs));
    PlayerActConfMgr::Instance().m_mapActGroup[101] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 101);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kCopyAI));
  }
  void TearDown() override {
    for (int32_t idx : {Battle_WorldBoss::VARIABLE_WORLD_BOSS_HP, Battle_WorldBoss::VARIABLE_WORLD_BOSS_LEVEL})
      ServerVariableMgr::Instance().mapVars.erase(idx);
    WorldBossConf::Instance().mConf.reset();
    NPCRoleConf::Instance().mNPCTypes.reset();
    CamSlowMotionMgr::Instance().Reset();  // the level pass slows the clock
    AIFightTest::TearDown();
  }

  // The NPC tables and the world-boss table (one level), as the server delivers them.
  void DeliverTables() {
    Send("Msg.GetConfig.Res", fighttest::NPCTables(kMonster, kBoss, 30));
    Config::WorldBoss wb;
    auto* r = wb.add_item();
    r->set_idx(1);
    r->set_level(kLevel);
    r->set_hp(kLevelHp);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{507, &wb}}));
    Sync();
  }
  // The shared HP and the boss level as server variables; a negative level is left out.
  void Variables(int64_t hp, int32_t level = kLevel) {
    Msg::GetVariables::Res res;
    Def::Variable* v = res.add_var();
    v->set_idx(Battle_WorldBoss::VARIABLE_WORLD_BOSS_HP);
    v->set_val_i64(hp);
    if (level >= 0) {
      Def::Variable* l = res.add_var();
      l->set_idx(Battle_WorldBoss::VARIABLE_WORLD_BOSS_LEVEL);
      l->set_val_i(level);
    }
    Send("Msg.GetVariables.Res", res);
    Sync();
  }

  // In the world-boss fight, started, the hero standing on acts that hold every state.
  Battle_WorldBoss* Enter() {
    EnterFight(kBossScene);
    DeliverTables();
    hero->mStateMgr->nActType = 101;
    hero->mStateMgr->Start(ePlayerState::stand);
    auto* wb = Battle_WorldBoss::Cur();
    EXPECT_NE(wb, nullptr);
    return wb;
  }
  PlayerMain* SpawnBoss(int32_t group = 1) {
    Battle* b = Battle::Cur();
    Config::SceneNPC::Item r;
    r.set_scene(b->SceneIdx());
    r.set_serial(++b->nCurSummonNPCSerial);
    r.set_npcidx(kBoss);
    r.set_group_id(group);
    r.set_level("5");
    r.set_postype("p");
    r.set_cellx(5);
    PlayerMain* c = b->SpawnNPCAndSend(r);
    EXPECT_NE(c, nullptr);
    if (c) Frames(1);
    return c;
  }

  // Other players in the scene, as the server answers the role sync.
  void SyncOthers(int n, int64_t first = 3000) {
    Msg::SyncRoles::Res res;
    for (int i = 0; i < n; ++i) {
      Def::Role* r = res.add_role();
      r->set_id(first + i);
      r->set_name("p" + std::to_string(i));
      r->set_cls(kCopyClass);
      r->set_lvl(20);
      r->mutable_attr()->set_hp(800);
      r->mutable_attr()->set_atk(50);
      r->mutable_attr()->set_def(7);
    }
    Send("Msg.SyncRoles.Res", res);
    Sync();
    Frames(2);
  }
  PlayerMain* Copy(int64_t id) {
    Player* pl = client().mPlayerManager->GetPlayer(id);
    return pl ? pl->PlayerComponent() : nullptr;
  }
  int Others() { return client().mPlayerManager->GetPlayerCount() - 1; }

  // The world-boss reports and level ends sent since the last look, in order.
  std::vector<Ev> Sent() {
    std::vector<Ev> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name != "Msg.SetEvent.Req") continue;
      Msg::SetEvent::Req r;
      r.ParseFromString(f.body);
      if (r.evt() == Battle_WorldBoss::EVENT_SCENE_ATTACK || r.evt() == 102) out.push_back({r.evt(), r.arg_a()});
    }
    return out;
  }
  static Ev Attack(int32_t dmg) { return {Battle_WorldBoss::EVENT_SCENE_ATTACK, dmg}; }
  float& Damage() { return me()->mStatistics->m_fDamage; }

  void Mails(const std::vector<std::tuple<int64_t, int32_t, int32_t>>& mails) {
    Msg::GetMails::Res res;
    for (auto [id, type, gold] : mails) {
      Def::Mail* m = res.add_mail();
      m->set_id(id);
      m->set_type(type);
      m->set_item_idx_a(501001);
      m->set_item_stack_a(gold);
    }
    Send("Msg.GetMails.Res", res);
    Sync();
  }
  int Wins() const {
    int n = 0;
    for (const auto& l : console.lines)
      if (l.text.find("UIBattle.DisplayWin") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(WorldBossFightTest, TheFightRunsUnsynchronisedOnTheWorldBossSceneWithoutPause) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  EXPECT_EQ(ModeName(), "Battle_WorldBoss");
  auto* scene = dynamic_cast<WorldBossBattleScene*>(wb->GetScene());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->nMaxPlayerModel, 10);
  EXPECT_EQ(wb->MultiplayerMode(), Battle::eBattleMultiPlayerMode::none);
  EXPECT_FALSE(wb->bAllowPause);
  EXPECT_EQ(wb->mState, Battle::State::run) << "it starts when its scene is complete";
}

// The level's row sets the boss's HP; without a row the boss stays as the scene built it.
TEST_F(WorldBossFightTest, TheBossTakesItsLevelsHPAndMirrorsTheSharedHPOnceASecond) {
  struct Case {
    const char* name;
    int32_t level;  // -1: no level variable
    bool levelHp;
  };
  const std::vector<Case> cases = {
      {"a level of the table", kLevel, true},
      {"a level without a row", 9, false},
      {"no level variable", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerVariableMgr::Instance().mapVars.erase(Battle_WorldBoss::VARIABLE_WORLD_BOSS_LEVEL);
    Battle_WorldBoss* wb = Enter();
    ASSERT_NE(wb, nullptr);
    Variables(4000000, c.level);
    PlayerMain* boss = SpawnBoss();
    ASSERT_NE(boss, nullptr);
    const float mx = boss->mPlayerAttr->GetMaxHp();
    if (c.levelHp) {
      EXPECT_FLOAT_EQ(mx, float(kLevelHp));
    } else {
      EXPECT_GT(mx, 1000.0f);
      EXPECT_LT(mx, 100000.0f);
    }
    // The shared HP reaches the boss at the next report, and not before it.
    wb->curTime = 0;
    boss->mPlayerAttr->SetHP(1234);
    Frames(4, 0.2f);
    EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetHP(), 1234.0f);
    Frames(2, 0.2f);
    EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetHP(), 4000000.0f);
    // Unclamped: the server's HP may be above the local maximum.
    Variables(kLevelHp * 2, c.level);
    Frames(6, 0.2f);
    EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetHP(), float(kLevelHp * 2));
    ChangeScene(100, 9002);
  }
}

TEST_F(WorldBossFightTest, WithoutTheSharedHPTheBossKeepsItsOwn) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  PlayerMain* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  boss->mPlayerAttr->SetHP(777);
  Frames(15, 0.2f);
  EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetHP(), 777.0f);
}

// With frames of 0.4 s a report goes out every third frame (the clock restarts there),
// carrying the damage since the last report; none without damage.
TEST_F(WorldBossFightTest, DamageIsReportedOnceASecondWithWhatWasDealtSinceTheLastReport) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  ASSERT_NE(me()->mStatistics, nullptr);
  Sent();
  wb->curTime = 0;
  wb->lastDamage = Damage();
  struct Step {
    float dealt;  // added before the frame
    bool report;  // the frame's check fired
  };
  const std::vector<Step> steps = {
      {100, false}, {0, false}, {25, false}, {0, true},  // the check precedes the time added
      {50, false},  {0, false}, {0, true},               // the next third frame
      {0, false},   {0, false}, {0, true},               // nothing dealt: nothing sent
      {10.9f, false}, {0, false}, {0, true},             // towards zero
  };
  float total = Damage();
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    total += steps[i].dealt;
    Damage() = total;
    const float before = wb->curTime;
    Frames(1, 0.4f);
    EXPECT_FLOAT_EQ(wb->curTime, steps[i].report ? 0.4f : before + 0.4f);
    if (steps[i].report) {
      EXPECT_FLOAT_EQ(wb->lastDamage, total);
    }
  }
  EXPECT_EQ(Sent(), (std::vector<Ev>{Attack(125), Attack(50), Attack(10)}));
}

TEST_F(WorldBossFightTest, HugeOrBrokenDamageTotalsReportWithinRangeOrNotAtAll) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  Sent();
  struct Case {
    const char* name;
    float total;
    std::vector<Ev> sent;
  };
  const std::vector<Case> cases = {
      {"beyond int32", 1e12f, {Attack(std::numeric_limits<int32_t>::max())}},
      {"not a number", std::nanf(""), {}},
      {"back to a number: the damage since the last one", 1e12f + 1048576.0f, {Attack(1048576)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Damage() = c.total;
    wb->curTime = 1;
    Frames(1, 0.02f);
    EXPECT_EQ(Sent(), c.sent);
  }
}

// ---- other players ----

TEST_F(WorldBossFightTest, OtherPlayersAppearAsComputerDrivenCopiesUpToTheScenesCap) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  SyncOthers(12);
  EXPECT_EQ(Others(), 9) << "ten characters shown, the main role among them";
  PlayerMain* c = Copy(3000);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->mOwner->nTeam, 1);
  auto* ai = dynamic_cast<PlayerScriptAI*>(c->mAI);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->ScriptClassName(), "PVEAI7");
  EXPECT_FLOAT_EQ(ai->m_fUpdateInterval, 0.15f);

  // The display-count form stores the preference; the others go and the server is asked again.
  auto* scene = dynamic_cast<WorldBossBattleScene*>(wb->GetScene());
  ASSERT_NE(scene, nullptr);
  struct Case {
    int pref;
    int shown;
  };
  for (Case k : {Case{1, 0}, Case{2, 4}, Case{3, 9}}) {
    SCOPED_TRACE(k.pref);
    eng->prefs().SetInt("WorldBossModelNum", k.pref);
    scene->NotifyModelNumSettingChanged();
    EXPECT_EQ(Others(), 0);
    EXPECT_EQ(Names(Sync()), std::vector<std::string>{"Msg.SyncRoles.Req"});
    SyncOthers(12);
    EXPECT_EQ(Others(), k.shown);
  }
  eng->prefs().DeleteKey("WorldBossModelNum");
}

// A copy revives the configured time after its death is first seen, and waits that long
// again at a later death.
TEST_F(WorldBossFightTest, ADeadCopyRevivesByItselfTenSecondsLater) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  SyncOthers(1);
  PlayerMain* c = Copy(3000);
  ASSERT_NE(c, nullptr);
  c->mStateMgr->nActType = 101;
  c->mStateMgr->Start(ePlayerState::stand);
  for (int death = 1; death <= 2; ++death) {
    SCOPED_TRACE("death " + std::to_string(death));
    c->mPlayerAttr->SetHP(0);
    Frames(1, 0.5f);  // first seen down
    ASSERT_TRUE(c->IsHPZero());
    ASSERT_EQ(wb->lstRebornCD.size(), 1u);
    Frames(19, 0.5f);
    EXPECT_TRUE(c->IsHPZero()) << "half a second before its time";
    Frames(1, 0.5f);
    EXPECT_FALSE(c->IsHPZero());
    EXPECT_FLOAT_EQ(c->mPlayerAttr->GetHP(), c->mPlayerAttr->GetMaxHp());
    EXPECT_EQ(c->mStateMgr->GetCurState(), int(ePlayerState::reborn));
    auto* ai = dynamic_cast<PlayerScriptAI*>(c->mAI);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->ScriptClassName(), "PVEAI7");
    EXPECT_TRUE(wb->lstRebornCD.empty()) << "the count-down ends with the revive";
    c->mStateMgr->SetStateByType(ePlayerState::stand);
  }
}

// In the last fifth of the shared HP the copies hit for almost nothing.
TEST_F(WorldBossFightTest, InTheLastFifthOfTheSharedHPCopiesAttackWithOne) {
  struct Case {
    const char* name;
    int64_t hp;
    bool weakened;
  };
  const std::vector<Case> cases = {
      {"19%", kLevelHp * 19 / 100, true},
      {"20%", kLevelHp / 5, false},
      {"no shared HP", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerVariableMgr::Instance().mapVars.erase(Battle_WorldBoss::VARIABLE_WORLD_BOSS_HP);
    ASSERT_NE(Enter(), nullptr);
    if (c.hp >= 0) Variables(c.hp);
    SyncOthers(1);
    PlayerMain* copy = Copy(3000);
    ASSERT_NE(copy, nullptr);
    copy->mPlayerAttr->SetHP(300.4f);
    Frames(1);
    const auto& o = copy->mPlayerAttr->mRoleBAOverride;
    EXPECT_EQ(o.has_value(), c.weakened);
    if (o) {
      EXPECT_EQ(o->atk, 1);
      EXPECT_EQ(o->def, 7);
      EXPECT_EQ(o->hp, 300);
      EXPECT_EQ(o->lvl, 20);
    }
    ChangeScene(100, 9002);
  }
}

// ---- the main role ----

TEST_F(WorldBossFightTest, TheMainRolesDeathOpensTheWorldBossReliveWhichRestoresIt) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  Sent();
  wb->PostProcPlayerDead(me());
  EXPECT_TRUE(Logged("UIBattle.InvokeUIReliveWorldBoss"));
  EXPECT_TRUE(Sent().empty()) << "no lost level";
  EXPECT_EQ(wb->mState, Battle::State::run);
  hero->mPlayerAttr->SetHP(0);
  UIBattle* ui = wb->mUIBattle.Get();
  ASSERT_NE(ui, nullptr);
  ui->cbUIReliveWorldBoss();
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), hero->mPlayerAttr->GetMaxHp());
  EXPECT_EQ(hero->mStateMgr->GetCurState(), int(ePlayerState::reborn));
}

// The HUD's damage panel raises the shown damage to the role's counter, never lowers it.
TEST_F(WorldBossFightTest, TheDamagePanelRaisesTheShownDamageToTheCounter) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  for (auto [counter, shown] : {std::pair{700, 700}, std::pair{300, 700}, std::pair{900, 900}}) {
    SCOPED_TRACE(counter);
    me()->UpdateCounterValue(Battle_WorldBoss::COUNTER_WORLD_BOSS_DAM, counter, false);
    Frames(55, 0.02f);
    EXPECT_EQ(wb->myDam, shown);
  }
}

// ---- the end ----

TEST_F(WorldBossFightTest, ClearingTheBossReportsTheHPLeftAsTheLastBlowThenTheLevelEnd) {
  struct Case {
    const char* name;
    int64_t hp;  // -1: no shared HP
    std::vector<Ev> sent;
  };
  const std::vector<Case> cases = {
      {"HP left", 1234, {Attack(1234), {102, 3}}},
      {"HP left beyond int32", int64_t(1) << 33, {Attack(std::numeric_limits<int32_t>::max()), {102, 3}}},
      {"no shared HP", -1, {{102, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerVariableMgr::Instance().mapVars.erase(Battle_WorldBoss::VARIABLE_WORLD_BOSS_HP);
    Battle_WorldBoss* wb = Enter();
    ASSERT_NE(wb, nullptr);
    if (c.hp >= 0) Variables(c.hp);
    PlayerMain* boss = SpawnBoss(99);
    ASSERT_NE(boss, nullptr);
    Sent();
    ClearNotices();
    Damage() += 40;
    wb->curTime = 0;
    wb->InstantKill(boss);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(wb->mState, Battle::State::end);
    EXPECT_TRUE(wb->bTriggerLevelPassOK);
    EXPECT_FLOAT_EQ(wb->lastDamage, Damage()) << "the last blow's report carries the rest";
    bool shown = false;
    for (const auto& n : Notices()) shown = shown || n.sMsg == "T770";
    EXPECT_TRUE(shown);
    ChangeScene(100, 9002);
  }
}

// Each award mail counts once, whether it comes as added or as updated; the win shows.
TEST_F(WorldBossFightTest, AwardMailsAddTheirGoldOnceAndShowTheWin) {
  Battle_WorldBoss* wb = Enter();
  ASSERT_NE(wb, nullptr);
  struct Case {
    const char* name;
    std::vector<std::tuple<int64_t, int32_t, int32_t>> mails;
    int32_t gold;
    int wins;
  };
  const std::vector<Case> cases = {
      {"an award", {{61, Battle_WorldBoss::MAIL_WORLD_BOSS_AWARD, 5000}}, 5000, 1},
      {"the same mail updated", {{61, Battle_WorldBoss::MAIL_WORLD_BOSS_AWARD, 5000}}, 5000, 1},
      {"another mail of no award", {{62, 1, 900}}, 5000, 1},
      {"a second award of the older type", {{63, Battle_WorldBoss::MAIL_WORLD_BOSS_AWARD_OLD, 2000}}, 7000, 2},
      {"gold beyond int32", {{64, Battle_WorldBoss::MAIL_WORLD_BOSS_AWARD, std::numeric_limits<int32_t>::max()}},
       std::numeric_limits<int32_t>::max(), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mails(c.mails);
    EXPECT_EQ(wb->_mailGold, c.gold);
    EXPECT_EQ(Wins(), c.wins);
  }
  EXPECT_TRUE(wb->mHoldBattleLogic);

  // Left to the town: a later award mail finds no fight listening.
  ChangeScene(100, 9002);
  ASSERT_TRUE(PumpUntil([&] { return ModeName() == "Lobby"; }));
  Mails({{65, Battle_WorldBoss::MAIL_WORLD_BOSS_AWARD, 10}});
  EXPECT_EQ(Wins(), 3);
}

}  // namespace
}  // namespace clienttest
