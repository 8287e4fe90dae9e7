// Battle synchronisation in the running client: its battle link against the loopback
// battle-sync relay, the frame's batch, the sync roles, and received envelopes dispatched to
// the hero with the checks on who sent them. The team fight opens the link itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "FightTestSupport.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "BattleSync/BSType.pb.h"
#include "BattleSync/FlipCard.pb.h"
#include "BattleSync/HPChg.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Kill.pb.h"
#include "BattleSync/Move.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "Def/Common.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "BattleSync/SceneEv.pb.h"
#include "BattleSync/Shoot.pb.h"
#include "BattleSync/Skill.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "Msg/BS.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BSNetwork.h"
#include "battle/Battle.h"
#include "battle/BattleDigest.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "battle/Battle_PVETeam.h"
#include "battle/FrameSync.h"
#include "battle/UIBattle.h"
#include "ui/UIWaitBlock.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "actor/skill/PlayerSkillList.h"
#include "item/SkillItem.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "core/ClientSettings.h"
#include "data/ConfigMgr.h"
#include "data/SceneResMgr.h"
#include "script/ScriptMgr.h"
#include "platform/engine/Template.h"
#include "lobby/LoadLevel.h"
#include "scene/SceneConfMgr.h"
#include "support/BattleSyncRelay.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

constexpr int64_t kMate = 99;      // the teammate, host unless said otherwise
constexpr int64_t kStranger = 555;  // a role of no team
constexpr int64_t kDsid = 770001;

constexpr const char* kGroup3 = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,100000" AnmClip="move" /></Anm>
  <Anm id="331"><SubAct TimeRange="0,100000" AnmClip="dead" /></Anm>
</AnmType>)";

constexpr const char* kShootTemplate = R"({"name": "Shoot", "components": [
  {"type": "ShootObj"}, {"type": "ShootAttackBoxMgr", "fields": {"mAttBox": {"ref": "Box"}}},
  {"type": "SphereCollider", "fields": {"radius": 0.25}}],
  "children": [{"name": "Box", "components": [{"type": "ShootAttackBox"}]}]})";
constexpr const char* kShootConf = R"(<ShootConf>
<Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="100"/></Motion></State></Shoot>
</ShootConf>)";

template <class M>
Msg::BS::Event Ev(int32_t code, const M& m) {
  Msg::BS::Event e;
  e.set_ev(code);
  e.set_buf(m.SerializeAsString());
  return e;
}

struct Heard : BattleSyncRecv::Listener {
  // The hero's own ready resends come back from the relay as well; they are not counted.
  void OnSyncRecv(const Msg::BS::Event& ev) override {
    if (ev.ev() != BattleSync::BS_READY) codes.push_back(ev.ev());
  }
  std::vector<int32_t> codes;
};

class BattleSyncLoopbackTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kGroup3}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {119, 120, 122});
    // The fights the game server gave the hero and the mate.
    for (int64_t dsid : {kDsid, kDsid + 1, int64_t(770002)})
      for (int64_t role : {kHero, kMate}) relay.Admit(dsid, role);
  }
  void TearDown() override {
    if (BSNetwork* net = BSNetwork::Cur()) net->DoEndAndDisconnect();
    ClientSettings::Instance().nFrameSyncServerPort = kDefaultPort;
    NPCRoleConf::Instance().mNPCTypes.reset();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    if (ShootMgr* m = ShootMgr::Cur()) m->Clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }

  // The hero in the team fight, standing, the fight's own link open to the relay. Without a
  // master no host is named, so the fight is started here as the synchronised start would.
  Battle* EnterTeamFight(int32_t scene = 119, const char* mode = "Battle_PVETeam", int64_t master = 0) {
    LoginOnly();
    chartest::LoadShippedActs();
    DeliverClassAndHero(3);
    // The team of the hero and the mate, as the game server reports it to the team model.
    Msg::OperTeam::Res team;
    team.set_oper(Def::EVENT_TEAM_SYNC);
    Def::Team* t = team.add_team();
    t->set_id(77);
    t->set_type(50);
    for (int64_t id : {kHero, kMate}) t->add_member()->set_id(id);
    if (master) t->mutable_master()->set_id(master);
    Send("Msg.OperTeam.Res", team);
    Sync();
    MakePlayerRoot();
    ClientSettings::Instance().nFrameSyncServerPort = relay.Port();
    ChangeScene(scene, kDsid);
    EXPECT_EQ(ModeName(), mode);
    EXPECT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && Hero() && Hero()->bStarted;
    }));
    Battle* b = Battle::Cur();
    if (!b || !Hero()) return nullptr;
    if (!master) b->OnRecvBattleSyncStart();
    Hero()->mStateMgr->SetStateByType(ePlayerState::stand);
    // Standing up is queued while no host is known; the tests start from an empty queue.
    if (!master) b->mSync->lstPack.clear();
    return b;
  }
  PlayerMain* Hero() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  // The envelopes the hero's client sent, as the relay read them.
  std::vector<Msg::BS::Req> Sent() const {
    std::vector<Msg::BS::Req> out;
    for (const auto& r : relay.Snapshot())
      if (r.name == "Msg.BS.Req") out.emplace_back().ParseFromString(r.body);
    return out;
  }
  // An envelope from another device, through the game link as the game server relays them.
  void FromPeer(int64_t peer, std::vector<Msg::BS::Event> events) {
    Msg::BS::Req req;
    req.set_peer(peer);
    for (auto& e : events) *req.add_content() = std::move(e);
    Send("Msg.BS.Req", req);
    Sync();
  }

  // The NPC tables of a monster and a boss, as the server delivers them.
  void DeliverNPCTables() {
    Send("Msg.GetConfig.Res", fighttest::NPCTables(kMonster, kBoss, 60));
    Sync();
  }
  // The host's announcement of an NPC of serial `sn` at (x, z), from `peer`.
  void AnnounceNPC(int64_t peer, int32_t sn, int32_t npcidx, float x, float z) {
    BattleSync::SpawnNPC p;
    p.set_id(sn);
    p.set_npcidx(npcidx);
    p.set_x(x);
    p.set_z(z);
    p.set_level(5);
    p.set_group_id(1);
    FromPeer(peer, {Ev(BattleSync::BS_SPAWN_NPC, p)});
  }
  // The mate's character, as the role sync brings it.
  void SyncMate() {
    Msg::SyncRoles::Res res;
    *res.add_role() = chartest::HeroRole(kMate);
    res.mutable_role(0)->set_name("Mate");
    Send("Msg.SyncRoles.Res", res);
    Sync();
  }
  // The level ends the client reported since the last look, as (arg_a, arg_b).
  std::vector<std::pair<int32_t, int32_t>> LevelEnds() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name != "Msg.SetEvent.Req") continue;
      Msg::SetEvent::Req r;
      if (r.ParseFromString(f.body) && r.evt() == 102) out.emplace_back(r.arg_a(), r.arg_b());
    }
    return out;
  }
  static bool Sends(const std::vector<Msg::BS::Req>& sent, int32_t code) {
    for (const auto& r : sent)
      for (const auto& e : r.content())
        if (e.ev() == code) return true;
    return false;
  }

  static constexpr int32_t kMonster = 8101, kBoss = 8102;
  bstest::BattleSyncRelay relay;
  const int32_t kDefaultPort = ClientSettings::Instance().nFrameSyncServerPort;
};

