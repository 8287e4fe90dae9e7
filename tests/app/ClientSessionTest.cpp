// A scripted session against the test game server: the login sequence up to the main role,
// then scene changes over every kind of scene, role sync, counters and logouts.
#include <lzf.h>

#include "ClientFixture.h"
#include "RequestsOf.h"
#include "Msg/OperGuild.pb.h"
#include "Cfg/ResCode.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetCurrentRole.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/LoadUser.pb.h"
#include "Msg/Logout.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetServer.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "features/social/GuildManager.h"

namespace clienttest {
namespace {

std::string Lzf(const std::string& in) {
  std::string out(in.size() * 2 + 64, '\0');
  const unsigned n = lzf_compress(in.data(), unsigned(in.size()), out.data(), unsigned(out.size()));
  out.resize(n);
  return out;
}

std::string LuaText(const char* expr) {
  lua::LuaValue v;
  ScriptMgr::Instance().ScriptDoString(std::string("return ") + expr, &v);
  return v.ToString();
}

class SessionTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The login script's two entry points, recording what reached them.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "tags = {} "
        "Login = { LogRemote = function(t, c) tags[#tags + 1] = c and (t .. '=' .. c) or t end } "
        "Game = Game or {} Game.RequestConfig = function() tags[#tags + 1] = 'RequestConfig' end"));
  }
  void EnterHeroScene(int32_t sceneId, int64_t dsid) {
    ChangeScene(sceneId, dsid);
    ASSERT_NE(client().curGameMode(), nullptr);
  }
};

// A login sent once the role has been in town since the last login waits on nothing more.
TEST_F(SessionTest, ALoginAfterTheTownWasEnteredShowsNoLoginWait) {
  Lobby::bFirstEnterLobby = false;
  ConnectToGate();
  EXPECT_FALSE(Logged("wait: 登录中..."));
  EXPECT_EQ(WaitText(), "T1049");
}

