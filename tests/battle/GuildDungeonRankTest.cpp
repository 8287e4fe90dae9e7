// The guild-dungeon lobby's rank panel in the running client: placed with the hub in the
// guild hall and the guild-dungeon lobby, it lists the guild's members by grade and combat
// power, asks for the server's guild ranking and shows it on its guild tab only, follows the
// guild's answers, and slides in and out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../app/RequestsOf.h"
#include "Def/Common.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/OperGuild.pb.h"
#include "features/standings/UIGuildDungeonRank.h"
#include "features/standings/UIRulingBattleRank.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Message.h"

namespace clienttest {
namespace {

constexpr int32_t kRankGuildHall = 991002, kRankGuildDungeon = 991003, kRankTown = 991000;
constexpr int kRankGui = 5;

const char* kRankHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}, "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

std::string RankLabel(const std::string& name) {
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [{"type": "widgets.Label"}]})";
}
std::string RankTab(const std::string& name, bool on) {
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [{"type": "widgets.Toggle", "fields": {"value": )" +
         (on ? "true" : "false") + R"(, "group": 9, "onChangeTarget": {"ref": "Tabs"}, "onChangeMethod": "OnCheck"}}],
         "children": [)" + RankLabel("Tip") + "]}";
}
// The panel as the bundle ships it: the two tabs with captions, the list of rank rows, an animator.
std::string RankPanel() {
  return R"({"name": "UIGuildDungeonRank", "layer": 5, "components": [
      {"type": "UIGuildDungeonRank", "fields": {"svPlayers": {"ref": "Scroll"}, "uilstPlayers": {"ref": "Scroll/List"},
        "grPlayers": {"ref": "Scroll/List"}, "antPanel": {"ref": ""}, "tggTabs": {"ref": "Tabs"}, "tgZb": {"ref": "Tabs/tgZB"},
        "txtMemberTip": {"ref": "Tabs/tgZB/Tip"}, "txtGuildTip": {"ref": "Tabs/tgGuild/Tip"}}},
      {"type": "widgets.Animator"}], "children": [
      {"name": "Tabs", "layer": 5, "components": [{"type": "UIToggleGroup", "fields": {"goEvent": {"ref": ""}, "sEvent": "OnSelTab"}}],
       "children": [)" + RankTab("tgZB", true) + ", " + RankTab("tgGuild", false) + R"(]},
      {"name": "Scroll", "layer": 5, "components": [{"type": "widgets.ScrollView"}], "children": [
        {"name": "List", "layer": 5, "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Scroll/List/Cell"}}},
          {"type": "widgets.Grid", "fields": {"cellWidth": 40, "cellHeight": 40}}], "children": [
          {"name": "Cell", "layer": 5, "active": false, "components": [{"type": "UIRulingBattleRankInfo",
            "fields": {"picRank3": {"ref": "Scroll/List/Cell/Medal"}, "txtRank": {"ref": "Scroll/List/Cell/Place"},
              "txtName": {"ref": "Scroll/List/Cell/Name"}, "txtPoint": {"ref": "Scroll/List/Cell/Point"},
              "txtDamage": {"ref": "Scroll/List/Cell/Kind"}, "picDamage": {"ref": "Scroll/List/Cell/Bar"}}}], "children": [
            {"name": "Medal", "layer": 5, "components": [{"type": "widgets.Sprite"}]},
            {"name": "Bar", "layer": 5, "components": [{"type": "widgets.Sprite"}]}, )" +
         RankLabel("Place") + ", " + RankLabel("Name") + ", " + RankLabel("Point") + ", " + RankLabel("Kind") + "]}]}]}]}";
}

Def::Member RankMember(const std::string& name, int64_t combat, std::vector<int32_t> grades) {
  Def::Member m;
  m.mutable_role()->set_name(name);
  m.mutable_role()->set_combat(combat);
  for (int32_t g : grades) {
    Def::Counter* c = m.add_counter();
    c->set_type(UIGuildDungeonRank::COUNTER_GUILD_DUNGEON_GRADE);
    c->set_num(g);
  }
  return m;
}

class GuildDungeonRankTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kRankGui, "GUI");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kRankHub}});
    WriteGuildScenes(kRankHub);
    h.WriteTemplateBundle("UIGuildDungeonRank", {{"UIGuildDungeonRank", RankPanel()}});
    GameLang::SetText(1138, "grade");
    GameLang::SetText(1140, "guild grade");
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto [idx, cate] : {std::pair{kRankTown, 91}, {kRankGuildHall, 92}, {kRankGuildDungeon, 95}}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_cate(cate);
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }

  // Logged in with a guild (the hero among its members), in a guild lobby scene with its hub.
  UIGuildDungeonRank* EnterWithGuild(int32_t scene, std::vector<Def::Member> members) {
    LoginAsHero();
    guild.set_id(61);
    guild.set_name("Owls");
    for (auto& m : members) *guild.add_member() = m;
    SendGuild();
    sentOnEntry = ChangeScene(scene, 7000 + scene);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && Lobby::Cur()->bSceneBuiltAlready; }));
    Frames(2);
    for (auto& f : Sync()) sentOnEntry.push_back(f);
    return Panel();
  }
  static UIGuildDungeonRank* Panel() {
    UILobby* hub = Lobby::UI();
    return hub ? hub->gameObject()->GetComponentInChildren<UIGuildDungeonRank>(true) : nullptr;
  }
  void SendGuild() {
    Msg::OperGuild::Res res;
    res.set_oper(Def::EVENT_GUILD_GET);
    *res.mutable_guild() = guild;
    Send("Msg.OperGuild.Res", res);
    Sync();
  }
  void SendGuildRanks(std::vector<std::pair<std::string, int32_t>> guilds) {
    Msg::GetRanks::Res res;
    res.set_type(UIGuildDungeonRank::kGuildDungeonRank);
    for (auto& [name, val] : guilds) {
      Def::Rank* r = res.add_rank();
      r->set_type(UIGuildDungeonRank::kGuildDungeonRank);
      r->mutable_role()->set_name(name);
      r->set_cur_val(val);
    }
    Send("Msg.GetRanks.Res", res);
    Sync();
  }
  // Each shown row as "place|name|value".
  static std::vector<std::string> Rows(UIGuildDungeonRank* p) {
    std::vector<std::string> out;
    UIList* list = p->uilstPlayers.Get();
    for (int i = 0; i < list->ActiveCount(); ++i) {
      auto* row = list->At(i)->gameObject()->GetComponent<UIRulingBattleRankInfo>();
      const std::string place = row->picRank3->spriteName().empty() ? row->txtRank->text() : row->picRank3->spriteName();
      out.push_back(place + "|" + row->txtName->text() + "|" + row->txtPoint->text());
    }
    return out;
  }
  static UIRulingBattleRankInfo* Row(UIGuildDungeonRank* p, int i) {
    return p->uilstPlayers->At(i)->gameObject()->GetComponent<UIRulingBattleRankInfo>();
  }

  Def::Guild guild;
  std::vector<ClientFrame> sentOnEntry;
};

