// The guild war's forms in the running client against the test game server, with their
// shipped templates: the fort map's buttons by serial number, winners from the server
// variables, the rank requests; the fort detail's polling while shown, its member ranking and
// the refused attack; the matching panel's match and cancel by the war line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/GuildWarClock.h"
#include "../../app/HeldServerClock.h"
#include "../../app/RequestsOf.h"
#include "Cfg/CounterBase.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperGuild.pb.h"
#include "core/GameTime.h"
#include "data/CounterConf.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/GuildManager.h"
#include "features/social/UIGuildWarMatch.h"
#include "features/standings/UIGuildWar.h"
#include "features/standings/UIGuildWarDetail.h"
#include "features/standings/UIRulingBattleRank.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int32_t kHall = 991002;
constexpr int32_t kFort = 961001;  // forts 961001..961004 are sn 1..4
constexpr int kGuiLayer = 5;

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

Def::Member Member(int64_t id, const std::string& name, int32_t combat, int32_t points, int32_t sn) {
  Def::Member m;
  m.mutable_role()->set_id(id);
  m.mutable_role()->set_name(name);
  m.mutable_role()->set_combat(combat);
  auto* c = m.add_counter();
  c->set_type(UIGuildWarDetail::COUNTER_GUILD_PVP_POINT + sn);
  c->set_num(points);
  return m;
}

class GuildWarLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {195, 1311, 1312, 1313, 1314, 1315, 1316, 1317, 1318}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    WriteGuildScenes(kHub);
    h.WriteTemplateBundle("UIFort", {{"UIFort", Shipped("UIFort", "UIFort")}});
    h.WriteTemplateBundle("UIGuild", {{"UIGuildWarMatch", Shipped("UIGuild", "UIGuildWarMatch")},
                                      {"UIGuildInfo", Shipped("UIGuild", "UIGuildInfo")}});
    SetForts(4);
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    SysTimerConf::Instance().mSysTimer.reset();
    CounterConf::Instance().mCounterBase.reset();
    ClientTest::TearDown();
  }
  // The fixture's category 96 rows go; `n` forts take their place, listed by serial number.
  void SetForts(int n) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* items = table->mutable_item();
    for (int i = items->size() - 1; i >= 0; --i)
      if (items->Get(i).cate() == 96) items->DeleteSubrange(i, 1);
    auto add = [&](int32_t idx, int32_t cate, int32_t sn, const std::string& name) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_cate(cate);
      row->set_sn(sn);
      row->set_name(name);
      row->set_brief(name + " brief");
    };
    add(kTown, 93, 0, "town");
    add(kHall, 92, 0, "hall");
    for (int sn = 1; sn <= n; ++sn) add(kFort + sn - 1, 96, sn, "fort" + std::to_string(sn));
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  UILobby* Town() {
    UILobby* hub = EnterHubTown(kTown, 20);
    ClearNotices();
    Sync();
    return hub;
  }
  GuildManager& guild() { return *client().mGuildManager; }
  void GiveGuild(std::initializer_list<Def::Member> members) {
    Msg::OperGuild::Res res;
    res.set_oper(102504);
    Def::Guild* g = res.mutable_guild();
    g->set_id(7);
    g->set_name("Lanternwatch");
    for (const auto& m : members) *g->add_member() = m;
    Send("Msg.OperGuild.Res", res);
    Sync();
  }
  UIGuildWar* OpenMap(UILobby* hub) {
    hub->InvokeGuildWar();
    Frames(3);
    return hub->mUIGuildWar ? dynamic_cast<UIGuildWar*>(hub->mUIGuildWar.Get()) : nullptr;
  }
  static std::vector<int32_t> RankTypes(const std::vector<testnet::ClientFrame>& frames) {
    std::vector<int32_t> out;
    for (const auto& r : RequestsOf<Msg::GetRanks::Req>(frames, "Msg.GetRanks.Req")) out.push_back(r.type());
    return out;
  }
  static std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "?"; }
  // A daily war at 20:00: a fight of 1800 s, the default settlement of 300 s, its count-down
  // told from an hour before.
  static void DailyWar() { DailyGuildWar(1800, 3600); }
  static int32_t At(int h, int m, int sec) { return WarDaySecond(h, m, sec); }
};