TEST_F(SessionTest, LoginSequenceUpToTheMainRole) {
  // Login in clear, as the first frame of the connection.
  const ClientFrame first = ConnectToGate();
  EXPECT_TRUE(Logged("wait: T1049")) << "while connecting";
  EXPECT_EQ(WaitText(), "登录中...") << "the role has not entered a town since this login";
  EXPECT_EQ(first.name, "Msg.Login.Req");
  EXPECT_FALSE(first.enciphered);
  Msg::Login::Req login;
  ASSERT_TRUE(login.ParseFromString(first.body));
  EXPECT_EQ(login.user(), "account-1");
  EXPECT_EQ(login.json(), "{\"sdk\":\"test\"}");
  EXPECT_EQ(login.device(), "device-7");
  EXPECT_EQ(login.device_type(), "model-x");

  // Token, login answer, user record.
  server.SendToken(0x5EED);
  Msg::Login::Res ok;
  ok.set_user("user-1");
  ok.set_token(kLoginToken);
  Send("Msg.Login.Res", ok);
  Msg::LoadUser::Res user;
  user.mutable_user()->set_user("user-1");
  user.mutable_user()->set_token("USER-RECORD-TOKEN-77");
  user.mutable_user()->set_createtime(1234);
  Send("Msg.LoadUser.Res", user);
  EXPECT_TRUE(Sync().empty());
  EXPECT_TRUE(net().HasCipher());
  EXPECT_EQ(client().mLoginMgr->sLoginName, "user-1");
  EXPECT_EQ(client().mLoginMgr->sUserName, "user-1");
  EXPECT_EQ(recon().sLoginUser, "user-1");
  EXPECT_EQ(recon().sLoginToken, kLoginToken);
  ASSERT_TRUE(client().mUser.has_value());
  EXPECT_EQ(client().mUser->createtime(), 1234);

  // Server list: the first entry is entered, enciphered from now on.
  Msg::GetServers::Res servers;
  servers.add_app()->set_idx(7);
  servers.mutable_app(0)->set_name("Seven");
  servers.add_app()->set_idx(9);
  Send("Msg.GetServers.Res", servers);
  auto sent = Sync();
  ASSERT_EQ(Names(sent), std::vector<std::string>{"Msg.SetServer.Req"});
  EXPECT_TRUE(sent[0].enciphered);
  Msg::SetServer::Req enter;
  ASSERT_TRUE(enter.ParseFromString(sent[0].body));
  EXPECT_EQ(enter.server(), 7);
  ASSERT_TRUE(client().mLoginMgr->mCurGameServer.has_value());
  EXPECT_EQ(client().mLoginMgr->mCurGameServer->name(), "Seven");
  EXPECT_EQ(GameServerMgr::Instance().lstServers.size(), 2u);
  EXPECT_EQ(WaitText(), "T780");  // shown (it may have hidden itself since: virtual time runs fast here)

  // Server entry answered; the configuration list starts the request walk.
  Send("Msg.SetServer.Res", Msg::SetServer::Res());
  Msg::GetConfig::Res list;
  list.set_list(true);
  list.add_data()->set_type(999);
  list.mutable_data(0)->set_md5("rc-v1");
  Send("Msg.GetConfig.Res", list);
  EXPECT_TRUE(Sync().empty());
  EXPECT_FALSE(WaitShown());
  Frames(int(ServerConfigMgr::LOGIN_LIST.size()) + 2);
  sent = Sync();
  ASSERT_EQ(Names(sent), std::vector<std::string>{"Msg.GetConfig.Req"});
  Msg::GetConfig::Req ask;
  ASSERT_TRUE(ask.ParseFromString(sent[0].body));
  EXPECT_EQ(ask.type(), 999);
  EXPECT_EQ(ask.md5(), "");

  // The first delivery is LZF: it is decoded by its serialize_type, applied, cached, and
  // only then is its version recorded.
  Config::ResCode codes;
  auto* row = codes.add_item();
  row->set_code(10599999);
  row->set_info("configured text");
  const std::string raw = codes.SerializeAsString();
  Msg::GetConfig::Res delivery;
  auto* rec = delivery.add_data();
  rec->set_type(999);
  rec->set_cfg(Lzf(raw));
  rec->set_md5("rc-v1");
  rec->set_len(int32_t(raw.size()));
  rec->set_serialize_type(1);
  Send("Msg.GetConfig.Res", delivery);
  Sync();
  EXPECT_EQ(ResCodeConf::Instance().GetMsg(10599999), "configured text");
  EXPECT_EQ(ServerConfigMgr::mapMD5[999], "rc-v1");
  EXPECT_TRUE(ServerConfigMgr::ReadConfigFromFile(999).has_value());

  // Candidates, then the role selection's choice and the current role.
  Msg::GetCandidates::Res cands;
  cands.add_candidate()->set_id(kHero);
  cands.add_candidate()->set_id(43);
  cands.set_last(43);
  Send("Msg.GetCandidates.Res", cands);
  Sync();
  ASSERT_EQ(client().mLoginMgr->lstRoles.size(), 2u);
  EXPECT_EQ(client().mLoginMgr->lLastRoleID, 43);
  ASSERT_EQ(view->candidates.size(), 1u);
  view->SelectRole(kHero);
  auto choice = NextRequest();
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->name, "Msg.SetCurrentRole.Req");
  Msg::SetCurrentRole::Res cur;
  cur.set_id(kHero);
  cur.mutable_role()->set_id(kHero);
  cur.mutable_role()->set_name("Hero");
  Send("Msg.SetCurrentRole.Res", cur);
  Sync();
  ASSERT_NE(me(), nullptr);
  EXPECT_EQ(me()->i64ID(), kHero);
  EXPECT_EQ(recon().lLoginRole, kHero);
  EXPECT_EQ(LuaText("table.concat(tags, ',')"), "LoginOK,RequestConfig,LoginSetCurrentRoleOK");

  // Neither the relogin token nor the user record's token reaches the log.
  for (const auto& l : console.lines) {
    EXPECT_EQ(l.text.find(kLoginToken), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("USER-RECORD-TOKEN-77"), std::string::npos) << l.text;
  }
}

