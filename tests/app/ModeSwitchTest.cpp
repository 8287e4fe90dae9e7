// Mode switching and the returns to login, without a server: the order of a switch, the
// last town, the link events, the returns and the clearing of the role's data.
#include <optional>

#include "ClientFixture.h"
#include "Def/Event.pb.h"
#include "core/GameTime.h"
#include "features/social/GuildManager.h"
#include "mode/ModeRef.h"

namespace clienttest {
namespace {

std::vector<std::string> gSteps;

// A mode that records its steps and what was current while it took them.
struct TraceMode : GameMode {
  explicit TraceMode(std::string n) : name(std::move(n)) {
    gSteps.push_back(name + ".constructed, current " + Current());
  }
  static std::string Current() {
    GameMode* m = Client::Cur()->curGameMode();
    return m ? m->DebugOut() : "none";
  }
  void OnModeExit(GameMode* next) override {
    gSteps.push_back(name + ".OnModeExit(" + (next ? next->DebugOut() : "none") + "), current " + Current());
  }
  void Release() override { gSteps.push_back(name + ".Release, current " + Current()); }
  void OnDisconnect() override { gSteps.push_back(name + ".OnDisconnect"); }
  std::string DebugOut() override { return name; }
  std::string name;
};

class ModeSwitchTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    gSteps.clear();
  }
  MainRole* SpawnHero() {
    Def::Role r;
    r.set_id(kHero);
    return client().mPlayerManager->SpawnMainRole(r);
  }
  template <class T>
  std::unique_ptr<GameMode> Mode(int32_t idx) {
    return GameMode::Create<T>(SceneConfMgr::Instance().GetSceneConf(idx), nullptr);
  }
};

TEST_F(ModeSwitchTest, TheNewModeIsBuiltBeforeTheOldOneExitsAndIsReleasedWhileCurrent) {
  client().SetCurGameMode(std::make_unique<TraceMode>("A"));
  auto b = std::make_unique<TraceMode>("B");
  client()._OnGameModeChange(std::move(b));
  EXPECT_EQ(gSteps, (std::vector<std::string>{"A.constructed, current none", "B.constructed, current A",
                                              "A.OnModeExit(B), current A", "A.Release, current A"}));
  EXPECT_EQ(ModeName(), "B");

  // The current mode handed in again: no exit, no release.
  gSteps.clear();
  client()._OnGameModeChange(std::unique_ptr<GameMode>(client().curGameMode()));
  EXPECT_TRUE(gSteps.empty());
  EXPECT_EQ(ModeName(), "B");

  client()._OnGameModeChange(nullptr);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"B.OnModeExit(none), current B", "B.Release, current B"}));
  EXPECT_EQ(client().curGameMode(), nullptr);
}

// What outlives a call keeps a mode by its serial: it answers the mode while that mode is
// current, and never another one, not even one made where the freed mode lay.
TEST_F(ModeSwitchTest, AKeptModeAnswersOnlyWhileItIsTheCurrentOne) {
  client().SetCurGameMode(std::make_unique<TraceMode>("A"));
  GameMode* a = client().curGameMode();
  const ModeRef<GameMode> kept(a);
  EXPECT_EQ(kept.Of(GameMode::Cur()), a);
  client()._OnGameModeChange(std::make_unique<TraceMode>("B"));
  EXPECT_EQ(kept.Of(GameMode::Cur()), nullptr);
  EXPECT_EQ(ModeRef<GameMode>().Of(GameMode::Cur()), nullptr) << "one that kept nothing";

  std::optional<TraceMode> slot(std::in_place, "C");
  const ModeRef<GameMode> c(&*slot);
  const GameMode* where = &*slot;
  slot.reset();
  slot.emplace("D");
  ASSERT_EQ(&*slot, where) << "the new mode lies where the old one lay";
  EXPECT_EQ(c.Of(&*slot), nullptr);
  EXPECT_NE(slot->ModeSerial(), 0u);
}

