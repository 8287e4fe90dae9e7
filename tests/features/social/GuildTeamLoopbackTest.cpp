// Guilds and teams in the running client against the test game server: guild answers by
// operation, guild pushes merged into the current guild, the guild dungeon's window, the
// guild-war entry, the guild level table; team answers applied and the hub's team forms,
// invitations accepted only through the notice, the leave on town entry, the advertisement,
// and the exact bytes of the requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "../../actor/CharacterSessionSupport.h"
#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "Msg/Chat.pb.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterGuild.pb.h"
#include "Cfg/GuildBase.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetGuilds.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperGuild.pb.h"
#include "Msg/OperTeam.pb.h"
#include "app/GameSystem.h"
#include "core/GameTime.h"
#include "combat/UstateConfig.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/social/GuildBaseConf.h"
#include "features/social/GuildManager.h"
#include "features/social/RulingBattleMatchMgr.h"
#include "features/social/TeamMgr.h"
#include "actor/act/PlayerActConfMgr.h"
#include "data/ConfigMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/GuildLobby.h"
#include "lobby/UIGuildLobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/AssetBundle.h"
#include "platform/lua/LuaState.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"
#include "ui/UIForm.h"

namespace clienttest {
namespace {

// These ids equal the client's own nLobbySceneId (991000) and nGuildSceneId (991002), which the
// script test reads back, so they can't be renumbered freely. SetUp adds scene rows for them,
// since a scene change to them needs one.
constexpr int32_t kTown = 991000;
constexpr int32_t kHall = 991002;
// This has to match the "layer": 5 of the UICamera in the town scene below; SetUp gives that layer
// its name.
constexpr int kGuiLayer = 5;

// The smallest scene a town can be built in: a ground, a scene root with a place for the player,
// and one camera each for world and interface. SetUp writes it as the scene "Lobby".
constexpr const char* kTownScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera"}]}
]})";

// The hub's references are resolved by child name, so "Forms" and "Modal" must stay the same in
// the fields and in the children. Team forms open under this hub, which is why tests that need a
// form go through EnterTown.
constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

// The name becomes the game object's name, and Cached finds an open form by exactly that name.
std::string Form(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "UIForm"}]})";
}

// The stamp matters for counters that mark a moment, such as 12200, whose stamp is the second the
// guild dungeon started. For plain amounts it stays 0.
Def::Counter Cnt(int32_t type, int32_t num, int32_t stamp = 0) {
  Def::Counter c;
  c.set_type(type);
  c.set_num(num);
  c.set_stamp(stamp);
  return c;
}

// Only the role's id and name are filled. The member's guild title is no field of its own but
// counter 2031 among the counters, so a test that depends on rights has to pass that one.
Def::Member Member(int64_t id, const std::string& name, std::initializer_list<Def::Counter> counters) {
  Def::Member m;
  m.mutable_role()->set_id(id);
  m.mutable_role()->set_name(name);
  for (const auto& c : counters) *m.add_counter() = c;
  return m;
}

Def::Guild Guild(int64_t id, const std::string& name = "g") {
  Def::Guild g;
  g.set_id(id);
  g.set_name(name);
  return g;
}

// With master 0 the master field stays unset rather than holding a zero id, so has_master() is
// false. The lookup and advertisement tests rely on that difference. The master is not added to
// the members by itself.
Def::Team Team(int64_t id, int32_t type, int32_t ssid, std::initializer_list<int64_t> members, int64_t master = 0) {
  Def::Team t;
  t.set_id(id);
  t.set_type(type);
  t.set_ssid(ssid);
  if (master) {
    t.mutable_master()->set_id(master);
    t.mutable_master()->set_name("Master" + std::to_string(master));
  }
  for (int64_t m : members) t.add_member()->set_id(m);
  return t;
}

// What the guild model's listeners heard, one line per call.
struct GuildHeard : GuildManager::Listener {
  explicit GuildHeard(GuildManager& g) : guild(g) {}
  void OnGuildUpdate(const Def::Guild* gl, int32_t oper) override {
    // A missing guild is written as "none", so an answer without a record reads "upd:none:102504"
    // and one with guild 9 reads "upd:9:102506".
    lines.push_back("upd:" + (gl ? std::to_string(gl->id()) : std::string("none")) + ":" + std::to_string(oper));
  }
  void OnGuildListRefresh(const std::vector<Def::Guild>& guilds) override {
    lines.push_back("list:" + std::to_string(guilds.size()));
  }
  // The guild is already gone when the first listener hears it.
  void OnGuildDel() override { lines.push_back(std::string("del:") + (guild.mCurGuild ? "kept" : "none")); }
  // Held by reference so that OnGuildDel can look at the manager at the very moment of the call.
  // The manager must therefore outlive this listener's registration.
  GuildManager& guild;
  std::vector<std::string> lines;
};

// Writes "oper:size" for each team update. A null list gives "none" and an empty one gives "0",
// which keeps "no list was ever applied" apart from "the role is in no team". Role records are
// just counted.
struct TeamHeard : TeamMgr::Listener {
  void OnTeamUpdate(const std::vector<Def::Team>* tm, int32_t oper) override {
    lines.push_back(std::to_string(oper) + ":" + (tm ? std::to_string(tm->size()) : std::string("none")));
  }
  void OnRoleDataOK() override { ++roles; }
  std::vector<std::string> lines;
  int roles = 0;
};

// One act with a single standing clip is enough for the hero to be built, and EnterTown waits for
// exactly that.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
</AnmType>)";