TEST_F(SessionTest, SceneChangesBuildTheModeOfEveryKindOfScene) {
  LoginAsHero();
  int64_t instance = 1;
  for (const SceneKind& k : SceneKinds()) {
    SCOPED_TRACE(k.idx);
    GameMode* before = client().curGameMode();
    const std::string beforeName = ModeName();
    // The boss drop names the scene, so that the drop manager shows whose reply it got.
    Msg::ChangeScene::Res reply;
    reply.set_role_id(kHero);
    reply.set_scene_id(k.idx);
    reply.set_dsid((instance << 32) + k.idx);
    reply.mutable_drop_b()->add_item()->set_idx(k.idx);
    Send("Msg.ChangeScene.Res", reply);
    const auto sent = Sync();
    ++instance;
    if (*k.mode == '\0') {
      EXPECT_EQ(client().curGameMode(), before);
      EXPECT_EQ(ModeName(), beforeName);
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_NE(client().curGameMode(), nullptr);
    EXPECT_NE(client().curGameMode(), before);
    EXPECT_EQ(ModeName(), k.mode);
    EXPECT_EQ(client().curGameMode()->SceneIdx(), k.idx);
    EXPECT_EQ(Names(sent), std::vector<std::string>{"Msg.GetCurrentRole.Req"});
    // The fight family of PVE and bounty scenes got the reply's drops.
    if (k.type == 1 || k.type == 3) {
      auto* pve = dynamic_cast<Battle_PVE*>(client().curGameMode());
      ASSERT_NE(pve, nullptr);
      ASSERT_TRUE(pve->mItemDropMgr.mBossDrops.has_value());
      ASSERT_EQ(pve->mItemDropMgr.mBossDrops->item_size(), 1);
      EXPECT_EQ(pve->mItemDropMgr.mBossDrops->item(0).idx(), k.idx);
    }
  }
}

TEST_F(SessionTest, SceneChangeSwitchOrderSeedAndSkips) {
  LoginAsHero();
  EnterHeroScene(100, (int64_t{1} << 32) + 5);
  GameMode* town = client().curGameMode();
  EXPECT_EQ(town->mRandCache.nSeed, 5);
  EXPECT_EQ(town->mRandCache.nCurIndex, 0);

  // The same instance again, another role's move and a departure of the main role: nothing.
  console.lines.clear();
  EXPECT_TRUE(ChangeScene(100, (int64_t{1} << 32) + 5).empty());
  EXPECT_TRUE(Logged("ChangeScene dsid = old, skipping"));
  EXPECT_TRUE(ChangeScene(122, 77, /*roleId=*/99).empty());
  EXPECT_TRUE(ChangeScene(122, 78, kHero, /*oper=*/300004).empty());
  EXPECT_EQ(client().curGameMode(), town);

  // Town to fight: the fight is built before the town exits and is released; the town is
  // recorded as the last one; the seed is the low 32 bits taken as signed.
  console.lines.clear();
  EXPECT_EQ(Names(ChangeScene(122, 0x7FFFFFFFFFFFFFFF)), std::vector<std::string>{"Msg.GetCurrentRole.Req"});
  EXPECT_EQ(ModeName(), "Battle_PVE");
  EXPECT_EQ(client().curGameMode()->mRandCache.nSeed, -1);
  const int created = LineOf("GameMode Created: scene=122");
  const int exited = LineOf("Lobby.OnModeExit scene=100");
  const int released = LineOf("Lobby.Release scene=100");
  ASSERT_GE(created, 0);
  EXPECT_LT(created, exited);
  EXPECT_LT(exited, released);
  EXPECT_EQ(me()->m_lastLobbyScene, 100);

  // Fight to domination lobby to fight: neither is recorded as a town.
  ChangeScene(104, 9);
  ChangeScene(130, 10);
  EXPECT_EQ(ModeName(), "Battle_Arena");
  EXPECT_EQ(me()->m_lastLobbyScene, 100);

  // A dsid of 0 always changes the mode, even to the same scene.
  GameMode* arena = client().curGameMode();
  ChangeScene(130, 0);
  EXPECT_NE(client().curGameMode(), arena);
  ChangeScene(130, 0);
  EXPECT_EQ(ModeName(), "Battle_Arena");
}

TEST_F(SessionTest, ASceneWithoutModeLeavesTheCurrentModeUntouched) {
  LoginAsHero();
  EnterHeroScene(100, 0x500000007);
  GameMode* town = client().curGameMode();
  // Another player in the town, and draws from the table.
  Msg::SyncRoles::Res roles;
  roles.add_role()->set_id(501);
  Send("Msg.SyncRoles.Res", roles);
  Sync();
  ASSERT_NE(client().mPlayerManager->GetPlayer(501), nullptr);
  town->mRandCache.value();
  town->mRandCache.value();
  const size_t listeners = PlayerBuildNotifier::Instance().lstListener().size();
  console.lines.clear();

  for (int32_t scene : {138, 150, 151}) {
    SCOPED_TRACE(scene);
    EXPECT_TRUE(ChangeScene(scene, 0x600000000 + scene).empty());  // no current-role request
    EXPECT_EQ(client().curGameMode(), town);
    EXPECT_EQ(town->mRandCache.nSeed, 7);
    EXPECT_EQ(town->mRandCache.nCurIndex, 2);
    EXPECT_NE(client().mPlayerManager->GetPlayer(501), nullptr);
    EXPECT_EQ(PlayerBuildNotifier::Instance().lstListener().size(), listeners);
  }
  EXPECT_FALSE(Logged("Lobby.OnModeExit"));
  EXPECT_FALSE(town->GetScene()->bExited);

  // A scene without a row: text 1047 and the id, nothing else.
  EXPECT_TRUE(ChangeScene(4242, 99).empty());
  EXPECT_EQ(client().curGameMode(), town);
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().sMsg, "T10474242");
  EXPECT_TRUE(Logged("notice: T10474242")) << "headless, the log is the screen";
}