TEST_F(BattleSyncLoopbackTest, TheLinkRegistersWithTheFightsSceneAndReconnectsAfterALossUntilTheFightEnds) {
  ASSERT_NE(EnterTeamFight(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") == 1; }));
  const auto reg = relay.Snapshot()[0];
  EXPECT_EQ(reg.name, "Msg.ChangeScene.Res");
  EXPECT_EQ(reg.body, std::string("\x30\xD1\xFF\x2E", 4)) << "only dsid 770001 (field 6)";
  EXPECT_TRUE(Logged("BS Connected"));

  // The link is lost: the manager reconnects after its delay, with a new conversation.
  client().mBSNetwork->mNetwork()->Client()->Close();
  Frames(5);
  EXPECT_EQ(relay.Convs().size(), 1u) << "not before a second";
  ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") == 2; }));
  ASSERT_EQ(relay.Convs().size(), 2u);
  EXPECT_NE(relay.Convs()[0], relay.Convs()[1]);
  EXPECT_EQ(relay.Snapshot().back().body, reg.body) << "the same dsid";

  client().mBSNetwork->DoEndAndDisconnect();
  EXPECT_FALSE(client().mBSNetwork->IsConnected());
  client().mBSNetwork->OnNetworkEvent(BSNetworkManager::BSNetworkEvent::connectFail);
  Frames(100);
  EXPECT_EQ(relay.Convs().size(), 2u) << "no reconnect once the fight ended";
}

// The relay goes away: the next send fails, the link announces disconnected, and a second
// later it connects again, to the relay that came back on the same port.
TEST_F(BattleSyncLoopbackTest, AKilledRelayGivesDisconnectedAndAReconnectASecondLater) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  struct Events : BSNetworkManager::Listener {
    void OnNetworkEvent(BSNetworkManager::BSNetworkEvent e) override { seen.push_back(e); }
    std::vector<BSNetworkManager::BSNetworkEvent> seen;
  } events;
  BSNetworkManager& link = *client().mBSNetwork->mNetwork();
  link.AddEventListener(&events);
  struct Unlisten {
    BSNetworkManager& link;
    BSNetworkManager::Listener* l;
    ~Unlisten() { link.RemoveEventListener(l); }
  } unlisten{link, &events};
  auto other = std::make_unique<bstest::BattleSyncRelay>();
  const uint16_t port = other->Port();
  other->Admit(kDsid, kHero);
  client().mBSNetwork->DoStartAndConnect({"127.0.0.1", port, kDsid});
  ASSERT_TRUE(PumpUntil([&] { return other->Count("Msg.ChangeScene.Res") == 1; }));
  const uint32_t firstConv = other->Convs().at(0);
  other.reset();
  b->mSync->SetSyncHost(kHero);
  events.seen.clear();
  ASSERT_TRUE(PumpUntil([&] {
    b->mSync->PushSceneEv(BattleSync::BS_SCENEEV_ACTV, 1);
    return !client().mBSNetwork->IsConnected();
  }));
  Frames(2);
  ASSERT_FALSE(events.seen.empty());
  EXPECT_EQ(events.seen[0], BSNetworkManager::BSNetworkEvent::disconnected);
  other = std::make_unique<bstest::BattleSyncRelay>(port);
  other->Admit(kDsid, kHero);
  Frames(40);  // 0.8 s
  EXPECT_EQ(other->Count("Msg.ChangeScene.Res"), 0) << "not before a second";
  ASSERT_TRUE(PumpUntil([&] { return other->Count("Msg.ChangeScene.Res") == 1; }));
  EXPECT_NE(other->Convs().at(0), firstConv);
  EXPECT_EQ(other->Snapshot()[0].body, std::string("\x30\xD1\xFF\x2E", 4)) << "the same dsid";
}

TEST_F(BattleSyncLoopbackTest, AFramesEventsLeaveAsOneEnvelopeOnlyOnceAHostIsKnown) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") == 1; }));
  BattleSyncMgr& s = *b->mSync;
  EXPECT_EQ(Hero()->mSync->mSyncMode, SyncDef::SYNCM_LOCAL);
  BattleSync::SceneEv a, c;
  a.set_id(3);
  c.set_id(4);
  s.PushBS(BattleSync::BS_SCENEEV_ACTV, a);
  Frames(3);
  EXPECT_EQ(s.lstPack.size(), 1u) << "no host yet: kept";
  EXPECT_EQ(s.nSendPackCount, 0);

  s.SetSyncHost(kHero);
  EXPECT_TRUE(s.IsSyncActive());
  EXPECT_EQ(Hero()->mSync->mSyncMode, SyncDef::SYNCM_ACTIVE);
  EXPECT_EQ(Hero()->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::ready);
  s.PushBS(BattleSync::BS_SCENEEV_TRIG, c);
  const float t = b->mBattleTimeEllaps;
  s.EndFrame();
  EXPECT_TRUE(s.lstPack.empty());
  EXPECT_EQ(s.nSendPackCount, 1);
  EXPECT_EQ(s.nSendPackLen, 4);
  ASSERT_TRUE(PumpUntil([&] { return !Sent().empty(); }));
  const Msg::BS::Req req = Sent()[0];
  EXPECT_EQ(req.peer(), kHero);
  ASSERT_EQ(req.content_size(), 2);
  EXPECT_EQ(req.content(0).ev(), BattleSync::BS_SCENEEV_ACTV);
  EXPECT_EQ(req.content(0).buf(), a.SerializeAsString());
  EXPECT_EQ(req.content(1).ev(), BattleSync::BS_SCENEEV_TRIG);
  EXPECT_EQ(req.frame(), int32_t(std::nearbyint(t / 0.02f)));
  EXPECT_EQ(BattleSyncMgr::FrameOf(1.25f), 62) << "halves to even";
  EXPECT_EQ(BattleSyncMgr::FrameOf(0.05f), 2);
  EXPECT_EQ(BattleSyncMgr::FrameOf(1.0f), 50);
  EXPECT_EQ(BattleSyncMgr::FrameOf(std::numeric_limits<float>::quiet_NaN()), 0);

  // Nothing goes out for an empty frame; the ready resends start after more than 0.5 s.
  const size_t before = Sent().size();
  s.EndFrame();
  EXPECT_EQ(s.nSendPackCount, 1);

  s.SetSyncHost(0);
  EXPECT_EQ(s.nGSyncMode, SyncDef::SYNCM_LOCAL);
  EXPECT_EQ(Hero()->mSync->mSyncMode, SyncDef::SYNCM_LOCAL);
  s.PushBS(BattleSync::BS_SCENEEV_ACTV, a);
  s.EndFrame();
  EXPECT_EQ(s.lstPack.size(), 1u);
  Frames(10);
  EXPECT_EQ(Sent().size(), before);
}