// One button per fort in table order: the main fort full size with the first look, forts 2
// and 3 at 0.8 with the second, the others at 0.75 with the third; opening asks for each
// fort's guild ranking.
TEST_F(GuildWarLoopbackTest, FortButtonsScaleAndLookBySerialNumberAndEachFortsRankIsAsked) {
  UILobby* hub = Town();
  ASSERT_NE(hub, nullptr);
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(RankTypes(Sync()), (std::vector<int32_t>{16400, 16401, 16402, 16403}));
  const auto buttons = map->ShownButtons();
  ASSERT_EQ(buttons.size(), 4u);
  const float scales[] = {1.0f, 0.8f, 0.8f, 0.75f};
  const int looks[] = {0, 1, 1, 2};
  for (size_t k = 0; k < buttons.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(buttons[k]->mSceneBase, nullptr);
    EXPECT_EQ(buttons[k]->mSceneBase->sn(), int32_t(k) + 1);
    EXPECT_EQ(Text(buttons[k]->txtName), "fort" + std::to_string(k + 1));
    EXPECT_FLOAT_EQ(buttons[k]->transform()->localScale().x, scales[k]);
    EXPECT_EQ(buttons[k]->nLook, looks[k]);
  }
}

// Between wars a fort shows the winner its server variable names (level frame, name, held
// background); a fort without one, or with a zero winner, shows no guild.
TEST_F(GuildWarLoopbackTest, BetweenWarsTheWinnersComeFromTheServerVariables) {
  UILobby* hub = Town();
  Msg::GetVariables::Res vars;
  auto add = [&](int32_t idx, int64_t winner, int32_t lvl, const char* name) {
    auto* v = vars.add_var();
    v->set_idx(idx);
    v->set_val_i64(winner);
    v->set_val_i(lvl);
    v->set_val(name);
  };
  add(805031, 9001, 3, "Iron Oath");
  add(805033, 0, 5, "Gone");
  Send("Msg.GetVariables.Res", vars);
  Sync();
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_EQ(buttons.size(), 4u);
  struct Want {
    std::string name;
    int level, bg;
  };
  const Want want[] = {{"Iron Oath", 3, 1}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Text(buttons[k]->txtGuildName), want[k].name);
    EXPECT_EQ(buttons[k]->nLevelFrame, want[k].level);
    EXPECT_EQ(buttons[k]->nBgFrame, want[k].bg);
  }
  // A ranking that arrives while the war is closed leaves the winners on the map.
  Msg::GetRanks::Res rank;
  rank.set_type(16402);
  rank.add_rank()->mutable_role()->set_name("Leader");
  Send("Msg.GetRanks.Res", rank);
  Sync();
  EXPECT_EQ(Text(buttons[2]->txtGuildName), "");
}

TEST_F(GuildWarLoopbackTest, WithoutFortsTheMapAsksNothingAndSaysSo) {
  SetForts(0);
  UILobby* hub = Town();
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(RankTypes(Sync()).empty());
  EXPECT_TRUE(Logged("check scenebase"));
  EXPECT_TRUE(map->ShownButtons().empty());
}

// While the fort detail is shown it asks for its fort's ranking once every half second, and
// not at all once it is hidden again.
TEST_F(GuildWarLoopbackTest, TheFortDetailAsksForItsRankingEveryHalfSecondWhileShown) {
  UILobby* hub = Town();
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_EQ(buttons.size(), 4u);
  buttons[1]->OnFortInfo();
  UIGuildWarDetail* detail = buttons[1]->mGuildWarDetail.Get();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->gameObject()->activeSelf());
  EXPECT_EQ(Text(detail->txtName), "fort2");
  EXPECT_EQ(Text(detail->txtDesc), "fort2 brief");
  Sync();
  Frames(16, 0.125f);  // two seconds
  EXPECT_EQ(RankTypes(Sync()), (std::vector<int32_t>{16401, 16401, 16401, 16401}));
  buttons[1]->OnFortInfo();
  EXPECT_FALSE(detail->gameObject()->activeSelf());
  EXPECT_EQ(detail->mSceneBase, nullptr);
  Frames(16, 0.125f);
  EXPECT_TRUE(RankTypes(Sync()).empty());
}

