// The level, quest and event-list answers in the running client against the test game
// server: level results with their gains and rewards, the passed-level history, sweep
// refusals, quests, the event lists; the level button; the tower status from the role's counters; the wire
// forms of the requests and of the event senders; and damaged answers.
#include <algorithm>
#include <climits>
#include <random>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetLevels.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetQuest.pb.h"
#include "Msg/SyncTime.pb.h"
#include "actor/SceneConfUtils.h"
#include "battle/TowerMgr.h"
#include "Def/Common.pb.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "lobby/PassLevelNotifier.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UIGotoBattleBtn.h"
#include "scene/SceneConfMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kGold = 501001, kPotion = 100100, kHelm = 110011;
constexpr int kCode = 10999999;

Def::Item Rec(int64_t id, int idx, int stack) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(stack);
  return r;
}

Def::Level Lvl(int scene, int star) {
  Def::Level l;
  l.set_scene(scene);
  l.set_star(star);
  return l;
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// What the level-pass listeners and the history's listeners heard, with the bag's potion
// stack at that moment (the rewards must not be applied yet).
struct Heard : PassLevelNotifier::Listener, PlayerPVEHistory::Listener {
  std::vector<std::string> log;
  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& gains) override {
    std::string s = "pass " + std::to_string(res.status()) + " [";
    for (size_t i = 0; i < gains.lstItem.size(); ++i)
      s += (i ? " " : "") + std::to_string(gains.lstItem[i]->src.idx()) + "x" +
           std::to_string(gains.lstItem[i]->src.stack());
    s += "] bag=" + std::to_string(ItemPackage::Cur()->GetItemNum(kPotion));
    log.push_back(s);
  }
  void OnChanged(const Def::Level& l) override {
    log.push_back("level " + std::to_string(l.scene()) + "*" + std::to_string(l.star()));
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

class LevelLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (int n : {1062, 1065, 1066, 1074, 1075, 1076, 1077}) GameLang::SetText(n, "T" + std::to_string(n));
    PlayerPVEHistory::Instance().Clear();
    PassLevelNotifier::Instance().AddListener(&heard);
    PlayerPVEHistory::Instance().AddListener(&heard);
  }
  void TearDown() override {
    PassLevelNotifier::Instance().RemoveListener(&heard);
    PlayerPVEHistory::Instance().RemoveListener(&heard);
    if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(&rec);
    sweep.SetActive(false);
    QuestConfMgr::Instance().Clear();
    ClientTest::TearDown();
  }
  // Quest tables holding rows of these indices only.
  static void QuestRows(std::initializer_list<int32_t> detail, std::initializer_list<int32_t> base = {}) {
    auto d = std::make_shared<Config::QuestDetail>();
    for (int32_t idx : detail) d->add_item()->set_idx(idx);
    auto b = std::make_shared<Config::QuestBase>();
    for (int32_t idx : base) b->add_item()->set_idx(idx);
    QuestConfMgr::Instance().SetQuestDetailConf(d);
    QuestConfMgr::Instance().SetQuestBaseConf(b);
  }

  // The hero with 10 potions and 1000 gold, in the item table's world.
  void EnterWithItems() {
    LoginAsHero();
    Config::ItemBase base;
    BaseRow(base, kGold, "Gold", 5, 0);
    BaseRow(base, kPotion, "Potion", 3, 0, 99);
    BaseRow(base, kHelm, "Helm", 1, 11, 1);
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(220, base, 0);
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    for (const Def::Item& r : {Rec(1, kPotion, 10), Rec(2, kGold, 1000)}) *cur.mutable_role()->add_item() = r;
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ItemPackage::Cur()->AddListener(&rec);
  }

  void Pass(int status, std::optional<Def::Level> level, std::vector<Def::Item> reward, int code = 0) {
    Msg::PassLevel::Res res;
    res.set_code(code);
    res.set_status(status);
    if (level) *res.mutable_level() = *level;
    for (auto& r : reward) *res.add_reward() = r;
    Send("Msg.PassLevel.Res", res);
    Sync();
  }
  void Levels(std::vector<Def::Level> lvls, int code = 0) {
    Msg::GetLevels::Res res;
    res.set_code(code);
    for (auto& l : lvls) *res.add_lvl() = l;
    Send("Msg.GetLevels.Res", res);
    Sync();
  }
  static std::string History() {
    std::string s;
    for (const auto& l : PlayerPVEHistory::Instance().lstPassedLevel)
      s += (s.empty() ? "" : " ") + std::to_string(l.scene()) + "*" + std::to_string(l.star());
    return s;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    return out;
  }

  Heard heard;
  Recorder rec;
  UIBattleAutoProcess sweep;
};