// Grades 30, 50, 50 with combat powers 900, 800, 1200 and a member without a grade: by
// grade, then power; the ungraded one last with 0. The hero's own row takes the own colour,
// and the panel has asked for the guild ranking.
TEST_F(GuildDungeonRankTest, MembersAreRankedByGradeThenCombatPowerAndTheGuildListIsAskedFor) {
  auto* p = EnterWithGuild(kRankGuildDungeon, {RankMember("Ada", 900, {30}), RankMember("Hero", 800, {10, 50}),
                                               RankMember("Cy", 1200, {50}), RankMember("Dot", 5000, {})});
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(GuildManager::Cur(), client().mGuildManager.get());
  EXPECT_FALSE(p->bOpen);
  std::vector<int32_t> asked;
  for (const auto& r : RequestsOf<Msg::GetRanks::Req>(sentOnEntry, "Msg.GetRanks.Req")) asked.push_back(r.type());
  EXPECT_EQ(asked, std::vector<int32_t>{UIGuildDungeonRank::kGuildDungeonRank});
  EXPECT_EQ(Rows(p), (std::vector<std::string>{"1|Cy|50", "2|Hero|50", "3|Ada|30", "4|Dot|0"}));
  EXPECT_EQ(Row(p, 1)->txtName->color(), UIRulingBattleRankInfo::kOwnColor);
  EXPECT_EQ(Row(p, 1)->picDamage->spriteName(), "Ui/xiaBG");
  EXPECT_EQ(Row(p, 0)->txtName->color(), UIRulingBattleRankInfo::kOtherNameColor);
  EXPECT_EQ(Row(p, 0)->txtDamage->text(), "grade");
  EXPECT_EQ(p->txtMemberTip->color(), engine::Color{});
  EXPECT_EQ(p->txtGuildTip->color(), UIGuildDungeonRank::kOtherTabColor);
}

