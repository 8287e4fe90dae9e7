// The escort lobby in the running client against the test game server, with its shipped hub
// template: carts placed and walked by server time and removed in their safe time, the
// visible-player limit, the robbery's role request and fight, the hub's band, status and reward
// deductions, taps on carts and the scene's sandboxed event scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../actor/CharacterSessionSupport.h"
#include "../app/HeldServerClock.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncTime.pb.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "actor/act/PlayerActConfMgr.h"
#include "battle/Battle_TransportRob.h"
#include "data/EventMgr.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/UIRobbery.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/TransportLobbyScene.h"
#include "lobby/UITransportLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneEventConf.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"
#include "ui/UICountDown.h"

namespace clienttest {
namespace {

constexpr int32_t kEscortLobby = 991004;
constexpr int32_t kQuest = 98001, kOtherBand = 98002, kShort = 98003;
constexpr int32_t kSafe = 30;
constexpr int32_t kNow = 1800000000;
constexpr int kGuiLayer = 5;
constexpr int32_t kCart = 980101, kOre = 980201;

constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
</AnmType>)";

// The lobby's road: walkable x 0..60, z -3..3, the entrance at (2, 0, 0).
constexpr const char* kRoadModel = R"({"name": "Road", "children": [{"name": "logic", "children": [
    {"name": "sec", "transform": {"position": [0, 0, -3]}, "components": [{"type": "SceneSections",
      "fields": {"m_sections": [{"m_left": 0, "m_right": 60}], "m_fSizeZ": 6}}]},
    {"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [
      {"type": "SceneZone", "fields": {"m_Id": 1}},
      {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]}]}]})";