// Runs a real client against the test server for guild and team traffic. Tests push answers with
// the Send helpers, let the client work them off with Sync, and then check the models, the
// listeners and the frames Sync returned. TeamMgr and the config managers are process-wide, so
// SetUp and TearDown have to clear what a test left in them.
class GuildTeamLoopbackTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    // The character and act files go into the data directory before the client is set up, so that
    // they are in place when it starts reading.
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}});
    ClientTest::SetUp();
    // The act table is a singleton and may still hold groups from an earlier test; it is emptied
    // so that the shipped acts are the ones in use.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    // Each text is its own number with a "T" in front, so a notice shows which text was used as
    // its context: "T1084:10250403" is text 1084 with code 10250403. Text 745 is replaced right
    // after by a pattern with two places.
    for (int n : {745, 1083, 1084, 1305}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(745, "{0} invites you to {1}");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    Bundle("UILobby", {{"UILobby", kHub}});
    WriteGuildScenes(kHub);
    Bundle("UITeamMatch", {{"UITeamMatch", Form("UITeamMatch")}});
    Bundle("UIAthleticsMatch", {{"UIAthleticsMatch", Form("UIAthleticsMatch")}});
    // The rows are added to a copy, and the pointer is swapped when the copy is complete. Anyone
    // still holding the earlier table sees no change. In the rows below, sn is what tells the
    // forts apart: 1 for the main fort and 2 for the east fort.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto [idx, cate, sn, name] : {std::tuple{kTown, 93, 0, "Town"}, {kTown + 1, 93, 0, "Town 2"}, {kHall, 92, 0, "Hall"},
                                       {961005, 96, 1, "Main fort"}, {961006, 96, 2, "East fort"}}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_cate(cate);
      row->set_sn(sn);
      row->set_name(name);
    }
    // The scene of team stage 119 shows its name in the invitation.
    for (auto& row : *table->mutable_item())
      if (row.idx() == 119) row.set_name("Stage 119");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    // TeamMgr outlives the client of one test, so the team and the known roles of the previous
    // test would otherwise be taken for this one's.
    TeamMgr::Instance().mTeam.reset();
    TeamMgr::Instance().lstOthers.clear();
  }
  void TearDown() override {
    // The listeners are locals of the tests. A failed ASSERT leaves a test before its
    // RemoveListener, and the singleton would then keep a pointer to a dead object. The singletons
    // are cleared first and the client is taken down last.
    TeamMgr::Instance().RemoveAllListener();
    CounterConf::Instance().mCounterBase.reset();
    GuildBaseConf::Instance().SetConf(nullptr);
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    ClientTest::TearDown();
  }
  void Bundle(const std::string& name, std::map<std::string, std::string> templates) {
    h.WriteTemplateBundle(name, templates);
  }
  // Logged in as a hero whose character can be built.
  void LoginAsHero() {
    // The order counts: the class and hero data are delivered to a client that is already logged
    // in.
    LoginOnly();
    DeliverClassAndHero(3);
  }
  // Logged in as the hero, in the built town with its hub and the hero placed; the requests of the entry.
  std::vector<ClientFrame> EnterTown() {
    LoginAsHero();
    // The frames of the scene change and those sent while the town was being built are joined in
    // sending order, so a caller can check everything the entry asked for.
    auto sent = ChangeScene(kTown, 5001);
    // The hub may stand before the hero does, so both are waited for. Tests that open forms or act
    // as the hero need the two together.
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && Lobby::Cur()->bMainRoleBuiltAlready; }));
    Frames(3);
    for (auto& f : Sync()) sent.push_back(f);
    return sent;
  }
  // Looked up through the client on each call, because the client owns the guild manager. After
  // the client is released this must not be called, whereas teams() refers to a singleton that
  // stays.
  GuildManager& guild() { return *client().mGuildManager; }
  TeamMgr& teams() { return TeamMgr::Instance(); }
  // A null guild leaves the field unset, which is not the same as a guild with id 0. The answer is
  // only sent here: the caller has to Sync before looking at the result.
  void SendOperGuild(int32_t oper, const Def::Guild* g, int32_t code = 0) {
    Msg::OperGuild::Res res;
    res.set_code(code);
    res.set_oper(oper);
    if (g) *res.mutable_guild() = *g;
    Send("Msg.OperGuild.Res", res);
  }
  // The all flag decides how the client treats the guilds: true replaces the guild list, false
  // merges into the current guild. This too needs a Sync afterwards.
  void SendGuilds(bool all, std::vector<Def::Guild> guilds, int32_t oper = 102505) {
    Msg::GetGuilds::Res res;
    res.set_all(all);
    res.set_oper(oper);
    for (auto& g : guilds) *res.add_guild() = g;
    Send("Msg.GetGuilds.Res", res);
  }
  // Unlike the guild helpers, this one syncs by itself and returns what the client sent in reply.
  // A caller that ignores the result has thereby also discarded those frames for later checks.
  std::vector<ClientFrame> SendTeam(int32_t oper, std::vector<Def::Team> list, int64_t role = 0) {
    Msg::OperTeam::Res res;
    res.set_oper(oper);
    res.set_role(role);
    for (auto& t : list) *res.add_team() = t;
    Send("Msg.OperTeam.Res", res);
    return Sync();
  }
  // Keeps the sending order and repeats, so comparing with a one-element vector also proves that
  // the request went out just once.
  static std::vector<int32_t> GuildOpers(const std::vector<ClientFrame>& frames) {
    std::vector<int32_t> out;
    for (const auto& r : RequestsOf<Msg::OperGuild::Req>(frames, "Msg.OperGuild.Req")) out.push_back(r.oper());
    return out;
  }
  // One request may name several roles; they are flattened into a single list, and duplicates
  // across requests stay visible.
  static std::vector<int64_t> AskedRoles(const std::vector<ClientFrame>& frames) {
    std::vector<int64_t> out;
    for (const auto& r : RequestsOf<Msg::GetRoles::Req>(frames, "Msg.GetRoles.Req")) out.insert(out.end(), r.rid().begin(), r.rid().end());
    return out;
  }
  // Comparing the serialized form catches a field too many as well as a wrong value, since a set
  // field appears in the bytes.
  static std::vector<std::string> TeamBytes(const std::vector<ClientFrame>& frames) {
    std::vector<std::string> out;
    for (const auto& r : RequestsOf<Msg::OperTeam::Req>(frames, "Msg.OperTeam.Req")) out.push_back(r.SerializeAsString());
    return out;
  }
  // A form that exists but is hidden or still closing doesn't count; only the state show does.
  // Null means that no such form is open.
  UIForm* Cached(const char* name) {
    for (UIForm* f : eng->FindObjectsOfType<UIForm>())
      if (f->gameObject()->name() == name && f->eStatus() == UIForm::show) return f;
    return nullptr;
  }

  // The advertisements sent since the last look: world chat lines carrying a team list.
  std::vector<Msg::Chat::Req> Ads() { return RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req"); }
};

