// The team rooms in the running client against the test game server, opened by the team
// model's answers through the town hub: the athletics room's matched duel (a strict address,
// nothing else filled), its buttons by who holds the room, its close (leave, cancel, the
// button layout written back, the team model's list untouched); the team room's daily line
// and rewards over the extra-entry quests, its advertisement cool-down, quick lines and
// invitations through the member picker; the stage tips' parser under damaged documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "../../actor/CharacterSessionSupport.h"
#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/act/PlayerActConfMgr.h"
#include "app/GameSystem.h"
#include "battle/Battle_Duel.h"
#include "data/ConfigMgr.h"
#include "data/CounterConf.h"
#include "core/FunctionParamSet.h"
#include "data/GameLang.h"
#include "features/quest/QuestConfMgr.h"
#include "core/GameTime.h"
#include "features/social/FriendManager.h"
#include "features/social/TeamMgr.h"
#include "features/social/UIAthleticsMatch.h"
#include "features/social/UIChat.h"
#include "features/social/UITeamMatch.h"
#include "features/social/UITeamSelFriend.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "platform/engine/Preferences.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "scene/SceneConfMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

// Scene index added to the scene table in SetUp with category 93 and then entered by EnterTown, so
// the two uses have to stay the same number.
constexpr int32_t kTown = 991000;
// Row of the shipped scene table that SetUp renames and limits. Team() puts it into type 50 rooms,
// and the tips test uses the same number as its SceneId.
constexpr int32_t kStage = 119;
// Must match the literal "layer": 5 of UICamera in kTownScene, since SetUp names this layer "GUI".
constexpr int kGuiLayer = 5;
constexpr int64_t kRival = 501;

constexpr const char* kTownScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera"}]}
]})";

// Smallest hub that can hold forms: trAnchorForm and trAnchorFormModal are bound by child name, so
// renaming "Forms" or "Modal" means changing the ref as well.
constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

// A button child named `n`.
std::string Btn(const std::string& n) {
  // The name is pasted into the JSON unescaped, so it must hold no quote or backslash. It is also
  // the name that the "ref" fields of the form look up.
  return R"({"name": ")" + n + R"(", "components": [{"type": "widgets.Button"}]})";
}
std::string Lbl(const std::string& n) {
  return R"({"name": ")" + n + R"(", "components": [{"type": "widgets.Label"}]})";
}

// Each ref names a direct child built below it. These strings are built at start-up in the order
// they are defined, so anything a template pastes in has to stand above it in this file.
const std::string kAthletics = R"({"name": "UIAthleticsMatch", "components": [{"type": "UIAthleticsMatch", "fields": {
    "startBattleButton": {"ref": "Start"}, "m_StartMatchBtn": {"ref": "Match"}, "m_CancelMatchBtn": {"ref": "Cancel"},
    "kickButton": {"ref": "Kick"}, "iniviteBattleButton": {"ref": "Advertise"}, "competitiveName": {"ref": "RivalName"},
    "competitiveWinTimes": {"ref": "RivalWins"}}}],
  "children": [)" + Btn("Start") + "," + Btn("Match") + "," + Btn("Cancel") + "," + Btn("Kick") + "," + Btn("Advertise") +
                                "," + Lbl("RivalName") + "," + Lbl("RivalWins") + "]}";

// Row template for the "Roles" list, inactive so that the template itself does not count as a
// shown row. Its refs are paths from the form's root, not from the slot, so they break if the slot
// moves under another parent.
const std::string kSlot = R"({"name": "Slot", "active": false, "components": [{"type": "UITeamMatchRole", "fields": {
    "txtName": {"ref": "Roles/Slot/Name"}, "kickButton": {"ref": "Roles/Slot/Kick"}}}],
  "children": [)" + Lbl("Name") + "," + Btn("Kick") + "]}";
// Row template of the friend picker, built like kSlot. Its paths start at the room form because
// the picker is nested inside it, at Pick/Friends/Row.
const std::string kPickRow = R"({"name": "Row", "active": false, "components": [{"type": "UITeamSelFriendItem", "fields": {
    "txtName": {"ref": "Pick/Friends/Row/Name"}, "btnInvite": {"ref": "Pick/Friends/Row/Invite"}}}],
  "children": [)" + Lbl("Name") + "," + Btn("Invite") + "]}";