std::string Source(const std::string& rel) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EscortLobbyLoopbackTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    GameLang::SetText(1339, " band");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("TransportLobby", 6, Source("data-src/ui/Resources/Scenes/TransportLobby.json"));
    scenetest::ShipMapModel(h.DataDir(), "Road", kRoadModel);
    h.WriteTemplateBundle("UITransportLobby",
                          {{"UITransportLobby", Source("data-src/ui/bundles/UITransportLobby/UITransportLobby.prefab")}});
    h.WriteTemplateBundle("UITransport", {{"UIRobbery", Source("data-src/ui/bundles/UITransport/UIRobbery.prefab")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kEscortLobby);
    row->set_type(0);
    row->set_cate(97);
    row->set_model("Map/Road");
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    LoadLevel::sLevelName.clear();
    QuestConfMgr::Instance().Clear();
    SceneEventConf::Instance().SetConfig(nullptr);
    SceneInput::Instance().mCurJoystick = nullptr;
    eng->prefs().DeleteKey("LobbyModelNum");
    ClientTest::TearDown();
  }

  // Logged in as the level-`level` hero of section `band`, with the escort rows: the 600 s
  // escort of the band, one of another band, one of 0.5 s; the safe time; the server clock.
  void LoginAt(int32_t level, int32_t band) {
    LoginOnly();
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = itemtest::Record(410, chartest::ClassTable(3), 0);
    Def::Role hero = chartest::HeroRole(kHero);
    hero.set_lvl(level);
    DeliverAndSetRole(delivery, hero);
    Config::QuestDetail qd;
    for (auto [idx, ms, lvl, rank] : {std::tuple{kQuest, 600000, band, 2}, {kOtherBand, 600000, band + 20, 1},
                                      {kShort, 500, band, 0}}) {
      auto* r = qd.add_item();
      r->set_idx(idx);
      r->set_type(17);
      r->set_end_arg_a(ms);
      r->set_level(lvl);
      r->set_rank(rank);
      r->set_group_a(kCart);
      r->set_group_num_a(1);
    }
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(300, qd.SerializeAsString()));
    Config::CounterBase cb;
    cb.add_item()->set_idx(TransportLobby::CONST_ESCORT_SAFE_TIME);
    cb.mutable_item(0)->set_val(kSafe);
    EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(901, cb.SerializeAsString()));
    Counter(TransportLobby::COUNTER_TRANSPORT_SECTION_LEVEL, band);
    Clock(kNow);
  }
  void Clock(int32_t t) {
    Msg::SyncTime::Res clock;
    clock.set_time(t);
    Send("Msg.SyncTime.Res", clock);
    Sync();
  }
  void Counter(int32_t type, int32_t num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
  }
  // In the built lobby with the main role placed; the requests meanwhile.
  std::vector<ClientFrame> EnterLobby() {
    std::vector<ClientFrame> frames = ChangeScene(kEscortLobby, 6001);
    EXPECT_TRUE(PumpUntil([&] {
      auto* m = TransportLobby::Cur();
      return m && m->bMainRoleBuiltAlready;
    }));
    for (auto& f : Sync()) frames.push_back(f);
    return frames;
  }
  static Def::Event Escort(int64_t role, int32_t quest, int32_t start, int32_t status = 0) {
    Def::Event e;
    e.set_id(role * 10);
    e.set_event(TransportLobby::EVENT_OPER_ESCORT);
    e.set_role_a(role);
    e.set_type(quest);
    e.set_arg_a(start);
    e.set_status(status);
    e.set_stamp(start);
    return e;
  }
  // The escort events delivered; the role ids the client asks for meanwhile.
  std::set<int64_t> Deliver(const std::vector<Def::Event>& evts) {
    Msg::GetEvents::Res res;
    for (const auto& e : evts) *res.add_evt() = e;
    Send("Msg.GetEvents.Res", res);
    return Asked(Sync());
  }
  static std::set<int64_t> Asked(const std::vector<ClientFrame>& frames) {
    std::set<int64_t> ids;
    for (const auto& f : frames)
      if (f.name == "Msg.GetRoles.Req") {
        Msg::GetRoles::Req r;
        r.ParseFromString(f.body);
        for (int64_t id : r.rid()) ids.insert(id);
      }
    return ids;
  }
  std::vector<ClientFrame> Answer(const std::set<int64_t>& ids) {
    Msg::GetRoles::Res res;
    for (int64_t id : ids) {
      Def::Role r = chartest::HeroRole(id);
      r.set_name("Carter" + std::to_string(id));
      *res.add_role() = r;
    }
    Send("Msg.GetRoles.Res", res);
    std::vector<ClientFrame> out = Sync();
    Frames(3);
    for (auto& f : Sync()) out.push_back(f);
    return out;
  }
  Player* Cart(int64_t id) { return client().mPlayerManager->GetPlayer(id); }
  float X(int64_t id) {
    Player* p = Cart(id);
    return p && p->PlayerGO() ? p->PlayerGO()->transform()->position().x : -1000.0f;
  }
  // Where a 600 s escort started at `start` stands at server time `now` on the road 0..60.
  static float RoadX(int32_t start, int32_t now = GameTime::CurServerTime()) { return float(now - start) / 10.0f; }
  // A cart is placed once, at some server time after `from`, and stands there until the next
  // refresh: its x lies on the stretch the server clock has run through since (a loaded
  // machine may take seconds over it).
  void ExpectPlacedSince(int64_t id, int32_t start, int32_t from) {
    const float x = X(id);
    EXPECT_GE(x, RoadX(start, from) - 0.25f) << id;
    EXPECT_LE(x, RoadX(start) + 0.25f) << id;
  }
  // The role's escort quest with `status`, started at `stamp`, as a quest answer brings it.
  void Quest(int32_t status, int32_t stamp) {
    Msg::GetQuests::Res res;
    auto* q = res.add_quest();
    q->set_idx(kQuest);
    q->set_type(17);
    q->set_status(status);
    q->set_stamp(stamp);
    Send("Msg.GetQuests.Res", res);
    Sync();
  }
  int Others() { return int(client().mPlayerManager->GetAllPlayerExceptMainRole().size()); }
  UITransportLobby* Hub() { return TransportLobby::UI(); }
  static std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "?"; }
};