TEST_F(BattleSyncLoopbackTest, AMemberSendsReadyEveryHalfSecondUntilTheHostsStartThenItsMovesAndHP) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  b->mSync->SetSyncHost(kMate);
  PlayerBattleSyncStatus& st = *Hero()->mSync;
  ASSERT_EQ(st.mSyncMode, SyncDef::SYNCM_ACTIVE);
  ASSERT_EQ(st.mStatus, PlayerBattleSyncStatus::eReadyStatus::ready);
  const auto readies = [&] {
    int n = 0;
    for (const auto& r : Sent())
      for (const auto& e : r.content()) n += e.ev() == BattleSync::BS_READY;
    return n;
  };
  st.fUpdateReadyEllaps = 0;
  st.Update(0.5f);
  EXPECT_TRUE(b->mSync->lstPack.empty()) << "0.5 s is not more than the interval";
  st.Update(0.01f);
  EXPECT_EQ(b->mSync->lstPack.size(), 1u);
  Frames(60);  // 1.2 s at 0.02 s
  ASSERT_TRUE(PumpUntil([&] { return readies() >= 3; }));
  EXPECT_LE(readies(), 4);
  BattleSync::Ready ready;
  ASSERT_TRUE(ready.ParseFromString(Sent()[0].content(0).buf()));
  EXPECT_EQ(ready.player(), kHero);

  // The host's start sets play; a Start from another role is dropped.
  FromPeer(kHero, {Ev(BattleSync::BS_START, BattleSync::Ready{})});
  EXPECT_EQ(st.mStatus, PlayerBattleSyncStatus::eReadyStatus::ready);
  FromPeer(kMate, {Ev(BattleSync::BS_START, BattleSync::Ready{})});
  EXPECT_EQ(st.mStatus, PlayerBattleSyncStatus::eReadyStatus::play);

  // HP: 1 or less is not reported; the sum is, measured from the last report.
  PlayerAttr& attr = *Hero()->mPlayerAttr;
  const float hp0 = attr.GetHP();
  const size_t sentBefore = Sent().size();
  attr.SetHP(hp0 - 1);
  Frames(3);
  EXPECT_EQ(Sent().size(), sentBefore);
  attr.SetHP(hp0 - 1.5f);
  Frames(2);
  ASSERT_TRUE(PumpUntil([&] { return Sent().size() > sentBefore; }));
  BattleSync::HPChg chg;
  ASSERT_EQ(Sent().back().content(0).ev(), BattleSync::BS_HPCHG);
  ASSERT_TRUE(chg.ParseFromString(Sent().back().content(0).buf()));
  EXPECT_FLOAT_EQ(chg.hp(), hp0 - 1.5f);

  // Moves: at most every 0.1 s, 1.2 ahead along the input.
  Hero()->mStateMgr->SetStateByType(ePlayerState::move);
  Hero()->mInput->mfDirX = 3;
  Hero()->mInput->mfDirZ = 0;
  b->mSync->lstPack.clear();  // the state change went out as an event of its own
  const engine::Vector3 pos = Hero()->GetPos();
  st.fSendMoveEllaps = 0;
  st.Update(0.05f);
  EXPECT_TRUE(b->mSync->lstPack.empty());
  st.Update(0.05f);
  ASSERT_EQ(b->mSync->lstPack.size(), 1u);
  BattleSync::Move mv;
  ASSERT_TRUE(mv.ParseFromString(b->mSync->lstPack[0].buf()));
  EXPECT_NEAR(mv.x(), pos.x + 1.2f, 1e-4);
  EXPECT_NEAR(mv.z(), pos.z, 1e-4);
}

TEST_F(BattleSyncLoopbackTest, ReceivedEventsAreCheckedAgainstTheirSenderAndAppliedOneByOne) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  b->mSync->SetSyncHost(kMate);
  Heard heard;
  b->mSyncRecv->AddListener(&heard);
  b->mSyncRecv->AddListener(&heard);
  PlayerAttr& attr = *Hero()->mPlayerAttr;
  attr.SetHPToMax();
  const float hp0 = attr.GetHP();
  ASSERT_GT(hp0, 20);
  const auto hit = [](int64_t sender, float damage) {
    BattleSync::Hit h;
    h.set_attaker(sender);
    h.set_target(kHero);
    h.set_damage(damage);
    h.set_sender(sender);
    return Ev(BattleSync::BS_HIT, h);
  };
  struct Case {
    const char* what;
    int64_t peer;
    Msg::BS::Event ev;
    float hpAfter;
  };
  Msg::BS::Event garbage;
  garbage.set_ev(BattleSync::BS_HIT);
  garbage.set_buf("\x0A\xFF\xFF", 3);
  BattleSync::Hit other = [] {
    BattleSync::Hit h;
    h.set_target(kHero);
    h.set_damage(5);
    h.set_sender(kStranger);
    return h;
  }();
  const Case cases[] = {
      {"a teammate's hit lowers the own HP", kMate, hit(kMate, 10), hp0 - 10},
      {"the own hit coming back is not applied again", kHero, hit(kHero, 10), hp0 - 10},
      {"a hit from a role of no team is dropped", kStranger, hit(kStranger, 10), hp0 - 10},
      {"a hit naming another sender than its envelope", kMate, Ev(BattleSync::BS_HIT, other), hp0 - 10},
      {"negative damage", kMate, hit(kMate, -50), hp0 - 10},
      {"damage that is not a number", kMate, hit(kMate, std::numeric_limits<float>::quiet_NaN()), hp0 - 10},
      {"infinite damage", kMate, hit(kMate, std::numeric_limits<float>::infinity()), hp0 - 10},
      {"a body that does not parse", kMate, garbage, hp0 - 10},
  };
  for (const Case& c : cases) {
    FromPeer(c.peer, {c.ev});
    EXPECT_FLOAT_EQ(attr.GetHP(), c.hpAfter) << c.what;
  }

  // One bad body skips its own event only; the listeners hear every event of a member once, in order.
  heard.codes.clear();
  BattleSync::FlipCard card;
  card.set_player(kMate);
  FromPeer(kMate, {garbage, hit(kMate, 4), Ev(BattleSync::BS_FLIPCARD, card)});
  EXPECT_FLOAT_EQ(attr.GetHP(), hp0 - 14);
  EXPECT_EQ(heard.codes, (std::vector<int32_t>{BattleSync::BS_HIT, BattleSync::BS_HIT, BattleSync::BS_FLIPCARD}));
  // A stranger's card flip is not even heard.
  heard.codes.clear();
  card.set_player(kStranger);
  FromPeer(kStranger, {Ev(BattleSync::BS_FLIPCARD, card)});
  EXPECT_TRUE(heard.codes.empty());

  // Events about the own character, which this device drives, change nothing here.
  const engine::Vector3 pos = Hero()->GetPos();
  BattleSync::Move mv;
  mv.set_player(kHero);
  mv.set_x(pos.x + 5);
  BattleSync::Kill kill;
  kill.set_player(kHero);
  BattleSync::HPChg chg;
  chg.set_player(kHero);
  chg.set_hp(1);
  FromPeer(kMate, {Ev(BattleSync::BS_MOVE, mv), Ev(BattleSync::BS_KILL, kill), Ev(BattleSync::BS_HPCHG, chg)});
  EXPECT_FALSE(Hero()->mSync->bIsMoving);
  EXPECT_FLOAT_EQ(attr.GetHP(), hp0 - 14);

  // A Ready speaks for its sender only (the link closed: the hero's own resends stay away).
  client().mBSNetwork->DoEndAndDisconnect();
  Hero()->mSync->mStatus = PlayerBattleSyncStatus::eReadyStatus::none;
  BattleSync::Ready r;
  r.set_player(kHero);
  FromPeer(kMate, {Ev(BattleSync::BS_READY, r)});
  EXPECT_EQ(Hero()->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::none);
  FromPeer(kHero, {Ev(BattleSync::BS_READY, r)});
  EXPECT_EQ(Hero()->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::ready);
  // A projectile ends on the word of the device that drives its owner: the mate may end its own,
  // not the hero's.
  BattleSync::ShootDie die;
  die.set_player(kHero);
  die.set_shootid(1);
  const int32_t dropped = b->mSyncRecv->nDropped;
  FromPeer(kMate, {Ev(BattleSync::BS_SHOOT_DIE, die)});
  EXPECT_EQ(b->mSyncRecv->nDropped, dropped + 1);
  die.set_player(kMate);
  FromPeer(kMate, {Ev(BattleSync::BS_SHOOT_DIE, die)});
  EXPECT_EQ(b->mSyncRecv->nDropped, dropped + 1) << "the mate's own shot";
  b->mSyncRecv->RemoveListener(&heard);
  EXPECT_GT(b->mSyncRecv->nRecvPackCount, 0);
}