// Duplicate ids count once (the later record), an unchanged stack gains nothing, a new item
// gains its stack; everyone hears the gains before the bag changes, then every record is
// applied in the answer's order.
TEST_F(LevelLoopbackTest, LevelResultCountsGainsAgainstTheBagBeforeApplyingTheRewards) {
  EnterWithItems();
  ChangeScene(122, 9001);
  ASSERT_EQ(ModeName(), "Battle_PVE");
  sweep.SetActive(true);
  Pass(10, Lvl(5, 3), {Rec(1, kPotion, 12), Rec(7, kHelm, 1), Rec(1, kPotion, 15), Rec(2, kGold, 1000)});
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"level 5*3", "pass 10 [100100x5 110011x1] bag=10"}));
  EXPECT_TRUE(Logged("Battle_PVE.OnBattleResult win status=10 gains=2"));
  ASSERT_TRUE(sweep.bRecvedResult);
  EXPECT_EQ(sweep.lstLastItemGain.Count(), 2);
  EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update 1:10->12 300101", "add 7 300101", "update 1:12->15 300101",
                                                   "numeric 501001 1000->1000 300101"}));
  EXPECT_EQ(ItemPackage::Cur()->GetItemNum(kPotion), 15);
  EXPECT_EQ(History(), "5*3");

  // Without a level record the history stays; a stack far below the held one gains nothing
  // (the difference must not wrap into a huge gain).
  Pass(12, std::nullopt, {Rec(1, kPotion, INT32_MIN)});
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"pass 12 [] bag=15"}));
  EXPECT_TRUE(Logged("Battle_PVE.OnBattleResult lose status=12 gains=0"));
  EXPECT_EQ(History(), "5*3");
}

// Two rewards of one item at the top of the 32-bit range: the gain list adds their stacks
// in 64 bits and stops at the limit instead of wrapping below zero.
TEST_F(LevelLoopbackTest, GainsOfOneItemAddUpToTheLimitAndNoFurther) {
  EnterWithItems();
  const std::pair<int32_t, int32_t> stacks[] = {{INT32_MAX, INT32_MAX}, {INT32_MAX, 1}, {INT32_MAX - 5, 2}};
  int64_t id = 40;
  for (auto [a, b] : stacks) {
    Pass(10, std::nullopt, {Rec(++id, kPotion, a), Rec(++id, kPotion, b)});
    const int64_t want = std::min<int64_t>(int64_t{a} + b, INT32_MAX);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"pass 10 [" + std::to_string(kPotion) + "x" +
                                                      std::to_string(want) + "] bag=10"}))
        << a << "+" << b;
  }
}