// Carts stand where the server time puts them, walk there at each 5 s refresh and leave once
// their safe time starts; other bands, invalid and ended escorts are never asked for.
TEST_F(EscortLobbyLoopbackTest, CartsFollowServerTimeAndLeaveInTheirSafeTime) {
  LoginAt(57, 40);
  const std::vector<ClientFrame> entry = EnterLobby();
  int asked = 0;
  for (const auto& f : entry)
    if (f.name == "Msg.GetEvents.Req") {
      Msg::GetEvents::Req r;
      r.ParseFromString(f.body);
      EXPECT_EQ(r.type(), TransportLobby::EVENT_OPER_ESCORT);
      ++asked;
    }
  EXPECT_EQ(asked, 1);
  const int32_t placedFrom = GameTime::CurServerTime();
  // 507 and 508 start at the ends of the stamp range: the first has not ended (and waits at
  // the road's start), the second ended long ago.
  const std::set<int64_t> ids = Deliver({Escort(501, kQuest, kNow - 300), Escort(502, kQuest, kNow - 120),
                                         Escort(503, kOtherBand, kNow - 100), Escort(504, kQuest, kNow - 100, 1),
                                         Escort(505, kQuest, kNow - 700), Escort(506, kShort, kNow - 100),
                                         Escort(507, kQuest, INT32_MAX), Escort(508, kQuest, INT32_MIN)});
  EXPECT_EQ(ids, (std::set<int64_t>{501, 502, 507}));
  Answer(ids);
  ASSERT_NE(Cart(501), nullptr);
  ASSERT_NE(Cart(502), nullptr);
  // x = min + (max - min) * t / 600 over the road 0..60 (the clock runs on meanwhile).
  ExpectPlacedSince(501, kNow - 300, placedFrom);
  ExpectPlacedSince(502, kNow - 120, placedFrom);

  // 501 reaches t >= 600 - 30 before the next refresh; 502 is walked on by it.
  Clock(kNow + 275);
  const float before = X(502);
  Frames(260, 0.02f);
  EXPECT_EQ(Cart(501), nullptr);
  ASSERT_NE(Cart(502), nullptr);
  const float target = RoadX(kNow - 120);
  Frames(400, 0.02f);
  EXPECT_GT(X(502), before + 20.0f) << "walked toward its new place";
  EXPECT_NEAR(X(502), target, 1.5f);
}

// The escort characters are refreshed on the frame that makes exactly 5 s since the last
// refresh, not on the frame before: a cart in its safe time leaves on that frame.
TEST_F(EscortLobbyLoopbackTest, TheCartsAreRefreshedOnTheFrameFiveSecondsAreFull) {
  LoginAt(57, 40);
  EnterLobby();
  const std::set<int64_t> ids = Deliver({Escort(601, kQuest, kNow - 300), Escort(602, kQuest, kNow - 100)});
  ASSERT_EQ(ids, (std::set<int64_t>{601, 602}));
  Answer(ids);
  ASSERT_TRUE(Cart(601) && Cart(602));
  // 601 is safe from kNow + 270, 602 from kNow + 470. Quarter-second frames until 601
  // leaves: the refresh timer starts from 0 on that frame.
  HoldServerClockAt(kNow + 280);
  int frames = 0;
  while (Cart(601) && frames < 24) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_EQ(Cart(601), nullptr) << "no refresh within six seconds";
  ASSERT_NE(Cart(602), nullptr);
  HoldServerClockAt(kNow + 480);
  Frames(19, 0.25f);
  EXPECT_NE(Cart(602), nullptr) << "4.75 s";
  Frames(1, 0.25f);
  EXPECT_EQ(Cart(602), nullptr) << "5 s";
}

