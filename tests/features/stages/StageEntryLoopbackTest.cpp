// The PVE entry forms in the running client against the test game server, with the tables
// delivered as the server sends them: the stage form's page and its detail panel (combat
// colours, the warning, energy, entries and their purchase, the scene change), the sweep panel
// and its report (tickets first, a confirmation for the paid rounds at their price, one request
// per result, silence), and the mate invitation that takes a friend into the fight.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "../../actor/ActorTestSupport.h"
#include "../../app/ClientFixture.h"
#include "../../app/RequestsOf.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterGuild.pb.h"
#include "Cfg/CounterInc.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetLevels.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SetQuest.pb.h"
#include "actor/tables/CombatConfMgr.h"
#include "battle/Battle_PVE.h"
#include "core/FunctionParamSet.h"
#include "battle/UIBattleResultWarnTip.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "features/stages/UISelectBattlePage.h"
#include "item/ItemProMgr.h"
#include "data/ServerConfigMgr.h"
#include "item/ItemPackage.h"
#include "actor/SceneConfUtils.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Panel.h"
#include "ui/UIList.h"
#include "scene/SceneConfMgr.h"
#include "platform/engine/Template.h"
#include "actor/npc/UINPCButton.h"
#include "ui/UICloneUtils.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int32_t kNormal = 10, kElite = 11, kOpenCate = 13;
// Stages of chapter 101: the page's first stage, then one per recommended-combat share.
constexpr int32_t kFirst = 102001, kDear = 102200, kNoRef = 102300, kElite1 = 112001, kOpen = 132001;
constexpr int32_t kNpc = 5001;
constexpr int64_t kFriend = 77, kWeakFriend = 78;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

constexpr const char* kForm = R"({"name": "UISelectBattle", "layer": 5, "components": [
    {"type": "UISelectBattle", "fields": {"lstTag": ["FullScreen"], "mBattleDetail": {"ref": "Detail"},
      "trPageParent": {"ref": "Pages"}, "trPageOldParent": {"ref": "Old"}, "anmPaging": {"ref": "Paging"},
      "txtEnergy": {"ref": "Energy"}}}],
  "children": [{"name": "Pages"}, {"name": "Old"}, {"name": "Paging", "components": [{"type": "widgets.Animator"}]},
    {"name": "Energy", "components": [{"type": "widgets.Label"}]},
    {"name": "Detail", "active": false, "components": [{"type": "UISelectBattleDetail", "fields": {
        "txtCombat": {"ref": "Detail/Combat"}, "txtRemainTimes": {"ref": "Detail/Remain"},
        "goRemainTimes": {"ref": "Detail/RemainGroup"}, "uiBattleAuto": {"ref": "Detail/Auto"},
        "mplNpcRewards": {"ref": "Detail/Npc"}, "friendGO": {"ref": "Detail/Invite"}}}],
      "children": [{"name": "Combat", "components": [{"type": "widgets.Label"}]},
        {"name": "Remain", "components": [{"type": "widgets.Label"}]}, {"name": "RemainGroup"},
        {"name": "Auto", "components": [{"type": "UIBattleAutoPl"}]},
        {"name": "Npc", "components": [{"type": "UIPveNPCAndRewards"}]},
        {"name": "Invite", "active": false, "components": [{"type": "UIFriendInvite", "fields": {"uilstFr": {"ref": "Detail/Invite/List"}}}],
          "children": [{"name": "List", "components": [{"type": "UIList"}],
            "children": [{"name": "Row", "components": [{"type": "UIFriendInviteItem", "fields": {
                "txtLastTimes": {"ref": "Detail/Invite/List/Row/Times"}, "txtCostDiamond": {"ref": "Detail/Invite/List/Row/Cost"}}}],
              "children": [{"name": "Times", "components": [{"type": "widgets.Label"}]},
                {"name": "Cost", "components": [{"type": "widgets.Label"}]}]}]}]}]}]})";

constexpr const char* kPage = R"({"name": "PVEChap1", "layer": 5, "components": [
    {"type": "UISelectBattlePage", "fields": {"uilstBtns": {"ref": "Btns"}, "trPosParent": {"ref": "Pos"},
      "trPathParent": {"ref": "Path"}}}],
  "children": [{"name": "Btns", "components": [{"type": "UIList"}],
      "children": [{"name": "Btn", "components": [{"type": "UISelectBattleBtn"}, {"type": "widgets.Button"}]}]},
    {"name": "Pos", "children": [{"name": "P0"}, {"name": "P1"}]},
    {"name": "Path", "children": [{"name": "D0"}, {"name": "D1"}]}]})";

constexpr const char* kReport = R"({"name": "UIBattleAutoProc", "layer": 5, "components": [
    {"type": "UIBattleAutoProcess", "fields": {"uilstNode": {"ref": "Rows"}, "btnCloseRT": {"ref": "Close"}}}],
  "children": [{"name": "Rows", "components": [{"type": "UIList"}],
      "children": [{"name": "Row", "components": [{"type": "UIBattleAutoReportNode"}]}]},
    {"name": "Close", "components": [{"type": "widgets.Button"}]}]})";

// The report with its again control, its cost group and caption.
constexpr const char* kReportAgain = R"({"name": "UIBattleAutoProc", "layer": 5, "components": [
    {"type": "UIBattleAutoProcess", "fields": {"uilstNode": {"ref": "Rows"}, "btnCloseRT": {"ref": "Close"},
      "btnAgain": {"ref": "Again"}, "goAgainCost": {"ref": "Again/Cost"}, "txtCostNum": {"ref": "Again/Cost/Num"},
      "txtBtnAgain": {"ref": "Again/Caption"}}}],
  "children": [{"name": "Rows", "components": [{"type": "UIList"}],
      "children": [{"name": "Row", "components": [{"type": "UIBattleAutoReportNode"}]}]},
    {"name": "Close", "components": [{"type": "widgets.Button"}]},
    {"name": "Again", "components": [{"type": "widgets.Button"}],
      "children": [{"name": "Caption", "components": [{"type": "widgets.Label"}]},
        {"name": "Cost", "children": [{"name": "Num", "components": [{"type": "widgets.Label"}]}]}]}]})";

class StageEntryLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {231, 232, 236, 241, 301, 304, 305, 380, 381, 382, 383, 1124, 1129, 1132})
      GameLang::SetText(n, "T" + std::to_string(n) + (n == 231 || n == 304 || n == 383 ? " {0}" : ""));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UISelectBattle", {{"UISelectBattle", kForm}});
    h.WriteTemplateBundle("PVEChap1", {{"PVEChap1", kPage}});
    h.WriteTemplateBundle("UIBattleAutoProc", {{"UIBattleAutoProc", kReport}});
    h.WriteTemplateBundle("UIBattleTips", {{"UIBattleTips", R"({"name": "UIBattleTips", "components": [{"type": "UIBattleResultWarnTip"}]})"}});
    h.WriteTemplateBundle("UIBuymoney", {{"UIBuymoney", R"({"name": "UIBuymoney", "components": [{"type": "UIBuyMoney"}]})"}});
    // One point of hit points is one point of combat, so a stage's recommended combat is its share.
    CombatConfMgr::Instance().mCombatDefault = {};
    CombatConfMgr::Instance().mCombatDefault.hp = 1.0f;
    // The bag keeps items of known rows only; a sweep ticket costs 2 premium currency.
    Config::ItemBase items;
    for (int idx : {501001, 501002, 502002}) itemtest::BaseRow(items, idx, "money", 5, 0);
    itemtest::BaseRow(items, 201002, "ticket", 2, 1, 999);
    items.mutable_item(items.item_size() - 1)->set_buy_price(2);
    ServerConfigMgr::SetConfigFromBuffer(220, items.SerializeAsString());
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    CombatConfMgr::Instance().mCombatDefault = {};
    ItemProMgr::Instance().SetConf(nullptr);
    ClientTest::TearDown();
  }

  void Deliver(const std::vector<std::pair<int, const google::protobuf::Message*>>& tables) {
    Msg::GetConfig::Res delivery = itemtest::Delivery(tables);
    for (auto& d : *delivery.mutable_data()) d.set_md5(std::to_string(++mVersion));
    Send("Msg.GetConfig.Res", delivery);
    Sync();
  }

  // The hero with combat 1000, VIP 1, `energy`, `premium` currency, `tickets` sweep tickets
  // and role counters, in the town with its hub and the stage tables.
  UILobby* Enter(int32_t energy, int32_t premium, int32_t tickets, std::vector<std::pair<int32_t, int32_t>> counters = {}) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    auto* role = cur.mutable_role();
    role->set_id(kHero);
    role->set_name("Hero");
    role->set_lvl(30);
    role->set_combat(1000);
    role->set_vip(1);
    int64_t id = 1;
    for (auto [idx, n] : {std::pair{502002, energy}, {501002, premium}, {201002, tickets}})
      if (n > 0) *role->add_item() = itemtest::ItemRecord(id++, idx, 0, 0, n);
    for (auto [type, num] : counters) {
      auto* c = role->add_counter();
      c->set_role(kHero);
      c->set_type(type);
      c->set_num(num);
    }
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    DeliverTables();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    ClearNotices();
    return Lobby::UI();
  }

  void DeliverTables() {
    Config::SceneBase base = *SceneConfMgr::Instance().mSceneBaseConf;
    auto* town = base.add_item();
    town->set_idx(kTown);
    town->set_cate(93);
    auto stage = [&](int32_t idx, int32_t cate, int32_t eff, int32_t energy) {
      auto* r = base.add_item();
      r->set_idx(idx);
      r->set_type(1);
      r->set_cate(cate);
      r->set_chapter(1);
      r->set_name("S" + std::to_string(idx));
      r->set_recomm_eff(eff);
      r->set_cost_a(502002);
      r->set_num_a(energy);
    };
    stage(kFirst, kNormal, 100, 6);
    for (int32_t eff : {105, 110, 115, 125}) stage(kFirst + eff, kNormal, eff, 6);
    stage(kDear, kNormal, 100, 200);
    stage(kNoRef, kNormal, 100, 6);
    stage(kElite1, kElite, 100, 6);
    stage(kOpen, kOpenCate, 100, 6);
    Config::SceneAttr attr;
    for (auto [cate, perCate] : {std::pair{kNormal, true}, {kElite, true}, {kOpenCate, false}}) {
      auto* a = attr.add_item();
      a->set_cate(cate);
      a->set_ticket_cate(perCate);
    }
    Config::SceneChapter chapter;
    auto* c = chapter.add_item();
    c->set_idx(101);
    c->set_name("Chapter 1");
    c->set_res("1");
    c->set_type(kNormal);
    c->set_serial(1);
    c->set_startscene(kFirst);
    c->set_endscene(kFirst);
    Config::SceneEntrance entrance;
    Deliver({{500, &base}, {505, &attr}, {504, &chapter}, {501, &entrance}});

    // The stages' one fighter: level 10, 1000 hit points, so a stage recommends 10 x its share.
    Config::RoleAttr st;
    actortest::StRow(st, 1, 10, 1000);
    Config::RoleAttrCalc calc;
    actortest::CalcRow(calc, 1, 0, 1, 1, 0);
    Config::RoleNPC npc;
    npc.add_item()->set_idx(kNpc);
    npc.mutable_item(0)->set_type("2");
    Config::RoleNPCP npcp;
    npcp.add_item()->set_idx(1);
    Config::SceneNPC place;
    for (const auto& s : base.item()) {
      if (s.type() != 1) continue;
      auto* r = place.add_item();
      r->set_scene(s.idx());
      r->set_npcidx(kNpc);
      r->set_level("10");
      // A row without a reference fights at reference 1, and recommends so.
      r->set_attrref(s.idx() == kNoRef ? 0 : 1);
    }
    Deliver({{400, &st}, {403, &calc}, {414, &npc}, {420, &npcp}, {503, &place}});

    // Free entries: 5 a day in every category; two purchases of entries, 20 premium each.
    Config::CounterBase cb;
    // A paid invitation costs 30; one free and two in all per friend and day.
    for (auto [idx, val] : {std::pair{17010, 5}, {17011, 5}, {17013, 5}, {17000, 5}, {17110, 2}, {17113, 2},
                            {520021, 30}, {520022, 1}, {520023, 2}}) {
      auto* r = cb.add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    Config::CounterVIP cv;
    Config::CounterInc ci;
    for (int32_t cate : {kNormal, kOpenCate}) {
      auto* r = ci.add_item();
      r->set_counter(505600 + cate);
      r->set_times(0);
      r->set_cost_num(20);
    }
    Config::CounterGuild guild;
    Deliver({{902, &cv}, {901, &cb}, {903, &ci}, {904, &guild}});
  }

  void Passed(std::initializer_list<std::pair<int, int>> sceneStars) {
    Msg::GetLevels::Res res;
    for (auto [scene, star] : sceneStars) {
      auto* l = res.add_lvl();
      l->set_scene(scene);
      l->set_star(star);
    }
    Send("Msg.GetLevels.Res", res);
    Sync();
  }

  // The stage form opened from the hub's PVE entry.
  UISelectBattle* OpenForm() {
    Lobby::UI()->InvokePVENormal();
    Frames(3);
    return UISelectBattle::Cur();
  }
  UISelectBattleDetail* ShowStage(int32_t idx) {
    UISelectBattle* form = UISelectBattle::Cur();
    UISelectBattleDetail* d = form ? form->mBattleDetail.Get() : nullptr;
    if (!d) return nullptr;
    d->gameObject()->SetActive(true);
    d->ShowPve(SceneConfMgr::Instance().GetSceneConf(idx));
    return d;
  }
  template <class T>
  std::vector<T> Sent(const std::string& name, int frames = 3) {
    Frames(frames);
    return RequestsOf<T>(Sync(), name);
  }
  void AnswerBox(int result) {
    auto m = BoxMsg();
    ASSERT_NE(m, nullptr);
    m->result = result;
    if (m->cbResult) m->cbResult(*m);
  }

  static inline int mVersion = 0;
};

