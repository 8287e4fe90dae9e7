// The guild's scenes in the running client against the test game server, with their shipped
// hub templates: the dungeon's monsters by the guild counters' stamps, the NPC tap that asks
// the server first and the answer that starts the fight, the bless figures and the refusals
// of a bless, the guild-war match zone with its time-out and the match form's cancel, and the
// hall's dungeon tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../app/GuildWarClock.h"
#include "../app/HeldServerClock.h"
#include "../app/RequestsOf.h"
#include "../actor/ActorTestSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperGuild.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "data/ServerConfigMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/GuildManager.h"
#include "features/social/UIGuildWarMatch.h"
#include "lobby/GuildLobby.h"
#include "lobby/GuildLobbyScene.h"
#include "lobby/UIGuildLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "scene/SceneNpcConf.h"
#include "scene/SceneZone.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000, kHall = 991002, kDungeon = 991003, kFort = 961001;
constexpr int kGuiLayer = 5;
constexpr int32_t kMonsterSerial = 501, kMonsterNpc = 60, kMonsterFight = 991301;
constexpr int32_t kEventFight = 102545;
constexpr int32_t kPremium = 501002;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

std::string Shipped(const std::string& bundle, const std::string& name) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / bundle / (name + ".prefab"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The script side: monster 12705 is serial 501 and fights in 991301; the serial 777 belongs
// to no dungeon counter and fights in 991302; the bosses need no rage.
constexpr const char* kScripts = R"(
  GuildDungeonCounter = {
    Get = function(t) if t == 12705 then return 501, 0 end return 0, 0 end,
    GetByNpc = function(id)
      if id == 501 then return NpcCounter or 12705, 991301 end
      return 0, 991302
    end,
    GetBossAnger = function(t) return 0, 0 end,
  }
  GuildLobbyLua = {}
  GuildLobbyLua.__index = GuildLobbyLua
  function GuildLobbyLua.new() return setmetatable({mt = GuildLobbyLua}, GuildLobbyLua) end
  function GuildLobbyLua:OnSceneComplete() GuildSceneDone = (GuildSceneDone or 0) + 1 end
)";

class GuildHallLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {225, 285, 584, 736, 737, 923, 924, 1125, 1141, 1146, 1300, 1320})
      GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(1142, "Bless");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteScene("GuildLobby", 7, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    for (const char* t : {"UIGuildLobby", "UIGuildDungeonLobby", "UIFortLobby"})
      h.WriteTemplateBundle(t, {{t, Shipped(t, t)}});
    h.WriteTemplateBundle("UIGuild", {{"UIGuildWarMatch", Shipped("UIGuild", "UIGuildWarMatch")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto [idx, cate, sn] : {std::tuple{kTown, 93, 0}, {kHall, 92, 0}, {kDungeon, 95, 0}, {kFort, 96, 1}}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_cate(cate);
      row->set_sn(sn);
      row->set_name("scene " + std::to_string(idx));
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    auto npcs = std::make_shared<Config::RoleNPC>();
    auto* imp = npcs->add_item();
    imp->set_idx(kMonsterNpc);
    imp->set_type("2");
    imp->set_name("Vault imp");
    NPCRoleConf::Instance().mNPCTypes = npcs;
    // The imp's attributes: level 1 of attribute rows 1 and calculation row 60.
    Config::RoleAttr st;
    actortest::StRow(st, 1, 1, 300, 40, 10);
    actortest::StRow(st, 1, 20, 600, 60, 10);
    Config::RoleAttrCalc calc;
    actortest::CalcRow(calc, kMonsterNpc, 1, 10, 5, 1);
    Config::RoleDamage dam;
    for (int lvl = 1; lvl <= 30; ++lvl) actortest::DamRow(dam, lvl, 1000);
    actortest::Apply(400, st);
    actortest::Apply(403, calc);
    actortest::Apply(418, dam);
    auto rows = std::make_shared<Config::SceneNPC>();
    auto* row = rows->add_item();
    row->set_scene(kDungeon);
    row->set_serial(kMonsterSerial);
    row->set_npcidx(kMonsterNpc);
    row->set_level("1");
    SceneNpcConf::Instance().SetConfig(rows);
    SetCounterTables(60, {});
    // The bag keeps items of known rows only.
    Config::ItemBase items;
    itemtest::BaseRow(items, kPremium, "money", 5, 0);
    ServerConfigMgr::SetConfigFromBuffer(220, items.SerializeAsString());
  }
  void TearDown() override {
    NPCRoleConf::Instance().mNPCTypes.reset();
    SceneNpcConf::Instance().SetConfig(nullptr);
    CounterConf::Instance().mCounterBase.reset();
    CounterConf::Instance().mCounterInc.reset();
    ClientTest::TearDown();
  }
  // The configured monster absence and the bless rows (limit 5; from `done` on, +10% at 50).
  void SetCounterTables(int32_t absence, std::vector<int32_t> blessTimes) {
    auto base = std::make_shared<Config::CounterBase>();
    for (auto [idx, val] : {std::pair{GuildLobbyScene::kConfAbsence, absence}, {UIGuildLobby::kEncourage, 5}}) {
      auto* r = base->add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    CounterConf::Instance().mCounterBase = base;
    auto inc = std::make_shared<Config::CounterInc>();
    for (int32_t t : blessTimes) {
      auto* r = inc->add_item();
      r->set_counter(UIGuildLobby::kEncourage);
      r->set_times(t);
      r->set_evt_arg_a(10);
      r->set_cost_num(50);
    }
    CounterConf::Instance().mCounterInc = inc;
  }
  GuildManager& guild() { return *client().mGuildManager; }
  // The role's guild with its counters (type, num, stamp), as a guild answer brings it.
  void GiveGuild(const std::vector<std::tuple<int32_t, int32_t, int32_t>>& counters) {
    Msg::OperGuild::Res res;
    res.set_oper(102504);
    Def::Guild* g = res.mutable_guild();
    g->set_id(7);
    g->set_sid(70);
    g->set_name("Lanternwatch");
    for (auto [type, num, stamp] : counters) {
      auto* c = g->add_counter();
      c->set_type(type);
      c->set_num(num);
      c->set_stamp(stamp);
    }
    Send("Msg.OperGuild.Res", res);
    Sync();
  }
  // In the town with the guild, then in the guild scene `idx` with its hub.
  UIGuildLobby* Enter(int32_t idx, const std::vector<std::tuple<int32_t, int32_t, int32_t>>& counters = {},
                      int32_t premium = 0) {
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(kScripts));
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    auto* role = cur.mutable_role();
    role->set_id(kHero);
    role->set_name("Hero");
    role->set_lvl(30);
    if (premium > 0) *role->add_item() = itemtest::ItemRecord(1, kPremium, 0, 0, premium);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    GameTime::SyncTime(kNow);
    GiveGuild(counters);
    ChangeScene(idx, 5002);
    EXPECT_TRUE(PumpUntil([&] {
      GuildLobby* m = GuildLobby::Cur();
      return m && m->uiGuildLobby && eng->scenes().GetActiveScene().name == "GuildLobby";
    })) << DumpConsole();
    Frames(3);
    Sync();
    return GuildLobby::Cur() ? GuildLobby::Cur()->uiGuildLobby.Get() : nullptr;
  }
  std::string DumpConsole() {
    std::string out;
    for (const auto& l : console.lines) out += l.text + "\n";
    return out;
  }
  NPC* Monster() { return GuildLobby::Cur() ? GuildLobby::Cur()->GetNPCBySn(kMonsterSerial) : nullptr; }
  int MonsterCount() {
    int n = 0;
    if (NPCSpawner* sp = NPCSpawner::OfMode(GuildLobby::Cur()))
      for (Player* p : sp->GetAllNPCs())
        if (auto* npc = dynamic_cast<NPC*>(p); npc && npc->mSceneNPCConf && npc->mSceneNPCConf->serial() == kMonsterSerial)
          ++n;
    return n;
  }
  // Frames until the server clock reads `t`.
  void UntilServerTime(int32_t t) {
    ASSERT_TRUE(PumpUntil([&] { return GameTime::CurServerTime() >= t; }, 0.05f));
    ASSERT_EQ(GameTime::CurServerTime(), t);
  }
  static std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "?"; }
  std::vector<int32_t> SceneRequests(const std::vector<ClientFrame>& frames) {
    std::vector<int32_t> out;
    for (const auto& r : RequestsOf<Msg::ChangeScene::Req>(frames, "Msg.ChangeScene.Req")) out.push_back(r.scene_id());
    return out;
  }
  void AnswerSetEvent(int32_t evt, int32_t code) {
    Msg::SetEvent::Res res;
    res.set_evt(evt);
    res.set_code(code);
    Send("Msg.SetEvent.Res", res);
  }
  // The match zone of the guild war lobby, as the scene's trigger reports the main role in it.
  void WalkIntoMatchZone() {
    engine::GameObject* go = eng->CreateGameObject("MatchZone");
    SceneZone* zone = go->AddComponent<SceneZone>();
    zone->m_eEventType = eSceneZoneEventType::battle_entrance;
    zone->m_EventId = GuildLobbyScene::kMatchZoneEvent;
    GuildLobby::Cur()->GuildScene()->OnMainRoleTriggerZone(zone);
  }

  static constexpr int32_t kNow = 1'800'000'000;
};

// A monster whose counter was stamped less than the configured absence ago stays away; it is
// back the moment the elapsed time equals the absence, and the 0.1 s ticks never add a second
// one for its serial.
TEST_F(GuildHallLoopbackTest, DungeonMonsterIsAbsentUntilTheAbsenceHasPassedExactly) {
  SetCounterTables(60, {});
  ASSERT_NE(Enter(kDungeon, {{12705, 1, kNow - 58}}), nullptr);
  EXPECT_EQ(ModeName(), "GuildLobby");
  EXPECT_EQ(Monster(), nullptr) << "58 s of 60 passed";
  UntilServerTime(kNow + 1);
  Frames(10);
  EXPECT_EQ(Monster(), nullptr) << "59 s of 60 passed";
  UntilServerTime(kNow + 2);
  Frames(6);  // a few ticks, still in the same second
  ASSERT_EQ(GameTime::CurServerTime(), kNow + 2);
  ASSERT_NE(Monster(), nullptr) << "the elapsed time equals the absence" << DumpConsole();
  Frames(30);
  EXPECT_EQ(MonsterCount(), 1);
  // A new stamp takes it away again at the next tick.
  GiveGuild({{12705, 2, GameTime::CurServerTime()}});
  Frames(10);
  EXPECT_EQ(Monster(), nullptr);
}

// The dungeon looks at its monsters again on the frame that makes a tenth of a second since
// its last look, not on the frame before.
TEST_F(GuildHallLoopbackTest, TheDungeonLooksAtItsMonstersOnTheFrameATenthIsFull) {
  SetCounterTables(60, {});
  ASSERT_NE(Enter(kDungeon, {{12705, 1, kNow - 100}}), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Monster() != nullptr; })) << "100 s of 60 passed";
  // A longer absence takes it away at the next look, which restarts the dungeon's timer.
  SetCounterTables(1000, {});
  int frames = 0;
  while (Monster() && frames < 4) {
    Frames(1, 0.05f);
    ++frames;
  }
  ASSERT_EQ(Monster(), nullptr) << "no look within 0.2 s";
  SetCounterTables(60, {});
  Frames(1, 0.05f);
  EXPECT_EQ(Monster(), nullptr) << "half a tenth";
  Frames(1, 0.05f);
  EXPECT_NE(Monster(), nullptr) << "a tenth";
}