// A fight alone sends nothing, so what it queues is dropped at the frame's end, host or not.
TEST_F(BattleSyncLoopbackTest, ASinglePlayerFightDropsWhatItQueues) {
  Battle* b = EnterTeamFight(122, "Battle_PVE");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->mSyncRecv, nullptr);
  b->mSync->SetSyncHost(kHero);
  BattleSync::SceneEv e;
  e.set_id(1);
  b->mSync->PushBS(BattleSync::BS_SCENEEV_ACTV, e);
  Frames(1);
  EXPECT_TRUE(b->mSync->lstPack.empty());
  EXPECT_EQ(b->mSync->nSendPackCount, 0);
  Frames(5);
  EXPECT_EQ(relay.Count("Msg.BS.Req"), 0);
}

// On the host: its own owner-less projectile coming back is not made again, while a member
// makes it; the host's spawn announcements carry the row's level as a whole number only.
TEST_F(BattleSyncLoopbackTest, TheHostsOwnAnnouncementsComingBackMakeNothingTwice) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  std::string err;
  auto t = engine::Template::FromJson(kShootTemplate, &err);
  ASSERT_TRUE(t) << err;
  eng->resources().RegisterTemplate("Prefab/Battle/Shoot", t);
  ConfigMgr::Instance().SetConfigText("ShootConf", kShootConf);
  ShootConfMgr::Instance().Reload();
  ShootMgr* shoots = ShootMgr::Obtain(b);
  ASSERT_NE(shoots, nullptr);
  BattleSync::Shoot sh;
  sh.set_idx(1);
  sh.set_dz(1);

  b->mSync->SetSyncHost(kHero);
  // Counted as made: a projectile may end within the frames that follow.
  const uint64_t before = ShootMgr::nShootsMade;
  FromPeer(kHero, {Ev(BattleSync::BS_SHOOT, sh)});
  EXPECT_EQ(ShootMgr::nShootsMade, before) << "the host's own";
  FromPeer(kMate, {Ev(BattleSync::BS_SHOOT, sh)});
  EXPECT_EQ(ShootMgr::nShootsMade, before) << "only the host makes owner-less projectiles";

  b->mSync->SetSyncHost(kMate);
  FromPeer(kMate, {Ev(BattleSync::BS_SHOOT, sh)});
  EXPECT_EQ(ShootMgr::nShootsMade, before + 1) << "a member makes the host's";

  b->mSync->SetSyncHost(kHero);
  b->mSync->lstPack.clear();
  struct Case {
    const char* level;
    float sent;
  };
  for (const Case c : {Case{"12", 12}, Case{"2.5", 0}, Case{"", 0}, Case{"x", 0}}) {
    Config::SceneNPC::Item row;
    row.set_serial(31);
    row.set_npcidx(40);
    row.set_level(c.level);
    row.set_borneff("born01");
    b->mSync->SendSpawnNPC(row, 1, 2);
    ASSERT_EQ(b->mSync->lstPack.size(), 1u);
    BattleSync::SpawnNPC p;
    ASSERT_TRUE(p.ParseFromString(b->mSync->lstPack[0].buf()));
    EXPECT_EQ(p.level(), c.sent) << c.level;
    EXPECT_EQ(p.borneff(), "born01") << "the members play the row's spawn-in too";
    EXPECT_EQ(p.id(), 31);
    EXPECT_EQ(p.summoner(), 0);
    EXPECT_FLOAT_EQ(p.x(), 1);
    b->mSync->lstPack.clear();
  }
  b->mSync->SetSyncHost(kMate);
  b->mSync->SendSpawnNPCP(Config::SceneNPC::Item{});
  EXPECT_TRUE(b->mSync->lstPack.empty()) << "a member announces nothing";
}

// The own character's death found by its frame step goes out with the state it entered.
TEST_F(BattleSyncLoopbackTest, TheFrameStepsKillCarriesTheStateItEntered) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  b->mSync->SetSyncHost(kMate);
  b->mSync->lstPack.clear();
  Hero()->mPlayerAttr->SetHP(0);
  Hero()->OnUpdateLogic(0.02f);
  const BattleSync::Kill* found = nullptr;
  BattleSync::Kill k;
  for (const auto& e : b->mSync->lstPack)
    if (e.ev() == BattleSync::BS_KILL && k.ParseFromString(e.buf())) found = &k;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(k.player(), kHero);
  EXPECT_EQ(k.statep(), Hero()->mStateMgr->m_curStateParam);
  EXPECT_NE(k.statep(), 0);
}

// A mate's blow that ends the own character is told at once, as dead, even while the blow's
// hurt state runs (the fight may end in that frame); the frame step's later finding of the
// death sends nothing more, and after a relive the next death is told again.
TEST_F(BattleSyncLoopbackTest, APeersKillingBlowIsToldAtOnceAndOncePerDeath) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  b->mSync->SetSyncHost(kMate);
  PlayerAttr& attr = *Hero()->mPlayerAttr;
  const auto kills = [&] {
    std::vector<int32_t> out;
    for (const auto& e : b->mSync->lstPack)
      if (BattleSync::Kill k; e.ev() == BattleSync::BS_KILL && k.ParseFromString(e.buf()) && k.player() == kHero)
        out.push_back(k.statep());
    return out;
  };
  BattleSync::Hit h;
  h.set_attaker(kMate);
  h.set_target(kHero);
  h.set_sender(kMate);
  h.set_deststateparam(300);
  for (int life = 0; life < 2; ++life) {
    SCOPED_TRACE(life);
    attr.SetHPToMax();
    Frames(1);
    b->mSync->lstPack.clear();
    h.set_damage(attr.GetHP() - 1);
    Hero()->mSync->RecvBeHit(h);
    EXPECT_TRUE(kills().empty()) << "still alive";
    h.set_damage(5);
    Hero()->mSync->RecvBeHit(h);
    EXPECT_EQ(kills(), (std::vector<int32_t>{PlayerBattleSyncStatus::kDeadStateParam}));
    Hero()->mStateMgr->SetStateByType(ePlayerState::stand);
    Hero()->OnUpdateLogic(0.02f);
    EXPECT_EQ(kills().size(), 1u) << "the frame step's finding is not told again";
  }
}

// The snapshot holds the players only, with 7 chain records under the default button model
// and 13 under the other one.
TEST_F(BattleSyncLoopbackTest, TheSnapshotHoldsEachPlayerWithTheButtonModelsChains) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  b->mSync->SetSyncHost(kHero);
  Hero()->mPlayerAttr->SetHP(77);
  for (const auto& [model, chains] : {std::pair{1, 7}, std::pair{2, 13}}) {
    eng->prefs().SetInt("BattleBtnModel", model);
    const BattleSync::BState st = b->mSync->GetBattleStateForSync();
    EXPECT_EQ(st.host(), kHero);
    ASSERT_EQ(st.roles_size(), 1);
    EXPECT_EQ(st.roles(0).id(), kHero);
    EXPECT_FLOAT_EQ(st.roles(0).hp(), 77);
    EXPECT_EQ(st.roles(0).type(), "");
    EXPECT_EQ(st.roles(0).skcs_size(), chains) << model;
  }
  eng->prefs().SetInt("BattleBtnModel", 1);
}

