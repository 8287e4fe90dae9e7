// The lockstep duel in the running client against the loopback battle-sync relay, with a
// scripted second device speaking the wire form: the start, the frame clock, inputs, the HP
// check and its refill, the end rules, and the same fight replayed under jitter reaching the
// same state at every sync frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../app/ClientFixture.h"
#include "BattleSync/BSType.pb.h"
#include "BattleSync/Input.pb.h"
#include "BattleSync/Ping.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/Refill.pb.h"
#include "BattleSync/SyncHP.pb.h"
#include "Def/Common.pb.h"
#include "FightTestSupport.h"
#include "HUDTemplatesSupport.h"
#include "Msg/BS.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/BSNetwork.h"
#include "battle/BattleUISkill.h"
#include "battle/BattleUISkillBtn.h"
#include "battle/UIBattle.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "battle/BattleDigest.h"
#include "battle/BattleSyncHPCheck.h"
#include "battle/BattleSyncMgr.h"
#include "battle/Battle_Duel.h"
#include "battle/FrameSync.h"
#include "combat/Ustate.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "platform/net/Kcp.h"
#include "platform/net/UdpClient.h"
#include "data/CounterConf.h"
#include "core/ClientSettings.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "ui/UIGameStatus.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"
#include "support/BattleSyncPeer.h"
#include "support/BattleSyncRelay.h"
#include "support/Mutate.h"
#include "support/UdpFaultProxy.h"