// A tapped monster whose counter type lies in 12700..12710 is asked for (event 102545 with
// its type) and the client waits; a type outside the range changes scene at once. Only the
// successful answer to 102545 itself starts the waiting fight: an unrelated success and a
// refusal leave it waiting.
TEST_F(GuildHallLoopbackTest, TappedDungeonMonsterWaitsForTheAnswerToItsOwnRequest) {
  struct Case {
    int32_t type;
    bool asks;
  };
  for (Case c : {Case{12700, true}, Case{12710, true}, Case{12699, false}, Case{12711, false}, Case{0, false}}) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("NpcCounter = " + std::to_string(c.type)));
    if (!GuildLobby::Cur()) {
      ASSERT_NE(Enter(kDungeon), nullptr);
    }
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("NpcCounter = " + std::to_string(c.type)));
    ASSERT_TRUE(PumpUntil([&] { return Monster() != nullptr; }));
    Sync();
    GuildLobby::Cur()->OnPlayerClick(Monster());
    const auto frames = Sync();
    const auto events = RequestsOf<Msg::SetEvent::Req>(frames, "Msg.SetEvent.Req");
    if (c.asks) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].evt(), kEventFight);
      EXPECT_EQ(events[0].arg_a(), c.type);
      EXPECT_TRUE(SceneRequests(frames).empty()) << "waits for the answer";
      AnswerSetEvent(5001, 0);  // another feature's success
      EXPECT_TRUE(SceneRequests(Sync()).empty());
      AnswerSetEvent(kEventFight, 3);  // refused
      EXPECT_TRUE(SceneRequests(Sync()).empty());
      AnswerSetEvent(kEventFight, 0);
      EXPECT_EQ(SceneRequests(Sync()), (std::vector<int32_t>{kMonsterFight}));
      EXPECT_EQ(WaitText(), "T285");
      AnswerSetEvent(kEventFight, 0);  // nothing waits any more
      EXPECT_TRUE(SceneRequests(Sync()).empty());
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(SceneRequests(frames), (std::vector<int32_t>{kMonsterFight}));
    }
    ResetWait();
  }
}