// Own combat 1000 against a stage's recommendation: the colour band of the gap, and a gap of a
// fifth or more (here 1250) in a normal stage opens the warning instead of entering; the
// warning's go-on enters anyway. The exact tenth (1100) takes the band above it.
TEST_F(StageEntryLoopbackTest, CombatColoursAndTheWarningBeforeATooHardStage) {
  ASSERT_NE(Enter(100, 0, 0), nullptr);
  ASSERT_NE(OpenForm(), nullptr);
  struct Case {
    int32_t stage;
    int32_t recommended;
    engine::Color colour;
    bool weak;
  };
  const Case cases[] = {{kFirst, 1000, UIUtils::COLOR_CAN_DO, false},
                        {kFirst + 105, 1050, UIUtils::COLOR_YELLOW, false},
                        {kFirst + 110, 1100, UIUtils::COLOR_ORANGE, false},
                        {kFirst + 115, 1150, UIUtils::COLOR_ORANGE, false},
                        {kFirst + 125, 1250, UIUtils::COLOR_CANT_DO, true},
                        {kNoRef, 1000, UIUtils::COLOR_CAN_DO, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recommended);
    UISelectBattleDetail* d = ShowStage(c.stage);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nRecommend, c.recommended);
    EXPECT_EQ(d->txtCombat->text(), "1000");
    const engine::Color got = d->txtCombat->color();
    EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b);
    EXPECT_EQ(d->isOpenBattleFail, c.weak);
  }
  EXPECT_FALSE(Logged("grst Not Found")) << "every stage's fighter has attributes to recommend by";
  UISelectBattleDetail* d = ShowStage(kFirst + 125);
  d->OnInviteFriend();
  EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty()) << "the warning comes first";
  UIForm* tips = Lobby::UI()->mUIBattleFailTips.Get();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->gameObject()->activeInHierarchy());
  UIBattleResultWarnTip::fnEnterBattleScene();
  const auto asked = Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), kFirst + 125);
}

// The page's open stage button opens the detail, whose start asks for the stage's scene with
// the wait overlay; a stage dearer than the energy held opens the energy purchase form and
// sends nothing.
TEST_F(StageEntryLoopbackTest, TheStageButtonEntersOrOffersEnergy) {
  ASSERT_NE(Enter(100, 0, 0), nullptr);
  UISelectBattle* form = OpenForm();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->CurPage(), nullptr);
  UISelectBattleDetail* d = ShowStage(kDear);
  d->OnInviteFriend();
  EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());
  UIForm* buy = Lobby::UI()->mBuyMoney.Get();
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(buy->gameObject()->activeInHierarchy());
  Lobby::UI()->HideForm(buy);
  Frames(5);

  UISelectBattleBtn* btn = form->CurPage()->GetBtnByPveIdx(kFirst);
  ASSERT_NE(btn, nullptr);
  widgets::Click(btn->gameObject());
  ASSERT_TRUE(d->mPveConf);
  EXPECT_EQ(d->mPveConf->idx(), kFirst);
  widgets::SendMessage(d->gameObject(), "OnInviteFriend");
  const auto asked = Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), kFirst);
  EXPECT_EQ(WaitText(), "T301");
  EXPECT_FALSE(d->gameObject()->activeSelf()) << "the panel closes before the request";
}

// The energy held is compared with the stage's cost: exactly the cost enters, one less opens
// the energy purchase form.
TEST_F(StageEntryLoopbackTest, AStageEntersOnExactlyItsEnergyCost) {
  ASSERT_NE(Enter(6, 0, 0), nullptr);
  ASSERT_NE(OpenForm(), nullptr);
  for (auto [energy, enters] : {std::pair{5, false}, {6, true}}) {
    SCOPED_TRACE(energy);
    Msg::GetItems::Res bag;
    *bag.add_item() = itemtest::ItemRecord(1, 502002, 0, 0, energy);
    Send("Msg.GetItems.Res", bag);
    Sync();
    UISelectBattleDetail* d = ShowStage(kFirst);
    ASSERT_NE(d, nullptr);
    d->OnInviteFriend();
    EXPECT_EQ(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").size(), enters ? 1u : 0u);
    UIForm* buy = Lobby::UI()->mBuyMoney.Get();
    EXPECT_EQ(buy && buy->gameObject()->activeInHierarchy(), !enters);
    if (buy) Lobby::UI()->HideForm(buy);
    UIWaitBlock::HideUI();
    Frames(5);
  }
}

// Entries used up: the purchase box (texts 305/304 with the price and purchases left); Yes
// sends the entry reset with the category when entries count per category, else the stage.
TEST_F(StageEntryLoopbackTest, UsedUpEntriesOfferAPurchaseThatResetsByCategoryOrStage) {
  ASSERT_NE(Enter(100, 100, 0, {{17010, 5}, {1000000 + kOpen, 5}}), nullptr);
  ASSERT_NE(OpenForm(), nullptr);
  struct Case {
    int32_t stage;
    int32_t argA, argB;
  };
  for (const Case& c : {Case{kFirst, kNormal, 0}, Case{kOpen, 0, kOpen}}) {
    SCOPED_TRACE(c.stage);
    UISelectBattleDetail* d = ShowStage(c.stage);
    d->OnEnterBattle();
    EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxMsg()->title, "T305");
    EXPECT_EQ(BoxMsg()->txt, "T304 20");
    AnswerBox(UIMessageBox::RESULT_OK);
    const auto reset = Sent<Msg::SetEvent::Req>("Msg.SetEvent.Req");
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].evt(), 301000);
    EXPECT_EQ(reset[0].arg_a(), c.argA);
    EXPECT_EQ(reset[0].arg_b(), c.argB);
    if (Box()) Box()->OnBtnCancel();
    Frames(3);
  }
}

// With the entries and their purchases used up, a role below the top VIP level is guided to a
// higher one; at the top level it is told there is nothing left.
TEST_F(StageEntryLoopbackTest, UsedUpPurchasesGuideToAHigherVIPLevelBelowTheTop) {
  for (int n : {302, 303, 742}) GameLang::SetText(n, "T" + std::to_string(n));
  ASSERT_NE(Enter(100, 100, 0, {{17010, 5}, {17110, 2}}), nullptr);
  ASSERT_NE(OpenForm(), nullptr);
  for (auto [vip, guided] : {std::pair{14, true}, {15, false}}) {
    SCOPED_TRACE(vip);
    me()->mRoleInfo.set_vip(vip);
    ClearNotices();
    UISelectBattleDetail* d = ShowStage(kFirst);
    ASSERT_NE(d, nullptr);
    d->OnEnterBattle();
    EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());
    std::vector<std::string> notices;
    for (const auto& n : Notices()) notices.push_back(n.sMsg);
    if (guided) {
      ASSERT_TRUE(BoxShown());
      EXPECT_EQ(BoxMsg()->title, "T742");
      EXPECT_EQ(BoxMsg()->txt, "T303");
      EXPECT_TRUE(notices.empty());
      if (Box()) Box()->OnBtnCancel();
      Frames(3);
    } else {
      EXPECT_FALSE(BoxShown());
      EXPECT_EQ(notices, std::vector<std::string>{"T302"});
    }
  }
}