namespace clienttest {
namespace {

constexpr int64_t kRival = 99;    // above the hero's id: the hero hosts the matched duel
constexpr int64_t kLowRival = 7;  // below it: the rival hosts
constexpr uint32_t kPeerConv = 0x5EED0001;

constexpr const char* kDuelAnm = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,100000" AnmClip="move" /></Anm>
  <Anm id="331"><SubAct TimeRange="0,100000" AnmClip="dead" /></Anm>
</AnmType>)";

template <class M>
std::pair<int32_t, const google::protobuf::MessageLite*> E(int32_t code, const M& m) {
  return {code, &m};
}

BattleSync::Input Input(int64_t pid, int32_t x, int32_t z, int32_t bits = 0) {
  BattleSync::Input in;
  in.set_pid(pid);
  in.set_fpx(x);
  in.set_fpz(z);
  in.set_attack_bits(bits);
  return in;
}

// The relay with the battle server's clock running, `ms` to a frame.
bstest::BattleSyncRelay::Options Ticking(int32_t ms) {
  bstest::BattleSyncRelay::Options o;
  o.msPerFrame = ms;
  o.tick = true;
  return o;
}

class DuelLockstepTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kDuelAnm}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {131, 132}, R"({"name": "Entrance2", "transform": {"position": [6, 0, 0]}})");
    // The duel's engine scene, as the fight's own.
    h.WriteScene("PVP", 7, R"({"objects": [{"name": "Scene", "tag": "SceneRoot"},
        {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
    Duel_Match::ClearSavedValues();
  }
  void TearDown() override {
    Battle_Duel::fnSyncFrameDigest = nullptr;
    Duel_Match::ClearSavedValues();
    CounterConf::Instance().mCounterBase.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    UstateConfigMgr::s_Instance.reset();
    if (BSNetwork* net = BSNetwork::Cur()) net->DoEndAndDisconnect();
    ClientSettings::Instance().nFrameSyncServerPort = kDefaultPort;
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }

  // The match as the matchmaking service announces it, pointing at the relay.
  void Match(const bstest::BattleSyncRelay& r, int64_t rival, int64_t dsid, uint16_t port = 0) {
    Msg::SetEvent::Res res;
    res.set_evt(Duel_Match::EVENT_MATCH_SUCCESS);
    res.set_arg_str("127.0.0.1:" + std::to_string(port ? port : r.Port()));
    res.mutable_event()->set_arg_64(dsid);
    res.mutable_event()->set_role_a(kHero);
    res.mutable_event()->set_role_b(rival);
    ASSERT_TRUE(Duel_Match::FillFromEvent(res));
  }

  // The two duel teams: the hero in camp 1, the rival in camp 2.
  void DeliverTeams(int64_t rival) {
    Send("Msg.OperTeam.Res", fighttest::DuelTeams(kHero, rival));
    Sync();
  }

  void LogIn() {
    LoginOnly();
    chartest::LoadShippedActs();
    DeliverClassAndHero(3);
    MakePlayerRoot();
  }
  // The hero and the rival in the matched duel, the link registered with the relay (or with
  // what stands in front of it at `port`).
  Battle_Duel* EnterDuel(bstest::BattleSyncRelay& r, int64_t rival, int64_t dsid, int32_t scene = 131,
                         uint16_t port = 0) {
    if (!me()) LogIn();
    DeliverTeams(rival);
    Match(r, rival, dsid, port);
    for (int64_t role : {kHero, rival}) r.Admit(dsid, role);
    ChangeScene(scene, dsid);
    EXPECT_EQ(ModeName(), "Battle_Duel");
    EXPECT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && Hero() && Hero()->bStarted;
    })) << DumpLog();
    Msg::SyncRoles::Res res;
    *res.add_role() = chartest::HeroRole(rival);
    res.mutable_role(0)->set_name("Rival");
    Send("Msg.SyncRoles.Res", res);
    Sync();
    EXPECT_TRUE(PumpUntil([&] { return Rival(rival) != nullptr; }));
    return Battle_Duel::Cur();
  }
  std::string DumpLog() const {
    std::string out;
    for (const auto& l : console.lines)
      if (l.text.find("digest") == std::string::npos) out += l.text + "\n";
    return out.size() > 6000 ? out.substr(out.size() - 6000) : out;
  }
  // What the digest reads, in words, for a failure's message.
  static std::string Describe(const Battle& b) {
    std::string out;
    int32_t seed = 0, ri = 0;
    b.mRandCache.GetInternalState(seed, ri);
    out += "rand " + std::to_string(seed) + "/" + std::to_string(ri);
    b.ForEachCharacter([&](Player* p) {
      PlayerMain* pm = p ? p->PlayerComponent() : nullptr;
      if (!pm) return;
      const engine::Vector3 pos = pm->GetPos();
      out += " | " + std::to_string(p->i64ID()) + " at " + std::to_string(pos.x) + "," + std::to_string(pos.y) + "," +
             std::to_string(pos.z) + " hp " + std::to_string(pm->mPlayerAttr ? pm->mPlayerAttr->GetHP() : 0) + " us " +
             std::to_string(pm->mUstateMgr ? pm->mUstateMgr->lstUstate.size() : 0);
    });
    return out;
  }
  PlayerMain* Hero() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  static PlayerMain* Rival(int64_t id) {
    Battle* b = Battle::Cur();
    PlayerMain* pl = b ? b->GetPlayerByID(id) : nullptr;
    return pl && pl->bStarted ? pl : nullptr;
  }
  // The level ends and counters the client reported since the last look.
  struct Reports {
    std::vector<int32_t> levelEnds;
    std::vector<std::pair<int32_t, int32_t>> counters;
  };
  Reports Reported() {
    Reports out;
    std::vector<ClientFrame> frames = std::move(mSeen);
    mSeen.clear();
    for (ClientFrame& f : Sync()) frames.push_back(std::move(f));
    for (const ClientFrame& f : frames) {
      if (f.name == "Msg.SetEvent.Req") {
        Msg::SetEvent::Req r;
        if (r.ParseFromString(f.body) && r.evt() == Battle::EVENT_LEVEL_END) out.levelEnds.push_back(r.arg_a());
      } else if (f.name == "Msg.SetCounter.Req") {
        Msg::SetCounter::Req r;
        if (r.ParseFromString(f.body)) out.counters.emplace_back(r.type(), r.num());
      }
    }
    return out;
  }
  // Pumps the peer along with the client for up to `limit` of real time.
  bool Play(bstest::BattleSyncPeer& peer, const std::function<bool()>& done,
            std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    // The game link is served every second of the virtual clock, as a long fight keeps its heartbeat.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int step = 1; std::chrono::steady_clock::now() < deadline; ++step) {
      eng->Step(0.0125f);
      peer.Pump();
      if (done()) return true;
      if (step % 80 == 0) {
        if (!net().IsConnected()) {
          ADD_FAILURE() << "the game link went down\n" << DumpLog();
          return false;
        }
        for (ClientFrame& f : Sync()) mSeen.push_back(std::move(f));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  // The readiness handshake from the scripted device, until the start is scheduled.
  bool ReadyUp(bstest::BattleSyncPeer& peer, Battle_Duel* d) {
    BattleSync::Ready ready;
    ready.set_player(peer.self);
    peer.Send({E(BattleSync::BS_READY, ready)});
    return Play(
        peer, [&] { return d->mFrameSync->nGameStartServerFrame != 0; }, std::chrono::seconds(10));
  }
  static std::vector<BattleSync::FSStart> StartsIn(const std::vector<Msg::BS::Req>& reqs) {
    std::vector<BattleSync::FSStart> out;
    for (const auto& r : reqs)
      for (const auto& e : r.content())
        if (e.ev() == BattleSync::FS_START) out.emplace_back().ParseFromString(e.buf());
    return out;
  }

  const int32_t kDefaultPort = ClientSettings::Instance().nFrameSyncServerPort;
  std::vector<ClientFrame> mSeen;  // frames the client sent while a fight was played
};

// ---- the match record ----------------------------------------------------------

TEST_F(DuelLockstepTest, TheMatchAddressIsReadStrictlyAndErrorAnswersAreRefused) {
  struct Case {
    const char* arg;
    int32_t code;
    bool ok;
  };
  const Case cases[] = {
      {"127.0.0.1:12012", 0, true},  {"10.0.0.255:1", 0, true},     {"127.0.0.1:65535", 0, true},
      {"127.0.0.1:0", 0, false},     {"127.0.0.1:65536", 0, false}, {"127.0.0.1:-5", 0, false},
      {"127.0.0.1:12x", 0, false},   {"127.0.0.1:", 0, false},      {":12012", 0, false},
      {"127.0.0.1", 0, false},       {"1.2.3:80", 0, false},        {"1.2.3.256:80", 0, false},
      {"1.2.3.4.5:80", 0, false},    {"a:b:c", 0, false},           {" 127.0.0.1:80", 0, false},
      {"127.0.0.1:12012", 5, false},
  };
  for (const Case& c : cases) {
    Duel_Match::ClearSavedValues();
    Msg::SetEvent::Res res;
    res.set_evt(Duel_Match::EVENT_MATCH_SUCCESS);
    res.set_code(c.code);
    res.set_arg_str(c.arg);
    res.mutable_event()->set_arg_64(77);
    res.mutable_event()->set_role_a(1);
    res.mutable_event()->set_role_b(2);
    EXPECT_EQ(Duel_Match::FillFromEvent(res), c.ok) << c.arg << " code " << c.code;
    EXPECT_EQ(Duel_Match::isMatch, c.ok) << c.arg;
    if (c.ok) {
      EXPECT_EQ(Duel_Match::sceneId, 77);
    }
  }
  Duel_Match::ClearSavedValues();
  Msg::SetEvent::Res res;
  res.set_evt(Duel_Match::EVENT_MATCH_SUCCESS);
  res.set_arg_str("127.0.0.1:12012");
  res.mutable_event()->set_role_a(3);
  res.mutable_event()->set_role_b(4);
  ASSERT_TRUE(Duel_Match::FillFromEvent(res));
  EXPECT_EQ(Duel_Match::m_duel_ip, "127.0.0.1");
  EXPECT_EQ(Duel_Match::m_duel_port, 12012);
  EXPECT_TRUE(Duel_Match::isContainPlayerID(4));
  EXPECT_FALSE(Duel_Match::isContainPlayerID(5));
}

TEST_F(DuelLockstepTest, MangledMatchAddressesNeverCrashAndOnlyWellFormedOnesAreTaken) {
  std::mt19937 rng(2911);
  const std::vector<std::string> seeds = {"127.0.0.1:12012", "192.168.10.20:9", "8.8.8.8:65535"};
  for (int i = 0; i < 3000; ++i) {
    const std::string arg = testsupport::Mutate(seeds[size_t(i) % seeds.size()], rng);
    Duel_Match::ClearSavedValues();
    Msg::SetEvent::Res res;
    res.set_evt(Duel_Match::EVENT_MATCH_SUCCESS);
    res.set_arg_str(arg);
    if (Duel_Match::FillFromEvent(res)) {
      EXPECT_GE(Duel_Match::m_duel_port, 1) << arg;
      EXPECT_LE(Duel_Match::m_duel_port, 65535) << arg;
      EXPECT_EQ(arg, Duel_Match::m_duel_ip + ":" + std::to_string(Duel_Match::m_duel_port)) << arg;
    } else {
      EXPECT_FALSE(Duel_Match::isMatch) << arg;
    }
  }
}

// ---- the frame step ------------------------------------------------------------

TEST_F(DuelLockstepTest, TheRunCountFollowsTheLeadOverTheReleasedFrames) {
  // Δ = 0.0125 s: six logic frames at nominal speed.
  struct Case {
    int32_t avail, count;
  };
  for (const Case c : {Case{10, 7}, Case{100, 18}, Case{300, 120}, Case{6, 6}, Case{0, 0}, Case{-40, 0}})
    EXPECT_EQ(Battle_Duel::RunCount(c.avail, 6), c.count) << "avail " << c.avail;
  float r = 0;
  Battle_Duel::RunCount(10, 6, &r);
  EXPECT_NEAR(r, 1.16f, 1e-4);

  // Settings a float holds exactly put the lead right on each threshold: a step of 1/128 s,
  // 0.125 s to full speed-up, 0.25 s before the catch-up rate.
  ClientSettings::LoadConfFromText(
      R"(<Settings><FrameSync SecPerFSPack="0.0625" LogicFramePerFSPack="8" LagSec1="0.125" LagSec2="0.25"
           LagTR1="3" /></Settings>)");
  const Case onTheLine[] = {
      {14, 12},   // half way to the first threshold: rate 2
      {22, 18},   // exactly on it: rate 3
      {38, 18},   // exactly on the second: still 3
      {39, 39},   // past it: 20, capped by what is released
      {6, 6},     // no lead: nominal
  };
  for (const Case c : onTheLine) EXPECT_EQ(Battle_Duel::RunCount(c.avail, 6), c.count) << "avail " << c.avail;
  ClientSettings::Instance().RestoreDefaults();
}

TEST_F(DuelLockstepTest, FrameSettingsThatWouldDivideByZeroFallBackToTheirDefaults) {
  ClientSettings& cs = ClientSettings::Instance();
  ClientSettings::LoadConfFromText(
      R"(<Settings><FrameSync ServerPort="70000" SecPerFSPack="0" LogicFramePerFSPack="0" LagSecM1="0"
           LagSec1="0" LagSec2="-1" LagTR1="3" /></Settings>)");
  EXPECT_EQ(cs.nFrameSyncServerPort, 12012);
  EXPECT_FLOAT_EQ(cs.fFrameSyncSecPerFSPack, 0.02f);
  EXPECT_EQ(cs.nFrameSyncLogicFramePerFSPack, 10);
  EXPECT_FLOAT_EQ(cs.fFrameSyncLagSecM1, -0.05f);
  EXPECT_FLOAT_EQ(cs.fFrameSyncLagSec1, 0.1f);
  EXPECT_FLOAT_EQ(cs.fFrameSyncLagSec2, 0.3f);
  EXPECT_TRUE(Logged("FrameSync/SecPerFSPack out of range"));
  cs.RestoreDefaults();
}

// ---- the latency summary -------------------------------------------------------

TEST_F(DuelLockstepTest, TheLatencySummaryCoversTheLastTenSamples) {
  FrameSyncLaterncySt st;
  EXPECT_EQ(st.GetOutput(), "[av=0,-+=0,0]");
  for (float v : {0.5f, 0.4f}) st.Add(v);  // pushed out by the ten below
  for (int i = 1; i <= 10; ++i) st.Add(0.01f * float(i));
  EXPECT_EQ(st.GetOutput(), "[av=55,-+=10,100]");
}

// ---- the running duel ----------------------------------------------------------

TEST_F(DuelLockstepTest, TheHostSchedulesTheStartThreeSecondsAheadAndBothCountDownToIt) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880001);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mSync->lHostID, kHero) << "the smaller id of the match hosts";
  EXPECT_EQ(d->mSync->nGSyncMode, SyncDef::SYNCM_SYNCFRAME);
  EXPECT_NE(dynamic_cast<PlayerInput_FrameSync*>(Hero()->mInput.get()), nullptr);
  bstest::BattleSyncPeer peer(relay.Port(), kPeerConv, kRival);
  peer.Join(880001);
  // An input before any start is dropped, not queued.
  const BattleSync::Input early = Input(kRival, 256, 0);
  peer.Send({E(BattleSync::FS_INPUT, early)});
  ASSERT_TRUE(Play(peer, [&] { return !peer.received.empty(); }));
  EXPECT_TRUE(d->mFrameSync->qEv.empty());

  ASSERT_TRUE(ReadyUp(peer, d));
  // The relay's copy of the start can reach the other device frames after the host's own.
  ASSERT_TRUE(Play(peer, [&] { return !StartsIn(peer.received).empty(); }));
  const std::vector<BattleSync::FSStart> starts = StartsIn(peer.received);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(d->mFrameSync->nGameStartServerFrame, starts.back().sync_frame());
  EXPECT_EQ(starts.back().state().roles_size(), 2);
  ASSERT_TRUE(Play(
      peer, [&] { return d->mState == Battle::State::run; }, std::chrono::seconds(6)));
  EXPECT_GE(d->mFrameSync->nServerFrame, d->mFrameSync->nGameStartServerFrame);
  // A stalled frame skips shown values, so the count-down is read as a falling run from
  // at most three seconds, not as fixed steps.
  std::vector<float> shown;
  const std::regex tenths(R"(countdown: (\d+\.\d))");
  for (const ConsoleLine& l : console.lines)
    if (std::smatch m; std::regex_search(l.text, m, tenths)) shown.push_back(std::stof(m[1].str()));
  ASSERT_GE(shown.size(), 2u);
  EXPECT_LE(shown.front(), 3.0f);
  EXPECT_LT(shown.back(), 1.0f) << "counted into the last second";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i], shown[i - 1]) << "at " << i;
  EXPECT_EQ(Hero()->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::play);
  EXPECT_TRUE(Logged("UIBattle.HideUISyncWait"));
  // The fight scripts read the duel's own frame clock.
  lua::LuaValue start;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "local fs = Battle.GetCur().mFrameSync return fs.nGameStartServerFrame, fs:GameMaxSyncFrame()", &start));
  EXPECT_EQ(start.ToInt64(0), d->mFrameSync->nGameStartServerFrame);
  {
    // A clock a script still holds reads as gone once the clock is.
    auto held = std::make_unique<FrameSync>(d);
    ScriptMgr::Instance().env()->SetGlobal("HeldClock", lua::LuaValue::Object(held.get()));
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return HeldClock.nServerFrame"));
    held.reset();
    lua::LuaValue after;
    const bool ran = ScriptMgr::Instance().ScriptDoString("return HeldClock.nServerFrame", &after);
    EXPECT_TRUE(!ran || after.ToInt64(-1) == -1);
  }

  // The edge of the count-down: a start for frame 1150 received at frame 1010 shows 2.8.
  FrameSync fs(d);
  fs.RecvFrame(1010);
  BattleSync::FSStart st;
  st.set_sync_frame(1150);
  fs.ScheduleStart(st);
  EXPECT_EQ(fs.nClientSyncFrame, -140);
  EXPECT_NEAR(-fs.nClientSyncFrame * FrameSync::SecPerFSPack(), 2.8f, 1e-5);
  // The host's start lies three seconds past the frame it has.
  EXPECT_NEAR(float(fs.MakeStart().sync_frame() - 1010) * FrameSync::SecPerFSPack(), 3.0f, 1e-5);
}