// The bless label and box read the increment row of the guild's count; a bless is sent only
// when it is paid and allowed, else the box about the price or the limit's error shows.
TEST_F(GuildHallLoopbackTest, BlessShowsItsFiguresAndIsRefusedWhenUnpaidOrAtTheLimit) {
  SetCounterTables(60, {2, 5});
  UIGuildLobby* hub = Enter(kDungeon, {{UIGuildLobby::kEncourage, 2, kNow}}, 40);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(Text(hub->txtEncourage), "Bless+10%（2/5）");
  EXPECT_EQ(Text(hub->txtEncourageMb), "10%（2/5）");
  EXPECT_EQ(Text(hub->txtCost), "50");

  // 40 of a price of 50: the price box, nothing sent.
  hub->OnBless();
  EXPECT_TRUE(RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req").empty());
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(BoxMsg()->txt, "T1125");
}

TEST_F(GuildHallLoopbackTest, BlessIsSentWhenPaidAndRefusedAtTheLimit) {
  SetCounterTables(60, {2, 5});
  UIGuildLobby* hub = Enter(kDungeon, {{UIGuildLobby::kEncourage, 2, kNow}}, 50);
  ASSERT_NE(hub, nullptr);
  hub->OnBless();
  const auto sent = RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type(), UIGuildLobby::kEncourage);
  EXPECT_EQ(sent[0].num(), 0);
  // The guild's update brings the new count and the texts follow it; at the limit nothing goes.
  GiveGuild({{UIGuildLobby::kEncourage, 5, kNow}});
  EXPECT_EQ(Text(hub->txtEncourageMb), "10%（5/5）");
  ClearNotices();
  hub->OnBless();
  EXPECT_TRUE(RequestsOf<Msg::SetCounter::Req>(Sync(), "Msg.SetCounter.Req").empty());
  bool limit = false;
  for (const Notice& n : Notices()) limit = limit || n.sMsg == "T1141";
  EXPECT_TRUE(limit);
}

TEST_F(GuildHallLoopbackTest, TheHallResetsTheCarriedHPAndShowsTheDungeonTip) {
  UIGuildLobby* hub = Enter(kHall);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(ModeName(), "GuildLobby");
  EXPECT_EQ(eng->scenes().GetActiveScene().name, "GuildLobby");
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("GuildSceneDone").ToInt64(), 1);
  // No dungeon runs and none can be opened: the tip is hidden.
  ASSERT_TRUE(hub->btnDungeonTip);
  EXPECT_FALSE(hub->btnDungeonTip->activeSelf());
  // The back button leads to the town.
  hub->OnBtnLobby();
  EXPECT_EQ(SceneRequests(Sync()), (std::vector<int32_t>{kTown}));
}