// A 600 s escort still runs in its last second and has ended at 600; it is safe from
// exactly 600 - 30 s on.
TEST_F(EscortLobbyLoopbackTest, AnEscortRunsUntilItsLengthAndIsSafeFromItsSafeTime) {
  LoginAt(57, 40);
  EnterLobby();
  TransportLobby* m = TransportLobby::Cur();
  ASSERT_NE(m, nullptr);
  struct Case {
    int32_t ago;
    bool ended, safe;
  };
  const Case cases[] = {{569, false, false}, {570, false, true}, {599, false, true}, {600, true, true}};
  HoldServerClockAt(kNow);
  for (const Case& c : cases) {
    const Def::Event e = Escort(700, kQuest, kNow - c.ago);
    EXPECT_EQ(m->IsEscortEnded(e), c.ended) << c.ago << " s ago";
    EXPECT_EQ(m->IsEscortInSafeTime(e), c.safe) << c.ago << " s ago";
  }
}

// The visible-player setting caps the carts with the main role counted: "few" keeps four
// besides the main role whatever the events; stored values outside the table are clamped.
TEST_F(EscortLobbyLoopbackTest, TheVisibleLimitCapsTheCarts) {
  struct Case {
    bool set;
    int stored;
    int32_t limit;
  };
  const Case cases[] = {{false, 0, 10}, {true, 1, 5}, {true, 2, 10}, {true, 3, 15}, {true, 0, 3},
                        {true, 9, 15},  {true, -4, 3}};
  LoginAt(57, 40);
  for (const Case& c : cases) {
    if (c.set) eng->prefs().SetInt("LobbyModelNum", c.stored);
    else eng->prefs().DeleteKey("LobbyModelNum");
    TransportLobbyScene scene(*SceneConfMgr::Instance().GetSceneConf(kEscortLobby), nullptr);
    EXPECT_EQ(scene.MaxNonNPCPlayerNum(), c.limit) << c.stored;
  }
  eng->prefs().SetInt("LobbyModelNum", 1);
  EnterLobby();
  std::vector<Def::Event> evts;
  for (int64_t id = 600; id < 608; ++id) evts.push_back(Escort(id, kQuest, kNow - 60));
  Answer(Deliver(evts));
  EXPECT_EQ(Others(), 4);
  // A setting changed in the lobby waits for the next entry.
  eng->prefs().SetInt("LobbyModelNum", 3);
  EXPECT_EQ(TransportLobby::Cur()->GetScene()->MaxNonNPCPlayerNum(), 5);
}

// Beyond a visible limit of 15, no more than ten characters are asked for and shown, the
// main role counted.
TEST_F(EscortLobbyLoopbackTest, AtMostTenCharactersAreAskedForUnderALargerVisibleLimit) {
  LoginAt(57, 40);
  eng->prefs().SetInt("LobbyModelNum", 3);
  EnterLobby();
  std::vector<Def::Event> evts;
  for (int64_t id = 600; id < 612; ++id) evts.push_back(Escort(id, kQuest, kNow - 60));
  const std::set<int64_t> asked = Deliver(evts);
  EXPECT_EQ(asked.size(), 9u);
  Answer(asked);
  EXPECT_EQ(Others(), 9);
  // An escort answer asks again for every shown escort, past the running limit, but the ten
  // already there leave room for none.
  Msg::SetEvent::Res set;
  set.set_evt(TransportLobby::EVENT_OPER_ESCORT);
  Send("Msg.SetEvent.Res", set);
  EXPECT_TRUE(Asked(Sync()).empty());
}