TEST_F(SessionTest, RoleSyncCountersAttributesAndLogouts) {
  LoginAsHero();
  EnterHeroScene(100, 1);
  GameMode* town = client().curGameMode();
  PlayerManager& players = *client().mPlayerManager;

  // Known roles are updated, others spawned into the mode at the origin.
  Msg::SyncRoles::Res roles;
  auto* hero = roles.add_role();
  hero->set_id(kHero);
  hero->set_lvl(30);
  auto* other = roles.add_role();
  other->set_id(501);
  other->set_name("Other");
  Send("Msg.SyncRoles.Res", roles);
  Sync();
  EXPECT_EQ(me()->mRoleInfo.lvl(), 30);
  Player* p = players.GetPlayer(501);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mParentMode, town);
  EXPECT_TRUE(p->mRoleInfo.has_pos());

  // Counters reach their role; those of roles not spawned are dropped.
  Msg::GetCounters::Res counters;
  for (auto [role, type, num] : {std::tuple{kHero, 10, 1}, {int64_t{501}, 11, 2}, {int64_t{999}, 12, 3}}) {
    auto* c = counters.add_counter();
    c->set_role(role);
    c->set_type(type);
    c->set_num(num);
  }
  Send("Msg.GetCounters.Res", counters);
  Sync();
  EXPECT_EQ(me()->GetCounterNum(10, 0), 1);
  EXPECT_EQ(p->GetCounterNum(11, 0), 2);
  EXPECT_EQ(p->GetCounterNum(12, -1), -1);

  // Joining a guild (guild line from 0 to a value) asks for the guild once.
  std::vector<Msg::OperGuild::Req> asked;
  for (int num : {3, 4}) {
    Msg::SetCounter::Res set;
    set.mutable_counter()->set_role(kHero);
    set.mutable_counter()->set_type(2030);
    set.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", set);
    for (const auto& req : RequestsOf<Msg::OperGuild::Req>(Sync(), "Msg.OperGuild.Req")) asked.push_back(req);
  }
  ASSERT_EQ(asked.size(), 1u);
  // Only the operation is set: the golden bytes of the fetch.
  EXPECT_EQ(asked[0].SerializeAsString(), std::string("\x10\xE8\xA0\x06", 4));
  EXPECT_EQ(me()->GetCounterNum(2030, 0), 4);

  // Attributes of the main role.
  Msg::UpdateAttrs::Res attrs;
  attrs.set_combat(777);
  attrs.mutable_attr()->set_hp(1000);
  attrs.add_attr_solo()->set_hp(10);
  Send("Msg.UpdateAttrs.Res", attrs);
  attrs.set_code(1);
  attrs.set_combat(1);
  Send("Msg.UpdateAttrs.Res", attrs);  // a failure is ignored
  Sync();
  EXPECT_EQ(me()->mRoleInfo.combat(), 777);
  EXPECT_EQ(me()->mRoleInfo.attr().hp(), 1000);
  EXPECT_EQ(me()->mRoleInfo.attr_solo_size(), 1);

  // Another role leaving the scene or logging out is removed; the main role's logout keeps it.
  ChangeScene(100, 2, 501, 300004);
  EXPECT_EQ(players.GetPlayer(501), nullptr);
  Msg::Logout::Res logout;
  logout.set_role_id(kHero);
  Send("Msg.Logout.Res", logout);
  Sync();
  EXPECT_NE(me(), nullptr);

  // A failed role sync shows its notice.
  Msg::SyncRoles::Res failed;
  failed.set_code(10599998);
  Send("Msg.SyncRoles.Res", failed);
  Sync();
  EXPECT_EQ(Notices().back().sMsg, "T1072:10599998");
}

}  // namespace
}  // namespace clienttest