// A character removed during the frame is released at once and freed at the frame's end: the
// step that removed it, itself included, still reads it.
TEST_F(ModeSwitchTest, ARemovedCharacterIsFreedOnlyAtTheFramesEnd) {
  client().SetCurGameMode(std::make_unique<TraceMode>("A"));
  PlayerManager& players = *client().mPlayerManager;
  for (int64_t id : {501, 502}) {
    Def::Role r;
    r.set_id(id);
    ASSERT_NE(players.Spawn(r, client().curGameMode()), nullptr);
  }
  Player* p = players.GetPlayer(501);
  players.RemovePlayer(501);
  EXPECT_EQ(players.GetPlayer(501), nullptr);
  EXPECT_EQ(players.GetPlayerCount(), 1);
  EXPECT_EQ(p->i64ID(), 501) << "still readable within the frame";
  Frames(2);
  EXPECT_EQ(players.GetPlayerCount(), 1);
  EXPECT_NE(players.GetPlayer(502), nullptr);
}

TEST_F(ModeSwitchTest, OnlyTownsAreRecordedAsTheLastLobby) {
  struct Case {
    std::function<std::unique_ptr<GameMode>()> make;
    int32_t recorded;
  };
  const std::vector<Case> cases = {
      {[&] { return Mode<Lobby>(100); }, 100},         {[&] { return Mode<GuildLobby>(101); }, 101},
      {[&] { return Mode<TransportLobby>(105); }, 105}, {[&] { return Mode<ViceLobby>(104); }, 0},
      {[&] { return Mode<Battle_PVE>(122); }, 0},       {[&] { return Mode<Battle_Arena>(130); }, 0},
  };
  MainRole* hero = SpawnHero();
  for (const Case& c : cases) {
    hero->m_lastLobbyScene = 0;
    client().SetCurGameMode(c.make());
    SCOPED_TRACE(ModeName());
    client().SetCurGameMode(Mode<Battle_PVE>(122));
    EXPECT_EQ(hero->m_lastLobbyScene, c.recorded);
  }
  // Without a main role nothing is recorded and nothing fails.
  client().mPlayerManager->RemoveAllPlayer();
  client().SetCurGameMode(Mode<Lobby>(100));
  client().SetCurGameMode(Mode<Battle_PVE>(122));
  EXPECT_EQ(ModeName(), "Battle_PVE");
}

TEST_F(ModeSwitchTest, LinkEventsReachTheModeOrReturnToLogin) {
  client().SetCurGameMode(std::make_unique<TraceMode>("A"));
  gSteps.clear();
  for (auto e : {NetworkManager::NetworkEvent::connectStart, NetworkManager::NetworkEvent::connected,
                 NetworkManager::NetworkEvent::connectFail})
    client().OnNetworkEvent(e);
  EXPECT_TRUE(gSteps.empty());
  UIWaitBlock::ShowUI("waiting");
  client().OnNetworkEvent(NetworkManager::NetworkEvent::disconnected);
  EXPECT_EQ(gSteps, std::vector<std::string>{"A.OnDisconnect"});
  Frames(1);  // the overlay hides in the next frame
  EXPECT_FALSE(WaitShown());
  EXPECT_EQ(ModeName(), "A");

  // Without a mode: back to login, and the active login view hears of it.
  client()._OnGameModeChange(nullptr);
  view = MakeView();
  client().OnNetworkEvent(NetworkManager::NetworkEvent::disconnected);
  EXPECT_EQ(view->disconnects, 1);
  view->bActive = false;
  client().OnNetworkEvent(NetworkManager::NetworkEvent::disconnected);
  EXPECT_EQ(view->disconnects, 1);
}

// A mode whose exit returns to login again, as a disconnect box may.
struct ReentrantMode : GameMode {
  void OnModeExit(GameMode*) override { Client::Cur()->DisconnectAndReturnToLogin(); }
};