// The main role's own escort shows as its copy of id 0; a tap on it or on the main role does
// nothing, a tap on another cart opens the robbery form with that role.
TEST_F(EscortLobbyLoopbackTest, TheOwnCartIsACopyAndOnlyOthersCanBeRobbed) {
  LoginAt(57, 40);
  EnterLobby();
  const int32_t placedFrom = GameTime::CurServerTime();
  Answer(Deliver({Escort(kHero, kQuest, kNow - 60), Escort(701, kQuest, kNow - 60)}));
  Player* own = Cart(0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->mRoleInfo.name(), me()->mRoleInfo.name());
  ExpectPlacedSince(0, kNow - 60, placedFrom);
  TransportLobby* mode = TransportLobby::Cur();
  mode->OnPlayerClick(own);
  mode->OnPlayerClick(me());
  EXPECT_EQ(UITransportLobby::Find("UIRobbery"), nullptr);
  mode->OnPlayerClick(Cart(701));
  engine::GameObject* go = UITransportLobby::Find("UIRobbery");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<UIRobbery>()->plTarget.id(), 701);
  EXPECT_EQ(Hub()->GetActiveNonModalForm(), go->GetComponent<UIRobbery>());
}

// A robbery of the main role (answered or stored) asks once for the target's role; the fight's
// scene follows its answer only: 210006 for a robbery, 210007 for a counter-robbery. Another
// role's robbery and a refused answer start nothing.
TEST_F(EscortLobbyLoopbackTest, ARobberyAnswerLeadsThroughTheRoleIntoItsFight) {
  struct Case {
    int32_t evt;
    int64_t robber;
    int32_t code;
    int32_t scene;  // 0: nothing asked
    bool viaStore;  // the event comes as a stored event, not as the SetEvent answer
  };
  const Case cases[] = {{100711, kHero, 0, 210006, false}, {100712, kHero, 0, 210007, false},
                        {100711, 99, 0, 0, false},         {100711, kHero, 5, 0, false},
                        {100712, kHero, 0, 210007, true},  {100711, 99, 0, 0, true}};
  LoginAt(57, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.evt) + " by " + std::to_string(c.robber));
    EnterLobby();
    Msg::SetEvent::Res res;
    res.set_code(c.code);
    res.set_evt(c.evt);
    res.mutable_event()->set_event(c.evt);
    res.mutable_event()->set_role_a(c.robber);
    res.mutable_event()->set_role_b(77);
    if (c.viaStore) {
      Msg::GetEvents::Res stored;
      *stored.add_evt() = res.event();
      Send("Msg.GetEvents.Res", stored);
    } else {
      Send("Msg.SetEvent.Res", res);
    }
    const std::vector<ClientFrame> asked = Sync();
    EXPECT_EQ(Asked(asked), c.scene ? std::set<int64_t>{77} : std::set<int64_t>{});
    int getRoles = 0;
    for (const auto& f : asked) {
      getRoles += f.name == "Msg.GetRoles.Req";
      EXPECT_NE(f.name, "Msg.ChangeScene.Req") << "not before the role";
    }
    EXPECT_EQ(getRoles, c.scene ? 1 : 0);
    if (!c.scene) continue;
    std::vector<int32_t> scenes;
    for (const auto& f : Answer({77}))
      if (f.name == "Msg.ChangeScene.Req") {
        Msg::ChangeScene::Req r;
        r.ParseFromString(f.body);
        scenes.push_back(r.scene_id());
      }
    EXPECT_EQ(scenes, std::vector<int32_t>{c.scene});
    ASSERT_NE(Battle_TransportRob::fnGetRobberyRival, nullptr);
    const Def::Role* rival = Battle_TransportRob::fnGetRobberyRival();
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->id(), 77);
  }
}

// The hub's band: the section counter, or the level's band when it is 0; the top band runs to
// the maximum level.
TEST_F(EscortLobbyLoopbackTest, TheHubShowsTheSectionBand) {
  struct Case {
    int32_t level, counter;
    const char* band;
  };
  const Case cases[] = {{57, 0, "40-59 band"}, {100, 0, "80-100 band"}, {85, 0, "80-100 band"},
                        {57, 20, "20-39 band"}, {12, 0, "0-19 band"}};
  LoginAt(57, 0);
  EnterLobby();
  ASSERT_NE(Hub(), nullptr);
  EXPECT_EQ(Text(Hub()->tranAim), "40-59 band") << "shown as the hub wakes";
  for (const Case& c : cases) {
    me()->mRoleInfo.set_lvl(c.level);
    Counter(TransportLobby::COUNTER_TRANSPORT_SECTION_LEVEL, c.counter);
    Hub()->ShowAim();
    EXPECT_EQ(Text(Hub()->tranAim), c.band) << c.level;
    EXPECT_TRUE(Logged(std::string("Escort band: ") + c.band));
  }
}