TEST_F(DuelLockstepTest, QueuedInputsApplyAtTheirSyncFrameAndLateOnesAreDropped) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880002);
  ASSERT_NE(d, nullptr);
  FrameSync& fs = *d->mFrameSync;
  // Driven by hand: the server frame and the start, no relay traffic in between.
  BSNetwork::Cur()->DoEndAndDisconnect();
  fs.RecvFrame(500);
  fs.nGameStartServerFrame = 480;
  fs.nClientSyncFrame = 20;
  const auto ev = [](const BattleSync::Input& in) {
    Msg::BS::Event e;
    e.set_ev(BattleSync::FS_INPUT);
    e.set_buf(in.SerializeAsString());
    return e;
  };
  fs.ProcPacket(ev(Input(kRival, 256, 0)), kRival);
  fs.ProcPacket(ev(Input(kRival, 0, -128)), kRival);  // same frame: the later wins
  fs.ProcPacket(ev(Input(kHero, 256, 256)), kRival);  // steering another's character
  fs.RecvFrame(490);                                  // an older frame: filed under a frame already past
  fs.ProcPacket(ev(Input(kRival, -256, 0)), kRival);
  ASSERT_EQ(fs.qEv.size(), 3u);
  EXPECT_EQ(fs.nDropped, 1);
  fs.ProcQueuedEventInFrame();
  auto* in = dynamic_cast<PlayerInput_FrameSync*>(Rival(kRival)->mInput.get());
  ASSERT_NE(in, nullptr);
  EXPECT_FLOAT_EQ(in->mfDirX, 0);
  EXPECT_FLOAT_EQ(in->mfDirZ, -0.5f);
  EXPECT_TRUE(fs.qEv.empty()) << "the late one is dropped unapplied";
  // With the older frame the room is negative: nothing runs, the visual frame gets no time.
  d->mState = Battle::State::run;
  fs.nClientLogicFrame = 400;
  EXPECT_EQ(d->_UpdateFrameSync(0.0125f), 0);
}