// A guild ranking that arrives on the member tab leaves the list alone; the guild tab then
// shows it, the own guild in the own colour, and follows later lists; back on the member tab
// the members return.
TEST_F(GuildDungeonRankTest, TheGuildRankingShowsOnlyOnTheGuildTab) {
  auto* p = EnterWithGuild(kRankGuildHall, {RankMember("Hero", 800, {20})});
  ASSERT_NE(p, nullptr);
  SendGuildRanks({{"Lynx", 900}, {"Owls", 800}, {"Bats", 50}, {"Elk", 10}});
  EXPECT_EQ(Rows(p), std::vector<std::string>{"1|Hero|20"});
  widgets::Toggle* guildTab = p->tggTabs->At(1);
  ASSERT_NE(guildTab, nullptr);
  p->tggTabs->SetSelection(guildTab, true);
  EXPECT_EQ(Rows(p), (std::vector<std::string>{"1|Lynx|900", "2|Owls|800", "3|Bats|50", "4|Elk|10"}));
  EXPECT_EQ(Row(p, 1)->txtPoint->color(), UIRulingBattleRankInfo::kOwnColor);
  EXPECT_EQ(Row(p, 0)->txtPoint->color(), UIRulingBattleRankInfo::kOtherNameColor);
  EXPECT_EQ(Row(p, 0)->txtDamage->text(), "guild grade");
  EXPECT_EQ(p->txtGuildTip->color(), engine::Color{});
  EXPECT_EQ(p->txtMemberTip->color(), UIGuildDungeonRank::kOtherTabColor);
  SendGuildRanks({{"Owls", 950}});
  EXPECT_EQ(Rows(p), std::vector<std::string>{"1|Owls|950"});
  p->tggTabs->SetSelection(p->tgZb.Get(), true);
  EXPECT_EQ(Rows(p), std::vector<std::string>{"1|Hero|20"});
}

// A guild answer in the guild lobby lists the members again; the panel lives only in the
// guild hall and the guild-dungeon lobby, not in the town.
TEST_F(GuildDungeonRankTest, AGuildAnswerRefreshesTheMembersAndTheTownHasNoPanel) {
  auto* p = EnterWithGuild(kRankGuildDungeon, {RankMember("Hero", 800, {20})});
  ASSERT_NE(p, nullptr);
  *guild.add_member() = RankMember("Ada", 100, {40});
  SendGuild();
  EXPECT_EQ(Rows(p), (std::vector<std::string>{"1|Ada|40", "2|Hero|20"}));
  ChangeScene(kRankTown, 7100);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && Lobby::Cur()->bSceneBuiltAlready && !dynamic_cast<GuildLobby*>(Lobby::Cur()); }));
  Frames(2);
  EXPECT_EQ(Panel(), nullptr);
}

// The open button slides the panel in and then out again; the close button hides it.
TEST_F(GuildDungeonRankTest, TheOpenButtonSlidesThePanelInAndOut) {
  auto* p = EnterWithGuild(kRankGuildHall, {});
  ASSERT_NE(p, nullptr);
  auto* anim = p->gameObject()->GetComponent<widgets::Animator>();
  widgets::SendMessage(p->gameObject(), "OnBtnOpen");
  EXPECT_TRUE(p->bOpen);
  EXPECT_EQ(anim->currentState(), "GuildLobbyShow");
  widgets::SendMessage(p->gameObject(), "OnBtnOpen");
  EXPECT_FALSE(p->bOpen);
  EXPECT_EQ(anim->currentState(), "GuildLobbyHide");
  EXPECT_EQ(anim->playCount(), 2);
  widgets::SendMessage(p->gameObject(), "OnClose");
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

// Places up to 3 take the medal, from 4 the label.
TEST(RulingBattleRankInfoTest, PlacesUpToThreeShowTheMedalAndBeyondTheLabel) {
  engine::Engine eng;
  engine::GameObject* go = eng.CreateGameObject("Row");
  auto* row = go->AddComponent<UIRulingBattleRankInfo>();
  row->picRank3 = go->AddComponent<widgets::Sprite>();
  row->txtRank = eng.CreateGameObject("Place", go->transform())->AddComponent<widgets::Label>();
  for (auto [place, medal, label] : {std::tuple{1, "1", ""}, {3, "3", ""}, {4, "", "4"}, {12, "", "12"}}) {
    row->_ShowRankNum(place);
    EXPECT_EQ(row->picRank3->spriteName(), medal) << place;
    EXPECT_EQ(row->txtRank->text(), label) << place;
  }
}

}  // namespace
}  // namespace clienttest
