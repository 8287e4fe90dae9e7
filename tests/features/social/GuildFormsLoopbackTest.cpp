// The guild card, the guild hall's red-dot markers and the monuments in the running client
// against the test game server: the card's lines from a guild record and the level table; the
// markers set by every guild update in the hall and the fort-reward test by the script; the
// monument table's rows, mail types and winner variables across a redelivery, a row's state,
// winner and claim, the hub's rank mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/GuildBase.pb.h"
#include "Cfg/MonumentBase.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRoleTips.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/OperGuild.pb.h"
#include "Msg/OperMail.pb.h"
#include "features/social/GuildManager.h"
#include "features/social/GuildNotif.h"
#include "features/social/MonumentPro.h"
#include "features/social/UIGuildInfo.h"
#include "features/social/UIMonumentItem.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyFuncNotif.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "script/ScriptMgr.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int32_t kHall = 991002;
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

Config::MonumentBase Monuments(std::initializer_list<std::pair<int32_t, int32_t>> goals) {
  Config::MonumentBase t;
  for (auto [type, group] : goals) {
    auto* r = t.add_item();
    r->set_type(type);
    r->set_group_id(group);
    r->set_brief("goal " + std::to_string(type) + "." + std::to_string(group));
    r->set_item_idx_a(501);
    r->set_item_num_a(2);
  }
  return t;
}

Def::Mail RewardMail(int64_t id, int32_t type, int32_t status) {
  Def::Mail m;
  m.set_id(id);
  m.set_type(type);
  m.set_status(status);
  m.set_item_idx_a(501);
  m.set_item_stack_a(2);
  return m;
}

class GuildFormsLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {399, 400, 403}) GameLang::SetText(n, "T" + std::to_string(n) + " {0}");
    for (int n : {401, 402}) GameLang::SetText(n, "T" + std::to_string(n) + " {0} {1}");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    WriteGuildScenes(kHub);
    h.WriteTemplateBundle("UIGuild", {{"UIGuildInfo", Shipped("UIGuild", "UIGuildInfo")},
                                      {"UIGuildWarMatch", Shipped("UIGuild", "UIGuildWarMatch")}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto [idx, cate] : {std::pair{kTown, 93}, {kHall, 92}}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_cate(cate);
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    MonumentPro::Instance().SetMonumentConf(nullptr);
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    MonumentPro::Instance().SetMonumentConf(nullptr);
    ClientTest::TearDown();
  }
  GuildManager& guild() { return *client().mGuildManager; }
  MailManager& mails() { return *client().mMailManager; }
  void Deliver(int32_t type, const google::protobuf::Message& t, const std::string& md5) {
    Msg::GetConfig::Res res = itemtest::Delivery({{type, &t}});
    res.mutable_data(0)->set_md5(md5);
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  void SendGuild(const Def::Guild& g) {
    Msg::OperGuild::Res res;
    res.set_oper(102504);
    *res.mutable_guild() = g;
    Send("Msg.OperGuild.Res", res);
    Sync();
  }
  void SendMails(std::initializer_list<Def::Mail> list) {
    Msg::GetMails::Res res;
    for (const auto& m : list) *res.add_mail() = m;
    Send("Msg.GetMails.Res", res);
    Sync();
  }
  void SendVariables(std::initializer_list<std::pair<int32_t, int64_t>> vars) {
    Msg::GetVariables::Res res;
    for (auto [idx, v] : vars) {
      auto* var = res.add_var();
      var->set_idx(idx);
      var->set_val_i64(v);
    }
    Send("Msg.GetVariables.Res", res);
    Sync();
  }
  // A monument row with its name label, as the monument screen's row template has it.
  UIMonumentItem* MakeRow() {
    engine::GameObject* go = eng->CreateGameObject("MonumentRow");
    engine::GameObject* name = eng->CreateGameObject("Name");
    name->transform()->SetParent(go->transform());
    auto* item = go->AddComponent<UIMonumentItem>();
    item->m_txtName = name->AddComponent<widgets::Label>();
    return item;
  }
};

// Goals of kind t and number g take mail type 30000 + 1000 t + g and winner variables
// 820001 + 10000 t + 10 g + slot; the kinds list in table order; a later delivery replaces
// the rows, so no goal is listed twice, and a row held from before stays whole.
TEST_F(GuildFormsLoopbackTest, MonumentRowsTakeTheirNumbersAndARedeliveryReplacesThem) {
  LoginAsHero();
  MonumentPro& mp = MonumentPro::Instance();
  EXPECT_FALSE(mp.data_complete());
  EXPECT_FALSE(MonumentPro::IsMonumentHasReward(mp.GetLstReward()));
  Deliver(913, Monuments({{1, 1}, {3, 1}, {1, 2}, {2, 7}}), "m1");
  ASSERT_TRUE(mp.data_complete());
  const auto kind1 = mp.GetRewardLstByType(1);
  ASSERT_EQ(kind1.size(), 2u);
  EXPECT_EQ(kind1[0]->group_id(), 1);
  EXPECT_EQ(kind1[1]->group_id(), 2);
  struct Case {
    int32_t type, group, mail, firstVar;  // 0, 0: no goal of the mail range
  };
  for (const Case& c : {Case{1, 1, 31001, 830011}, Case{1, 2, 31002, 830021}, Case{2, 7, 32007, 840071},
                        Case{3, 1, 33001, 850011}, Case{0, 0, 30000, 820001}, Case{9, 999, 39999, 919991},
                        Case{10, 0, 0, 0}, Case{0, -1, 0, 0}, Case{-1, 1500, 30500, 825001}, Case{214749, 0, 0, 0},
                        Case{INT32_MAX, INT32_MAX, 0, 0}, Case{INT32_MIN, 0, 0, 0}}) {
    Config::MonumentBase::Item r;
    r.set_type(c.type);
    r.set_group_id(c.group);
    EXPECT_EQ(MonumentPro::MailType(r), c.mail) << c.type << "." << c.group;
    for (int32_t slot = 0; slot < 5; ++slot)
      EXPECT_EQ(MonumentPro::WinnerVariable(r, slot), c.firstVar != 0 ? c.firstVar + slot : 0) << c.type;
  }
  const MonumentPro::RowPtr held = kind1[1];
  Deliver(913, Monuments({{1, 1}, {1, 5}}), "m2");
  EXPECT_EQ(mp.GetLstReward().size(), 2u) << "the second delivery's rows only";
  ASSERT_EQ(mp.GetRewardLstByType(1).size(), 2u);
  EXPECT_EQ(mp.GetRewardLstByType(1)[1]->group_id(), 5);
  EXPECT_EQ(held->group_id(), 2) << "the row held from the first delivery";
  Deliver(913, Config::MonumentBase(), "m3");
  EXPECT_FALSE(mp.data_complete());
}

// A goal's row: state 0 without its reward mail, 2 while the mail has items, 1 once taken;
// the claim sends the mail's take request and the status answer redraws the row; the hub's
// rank mark follows the waiting reward.
TEST_F(GuildFormsLoopbackTest, AMonumentRowShowsItsMailStateClaimsAndTheRankMarkFollows) {
  UILobby* hub = EnterHubTown(kTown, 20);
  ASSERT_NE(hub, nullptr);
  Deliver(913, Monuments({{2, 7}, {1, 1}}), "m1");
  UIMonumentItem* row = MakeRow();
  row->ShowItemConf(MonumentPro::Instance().GetRewardLstByType(2).front());
  EXPECT_EQ(row->nState, UIMonumentItem::kNoMail);
  EXPECT_FALSE(UILobbyFuncNotif::fnMonumentHasReward());

  SendMails({RewardMail(77, 32007, 0), RewardMail(78, 31001, MailManager::MAIL_STATUS_EXTRACTED)});
  row->ShowItemConf(row->m_Conf);
  EXPECT_EQ(row->nState, UIMonumentItem::kToTake);
  EXPECT_TRUE(UILobbyFuncNotif::fnMonumentHasReward());
  Sync();
  row->OnGetMailReward();
  const auto asked = RequestsOf<Msg::OperMail::Req>(Sync(), "Msg.OperMail.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].oper(), 103005);
  EXPECT_EQ(asked[0].id(), 77);

  Msg::OperMail::Res res;
  res.set_id(77);
  res.set_status(MailManager::MAIL_STATUS_EXTRACTED | MailManager::MAIL_STATUS_READ);
  Send("Msg.OperMail.Res", res);
  Sync();
  EXPECT_EQ(row->nState, UIMonumentItem::kTaken) << "redrawn by the status answer";
  EXPECT_FALSE(UILobbyFuncNotif::fnMonumentHasReward()) << "a taken reward lights nothing";
}

// One role-card request per winner slot that holds a role; only the first slot's winner is
// shown, and with the first slot empty nobody is.
TEST_F(GuildFormsLoopbackTest, AMonumentRowAsksForEachWinnerAndShowsTheFirst) {
  EnterHubTown(kTown, 20);
  Deliver(913, Monuments({{2, 7}, {2, 8}}), "m1");
  SendVariables({{840071, 501}, {840074, 504}, {840081, 0}, {840082, 602}});
  struct Case {
    size_t row;
    std::vector<int64_t> asked;
    std::string shown;
  };
  for (const Case& c : {Case{0, {501, 504}, "Winner501"}, Case{1, {602}, ""}}) {
    SCOPED_TRACE(c.row);
    UIMonumentItem* row = MakeRow();
    Sync();
    row->ShowItemConf(MonumentPro::Instance().GetRewardLstByType(2)[c.row]);
    std::vector<int64_t> ids;
    for (const auto& r : RequestsOf<Msg::GetRoleTips::Req>(Sync(), "Msg.GetRoleTips.Req")) {
      ASSERT_EQ(r.rid_size(), 1);
      ids.push_back(r.rid(0));
    }
    EXPECT_EQ(ids, c.asked);
    Msg::GetRoleTips::Res tips;
    for (int64_t id : ids) {
      auto* t = tips.add_role();
      t->set_id(id);
      t->set_name("Winner" + std::to_string(id));
      t->set_lvl(30);
    }
    Send("Msg.GetRoleTips.Res", tips);
    Sync();
    EXPECT_EQ(row->m_txtName->text(), c.shown);
    EXPECT_EQ(row->lstRoleTip.size(), ids.size());
  }
}

// One row entry shown for one goal after another: each shows its own first winner, none when
// the goal has none, and a winner whose tip it holds already at once.
TEST_F(GuildFormsLoopbackTest, AReusedMonumentRowShowsItsOwnWinner) {
  EnterHubTown(kTown, 20);
  Deliver(913, Monuments({{2, 7}, {2, 8}, {2, 9}}), "m1");
  SendVariables({{840071, 501}, {840081, 0}, {840082, 602}, {840091, 602}});
  UIMonumentItem* row = MakeRow();
  Sync();
  const std::pair<size_t, const char*> shows[] = {{0, "Winner501"}, {1, ""}, {2, "Winner602"}};
  for (auto [goal, shown] : shows) {
    SCOPED_TRACE(goal);
    row->ShowItemConf(MonumentPro::Instance().GetRewardLstByType(2)[goal]);
    Msg::GetRoleTips::Res tips;
    for (const auto& r : RequestsOf<Msg::GetRoleTips::Req>(Sync(), "Msg.GetRoleTips.Req")) {
      auto* t = tips.add_role();
      t->set_id(r.rid(0));
      t->set_name("Winner" + std::to_string(r.rid(0)));
    }
    Send("Msg.GetRoleTips.Res", tips);
    Sync();
    EXPECT_EQ(row->m_txtName->text(), shown);
  }
}

// The guild card reads the guild's record and its level's row of the level table; a record
// without a master leaves the master line as it was.
TEST_F(GuildFormsLoopbackTest, TheGuildCardShowsTheRecordAgainstItsLevelsRow) {
  UILobby* hub = EnterHubTown(kTown, 20);
  Config::GuildBase levels;
  for (int32_t lvl = 1; lvl <= 4; ++lvl) {
    auto* r = levels.add_item();
    r->set_lvl(lvl);
    r->set_exp(1000 * lvl);
    r->set_member(10 + lvl);
  }
  Deliver(140, levels, "g1");
  auto* card = dynamic_cast<UIGuildInfo*>(hub->InvokeGuildInfo());
  ASSERT_NE(card, nullptr);
  Def::Guild g;
  g.set_name("Lanternwatch");
  g.set_lvl(3);
  g.set_sid(12);
  g.set_member_num(9);
  auto* exp = g.add_counter();
  exp->set_type(2033);
  exp->set_num(1500);
  g.mutable_master()->set_name("Mira");
  card->ShowGuildInfoByGuild(&g);
  EXPECT_EQ(card->txtName->text(), "Lanternwatch");
  EXPECT_EQ(card->txtLv->text(), "T399 3");
  EXPECT_EQ(card->txtGuildId->text(), "T400 12");
  EXPECT_EQ(card->txtExp->text(), "T401 1500 3000");
  EXPECT_EQ(card->txtMemberNum->text(), "T402 9 13");
  EXPECT_EQ(card->txtMaster->text(), "T403 Mira");
  g.clear_master();
  g.set_name("Other");
  card->ShowGuildInfoByGuild(&g);
  EXPECT_EQ(card->txtName->text(), "Other");
  EXPECT_EQ(card->txtMaster->text(), "T403 Mira");
}

// In the guild hall every guild update sets the markers from the guild model's tests: the
// applications marker for a master with applicants, the fort-reward marker for the master
// while the script says rewards wait; a missing marker is skipped.
TEST_F(GuildFormsLoopbackTest, TheHallsMarkersFollowEveryGuildUpdate) {
  EnterHubTown(kTown, 20);
  ScriptMgr::Instance().ScriptDoString(
      "FortRewardUtils = { waiting = true }\n"
      "function FortRewardUtils.HasRewardToDistr() return FortRewardUtils.waiting end");
  ChangeScene(kHall, 5002);
  ASSERT_EQ(ModeName(), "GuildLobby");
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "GuildLobby"; }));
  Frames(3);
  engine::GameObject* go = eng->CreateGameObject("HallMarks");
  auto* marks = go->AddComponent<GuildNotif>();
  engine::GameObject* apply = eng->CreateGameObject("Apply");
  engine::GameObject* reward = eng->CreateGameObject("Reward");
  marks->tGuild = apply;
  marks->tGuildRewardDistr = reward;
  struct Case {
    const char* what;
    bool master, applicant, waiting;
    bool applyOn, rewardOn;
  };
  const Case cases[] = {
      {"master with an applicant, rewards waiting", true, true, true, true, true},
      {"master, nothing waiting", true, false, false, false, false},
      {"member with an applicant, rewards waiting", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptMgr::Instance().ScriptDoString(std::string("FortRewardUtils.waiting = ") + (c.waiting ? "true" : "false"));
    Def::Guild g;
    g.set_id(7);
    g.set_name("Lanternwatch");
    const int64_t masterId = c.master ? kHero : 99;
    g.mutable_master()->set_id(masterId);
    Def::Member* m = g.add_member();
    m->mutable_role()->set_id(kHero);
    auto* title = m->add_counter();
    title->set_type(2031);
    title->set_num(c.master ? 1 : 5);
    if (c.applicant) g.add_applicant()->mutable_role()->set_id(55);
    SendGuild(g);
    EXPECT_EQ(apply->activeSelf(), c.applyOn);
    EXPECT_EQ(reward->activeSelf(), c.rewardOn);
    EXPECT_EQ(guild().CheckGuildReward(), c.rewardOn);
  }
}