// Sweeping many rounds with 3 tickets: a confirmation for the 7 paid rounds at the ticket's
// price; Yes runs 3 ticket rounds then 7 paid ones, one request per result, a row each. A paid
// sweep needs price x rounds of premium currency: short of it, the charge offer and no request.
TEST_F(StageEntryLoopbackTest, SweepAsksForThePaidRoundsAtTheirPriceAndRunsOneRoundPerResult) {
  ASSERT_NE(Enter(100, 13, 3), nullptr);
  Passed({{kOpen, 3}});
  ASSERT_NE(OpenForm(), nullptr);
  UISelectBattleDetail* d = ShowStage(kOpen);
  UIBattleAutoPl* pl = d->uiBattleAuto.Get();
  ASSERT_TRUE(pl->gameObject()->activeSelf()) << "a three-star stage shows the sweep panel";
  EXPECT_EQ(pl->nAutoCount, 10);
  for (int32_t premium : {13, 14}) {
    SCOPED_TRACE(premium);
    if (premium == 14) {
      // The server's bag change: one more premium currency on the same record.
      Msg::PassLevel::Res more;
      *more.add_reward() = itemtest::ItemRecord(2, 501002, 0, 0, 14);
      Send("Msg.PassLevel.Res", more);
      Sync();
      if (Box()) Box()->OnBtnCancel();
      Frames(3);
    }
    pl->OnAutoBattle10();
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxMsg()->title, "T232");
    EXPECT_EQ(BoxMsg()->txt, "T231 14");
    AnswerBox(UIMessageBox::RESULT_OK);
    if (premium == 13) {
      EXPECT_TRUE(Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req").empty()) << "7 rounds at 2 cost 14";
      EXPECT_EQ(BoxMsg()->title, "T236");
      EXPECT_EQ(BoxMsg()->txt, "T1124");
      if (Box()) Box()->OnBtnCancel();
      Frames(3);
    }
  }
  auto asked = Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req");
  {
    std::vector<int32_t> types;
    for (int round = 0; round < 10; ++round) {
      ASSERT_EQ(asked.size(), 1u) << "round " << round + 1;
      types.push_back(asked[0].type());
      EXPECT_TRUE(Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req", 20).empty()) << "no result, no next request";
      Msg::PassLevel::Res res;
      auto* gold = res.add_reward();
      gold->set_id(900 + round);
      gold->set_idx(501001);
      gold->set_stack(10);
      Send("Msg.PassLevel.Res", res);
      asked = Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req", 20);
    }
    EXPECT_EQ(types, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(asked.empty());
    UIBattleAutoProcess* report = UIBattleAutoProcess::Cur();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->nRows, 10);
    EXPECT_EQ(report->uilstNode->ActiveCount(), 10);
    EXPECT_TRUE(report->bDone);
  }
}

// After a sweep the again control offers one round after a one-round sweep and ten after any
// longer one; the tickets held pay first, the cost group shows the rounds left to pay, and the
// again asks those rounds without a confirmation.
TEST_F(StageEntryLoopbackTest, SweepAgainRepeatsOneOrTenRoundsPaidByTicketsFirst) {
  h.WriteTemplateBundle("UIBattleAutoProc", {{"UIBattleAutoProc", kReportAgain}});
  GameLang::SetText(239, "T239");
  GameLang::SetText(240, "T240");
  struct Case {
    int32_t rounds, tickets;
    const char* caption;
    bool costShown;
    const char* cost;
    std::vector<int32_t> again;
  };
  const std::vector<int32_t> ten(10, 1);
  const Case cases[] = {
      {1, 0, "T239", true, "1", {1}},
      {1, 1, "T239", false, "0", {0}},
      {2, 0, "T240", true, "10", ten},
      {2, 2, "T240", true, "8", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
      {2, 9, "T240", true, "1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {2, 10, "T240", false, "0", std::vector<int32_t>(10, 0)},
  };
  ASSERT_NE(Enter(100, 100, 0), nullptr);
  // Answers each round asked for until none comes; the round types in order.
  auto play = [&] {
    std::vector<int32_t> types;
    for (auto asked = Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req", 5); !asked.empty();
         asked = Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req", 20)) {
      types.push_back(asked[0].type());
      Msg::PassLevel::Res res;
      auto* gold = res.add_reward();
      gold->set_id(900);
      gold->set_idx(501001);
      gold->set_stack(10);
      Send("Msg.PassLevel.Res", res);
    }
    return types;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rounds << " rounds, " << c.tickets << " tickets");
    Msg::GetItems::Res bag;
    *bag.add_item() = itemtest::ItemRecord(50, 201002, 0, 0, c.tickets);
    Send("Msg.GetItems.Res", bag);
    Sync();
    Lobby::UI()->InvokeUIBattleAutoProc(AutoBattleStartParam{kOpen, 0, c.rounds});
    EXPECT_EQ(play(), std::vector<int32_t>(size_t(c.rounds), 1));
    UIBattleAutoProcess* report = UIBattleAutoProcess::Cur();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->bDone);
    EXPECT_TRUE(report->btnAgain->gameObject()->activeSelf());
    EXPECT_EQ(report->txtBtnAgain->text(), c.caption);
    EXPECT_EQ(report->goAgainCost->activeSelf(), c.costShown);
    EXPECT_EQ(report->txtCostNum->text(), c.cost);
    widgets::SendMessage(report->gameObject(), "OnDoAgain");
    EXPECT_FALSE(BoxShown()) << "no confirmation";
    EXPECT_EQ(play(), c.again);
    Lobby::UI()->HideForm(report);
    Frames(5);
  }
}

// A round left unanswered for the time-out: text 241 and the report closes after the row it
// showed; nothing more is asked.
TEST_F(StageEntryLoopbackTest, ASilentRoundClosesTheReport) {
  ASSERT_NE(Enter(100, 0, 3), nullptr);
  Lobby::UI()->InvokeUIBattleAutoProc(AutoBattleStartParam{kOpen, 3, 0});
  ASSERT_EQ(Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req").size(), 1u);
  Msg::PassLevel::Res res;
  Send("Msg.PassLevel.Res", res);
  ASSERT_EQ(Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req", 20).size(), 1u);
  UIBattleAutoProcess* report = UIBattleAutoProcess::Cur();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->nRows, 1);
  Frames(300);  // 6 s of polls
  std::vector<std::string> shown;
  for (const auto& n : Notices()) shown.push_back(n.sMsg);
  EXPECT_EQ(shown, std::vector<std::string>{"T241"});
  EXPECT_EQ(UIBattleAutoProcess::Cur(), nullptr) << "the report closes";
  EXPECT_TRUE(Sent<Msg::AutoLevel::Req>("Msg.AutoLevel.Req", 50).empty());
}

// An elite stage shows the mate invitation with the friends of level 16 or more; the picked
// friend is invited (event 103901), and when the friend's role record comes it becomes the PVE
// fight's mate and the stage is asked for. With no pick, the box's OK enters alone.
TEST_F(StageEntryLoopbackTest, TheMateInvitationTakesAFriendIntoTheEliteStage) {
  ASSERT_NE(Enter(100, 0, 0), nullptr);
  Msg::GetBuddies::Res buddies;
  buddies.set_all(true);
  for (auto [id, lvl] : {std::pair{kFriend, 20}, {kWeakFriend, 15}}) {
    auto* b = buddies.add_buddy();
    b->set_id(id + 1000);
    b->set_role_a(kHero);
    b->set_role_b(id);
    b->set_status(1);
    b->mutable_buddy()->set_id(id);
    b->mutable_buddy()->set_name("F" + std::to_string(id));
    b->mutable_buddy()->set_lvl(lvl);
  }
  Send("Msg.GetBuddies.Res", buddies);
  Sync();
  ASSERT_NE(OpenForm(), nullptr);
  UISelectBattleDetail* d = ShowStage(kElite1);
  d->OnInviteFriend();
  UIFriendInvite* inv = UIFriendInvite::Instance();
  ASSERT_NE(inv, nullptr);
  EXPECT_TRUE(inv->gameObject()->activeInHierarchy());
  EXPECT_EQ(inv->nCate, kElite);
  ASSERT_EQ(inv->mLstPlayer.size(), 1u) << "the level 15 friend is not offered";
  EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());

  auto* row = dynamic_cast<UIFriendInviteItem*>(inv->uilstFr->At(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->eTimeStatus, UIFriendInviteItem::eCDTimeStatus::VALID) << "no invitation yet today: free";
  row->OnSelectFriend();
  inv->OnBtnSingle();
  const auto invited = Sent<Msg::SetEvent::Req>("Msg.SetEvent.Req");
  ASSERT_EQ(invited.size(), 1u);
  EXPECT_EQ(invited[0].evt(), 103901);
  EXPECT_EQ(invited[0].role(), kFriend);
  EXPECT_EQ(WaitText(), "T382");

  Msg::GetRoles::Res roles;
  roles.add_role()->set_id(kWeakFriend);  // another role's record is ignored
  Send("Msg.GetRoles.Res", roles);
  EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());
  roles.mutable_role(0)->set_id(kFriend);
  roles.mutable_role(0)->set_name("F77");
  Send("Msg.GetRoles.Res", roles);
  const auto asked = Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), kElite1);
  ASSERT_TRUE(Battle_PVE::mCurFriend.has_value());
  EXPECT_EQ(Battle_PVE::mCurFriend->id(), kFriend);
  // A later record of the same friend (a player card, a second answer) asks for no fight.
  Send("Msg.GetRoles.Res", roles);
  EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());

  // Again with no pick: the box, and its OK enters without a mate.
  d = ShowStage(kElite1);
  d->OnInviteFriend();
  EXPECT_FALSE(Battle_PVE::mCurFriend.has_value()) << "each opening clears the mate";
  UIFriendInvite::Instance()->OnBtnSingle();
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(BoxMsg()->txt, "T1129");
  AnswerBox(UIMessageBox::RESULT_OK);
  EXPECT_EQ(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").size(), 1u);

  // Picked and invited, then hidden before the friend's record comes: it asks for nothing.
  d = ShowStage(kElite1);
  d->OnInviteFriend();
  inv = UIFriendInvite::Instance();
  row = dynamic_cast<UIFriendInviteItem*>(inv->uilstFr->At(0));
  ASSERT_NE(row, nullptr);
  row->OnSelectFriend();
  inv->OnBtnSingle();
  ASSERT_EQ(Sent<Msg::SetEvent::Req>("Msg.SetEvent.Req").size(), 1u);
  UIWaitBlock::HideUI();
  inv->gameObject()->SetActive(false);
  Send("Msg.GetRoles.Res", roles);
  EXPECT_TRUE(Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req").empty());
}

// The invitation row's price by the day's record of invitations to that friend: none yet or a
// record under the free count is free; under the limit it costs the configured price (without
// the currency, the charge offer and no request); at the limit notice 381 and no request.
TEST_F(StageEntryLoopbackTest, AnInvitationIsFreePaidOrUsedUpByTheDaysRecord) {
  ASSERT_NE(Enter(100, 0, 0), nullptr);
  Msg::GetBuddies::Res buddies;
  buddies.set_all(true);
  auto* b = buddies.add_buddy();
  b->set_id(1077);
  b->set_role_a(kHero);
  b->set_role_b(kFriend);
  b->set_status(1);
  b->mutable_buddy()->set_id(kFriend);
  b->mutable_buddy()->set_lvl(20);
  Send("Msg.GetBuddies.Res", buddies);
  Sync();
  ASSERT_NE(OpenForm(), nullptr);
  using S = UIFriendInviteItem::eCDTimeStatus;
  struct Case {
    const char* what;
    bool record;
    int32_t status, made;
    S expect;
    std::string times, cost, box, notice;
  };
  const Case cases[] = {
      {"none yet", false, 0, 0, S::VALID, "T383 2", "", "", ""},
      {"freed, under the free count", true, 1, 0, S::VALID, "T383 2", "", "", ""},
      {"one made, price 30", true, 0, 1, S::INVALID, "T383 1", "X30", "T1132", ""},
      {"limit reached", true, 0, 2, S::NO_TIMES, "T383 0", "", "", "T381"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.record) {
      Msg::GetEvents::Res res;
      auto* ev = res.add_evt();
      ev->set_id(5001);
      ev->set_role_a(kHero);
      ev->set_role_b(kFriend);
      ev->set_event(103901);
      ev->set_status(c.status);
      ev->set_arg_a(c.made);
      Send("Msg.GetEvents.Res", res);
      Sync();
    }
    ShowStage(kElite1)->OnInviteFriend();
    UIFriendInvite* inv = UIFriendInvite::Instance();
    ASSERT_NE(inv, nullptr);
    auto* row = dynamic_cast<UIFriendInviteItem*>(inv->uilstFr->At(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->eTimeStatus, c.expect);
    EXPECT_EQ(row->txtLastTimes->text(), c.times);
    if (!c.cost.empty()) {
      EXPECT_EQ(row->txtCostDiamond->text(), c.cost);
    }
    EXPECT_EQ(row->txtCostDiamond->gameObject()->activeSelf(), !c.cost.empty());
    row->OnSelectFriend();
    ClearNotices();
    inv->OnBtnSingle();
    EXPECT_TRUE(Sent<Msg::SetEvent::Req>("Msg.SetEvent.Req").size() == (c.box.empty() && c.notice.empty() ? 1u : 0u));
    if (!c.box.empty()) {
      ASSERT_TRUE(BoxShown());
      EXPECT_EQ(BoxMsg()->txt, c.box);
      Box()->OnBtnCancel();
    }
    std::vector<std::string> shown;
    for (const auto& n : Notices()) shown.push_back(n.sMsg);
    EXPECT_EQ(shown, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    inv->OnClose();
    UIWaitBlock::HideUI();
    Frames(3);
  }
}

// The enemy portraits of a stage: the boss group first (once, from the last row), then type 4
// from the last, types 3 and 2 from the first; the list fills the buttons from the last.
TEST_F(StageEntryLoopbackTest, PortraitsListBossesFirstEachOnce) {
  ASSERT_NE(Enter(100, 0, 0), nullptr);
  Config::RoleNPC npc;
  for (auto [idx, type] : {std::pair{1, "2"}, {2, "3"}, {3, "4"}, {4, "4"}, {5, "2"}, {6, "9"}}) {
    npc.add_item()->set_idx(idx);
    npc.mutable_item(npc.item_size() - 1)->set_type(type);
  }
  Config::SceneNPC place;
  for (auto [npcidx, group] : {std::pair{1, 1}, {9, 99}, {3, 1}, {2, 1}, {4, 1}, {9, 99}, {5, 1}, {6, 1}}) {
    auto* r = place.add_item();
    r->set_scene(kFirst);
    r->set_npcidx(npcidx);
    r->set_group_id(group);
    r->set_level("10");
  }
  Deliver({{414, &npc}, {503, &place}});
  EXPECT_EQ(UIPveNPCAndRewards::OrderedNPCs(kFirst), (std::vector<int32_t>{9, 4, 3, 2, 1, 5}));
  EXPECT_TRUE(UIPveNPCAndRewards::OrderedNPCs(kOpen).empty());

  // The portraits fill their buttons, and the row is centred again after each fill: a shorter
  // list does not keep the longer one's place.
  auto panelTemplate = engine::Template::FromJson(R"({"name": "NpcPanel", "layer": 5, "components": [
      {"type": "UIPveNPCAndRewards", "fields": {"uilstNPC": {"ref": "Row/Npcs"}, "alNPC": {"ref": "Row"}}}],
    "children": [{"name": "Row", "layer": 5, "components": [{"type": "UIAlignChildren", "fields": {"mHorAlign": 1, "mVertAlign": 3}}],
      "children": [{"name": "Npcs", "layer": 5, "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Row/Npcs/Btn"},
            "bAutoCallReposition": true}},
          {"type": "widgets.Grid", "fields": {"cellWidth": 100, "cellHeight": 100}}],
        "children": [{"name": "Btn", "layer": 5, "active": false, "components": [{"type": "UIListItem"}, {"type": "UINPCButton"},
          {"type": "widgets.Sprite", "fields": {"width": 80, "height": 80}}]}]}]}]})", nullptr);
  ASSERT_NE(panelTemplate, nullptr);
  engine::GameObject* panelGo = UICloneUtils::Instantiate(*eng, panelTemplate);
  auto* panel = panelGo->GetComponent<UIPveNPCAndRewards>();
  ASSERT_NE(panel, nullptr);
  Frames(1);
  const Config::SceneBase::Item* stage = nullptr;
  for (const auto& r : SceneConfMgr::Instance().mSceneBaseConf->item())
    if (r.idx() == kFirst) stage = &r;
  ASSERT_NE(stage, nullptr);
  UIList* list = panel->uilstNPC.Get();
  ASSERT_NE(list, nullptr);
  auto centre = [&] {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < list->ActiveCount(); ++i) {
      const float x = list->transform()->localPosition().x + list->At(i)->transform()->localPosition().x;
      lo = std::min(lo, x - 40);
      hi = std::max(hi, x + 40);
    }
    return (lo + hi) / 2;
  };
  for (int32_t most : {4, 1}) {
    SCOPED_TRACE(most);
    panel->nMaxNPCNum = most;
    panel->ShowPve(stage);
    ASSERT_EQ(list->ActiveCount(), most);
    auto* last = list->At(most - 1)->GetComponent<UINPCButton>();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->src.has_value());
    EXPECT_EQ(last->src->npcidx(), 9) << "the boss fills the last button";
    EXPECT_NEAR(centre(), 0.0f, 0.5f);
  }
  eng->Destroy(panelGo);
}