TEST_F(GuildTeamLoopbackTest, AGuildAnswerActsByItsOperationAndAFailureChangesNothing) {
  LoginAsHero();
  GuildHeard heard(guild());
  guild().AddListener(&heard);
  struct Case {
    const char* what;
    int32_t code, oper;
    int64_t answered;  // 0: no guild record
    int64_t after;     // the current guild's id afterwards, 0 for none
    std::vector<std::string> heard;
    std::vector<int32_t> asked;
  };
  // How the operation steers the answer, starting from guild 7: 102500 tells guild 9 but keeps 7,
  // 102506 tells 9 and keeps 9, 102512 and 102520 drop the guild. A code other than 0 overrules
  // all of this, as the last row shows with an operation that would otherwise have replaced the
  // guild.
  const std::vector<Case> cases = {
      {"a fetch without guild keeps the current one", 0, 102504, 0, 7, {"upd:none:102504"}, {}},
      {"a search result is told but not kept", 0, 102500, 9, 7, {"upd:9:102500"}, {}},
      {"an operation's guild replaces the current one", 0, 102506, 9, 9, {"upd:9:102506"}, {}},
      {"a quit forgets the guild before telling", 0, 102512, 0, 0, {"del:none"}, {}},
      {"a dissolution too", 0, 102520, 0, 0, {"del:none"}, {}},
      {"a refusal asks for the guild once and tells nobody", 0, 102510, 0, 7, {}, {102504}},
      {"a failure changes nothing", 10250403, 102506, 9, 7, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every round starts again from guild 7, so the rows don't depend on each other or on their
    // order. The heard lines are cleared after it, so that nothing from the setup is counted.
    guild().SetCurGuild(Guild(7));
    heard.lines.clear();
    // The overlay is put up by hand, because the answer arrives here without a request that would
    // have shown it.
    UIWaitBlock::ShowUI("waiting");
    // For answered 0 this guild is built but not passed on. It is a local so that the pointer
    // given to SendOperGuild stays valid during the call.
    const Def::Guild g = Guild(c.answered);
    SendOperGuild(c.oper, c.answered ? &g : nullptr, c.code);
    EXPECT_EQ(GuildOpers(Sync()), c.asked);
    Frames(2);  // the overlay hides in a routine
    EXPECT_FALSE(WaitShown()) << "hidden on success and on failure";
    EXPECT_EQ(guild().mCurGuild ? guild().mCurGuild->id() : 0, c.after);
    EXPECT_EQ(heard.lines, c.heard);
  }
  // The last row was the failing one, so the newest notice is its own: text 1084 as the context,
  // then the code.
  EXPECT_EQ(Notices().back().sMsg, "T1084:10250403");
  // The listener lives on this function's stack and has to be taken out before it goes.
  guild().RemoveListener(&heard);
}

TEST_F(GuildTeamLoopbackTest, APartialPushMergesIntoTheCurrentGuildAndAFullOneReplacesTheList) {
  LoginAsHero();
  GuildHeard heard(guild());
  guild().AddListener(&heard);

  // Without a current guild a partial push changes nothing.
  SendGuilds(false, {Guild(7, "New")});
  Sync();
  EXPECT_FALSE(guild().mCurGuild);
  EXPECT_TRUE(heard.lines.empty());

  // The held guild and the later push differ in every field that is checked, so each value read
  // afterwards shows which side it came from.
  Def::Guild held = Guild(7, "Old");
  held.set_sid(3);
  held.set_createtime(100);
  *held.add_counter() = Cnt(2033, 5);
  *held.add_applicant() = Member(60, "Applicant", {});
  *held.add_member() = Member(kHero, "Hero as joined", {Cnt(2031, 5), Cnt(12010, 1), Cnt(12011, 4)});
  *held.add_member() = Member(43, "Stays", {Cnt(2031, 5)});
  SendOperGuild(102504, &held);
  Sync();
  heard.lines.clear();

  // The push carries a line number, a creation time, a level, a master and a counter, but no
  // applicants. The first two must be ignored and the rest taken over.
  Def::Guild push = Guild(7, "New");
  push.set_sid(99);
  push.set_createtime(999);
  push.set_lvl(4);
  push.mutable_master()->set_id(43);
  *push.add_counter() = Cnt(2033, 9);
  *push.add_member() = Member(kHero, "Renamed", {Cnt(2031, 2), Cnt(12010, 3)});
  *push.add_member() = Member(44, "Newcomer", {});
  // Guild 8 comes first on purpose: the merge has to pick its entry by id and not by position.
  // Just one update is heard, for guild 7.
  SendGuilds(false, {Guild(8, "Other"), push});
  Sync();

  ASSERT_TRUE(guild().mCurGuild);
  const Def::Guild& g = *guild().mCurGuild;
  EXPECT_EQ(heard.lines, std::vector<std::string>{"upd:7:102505"});
  EXPECT_EQ(g.name(), "New");
  EXPECT_EQ(g.lvl(), 4);
  EXPECT_EQ(g.master().id(), 43);
  EXPECT_EQ(g.sid(), 3) << "the line is not taken over";
  EXPECT_EQ(g.createtime(), 100);
  // The held guild had one applicant and the push had none. Applicants are taken over as a whole
  // list, so none is left, whereas members are merged one by one.
  EXPECT_EQ(g.applicant_size(), 0);
  EXPECT_EQ(guild().GetCounterNum(2033, 0), 9);
  // Two held members and two pushed ones make three, because the hero is in both and is matched by
  // id. Member 43 is missing from the push and stays all the same.
  ASSERT_EQ(g.member_size(), 3);
  const Def::Member* me = guild().FindMemberByID(kHero);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->role().name(), "Hero as joined") << "the member's record stays";
  std::vector<std::pair<int32_t, int32_t>> counters;
  for (const auto& c : me->counter()) counters.emplace_back(c.type(), c.num());
  // The order shows how counters merge: a pushed type is removed and appended again. From 2031,
  // 12010, 12011 the push of 2031 and 12010 leaves 12011 with its old 4, followed by 2031 with 2
  // and 12010 with 3.
  EXPECT_EQ(counters, (std::vector<std::pair<int32_t, int32_t>>{{12011, 4}, {2031, 2}, {12010, 3}}));
  // The title is read from counter 2031 of the hero's own member record, so the merge has lowered
  // it from 5 to 2.
  EXPECT_EQ(guild().GetGuildTitle(), 2);
  EXPECT_NE(guild().FindMemberByID(43), nullptr);
  EXPECT_NE(guild().FindMemberByID(44), nullptr);
  EXPECT_TRUE(guild().lstGuild().empty()) << "a partial push never touches the list";

  // A full push replaces the list; an empty one keeps it and tells nobody.
  heard.lines.clear();
  SendGuilds(true, {Guild(20), Guild(21)});
  SendGuilds(true, {});
  Sync();
  EXPECT_EQ(heard.lines, std::vector<std::string>{"list:2"});
  ASSERT_EQ(guild().lstGuild().size(), 2u);
  // The argument's type selects the lookup: a 64-bit value is a guild id, a 32-bit one a guild
  // number. Hence the explicit types; a bare literal would silently choose the number.
  EXPECT_NE(guild().FindByID(int64_t{21}), nullptr);
  EXPECT_EQ(guild().FindByID(int32_t{21}), nullptr) << "21 is no guild's number";
  EXPECT_EQ(guild().mCurGuild->id(), 7);

  // A failed list answer is shown with its context and applies nothing.
  Msg::GetGuilds::Res failed;
  // The code is set together with the all flag, so the answer would count as a full push if the
  // code weren't looked at first. Its context is text 1083, where a failed operation uses 1084.
  failed.set_code(5);
  failed.set_all(true);
  Send("Msg.GetGuilds.Res", failed);
  Sync();
  EXPECT_EQ(guild().lstGuild().size(), 2u);
  EXPECT_EQ(Notices().back().sMsg, "T1083:5");
  guild().RemoveListener(&heard);
}

TEST_F(GuildTeamLoopbackTest, TheGuildScriptsHearTheGuildModelThroughTheNotifier) {
  LoginAsHero();
  // The handlers append to one global string, so both the calls and their order can be read back
  // at the end. An OPNotifier table that already exists is kept and just given these functions.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    heardGuild = ''
    OPNotifier = OPNotifier or {}
    function OPNotifier.OnGuildUpdate(g, oper) heardGuild = heardGuild .. 'upd:' .. (g and g.name or 'nil') .. ':' .. oper .. ';' end
    function OPNotifier.OnGuildListRefresh(list) heardGuild = heardGuild .. 'list:' .. #list.item .. ';' end
    function OPNotifier.OnGuildDel() heardGuild = heardGuild .. 'del;' end)"));
  const Def::Guild g = Guild(7, "Guild");
  SendOperGuild(102501, &g);
  SendOperGuild(102504, nullptr);
  SendGuilds(true, {Guild(20), Guild(21)});
  SendOperGuild(102512, nullptr);
  Sync();
  lua::LuaValue heard;
  ScriptMgr::Instance().ScriptDoString("return heardGuild", &heard);
  // The second answer carries no guild and reaches the script as nil, while the guild itself is
  // kept. The quit then gives "del;" and no further update.
  EXPECT_EQ(heard.ToString(), "upd:Guild:102501;upd:nil:102504;list:2;del;");
}

// Runs the prelude and the expression in one chunk, because the prelude's locals are gone when a
// chunk ends. The result is compared as text. A failing script is reported with its expression and
// the run goes on, so one bad row doesn't hide the others.
std::string Eval(const std::string& prelude, const std::string& expr) {
  lua::LuaValue v;
  EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(prelude + "return " + expr, &v)) << expr;
  return v.ToString();
}