TEST_F(DuelLockstepTest, TheFirstSyncFramesInputsApplyAtItsEndWhetherTheyCameBeforeTheStartOrAfter) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880010);
  ASSERT_NE(d, nullptr);
  BSNetwork::Cur()->DoEndAndDisconnect();
  FrameSync& fs = *d->mFrameSync;
  fs.RecvFrame(300);
  fs.nGameStartServerFrame = 300;
  d->BattleStart();
  Msg::BS::Event e;
  e.set_ev(BattleSync::FS_INPUT);
  e.set_buf(Input(kRival, 256, 0).SerializeAsString());
  fs.ProcPacket(e, kRival);  // filed under sync frame 0, here before logic frame 0
  auto* in = dynamic_cast<PlayerInput_FrameSync*>(Rival(kRival)->mInput.get());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(d->_UpdateFrameSync(0.0125f), 7);
  EXPECT_FLOAT_EQ(in->mfDirX, 0) << "not yet: a device receiving it later applies it at logic frame 10";
  fs.RecvFrame(301);
  d->_UpdateFrameSync(0.0125f);
  EXPECT_GT(fs.nClientLogicFrame, 10);
  EXPECT_FLOAT_EQ(in->mfDirX, 1);
}

TEST_F(DuelLockstepTest, PingsGoOutEveryHundredSyncFramesAndOnlyOwnEchoesAreSampled) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880003);
  ASSERT_NE(d, nullptr);
  FrameSync& fs = *d->mFrameSync;
  d->mSync->lstPack.clear();
  for (int32_t lf : {0, 10, 990, 1000, 1010}) {
    fs.nClientLogicFrame = lf;
    fs.TickClientSyncFrame();
  }
  int pings = 0;
  for (const auto& e : d->mSync->lstPack) pings += e.ev() == BattleSync::BS_PING;
  EXPECT_EQ(pings, 2) << "sync frames 0 and 100";
  const auto ping = [](int64_t who, float t) {
    BattleSync::Ping p;
    p.set_player(who);
    p.set_btime(t);
    Msg::BS::Event e;
    e.set_ev(BattleSync::BS_PING);
    e.set_buf(p.SerializeAsString());
    return e;
  };
  const float now = float(FrameSync::RealTimeSinceStartup());
  fs.ProcPacket(ping(kRival, now - 1), kRival);
  EXPECT_TRUE(fs.mLatercySt.lstLaterncy.empty());
  fs.ProcPacket(ping(kHero, now - 0.05f), kHero);
  ASSERT_EQ(fs.mLatercySt.lstLaterncy.size(), 1u);
  EXPECT_NEAR(fs.mLatercySt.lstLaterncy[0], 0.05f, 0.02f);
  // The status panel shows it: "sc=..,sb=..,rc=..,rb=..,lan=[av=50,-+=50,50]".
  ASSERT_TRUE(UIGameStatus::fnDebugOut);
  const std::string status = UIGameStatus::fnDebugOut();
  EXPECT_EQ(status.rfind("sc=", 0), 0u) << status;
  EXPECT_NE(status.find(",lan=[av="), std::string::npos) << status;
}

TEST_F(DuelLockstepTest, TheHPCheckMatchesReportsByFrameRefillsOnDriftAndForgetsOldNotes) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880004);
  ASSERT_NE(d, nullptr);
  BattleSyncHPCheck& hc = *d->mFrameSync->mHPChecker;
  const auto report = [](int64_t pid, float hp, int32_t f) {
    BattleSync::SyncHP s;
    s.set_pid(pid);
    s.set_hp(hp);
    s.set_frame(f);
    return s;
  };
  const auto refills = [&] {
    int n = 0;
    for (const auto& e : d->mSync->lstPack) n += e.ev() == BattleSync::FS_REFILL;
    return n;
  };
  d->mSync->lstPack.clear();
  const float heroHP = Hero()->mPlayerAttr->GetHP(), rivalHP = Rival(kRival)->mPlayerAttr->GetHP();
  hc.TickFrame(0);
  hc.TickFrame(50);
  EXPECT_TRUE(hc.lstHPRec.empty()) << "no check at 0 nor between checks";
  // A report before the host's note waits for it; exactly 1 HP apart is no drift.
  hc.RecvHPSync(report(kRival, rivalHP + 1, 100));
  hc.TickFrame(100);
  hc.RecvHPSync(report(kHero, heroHP, 100));
  EXPECT_TRUE(hc.lstHPRec.empty()) << "both notes matched";
  EXPECT_EQ(refills(), 0);
  // 1.5 HP apart, twice: two refills.
  hc.TickFrame(200);
  hc.RecvHPSync(report(kRival, rivalHP - 1.5f, 200));
  hc.RecvHPSync(report(kHero, heroHP + 300, 200));
  EXPECT_EQ(refills(), 2);
  // A report nobody noted and notes nobody answers are forgotten after five checks.
  hc.RecvHPSync(report(kRival, 1, 150));
  for (int32_t f = 300; f <= 900; f += 100) hc.TickFrame(f);
  EXPECT_EQ(hc.lstHPRec.size(), 5u) << "the last five checks only";
  EXPECT_TRUE(hc.lstEarly.empty());
  // A report that is not a number changes nothing.
  hc.RecvHPSync(report(kRival, std::numeric_limits<float>::quiet_NaN(), 900));
  EXPECT_EQ(refills(), 2);
  // Both reports of a check before the host's note: the note, all matched, leaves nothing.
  hc.RecvHPSync(report(kRival, rivalHP, 1000));
  hc.RecvHPSync(report(kHero, heroHP, 1000));
  hc.TickFrame(1000);
  EXPECT_EQ(hc.lstHPRec.count(1000), 0u);
  EXPECT_EQ(refills(), 2);
}

TEST_F(DuelLockstepTest, AnInjectedHPChangeOnOneSideIsReportedAndTheHostsRefillBringsItBack) {
  bstest::BattleSyncRelay relay(Ticking(4));
  Battle_Duel* d = EnterDuel(relay, kRival, 880005);
  ASSERT_NE(d, nullptr);
  bstest::BattleSyncPeer peer(relay.Port(), kPeerConv, kRival);
  peer.Join(880005);
  ASSERT_TRUE(ReadyUp(peer, d));
  ASSERT_TRUE(Play(peer, [&] { return d->mFrameSync->nClientSyncFrame >= 110; }));
  // The other device saw the rival lose 400 HP at the check of sync frame 200.
  const float rivalHP = Rival(kRival)->mPlayerAttr->GetHP();
  BattleSync::SyncHP off;
  off.set_pid(kRival);
  off.set_hp(rivalHP - 400);
  off.set_frame(200);
  peer.Send({E(BattleSync::FS_SYNCHP, off)});
  // The host's snapshot is taken as the report arrives; here the rival's HP then drifts as well.
  ASSERT_TRUE(Play(peer, [&] { return d->mFrameSync->mHPChecker->nMismatch == 1; }));
  Rival(kRival)->mPlayerAttr->SetHP(rivalHP - 400);
  // The refill leaves with the host's state, comes back to both sides and puts it back.
  int32_t filed = -1;
  ASSERT_TRUE(Play(peer, [&] {
    for (const auto& r : peer.received)
      for (const auto& e : r.content())
        if (e.ev() == BattleSync::FS_REFILL) filed = r.frame() - d->mFrameSync->nGameStartServerFrame;
    return filed >= 0 && d->mFrameSync->nClientSyncFrame > filed + 1;
  }));
  EXPECT_FLOAT_EQ(Rival(kRival)->mPlayerAttr->GetHP(), rivalHP) << "the host's HP, as noted";
}