// The stage form with its paging controls, the star boxes and a page of three stages and a
// hidden stage: chapter 1 (three stages and the hidden one), chapter 2 after chapter 1's first
// stage, and elite chapter 1 after the same stage. The star boxes' quests are named by the role's
// box counters.
constexpr int32_t kSecond = 103001, kHidden = 102900;
constexpr int32_t kBoxQuest1 = 9101, kBoxQuest2 = 9102;

constexpr const char* kPagedForm = R"({"name": "UISelectBattle", "layer": 5, "components": [
    {"type": "UISelectBattle", "fields": {"lstTag": ["FullScreen"], "mBattleDetail": {"ref": "Detail"},
      "trPageParent": {"ref": "Pages"}, "trPageOldParent": {"ref": "Old"}, "anmPaging": {"ref": "Paging"},
      "txtEnergy": {"ref": "Energy"}, "picRegion": {"ref": "Region"}, "txtRegion": {"ref": "RegionName"},
      "btnPVENormal": {"ref": "Normal"}, "btnPVEElite": {"ref": "Elite"}, "btnPrev": {"ref": "Prev"},
      "btnNext": {"ref": "Next"}, "tranStar": {"ref": "Stars"}, "plStarView": {"ref": "StarView"},
      "txtStarType": {"ref": "StarView/Type"}, "txtAwardsTitle": {"ref": "StarView/Title"},
      "anmNotices": [{"ref": "Stars/Box1"}, {"ref": "Stars/Box2"}, {"ref": "Stars/Box3"}],
      "btnBoxes": [{"ref": "Stars/Box1"}, {"ref": "Stars/Box2"}, {"ref": "Stars/Box3"}]}}],
  "children": [{"name": "Pages"}, {"name": "Old"}, {"name": "Paging", "components": [{"type": "widgets.Animator"}]},
    {"name": "Energy", "components": [{"type": "widgets.Label"}]},
    {"name": "Region", "components": [{"type": "widgets.Sprite"}]},
    {"name": "RegionName", "components": [{"type": "widgets.Label"}]},
    {"name": "Normal", "components": [{"type": "widgets.Button"}]}, {"name": "Elite", "components": [{"type": "widgets.Button"}]},
    {"name": "Prev", "components": [{"type": "widgets.Button"}]}, {"name": "Next", "components": [{"type": "widgets.Button"}]},
    {"name": "Stars", "children": [
      {"name": "Box1", "components": [{"type": "widgets.Button"}, {"type": "widgets.Animator"}, {"type": "UIStarBox",
        "fields": {"picNotif": {"ref": "Stars/Box1/Notif"}, "txtStarNum": {"ref": "Stars/Box1/Num"}}}],
        "children": [{"name": "Notif"}, {"name": "Num", "components": [{"type": "widgets.Label"}]}]},
      {"name": "Box2", "components": [{"type": "widgets.Button"}, {"type": "widgets.Animator"}, {"type": "UIStarBox",
        "fields": {"picNotif": {"ref": "Stars/Box2/Notif"}, "txtStarNum": {"ref": "Stars/Box2/Num"}}}],
        "children": [{"name": "Notif"}, {"name": "Num", "components": [{"type": "widgets.Label"}]}]},
      {"name": "Box3", "components": [{"type": "widgets.Button"}, {"type": "widgets.Animator"}, {"type": "UIStarBox"}]}]},
    {"name": "StarView", "active": false, "children": [{"name": "Type", "components": [{"type": "widgets.Label"}]},
      {"name": "Title", "components": [{"type": "widgets.Label"}]}]},
    {"name": "Detail", "active": false, "components": [{"type": "UISelectBattleDetail", "fields": {
        "txtCombat": {"ref": "Detail/Combat"}, "txtRemainTimes": {"ref": "Detail/Remain"},
        "goRemainTimes": {"ref": "Detail/RemainGroup"}}}],
      "children": [{"name": "Combat", "components": [{"type": "widgets.Label"}]},
        {"name": "Remain", "components": [{"type": "widgets.Label"}]}, {"name": "RemainGroup"}]}]})";