// A dungeon opened at `stamp` runs 100 s to its closing phase and 50 s in it. The hall's tip
// tells the closing phase while 1 to 50 s are left, the running dungeon otherwise, also on its
// last second (0 left); a second later it is over and the tip hidden.
class GuildDungeonTipTest : public GuildHallLoopbackTest {
 protected:
  static constexpr int32_t kStamp = kNow - 10;
  UIGuildLobby* EnterHallWithTheDungeonOpened(int32_t scene = kHall) {
    UIGuildLobby* hub = Enter(scene, {{Def::COUNTER_GUILD_DUNGEON_PROCESS, 1, kStamp}});
    auto base = std::make_shared<Config::CounterBase>(*CounterConf::Instance().mCounterBase);
    for (auto [idx, val] : {std::pair<int32_t, int32_t>{Def::COUNTER_GUILD_DUNGEON_STARTON, 100}, {UIGuildLobby::kClosingPhase, 50}}) {
      auto* r = base->add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    CounterConf::Instance().mCounterBase = base;
    return hub;
  }
  // The tip's text, "" when hidden.
  static std::string Tip(UIGuildLobby* hub) {
    return hub->btnDungeonTip->activeSelf() ? Text(hub->txtDungeonTip) : std::string();
  }
};

TEST_F(GuildDungeonTipTest, TheClosingTipShowsFromItsLengthLeftToTheLastSecondBeforeTheEnd) {
  UIGuildLobby* hub = EnterHallWithTheDungeonOpened();
  ASSERT_TRUE(hub && hub->btnDungeonTip && hub->txtDungeonTip);
  struct Case {
    int32_t since;  // seconds since the stamp
    const char* tip;
  };
  const Case cases[] = {{99, "T736"}, {100, "T1146"}, {149, "T1146"}, {150, "T736"}, {151, ""}};
  for (const Case& c : cases) {
    HoldServerClockAt(kStamp + c.since);
    hub->ShowOpenTip();
    EXPECT_EQ(Tip(hub), c.tip) << c.since << " s since the stamp";
  }
}

// In the dungeon its count-down starts while a second or more is left, and not on the end
// second, whose zero would send the player back at once.
TEST_F(GuildDungeonTipTest, TheDungeonsCountDownStartsWhileASecondIsLeft) {
  UIGuildLobby* hub = EnterHallWithTheDungeonOpened(kDungeon);
  ASSERT_TRUE(hub && hub->cdDungeonTime);
  for (auto [since, left] : {std::pair{149, 1.0f}, {150, 0.0f}}) {
    hub->cdDungeonTime->SetCountDownSecond(0);
    hub->cdDungeonTime->cbTimeZero = nullptr;
    HoldServerClockAt(kStamp + since);
    hub->ShowBoss();
    EXPECT_FLOAT_EQ(hub->cdDungeonTime->fSec, left) << since << " s since the stamp";
    EXPECT_EQ(bool(hub->cdDungeonTime->cbTimeZero), left > 0) << since << " s since the stamp";
  }
}

// The hall refreshes its tips once more than a second of frames has gathered: not on the
// frame that makes exactly one second, on the next.
TEST_F(GuildDungeonTipTest, TheHallRefreshesItsTipsOnceMoreThanASecondHasGathered) {
  UIGuildLobby* hub = EnterHallWithTheDungeonOpened();
  ASSERT_TRUE(hub && hub->btnDungeonTip && hub->txtDungeonTip);
  HoldServerClockAt(kStamp + 120);
  hub->ShowOpenTip();
  ASSERT_EQ(Tip(hub), "T1146");
  // Quarter-second frames until a refresh hides the tip: the hall's timer starts from 0 there.
  HoldServerClockAt(kStamp + 200);
  int frames = 0;
  while (!Tip(hub).empty() && frames < 8) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_LT(frames, 8) << "no refresh within two seconds";
  HoldServerClockAt(kStamp + 50);
  Frames(4, 0.25f);
  EXPECT_EQ(Tip(hub), "") << "exactly one second";
  Frames(1, 0.25f);
  EXPECT_EQ(Tip(hub), "T736") << "a quarter past";
}

// The hall's guild war tip counts down to a daily war at 20:00 of 30 minutes and tells the
// war while it is open; after its fight it is hidden.
class GuildWarTipTest : public GuildHallLoopbackTest {
 protected:
  void TearDown() override {
    SysTimerConf::Instance().mSysTimer.reset();
    GuildHallLoopbackTest::TearDown();
  }
  // A daily war at 20:00 with a fight of 1800 s.
  static void DailyWar() { DailyGuildWar(1800); }
  static int32_t At(int h, int m, int sec) { return WarDaySecond(h, m, sec); }
};

// In the guild war lobby the war's count-down starts while a second of the fight is left, and
// not on its end second, whose zero would send the player out at once.
TEST_F(GuildWarTipTest, TheWarLobbysCountDownStartsWhileASecondOfTheFightIsLeft) {
  UIGuildLobby* hub = Enter(kFort);
  ASSERT_TRUE(hub && hub->cdGuildWarTime);
  DailyWar();
  for (auto [at, left] : {std::pair{At(20, 29, 59), 1.0f}, {At(20, 30, 0), 0.0f}}) {
    hub->cdGuildWarTime->SetCountDownSecond(0);
    hub->cdGuildWarTime->cbTimeZero = nullptr;
    HoldServerClockAt(at);
    hub->ShowStrongHold();
    EXPECT_FLOAT_EQ(hub->cdGuildWarTime->fSec, left) << GameTime::TimeToString(at);
    EXPECT_EQ(bool(hub->cdGuildWarTime->cbTimeZero), left > 0) << GameTime::TimeToString(at);
  }
}

TEST_F(GuildWarTipTest, TheTipCountsDownToTheWarsFirstSecondAndTellsItWhileOpen) {
  UIGuildLobby* hub = Enter(kHall);
  ASSERT_TRUE(hub && hub->btnGuildWarOpenTip && hub->txtGuildWarOpenTip);
  DailyWar();
  struct Case {
    int h, m, sec;
    const char* tip;  // "" when hidden
  };
  const Case cases[] = {{18, 57, 55, "T130001:02:05"}, {19, 59, 59, "T130000:00:01"}, {20, 0, 0, "T737"},
                        {20, 29, 59, "T737"},          {20, 30, 0, ""}};
  for (const Case& c : cases) {
    HoldServerClockAt(At(c.h, c.m, c.sec));
    hub->ShowGuildWarOpenTips();
    const std::string tip = hub->btnGuildWarOpenTip->activeSelf() ? Text(hub->txtGuildWarOpenTip) : "";
    EXPECT_EQ(tip, c.tip) << c.h << ":" << c.m << ":" << c.sec;
  }
}

// Walking into the match zone opens the match view once per match; after the form's cancel it
// opens again; the match times out after the configured 30 s: the match is cancelled for the
// war line, then the lowest guild-war fight scene is asked for (210005 without one).
class GuildWarMatchTest : public GuildHallLoopbackTest {
 protected:
  void TimesOutInto(int32_t dest) {
    ASSERT_NE(Enter(kFort), nullptr);
    guild().nGuildWarLine = 2;
    GuildLobbyScene* scene = GuildLobby::Cur()->GuildScene();
    ASSERT_NE(scene, nullptr);
    WalkIntoMatchZone();
    ASSERT_TRUE(scene->bStartMatch);
    UILobby* hub = Lobby::UI();
    ASSERT_TRUE(hub->mUIGuildWarMatch);
    auto* match = hub->mUIGuildWarMatch->gameObject()->GetComponent<UIGuildWarMatch>();
    ASSERT_NE(match, nullptr);
    // The form's cancel stops the scene's matching and its clock; walking in again starts both anew.
    Run(20);
    match->CancelMatch();
    EXPECT_FALSE(scene->bStartMatch);
    Sync();
    WalkIntoMatchZone();
    EXPECT_TRUE(scene->bStartMatch);
    const double start = eng->time().time;
    WalkIntoMatchZone();  // already matching: nothing more
    // Quarter seconds, the link kept alive, until the client asks for a scene.
    std::vector<ClientFrame> frames;
    double elapsed = 0, closable = -1;
    while (elapsed < 40 && SceneRequests(frames).empty()) {
      frames = Run(0.25f);
      elapsed = eng->time().time - start;
      if (closable < 0 && match->goClose && match->goClose->activeSelf()) closable = elapsed;
    }
    EXPECT_GE(elapsed, 30.0);
    EXPECT_LT(elapsed, 30.5);
    // The view offers its close once more than 9 whole seconds have been waited.
    EXPECT_GE(closable, 9.9);
    EXPECT_LT(closable, 10.6);
    const auto cancels = RequestsOf<Msg::MatchMaking::Req>(frames, "Msg.MatchMaking.Req");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].event(), 206101);
    EXPECT_EQ(cancels[0].mode(), kFort + 1);
    EXPECT_EQ(SceneRequests(frames), (std::vector<int32_t>{dest}));
    int cancelAt = -1, changeAt = -1;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].name == "Msg.MatchMaking.Req") cancelAt = int(i);
      if (frames[i].name == "Msg.ChangeScene.Req" && changeAt < 0) changeAt = int(i);
    }
    EXPECT_LT(cancelAt, changeAt);
  }
  // `seconds` of play in quarter-second frames, the link kept alive each second; what the
  // client sent meanwhile.
  std::vector<ClientFrame> Run(float seconds) {
    std::vector<ClientFrame> sent;
    for (int quarters = int(seconds * 4 + 0.5f); quarters > 0; quarters -= 4) {
      Frames(std::min(quarters, 4), 0.25f);
      for (auto& f : Sync()) sent.push_back(f);
    }
    return sent;
  }
  void SetFightScenes(std::vector<int32_t> idx) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* items = table->mutable_item();
    for (int i = items->size() - 1; i >= 0; --i)
      if (items->Get(i).cate() == GuildLobbyScene::kGuildWarFightCate) items->DeleteSubrange(i, 1);
    for (int32_t n : idx) {
      auto* row = table->add_item();
      row->set_idx(n);
      row->set_type(2);
      row->set_cate(GuildLobbyScene::kGuildWarFightCate);
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
};