// Cool-downs from the server's counters, clock and scene tables at the ends of the 32-bit
// range: the seconds left are taken in 64 bits and clamped, never wrapped.
TEST_F(LevelLoopbackTest, CoolDownsFromExtremeStampsAndTablesStayWithinRange) {
  constexpr int32_t kScene = 130001, kCate = 13;
  EnterWithItems();
  struct Case {
    int32_t stamp, cd, now;
    int64_t left;  // before the clamp
  };
  const Case cases[] = {
      {INT32_MAX, INT32_MAX, INT32_MIN, int64_t{INT32_MAX} * 2 - INT32_MIN},
      {INT32_MIN, INT32_MIN, INT32_MAX, int64_t{INT32_MIN} * 2 - INT32_MAX},
      {INT32_MAX, 100, INT32_MAX - 40, 140},
      {1800000000, 400000000, 0, 2200000000},
  };
  int round = 0;
  for (const Case& c : cases) {
    ++round;
    Config::SceneBase scenes;
    if (SceneConfMgr::Instance().mSceneBaseConf) scenes = *SceneConfMgr::Instance().mSceneBaseConf;
    auto* row = scenes.add_item();
    row->set_idx(kScene);
    row->set_cate(kCate);
    Config::SceneAttr attrs;
    auto* a = attrs.add_item();
    a->set_cate(kCate);
    a->set_cd_time(c.cd);
    a->set_cd_cate(false);
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(500, scenes, 0);
    *delivery.add_data() = Record(505, attrs, 0);
    for (auto& d : *delivery.mutable_data()) d.set_md5(d.md5() + "." + std::to_string(round));
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCounter::Res cnt;
    cnt.mutable_counter()->set_role(kHero);
    cnt.mutable_counter()->set_type(SceneConfUtils::COUNTER_LEVEL_CD_BEGIN + kScene);
    cnt.mutable_counter()->set_num(1);
    cnt.mutable_counter()->set_stamp(c.stamp);
    Send("Msg.SetCounter.Res", cnt);
    Msg::SyncTime::Res t;
    t.set_time(c.now);
    Send("Msg.SyncTime.Res", t);
    Sync();
    ASSERT_EQ(SceneConfUtils::GetPassStamp(kScene), c.stamp);
    // The clock has run on for the frames of the exchange: a second at most.
    const int32_t want = int32_t(std::clamp<int64_t>(c.left, INT32_MIN, INT32_MAX));
    EXPECT_NEAR(SceneConfUtils::GetCDTime(kScene), want, 1) << c.stamp << " " << c.cd << " " << c.now;
  }
  EXPECT_NE(me(), nullptr);
}

TEST_F(LevelLoopbackTest, TheBattleShowsLossOnlyForNoResultLoseAndTimeout) {
  EnterWithItems();
  ChangeScene(122, 9002);
  const std::pair<int, const char*> cases[] = {{0, "lose"}, {12, "lose"}, {13, "lose"}, {10, "win"},
                                               {3, "win"},  {1, "win"},   {14, "win"},  {15, "win"},
                                               {11, "win"}, {-1, "win"}};
  for (auto [status, shown] : cases) {
    Pass(status, std::nullopt, {});
    EXPECT_TRUE(Logged(std::string("Battle_PVE.OnBattleResult ") + shown + " status=" + std::to_string(status)))
        << status;
  }
}

// A refused result is reported and changes nothing: no history, no notices, no rewards.
TEST_F(LevelLoopbackTest, RefusedAnswersAreShownWithTheirContextAndApplyNothing) {
  EnterWithItems();
  sweep.SetActive(true);
  Pass(10, Lvl(6, 3), {Rec(1, kPotion, 50)}, kCode);
  Levels({Lvl(7, 2)}, kCode);
  EXPECT_TRUE(heard.Take().empty());
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(History(), "");
  EXPECT_FALSE(sweep.bRecvedResult);

  auto send = [&](const char* name, google::protobuf::Message& m) {
    m.GetReflection()->SetInt32(&m, m.GetDescriptor()->FindFieldByName("code"), kCode);
    Send(name, m);
  };
  Msg::AutoLevel::Res a;
  Msg::SetQuest::Res q;
  Msg::GetQuests::Res gq;
  gq.add_quest()->set_idx(10);
  Msg::GetEvents::Res ge;
  ge.add_evt()->set_event(100710);
  Msg::GetEventLogs::Res gl;
  gl.add_evt()->set_id(77);
  QuestRows({10});
  send("Msg.AutoLevel.Res", a);
  send("Msg.SetQuest.Res", q);
  send("Msg.GetQuests.Res", gq);
  send("Msg.GetEvents.Res", ge);
  send("Msg.GetEventLogs.Res", gl);
  Sync();
  const std::string c = ":" + std::to_string(kCode);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"T1074" + c, "T1062" + c, "T1075" + c, "T1076" + c, "T1077" + c,
                                               "T1065" + c, "T1066" + c}));
  EXPECT_TRUE(sweep.bFail);
  EXPECT_TRUE(client().mQuestMgr->GetAllQuests().empty());
  EXPECT_EQ(EventMgr::Instance().GetEvents(100710), nullptr);
  EXPECT_TRUE(EventLogMgr::Instance().GetEventLogsByType(0).empty());

  // An accepted sweep says nothing and marks nothing.
  sweep.bFail = false;
  ClearNotices();
  Msg::AutoLevel::Res ok;
  Send("Msg.AutoLevel.Res", ok);
  Sync();
  EXPECT_FALSE(sweep.bFail);
  EXPECT_TRUE(Shown().empty());
}