// The start's light apply moves the body only; the refill also puts back the act and chains.
TEST_F(BattleSyncLoopbackTest, TheLightApplyMovesTheBodyAndTheFullRefillAlsoTheActAndChains) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  PlayerMain* hero = Hero();
  ASSERT_EQ(hero->mStateMgr->m_curStateParam, 100);
  BattleSync::BState st = b->mSync->GetBattleStateForSync();
  ASSERT_EQ(st.roles_size(), 1);
  auto& me = *st.mutable_roles(0);
  const engine::Vector3 pos = hero->GetPos();
  me.set_posx(pos.x + 3);
  me.set_hp(50);
  me.set_st(110);
  me.set_posz(std::numeric_limits<float>::quiet_NaN());
  PlayerSkillChain* chain = hero->mBattleSkills ? hero->mBattleSkills->GetChainByIndex(0) : nullptr;
  if (chain) me.mutable_skcs(0)->set_cd(2.5f);
  BattleSync::BState::Player& ghost = *st.add_roles();
  ghost.set_id(kStranger);  // not in this fight: skipped

  FrameSync::RefillBattlePlayers(b, st);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 50);
  EXPECT_FLOAT_EQ(hero->GetPos().x, pos.x) << "a position with a part that is no number is not taken";
  EXPECT_EQ(hero->mStateMgr->m_curStateParam, 100) << "the act stays";
  if (chain) {
    EXPECT_NE(chain->GetCoolDownRemain(), 2.5f);
  }

  me.set_posz(pos.z);
  hero->mPlayerAttr->SetHP(10);
  FrameSync::ProcBattleRefill(b, st);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 50);
  EXPECT_FLOAT_EQ(hero->GetPos().x, pos.x + 3);
  EXPECT_EQ(hero->mStateMgr->m_curStateParam, 110);
  if (chain) {
    EXPECT_FLOAT_EQ(chain->GetCoolDownRemain(), 2.5f);
  }
}

// Damaged envelopes and events from a teammate never crash the fight, never raise the HP
// above its maximum nor make it other than a number.
TEST_F(BattleSyncLoopbackTest, DamagedEnvelopesLeaveTheFightSane) {
  Battle* b = EnterTeamFight();
  ASSERT_NE(b, nullptr);
  b->mSync->SetSyncHost(kMate);
  PlayerAttr& attr = *Hero()->mPlayerAttr;
  BattleSync::Hit h;
  h.set_attaker(kMate);
  h.set_target(kHero);
  h.set_damage(0.5f);
  h.set_sender(kMate);
  h.set_tgslipx(26);
  h.set_deststateparam(100);
  BattleSync::Move mv;
  mv.set_player(kHero);
  mv.set_x(1);
  BattleSync::Ready r;
  r.set_player(kMate);
  Msg::BS::Req req;
  req.set_peer(kMate);
  *req.add_content() = Ev(BattleSync::BS_HIT, h);
  *req.add_content() = Ev(BattleSync::BS_MOVE, mv);
  *req.add_content() = Ev(BattleSync::BS_READY, r);
  *req.add_content() = Ev(BattleSync::BS_START, r);
  const std::string valid = req.SerializeAsString();
  std::mt19937 rng(20261227);
  for (int i = 0; i < 300; ++i) {
    const std::string bad = testsupport::Mutate(valid, rng);
    Msg::BS::Req got;
    if (!got.ParseFromString(bad)) continue;
    attr.SetHPToMax();
    b->mSyncRecv->RecvSyncPacket(got);
    ASSERT_TRUE(std::isfinite(attr.GetHP())) << i;
    ASSERT_LE(attr.GetHP(), attr.GetMaxHp()) << i;
  }
  Frames(2);
  EXPECT_EQ(Battle::Cur(), b);
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// ---- the team fight ----

// On the master's device the NPCs are driven here: spawned, announced and at play at once; the
// fight starts when every member is ready and the host's own start comes back.
TEST_F(BattleSyncLoopbackTest, TheMastersDeviceSpawnsAnnouncesAndDrivesTheNPCsThenStartsOnceAllAreReady) {
  Battle* b = EnterTeamFight(119, "Battle_PVETeam", kHero);
  ASSERT_NE(b, nullptr);
  DeliverNPCTables();
  EXPECT_EQ(b->mSync->lHostID, kHero);
  EXPECT_TRUE(b->mSync->IsSyncActive());
  EXPECT_EQ(Hero()->mSync->mSyncMode, SyncDef::SYNCM_ACTIVE);
  EXPECT_NE(b->mState, Battle::State::run) << "no start before the synchronised one";
  EXPECT_FALSE(b->bAllowPause);
  EXPECT_TRUE(Logged("UIBattle.ShowUITeamDamage"));
  ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") == 1; }));
  EXPECT_EQ(relay.Snapshot()[0].body, std::string("\x30\xD1\xFF\x2E", 4)) << "the fight's own link, dsid 770001";

  Config::SceneNPC::Item row;
  row.set_scene(b->SceneIdx());
  row.set_serial(41);
  row.set_npcidx(kMonster);
  row.set_group_id(1);
  row.set_level("5");
  row.set_postype("p");
  row.set_cellx(5);
  PlayerMain* npc = b->SpawnNPCAndSend(row);
  ASSERT_NE(npc, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(41) && b->GetNPCBySerial(41)->mSync; }));
  EXPECT_EQ(b->GetNPCBySerial(41)->mSync->mSyncMode, SyncDef::SYNCM_ACTIVE);
  EXPECT_EQ(b->GetNPCBySerial(41)->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::play);
  ASSERT_TRUE(PumpUntil([&] { return Sends(Sent(), BattleSync::BS_SPAWN_NPC); }));

  // The mate joins through the role sync and reports ready; the host's start follows.
  SyncMate();
  ASSERT_NE(client().mPlayerManager->GetPlayer(kMate), nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    Player* m = client().mPlayerManager->GetPlayer(kMate);
    return m && m->PlayerComponent() && m->PlayerComponent()->mSync;
  }));
  PlayerMain* mate = client().mPlayerManager->GetPlayer(kMate)->PlayerComponent();
  EXPECT_EQ(mate->mSync->mSyncMode, SyncDef::SYNCM_REMOTE);
  EXPECT_EQ(mate->mOwner->nTeam, 1);
  EXPECT_TRUE(Logged("UIBattle.ShowUISyncStatus"));
  BattleSync::Ready ready;
  ready.set_player(kMate);
  FromPeer(kMate, {Ev(BattleSync::BS_READY, ready)});
  ASSERT_TRUE(PumpUntil([&] { return b->mState == Battle::State::run; }));
  EXPECT_TRUE(Sends(Sent(), BattleSync::BS_START));
  EXPECT_EQ(Hero()->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::play);
}