// The own guild's ranking lists the members with points of this fort by points, then combat,
// both highest first; a member without points is left out and the own place stays text 195
// when the role is not listed. The all-guilds ranking shows the own guild's place.
TEST_F(GuildWarLoopbackTest, TheFortDetailRanksMembersByPointsThenCombatAndGuildsByTheirList) {
  UILobby* hub = Town();
  GiveGuild({Member(1, "Ann", 900, 50, 2), Member(2, "Bob", 1200, 50, 2), Member(3, "Cid", 3000, 20, 2),
             Member(4, "Dee", 5000, 0, 2), Member(5, "Eve", 9000, 70, 1)});
  ChangeScene(kHall, 5002);
  ASSERT_EQ(ModeName(), "GuildLobby");
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "GuildLobby"; }));
  Frames(3);
  hub = Lobby::UI();
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_EQ(buttons.size(), 4u);
  buttons[1]->OnFortInfo();
  UIGuildWarDetail* detail = buttons[1]->mGuildWarDetail.Get();
  ASSERT_NE(detail, nullptr);
  auto rows = [&] {
    std::vector<std::string> out;
    UIList* list = detail->uilstPlayers.Get();
    for (int i = 0; list && i < list->ActiveCount(); ++i)
      if (auto* r = list->At(i)->gameObject()->GetComponent<UIRulingBattleRankInfo>())
        out.push_back(r->txtName->text() + "/" + r->txtPoint->text());
    return out;
  };

  Msg::GetRanks::Res rank;
  rank.set_type(16401);
  for (auto [name, pts] : {std::pair{"Iron Oath", 300}, {"Lanternwatch", 120}}) {
    auto* e = rank.add_rank();
    e->mutable_role()->set_name(name);
    e->set_cur_val(pts);
  }
  Send("Msg.GetRanks.Res", rank);
  Sync();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Iron Oath/300", "Lanternwatch/120"}));
  EXPECT_EQ(Text(detail->txtRank), "T1314");
  EXPECT_EQ(Text(detail->txtSelfRank), "2");

  detail->tggAll->SetSelection(detail->tgSelfGuild.Get(), true);
  detail->OnToggleCheck(detail->tgSelfGuild.Get());
  EXPECT_EQ(rows(), (std::vector<std::string>{"Bob/50", "Ann/50", "Cid/20"}));
  EXPECT_EQ(Text(detail->txtRank), "T1316");
  EXPECT_EQ(Text(detail->txtSelfRank), "T195");
  // A ranking that arrives while the own guild is shown leaves the members on screen.
  Send("Msg.GetRanks.Res", rank);
  Sync();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Bob/50", "Ann/50", "Cid/20"}));
}

// The panel's poll is due on the frame that makes exactly half a second since it was shown,
// not on the frame before.
TEST_F(GuildWarLoopbackTest, TheFortDetailsPollIsDueOnTheFrameThatMakesHalfASecond) {
  UILobby* hub = Town();
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_EQ(buttons.size(), 4u);
  Sync();
  for (auto [quarters, asked] : {std::pair{1, 0u}, {2, 1u}}) {
    buttons[1]->OnFortInfo();  // shown: its timer starts from 0
    UIGuildWarDetail* detail = buttons[1]->mGuildWarDetail.Get();
    ASSERT_TRUE(detail && detail->gameObject()->activeSelf());
    Frames(quarters, 0.25f);
    buttons[1]->OnFortInfo();  // hidden, so the round trip below polls no more
    ASSERT_FALSE(detail->gameObject()->activeSelf());
    EXPECT_EQ(RankTypes(Sync()).size(), asked) << quarters << " quarter seconds";
  }
}

// In the hall a fort is attacked from the war's first fight second to its last; a second
// before the start and on the end second the attack is refused with text 1317.
TEST_F(GuildWarLoopbackTest, AFortIsAttackedFromTheWarsFirstSecondToItsLast) {
  DailyWar();
  Town();
  ChangeScene(kHall, 5002);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "GuildLobby"; }));
  Frames(3);
  UIGuildWar* map = OpenMap(Lobby::UI());
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_FALSE(buttons.empty());
  buttons[0]->OnFortInfo();
  UIGuildWarDetail* detail = buttons[0]->mGuildWarDetail.Get();
  ASSERT_NE(detail, nullptr);
  struct Case {
    int h, m, sec;
    bool attacks;
  };
  for (const Case& c : {Case{19, 59, 59, false}, {20, 0, 0, true}, {20, 29, 59, true}, {20, 30, 0, false}}) {
    SCOPED_TRACE(GameTime::TimeToString(At(c.h, c.m, c.sec)) + ":" + std::to_string(c.sec));
    Sync();
    ClearNotices();
    HoldServerClockAt(At(c.h, c.m, c.sec));
    detail->OnAttack();
    const auto scenes = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
    if (c.attacks) {
      ASSERT_EQ(scenes.size(), 1u);
      EXPECT_EQ(scenes[0].scene_id(), kFort);
      EXPECT_TRUE(Notices().empty());
    } else {
      EXPECT_TRUE(scenes.empty());
      ASSERT_EQ(Notices().size(), 1u);
      EXPECT_EQ(Notices()[0].sMsg, "T1317");
    }
  }
}