// With a configured time-out of 4 s the match times out on the frame that makes exactly 4 s
// since the walk into the zone, not on the frame before.
TEST_F(GuildWarMatchTest, TheMatchTimesOutOnTheFrameItsTimeOutIsReached) {
  SetFightScenes({210031});
  ASSERT_NE(Enter(kFort), nullptr);
  guild().nGuildWarLine = 2;
  GuildLobbyScene* scene = GuildLobby::Cur()->GuildScene();
  ASSERT_NE(scene, nullptr);
  auto base = std::make_shared<Config::CounterBase>(*CounterConf::Instance().mCounterBase);
  base->add_item()->set_idx(GuildLobbyScene::kConfMatchTimeOut);
  base->mutable_item(base->item_size() - 1)->set_val(4);
  CounterConf::Instance().mCounterBase = base;
  for (auto [quarters, timesOut] : {std::pair{15, false}, {16, true}}) {
    SCOPED_TRACE(quarters);
    WalkIntoMatchZone();
    ASSERT_TRUE(scene->bStartMatch);
    Frames(quarters, 0.25f);
    scene->CancelMatch();  // no second time-out while the round trip below runs
    const auto frames = Sync();
    int cancels = 0;
    for (const auto& m : RequestsOf<Msg::MatchMaking::Req>(frames, "Msg.MatchMaking.Req")) cancels += m.event() == 206101;
    EXPECT_EQ(cancels, timesOut ? 1 : 0);
    EXPECT_EQ(SceneRequests(frames), timesOut ? std::vector<int32_t>{210031} : std::vector<int32_t>{});
  }
}

TEST_F(GuildWarMatchTest, TimesOutIntoTheLowestGuildWarFight) {
  SetFightScenes({210042, 210031, 210077});
  TimesOutInto(210031);
}

TEST_F(GuildWarMatchTest, TimesOutIntoTheDefaultFightWithoutOne) {
  SetFightScenes({});
  TimesOutInto(210005);
}

}  // namespace
}  // namespace clienttest