// The login list fills quietly; a level result is announced; fewer stars never replace more,
// an equal count replaces and moves the record to the end.
TEST_F(LevelLoopbackTest, HistoryKeepsTheBestStarsPerScene) {
  EnterWithItems();
  Levels({Lvl(110101, 3), Lvl(110102, 1), Lvl(110101, 2)});
  EXPECT_TRUE(heard.Take().empty());
  EXPECT_EQ(History(), "110101*3 110102*1");
  Pass(10, Lvl(110101, 2), {});
  EXPECT_EQ(History(), "110101*3 110102*1");
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"pass 10 [] bag=10"}));
  Pass(10, Lvl(110101, 3), {});
  EXPECT_EQ(History(), "110102*1 110101*3");
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"level 110101*3", "pass 10 [] bag=10"}));

  PlayerPVEHistory& h = PlayerPVEHistory::Instance();
  EXPECT_FALSE(h.AddUpdate(Lvl(110101, 2), true));
  ASSERT_NE(h.FindByScene(110102), nullptr);
  EXPECT_EQ(h.FindByScene(999), nullptr);
  // No passed level of category 11 in the scene table: the first elite level.
  EXPECT_EQ(h.FindLastElitePVESceneID(), 110101);
  auto* row = SceneConfMgr::Instance().mSceneBaseConf->add_item();
  row->set_idx(110102);
  row->set_cate(11);
  EXPECT_EQ(h.FindLastElitePVESceneID(), 110102);

  // A return to login empties the history and keeps its listeners.
  client().ClearCurrentRoleData();
  EXPECT_EQ(History(), "");
  h.AddUpdate(Lvl(3, 1), true);
  EXPECT_EQ(heard.Take(), (std::vector<std::string>{"level 3*1"}));
}

TEST_F(LevelLoopbackTest, QuestsWithoutAConfigurationRowAreDropped) {
  EnterWithItems();
  Msg::GetQuests::Res res;
  // Index 1000001 as a detail row or 10 as a base row would be the wrong table.
  const std::pair<int64_t, int> quests[] = {{1, 10}, {2, 11}, {3, 1000001}, {4, 1000010}};
  for (auto [id, idx] : quests) {
    auto* q = res.add_quest();
    q->set_id(id);
    q->set_idx(idx);
  }
  QuestRows({10, 1000010}, {1000001});
  UIWaitBlock::ShowUI("wait");
  Send("Msg.GetQuests.Res", res);
  Sync();
  Frames(2);  // the overlay hides in a routine
  EXPECT_FALSE(WaitShown());
  std::vector<int64_t> kept;
  for (const RoleQuest& q : client().mQuestMgr->GetAllQuests()) kept.push_back(q.src.id());
  EXPECT_EQ(kept, (std::vector<int64_t>{1, 3}));
  for (int idx : {10, 11, 1000001, 1000010}) EXPECT_TRUE(Logged("update Qst Idx: " + std::to_string(idx))) << idx;
}

TEST_F(LevelLoopbackTest, EventListsReachTheEventStores) {
  EnterWithItems();
  Msg::GetEvents::Res ev;
  auto add = [&](int64_t id, int kind, int stamp) {
    auto* e = ev.add_evt();
    e->set_id(id);
    e->set_event(kind);
    e->set_role_a(kHero);
    e->set_stamp(stamp);
  };
  add(1, 100710, 50);
  add(2, 100710, 40);  // older: the stored record stays
  add(3, 100711, 10);
  Send("Msg.GetEvents.Res", ev);
  Msg::GetEventLogs::Res logs;
  for (int64_t id : {21, 22}) {
    auto* e = logs.add_evt();
    e->set_id(id);
    e->set_event(100711);
    e->set_stamp(GameTime::CurServerTime());
  }
  Send("Msg.GetEventLogs.Res", logs);
  Sync();
  ASSERT_NE(EventMgr::Instance().GetEvents(100710), nullptr);
  ASSERT_EQ(EventMgr::Instance().GetEvents(100710)->size(), 1u);
  EXPECT_EQ(EventMgr::Instance().GetEvents(100710)->front().id(), 1);
  ASSERT_NE(EventMgr::Instance().GetEvents(100711), nullptr);
  EXPECT_EQ(EventLogMgr::Instance().GetEventLogsByType(100711).size(), 2u);
}