TEST_F(ModeSwitchTest, ReturnsToLoginClearTheRoleAndSetHowLoginOpens) {
  // Out of the login scene each return loads it again.
  int loginLoads = 0;
  eng->scenes().RegisterScene("Login", 1, [&](engine::Engine&) { ++loginLoads; });
  eng->scenes().RegisterScene("Town", 2, [](engine::Engine&) {});
  Def::Role candidate;
  candidate.set_id(kHero);
  candidate.set_lvl(1);
  client().mLoginMgr->lstRoles = {candidate};

  struct Case {
    const char* name;
    std::function<void()> ret;
    Client::eReloginType type;
  };
  const std::vector<Case> cases = {
      {"role selection", [&] { client().ReturnToRoleSelect(); }, Client::eReloginType::selectrole},
      {"login panel", [&] { client().ReturnToLogin(); }, Client::eReloginType::relogin},
      {"disconnect keeps the type", [&] { client().DisconnectAndReturnToLogin(); }, Client::eReloginType::relogin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng->scenes().LoadScene("Town");
    eng->Step(0.02f);
    MainRole* hero = SpawnHero();
    hero->mRoleInfo.set_lvl(12);
    Def::Event evt;
    evt.set_id(1);
    evt.set_event(1000);
    evt.set_stamp(GameTime::CurServerTime());
    EventMgr::Instance().UpdateEvents(evt);
    EventLogMgr::Instance().UpdateEventLog(&evt);
    Lobby::bFirstEnterLobby = false;
    client().SetCurGameMode(Mode<Lobby>(100));
    const int before = loginLoads;

    c.ret();
    eng->Step(0.02f);

    EXPECT_EQ(client().mReloginType, c.type);
    EXPECT_EQ(client().curGameMode(), nullptr);
    EXPECT_EQ(me(), nullptr);
    EXPECT_TRUE(EventMgr::Instance().mapEvents.empty());
    EXPECT_TRUE(EventLogMgr::Instance().GetValidLogs().empty());
    EXPECT_TRUE(Lobby::bFirstEnterLobby);
    EXPECT_EQ(loginLoads, before + 1);
  }
  // The role selection's list took the main role's record.
  EXPECT_EQ(client().mLoginMgr->lstRoles[0].lvl(), 12);

  // A second return while one runs returns at once; in the login scene nothing is loaded.
  console.lines.clear();
  client().SetCurGameMode(std::make_unique<ReentrantMode>());
  const int before = loginLoads;
  client().DisconnectAndReturnToLogin();
  eng->Step(0.02f);
  int lines = 0;
  for (const auto& l : console.lines) lines += l.text.find("DisconnectAndReturnToLogin") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(loginLoads, before);
  EXPECT_FALSE(Client::bIsCallingDisconnectAndReturnToLogin);
}

// A holder of role data made after the client registers its clear with it: the clear runs on
// every return, after the client's own (the main role and the events are gone by then).
TEST_F(ModeSwitchTest, AClearRegisteredLaterRunsOnEveryReturnAfterTheClientsOwn) {
  auto seen = std::make_shared<std::vector<bool>>();  // the client, and so the list, outlives the test
  client().RegisterClear([seen, c = &client()] {
    seen->push_back(!c->mPlayerManager->m_MainRole && EventMgr::Instance().mapEvents.empty());
  });
  for (auto ret : {&Client::ReturnToLogin, &Client::ReturnToRoleSelect, &Client::DisconnectAndReturnToLogin}) {
    SpawnHero();
    Def::Event evt;
    evt.set_event(1000);
    evt.set_stamp(1);
    EventMgr::Instance().UpdateEvents(evt);
    (client().*ret)();
    eng->Step(0.02f);
  }
  EXPECT_EQ(*seen, (std::vector<bool>{true, true, true}));
}

TEST_F(ModeSwitchTest, ReturnToTheLastLobby) {
  client().ReturnToLastLobby();  // no main role: nothing
  EXPECT_EQ(SceneManager::Instance().m_changeDestSceneId, 0);
  MainRole* hero = SpawnHero();
  GuildManager& guild = *client().mGuildManager;
  guild.mCurGuild = Def::Guild();
  guild.mCurGuild->set_sid(3);
  struct Case {
    int32_t last, warLine, warScene, dest;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0, 991000},
                                         {100, 0, 0, 100},
                                         {991003, 0, 0, 991002},  // no guild dungeon running
                                         {500, 2, 500, 991002},   // the war scene without a war today
                                         {500, 2, 600, 500}}) {
    SCOPED_TRACE(c.last);
    hero->m_lastLobbyScene = c.last;
    guild.nGuildWarLine = c.warLine;
    guild.nGuildWarSceneId = c.warScene;
    client().ReturnToLastLobby();
    EXPECT_EQ(SceneManager::Instance().m_changeDestSceneId, c.dest);
  }
}

TEST_F(ModeSwitchTest, ConnectingWithoutAGateShowsTheErrorAndConnectsNothing) {
  client().OnPlatformLogin("acc", "{}");
  EXPECT_EQ(client().mLoginMgr->sLoginName, "acc");
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T1048");
  EXPECT_EQ(Notices()[0].cl, ClientSettings::clErrorMsg);
  EXPECT_EQ(net().State(), NetworkManager::eNetworkMgrState::none);
  EXPECT_FALSE(WaitShown());
}

}  // namespace
}  // namespace clienttest