// The guild screens are scripts: they read the model the server delivered and send its requests.
TEST_F(GuildTeamLoopbackTest, TheGuildScriptsReadTheModelAndSendItsRequests) {
  LoginAsHero();
  // The values the expectations below rest on: 12202 and 12203 add up to the dungeon's window of
  // 600 + 1800 = 2400 seconds, and 12041 and 12042 are the targets of the first two guild steps, 3
  // each.
  Config::CounterBase base;
  for (auto [idx, val] : {std::pair{12202, 600}, {12203, 1800}, {12041, 3}, {12042, 3}}) {
    auto* r = base.add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}}));
  for (auto [n, text] : {std::pair{391, "Life"}, {392, "Armour"}, {393, "Damage"}}) GameLang::SetText(n, text);
  // Four bonuses of which two names survive: HPMax appears twice and ends at 150, AC gives 30, and
  // Speed has no place in the result. The texts 391 and 392 supply the keys Life and Armour.
  auto state = std::make_shared<UstateConfig>();
  state->nID = 880001;
  for (auto [type, value] : {std::pair{"HPMax", 120.7f}, {"AC", 30.f}, {"Speed", 5.f}, {"HPMax", 150.f}}) {
    UstateLogicConf l;
    l.sType = type;
    l.fValueConst = value;
    state->arLogic.push_back(l);
  }
  // Put straight into the singleton's map, so it has to be erased again at the end of the test.
  UstateConfigMgr::Instance().mMapUstateConf[880001] = state;
  constexpr int32_t T = 2'000'000;
  Def::Guild g = Guild(7, "Seven");
  g.set_sid(31);
  // Counter 12041 stands exactly on its target of 3 and 12042 one below it, which covers both
  // sides of the comparison. Counter 12200 marks the dungeon as started at second T.
  for (const Def::Counter& c : {Cnt(2033, 450), Cnt(12011, 3), Cnt(12200, 1, T), Cnt(12041, 3), Cnt(12042, 2)})
    *g.add_counter() = c;
  *g.add_member() = Member(kHero, "Hero", {Cnt(2031, 2)});
  *g.add_member() = Member(601, "Ann", {Cnt(2031, 5), Cnt(12010, 4)});
  SendOperGuild(102504, &g);
  Def::Guild twenty = Guild(20, "Twenty");
  // The number 40 belongs to a guild of the list, while 31 is the current guild's number. Looking
  // up 31 therefore finds nothing: the search covers the list alone.
  twenty.set_sid(40);
  SendGuilds(true, {twenty, Guild(21, "TwentyOne")});
  Sync();
  // The clock is set after the answers are worked off, 100 seconds into the window, so the
  // countdown must read 2400 - 100 = 2300.
  GameTime::SyncTime(T + 100);
  const std::string G = "local G = ScriptInterface.MainRoleScriptInterface.GuildMgr\n";
  // Each expression joins several results into one text, with tostring wherever nil or a boolean
  // may come, since Lua can't concatenate those. Counter lookups show both outcomes: the stored
  // number, or the default that was passed in (-1 or 9) when the counter is missing.
  const std::pair<std::string, std::string> cases[] = {
      {"G.CurGuild.name .. ' ' .. G.CurGuild.sid .. ' ' .. #G.CurGuild.member", "Seven 31 2"},
      {"#G.lstGuild .. ' ' .. G.lstGuild[1].name .. ' ' .. G.lstGuild[2].id", "2 Twenty 21"},
      // An id first, then a guild number.
      {"G:FindByID(21).name .. ' ' .. G:FindByID(40).name .. ' ' .. tostring(G:FindByID(31))", "TwentyOne Twenty nil"},
      {"G:FindMemberByID(601).role.name .. ' ' .. tostring(G:FindMemberByID(9))", "Ann nil"},
      {"G:GetGuildTitle() .. ' ' .. G:GetGuildTitleByMember(G:FindMemberByID(601)) .. ' ' .. G:GetGuildTitleByMember(nil)",
       "2 5 0"},
      {"G:GetGuildMemberCounter(601, 12010).num .. ' ' .. G:GetGuildMemberCounterValue(601, 12011, -1) .. ' ' .. "
       "G:GetGuildSelfMemberCounterValue(2031, -1) .. ' ' .. G:GetGuildSelfMemberCounter(2031).num .. ' ' .. "
       "tostring(G:GetGuildMemberCounter(9, 2031))",
       "4 -1 2 2 nil"},
      {"G:GetGuildCounter(2033).num .. ' ' .. G:GetCounterNum(2033, 0) .. ' ' .. G:GetCounterNum(1, 9) .. ' ' .. "
       "tostring(G:GetGuildCounter(1))",
       "450 450 9 nil"},
      {"G:GetGuildExp(G.CurGuild) .. ' ' .. G:GetGuildExp(G.lstGuild[1]) .. ' ' .. G:GetGuildDungeonKey()", "450 0 3"},
      {"tostring(G:IsGuildDungeonStartOn()) .. ' ' .. tostring(G:IsGuildDungeonEnded()) .. ' ' .. G:GetGuildDungeonCountDown()",
       "true true 2300"},
      {"G:GetGuildPVECounter(7).nProcess .. ' ' .. G:GetGuildPVECounter(7).nReward .. ' ' .. G:GetGuildPVECounter(1).nReward "
       ".. ' ' .. G:GetGuildPVECounter(9).nProcess",
       "12049 0 12031 0"},
      // Passed on reaching the configured target exactly; one short is not.
      {"tostring(G:IsPVEPassed(1)) .. ' ' .. tostring(G:IsPVEPassed(2)) .. ' ' .. tostring(G:IsPVEAPassed()) .. ' ' .. "
       "tostring(G:IsPVEBPassed()) .. ' ' .. tostring(G:IsPVECPassed())",
       "true false true false false"},
      {"G.nGuildWarLine .. ' ' .. G.nGuildWarSceneId .. ' ' .. G.nGuildSceneId .. ' ' .. G.nLobbySceneId .. ' ' .. "
       "G.nGuildDungeonSceneId",
       "-1 961001 991002 991000 991003"},
      // A later bonus of one kind overwrites the earlier; other kinds are left out.
      {"(function() local u = G:GetGuildUstate(880001) local n = 0 for _ in pairs(u) do n = n + 1 end "
       "return u.Life .. ' ' .. u.Armour .. ' ' .. n .. ' ' .. tostring(next(G:GetGuildUstate(880002))) end)()",
       "150 30 2 nil"},
  };
  for (const auto& [expr, value] : cases) EXPECT_EQ(Eval(G, expr), value) << expr;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(G + "G:SendOperGuild(102503) G:SendMatch(961005) G:SendCancelMatch(961006)"));
  const auto sent = Sync();
  EXPECT_EQ(GuildOpers(sent), std::vector<int32_t>{102503});
  // Joining and cancelling use the same message and differ in the event: 206100 joins and 206101
  // cancels. The mode carries the scene id in both.
  std::vector<std::pair<int32_t, int32_t>> queued;
  for (const auto& r : RequestsOf<Msg::MatchMaking::Req>(sent, "Msg.MatchMaking.Req")) queued.emplace_back(r.event(), r.mode());
  EXPECT_EQ(queued, (std::vector<std::pair<int32_t, int32_t>>{{206100, 961005}, {206101, 961006}}));
  // The guild list may be set by the scripts; the war line may not.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(G + "G.lstGuild = { G.lstGuild[2] }"));
  // The assignment from Lua has to reach the model itself and not a copy held by the script, so it
  // is checked from the C++ side.
  ASSERT_EQ(guild().lstGuild().size(), 1u);
  EXPECT_EQ(guild().lstGuild()[0].id(), 21);
  // Writing a read-only property must raise a script error. The next check makes sure that the
  // value was not changed on the way.
  EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString(G + "G.nGuildWarLine = 3"));
  EXPECT_EQ(guild().nGuildWarLine, -1);
  // Without a current guild the lookups answer none and their defaults.
  client().ClearCurrentRoleData();
  // The title falls back to 0, the counter to the default 7 given in the call, and the list is
  // empty as well: clearing the role's data drops all of it.
  EXPECT_EQ(Eval(G, "tostring(G.CurGuild) .. ' ' .. G:GetGuildTitle() .. ' ' .. G:GetCounterNum(2033, 7) .. ' ' .. #G.lstGuild"),
            "nil 0 7 0");
  UstateConfigMgr::Instance().mMapUstateConf.erase(880001);
}