// Pastes in kSlot and kPickRow, so it must stay below both. Each list's mDuplicateFrom points at
// the inactive row inside that same list.
const std::string kTeamRoom = R"({"name": "UITeamMatch", "components": [{"type": "UITeamMatch", "fields": {
    "uilstRoles": {"ref": "Roles"}, "todaySurplusTime": {"ref": "Entries"}, "quickInvite": {"ref": "Advertise"},
    "curCombatText": {"ref": "Combat"}, "mSelFriend": {"ref": "Pick"}}}],
  "children": [{"name": "Roles", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Roles/Slot"}}}],
      "children": [)" + kSlot + "]}," + Lbl("Entries") + "," + Btn("Advertise") + "," + Lbl("Combat") + R"(,
    {"name": "Pick", "components": [{"type": "UITeamSelFriend", "fields": {"uilstFr": {"ref": "Pick/Friends"}}}],
      "children": [{"name": "Friends", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Pick/Friends/Row"}}}],
        "children": [)" + kPickRow + "]}]}]}";

// The defaults matter to expectations further down: two members at combat 100 give the "200" of
// the combat label, and level 20 passes the stage limit of 16. Names follow the id, so 601 becomes
// "Role601".
Def::RoleTip Tip(int64_t id, int32_t lvl = 20, int32_t combat = 100) {
  Def::RoleTip t;
  t.set_id(id);
  t.set_name(id == kHero ? "Hero" : "Role" + std::to_string(id));
  t.set_lvl(lvl);
  t.set_combat(combat);
  return t;
}

// A master of 0 leaves the field unset instead of writing an empty role. Only type 50 carries a
// stage in ssid; the duel rooms of type 21 get 0.
Def::Team Team(int64_t id, int32_t type, std::vector<int64_t> members, int64_t master, int32_t camp = 1) {
  Def::Team t;
  t.set_id(id);
  t.set_type(type);
  t.set_ssid(type == 50 ? kStage : 0);
  t.set_camp(camp);
  if (master) *t.mutable_master() = Tip(master);
  for (int64_t m : members) *t.add_member() = Tip(m);
  return t;
}

// Event 206102 is the one that can fill Duel_Match. The address travels in arg_str, while the
// scene and both roles travel in the nested event, with the hero as role a and the rival as role
// b.
Msg::SetEvent::Res Success(const std::string& addr, int64_t scene = 930001) {
  Msg::SetEvent::Res res;
  res.set_evt(206102);
  res.set_arg_str(addr);
  res.mutable_event()->set_arg_64(scene);
  res.mutable_event()->set_role_a(kHero);
  res.mutable_event()->set_role_b(kRival);
  return res;
}

constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
</AnmType>)";

class MatchFormsLoopbackTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    // The files go to the data directory before the base SetUp runs. They are filed under "3", the
    // same number EnterTown delivers the hero with.
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kActs}});
    ClientTest::SetUp();
    // The act manager is a singleton shared by the tests of this process, so groups from an
    // earlier test are dropped before the load.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    // Each text is its own id and a trailing space, so an expected line such as "T1034 3/5" proves
    // which text was picked as well as the numbers after it.
    for (int n : {1024, 1039, 1040, 1041, 1042, 1043, 1204, 1306, 1307}) GameLang::SetText(n, "T" + std::to_string(n) + " ");
    for (int n = 1025; n <= 1038; ++n) GameLang::SetText(n, "T" + std::to_string(n) + " ");
    // The advertisement text: {0} takes the stage name, which gives "Team for Crypt" after the
    // marker characters in the cool-down test.
    GameLang::SetText(1206, "~><:<>&$$@*&^%!@#Team for {0}");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIAthleticsMatch", {{"UIAthleticsMatch", kAthletics}});
    h.WriteTemplateBundle("UITeamMatch", {{"UITeamMatch", kTeamRoom}});
    // Works on a copy and swaps the pointer at the end, so a holder of the old table sees no
    // half-made change. The current table is dereferenced here, so it must already be loaded.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* town = table->add_item();
    town->set_idx(kTown);
    town->set_cate(93);
    town->set_name("Town");
    // The shipped team stage, named and limited for these tests.
    for (auto& row : *table->mutable_item())
      if (row.idx() == kStage) {
        row.set_cate(50);
        row.set_name("Crypt");
        // Sets the boundary the invitation test probes: level 15 is refused and level 16 is
        // accepted.
        row.set_rolelv_limit(16);
      }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    Config::CounterBase base;
    auto* limit = base.add_item();
    // Daily limit of 5, the right-hand number in "5/5" and "3/5". With 2 entries used, the room
    // shows 5 - 2 = 3 left.
    limit->set_idx(UITeamMatch::CONST_TEAM_DAILY);
    limit->set_val(5);
    CounterConf::Instance().mCounterBase = std::make_shared<Config::CounterBase>(base);
    // An unset mTeam is a different state from an empty list; each test starts with no team known
    // at all.
    TeamMgr::Instance().mTeam.reset();
    TeamMgr::Instance().lstOthers.clear();
    Duel_Match::ClearSavedValues();
  }
  // Undoes what was put into the singletons, which outlive the fixture, and does so before the
  // base class tears the client down.
  void TearDown() override {
    CounterConf::Instance().mCounterBase.reset();
    QuestConfMgr::Instance().Clear();
    LoadLevel::sLevelName.clear();
    Duel_Match::ClearSavedValues();
    TeamMgr::Instance().RemoveAllListener();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    ClientTest::TearDown();
  }
  // The order is login, then class and hero, then scene. The wait covers both the hub form and the
  // main role, because Athletics() and TeamRoom() go through Lobby::UI(). The last Sync takes away
  // the requests sent on entering, so they do not count in a test's own checks.
  void EnterTown() {
    LoginOnly();
    DeliverClassAndHero(3);
    ChangeScene(kTown, 5001);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && Lobby::Cur()->bMainRoleBuiltAlready; }));
    Frames(3);
    Sync();
  }
  // Plays a server team answer and returns the requests the client sent in reply. Requests may
  // leave while the answer is handled or in the frames after it, so both Syncs are collected. An
  // empty list is a valid update that carries no team.
  std::vector<ClientFrame> SendTeam(int32_t oper, std::vector<Def::Team> list) {
    Msg::OperTeam::Res res;
    res.set_oper(oper);
    for (auto& t : list) *res.add_team() = t;
    Send("Msg.OperTeam.Res", res);
    auto out = Sync();
    Frames(3);
    for (auto& f : Sync()) out.push_back(f);
    return out;
  }
  // Gives null when the cache is empty, the form is of another type, or its status is not show. A
  // form that still exists but has left the show status therefore already reads as closed.
  template <class F>
  F* ShownForm(const engine::Handle<UIForm>& cache) {
    F* f = cache ? dynamic_cast<F*>(cache.Get()) : nullptr;
    return f && f->eStatus() == UIForm::show ? f : nullptr;
  }
  UIAthleticsMatch* Athletics() { return ShownForm<UIAthleticsMatch>(Lobby::UI()->mAthleticsMatch); }
  UITeamMatch* TeamRoom() { return ShownForm<UITeamMatch>(Lobby::UI()->mTeamMatch); }
  // Reads the button's own flag and not that of its parents. A button that is not bound counts as
  // inactive here and as disabled in Enabled().
  static bool Active(const engine::Handle<widgets::Button>& b) { return b && b->gameObject()->activeSelf(); }
  static bool Enabled(const engine::Handle<widgets::Button>& b) { return b && b->isEnabled(); }
  // (oper, team id, role) of each team request.
  static std::vector<std::tuple<int32_t, int64_t, int64_t>> Opers(const std::vector<ClientFrame>& frames) {
    std::vector<std::tuple<int32_t, int64_t, int64_t>> out;
    for (const auto& r : RequestsOf<Msg::OperTeam::Req>(frames, "Msg.OperTeam.Req"))
      out.emplace_back(r.oper(), r.team().id(), r.role());
    return out;
  }
  // Pairs the event with the mode. For the athletics room the mode is the team type, 21, with
  // event 206100 to start searching and 206101 to cancel.
  static std::vector<std::pair<int32_t, int32_t>> Queued(const std::vector<ClientFrame>& frames) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : RequestsOf<Msg::MatchMaking::Req>(frames, "Msg.MatchMaking.Req")) out.emplace_back(r.event(), r.mode());
    return out;
  }
};