// The request forms the scripts and forms send: field numbers and values as the server reads
// them, default fields left out.
TEST(LevelRequestWireTest, RequestsSerialiseToTheirGoldenBytes) {
  Msg::GetEvents::Req ev;
  ev.set_type(100710);
  Msg::AutoLevel::Req sweepTicket;
  sweepTicket.set_scene_id(120103);
  Msg::AutoLevel::Req sweepYB;
  sweepYB.set_scene_id(120103);
  sweepYB.set_type(1);
  Msg::SetQuest::Req claim;
  claim.set_idx(300);
  claim.set_status(5);
  Msg::GetEventLogs::Req logs;
  logs.set_role(42);
  Msg::GetQuests::Req quests;
  quests.set_type(2);
  const std::pair<const google::protobuf::Message*, const char*> cases[] = {
      {&ev, "10 e6 92 06"},        {&sweepTicket, "10 a7 aa 07"},  {&sweepYB, "10 a7 aa 07 18 01"},
      {&claim, "10 ac 02 20 05"},   {&logs, "10 2a"},              {&quests, "10 02"},
  };
  for (auto [msg, hex] : cases) {
    EXPECT_EQ(Hex(msg->SerializeAsString()), hex) << msg->GetTypeName();
  }
  EXPECT_EQ(Msg::GetLevels::Req().SerializeAsString(), "");
  EXPECT_EQ(Msg::PassLevel::Req().SerializeAsString(), "");
}

// The scripts build and send the requests the compiled client does not: each reaches the
// server under its full name with its golden bytes.
TEST_F(LevelLoopbackTest, ScriptsSendTheProgressRequestsInTheirWireForm) {
  LoginAsHero();
  ScriptMgr& sm = ScriptMgr::Instance();
  sm._LoadTextAssets({std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"})});
  ASSERT_TRUE(sm.ScriptDoString(R"(
    local N = ScriptInterface.NetworkScriptInterface
    N.SendPack('Msg.SetQuest.Req', { idx = 300, status = 5 })
    N.SendPack('Msg.AutoLevel.Req', { scene_id = 120103, type = 1 })
    N.SendPack('Msg.GetQuests.Req', { type = 2 })
    N.SendPack('Msg.GetEventLogs.Req', { role = 42 })
    N.SendPack('Msg.GetEvents.Req', { type = 100710 })
    N.SendPack('Msg.GetLevels.Req', {})
    N.SendPack('Msg.PassLevel.Req', {})
  )"));
  const auto frames = Sync();
  const std::pair<const char*, const char*> expected[] = {
      {"Msg.SetQuest.Req", "10 ac 02 20 05"}, {"Msg.AutoLevel.Req", "10 a7 aa 07 18 01"},
      {"Msg.GetQuests.Req", "10 02"},         {"Msg.GetEventLogs.Req", "10 2a"},
      {"Msg.GetEvents.Req", "10 e6 92 06"},   {"Msg.GetLevels.Req", ""},
      {"Msg.PassLevel.Req", ""},
  };
  ASSERT_EQ(frames.size(), std::size(expected));
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].name, expected[i].first);
    EXPECT_EQ(Hex(frames[i].body), expected[i].second) << expected[i].first;
  }
}