// A script that keeps the social models reads them as gone once the client that owns them is
// released: a call then fails the script instead of reaching freed memory.
TEST_F(GuildTeamLoopbackTest, TheModelsAScriptKeepsReadAsGoneOnceTheClientIsReleased) {
  LoginAsHero();
  // The assert inside the script proves that the kept objects work while the client lives. Without
  // it the failures further down could come from a wrong name just as well as from the release.
  // The mail list and the special list are nested objects and must notice the release too.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    local M = ScriptInterface.MainRoleScriptInterface
    KeptFriends, KeptMail, KeptList, KeptSpecial, KeptGuild = M.FriendMgr, M.MailMgr, M.MailMgr.mNormalMails,
      M.MailMgr:GetSpecialMailList(), M.GuildMgr
    assert(KeptFriends:GetFriendCount() == 0 and #KeptList.lstMail == 0 and KeptGuild:GetGuildTitle() == 0))"));
  // This destroys the client and the models it owns, while the Lua state and the kept globals live
  // on.
  GameSystem::Instance().mClient.reset();
  for (const char* chunk : {"return KeptFriends:GetFriendCount()", "return KeptMail:CheckRewardByMailType(9001)",
                            "return #KeptList.lstMail", "return KeptSpecial:GetNewMails()", "return KeptGuild:GetGuildTitle()"})
    EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString(chunk)) << chunk;
  // Letting go of the kept objects has to work without the client, as a script may drop them at
  // any later time.
  EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("KeptFriends, KeptMail, KeptList, KeptSpecial, KeptGuild = nil"));
}

// Scripts read which kind of team the server last created; the client alone writes it.
TEST_F(GuildTeamLoopbackTest, TheScriptsReadTheKindOfTheLastCreatedTeam) {
  LoginAsHero();
  struct Case {
    int32_t oper;
    int32_t kind;
  };
  // Operation 104005 gives kind 1 and 104001 gives kind 2. 104003 and 104051 arrive while the kind
  // is 2 and find it still 2 afterwards. The final 104005 shows that the kind can change back.
  for (const Case& c : std::vector<Case>{{104005, 1}, {104001, 2}, {104003, 2}, {104051, 2}, {104005, 1}}) {
    SendTeam(c.oper, {Team(1, 50, 119, {kHero})});
    EXPECT_EQ(Eval("local T = ScriptInterface.GameModule.TeamMgr\n", "T.curMatchType"), std::to_string(c.kind)) << c.oper;
  }
  EXPECT_FALSE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.GameModule.TeamMgr.curMatchType = 0"));
  // The refused write of 0 left the kind of the last row in place.
  EXPECT_EQ(teams().curMatchType, TeamMgr::eMatchType::RULING_BATTLE);
}

TEST_F(GuildTeamLoopbackTest, TheGuildDungeonIsOnFromItsStartUntilTheEndOfItsWindowIncluded) {
  LoginAsHero();
  Config::CounterBase base;
  // Prayer rewards out of reach, so that only the dungeon lights the guild's dot.
  for (auto [idx, val] : {std::pair{12202, 600}, {12203, 1800}, {12051, 100}, {12052, 100}, {12053, 100}}) {
    auto* r = base.add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  // Delivered through the server like any config table; the Sync after it makes sure the window
  // lengths are known before the first question about the dungeon.
  Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}}));
  Sync();
  constexpr int32_t T = 2'000'000;
  Def::Guild g = Guild(7);
  *g.add_counter() = Cnt(12200, 1, T);
  *g.add_member() = Member(kHero, "Hero", {Cnt(2031, 5)});  // a plain member sees the dot too
  SendOperGuild(102504, &g);
  Sync();
  struct Case {
    int32_t at, countDown;
    bool on;
  };
  // The window ends at T + 600 + 1800. At T + 2400 the countdown is already 0 but the dungeon
  // still counts as on; one second later it is off. So a countdown of 0 alone doesn't mean that
  // the window is over.
  for (const Case& c : std::vector<Case>{{T + 100, 2300, true}, {T + 2400, 0, true}, {T + 2401, 0, false}}) {
    SCOPED_TRACE(c.at - T);
    GameTime::SyncTime(c.at);
    EXPECT_EQ(guild().GetGuildDungeonCountDown(), c.countDown);
    // As used here, IsGuildDungeonEnded answers true while the window is open and false once it
    // has passed. Callers must read it that way round.
    EXPECT_EQ(guild().IsGuildDungeonEnded(), c.on);
    EXPECT_EQ(guild().CheckGuildNotif(), c.on);
  }
  // Not started: never on.
  g.mutable_counter(0)->set_num(0);
  SendOperGuild(102504, &g);
  Sync();
  GameTime::SyncTime(T + 100);
  EXPECT_FALSE(guild().IsGuildDungeonEnded());
  EXPECT_FALSE(guild().IsGuildDungeonStartOn());
}

TEST_F(GuildTeamLoopbackTest, TheGuildsDotsFollowTitleCountersAndConfiguredFreeUses) {
  LoginAsHero();
  Config::CounterBase base;
  for (auto [idx, val] : {std::pair{12051, 100}, {12052, 100}, {12053, 100}, {12201, 2}}) {
    auto* r = base.add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  // The pointer refers to the row inside the local table and is used to change the free
  // explorations per case. It stays valid because no row is added to that table any more.
  auto* freeExplore = base.add_item();
  freeExplore->set_idx(501711);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}}));
  Sync();
  struct Case {
    int32_t title, applicants, keys;  // the role's title, the guild's applicants and explorations
    int32_t done, free, flag;         // explorations today, free ones, the done flag
    bool applications, canOpen, explore;
  };
  // Titles 1 and 5 with the same applicant show that the title decides about applications. For
  // opening the dungeon, 3 and 2 explorations meet the configured 2 and 1 does not. With one free
  // exploration the explore dot is lit at 0 and at 1 done until the flag is set; with none free it
  // stays dark.
  for (const Case& c : std::vector<Case>{{5, 1, 3, 0, 1, 0, false, false, true},
                                         {1, 1, 3, 1, 1, 0, true, true, true},
                                         {2, 0, 1, 1, 1, 1, false, false, false},
                                         {1, 0, 2, 0, 0, 0, false, true, false}}) {
    // Packs the case into one number for the failure message: title 5, none done, one free and no
    // flag give 5010.
    SCOPED_TRACE(c.title * 1000 + c.done * 100 + c.free * 10 + c.flag);
    Def::Guild g = Guild(7);
    *g.add_member() = Member(kHero, "Hero", {Cnt(2031, c.title)});
    for (int i = 0; i < c.applicants; ++i) *g.add_applicant() = Member(60 + i, "Applicant", {});
    *g.add_counter() = Cnt(12011, c.keys);
    guild().SetCurGuild(g);
    freeExplore->set_val(c.free);
    // A fresh copy is handed over for each case, so changing the local row for the next one
    // doesn't alter the table already in use.
    CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>(base);
    // Counter 12011 exists twice: on the guild it holds the guild's explorations, on the role the
    // role's own of today. Here it is the role's.
    me()->UpdateCounterValue(12011, c.done, false);
    me()->UpdateCounterValue(12061, c.flag, false);
    EXPECT_EQ(guild().CheckGuildApplcate(), c.applications);
    EXPECT_EQ(guild().CheckGuildDungeonCanOpen(), c.canOpen);
    EXPECT_EQ(guild().CheckGuildExplore(), c.explore);
    // The overall dot is lit when at least one of the three is. The prayer steps were set to 100
    // above, out of this guild's reach, so prayers can't light it.
    EXPECT_EQ(guild().CheckGuildNotif(), c.applications || c.canOpen || c.explore);
  }
  guild().Clear();
  EXPECT_FALSE(guild().CheckGuildNotif()) << "no guild, no dot";
}