TEST_F(MatchFormsLoopbackTest, AthleticsSuccessFillsTheDuelOnlyFromAStrictAddress) {
  EnterTown();
  SendTeam(104001, {Team(7, 21, {kHero}, kHero)});
  UIAthleticsMatch* room = Athletics();
  ASSERT_NE(room, nullptr) << "a duel room's creation opens the athletics room";
  // filled says whether the message may set the matched duel; when it is false, address and port
  // must both stay at their cleared values.
  struct Case {
    const char* what;
    int32_t evt;
    std::string addr;
    bool filled;
  };
  // Each refused row breaks one rule. 65536 is one above the largest port, and "12012x" catches a
  // number parser that stops at the first letter and keeps 12012.
  const std::vector<Case> cases = {
      {"address and port", 206102, "127.0.0.1:12012", true},
      {"another event", 206101, "127.0.0.1:12012", false},
      {"no address", 206102, "", false},
      {"no port", 206102, "127.0.0.1", false},
      {"port zero", 206102, "127.0.0.1:0", false},
      {"port above 65535", 206102, "127.0.0.1:65536", false},
      {"a second colon", 206102, "127.0.0.1:12:12", false},
      {"a port with trailing text", 206102, "127.0.0.1:12012x", false},
      {"a host that is no address", 206102, "host;rm:12012", false},
      {"an empty host", 206102, ":12012", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the duel filled by the first case would still stand and the refused cases
    // would see isMatch as true.
    Duel_Match::ClearSavedValues();
    // 930777 differs from the default scene of Success(), so the sceneId check shows the value
    // came from this message.
    Msg::SetEvent::Res res = Success(c.addr, 930777);
    res.set_evt(c.evt);
    Send("Msg.SetEvent.Res", res);
    Sync();
    EXPECT_EQ(Duel_Match::isMatch, c.filled);
    if (c.filled) {
      EXPECT_EQ(Duel_Match::m_duel_ip, "127.0.0.1");
      EXPECT_EQ(Duel_Match::m_duel_port, 12012);
      EXPECT_EQ(Duel_Match::sceneId, 930777);
      EXPECT_EQ(Duel_Match::roleBId, kRival);
    } else {
      EXPECT_TRUE(Duel_Match::m_duel_ip.empty());
      EXPECT_EQ(Duel_Match::m_duel_port, 0);
    }
  }
}

TEST_F(MatchFormsLoopbackTest, AthleticsCloseLeavesCancelsAndKeepsTheTeamModelsList) {
  EnterTown();
  SendTeam(104001, {Team(7, 21, {kHero}, kHero)});
  UIAthleticsMatch* room = Athletics();
  ASSERT_NE(room, nullptr);
  room->OnMathBattle();
  EXPECT_EQ(Queued(Sync()), (std::vector<std::pair<int32_t, int32_t>>{{206100, 21}}));
  EXPECT_TRUE(Active(room->m_CancelMatchBtn));
  // The match arrives while the room is still searching, so the close below has both a search to
  // cancel and a filled duel to drop.
  Send("Msg.SetEvent.Res", Success("127.0.0.1:12012"));
  Sync();
  ASSERT_TRUE(Duel_Match::isMatch);
  // The kept layout (2) and the stored preference (1) differ on purpose; with equal values the
  // write-back could not be seen.
  GameSystem::Instance().oldModel = 2;
  eng->prefs().SetInt("BattleBtnModel", 1);
  room->OnClose();
  // Sync hands over the sent requests once, so the result is kept and both checks read the same
  // batch.
  const auto sent = Sync();
  EXPECT_EQ(Opers(sent), (std::vector<std::tuple<int32_t, int64_t, int64_t>>{{104003, 7, 0}}));
  EXPECT_EQ(Queued(sent), (std::vector<std::pair<int32_t, int32_t>>{{206101, 21}})) << "closing while searching cancels";
  EXPECT_FALSE(Duel_Match::isMatch) << "the cancel drops the matched duel";
  EXPECT_EQ(eng->prefs().GetInt("BattleBtnModel", 0), 2) << "the kept layout is written back";
  // The room's own list is emptied; the team model's changes only with the server's answer.
  ASSERT_TRUE(room->tm.has_value());
  // tm still has a value but holds no team: the list is emptied, not unset.
  EXPECT_TRUE(room->tm->empty());
  ASSERT_TRUE(TeamMgr::Instance().mTeam.has_value());
  ASSERT_EQ(TeamMgr::Instance().mTeam->size(), 1u);
  EXPECT_EQ(TeamMgr::Instance().mTeam->front().id(), 7);
  Frames(20);
  EXPECT_EQ(Athletics(), nullptr);
  // GameSystem outlives this test, so the 2 set above must not carry over into the next one.
  GameSystem::Instance().oldModel = 1;
}

// The room's own chat form: loaded once on the room channel, never the world's, on layer 15;
// asked again while shown it only changes its chat target.
TEST_F(MatchFormsLoopbackTest, AthleticsOwnChatFormSpeaksInTheRoomNotToTheWorld) {
  // Reads the shipped prefab from the source tree. If it cannot be opened the text stays empty,
  // and the search for the room tab below fails the test.
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/UIChat/UIChat.prefab");
  std::stringstream text;
  text << in.rdbuf();
  std::string chat = text.str();
  // The shipped form with its room tab hidden, so that showing it is the room's doing.
  const std::string roomTab = R"("name": "Room")";
  ASSERT_NE(chat.find(roomTab), std::string::npos);
  // Changes only the first match, and has to happen before the bundle is written, as the form is
  // loaded from that bundle.
  chat.replace(chat.find(roomTab), roomTab.size(), roomTab + R"(, "active": false)");
  h.WriteTemplateBundle("UIChat", {{"UIChat", chat}});
  EnterTown();
  SendTeam(104001, {Team(7, 21, {kHero}, kHero)});
  UIAthleticsMatch* room = Athletics();
  ASSERT_NE(room, nullptr);
  FunctionParamSet fps;
  fps.Set("Channel", std::string("Room"));
  room->InvokeUIChat(&fps);
  Frames(3);
  ASSERT_TRUE(room->m_ChatBg);
  auto* form = room->m_ChatBg->GetComponent<UIChat>();
  ASSERT_NE(form, nullptr);
  UIChatChannelSel* sel = form->mChannelSel.Get();
  ASSERT_NE(sel, nullptr);
  EXPECT_FALSE(sel->tgWorld->gameObject()->activeSelf());
  EXPECT_TRUE(sel->m_ChatRoom->gameObject()->activeSelf());
  EXPECT_EQ(room->m_ChatBg->layer(), 15);
  EXPECT_EQ(sel->m_ChatRoom->gameObject()->layer(), 15);
  EXPECT_TRUE(PumpUntil([&] { return form->eStatus() == UIForm::show; }));
  // Kept as a raw pointer to compare identity: the second call must reuse this object and not
  // build another form.
  engine::GameObject* first = room->m_ChatBg.Get();
  FunctionParamSet guild;
  guild.Set("Channel", std::string("Guild"));
  room->InvokeUIChat(&guild);
  EXPECT_EQ(room->m_ChatBg.Get(), first);
  EXPECT_EQ(form->mCurChannel, UIChat::GUILD);
}

// All cases run on one room, so every update must also undo what the previous one showed. No
// creation answer (104001) is sent; the first 104002 update has to open the room itself.
TEST_F(MatchFormsLoopbackTest, AthleticsButtonsFollowWhoHoldsTheRoom) {
  EnterTown();
  struct Case {
    const char* what;
    std::vector<Def::Team> teams;
    bool matchShown, startShown, startEnabled, kickShown;
  };
  // The holder's team comes first with camp 1 and the guest's second with camp 2. In the third row
  // the hero is second, so every button checked is hidden. startEnabled is looked at only where
  // the start button is shown.
  const std::vector<Case> cases = {
      {"the owner alone", {Team(7, 21, {kHero}, kHero)}, true, true, false, false},
      {"owner and rival, one each", {Team(7, 21, {kHero}, kHero), Team(8, 21, {kRival}, kRival, 2)}, false, true, true, true},
      {"a guest of the rival's room", {Team(8, 21, {kRival}, kRival), Team(7, 21, {kHero}, kHero, 2)}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendTeam(104002, c.teams);
    UIAthleticsMatch* room = Athletics();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Active(room->m_StartMatchBtn), c.matchShown);
    EXPECT_EQ(Active(room->startBattleButton), c.startShown);
    if (c.startShown) {
      EXPECT_EQ(Enabled(room->startBattleButton), c.startEnabled);
    }
    EXPECT_EQ(Active(room->kickButton), c.kickShown);
    if (c.teams.size() > 1) {
      // The hero is in first place in one case and in second in the other, yet the label must name
      // the rival both times.
      EXPECT_EQ(room->competitiveName->text(), "Role501");
    }
  }
  // Invitations from level 16 go out; level 15 is refused here.
  SendTeam(104002, {Team(7, 21, {kHero}, kHero)});
  UIAthleticsMatch* room = Athletics();
  ASSERT_NE(room, nullptr);
  // Empties the queue so that the counts below hold nothing but the invitations.
  Sync();
  for (auto [lvl, sends] : {std::pair{15, false}, {16, true}}) {
    room->CBInviteFriend(601, lvl);
    EXPECT_EQ(RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req").size(), sends ? 1u : 0u) << lvl;
  }
  // An empty update closes the room.
  SendTeam(104003, {});
  Frames(20);
  EXPECT_EQ(Athletics(), nullptr);
}

TEST_F(MatchFormsLoopbackTest, TeamRoomDailyLineRunsThroughTheExtraEntryQuests) {
  EnterTown();
  Config::QuestDetail quests;
  // Three extra-entry quests, each paying 2 of item idx * 10, for example 200170 for 20017. The
  // first two also pay one of group 7. The third has group 0 but still a group count of 1, which
  // shows that a group of 0 adds no reward.
  for (int32_t idx : {20017, 20018, 20019}) {
    auto* r = quests.add_item();
    r->set_idx(idx);
    r->set_reward_a(idx * 10);
    r->set_num_a(2);
    r->set_group_a(idx == 20019 ? 0 : 7);
    r->set_group_num_a(1);
  }
  Msg::GetConfig::Res delivery;
  *delivery.add_data() = itemtest::Record(300, quests, 0);
  Send("Msg.GetConfig.Res", delivery);
  Sync();
  SendTeam(104001, {Team(3, 50, {kHero}, kHero)});
  UITeamMatch* room = TeamRoom();
  ASSERT_NE(room, nullptr) << "a team stage's creation opens the team room";
  EXPECT_EQ(room->todaySurplusTime->text(), "T1033 5/5") << "no counter yet: the limit over the limit";
  // The id is made different from idx, so mixing up the two would show. The cases use status 2 for
  // accepted, 6 for removed and 7 for ended.
  auto quest = [](int32_t idx, int32_t status) {
    Def::Quest q;
    q.set_id(idx * 10);
    q.set_idx(idx);
    q.set_status(status);
    return q;
  };
  // Sets the used entries by the server's counter answer, the same route as in play, under the
  // type the room reads.
  auto counter = [&](int32_t used) {
    Msg::GetCounters::Res res;
    auto* c = res.add_counter();
    c->set_role(kHero);
    c->set_type(UITeamMatch::COUNTER_TEAM_USED);
    c->set_num(used);
    Send("Msg.GetCounters.Res", res);
    Sync();
  };
  using Rewards = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    int32_t used;
    std::vector<Def::Quest> quests;
    std::string line;
    Rewards rewards;
  };
  // Once all 5 entries are used, the line moves to the three extra quests. Each quest that has
  // ended or been removed takes one off: 3/3, 2/3, 1/3, 0/3. The text id steps along from 1035 to
  // 1038, and the rewards are those of the accepted quest.
  const std::vector<Case> cases = {
      {"entries left", 2, {}, "T1034 3/5", {}},
      {"used up, the first extra quest accepted", 5, {quest(20017, 2)}, "T1035 3/3", {{200170, 2}, {7, 1}}},
      {"the first ended, the second accepted", 5, {quest(20017, 7), quest(20018, 2)}, "T1036 2/3", {{200180, 2}, {7, 1}}},
      {"the second removed, the third accepted", 5, {quest(20017, 7), quest(20018, 6), quest(20019, 2)}, "T1037 1/3",
       {{200190, 2}}},
      {"all ended", 5, {quest(20017, 7), quest(20018, 7), quest(20019, 7)}, "T1038 0/3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counter(c.used);
    Msg::GetQuests::Res res;
    for (const Def::Quest& q : c.quests) *res.add_quest() = q;
    Send("Msg.GetQuests.Res", res);
    Sync();
    // The counter and quests are delivered first, and this team update comes last, before the line
    // is read. The check after it makes sure the update refreshed the open room and did not open a
    // second one.
    SendTeam(104005, {Team(3, 50, {kHero}, kHero)});
    ASSERT_EQ(TeamRoom(), room);
    EXPECT_EQ(room->todaySurplusTime->text(), c.line);
    // The case with entries left does not check the rewards; its empty list is just a filler.
    if (c.used == 5) {
      EXPECT_EQ(room->lstRewardShown, c.rewards);
    }
  }
}

TEST_F(MatchFormsLoopbackTest, TeamRoomAdvertisesOncePerCoolDownAndRepeatsQuickLinesOnlyAfterIt) {
  EnterTown();
  SendTeam(104001, {Team(3, 50, {kHero, kRival}, kHero)});
  UITeamMatch* room = TeamRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->curCombatText->text(), "[11EE3D]200") << "the summed combat above the recommended one is green";
  room->OnBtnMatch();
  auto ads = RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].channel(), 1);
  EXPECT_EQ(ads[0].content(), "~><:<>&$$@*&^%!@#Team for Crypt");
  EXPECT_FALSE(Enabled(room->quickInvite)) << "disabled through the count-down";
  SendTeam(104005, {Team(3, 50, {kHero, kRival}, kHero)});
  EXPECT_FALSE(Enabled(room->quickInvite)) << "a team update keeps it disabled while the count-down runs";

  // Quick lines go to the team channel; a second within the 100-frame cool-down is dropped.
  room->startGame();
  room->waitGame();
  Frames(50);
  room->waitGame();
  auto lines = RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].channel(), 7);
  EXPECT_EQ(lines[0].dst_role_id(), kHero);
  // 50 + 60 = 110 frames since the first line, just past the cool-down of 100, so this waitGame
  // goes out.
  Frames(60);
  room->waitGame();
  lines = RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].content(), "T1043 ");

  // The strategy line walks the stage's tips and starts over; without tips it is empty.
  std::vector<std::string> said;
  room->teamChatContent = std::vector<std::string>{"a", "b", "c"};
  room->teamChatTime = 0;
  // Four rounds over three tips, so the last one shows the wrap back to "a". Waiting 101 frames
  // each time puts every call just past the cool-down.
  for (int i = 0; i < 4; ++i) {
    Frames(101);
    room->strategyGame();
    for (const auto& r : RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req")) said.push_back(r.content());
  }
  // With the tips unset a message is still sent, with empty content; this is the "" that ends the
  // expected list.
  room->teamChatContent.reset();
  Frames(101);
  room->strategyGame();
  for (const auto& r : RequestsOf<Msg::Chat::Req>(Sync(), "Msg.Chat.Req")) said.push_back(r.content());
  EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c", "a", ""}));
}