// Monument tables from outside, mutated under a fixed seed and delivered as they are: none
// crashes the client; one that parses is held with exactly its rows, one that does not leaves
// the rows held before.
TEST_F(GuildFormsLoopbackTest, DamagedMonumentTablesAreDroppedOrHeldWhole) {
  LoginAsHero();
  const std::string valid = Monuments({{1, 1}, {2, 7}, {4, 3}}).SerializeAsString();
  std::mt19937 rng(913);
  for (int i = 0; i < 60; ++i) {
    const std::string bytes = testsupport::Mutate(valid, rng);
    const size_t before = MonumentPro::Instance().GetLstReward().size();
    Config::MonumentBase parsed;
    const bool ok = parsed.ParseFromString(bytes);
    Msg::GetConfig::Res res;
    Msg::GetConfig::Config* c = res.add_data();
    c->set_type(913);
    c->set_cfg(itemtest::Zlib(bytes));
    c->set_len(int32_t(bytes.size()));
    c->set_md5("d" + std::to_string(i));
    Send("Msg.GetConfig.Res", res);
    Sync();
    const size_t held = MonumentPro::Instance().GetLstReward().size();
    EXPECT_EQ(held, ok ? size_t(parsed.item_size()) : before) << i;
    (void)UILobbyFuncNotif::fnMonumentHasReward();
  }
}

}  // namespace
}  // namespace clienttest