// The prayer dot: from the guild level the prayer opens at, while free prayers are left, then
// while the guild's total reaches a reward step the role has not taken.
TEST_F(GuildTeamLoopbackTest, ThePrayerDotLightsWhileFreePrayersOrUntakenStepsAreLeft) {
  LoginAsHero();
  // Takes the two tables when it is declared and puts them back when the test ends, by whatever
  // way. It therefore has to stand before the tables are replaced; TearDown doesn't restore the
  // guild level table.
  struct Restore {
    std::shared_ptr<Config::CounterBase> base = CounterConf::Instance().mCounterBase;
    std::shared_ptr<Config::CounterGuild> byLevel = CounterConf::Instance().mCounterGuild;
    ~Restore() {
      CounterConf::Instance().mCounterBase = base;
      CounterConf::Instance().mCounterGuild = byLevel;
    }
  } restore;
  auto base = std::make_shared<Config::CounterBase>();
  // Two free prayers, and reward steps at totals of 100, 200 and 300. The cases below stand on and
  // one below these totals.
  for (auto [idx, val] : {std::pair{501710, 2}, {12051, 100}, {12052, 200}, {12053, 300}}) {
    auto* r = base->add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  CounterConf::Instance().mCounterBase = base;
  auto byLevel = std::make_shared<Config::CounterGuild>();
  auto* open = byLevel->add_item();
  open->set_idx(12010);
  // The table has one column per guild level. Setting the column for level 3 and leaving the lower
  // ones unset makes level 2 a level without prayers.
  open->set_lvl_3(1);  // prayers open at guild level 3
  CounterConf::Instance().mCounterGuild = byLevel;
  struct Case {
    int32_t lvl, prayed, total;  // guild level, the role's prayers today, the guild's total
    std::vector<int32_t> taken;  // reward steps the role took
    bool lit;
  };
  const Case cases[] = {
      {2, 0, 0, {}, false},          // below the opening level
      {3, 1, 0, {}, true},           // one of two free prayers left
      {3, 2, 99, {}, false},         // none left, the first step not reached
      {3, 2, 100, {}, true},         // exactly the first step
      {3, 2, 199, {12051}, false},   // the first taken, the second not reached
      {3, 2, 200, {12051}, true},    // exactly the second
      {3, 2, 299, {12051, 12052}, false},
      {3, 2, 300, {12051, 12052}, true},
      {3, 2, 1000, {12051, 12052, 12053}, false},  // every step taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.lvl << " prayed " << c.prayed << " total " << c.total);
    Def::Guild g = Guild(7);
    g.set_lvl(c.lvl);
    *g.add_member() = Member(kHero, "Hero", {Cnt(2031, 5)});
    *g.add_counter() = Cnt(12010, c.total);
    guild().SetCurGuild(g);
    // The same number 12010 serves as the role's prayers today and, on the guild, as the total of
    // all prayers. The case sets both, independently of each other.
    me()->UpdateCounterValue(12010, c.prayed, false);
    // All three steps are written in each round, also those not taken, because the role keeps its
    // counters from one case to the next.
    for (int32_t step : {12051, 12052, 12053})
      me()->UpdateCounterValue(step, std::count(c.taken.begin(), c.taken.end(), step) ? 1 : 0, false);
    EXPECT_EQ(guild().CheckGuildPray(), c.lit);
  }
}

TEST_F(GuildTeamLoopbackTest, GuildStepsOutsideTheirRangeHaveNoCounters) {
  struct Case {
    int32_t index, process, reward;
  };
  // Steps 1 to 6 have a progress and a reward counter, 7 and 8 a progress counter with reward 0.
  // The neighbours 0 and 9 give 0 for both instead of a counter number computed past the range.
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 12041, 12031}, {6, 12143, 12133}, {7, 12049, 0}, {8, 12149, 0},
                                         {9, 0, 0}}) {
    const auto got = GuildManager::GetGuildPVECounter(c.index);
    EXPECT_EQ(std::pair(got.nProcess, got.nReward), std::pair(c.process, c.reward)) << c.index;
  }
}

TEST_F(GuildTeamLoopbackTest, AGuildWarFortIsEnteredOnlyFromTheGuildHallOnTheFortsLine) {
  EnterTown();
  const auto* east = SceneConfMgr::Instance().GetSceneConf(961006);
  ASSERT_NE(east, nullptr);
  // Asked from the town, which is not the guild hall: nothing is sent and the war line keeps its
  // -1.
  guild().EnterGuildwarScene(east);
  EXPECT_TRUE(RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req").empty());
  EXPECT_EQ(guild().nGuildWarLine, -1);

  ChangeScene(kHall, 5002);
  ASSERT_EQ(ModeName(), "GuildLobby");
  // Once the hall stands: its arrival resets the war line.
  ASSERT_TRUE(PumpUntil([&] { return GuildLobby::Cur() && GuildLobby::Cur()->uiGuildLobby; }));
  // Discards the requests of the hall's own arrival, so that the next Sync holds just what
  // entering the fort sends.
  Sync();
  guild().EnterGuildwarScene(east);
  const auto asked = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), 961005) << "all forts share the main fort's scene";
  // The line comes from the fort's row: SetUp gave the east fort sn 2. Scene and line together
  // pick the fort, since the scene id is the same for all of them.
  EXPECT_EQ(asked[0].line(), 2);
  EXPECT_EQ(guild().nGuildWarLine, 2);
}

TEST_F(GuildTeamLoopbackTest, TheGuildLevelTableAnswersTheFirstRowAndAHeldRowOutlivesARedelivery) {
  LoginAsHero();
  Config::GuildBase t;
  // Level 2 appears twice with different values, so the member count read back shows which row
  // wins: 25 from the first, not 99 from the second.
  for (auto [lvl, member] : {std::pair{1, 20}, {2, 25}, {2, 99}}) {
    auto* r = t.add_item();
    r->set_lvl(lvl);
    r->set_member(member);
  }
  Send("Msg.GetConfig.Res", itemtest::Delivery({{140, &t}}));
  Sync();
  // This row is kept across the second delivery on purpose. It must go on showing the values it
  // was taken with, even though the manager then answers from a new table.
  auto row = GuildBaseConf::Instance().GetGuildBaseByLvl(2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->member(), 25);
  EXPECT_EQ(GuildBaseConf::Instance().GetGuildBaseByLvl(3), nullptr);
  // Index 1 is the first of the two rows for level 2, the one a lookup returns.
  t.mutable_item(1)->set_member(30);
  Msg::GetConfig::Res again = itemtest::Delivery({{140, &t}});
  // The changed table travels with an md5 of its own, as a table with new contents does.
  again.mutable_data(0)->set_md5("v140b");
  Send("Msg.GetConfig.Res", again);
  Sync();
  EXPECT_EQ(GuildBaseConf::Instance().GetGuildBaseByLvl(2)->member(), 30);
  EXPECT_EQ(row->member(), 25) << "the row held from the first delivery";
}