// The event senders write only the fields they are given; zero values are left out and a
// negative argument travels sign-extended.
TEST_F(LevelLoopbackTest, EventSendersWriteOnlyTheirFields) {
  LoginAsHero();
  ScriptMgr& sm = ScriptMgr::Instance();
  sm._LoadTextAssets({std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"})});
  ASSERT_TRUE(sm.ScriptDoString(R"(
    local M = ScriptInterface.MainRoleScriptInterface
    M.SendEvent(204010, 0)
    M.SendEvent(102, -1)
    M.SendEvent2(201508, 3, 1)
    M.SendEvent64(100712, 0, 5)
    M.SendEventString(100020, 'ab')
    M.SendEventRole(100701, 77, 506001, 0, 0)
  )"));
  const char* expected[] = {
      "18 ea b9 0c",
      "18 66 38 ff ff ff ff ff ff ff ff ff 01",
      "18 a4 a6 0c 38 03 40 01",
      "18 e8 92 06 28 05",
      "18 b4 8d 06 32 02 61 62",
      "10 4d 18 dd 92 06 38 91 f1 1e",
  };
  const auto frames = Sync();
  ASSERT_EQ(frames.size(), std::size(expected));
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].name, "Msg.SetEvent.Req");
    EXPECT_EQ(Hex(frames[i].body), expected[i]) << i;
  }
}

// Entry of a level shown on a button: the previous-level rule, the role's level and the
// unlocked-level counter; a locked level shows why and ignores presses and clicks.
TEST_F(LevelLoopbackTest, GotoBattleButtonOffersOnlyEnterableLevels) {
  LoginAsHero();
  GameLang::SetText(738, "(locked)");
  me()->mRoleInfo.set_lvl(10);
  struct Sink : engine::Component, widgets::MessageReceiver {
    int clicks = 0;
    bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
      if (name != "OnClickGoToBattle") return false;
      clicks += widgets::ArgOr<engine::Component*>(arg, nullptr) != nullptr;
      return true;
    }
  };
  engine::GameObject* go = eng->CreateGameObject("GotoBattle");
  auto* btn = go->AddComponent<UIGotoBattleBtn>();
  auto* label = go->AddComponent<widgets::Label>();
  auto* sink = eng->CreateGameObject("Stage")->AddComponent<Sink>();
  btn->txtDesc = label;
  btn->goEvent = sink->gameObject();
  PlayerPVEHistory::Instance().AddUpdate(Lvl(801, 1), false);

  struct Case {
    int pre, scene, rolelv_limit, sn, unlocked;
    bool canGo;
  };
  const Case cases[] = {
      {0, 900, 5, 3, 3, true},     // no previous level
      {700, 900, 5, 3, 3, false},  // neither it nor the previous level passed
      {801, 900, 5, 3, 3, true},   // the previous level passed
      {700, 801, 5, 3, 3, true},   // itself passed
      {0, 900, 20, 3, 3, false},   // above the role's level
      {0, 900, 10, 3, 3, true},    // at the role's level
      {0, 900, 5, 4, 3, false},    // not unlocked yet
  };
  for (const Case& c : cases) {
    Config::SceneBase::Item row;
    row.set_idx(c.scene);
    row.set_pre(c.pre);
    row.set_rolelv_limit(c.rolelv_limit);
    row.set_sn(c.sn);
    row.set_name("Stage");
    Def::Counter cnt;
    cnt.set_type(Def::COUNTER_USER_PVEOPEN);
    cnt.set_num(c.unlocked);
    me()->UpdateCounter(cnt);
    btn->ShowScene(row);
    const std::string trace = std::to_string(c.pre) + "/" + std::to_string(c.rolelv_limit) + "/" + std::to_string(c.sn);
    EXPECT_EQ(btn->bCanGo, c.canGo) << trace;
    EXPECT_EQ(label->text(), c.canGo ? "Stage" : "Stage(locked)") << trace;
    EXPECT_EQ(label->color(), c.canGo ? (engine::Color{1, 1, 1, 1}) : (engine::Color{1, 0.5f, 0.5f, 1})) << trace;
    widgets::Press(go, true);
    EXPECT_EQ(label->color(), c.canGo ? (engine::Color{1, 1, 0.5f, 1}) : (engine::Color{1, 0.5f, 0.5f, 1})) << trace;
    widgets::Press(go, false);
    const int before = sink->clicks;
    widgets::Click(go);
    EXPECT_EQ(sink->clicks - before, c.canGo ? 1 : 0) << trace;
  }
}

class TowerStatusTest : public LevelLoopbackTest {
 protected:
  // The server clock is process-wide: later tests get it back as it was.
  void TearDown() override {
    GameTime::nLastSyncServerTime = mSync;
    GameTime::fAppTimeAtSync = mAppTime;
    LevelLoopbackTest::TearDown();
  }
  int32_t mSync = GameTime::nLastSyncServerTime;
  float mAppTime = GameTime::fAppTimeAtSync;