// The hub's status follows the escort quest: none, running (progress and count-down by the
// server time, unchanged once past its end), finished; a choice while one runs is refused.
TEST_F(EscortLobbyLoopbackTest, TheHubStatusFollowsTheEscortQuest) {
  LoginAt(57, 40);
  EnterLobby();
  UITransportLobby* hub = Hub();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(Text(hub->txtRemainTime), "运镖未开始");
  EXPECT_EQ(hub->_curStatus, UITransportLobby::eTransportStatus::unAccept);
  auto quest = [&](int32_t status, int32_t stamp) {
    Quest(status, stamp);
    Frames(2);
  };
  quest(2, kNow - 570);
  EXPECT_EQ(hub->_curStatus, UITransportLobby::eTransportStatus::accept);
  EXPECT_EQ(Text(hub->txtRemainTime), "运镖剩余时间：");
  // 30 s left at the clock's sync; the clock runs on meanwhile.
  const int32_t ran = GameTime::CurServerTime() - (kNow - 570);
  EXPECT_NEAR(hub->progTransportTime->fillAmount(), float(ran) / 600, 0.01f);
  EXPECT_NEAR(hub->remainCd->fSec, float(600 - ran), 1.0f);
  hub->InvokeTransportSelect();
  EXPECT_EQ(Hub()->GetActiveModalForm(), nullptr);
  // Past the end before the quest changes: the status stays, the bar reads 0.
  Clock(kNow + 40);
  hub->FreshMyStatus();
  Frames(60);
  EXPECT_EQ(hub->_curStatus, UITransportLobby::eTransportStatus::accept);
  EXPECT_FLOAT_EQ(hub->progTransportTime->fillAmount(), 0.0f);
  quest(3, kNow - 600);
  EXPECT_EQ(hub->_curStatus, UITransportLobby::eTransportStatus::success);
  EXPECT_EQ(Text(hub->txtRemainTime), "运镖已完成");
  EXPECT_TRUE(Logged("Escort status: 运镖已完成"));
}

// A running escort takes the status from its start second (progress 0) to the second before
// its end; on the end second itself, and before the start, the display is left as it was.
TEST_F(EscortLobbyLoopbackTest, TheRunningStatusHoldsFromItsStartToTheSecondBeforeItsEnd) {
  LoginAt(57, 40);
  EnterLobby();
  UITransportLobby* hub = Hub();
  ASSERT_TRUE(hub && hub->progTransportTime && hub->remainCd);
  const int32_t start = kNow + 100000;  // not yet started at any second the delivery runs through
  Quest(2, start);
  using S = UITransportLobby::eTransportStatus;
  struct Case {
    int32_t at;
    S status;
    float fill, countDown;  // left as it was: the row before's; the count-down read while running
  };
  const Case cases[] = {{start - 1, S::unAccept, 0, 0},  {start, S::accept, 0, 600},
                        {start + 599, S::accept, 599.0f / 600, 1}, {start + 600, S::accept, 599.0f / 600, 1},
                        {start + 601, S::accept, 599.0f / 600, 1}};
  for (const Case& c : cases) {
    HoldServerClockAt(c.at);
    hub->FreshMyStatus();
    EXPECT_EQ(hub->_curStatus, c.status) << c.at - start;
    EXPECT_FLOAT_EQ(hub->progTransportTime->fillAmount(), c.fill) << c.at - start;
    if (c.status == S::accept) {
      EXPECT_FLOAT_EQ(hub->remainCd->fSec, c.countDown) << c.at - start;
    }
  }
}