// Lockstep: the same stamped envelopes give the same state at every sync frame, however late
// each arrives. The first run plays live against the relay; the second gets exactly what the
// other device received, under 60±30 ms of jitter and twice as fast.
TEST_F(DuelLockstepTest, TheSameFramesUnderJitterGiveTheSameDigestAtEverySyncFrameAndTheHostReportsTheTie) {
  constexpr int32_t kSyncFrames = 3000;
  std::map<int32_t, uint64_t> live, replayed;
  std::map<int32_t, std::string> liveState, replayedState;
  std::vector<Msg::BS::Req> otherSide;
  // Wall time for each run to reach its sync frames: well under 20 s alone, several times that on a
  // machine busy with other builds and tests.
  constexpr auto kSyncRunLimit = std::chrono::seconds(150);
  {
    bstest::BattleSyncRelay relay(Ticking(2));
    Battle_Duel* d = EnterDuel(relay, kRival, 880006);
    ASSERT_NE(d, nullptr);
    bstest::BattleSyncPeer peer(relay.Port(), kPeerConv, kRival);
    peer.Join(880006);
    ASSERT_TRUE(ReadyUp(peer, d));
    Battle_Duel::fnSyncFrameDigest = [&](int32_t f, const BattleDigest::Fields& dg) {
      live[f] = BattleDigest::Combine(dg);
      if (f <= 2) liveState[f] = Describe(*d);
    };
    // Scripted streams: the rival turns every 37 server frames, the hero's keys every 53.
    int32_t lastTurn = 0, lastKey = 0, n = 0;
    ASSERT_TRUE(Play(
        peer,
        [&] {
          const int32_t sf = d->mFrameSync->nServerFrame;
          if (sf - lastTurn >= 37) {
            lastTurn = sf;
            const BattleSync::Input in = Input(kRival, (n % 3 - 1) * 256, ((n / 3) % 3 - 1) * 200);
            peer.Send({E(BattleSync::FS_INPUT, in)});
            ++n;
          }
          if (sf - lastKey >= 53) {
            lastKey = sf;
            eng->input().SetAxis("Horizontal", float((sf / 53) % 3 - 1));
          }
          return d->mFrameSync->nClientSyncFrame >= kSyncFrames + 2;
        },
        kSyncRunLimit))
        << DumpLog();
    eng->input().SetAxis("Horizontal", 0);
    // Both moved: the fight is not a still picture.
    EXPECT_NE(Hero()->GetPos().x, 0);
    // At 60 s with equal HP the host reports its win, once.
    const Reports r = Reported();
    EXPECT_EQ(r.levelEnds, std::vector<int32_t>{1});
    otherSide = peer.received;
    Battle_Duel::fnSyncFrameDigest = nullptr;
  }
  ASSERT_GE(live.size(), size_t(kSyncFrames));
  std::vector<std::string> replay;
  for (const Msg::BS::Req& r : otherSide) replay.push_back(r.SerializeAsString());
  {
    bstest::BattleSyncRelay::Options jitter;
    // Released at twice the live pace: a replay at the stamped pace lasts as long as the live run
    // did, so a live run slowed by a busy machine made the second as long again.
    jitter.msPerFrame = 1;
    jitter.delayMs = 60;
    jitter.spreadMs = 30;
    jitter.seed = 60;
    jitter.replay = replay;
    bstest::BattleSyncRelay relay(jitter);
    Battle_Duel* d = EnterDuel(relay, kRival, 880007);
    ASSERT_NE(d, nullptr);
    Battle_Duel::fnSyncFrameDigest = [&](int32_t f, const BattleDigest::Fields& dg) {
      replayed[f] = BattleDigest::Combine(dg);
      if (f <= 2) replayedState[f] = Describe(*d);
    };
    bstest::BattleSyncPeer idle(relay.Port(), kPeerConv, kRival);
    ASSERT_TRUE(Play(
        idle, [&] { return d->mFrameSync->nClientSyncFrame >= kSyncFrames + 2; }, kSyncRunLimit));
    Battle_Duel::fnSyncFrameDigest = nullptr;
  }
  std::set<uint64_t> distinct;
  for (const auto& [f, dg] : live) distinct.insert(dg);
  EXPECT_GT(distinct.size(), 100u) << "the state changes over the fight";
  int compared = 0;
  for (int32_t f = 1; f <= kSyncFrames; ++f) {
    ASSERT_TRUE(live.count(f) && replayed.count(f)) << "sync frame " << f;
    ASSERT_EQ(BattleDigest::ToHex(live[f]), BattleDigest::ToHex(replayed[f]))
        << "sync frame " << f << "\nlive: " << liveState[f] << "\nreplayed: " << replayedState[f];
    ++compared;
  }
  EXPECT_EQ(compared, kSyncFrames);
}

TEST_F(DuelLockstepTest, OnlyTheHostReportsTheTimeLimitAndARulingNonHostSendsItsCounterOnce) {
  struct Case {
    int64_t rival;
    int32_t scene;
    std::vector<int32_t> levelEnds;
    int rulingCounters;
    float clock = 60.0f;
    float rivalLead = 0;  // the rival's HP over the hero's
    int32_t rulingNum = -1;  // the counter's value, -1 unchecked
  };
  const Case cases[] = {
      {kRival, 131, {}, 0, 59.999f},          // a step short of the limit: nothing yet
      {kLowRival, 132, {}, 0, 59.999f},       // non-host ruling, a step short (these first: the limit's line stays logged)
      {kRival, 131, {1}, 0},                  // host, duel: the tie wins
      {kLowRival, 131, {}, 0},                // non-host, duel: silent
      {kLowRival, 132, {}, 1},                // non-host, ruling: the counter, once
      {kRival, 131, {0}, 0, 60.0f, 1},        // host, the rival one HP ahead
      {kRival, 131, {1}, 0, 60.0f, -1},       // host, the hero one HP ahead
      {kLowRival, 132, {}, 1, 60.0f, 1, 0},   // the rival ahead: no HP is saved
  };
  int64_t dsid = 880100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rival " << c.rival << " scene " << c.scene << " clock " << c.clock
                                    << " lead " << c.rivalLead);
    bstest::BattleSyncRelay relay(Ticking(20));
    Battle_Duel* d = EnterDuel(relay, c.rival, ++dsid, c.scene);
    ASSERT_NE(d, nullptr);
    BSNetwork::Cur()->DoEndAndDisconnect();
    Reported();
    d->BattleStart();
    d->mBattleTimeEllaps = c.clock;
    d->SetHoldLogicForPlayers(true);  // the clock stays where it was set
    PlayerMain* rival = Rival(c.rival);
    ASSERT_NE(rival, nullptr);
    PlayerMain* behind = c.rivalLead > 0 ? Hero() : rival;
    if (c.rivalLead != 0) behind->mPlayerAttr->SetHP(behind->mPlayerAttr->GetHP() - std::fabs(c.rivalLead));
    // The limit is judged in the logic frames the released server frames allow.
    d->mFrameSync->RecvFrame(1000);
    d->mFrameSync->nGameStartServerFrame = 900;
    Frames(10, 0.0125f);
    const Reports r = Reported();
    EXPECT_EQ(r.levelEnds, c.levelEnds) << "rival " << c.rival << " scene " << c.scene << " at " << c.clock;
    if (c.clock < 60.0f) EXPECT_FALSE(Logged("duel over at sync frame"));
    else EXPECT_TRUE(Logged("duel over at sync frame")) << "each device logs the limit's frame";
    int ruling = 0;
    for (auto [type, num] : r.counters) {
      if (type != Battle_Duel::COUNTER_RULINGBATTLE_HP) continue;
      ++ruling;
      if (c.rulingNum >= 0) {
        EXPECT_EQ(num, c.rulingNum);
      }
    }
    EXPECT_EQ(ruling, c.rulingCounters);
  }
}