// Two devices that only exchange events agree on who lives when the fight ends, not on where
// each stands or on its last scratch: the outcome digest holds the one and leaves the other out.
TEST_F(BattleSyncLoopbackTest, TheOutcomeDigestFollowsWhoLivesAndLeavesOutWhereAndHowHurt) {
  Battle* b = EnterTeamFight(119, "Battle_PVETeam", kMate);
  ASSERT_NE(b, nullptr);
  DeliverNPCTables();
  SyncMate();
  AnnounceNPC(kMate, 41, kMonster, 7, 3);
  ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(41) && b->GetNPCBySerial(41)->mSync; }));
  FromPeer(kMate, {Ev(BattleSync::BS_START, BattleSync::Ready{})});
  ASSERT_EQ(b->mState, Battle::State::run);
  const uint64_t outcome = BattleDigest::ComputeOutcome(*b), state = BattleDigest::Compute(*b);
  const engine::Vector3 at = Hero()->GetPos();
  Hero()->SetPos(at.x + 1, at.y, at.z);
  Hero()->mPlayerAttr->ChangeHPBy(-1);
  EXPECT_NE(BattleDigest::Compute(*b), state);
  EXPECT_EQ(BattleDigest::ComputeOutcome(*b), outcome);

  b->GetNPCBySerial(41)->mPlayerAttr->SetHP(0);
  const uint64_t npcDown = BattleDigest::ComputeOutcome(*b);
  EXPECT_NE(npcDown, outcome) << "an NPC fell";
  b->mState = Battle::State::end;
  const uint64_t ended = BattleDigest::ComputeOutcome(*b);
  EXPECT_NE(ended, npcDown) << "the fight ended";
  // The first logic frame that sees the end takes the outcome, once; every frame logs its digest.
  ASSERT_TRUE(PumpUntil([&] { return b->nOutcomeDigest != 0; }));
  EXPECT_EQ(b->nOutcomeDigest, BattleDigest::ComputeOutcome(*b));
  EXPECT_TRUE(Logged("battle outcome digest at frame "));
  EXPECT_TRUE(Logged("battle digest frame "));
}

// On a member's device nothing is spawned here: the host's NPCs are placed where it said, to be
// followed; a stranger's announcement is dropped; team changes remove members and move the host.
TEST_F(BattleSyncLoopbackTest, AMembersDevicePlacesTheHostsNPCsAtItsPointAndFollowsTeamChanges) {
  Battle* b = EnterTeamFight(119, "Battle_PVETeam", kMate);
  ASSERT_NE(b, nullptr);
  DeliverNPCTables();
  EXPECT_EQ(b->mSync->lHostID, kMate);
  EXPECT_TRUE(b->mSync->IsSyncPassive());
  EXPECT_EQ(Hero()->mSync->mSyncMode, SyncDef::SYNCM_ACTIVE) << "each device drives its own role";
  Config::SceneNPC::Item row;
  row.set_serial(40);
  row.set_npcidx(kMonster);
  row.set_postype("p");
  EXPECT_EQ(b->SpawnNPCAndSend(row), nullptr) << "only the host spawns";

  AnnounceNPC(kMate, 41, kMonster, 7, 3);
  AnnounceNPC(kStranger, 42, kMonster, 1, 1);
  ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(41) && b->GetNPCBySerial(41)->mSync; }));
  PlayerMain* npc = b->GetNPCBySerial(41);
  EXPECT_FLOAT_EQ(npc->GetPos().x, 7);
  EXPECT_FLOAT_EQ(npc->GetPos().z, 3);
  EXPECT_EQ(npc->mSync->mSyncMode, SyncDef::SYNCM_REMOTE);
  EXPECT_EQ(npc->mSync->mStatus, PlayerBattleSyncStatus::eReadyStatus::play);
  EXPECT_EQ(b->GetNPCBySerial(42), nullptr) << "a stranger names no NPC";
  {
    BattleSync::SpawnNPC p;
    p.set_id(43);
    p.set_npcidx(kMonster);
    p.set_x(5);
    p.set_borneff("born01");
    FromPeer(kMate, {Ev(BattleSync::BS_SPAWN_NPC, p)});
    ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(43) != nullptr; }));
    const auto* spawned = dynamic_cast<const NPC*>(b->GetNPCBySerial(43)->mOwner);
    ASSERT_TRUE(spawned && spawned->mSceneNPCConf);
    EXPECT_EQ(spawned->mSceneNPCConf->borneff(), "born01") << "the host's spawn-in name";
  }
  FromPeer(kMate, {Ev(BattleSync::BS_START, BattleSync::Ready{})});
  EXPECT_EQ(b->mState, Battle::State::run);

  SyncMate();
  ASSERT_NE(client().mPlayerManager->GetPlayer(kMate), nullptr);
  const auto team = [&](int64_t master, std::vector<int64_t> members) {
    Msg::OperTeam::Res res;
    res.set_oper(Def::EVENT_TEAM_SYNC);
    Def::Team* t = res.add_team();
    t->set_id(77);
    t->set_type(50);
    t->mutable_master()->set_id(master);
    for (int64_t id : members) t->add_member()->set_id(id);
    Send("Msg.OperTeam.Res", res);
    Sync();
  };
  // A master not on this device: the host stays.
  team(kStranger, {kHero, kMate, kStranger});
  EXPECT_TRUE(Logged("select no host"));
  EXPECT_EQ(b->mSync->lHostID, kMate);
  EXPECT_NE(client().mPlayerManager->GetPlayer(kMate), nullptr);
  // The mate leaves and the hero is master now.
  team(kHero, {kHero});
  EXPECT_TRUE(Logged("Removing member:" + std::to_string(kMate)));
  EXPECT_EQ(client().mPlayerManager->GetPlayer(kMate), nullptr);
  EXPECT_TRUE(Logged("Recalc host:" + std::to_string(kHero)));
  EXPECT_EQ(b->mSync->lHostID, kHero);
  EXPECT_TRUE(b->mSync->IsSyncActive());
  EXPECT_EQ(npc->mSync->mSyncMode, SyncDef::SYNCM_ACTIVE) << "the NPCs are driven here now";

  ChangeScene(100, kDsid + 1);
  Frames(100);
  EXPECT_FALSE(client().mBSNetwork->IsConnected());
  EXPECT_LE(relay.Convs().size(), 1u) << "the fight's release closed the link for good";
}

// A team fight after a team fight: the new one opens the link before the old one is released,
// and that release leaves the new link alone.
TEST_F(BattleSyncLoopbackTest, ATeamFightAfterATeamFightKeepsTheNewFightsLink) {
  ASSERT_NE(EnterTeamFight(119, "Battle_PVETeam", kMate), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") == 1; }));
  ChangeScene(119, 770002);
  ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") == 2; }));
  Frames(20);
  EXPECT_TRUE(client().mBSNetwork->IsConnected());
  EXPECT_EQ(client().mBSNetwork->mStartParam().scene, 770002);
}

// An NPC taken into the synchronised fight clears the wait overlay; a team answer without a
// team changes nothing.
TEST_F(BattleSyncLoopbackTest, AnNPCClearsTheWaitOverlayAndAnEmptyTeamAnswerChangesNothing) {
  Battle* b = EnterTeamFight(119, "Battle_PVETeam", kMate);
  ASSERT_NE(b, nullptr);
  DeliverNPCTables();
  SyncMate();
  engine::GameObject* wait = eng->CreateGameObject("UIWaitBlock");
  UIWaitBlock::goUI = wait;
  AnnounceNPC(kMate, 41, kMonster, 7, 3);
  ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(41) && b->GetNPCBySerial(41)->mSync; }));
  EXPECT_FALSE(wait->activeInHierarchy());

  UIWaitBlock::goUI = {};

  Msg::OperTeam::Res none;
  none.set_oper(Def::EVENT_TEAM_SYNC);
  Send("Msg.OperTeam.Res", none);
  Sync();
  Frames(2);
  EXPECT_EQ(b->mSync->lHostID, kMate);
  EXPECT_NE(client().mPlayerManager->GetPlayer(kMate), nullptr);
  EXPECT_FALSE(Logged("Removing member:"));
}