// The bar is refreshed on the frame where the frame times reach a whole second, not one frame
// before; from the end second on, a refresh reads 0 while the quest still runs.
TEST_F(EscortLobbyLoopbackTest, TheBarRefreshesOnTheFrameASecondIsFullAndReadsZeroAtTheEnd) {
  LoginAt(57, 40);
  EnterLobby();
  UITransportLobby* hub = Hub();
  ASSERT_TRUE(hub && hub->progTransportTime);
  const int32_t start = kNow + 100000;
  Quest(2, start);
  const auto fill = [&] { return hub->progTransportTime->fillAmount(); };
  // Quarter-second frames until a refresh shows: its timer starts from 0 on that frame.
  HoldServerClockAt(start + 599);
  hub->FreshMyStatus();
  ASSERT_FLOAT_EQ(fill(), 599.0f / 600);
  HoldServerClockAt(start + 300);
  int frames = 0;
  while (fill() == 599.0f / 600 && frames < 8) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_LT(frames, 8) << "no refresh within two seconds";
  const float refreshed = fill();
  // The clock at start + 598 runs to 599 within the next second of frames, then to the end.
  HoldServerClockAt(start + 598);
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(fill(), refreshed) << "three quarters of a second";
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(fill(), 599.0f / 600) << "a whole second, 599 s run";
  Frames(4, 0.25f);
  ASSERT_EQ(GameTime::CurServerTime(), start + 600);
  EXPECT_FLOAT_EQ(fill(), 0.0f) << "on the end second";
  EXPECT_EQ(hub->_curStatus, UITransportLobby::eTransportStatus::accept);
}

// The startable-escort notice shows while fewer tickets are used than allowed.
TEST_F(EscortLobbyLoopbackTest, TheStartNoticeShowsWhileTicketsAreLeft) {
  LoginAt(57, 40);
  Config::CounterBase cb;
  cb.add_item()->set_idx(TransportLobby::CONST_ESCORT_SAFE_TIME);
  cb.mutable_item(0)->set_val(kSafe);
  cb.add_item()->set_idx(15012);
  cb.mutable_item(1)->set_val(2);
  ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(901, cb.SerializeAsString()));
  EnterLobby();
  UITransportLobby* hub = Hub();
  ASSERT_TRUE(hub && hub->goNotifyTransport);
  for (auto [used, shown] : {std::pair{1, true}, {2, false}, {0, true}}) {
    Counter(15012, used);
    hub->EscortNotif();
    EXPECT_EQ(hub->goNotifyTransport->activeSelf(), shown) << used << " of 2 tickets used";
  }
}

// The reward panel's deduction label tells what the robberies took: with counter 11000500 at
// 2500 a reward of 400 reads (-100); without robberies the label stays hidden.
TEST_F(EscortLobbyLoopbackTest, TheRewardDeductionIsTheRobbedShare) {
  Config::ItemBase base;
  itemtest::BaseRow(base, kOre, "ore", 2, 0, 999);
  struct Case {
    int32_t award;
    bool shown;
    const char* text;
  };
  const Case cases[] = {{2500, true, "(-100)"}, {10000, true, "(-400)"}, {0, false, nullptr}};
  LoginAt(57, 40);
  EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString()));
  Config::ItemGroup groups;
  auto* g = groups.add_item();
  g->set_group(kCart);
  g->set_rate(10000);
  g->set_fix_a(kOre);
  g->set_num_min_a(400);
  g->set_num_max_a(400);
  EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(226, groups.SerializeAsString()));
  EnterLobby();
  Msg::GetQuests::Res res;
  auto* q = res.add_quest();
  q->set_idx(kQuest);
  q->set_type(17);
  q->set_status(3);
  Send("Msg.GetQuests.Res", res);
  Sync();
  Frames(2);
  for (const Case& c : cases) {
    Counter(UITransportLobby::COUNTER_ESCORT_AWARD, c.award);
    Hub()->OnReward();
    ASSERT_TRUE(Hub()->PlReward->activeSelf());
    UIListItem* cell = Hub()->uilstAwardItem->At(0);
    ASSERT_NE(cell, nullptr);
    engine::Transform* label = cell->transform()->Find("DeductionNum");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->activeSelf(), c.shown) << c.award;
    if (c.text) {
      EXPECT_EQ(label->gameObject()->GetComponent<widgets::Label>()->text(), c.text);
    }
  }
  // The claim asks to close the quest.
  Hub()->OnBtnReward();
  bool claimed = false;
  for (const auto& f : Sync()) claimed |= f.name == "Msg.SetQuest.Req";
  EXPECT_TRUE(claimed);
}