// The ruling battle's HP left goes into its counter as the largest int when the HP passes the
// range (a hostile reference row).
TEST_F(DuelLockstepTest, ARulingHPPastTheIntRangeIsSavedAsTheLargest) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kLowRival, 880150, 132);
  ASSERT_NE(d, nullptr);
  Reported();
  Hero()->mPlayerAttr->BattleAttr()->hpmax = 3e9f;
  Hero()->mPlayerAttr->SetHP(3e9f);
  d->SaveCurWinHp();
  const Reports r = Reported();
  EXPECT_EQ(r.counters, (std::vector<std::pair<int32_t, int32_t>>{{Battle_Duel::COUNTER_RULINGBATTLE_HP, INT32_MAX}}));
}

TEST_F(DuelLockstepTest, MangledFrameSyncEventsLeaveTheDuelSane) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880400);
  ASSERT_NE(d, nullptr);
  BSNetwork::Cur()->DoEndAndDisconnect();
  FrameSync& fs = *d->mFrameSync;
  fs.RecvFrame(200);
  fs.nGameStartServerFrame = 100;
  d->mState = Battle::State::run;
  BattleSync::Refill refill;
  *refill.mutable_state() = d->mSync->GetBattleStateForSync();
  BattleSync::SyncHP shp;
  shp.set_pid(kRival);
  shp.set_hp(10);
  shp.set_frame(200);
  BattleSync::Ping ping;
  ping.set_player(kHero);
  ping.set_btime(1);
  BattleSync::Ready ready;
  ready.set_player(kRival);
  BattleSync::FSStart start;
  start.set_sync_frame(300);
  const std::vector<std::pair<int32_t, std::string>> valid = {
      {BattleSync::FS_INPUT, Input(kRival, 200, -100, 5).SerializeAsString()},
      {BattleSync::FS_REFILL, refill.SerializeAsString()},
      {BattleSync::FS_SYNCHP, shp.SerializeAsString()},
      {BattleSync::BS_PING, ping.SerializeAsString()},
      {BattleSync::BS_READY, ready.SerializeAsString()},
      {BattleSync::FS_START, start.SerializeAsString()},
  };
  std::mt19937 rng(1304);
  for (int i = 0; i < 3000; ++i) {
    const auto& [code, body] = valid[size_t(i) % valid.size()];
    Msg::BS::Event ev;
    ev.set_ev(code);
    ev.set_buf(testsupport::Mutate(body, rng));
    fs.ProcPacket(ev, i % 3 ? kRival : kHero);
    fs.nClientSyncFrame = fs.nServerFrame - fs.nGameStartServerFrame;
    fs.ProcQueuedEventInFrame();
    for (const auto& q : fs.qEv) ASSERT_TRUE(q.ev.ev() == BattleSync::FS_INPUT || q.ev.ev() == BattleSync::FS_REFILL);
    for (PlayerMain* pl : {Hero(), Rival(kRival)}) {
      ASSERT_NE(pl, nullptr) << "a character went with a mangled event";
      EXPECT_TRUE(std::isfinite(pl->mPlayerAttr->GetHP()));
      const engine::Vector3 p = pl->GetPos();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      if (auto* in = dynamic_cast<PlayerInput_FrameSync*>(pl->mInput.get())) {
        EXPECT_LE(std::fabs(in->mfDirX), 1.0f);
        EXPECT_LE(std::fabs(in->mfDirZ), 1.0f);
      }
    }
  }
  EXPECT_EQ(fs.nGameStartServerFrame, 100) << "no start moves the clock of a running fight";
  EXPECT_LE(fs.mHPChecker->lstEarly.size(), size_t(BattleSyncHPCheck::kKeepChecks) + 1);
}

// ---- the state digest ----------------------------------------------------------

TEST_F(DuelLockstepTest, TheDigestFollowsWhatBothDevicesMustAgreeOnAndNamesTheFieldThatMoved) {
  ConfigMgr::Instance().SetConfigText("Ustate",
                                      R"(<UstateList><Ustate id="107"><Logic type="AC" /></Ustate></UstateList>)");
  UstateConfigMgr::s_Instance.reset();
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880300);
  ASSERT_NE(d, nullptr);
  PlayerMain* rival = Rival(kRival);
  ASSERT_NE(rival->mUstateMgr, nullptr);
  ASSERT_NE(rival->mUstateMgr->AddUstate(107, 30, 1, 1, nullptr), nullptr);
  Ustate* us = rival->mUstateMgr->GetUstateByIndex(rival->mUstateMgr->GetUstateCount() - 1);
  ASSERT_TRUE(rival->mStateMgr && rival->mStateMgr->curState && rival->mStateMgr->curState->mTimeLine);
  PlayerSkillChain* chain = rival->mBattleSkills ? rival->mBattleSkills->GetChainByIndex(0) : nullptr;
  ASSERT_NE(chain, nullptr);
  using F = BattleDigest::Field;
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<F> fields;  // the fields it moves; none: the digest stays
  };
  const Case cases[] = {
      {"a move of a millimetre", [&] { rival->SetPos(rival->GetPos().x + 0.001f, 0, rival->GetPos().z); }, {F::pos}},
      {"a move of a tenth of a millimetre", [&] { rival->SetPos(rival->GetPos().x + 0.0001f, 0, rival->GetPos().z); },
       {}},
      {"one HP", [&] { rival->mPlayerAttr->SetHP(rival->mPlayerAttr->GetHP() - 1); }, {F::hp}},
      {"a tenth of an HP", [&] { rival->mPlayerAttr->SetHP(rival->mPlayerAttr->GetHP() - 0.1f); }, {}},
      {"one MP", [&] { rival->mPlayerAttr->SetMP(rival->mPlayerAttr->GetMP() + 1); }, {F::mp}},
      {"the table's position", [&] { d->mRandCache.Range(0, 1); }, {F::rand}},
      {"the facing", [&] { rival->SetFace(rival->GetFace() == 1 ? 2 : 1); }, {F::face}},
      {"the act's timeline frame", [&] { rival->mStateMgr->curState->mTimeLine->fCurFrame += 0.01f; }, {F::act}},
      {"a unit state's timer", [&] { us->TimeEllapsed(us->TimeEllapsed() + 0.001f); }, {F::ustates}},
      {"a cool-down", [&] { chain->SetCoolDownRemain(chain->GetCoolDownRemain() + 0.001f); }, {F::cd}},
      {"death", [&] { rival->mPlayerAttr->SetHP(0); }, {F::hp, F::hpzero}},
  };
  for (const Case& c : cases) {
    // Rounded values sit on their grid first, so that a small change cannot cross a boundary.
    rival->SetPos(std::round(rival->GetPos().x * 1000) / 1000 + 0.0002f, 0, 0);
    rival->mPlayerAttr->SetHP(std::round(rival->mPlayerAttr->GetHP()) + 0.3f);
    rival->mPlayerAttr->SetMP(std::round(rival->mPlayerAttr->GetMP()) + 0.3f);
    const BattleDigest::Fields before = BattleDigest::ComputeFields(*d);
    c.change();
    const BattleDigest::Fields after = BattleDigest::ComputeFields(*d);
    std::vector<F> moved;
    for (size_t i = 0; i < BattleDigest::kFieldCount; ++i)
      if (before[i] != after[i]) moved.push_back(F(i));
    EXPECT_EQ(moved, c.fields) << c.what;
    EXPECT_EQ(BattleDigest::Combine(before) != BattleDigest::Combine(after), !c.fields.empty()) << c.what;
  }
  EXPECT_EQ(BattleDigest::ToHex(0x1a2b), "0000000000001a2b");
  BattleDigest::Fields f{};
  f[F::pos] = 0x1234567890abcdefull;
  EXPECT_EQ(BattleDigest::FieldsText(f),
            "rand=00000000 pos=90abcdef face=00000000 hp=00000000 mp=00000000 hpzero=00000000 act=00000000 "
            "ustates=00000000 cd=00000000 props=00000000");
}