// ---- the break-through boss fight ----

TEST_F(BattleSyncLoopbackTest, TheBreakThroughFightTimesSixHundredSecondsAndReportsTheDamageToItsBoss) {
  Battle* b = EnterTeamFight(120, "Battle_PVEBreakThrough", kMate);
  ASSERT_NE(b, nullptr);
  auto* bt = Battle_PVEBreakThrough::Cur();
  ASSERT_NE(bt, nullptr);
  DeliverNPCTables();
  EXPECT_EQ(b->mSync->lHostID, kMate);
  UIBattle* ui = b->mUIBattle.Get();
  ASSERT_NE(ui, nullptr);
  EXPECT_FLOAT_EQ(ui->BreakThroughSecondsLeft(), 600);
  FromPeer(kMate, {Ev(BattleSync::BS_START, BattleSync::Ready{})});
  ASSERT_EQ(b->mState, Battle::State::run);
  EXPECT_TRUE(Logged("UIBattle.ShowUIBreakThroughSceneEndTime 600"));
  // The count-down runs on the frame clock, which may take a long first step here.
  Frames(50);
  EXPECT_LT(ui->BreakThroughSecondsLeft(), 600);
  EXPECT_GT(ui->BreakThroughSecondsLeft(), 590);

  // No living boss yet: a fail reports no damage instead of reading a boss that is not there.
  LevelEnds();
  bt->TriggerLevelFail(nullptr);
  EXPECT_EQ(LevelEnds(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_FALSE(bt->isKillBoss);

  AnnounceNPC(kMate, 51, kBoss, 4, 0);
  ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(51) && b->GetNPCBySerial(51)->bStarted; }));
  PlayerMain* boss = b->GetNPCBySerial(51);
  EXPECT_EQ(bt->curBoss(), boss);
  EXPECT_EQ(boss->mSync->mSyncMode, SyncDef::SYNCM_REMOTE);
  Frames(2);
  const float mx = boss->mPlayerAttr->GetMaxHp();
  ASSERT_GT(mx, 1000);
  EXPECT_FLOAT_EQ(bt->maxBossHp, mx);
  boss->mPlayerAttr->SetHP(mx - 1000);
  bt->TriggerLevelFail(nullptr);
  EXPECT_EQ(LevelEnds(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1000}}));

  // A pass reports the largest boss HP seen, saturated when it does not fit.
  bt->maxBossHp = 1e12f;
  const float left = ui->BreakThroughSecondsLeft();
  bt->TriggerLevelPass(nullptr);
  EXPECT_EQ(LevelEnds(), (std::vector<std::pair<int32_t, int32_t>>{{3, std::numeric_limits<int32_t>::max()}}));
  EXPECT_TRUE(bt->isKillBoss);
  Frames(20);
  EXPECT_FLOAT_EQ(ui->BreakThroughSecondsLeft(), left) << "the timer stops where it stands";
}

// An award mail seen as added and then as updated is collected once; counts of 0 are dropped.
TEST_F(BattleSyncLoopbackTest, TheBreakThroughFightCollectsEachAwardMailOnce) {
  ASSERT_NE(EnterTeamFight(120, "Battle_PVEBreakThrough", kMate), nullptr);
  Config::ItemBase items;
  for (int idx : {310001, 310002, 310003, 310004, 310005}) itemtest::BaseRow(items, idx, "Award", 2, 0, 99);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &items}}));
  Sync();
  Msg::GetMails::Res res;
  Def::Mail* m = res.add_mail();
  m->set_id(9001);
  m->set_type(Battle_PVEBreakThrough::MAIL_PVE_BOSS_DAMAGE_AWARD);
  for (auto [idx, num] : {std::pair{310001, 2}, std::pair{310002, 1}}) {
    auto* e = m->mutable_detail()->add_item();
    e->set_idx(idx);
    e->set_num(num);
  }
  m->set_item_idx_a(310003);
  m->set_item_stack_a(4);
  m->set_item_idx_b(310004);
  m->set_item_stack_b(0);
  Def::Mail* other = res.add_mail();
  other->set_id(9002);
  other->set_type(1);
  other->set_item_idx_a(310005);
  other->set_item_stack_a(1);
  Send("Msg.GetMails.Res", res);
  Sync();
  const ItemContainer& gain = Battle_PVEBreakThrough::lstItemGain;
  EXPECT_EQ(gain.Count(), 3);
  EXPECT_EQ(gain.GetItemNum(310001), 2);
  EXPECT_EQ(gain.GetItemNum(310003), 4);
  EXPECT_EQ(gain.GetItemNum(310004), 0);
  res.mutable_mail(0)->set_status(1);
  Send("Msg.GetMails.Res", res);
  Sync();
  EXPECT_EQ(gain.Count(), 3);
  EXPECT_EQ(gain.GetItemNum(310001), 2) << "the update of the same mail adds nothing";
  EXPECT_EQ(gain.GetItemNum(310003), 4);
}

// The pass reports the largest maximum HP the first living boss had: with a weaker boss ahead
// of a stronger one, the stronger counts from the frame after the weaker fell.
TEST_F(BattleSyncLoopbackTest, TheBreakThroughFightCountsTheStrongerBossOnceTheFirstFalls) {
  Battle* b = EnterTeamFight(120, "Battle_PVEBreakThrough", kMate);
  ASSERT_NE(b, nullptr);
  auto* bt = Battle_PVEBreakThrough::Cur();
  ASSERT_NE(bt, nullptr);
  DeliverNPCTables();
  AnnounceNPC(kMate, 51, kBoss, 4, 0);
  AnnounceNPC(kMate, 52, kBoss, 6, 0);
  ASSERT_TRUE(PumpUntil([&] {
    return b->GetNPCBySerial(51) && b->GetNPCBySerial(51)->bStarted && b->GetNPCBySerial(52) &&
           b->GetNPCBySerial(52)->bStarted;
  }));
  PlayerMain* weak = b->GetNPCBySerial(51);
  PlayerMain* strong = b->GetNPCBySerial(52);
  weak->mPlayerAttr->OverrideBattleAttr(5, 1000, 10, 0, 0, 0, 0);
  strong->mPlayerAttr->OverrideBattleAttr(5, 5000, 10, 0, 0, 0, 0);
  bt->maxBossHp = 0;  // the table's HP counted before the override
  Frames(2);
  EXPECT_EQ(bt->curBoss(), strong) << "the last boss built";
  EXPECT_FLOAT_EQ(bt->maxBossHp, 1000);
  weak->mPlayerAttr->SetHP(0);
  Frames(2);
  EXPECT_FLOAT_EQ(bt->maxBossHp, 5000);
  LevelEnds();
  bt->TriggerLevelPass(nullptr);
  EXPECT_EQ(LevelEnds(), (std::vector<std::pair<int32_t, int32_t>>{{3, 5000}}));
}

// ---- skills ----