TEST_F(MatchFormsLoopbackTest, TeamRoomInvitesThroughThePickerWithinItsLimits) {
  EnterTown();
  Msg::GetBuddies::Res buddies;
  buddies.set_all(true);
  // rel is the id of the friendship and id that of the friend's role; they differ so that an
  // invitation sent with the wrong one is noticed. A logout of 0 means online.
  auto add = [&](int64_t rel, int64_t id, int32_t lvl, int32_t status, int32_t logout) {
    Def::Buddy* b = buddies.add_buddy();
    b->set_id(rel);
    b->set_role_a(kHero);
    b->set_role_b(id);
    *b->mutable_buddy() = Tip(id, lvl);
    b->set_status(status);
    b->set_logout_time(logout);
  };
  add(1, 601, 20, 1, 0);   // online friend
  add(2, 602, 15, 1, 0);   // below the stage's level
  add(3, 603, 30, 1, 99);  // offline
  add(4, 604, 16, 1, 0);   // exactly the stage's level
  Send("Msg.GetBuddies.Res", buddies);
  Sync();
  SendTeam(104001, {Team(3, 50, {kHero}, kHero)});
  UITeamMatch* room = TeamRoom();
  ASSERT_NE(room, nullptr);
  room->OnBtnInviteFr();
  Sync();
  UITeamSelFriend* pick = room->mSelFriend.Get();
  ASSERT_NE(pick, nullptr);
  // Of the four friends, 601 and 604 remain: 602 is one level short of 16 and 603 has a logout
  // time.
  ASSERT_EQ(pick->uilstFr->ActiveCount(), 2) << "only the online friends from the stage's level";
  auto* row = dynamic_cast<UITeamSelFriendItem*>(pick->uilstFr->At(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->txtName->text(), "Role601");
  row->OnBtnInvite();
  row->OnBtnInvite();
  auto sent = RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req");
  ASSERT_EQ(sent.size(), 1u) << "a pressed row invites once";
  EXPECT_EQ(sent[0].oper(), 104010);
  EXPECT_EQ(sent[0].role(), 601);
  EXPECT_EQ(sent[0].team().type(), 50);
  // Refused locally: below the level, or already in the team.
  room->CBInviteFriend(602, 15);
  room->CBInviteFriend(kHero, 20);
  EXPECT_TRUE(RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req").empty());
  room->CBInviteFriend(604, 16);
  sent = RequestsOf<Msg::OperTeam::Req>(Sync(), "Msg.OperTeam.Req");
  ASSERT_EQ(sent.size(), 1u) << "the stage's own level is enough";
  EXPECT_EQ(sent[0].role(), 604);
  // The picker asks for the friend list again only once it is more than 9 s old.
  for (auto [age, asks] : {std::pair{9, false}, {10, true}}) {
    // Backdates the last fetch instead of waiting. An age of 9 is not yet more than 9 and sends
    // nothing; 10 sends one request.
    FriendManager::Cur()->recordStamp = GameTime::CurServerTime() - age;
    room->OnBtnInviteFr();
    EXPECT_EQ(RequestsOf<Msg::GetBuddies::Req>(Sync(), "Msg.GetBuddies.Req").size(), asks ? 1u : 0u) << age;
  }
}

TEST_F(MatchFormsLoopbackTest, StageTipsSurviveDamagedDocuments) {
  // Stage 119 has two groups with another stage's group between them. The parser must join both in
  // document order, giving a, b, d, and leave out c.
  const std::string valid = R"(<TeamPveTips><Group SceneId="119"><Tip Text="a"/><Tip Text="b"/></Group>
    <Group SceneId="120"><Tip Text="c"/></Group><Group SceneId="119"><Tip Text="d"/></Group></TeamPveTips>)";
  EXPECT_EQ(UITeamUtils::ParseTips(valid, 119), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_TRUE(UITeamUtils::ParseTips(valid, 121).empty());
  // The fixed seed gives the same 500 damaged documents on each run, so a failure can be repeated.
  std::mt19937 rng(20170);
  for (int i = 0; i < 500; ++i) {
    const std::string bad = testsupport::Mutate(valid, rng);
    const std::vector<std::string> tips = UITeamUtils::ParseTips(bad, 119);
    // Whatever survives is a tip of the document, never more than it held.
    EXPECT_LE(tips.size(), 4u) << bad;
  }
}

}  // namespace
}  // namespace clienttest