constexpr const char* kPagedPage = R"({"name": "PVEChap1", "layer": 5,
  "transform": {"position": [5, 5, 0], "rotation": [0, 0, 30], "scale": [2, 2, 1]}, "components": [
    {"type": "UISelectBattlePage", "fields": {"uilstBtns": {"ref": "Btns"}, "trPosParent": {"ref": "Pos"},
      "trPathParent": {"ref": "Path"}, "pveHideBtn": {"ref": "Hide"}}}, {"type": "widgets.Panel", "fields": {"depth": 3}}],
  "children": [{"name": "Btns", "components": [{"type": "UIList"}],
      "children": [{"name": "Btn", "components": [{"type": "UISelectBattleBtn"}, {"type": "widgets.Button"}]}]},
    {"name": "Hide", "components": [{"type": "UISelectBattleBtn", "fields": {"picIcon": {"ref": "Hide/Icon"},
        "picBoss": {"ref": "Hide/Boss"}}}, {"type": "widgets.Button"}],
      "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite"}]}, {"name": "Boss", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "Pos", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}]},
    {"name": "Path", "children": [{"name": "D0"}, {"name": "D1"}, {"name": "D2"}]}]})";

class StageFormPagesTest : public StageEntryLoopbackTest {
 protected:
  void SetUp() override {
    StageEntryLoopbackTest::SetUp();
    for (int n : {266, 272, 273, 274, 275, 276, 1145})
      GameLang::SetText(n, "T" + std::to_string(n) + (n == 272 ? " {0}" : ""));
    h.WriteTemplateBundle("UISelectBattle", {{"UISelectBattle", kPagedForm}});
    h.WriteTemplateBundle("PVEChap1", {{"PVEChap1", kPagedPage}});
    Config::QuestDetail qd;
    for (auto [idx, need] : {std::pair{kBoxQuest1, 3}, {kBoxQuest2, 6}}) {
      auto* r = qd.add_item();
      r->set_idx(idx);
      r->set_type(3);
      r->set_end_arg_b(need);
      r->set_reward_a(501001);
      r->set_num_a(100);
    }
    ServerConfigMgr::SetConfigFromBuffer(300, qd.SerializeAsString());
  }