  // Floors of both towers, listed out of order: floor n is the n-th by scene index.
  void AddFloors() {
    auto& t = *SceneConfMgr::Instance().mSceneBaseConf;
    for (int i = 12; i >= 1; --i) {
      auto* r = t.add_item();
      r->set_idx(130000 + i);
      r->set_cate(13);
    }
    for (int i = 0; i < 10; ++i) {
      auto* r = t.add_item();
      r->set_idx(560000 + i);
      r->set_cate(56);
      if (i == 4 || i == 9) r->set_boss("boss");
    }
  }
  void Counter(int type, int num) {
    Def::Counter c;
    c.set_type(type);
    c.set_num(num);
    me()->UpdateCounter(c);
  }
};

TEST_F(TowerStatusTest, FloorsAndSweepProgressComeFromTheCounters) {
  LoginAsHero();
  AddFloors();
  TowerMgr tower;
  Counter(Def::COUNTER_BABEL_MAX, 130012);
  Counter(Def::COUNTER_BABEL_CURRENT, 130010);
  Counter(Def::COUNTER_BABEL_RESET, 2);
  GameTime::SyncTime(1'000'000);
  const int32_t now = GameTime::CurServerTime();

  TowerMgr::TowerStatus st = tower.GetTowerStatus();
  EXPECT_EQ(st.nMaxArchievedLevelNum, 12);
  EXPECT_EQ(st.nCurLevelNum, 10);
  EXPECT_EQ(st.nCanSweepToLevelNum, 12);
  EXPECT_EQ(st.nResetDoneCount, 2);
  EXPECT_EQ(st.nCurSweepLevelNum, -1);
  EXPECT_EQ(tower.SceneIdxToLevelNum(130001), 0);
  EXPECT_EQ(tower.SceneIdxToLevelNum(560001), -1);

  // Without the per-floor time in the tables the quotient counts as 0; with a time far in
  // the past or the future the difference must not wrap.
  struct Case {
    int64_t doneTime;
    int perLevel;
    int expect;
  };
  CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>();
  auto* perFloor = CounterConf::Instance().mCounterBase->add_item();
  perFloor->set_idx(Def::CONST_BABEL_SWEEP_TIME);
  const Case cases[] = {
      {now + 90, 30, 9}, {now - 5, 30, 12}, {now + 90, 0, 12}, {INT32_MIN + 1, 30, 12}, {INT32_MAX, 30, 0},
  };
  for (const Case& c : cases) {
    perFloor->set_val(c.perLevel);
    Counter(Def::COUNTER_BABEL_SWEEP, int32_t(c.doneTime));
    EXPECT_EQ(tower.GetTowerStatus().nCurSweepLevelNum, c.expect) << c.doneTime << " " << c.perLevel;
  }
  // Whole floors of 30 s left count down; a part of a floor does not.
  perFloor->set_val(30);
  const std::pair<int, int> left[] = {{0, 12}, {29, 12}, {30, 11}, {59, 11}, {89, 10}, {90, 9}, {330, 1}, {360, 0}};
  for (auto [secs, floor] : left) {
    Counter(Def::COUNTER_BABEL_SWEEP, GameTime::CurServerTime() + secs);
    EXPECT_EQ(tower.GetTowerStatus().nCurSweepLevelNum, floor) << secs << " s left";
  }
  CounterConf::Instance().mCounterBase.reset();

  // A counter naming no floor gives floor 0.
  Counter(Def::COUNTER_BABEL_MAX, 999);
  EXPECT_EQ(tower.GetTowerStatus().nMaxArchievedLevelNum, 0);
  EXPECT_EQ(TempPVEEntrMgr::Instance().GetStatus().nRemain, 0);
}