// A skill of the first attack chain, with no act and no cost.
std::shared_ptr<SkillItem> AttackSkill(int idx) {
  Def::Item rec;
  rec.set_id(idx);
  rec.set_idx(idx);
  rec.set_field(6301);
  rec.set_lvl(1);
  rec.set_stack(1);
  auto pro = std::make_shared<Config::ItemBase::Item>();
  pro->set_idx(idx);
  pro->set_subclass(130);
  auto sk = std::make_shared<SkillItem>(rec, pro);
  sk->skdetail = std::make_shared<Config::AbilityDetail::Item>();
  return sk;
}

// A skill pressed on the own character goes out once, with where and how it faces; the mate's
// skill start replayed from its device starts the skill here and sends nothing back.
TEST_F(BattleSyncLoopbackTest, AStartedSkillGoesOutOnceFromTheDrivingDeviceOnly) {
  Battle* b = EnterTeamFight(119, "Battle_PVETeam", kMate);
  ASSERT_NE(b, nullptr);
  SyncMate();
  ASSERT_TRUE(PumpUntil([&] {
    Player* m = client().mPlayerManager->GetPlayer(kMate);
    return m && m->PlayerComponent() && m->PlayerComponent()->mSync;
  }));
  PlayerMain* mate = client().mPlayerManager->GetPlayer(kMate)->PlayerComponent();
  ASSERT_EQ(mate->mSync->mSyncMode, SyncDef::SYNCM_REMOTE);
  ASSERT_EQ(Hero()->mSync->mSyncMode, SyncDef::SYNCM_ACTIVE);
  constexpr int kSkill = 6301001;
  for (PlayerMain* pl : {Hero(), mate}) {
    pl->mOwner->mSkills->AddUpdate(AttackSkill(kSkill), false);
    pl->mBattleSkills->InitForBattle();
    ASSERT_NE(pl->mBattleSkills->GetSkill(kSkill), nullptr);
  }
  // The skill events queued this frame and those already sent, as the relay read them.
  const auto skills = [&] {
    std::vector<BattleSync::Skill> out;
    const auto take = [&](const auto& events) {
      for (const auto& e : events)
        if (BattleSync::Skill s; e.ev() == BattleSync::BS_SKILL && s.ParseFromString(e.buf())) out.push_back(s);
    };
    for (const Msg::BS::Req& r : Sent()) take(r.content());
    take(b->mSync->lstPack);
    return out;
  };

  Hero()->SetPos(3, 0, 1.5f);
  Hero()->SetFace(-1);
  ASSERT_TRUE(skills().empty());
  Hero()->mBattleSkills->InvokeSkillInputNoCheck(Hero()->mBattleSkills->GetChainByIndex(0));
  ASSERT_EQ(Hero()->mBattleSkills->GetLastSkill()->src.idx(), kSkill);
  std::vector<BattleSync::Skill> sent = skills();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].player(), kHero);
  EXPECT_EQ(sent[0].skill(), kSkill);
  EXPECT_EQ(sent[0].face(), Hero()->GetFace());
  EXPECT_FLOAT_EQ(sent[0].x(), Hero()->GetPos().x);
  EXPECT_FLOAT_EQ(sent[0].y(), Hero()->GetPos().y);
  EXPECT_FLOAT_EQ(sent[0].z(), Hero()->GetPos().z);
  ASSERT_TRUE(PumpUntil([&] { return Sends(Sent(), BattleSync::BS_SKILL); })) << "it reaches the relay";
  Frames(3);
  EXPECT_EQ(skills().size(), 1u) << "once";

  BattleSync::Skill theirs;
  theirs.set_player(kMate);
  theirs.set_skill(kSkill);
  theirs.set_face(-1);
  theirs.set_x(4);
  theirs.set_z(1);
  FromPeer(kMate, {Ev(BattleSync::BS_SKILL, theirs)});
  ASSERT_NE(mate->mBattleSkills->GetLastSkill(), nullptr) << "the mate's skill started here";
  EXPECT_EQ(mate->mBattleSkills->GetLastSkill()->src.idx(), kSkill);
  Frames(3);
  sent = skills();
  ASSERT_EQ(sent.size(), 1u) << "a replayed start is not sent back";
  EXPECT_EQ(sent[0].player(), kHero);
}

// ---- the fight scripts' reach ----

// A fight script hands the host's announcements to the fight as tables of the events' fields,
// as the battle link would; a table that does not fit is dropped. The rank lists it reads are
// the ones the server sent.
TEST_F(BattleSyncLoopbackTest, FightScriptsHandTheHostsAnnouncementsToTheFightAndReadTheRankLists) {
  Battle* b = EnterTeamFight(119, "Battle_PVETeam", kMate);
  ASSERT_NE(b, nullptr);
  DeliverNPCTables();
  SyncMate();
  ASSERT_TRUE(PumpUntil([&] {
    Player* m = client().mPlayerManager->GetPlayer(kMate);
    return m && m->PlayerComponent() && m->PlayerComponent()->mSync;
  }));
  PlayerMain* mate = client().mPlayerManager->GetPlayer(kMate)->PlayerComponent();
  const auto lua = [](const std::string& chunk) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(chunk, &v)) << chunk;
    return v;
  };
  lua("Battle.GetCur():RecvSpawnNPC({ id = 41, npcidx = " + std::to_string(kMonster) +
      ", x = 7, z = 3, level = 5, group_id = 1 })");
  ASSERT_TRUE(PumpUntil([&] { return b->GetNPCBySerial(41) != nullptr; }));
  EXPECT_NEAR(b->GetNPCBySerial(41)->GetPos().x, 7, 1e-4);
  EXPECT_NEAR(b->GetNPCBySerial(41)->GetPos().z, 3, 1e-4);
  // A field of the wrong kind: the whole announcement is dropped, the script goes on.
  EXPECT_EQ(lua("Battle.GetCur():RecvSpawnNPC({ id = 'forty-two', npcidx = " + std::to_string(kMonster) +
                "}) return 1").ToInt64(0), 1);
  Frames(2);
  EXPECT_EQ(b->GetNPCBySerial(42), nullptr);
  EXPECT_TRUE(Logged("Battle.RecvSpawnNPC: "));

  lua("Battle.GetCur():RecvSyncAttr({ player = " + std::to_string(kMate) + ", hp = 120, hpmax = 400, atk = 30 })");
  EXPECT_FLOAT_EQ(mate->mPlayerAttr->GetHP(), 120);
  EXPECT_FLOAT_EQ(mate->mPlayerAttr->GetMaxHp(), 400);
  const float heroHp = Hero()->mPlayerAttr->GetHP();
  lua("Battle.GetCur():RecvSyncAttr({ player = " + std::to_string(kHero) + ", hp = 1, hpmax = 1 })");
  EXPECT_FLOAT_EQ(Hero()->mPlayerAttr->GetHP(), heroHp) << "the own character is driven here";

  EXPECT_TRUE(lua("return Battle.GetCur().mFrameSync == nil").ToBool()) << "only the lockstep fight has a clock";

  EXPECT_TRUE(lua("return Battle.GetCur().RankListMgr:GetMyRank(1) == nil").ToBool());
  Msg::GetRanks::Res own;
  own.set_type(8192);
  Def::Rank* mine = own.add_rank();
  mine->set_type(1);
  mine->set_cur_rank(17);
  Send("Msg.GetRanks.Res", own);
  Sync();
  EXPECT_EQ(lua("return Battle.GetCur().RankListMgr:GetMyRank(1).cur_rank").ToInt64(0), 17);
  EXPECT_TRUE(lua("return Battle.GetCur().RankListMgr:GetRankListByType(5) == nil").ToBool());
}

}  // namespace
}  // namespace clienttest