TEST_F(GuildTeamLoopbackTest, TeamAnswersReplaceTheTeamsAndOpenTheHubsFormsByKind) {
  EnterTown();
  TeamHeard heard;
  teams().AddListener(&heard);
  std::vector<int64_t> askedRoles;
  struct Case {
    const char* what;
    int32_t oper;
    std::vector<Def::Team> list;
    const char* form;  // shown afterwards, or null
    std::string told;
  };
  // The team's type picks the form: 50 and 53 open UITeamMatch, 21 opens UIAthleticsMatch, 22
  // opens none. The rows build on each other: the match push sends no team, yet one is told,
  // because the team of the row before is still held.
  const std::vector<Case> cases = {
      {"create of a team stage", 104001, {Team(1, 50, 119, {kHero, 501})}, "UITeamMatch", "104001:1"},
      {"create of a duel room", 104001, {Team(2, 21, 0, {kHero})}, "UIAthleticsMatch", "104001:1"},
      {"create of a domination team opens nothing", 104001, {Team(3, 22, 119, {kHero})}, nullptr, "104001:1"},
      {"enter of a break-through team", 104002, {Team(4, 53, 0, {kHero, 501})}, "UITeamMatch", "104002:1"},
      {"match push changes nothing", 104031, {}, nullptr, "104031:1"},
      {"leave without team", 104003, {}, nullptr, "104003:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closes whatever the previous row opened, except the hub itself. A form left open would
    // otherwise pass for the result of this row.
    for (UIForm* f : eng->FindObjectsOfType<UIForm>())
      if (f->eStatus() == UIForm::show && f->gameObject()->name() != "UILobby") Lobby::UI()->HideForm(f);
    // Closing and opening forms takes several frames, so some pass before the state is looked at,
    // here and again after the answer.
    Frames(30);
    heard.lines.clear();
    for (int64_t id : AskedRoles(SendTeam(c.oper, c.list))) askedRoles.push_back(id);
    Frames(30);
    EXPECT_EQ(heard.lines, std::vector<std::string>{c.told});
    if (c.form) EXPECT_NE(Cached(c.form), nullptr);
    else EXPECT_EQ(Cached("UITeamMatch"), nullptr);
  }
  EXPECT_TRUE(teams().mTeam.has_value());
  EXPECT_TRUE(teams().mTeam->empty()) << "a leave without team is an empty list, not none";
  // The kind set by the two-digit types' create answers (104001) survives the enter, the push and
  // the leave that follow.
  EXPECT_EQ(teams().curMatchType, TeamMgr::eMatchType::TEAM_BATTLE);
  // Member 501 is asked for at each answer until its record comes; the hero never.
  EXPECT_EQ(askedRoles, (std::vector<int64_t>{501, 501}));
  // The record arrives with a role answer, whoever asked for it.
  Msg::GetRoles::Res roles;
  roles.add_role()->set_id(501);
  Send("Msg.GetRoles.Res", roles);
  Sync();
  EXPECT_EQ(heard.roles, 1);
  ASSERT_NE(teams().GetRoleDetail(501), nullptr);
  // The record of 501 is held by now, so this answer triggers no role request, although the same
  // member was asked for twice before.
  EXPECT_TRUE(AskedRoles(SendTeam(104005, {Team(5, 50, 119, {kHero, 501})})).empty()) << "a held record is not asked again";
  EXPECT_EQ(teams().curMatchType, TeamMgr::eMatchType::RULING_BATTLE);
  teams().RemoveListener(&heard);
}

TEST_F(GuildTeamLoopbackTest, TeamAnswersOutsideTheTownApplyOnlyWhatNeedsNoHub) {
  LoginAsHero();
  TeamHeard heard;
  teams().AddListener(&heard);
  // There is no town and so no hub here. The enter answer is not applied, and the listeners get a
  // null list, written as "none".
  SendTeam(104002, {Team(1, 50, 119, {kHero})});
  EXPECT_FALSE(teams().mTeam) << "enter needs the hub";
  EXPECT_EQ(heard.lines, std::vector<std::string>{"104002:none"}) << "told all the same";
  // Operation 104006 needs no form and is applied without a hub, which gives the failed answer
  // below something it could wrongly remove.
  SendTeam(104006, {Team(1, 50, 119, {kHero})});
  ASSERT_TRUE(teams().mTeam);
  EXPECT_EQ(teams().mTeam->size(), 1u);
  Msg::OperTeam::Res failed;
  failed.set_code(7);
  failed.set_oper(104003);
  Send("Msg.OperTeam.Res", failed);
  Sync();
  EXPECT_EQ(teams().mTeam->size(), 1u);
  EXPECT_EQ(heard.lines.size(), 2u) << "a failed answer tells nobody";
  teams().RemoveListener(&heard);
}

TEST_F(GuildTeamLoopbackTest, AnInvitationIsShownAndJoinedOnlyThroughTheNoticesAccept) {
  EnterTown();
  // The answer names 501 both as the inviting role and as the team's master. The hero is not a
  // member, so nothing may be taken over yet.
  const auto sent = SendTeam(104010, {Team(77, 50, 119, {501}, 501)}, 501);
  EXPECT_TRUE(TeamBytes(sent).empty()) << "an invitation alone joins nothing";
  EXPECT_FALSE(teams().mTeam);
  // Built from text 745 with the master's name in the first place and the name of stage 119 in the
  // second; SetUp provides both texts.
  EXPECT_TRUE(Logged("notice: Master501 invites you to Stage 119"));
  // This is the handler behind the notice's accept. The invited team's id has to be remembered
  // until then, as the call takes no argument.
  Lobby::UI()->starTeamPveHandler();
  // {oper 104002, team {id 77}}
  EXPECT_EQ(TeamBytes(Sync()), std::vector<std::string>{std::string("\x10\xC2\xAC\x06\x2A\x02\x08\x4D", 8)});
}

TEST_F(GuildTeamLoopbackTest, TheTeamRequestsCarryExactlyTheirFields) {
  LoginAsHero();
  // The team passed in also has a stage, a member and a master. Unset protobuf fields take no
  // bytes, so the exact comparison would show each of them if it leaked into the request.
  teams().TeamEnterBattle(Team(77, 50, 119, {501}, 501));
  teams().SendAbortMatch();
  const auto bytes = TeamBytes(Sync());
  ASSERT_EQ(bytes.size(), 2u);
  // A tapped advertisement: {104002, team {id 77, type 50}}; nothing else of the team.
  EXPECT_EQ(bytes[0], std::string("\x10\xC2\xAC\x06\x2A\x04\x08\x4D\x18\x32", 10));
  EXPECT_EQ(bytes[1], std::string("\x10\xE0\xAC\x06", 4));
  // Leaving before a join: the last team that holds the role; an invitation names role and kind.
  SendTeam(104003, {Team(5, 50, 119, {kHero}), Team(6, 53, 0, {kHero}), Team(7, 50, 119, {501})});
  teams().TeamCancelBattle();
  teams().SendInvite(50, 501);
  EXPECT_EQ(TeamBytes(Sync()), (std::vector<std::string>{std::string("\x10\xC3\xAC\x06\x2A\x02\x08\x06", 8),
                                                          std::string("\x10\xCA\xAC\x06\x20\xF5\x03\x2A\x02\x18\x32", 11)}));
  // An empty list clears the teams, so cancelling finds nothing to leave and must not send a
  // request with an empty team.
  SendTeam(104003, {});
  teams().TeamCancelBattle();
  EXPECT_TRUE(TeamBytes(Sync()).empty()) << "no team: nothing to leave";

  guild().SendOperGuild(102504);
  GuildManager::SendMatch(961002);
  const auto frames = Sync();
  const auto fetch = RequestsOf<Msg::OperGuild::Req>(frames, "Msg.OperGuild.Req");
  ASSERT_EQ(fetch.size(), 1u);
  EXPECT_EQ(fetch[0].SerializeAsString(), std::string("\x10\xE8\xA0\x06", 4));
  const auto match = RequestsOf<Msg::MatchMaking::Req>(frames, "Msg.MatchMaking.Req");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(match[0].event(), 206100);
  EXPECT_EQ(match[0].mode(), 961002);

  // The scripts' joining limit takes a two-byte tag.
  Msg::OperGuild::Req limit;
  // Protobuf field numbers above 15 don't fit a one-byte tag, so this checks the field's number
  // along with its value.
  limit.set_apply_limit(1);
  EXPECT_EQ(limit.SerializeAsString(), std::string("\x80\x01\x01", 3));
}

TEST_F(GuildTeamLoopbackTest, TheFirstTownEntryFetchesTheGuildOnlyWhenNoneIsKnown) {
  EXPECT_EQ(GuildOpers(EnterTown()), std::vector<int32_t>{102504});
  // A first entry again (as after a new login) with the guild already known asks nothing.
  Lobby::bFirstEnterLobby = true;
  guild().SetCurGuild(Guild(7));
  auto sent = ChangeScene(kTown + 1, 5010);
  // The old town stays current for a while after the request, so the scene index is compared too.
  // Otherwise the wait could end on the town being left.
  ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->SceneIdx() == kTown + 1 && Lobby::Cur()->bMainRoleBuiltAlready; }));
  for (auto& f : Sync()) sent.push_back(f);
  EXPECT_TRUE(GuildOpers(sent).empty());
}