// ---- balancing and ruling bonuses ---------------------------------------------

TEST_F(DuelLockstepTest, TheDamageScaleBringsTheSidesToTheBounds) {
  struct Case {
    float a, b, scale;
  };
  // MIN = MAX = 2.0 (the defaults).
  for (const Case c :
       {Case{1.5f, 1.8f, 2.0f / 1.8f}, Case{2.4f, 3.0f, 2.0f / 2.4f}, Case{1.5f, 2.5f, 1.0f}, Case{0, 0, 1.0f}})
    EXPECT_NEAR(Battle_Duel::DamageScale(c.a, c.b, 20000, 20000), c.scale, 1e-5) << c.a << " vs " << c.b;
  EXPECT_NEAR(Battle_Duel::DamageScale(1.0f, 1.2f, 15000, 30000), 1.25f, 1e-5) << "the weaker bound lifts both";
}

TEST_F(DuelLockstepTest, EveryDuelGetsTheSkillCoolDownStateAndTheGuildWarKeepsItsRecordedHP) {
  // A cool-down strength of 1500 ten-thousandths; no reference row, so no attribute changes.
  auto base = std::make_shared<Config::CounterBase>();
  auto* row = base->add_item();
  row->set_idx(Battle_Duel::CONST_DUEL_ABILITY_CD);
  row->set_val(1500);
  CounterConf::Instance().mCounterBase = base;
  ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList><Ustate id="107"><Logic type="AC" /></Ustate></UstateList>)");
  UstateConfigMgr::s_Instance.reset();
  LogIn();
  Def::Counter* hp = me()->mRoleInfo.add_counter();
  hp->set_type(Battle_Duel::COUNTER_RECORD_PLAYERSELF_HP_GUILD_WAR);
  hp->set_num(1234);
  struct Case {
    int32_t scene;
    Battle_Duel::eDuelMode mode;
    float heroHP;
  };
  int64_t dsid = 880500;
  for (const Case c : {Case{133, Battle_Duel::eDuelMode::guildwar, 1234}, Case{131, Battle_Duel::eDuelMode::duel, 5000}}) {
    bstest::BattleSyncRelay relay(Ticking(20));
    Battle_Duel* d = EnterDuel(relay, kRival, ++dsid, c.scene);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mDuelMode, c.mode);
    EXPECT_TRUE(d->bRebanlanceDone);
    EXPECT_FLOAT_EQ(Hero()->mPlayerAttr->GetHP(), c.heroHP) << c.scene;
    for (PlayerMain* pl : {Hero(), Rival(kRival)}) {
      ASSERT_NE(pl->mUstateMgr, nullptr);
      const Ustate* cd = nullptr;
      for (const auto& u : pl->mUstateMgr->lstUstate)
        if (u && u->mStartParam.nUstateID == 107) cd = u.get();
      ASSERT_NE(cd, nullptr) << "scene " << c.scene << " role " << pl->GetID();
      EXPECT_NEAR(cd->mStartParam.fStrength, 0.15f, 1e-6);
      EXPECT_FLOAT_EQ(pl->mPlayerAttr->BattleAttr()->hpmax, 5000) << "own attributes kept";
    }
  }
}

TEST_F(DuelLockstepTest, TheRulingStartStacksTheBoughtBonusesInTheirOrder) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880301, 132);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mDuelMode, Battle_Duel::eDuelMode::ruling);
  for (auto [type, num] : {std::pair<int32_t, int32_t>{10000401, 0}, {10000402, 2}, {10000403, 0}, {10000404, 1}}) {
    Def::Counter* c = me()->mRoleInfo.add_counter();
    c->set_type(type);
    c->set_num(num);
  }
  d->lstUsStack.clear();
  d->_RulingModeStart();
  std::vector<std::pair<int32_t, int32_t>> got;
  for (const auto& n : d->lstUsStack) got.emplace_back(n.us, n.stack);
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{112, 3}, {111, 1}, {113, 1}}));
}

TEST_F(DuelLockstepTest, APlayerWhoLeavesLosesToTheOneWhoStays) {
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880200);
  ASSERT_NE(d, nullptr);
  Reported();
  // The rival's team is gone from the list the server sends after the leave.
  Msg::OperTeam::Res left;
  left.set_oper(Def::EVENT_TEAM_LEAVE);
  Def::Team* t = left.add_team();
  t->set_id(101);
  t->set_type(Def::SCENE_PVP_DUEL);
  t->set_camp(1);
  t->add_member()->set_id(kHero);
  Send("Msg.OperTeam.Res", left);
  const Reports r = Reported();
  EXPECT_EQ(Rival(kRival), nullptr);
  EXPECT_TRUE(Logged("Removing member:99"));
  EXPECT_EQ(r.levelEnds, std::vector<int32_t>{1});
  EXPECT_TRUE(d->havaSendLeveEnd);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The HUD's attack button pressed by a finger goes out as bit 1 of the hero's lockstep input,