TEST_F(TowerStatusTest, LordTowerSweepsToTheLastBossFloorReached) {
  LoginAsHero();
  AddFloors();
  TowerLordMgr lord;
  // Floor positions 4 and 9 hold bosses: reaching a boss floor itself counts.
  const std::pair<int, int> cases[] = {{560009, 9}, {560003, 0}, {560005, 4}, {0, 0},
                                       {777, 0},    {560004, 4}, {560008, 4}};
  for (auto [maxScene, expect] : cases) {
    Counter(Def::COUNTER_BABEL_MAX, maxScene);
    const auto st = lord.GetTowerStatus();
    EXPECT_EQ(st.nCanSweepToLevelNum, expect) << maxScene;
    EXPECT_EQ(st.nCurSweepLevelNum, -1);
    EXPECT_EQ(st.nResetMaxCount, 3);
  }
  Counter(Def::COUNTER_LORD_TOWER_CURRENT, 560002);
  Counter(17056, 1);
  EXPECT_EQ(lord.GetTowerStatus().nCurLevelNum, 3);
  EXPECT_EQ(lord.GetTowerStatus().nResetDoneCount, 1);
}

// Room buffs come from the counters by the room's sn; entries are replaced, never removed.
TEST_F(TowerStatusTest, SecretRoomBuffsAreReadFromThePickCounters) {
  TowerMgr noRole;
  noRole.RefreshSecertRoomUstate();
  EXPECT_TRUE(noRole.mapUstateIds.empty());

  LoginAsHero();
  auto& t = *SceneConfMgr::Instance().mSceneBaseConf;
  for (auto [idx, sn] : {std::pair{540003, 3}, {540001, 1}, {540002, 2}, {540010, 10}}) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_cate(54);
    r->set_sn(sn);
  }
  TowerMgr tower;
  tower.mapUstateIds[540099] = 5;
  Counter(14521, 701);
  Counter(14523, 703);
  Counter(14522, 0);
  Counter(14530, 710);  // past the last pick counter
  tower.RefreshSecertRoomUstate();
  EXPECT_EQ(tower.mapUstateIds, (std::map<int32_t, int32_t>{{540001, 701}, {540003, 703}, {540099, 5}}));
  Counter(14521, 801);
  tower.RefreshSecertRoomUstate();
  EXPECT_EQ(tower.mapUstateIds[540001], 801);
}

// Damaged answers never crash the client nor break the link, and the history keeps one record
// per scene whatever arrives.
TEST_F(LevelLoopbackTest, DamagedAnswersAreDroppedAndTheHistoryStaysConsistent) {
  EnterWithItems();
  ChangeScene(122, 9003);
  QuestRows({10});
  Msg::PassLevel::Res pass;
  pass.set_status(10);
  *pass.mutable_level() = Lvl(5, 3);
  *pass.add_reward() = Rec(1, kPotion, 20);
  *pass.add_reward() = Rec(9, kHelm, 1);
  Msg::GetLevels::Res levels;
  for (int s : {5, 6, 7}) *levels.add_lvl() = Lvl(s, s % 4);
  Msg::GetQuests::Res quests;
  quests.add_quest()->set_idx(10);
  Msg::GetEvents::Res events;
  events.add_evt()->set_event(100710);
  Msg::GetEventLogs::Res logs;
  logs.add_evt()->set_id(5);
  const std::pair<const char*, std::string> bodies[] = {
      {"Msg.PassLevel.Res", pass.SerializeAsString()},   {"Msg.GetLevels.Res", levels.SerializeAsString()},
      {"Msg.GetQuests.Res", quests.SerializeAsString()}, {"Msg.GetEvents.Res", events.SerializeAsString()},
      {"Msg.GetEventLogs.Res", logs.SerializeAsString()},
  };
  std::mt19937 rng(20261227);
  for (int round = 0; round < 60; ++round) {
    for (auto& [name, body] : bodies) server.SendRaw(name, testsupport::Mutate(body, rng), server.Keyed());
    Sync();
    ASSERT_TRUE(net().IsConnected()) << round;
  }
  std::set<int32_t> scenes;
  for (const auto& l : PlayerPVEHistory::Instance().lstPassedLevel) EXPECT_TRUE(scenes.insert(l.scene()).second);
  for (const auto& it : ItemPackage::Cur()->lstItem) EXPECT_GE(it->src.stack(), 1);
  // The client still applies a sound answer.
  Levels({Lvl(4242, 1)});
  EXPECT_NE(PlayerPVEHistory::Instance().FindByScene(4242), nullptr);
}

}  // namespace
}  // namespace clienttest