  // The hero in the town with box counters naming the quests of chapter 1's boxes 1 and 2 and 4
  // stars earned there, then the chapters of this form.
  void EnterWithChapters() {
    ASSERT_NE(Enter(100, 0, 0, {{6011, kBoxQuest1}, {6012, kBoxQuest2}, {5001, 4}}), nullptr);
    Config::SceneBase base = *SceneConfMgr::Instance().mSceneBaseConf;
    auto stage = [&](int32_t idx, int32_t cate, int32_t chapter, int32_t pre) {
      auto* r = base.add_item();
      r->set_idx(idx);
      r->set_type(1);
      r->set_cate(cate);
      r->set_chapter(chapter);
      r->set_name("S" + std::to_string(idx));
      r->set_pre(pre);
    };
    stage(kFirst + 1, kNormal, 1, kFirst);
    stage(kFirst + 2, kNormal, 1, kFirst + 1);
    stage(kHidden, kNormal, 1, 0);
    stage(kSecond, kNormal, 2, kFirst);
    for (auto& r : *base.mutable_item())
      if (r.idx() == kElite1) r.set_pre(kFirst);
    Config::SceneChapter chapters;
    auto chapter = [&](int32_t idx, int32_t type, int32_t serial, int32_t start, int32_t end, int32_t hide) {
      auto* c = chapters.add_item();
      c->set_idx(idx);
      c->set_name("C" + std::to_string(idx));
      c->set_res("1");
      c->set_type(type);
      c->set_serial(serial);
      c->set_startscene(start);
      c->set_endscene(end);
      c->set_hidescene(hide);
    };
    chapter(101, kNormal, 1, kFirst, kFirst + 2, kHidden);
    chapter(102, kNormal, 2, kSecond, kSecond, 0);
    chapter(1101, kElite, 1, kElite1, kElite1, 0);
    Deliver({{500, &base}, {504, &chapters}});
  }
  // The form shown again, with one parameter when `key` is given.
  UISelectBattle* Reopen(const char* key = nullptr, int32_t value = 0) {
    if (UISelectBattle* f = UISelectBattle::Cur()) f->OnClose();
    Frames(20);
    if (!key) return OpenForm();
    FunctionParamSet fps;
    fps.Set(key, value);
    Lobby::UI()->InvokeBattleSelect(&fps);
    Frames(3);
    return UISelectBattle::Cur();
  }
  static void Drag(UISelectBattle* form, float x) {
    widgets::SendMessage(form->gameObject(), "OnBGDragStart");
    // Two moves: the end reads the drag summed since the start.
    widgets::SendMessage(form->gameObject(), "OnBGDrag", engine::Vector2{x / 2, 3});
    widgets::SendMessage(form->gameObject(), "OnBGDrag", engine::Vector2{x / 2, -3});
    widgets::SendMessage(form->gameObject(), "OnBGDragEnd");
  }
  static int32_t Shown(UISelectBattle* form) { return form->CurChapter() ? form->CurChapter()->row.idx() : 0; }
  std::vector<std::string> NoticeTexts() {
    std::vector<std::string> out;
    for (const auto& n : Notices()) out.push_back(n.sMsg);
    ClearNotices();
    return out;
  }
};