// The lobby's scene-event scripts come with the tables: they run in the sandbox, so a row
// reaching for the process does nothing.
TEST_F(EscortLobbyLoopbackTest, SceneEventScriptsRunInTheSandbox) {
  auto rows = std::make_shared<Config::SceneEvent>();
  const char* scripts[] = {"escev.Set('mark', 1)", "os.exit(3); escev.Set('mark', 2)"};
  for (int i = 0; i < 2; ++i) {
    auto* r = rows->add_item();
    r->set_idx(90 + i);
    r->set_scene(kEscortLobby);
    r->set_event_type(11);
    r->set_script(scripts[i]);
  }
  SceneEventConf::Instance().SetConfig(rows);
  LoginAt(57, 40);
  ScriptMgr::Instance().ScriptDoString("escev = {} function escev.Set(k, v) escev[k] = v end");
  EnterLobby();
  Frames(3);
  lua::LuaValue mark;
  ScriptMgr::Instance().ScriptDoString("return escev.mark", &mark);
  EXPECT_EQ(mark.ToString(), "1");
}

// The hub's way back asks for the town; entering a town resets the main role's last trigger
// zone, so the town places it at its entrance.
TEST_F(EscortLobbyLoopbackTest, BackToTheTownFromTheHub) {
  h.WriteScene("Lobby", 7, Source("data-src/ui/Resources/Scenes/Lobby.json"));
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  auto* town = table->add_item();
  town->set_idx(991000);
  town->set_cate(93);
  town->set_model("Map/Road");
  SceneConfMgr::Instance().mSceneBaseConf = table;
  LoginAt(57, 40);
  EnterLobby();
  me()->m_lastEnterTriggerId = 5;
  Hub()->OnBtnLobby();
  std::vector<int32_t> asked;
  for (const auto& f : Sync())
    if (f.name == "Msg.ChangeScene.Req") {
      Msg::ChangeScene::Req r;
      r.ParseFromString(f.body);
      asked.push_back(r.scene_id());
    }
  EXPECT_EQ(asked, std::vector<int32_t>{991000});
  ChangeScene(991000, 5001);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }));
  EXPECT_EQ(me()->m_lastEnterTriggerId, -1);
  EXPECT_EQ(TransportLobby::UI(), nullptr);
}

// Escort events mutated under a fixed seed never crash the lobby; whatever is shown stays
// within the visible limit.
TEST_F(EscortLobbyLoopbackTest, MutatedEscortEventsAreSurvived) {
  LoginAt(57, 40);
  EnterLobby();
  Msg::GetEvents::Res valid;
  for (int64_t id = 800; id < 804; ++id) *valid.add_evt() = Escort(id, kQuest, kNow - 100 * (id - 799));
  const std::string body = valid.SerializeAsString();
  std::mt19937 rng(4412);
  for (int i = 0; i < 60; ++i) {
    server.SendRaw("Msg.GetEvents.Res", testsupport::Mutate(body, rng), server.Keyed());
    std::set<int64_t> ids = Asked(Sync());
    if (!ids.empty()) Answer(ids);
    Frames(5, 0.1f);
  }
  ASSERT_NE(TransportLobby::Cur(), nullptr);
  EXPECT_LE(Others() + 1, TransportLobby::Cur()->GetScene()->MaxNonNPCPlayerNum());
}

}  // namespace
}  // namespace clienttest