TEST_F(GuildTeamLoopbackTest, TownEntryLeavesTheTeamLeftOverAndForgetsTheLists) {
  EnterTown();
  SendTeam(104003, {Team(77, 50, 119, {kHero, 501})});
  Def::Role other;
  other.set_id(501);
  // Fills the list of known roles directly, so that the town entry has something to forget there
  // besides the team.
  teams().OnRecvRole(other);
  // Enters a town and returns the team requests of the whole entry, including those sent while the
  // hero was being built. The two towns alternate because an entry needs a change of scene.
  auto enter = [&](int32_t town, int64_t dsid) {
    auto sent = ChangeScene(town, dsid);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->SceneIdx() == town && Lobby::Cur()->bMainRoleBuiltAlready; }));
    for (auto& f : Sync()) sent.push_back(f);
    return TeamBytes(sent);
  };
  // {oper 104003, team {id 77}}
  EXPECT_EQ(enter(kTown + 1, 5003), std::vector<std::string>{std::string("\x10\xC3\xAC\x06\x2A\x02\x08\x4D", 8)});
  EXPECT_FALSE(teams().mTeam);
  EXPECT_TRUE(teams().lstOthers.empty());
  // With no team left the next entry sends nothing.
  EXPECT_TRUE(enter(kTown, 5004).empty());
}

TEST_F(GuildTeamLoopbackTest, AnAdvertisementCarriesOnlyTheTeamsOthersMayJoin) {
  LoginAsHero();
  // With this room as the sole team nothing is left to advertise, and then no chat line goes out
  // at all, not even one with an empty list.
  SendTeam(104003, {Team(1, 21, 0, {kHero}, kHero)});
  teams().sendTeamReq("ad");
  EXPECT_TRUE(Ads().empty()) << "a duel room with a master is not advertised";
  // Of these four, team 1 is a duel room with a master and team 3 is a domination team; both are
  // left out. Team 2 has a master and team 4 has none, yet both stay, so a master alone doesn't
  // exclude a team.
  SendTeam(104003, {Team(1, 21, 0, {kHero}, kHero), Team(2, 53, 0, {kHero}, kHero), Team(3, 22, 0, {kHero}),
                    Team(4, 50, 119, {kHero})});
  teams().sendTeamReq("ad");
  const std::vector<Msg::Chat::Req> ads = Ads();
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].channel(), 1);
  EXPECT_EQ(ads[0].content(), "ad");
  Def::TeamContainer sent;
  // The teams travel as a serialized list in the chat line's binary field, separate from the
  // visible text.
  ASSERT_TRUE(sent.ParseFromString(ads[0].pb_buff()));
  ASSERT_EQ(sent.item_size(), 2);
  EXPECT_EQ(sent.item(0).id(), 2);
  EXPECT_FALSE(sent.item(0).has_master()) << "only id and type";
  EXPECT_EQ(sent.item(1).type(), 50);
  // Team 4 was given stage 119; reading 0 shows that the stage was left out on purpose of the
  // short form, as the master was above.
  EXPECT_EQ(sent.item(1).ssid(), 0);
}

TEST_F(GuildTeamLoopbackTest, AMatchmakingAnswerTellsTheMatchListenersUnlessItFailed) {
  LoginAsHero();
  struct Heard : RulingBattleMatchMgr::Listener {
    void OnMatchUpdate() override { ++n; }
    void OnRoleDataOK() override {}
    int n = 0;
  } heard;
  RulingBattleMatchMgr::Instance().AddListener(&heard);
  Msg::MatchMaking::Res res;
  res.set_eta(40);
  Send("Msg.MatchMaking.Res", res);
  // The same message is sent again with a code added, so the code is the sole difference between
  // the answer that is told and the one that is not.
  res.set_code(9);
  Send("Msg.MatchMaking.Res", res);
  // Both answers are worked off before the count is read, which is why a count of 1 proves that
  // the second told nobody.
  Sync();
  RulingBattleMatchMgr::Instance().RemoveListener(&heard);
  EXPECT_EQ(heard.n, 1);
  EXPECT_EQ(Notices().back().sMsg, "9") << "the bare code with an empty context";
}

TEST_F(GuildTeamLoopbackTest, TeamListLookupsSkipTeamsWithoutAMaster) {
  // Team 1 has members but no master, and team 2 has master 3. The first master found is therefore
  // 3, from the second entry.
  const std::vector<Def::Team> list = {Team(1, 21, 0, {1, 2}), Team(2, 21, 0, {3}, 3)};
  EXPECT_EQ(TeamMgr::TeamListGetFirstMaster(&list), 3);
  EXPECT_EQ(TeamMgr::TeamListGetFirstMaster(nullptr), 0);
  // The result points into the caller's list and isn't a copy, so it is valid only as long as that
  // list is.
  EXPECT_EQ(TeamMgr::FindTeamForPlayer(&list, 3), &list[1]);
  EXPECT_EQ(TeamMgr::FindTeamForPlayer(&list, 9), nullptr);
  EXPECT_FALSE(TeamMgr::TeamListContains(nullptr, 1));
}

// Damaged guild and team answers are dropped at the frame; the client stays on the link.
TEST_F(GuildTeamLoopbackTest, DamagedGuildAndTeamAnswersNeverStopTheClient) {
  EnterTown();
  Def::Guild g = Guild(7, "Guild");
  *g.add_member() = Member(kHero, "Hero", {Cnt(2031, 1), Cnt(12010, 2)});
  *g.add_counter() = Cnt(12200, 1, 5);
  Msg::OperGuild::Res oper;
  oper.set_oper(102504);
  *oper.mutable_guild() = g;
  Msg::GetGuilds::Res push;
  *push.add_guild() = g;
  Msg::OperTeam::Res team;
  team.set_oper(104010);
  *team.add_team() = Team(77, 50, 119, {501}, 501);
  Msg::MatchMaking::Res match;
  match.set_eta(30);
  // Each entry is a well-formed answer of one kind under its message name. Damage is applied to
  // the body alone, so it reaches the parser of the right message.
  const std::vector<std::pair<std::string, std::string>> valid = {
      {"Msg.OperGuild.Res", oper.SerializeAsString()},
      {"Msg.GetGuilds.Res", push.SerializeAsString()},
      {"Msg.OperTeam.Res", team.SerializeAsString()},
      {"Msg.MatchMaking.Res", match.SerializeAsString()}};
  // The fixed seed makes the run repeatable: the same damaged bodies come in the same order each
  // time, and a failing round can be run again.
  std::mt19937 rng(2027);
  for (int round = 0; round < 60; ++round) {
    for (const auto& [name, body] : valid) server.SendRaw(name, testsupport::Mutate(body, rng), server.Keyed());
    // Ten rounds of four messages are sent before each check, so the client also has to cope with
    // damaged answers arriving back to back.
    if (round % 10 == 9) {
      Sync();
      // A lost connection ends the test at once and names the round, as later rounds would tell
      // nothing more.
      ASSERT_TRUE(net().IsConnected()) << round;
      // Whatever arrived, the lookups stay answerable.
      (void)guild().CheckGuildNotif();
      (void)guild().GetGuildTitle();
    }
  }
  Sync();
  EXPECT_TRUE(net().IsConnected());
}

}  // namespace
}  // namespace clienttest