// comes back through the relay to the hero's own frame-sync input, and reaches the other
// device the same way; lifting the finger clears the bit on both.
TEST_F(DuelLockstepTest, TheHUDsHeldAttackKeyCrossesTheLockstepLinkAsItsInputBit) {
  h.WriteScene("PVP", 7, std::string(R"({"objects": [{"name": "Scene", "tag": "SceneRoot"},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}, )") +
                                hudtest::kHUDRootObject + "]}");
  h.WriteTemplateBundle("UIBattleComponents", hudtest::ShippedHUDTemplates());
  bstest::BattleSyncRelay relay(Ticking(20));
  Battle_Duel* d = EnterDuel(relay, kRival, 880090);
  ASSERT_NE(d, nullptr);
  bstest::BattleSyncPeer peer(relay.Port(), kPeerConv, kRival);
  peer.Join(880090);
  ASSERT_TRUE(ReadyUp(peer, d));
  ASSERT_TRUE(Play(
      peer, [&] { return d->mState == Battle::State::run; }, std::chrono::seconds(6)));
  UIBattle* ui = Battle::UI();
  BattleUISkill* panel = ui ? ui->mUISkill.Get() : nullptr;
  ASSERT_NE(panel, nullptr);
  BattleUISkillBtn* attack = panel->GetSkillBtnByIndex(0);
  ASSERT_NE(attack, nullptr);
  ASSERT_NE(attack->mSkillChain(), nullptr);
  widgets::Camera* cam = widgets::Camera::FindCameraForLayer(*eng, attack->gameObject()->layer());
  ASSERT_NE(cam, nullptr);
  const engine::Vector2 at = cam->WorldToScreenPoint(attack->gameObject()->transform()->position());
  auto* in = dynamic_cast<PlayerInput_FrameSync*>(Hero()->mInput.get());
  ASSERT_NE(in, nullptr);
  // The hero's inputs the other device received, as attack bits in order.
  const auto heroBits = [&] {
    std::vector<int32_t> out;
    for (const auto& r : peer.received)
      for (const auto& e : r.content())
        if (BattleSync::Input i; e.ev() == BattleSync::FS_INPUT && i.ParseFromString(e.buf()) && i.pid() == kHero)
          out.push_back(i.attack_bits());
    return out;
  };

  eng->input().InjectTouch(1, at, engine::TouchPhase::Began);
  ASSERT_TRUE(Play(peer, [&] {
    const auto b = heroBits();
    return !b.empty() && (b.back() & 2) != 0;
  })) << DumpLog();
  EXPECT_EQ(heroBits().back(), 2) << "only the attack key is held";
  ASSERT_TRUE(Play(peer, [&] { return in->AttackKeyDown(1); })) << "the echo holds the hero's own key";
  EXPECT_FALSE(in->AttackKeyDown(2));

  eng->input().InjectTouch(1, at, engine::TouchPhase::Ended);
  ASSERT_TRUE(Play(peer, [&] { return heroBits().back() == 0; }));
  ASSERT_TRUE(Play(peer, [&] { return !in->AttackKeyDown(1); }));
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// A third socket that sees the traffic of a lossy link: acknowledgements in the hero's
// conversation of what the hero still waits for, and a session of its own in the fight
// sending refills in the host's name. The relay refuses both, and the duel goes on.
TEST_F(DuelLockstepTest, ForgedAcknowledgementsAndHostRefillsFromAThirdSocketLeaveTheDuelGoingOn) {
  bstest::BattleSyncRelay relay(Ticking(20));
  testsupport::UdpFaultProxy::Faults lossy;
  lossy.loss = 0.2;
  testsupport::UdpFaultProxy proxy(relay.Port(), lossy);
  Battle_Duel* d = EnterDuel(relay, kRival, 880600, 131, proxy.Port());  // the hero hosts
  ASSERT_NE(d, nullptr);
  bstest::BattleSyncPeer peer(relay.Port(), kPeerConv, kRival);
  peer.Join(880600);
  ASSERT_TRUE(ReadyUp(peer, d));
  ASSERT_TRUE(Play(peer, [&] { return d->mState == Battle::State::run && d->mFrameSync->nClientSyncFrame > 20; }));
  uint32_t heroConv = 0;
  for (uint32_t c : relay.Convs())
    if (c != kPeerConv) heroConv = c;
  ASSERT_NE(heroConv, 0u);
  net::UdpClient third;
  third.Connect("127.0.0.1", relay.Port());
  bstest::BattleSyncPeer forger(relay.Port(), 0x0BAD0001, kHero);
  forger.Join(880600);
  BattleSync::Refill refill;
  *refill.mutable_state() = d->mSync->GetBattleStateForSync();
  for (auto& r : *refill.mutable_state()->mutable_roles()) r.set_posx(r.posx() + 3);  // both moved
  const engine::Vector3 at = Hero()->GetPos();
  const int32_t from = d->mFrameSync->nClientSyncFrame;
  int n = 0;
  ASSERT_TRUE(Play(peer, [&] {
    // Every other step: acknowledgements in the hero's conversation of the segments the
    // hero still waits for (taken for received, the relay would never send them), and a
    // refill as the host.
    if (++n % 2 == 0) {
      const uint32_t next = client().mBSNetwork->mNetwork()->Client()->RcvNxt();
      for (uint32_t k = 1; k <= 11; ++k) {
        std::vector<uint8_t> ack(net::Kcp::kHeaderSize, 0);
        std::memcpy(ack.data(), &heroConv, 4);
        ack[4] = net::Kcp::kCmdAck;
        ack[6] = 255;
        const uint32_t una = next + k, sn = next + k - 1;
        std::memcpy(ack.data() + 12, &sn, 4);
        std::memcpy(ack.data() + 16, &una, 4);
        third.Send(ack);
      }
      forger.Send({E(BattleSync::FS_REFILL, refill)});
      forger.Pump();
    }
    return d->mFrameSync->nClientSyncFrame >= from + 300;
  })) << "the duel went on";
  EXPECT_GT(relay.Refused().foreignAddress, 0);
  EXPECT_GT(relay.Refused().badRole, 0) << "the host's role is played by a live device";
  EXPECT_EQ(Hero()->GetPos().x, at.x) << "no forged refill moved the hero";
  EXPECT_NE(d->mState, Battle::State::end);
  EXPECT_FALSE(Logged("The battle link stalled"));
}

// The battle server falls silent: after the stall time the duel ends here with the link's
// disconnect, the notice, and this device's loss reported, never frozen.
TEST_F(DuelLockstepTest, AStalledBattleLinkEndsTheDuelWithTheDisconnectAndANoticeWithinTheStallTime) {
  auto relay = std::make_unique<bstest::BattleSyncRelay>(Ticking(20));
  Battle_Duel* d = EnterDuel(*relay, kRival, 880601);
  ASSERT_NE(d, nullptr);
  bstest::BattleSyncPeer peer(relay->Port(), kPeerConv, kRival);
  peer.Join(880601);
  ASSERT_TRUE(ReadyUp(peer, d));
  ASSERT_TRUE(Play(peer, [&] { return d->mState == Battle::State::run && d->mFrameSync->nClientSyncFrame > 20; }));
  Reported();
  relay.reset();
  const double silentFrom = d->mFrameSync->dLastRecvTime;
  ASSERT_TRUE(Play(peer, [&] { return d->mState == Battle::State::end; }, std::chrono::seconds(60)));
  const double waited = FrameSync::RealTimeSinceStartup() - silentFrom;
  EXPECT_GT(waited, Battle_Duel::kStallSeconds);
  EXPECT_LT(waited, Battle_Duel::kStallSeconds + 0.5);
  EXPECT_TRUE(Logged("The battle link stalled"));
  EXPECT_TRUE(Logged("duel over at sync frame"));
  EXPECT_FALSE(BSNetwork::Cur()->IsConnected());
  EXPECT_TRUE(BSNetwork::Cur()->mStartParam().ip.empty()) << "no reconnect follows";
  EXPECT_EQ(Reported().levelEnds, std::vector<int32_t>{0}) << "the device that lost the link lost the fight";
}

}  // namespace
}  // namespace clienttest