// The fort buttons tell the settlement from the war's end second to the settlement's last
// second; during the fight and once it is settled they show the guild level.
TEST_F(GuildWarLoopbackTest, TheFortButtonsTellTheSettlementFromTheWarsEndToItsLastSecond) {
  DailyWar();
  UIGuildWar* map = OpenMap(Town());
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_FALSE(buttons.empty());
  ASSERT_TRUE(buttons[0]->txtAccounting && buttons[0]->picGuildLevel);
  struct Case {
    int h, m, sec;
    bool settling;
  };
  for (const Case& c : {Case{20, 29, 59, false}, {20, 30, 0, true}, {20, 34, 59, true}, {20, 35, 0, false}}) {
    HoldServerClockAt(At(c.h, c.m, c.sec));
    Frames(1, 0.25f);  // the map's next look; a quarter second leaves the clock on its second
    for (UIGuildWarBtn* b : buttons) {
      EXPECT_EQ(b->txtAccounting->gameObject()->activeSelf(), c.settling) << c.h << ":" << c.m << ":" << c.sec;
      EXPECT_EQ(b->picGuildLevel->gameObject()->activeSelf(), !c.settling) << c.h << ":" << c.m << ":" << c.sec;
    }
  }
}

// The map's title and count-down tell the hour before the war, the fight and the settlement,
// each from its first second to its last; outside them the count-down is hidden.
TEST_F(GuildWarLoopbackTest, TheMapsCountDownTellsEachPhaseFromItsFirstSecondToItsLast) {
  DailyWar();
  UIGuildWar* map = OpenMap(Town());
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->cdPreTime && map->txtBattleTitle);
  struct Case {
    int h, m, sec;
    const char* title;  // nullptr: the count-down hidden
    float left;
  };
  const Case cases[] = {{18, 59, 59, nullptr, 0}, {19, 0, 0, "T1311", 3600}, {19, 59, 59, "T1311", 1},
                        {20, 0, 0, "T1312", 1800},  {20, 29, 59, "T1312", 1},  {20, 30, 0, "T1313", 300},
                        {20, 34, 59, "T1313", 1},   {20, 35, 0, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.sec));
    map->txtBattleTitle->SetText("");
    HoldServerClockAt(At(c.h, c.m, c.sec));
    map->OnCountDownZero(map->cdPreTime.Get());  // the count-down's end reads the phase again
    ASSERT_EQ(map->cdPreTime->gameObject()->activeSelf(), c.title != nullptr);
    if (c.title) {
      EXPECT_EQ(Text(map->txtBattleTitle), c.title);
      EXPECT_FLOAT_EQ(map->cdPreTime->fSec, c.left);
    }
  }
}

// Outside the war's open time the attack is refused with text 1317 and no scene is asked for.
TEST_F(GuildWarLoopbackTest, AttackingOutsideTheWarsTimeIsRefused) {
  UILobby* hub = Town();
  UIGuildWar* map = OpenMap(hub);
  ASSERT_NE(map, nullptr);
  const auto buttons = map->ShownButtons();
  ASSERT_FALSE(buttons.empty());
  buttons[0]->OnFortInfo();
  ClearNotices();
  buttons[0]->mGuildWarDetail->OnAttack();
  EXPECT_TRUE(RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req").empty());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].sMsg, "T1317");
}

// The matching panel asks to be matched in the war line's mode, 961001 + line - 1, shows its
// close button once ten seconds have passed, and closing cancels in the same mode; without a
// line nothing is asked.
TEST_F(GuildWarLoopbackTest, TheMatchingPanelMatchesInTheLinesModeAndCancelsOnClose) {
  UILobby* hub = Town();
  struct Case {
    int32_t line;
    std::vector<int32_t> mode;  // none when nothing is sent
  };
  for (const Case& c : {Case{3, {961003}}, Case{1, {961001}}, Case{-1, {}}}) {
    SCOPED_TRACE(c.line);
    guild().nGuildWarLine = c.line;
    hub->InvokeGuildWarMatchView();
    auto asked = RequestsOf<Msg::MatchMaking::Req>(Sync(), "Msg.MatchMaking.Req");
    ASSERT_EQ(asked.size(), c.mode.size());
    if (!c.mode.empty()) {
      EXPECT_EQ(asked[0].event(), 206100);
      EXPECT_EQ(asked[0].mode(), c.mode[0]);
    }
    auto* panel = hub->mUIGuildWarMatch->gameObject()->GetComponent<UIGuildWarMatch>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->goClose, nullptr);
    EXPECT_FALSE(panel->goClose->activeSelf());
    Frames(19, 0.5f);
    EXPECT_FALSE(panel->goClose->activeSelf()) << "9.5 s";
    Frames(2, 0.5f);
    EXPECT_TRUE(panel->goClose->activeSelf()) << "10.5 s";
    panel->OnClose();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    asked = RequestsOf<Msg::MatchMaking::Req>(Sync(), "Msg.MatchMaking.Req");
    ASSERT_EQ(asked.size(), c.mode.size());
    if (!c.mode.empty()) {
      EXPECT_EQ(asked[0].event(), 206101);
      EXPECT_EQ(asked[0].mode(), c.mode[0]);
    }
  }
}

}  // namespace
}  // namespace clienttest