// Paging: the next chapter is refused while its first stage is locked (text 266) and opens once
// the stage before it is passed; the paging buttons follow the chapters there are; a drag turns
// the page only beyond 100 (right: back, left: on); the elite button shows once the elite
// chapter's previous stage has a star, and flips to it.
TEST_F(StageFormPagesTest, PagesTurnByButtonsAndDragOnlyToOpenChapters) {
  EnterWithChapters();
  UISelectBattle* form = OpenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Shown(form), 101) << "the latest chapter with an open stage";
  EXPECT_TRUE(form->btnNext->gameObject()->activeSelf());
  EXPECT_FALSE(form->btnPrev->gameObject()->activeSelf());
  EXPECT_FALSE(form->btnPVEElite->gameObject()->activeSelf()) << "the elite chapter's previous stage has no star";
  ClearNotices();
  widgets::SendMessage(form->gameObject(), "OnBtnNextChapt");
  EXPECT_EQ(Shown(form), 101);
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T266"});
  Drag(form, -150);
  EXPECT_EQ(Shown(form), 101) << "a drag asks the same lock";
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T266"});

  Passed({{kFirst, 2}});
  form = Reopen();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Shown(form), 1101) << "the elite chapter is the latest with an open stage now";
  form = Reopen("type", kNormal);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Shown(form), 102) << "of the normal chapters, chapter 2";
  EXPECT_TRUE(form->btnPrev->gameObject()->activeSelf());
  EXPECT_FALSE(form->btnNext->gameObject()->activeSelf());
  struct Case {
    float drag;
    int32_t chapter;
  };
  for (const Case& c : {Case{100, 102}, Case{101, 101}, Case{-100, 101}, Case{-101, 102}, Case{-300, 102}}) {
    SCOPED_TRACE(c.drag);
    Drag(form, c.drag);
    EXPECT_EQ(Shown(form), c.chapter);
    Frames(30);  // the page animation ends
  }
  EXPECT_TRUE(NoticeTexts().empty());
  widgets::SendMessage(form->gameObject(), "OnBtnPrevChapt");
  EXPECT_EQ(Shown(form), 101);
  // While the pages turn the outgoing one draws on top, and each sits square at its parent's origin.
  UISelectBattlePage* incoming = form->CurPage();
  UISelectBattlePage* outgoing = form->mBattlePageOld.Get();
  ASSERT_NE(outgoing, nullptr);
  EXPECT_EQ(incoming->GetComponent<widgets::Panel>()->depth(), 11);
  EXPECT_EQ(outgoing->GetComponent<widgets::Panel>()->depth(), 12);
  EXPECT_EQ(outgoing->transform()->parent(), form->trPageOldParent->transform());
  for (UISelectBattlePage* p : {incoming, outgoing}) {
    EXPECT_EQ(p->transform()->localRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(p->transform()->localScale().x, 1.0f);
    EXPECT_EQ(p->transform()->localScale().y, 1.0f);
    EXPECT_EQ(p->transform()->localPosition().x, 0.0f);
  }
  Frames(30);
  ASSERT_TRUE(form->btnPVEElite->gameObject()->activeSelf());
  widgets::SendMessage(form->gameObject(), "OnBtnPVEElite");
  EXPECT_EQ(Shown(form), 1101);
  EXPECT_EQ(form->picRegion->spriteName(), "tag02");
  Frames(30);
  EXPECT_TRUE(form->btnPVENormal->gameObject()->activeSelf());
  EXPECT_FALSE(form->btnPVEElite->gameObject()->activeSelf());
  EXPECT_NE(form->CurPage()->GetBtnByPveIdx(kElite1), nullptr);
}

// The star boxes: each box's quest is the one its role counter names; a claimable quest marks
// its box, the reward view tells its state and its claim sends the quest's close (status 5);
// an unfinished quest's claim sends nothing; a box without a quest row keeps its view shut.
TEST_F(StageFormPagesTest, StarBoxesClaimTheQuestTheirCounterNames) {
  EnterWithChapters();
  Msg::GetQuests::Res quests;
  for (auto [idx, st] : {std::pair{kBoxQuest1, 3}, {kBoxQuest2, 2}}) {
    auto* q = quests.add_quest();
    q->set_idx(idx);
    q->set_status(st);
  }
  Send("Msg.GetQuests.Res", quests);
  Sync();
  UISelectBattle* form = OpenForm();
  ASSERT_NE(form, nullptr);
  auto* box1 = form->btnBoxes[0]->gameObject()->GetComponent<UIStarBox>();
  auto* box2 = form->btnBoxes[1]->gameObject()->GetComponent<UIStarBox>();
  EXPECT_TRUE(box1->picNotif->activeSelf()) << "box 1's quest is claimable";
  EXPECT_FALSE(box2->picNotif->activeSelf());
  EXPECT_EQ(box2->txtStarNum->text(), "4/6");
  EXPECT_TRUE(form->anmNotices[0]->enabled());
  EXPECT_FALSE(form->anmNotices[1]->enabled());

  widgets::SendMessage(form->gameObject(), "OnGainPassLevelAwards1");
  ASSERT_TRUE(form->plStarView->activeSelf());
  EXPECT_EQ(form->txtAwardsTitle->text(), "T272 3");
  EXPECT_EQ(form->txtStarType->text(), "T273");
  widgets::SendMessage(form->gameObject(), "OnSendGetAwardsMsg");
  const auto claims = Sent<Msg::SetQuest::Req>("Msg.SetQuest.Req");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].idx(), kBoxQuest1);
  EXPECT_EQ(claims[0].status(), 5);
  EXPECT_EQ(WaitText(), "T276");
  EXPECT_FALSE(form->plStarView->activeSelf());
  UIWaitBlock::HideUI();

  widgets::SendMessage(form->gameObject(), "OnGainPassLevelAwards2");
  EXPECT_EQ(form->txtStarType->text(), "T275");
  widgets::SendMessage(form->gameObject(), "OnSendGetAwardsMsg");
  EXPECT_TRUE(Sent<Msg::SetQuest::Req>("Msg.SetQuest.Req").empty()) << "box 2's quest is not finished";
  EXPECT_FALSE(form->plStarView->activeSelf());

  widgets::SendMessage(form->gameObject(), "OnGainPassLevelAwards3");
  EXPECT_EQ(form->txtAwardsTitle->text(), "T272 6") << "box 3 has no quest: the view keeps what it showed";
}

// The hidden stage opens at nine stars over the chapter's stages: at eight its button answers
// with text 1145; at nine it opens the detail as the hidden stage, which enters without the
// combat warning.
TEST_F(StageFormPagesTest, TheHiddenStageOpensAtNineChapterStars) {
  EnterWithChapters();
  Passed({{kFirst, 3}, {kFirst + 1, 3}, {kFirst + 2, 2}});
  UISelectBattle* form = Reopen("scene", kHidden);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(Shown(form), 101);
  UISelectBattleBtn* hide = form->CurPage()->pveHideBtn.Get();
  ASSERT_NE(hide, nullptr);
  ASSERT_TRUE(hide->gameObject()->activeSelf());
  EXPECT_TRUE(hide->picIcon->gameObject()->activeSelf());
  EXPECT_FALSE(hide->picBoss->gameObject()->activeSelf());
  ClearNotices();
  widgets::Click(hide->gameObject());
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"T1145"});
  EXPECT_FALSE(form->mBattleDetail->gameObject()->activeSelf());

  Passed({{kFirst + 2, 3}});
  form = Reopen("scene", kHidden);
  ASSERT_NE(form, nullptr);
  hide = form->CurPage()->pveHideBtn.Get();
  EXPECT_FALSE(hide->picIcon->gameObject()->activeSelf());
  EXPECT_TRUE(hide->picBoss->gameObject()->activeSelf());
  widgets::Click(hide->gameObject());
  UISelectBattleDetail* d = form->mBattleDetail.Get();
  ASSERT_TRUE(d->gameObject()->activeSelf());
  ASSERT_TRUE(d->mPveConf);
  EXPECT_EQ(d->mPveConf->idx(), kHidden);
  EXPECT_TRUE(d->isHidePve);
  EXPECT_TRUE(NoticeTexts().empty());
  widgets::SendMessage(d->gameObject(), "OnInviteFriend");
  const auto asked = Sent<Msg::ChangeScene::Req>("Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), kHidden);
}

}  // namespace
}  // namespace clienttest
