// The hub's notification marks, recommended-equipment pop-up, own-role panel, player card and
// energy pop-up in the running client against the test game server: marks lit and put out by
// the server's friend, mail and bag messages; one arming request for the offered piece; the
// card's friend buttons, modes and block requests; the experience bar's fill, equal level rows
// included; the energy purchases left and the next point's count-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../app/ClientFixture.h"
#include "../app/RequestsOf.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/CounterVIP.pb.h"
#include "Cfg/RoleExp.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRoleTips.pb.h"
#include "Msg/GetRoles.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetEvent.pb.h"
#include "battle/CrusadeMgr.h"
#include "core/ClientSettings.h"
#include "core/GameTime.h"
#include "data/ConfigMgr.h"
#include "data/CounterConf.h"
#include "item/UIItemButton.h"
#include "data/SetEventNotifier.h"
#include "features/economy/ShopMgr.h"
#include "features/stages/UISelectBattleTower.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UIMyPlayerPanel.h"
#include "lobby/UIPlayerEnergyInfo.h"
#include "lobby/UIPlayerInfo.h"
#include "lobby/UIRecommandEquipPl.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace clienttest {
namespace {

// Scene id that SetUp adds as a row to the scene table and EnterTown passes to EnterHubTown;
// without the row the hub town would have no entry under this number.
constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
// Id of the other role in the friend, card and block tests. kMira + 1 is used there as an id that
// belongs to nobody on the card.
constexpr int64_t kMira = 7001;

// The hub with the marks' dots, the own-role panel and the recommendation pop-up.
constexpr const char* kMarksHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "mFuncNotif": {"ref": "Marks"}, "plMyPlayer": {"ref": "Me"}, "mRecomEqPl": {"ref": "Recom"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"},
    {"name": "Marks", "components": [{"type": "UILobbyFuncNotif", "fields": {"goNotifFriend": {"ref": "Marks/Friend"},
        "goNotifMail": {"ref": "Marks/Mail"}, "goNotifAnyFight": {"ref": "Marks/Fight"},
        "goNotifAnyBasic": {"ref": "Marks/Basic"}, "goNotifShop": {"ref": "Marks/Shop"},
        "goNotifStrong": {"ref": "Marks/Strong"}}}],
     "children": [{"name": "Friend", "active": false}, {"name": "Mail", "active": false},
       {"name": "Fight", "active": false}, {"name": "Basic", "active": false}, {"name": "Shop", "active": false},
       {"name": "Strong", "active": false}]},
    {"name": "Me", "components": [{"type": "UIMyPlayerPanel", "fields": {"txtName": {"ref": "Me/Name"},
        "txtLv": {"ref": "Me/Lv"}, "picExp": {"ref": "Me/Exp"}, "picMaxLvl": {"ref": "Me/Max"}}}],
     "children": [{"name": "Name", "components": [{"type": "widgets.Label"}]},
       {"name": "Lv", "components": [{"type": "widgets.Label"}]},
       {"name": "Exp", "components": [{"type": "widgets.Sprite", "fields": {"type": 2}}]},
       {"name": "Max", "components": [{"type": "widgets.Sprite"}]}]},
    {"name": "Recom", "components": [{"type": "UIRecommandEquipPl", "fields": {"btnEquip": {"ref": "Recom/Fade/Item"},
        "antFade": {"ref": "Recom/Fade"}}}],
     "children": [{"name": "Fade", "components": [{"type": "widgets.Animator"}], "children": [
       {"name": "Item", "components": [{"type": "UIItemButton", "fields": {"goEvent": {"ref": "Recom"}, "sPressEvent": "OnPressItem"}}]},
       {"name": "Equip", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": "Recom"}, "onClickMethod": "OnEquipNow"}}]},
       {"name": "Close", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": "Recom"}, "onClickMethod": "OnClose"}}]}]}]}]})";

// The card: its buttons, background and animated content.
constexpr const char* kCard = R"({"name": "UIPlayerInfo", "components": [{"type": "UIPlayerInfo", "fields": {
    "picFace": {"ref": "Face"}, "txtName": {"ref": "Name"}, "txtLv": {"ref": "Lv"}, "btnAddFriend": {"ref": "Add"},
    "btnDelFriend": {"ref": "Del"}, "btnShieldSpeak": {"ref": "Block"}, "picBg": {"ref": "Bg"}, "transContent": {"ref": ""}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Face", "components": [{"type": "widgets.Sprite"}]},
    {"name": "Name", "components": [{"type": "widgets.Label"}]}, {"name": "Lv", "components": [{"type": "widgets.Label"}]},
    {"name": "Add", "components": [{"type": "widgets.Button"}]}, {"name": "Del", "components": [{"type": "widgets.Button"}]},
    {"name": "Block", "components": [{"type": "widgets.Button"}]},
    {"name": "Bg", "components": [{"type": "widgets.Sprite", "fields": {"height": 100}}]}]})";

// The count-down component sits on the same node as the label "Next". SetUp registers this text
// directly as a template, while the hub and the card are written as template bundles.
constexpr const char* kEnergy = R"({"name": "UIPlayerEnergyInfo", "components": [{"type": "UIPlayerEnergyInfo",
    "fields": {"txtCurBuyCount": {"ref": "Count"}, "cdNextGenTime": {"ref": "Next"}}}],
  "children": [{"name": "Count", "components": [{"type": "widgets.Label"}]},
    {"name": "Next", "components": [{"type": "widgets.Label"}, {"type": "UICountDown", "fields": {"sFormat": "{0}", "bOnlySec": true}}]}]})";

// Swaps the function-open table for the given text and lets the manager read it again. The text
// must be a whole table, header line included, because the former one is dropped rather than
// merged.
void SetFunctionOpen(const std::string& text) {
  std::vector<TextAssetPtr> texts = ConfigMgr::Instance().GetAllConfig();
  // The old entry goes first, so the list holds one asset of this name; the other config texts are
  // passed back unchanged.
  std::erase_if(texts, [](const TextAssetPtr& t) { return t->name == "FunctionOpen"; });
  texts.push_back(std::make_shared<const TextAsset>(TextAsset{"FunctionOpen", text}));
  ConfigMgr::Instance().SetAssetList(texts);
  // Needed after the asset list changes, since the manager was initialised with the previous
  // table.
  LobbyFunctionOpenMgr::Cur()->Init();
}

// A buddy record sent by Mira to the hero. The tests use status 1 for a friend, 2 for a request
// still waiting and 4 for a block; the block case swaps role_a and role_b afterwards, while the
// nested buddy stays Mira.
Def::Buddy Request(int32_t status) {
  Def::Buddy b;
  b.set_id(900);
  b.set_role_a(kMira);
  b.set_role_b(kHero);
  b.set_status(status);
  b.mutable_buddy()->set_id(kMira);
  b.mutable_buddy()->set_name("Mira");
  return b;
}

// The function-open table's header, and the fight features these tests keep locked.
constexpr const char* kOpenHeader =
    "counter\tname\ttype\topen_order\treqlevel\treqpve\tcurpve\tcheckopen_func\trel_counter\tsprite_name\topen_desc\n";
// Locked through reqlevel, the fifth column: it asks for 99 and EnterTown enters at level 10 by
// default. The empty cells for checkopen_func and sprite_name keep their tabs, or the later
// columns would shift.
constexpr const char* kLockedFights =
    "20009\tdaily\t1\t9\t99\t0\t0\t\t0\t\tdaily\n"
    "20016\ttower\t1\t16\t99\t0\t0\t\t0\t\ttower\n"
    "20017\tatlas\t1\t17\t99\t0\t0\t\t0\t\tatlas\n"
    "20020\tcrusade\t1\t20\t99\t0\t0\t\t0\t\tcrusade\n"
    "20023\tteam\t1\t23\t99\t0\t0\t\t0\t\tteam\n"
    "20025\tdomination\t1\t25\t99\t0\t0\t\t0\t\tdomination\n";

// Fixture that prepares the scenes, templates and texts for the hub and offers helpers to enter
// the town, deliver items and trigger the hub's refresh. Tests may change static hooks and shared
// config tables, so what they replace outlives the test body unless it is put back.
class HubMarksLoopbackTest : public ClientTest {
 protected:
  // The base SetUp runs first because the engine and the harness used below come from it.
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    // Each text shows its own number and its argument, so a notice such as "T752 Mira" proves both
    // which text was picked and what name was filled in. Text 757 takes no argument.
    for (int n : {751, 752, 753, 754, 755, 756}) GameLang::SetText(n, "T" + std::to_string(n) + " {0}");
    GameLang::SetText(757, "T757");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kMarksHub}});
    h.WriteTemplateBundle("UIPlayerInfo", {{"UIPlayerInfo", kCard}});
    eng->resources().RegisterTemplate("Prefab/GUI/Forms/UIPlayerEnergyInfo", engine::Template::FromJson(kEnergy, nullptr));
    // The extra row goes into a copy that then replaces the shared table, so the rows already
    // there are kept and the former table object is left unchanged.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  // Both values are static and would carry over into the next test, the guide hook even when a
  // failed assertion ended the test before its own reset.
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    Lobby::IsGuideBlockingInput = nullptr;
    ClientTest::TearDown();
  }
  UILobby* EnterTown(int32_t level = 10) { return EnterHubTown(kTown, level); }
  // Delivers the records in one message and waits for the client to handle it. One message has a
  // single oper, so pieces that need different codes take separate calls; 300101 is the code the
  // recommendation test uses for newly won gear.
  void Items(std::initializer_list<Def::Item> items, int32_t oper = 0) {
    Msg::GetItems::Res res;
    res.set_oper(oper);
    for (const Def::Item& it : items) *res.add_item() = it;
    Send("Msg.GetItems.Res", res);
    Sync();
  }
  // A form opens over the hub and closes again: the hub's "no form left" refresh.
  void OpenAndCloseAForm(UILobby* hub) {
    // The player card merely serves as a form to open. A failed assertion here leaves this helper
    // but not the calling test.
    UIForm* card = hub->InvokePlayerInfo();
    ASSERT_NE(card, nullptr);
    Frames(2);
    hub->HideForm(card);
    Frames(2);
  }
  // A mark whose handle is empty counts as off, the same as an inactive one.
  static bool On(const engine::Handle<engine::GameObject>& m) { return m && m->activeSelf(); }
};

// Each server message changes the marks it touches: the friend mark needs its feature open
// and a request from another role, the mail mark follows unread mails and untaken items, and
// a bag of abyss tickets lights the fight button's mark at the next form close.
TEST_F(HubMarksLoopbackTest, TheMarksFollowTheServersFriendMailAndBagMessages) {
  constexpr int kTicket = 502010;
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UILobbyFuncNotif* marks = hub->mFuncNotif.Get();
  ASSERT_NE(marks, nullptr);
  // The friend row asks for level 20 and the hero is level 10, so that feature starts locked. The
  // abyss row asks for level 1.
  SetFunctionOpen(std::string(kOpenHeader) +
                  "20004\tfriend\t1\t4\t20\t0\t0\t\t0\t\tfriends\n"
                  "20022\tabyss\t1\t22\t1\t0\t0\t\t0\t\tabyss\n" +
                  kLockedFights);
  Config::ItemBase base;
  itemtest::BaseRow(base, kTicket, "Abyss Ticket", 2, 51, 99);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &base}}));
  Sync();
  // The hub was entered before the function table and the ticket's item row were replaced, so the
  // marks are started again on the new data.
  marks->EnterLobby();

  auto buddies = [&](const Def::Buddy& b) {
    Msg::GetBuddies::Res res;
    *res.add_buddy() = b;
    Send("Msg.GetBuddies.Res", res);
    Sync();
  };
  // Sends the same mail, id 31, in a new state. Status 0 is unread, bit 1 is read and bit 2 is
  // taken, so 1 | 2 is a mail with nothing left to do. An item of 0 means no attachment and gives
  // a stack of 0.
  auto mail = [&](int32_t status, int32_t item) {
    Msg::GetMails::Res res;
    Def::Mail* m = res.add_mail();
    m->set_id(31);
    m->set_type(1);
    m->set_status(status);
    m->set_item_idx_a(item);
    m->set_item_stack_a(item ? 2 : 0);
    Send("Msg.GetMails.Res", res);
    Sync();
  };
  // The steps run in order on one hub and build on each other: the request accepted in the third
  // is the one sent in the first. Moving a step changes what the later ones should expect.
  struct Case {
    const char* what;
    std::function<void()> step;
    bool friendMark, mailMark, fightMark;
  };
  const Case cases[] = {
      {"Mira asks while the friend feature is locked", [&] { buddies(Request(2)); }, false, false, false},
      {"the friend feature opens, then a form closes",
       [&] {
         // Setting the feature's own counter to 1 opens it although the hero is below the row's
         // level. The request that arrived earlier is still held, so the mark lights at the next
         // form close without a new message.
         me()->UpdateCounterValue(20004, 1, false);
         OpenAndCloseAForm(hub);
       },
       true, false, false},
      {"the request is accepted",
       [&] {
         Msg::OperBuddy::Res res;
         // The answer carries the record with status 1, which turns the waiting request into a
         // friendship. The mark goes out on this message alone, with no form opened or closed.
         res.set_oper(100403);
         *res.mutable_buddy() = Request(1);
         Send("Msg.OperBuddy.Res", res);
         Sync();
       },
       false, false, false},
      {"an unread mail arrives", [&] { mail(0, 0); }, false, true, false},
      {"it is read and holds two cakes", [&] { mail(1, 2001); }, false, true, false},
      {"the cakes are taken", [&] { mail(1 | 2, 2001); }, false, false, false},
      {"four abyss tickets, a form closes",
       [&] {
         // Opens the abyss first, so the dark mark in this step is due to the ticket count: four
         // are too few and the fifth, in the next step, lights it.
         me()->UpdateCounterValue(20022, 1, false);
         Items({itemtest::ItemRecord(50, kTicket, 0, 0, 4)});
         OpenAndCloseAForm(hub);
       },
       false, false, false},
      {"a fifth ticket, a form closes",
       [&] {
         // Uses record id 50 again, so the stack is restated as 5 instead of a second pile being
         // added to the first four.
         Items({itemtest::ItemRecord(50, kTicket, 0, 0, 5)});
         OpenAndCloseAForm(hub);
       },
       false, false, true},
  };
  // All three marks are compared after each step, so a message that wrongly touches a neighbour's
  // mark fails as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    EXPECT_EQ(On(marks->goNotifFriend), c.friendMark);
    EXPECT_EQ(On(marks->goNotifMail), c.mailMark);
    EXPECT_EQ(On(marks->goNotifAnyFight), c.fightMark) << ::testing::PrintToString(marks->lstLitFight);
    EXPECT_FALSE(On(marks->goNotifAnyBasic)) << "the basic summary follows the package alone";
  }
  // The log names the reason for each mark, which shows that it was lit by the intended rule and
  // not by another one behind the same button.
  EXPECT_GE(LineOf("Hub marks lit: friend: a friend request is waiting"), 0);
  EXPECT_GE(LineOf("Hub marks lit: mail: a mail is unread or holds items"), 0);
  EXPECT_GE(LineOf("Hub marks lit: fight: the abyss has tickets"), 0);
}

// The world boss lights the fight button's mark only while its end time is still ahead: the
// variable stays set once the boss is down.
TEST_F(HubMarksLoopbackTest, TheWorldBossLightsTheFightMarkOnlyWhileItsEndIsAhead) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UILobbyFuncNotif* marks = hub->mFuncNotif.Get();
  ASSERT_NE(marks, nullptr);
  // Here the abyss also asks for level 99, which keeps it from adding a reason of its own to the
  // fight list.
  SetFunctionOpen(std::string(kOpenHeader) + "20022\tabyss\t1\t22\t99\t0\t0\t\t0\t\tabyss\n" + kLockedFights);
  marks->EnterLobby();
  const int32_t now = static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, 12, 0, 0).nSeconds);
  struct Case {
    const char* what;
    int32_t end;
    bool lit;
  };
  // The comparison is strict: an end equal to the current second is already over, while one second
  // later still counts. An end of 0 is simply a time long past.
  const Case cases[] = {
      {"a second ahead", now + 1, true},
      {"ending now", now, false},
      {"ended ten minutes ago", now - 600, false},
      {"no end time", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set back before each case because the frames run in between move the clock on; the first
    // case has a margin of just one second.
    GameTime::SyncTime(now);
    Msg::GetVariables::Res vr;
    auto* v = vr.add_var();
    // Variable 805002 carries the boss's end time, in the same seconds as the synced clock.
    v->set_idx(805002);
    v->set_val_i(c.end);
    Send("Msg.GetVariables.Res", vr);
    Sync();
    // The fight list is worked out again when the last form closes, so the new end time is read
    // here.
    OpenAndCloseAForm(hub);
    const auto& lit = marks->lstLitFight;
    // Looks for the boss's own reason in the list instead of checking the mark, which other fight
    // features could light too.
    EXPECT_EQ(std::find(lit.begin(), lit.end(), "fight: the world boss is up") != lit.end(), c.lit)
        << ::testing::PrintToString(lit);
  }
}

// Only the shop's refresh variables raise the shop's update flag, and the mark follows it.
TEST_F(HubMarksLoopbackTest, TheShopsRefreshVariablesLightTheShopMark) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UILobbyFuncNotif* marks = hub->mFuncNotif.Get();
  ASSERT_NE(marks, nullptr);
  // 804001 to 804003 are the refresh variables; 804000 and 804004 lie just outside and guard both
  // ends of the range. Lit and unlit cases alternate at the start, so a flag stuck in one state is
  // noticed.
  for (auto [idx, lit] : {std::pair{804000, false}, {804002, true}, {804004, false}, {804001, true}, {804003, true}}) {
    SCOPED_TRACE(idx);
    // The flag stays up once raised, so it is cleared and the mark put out before each message.
    // Otherwise a case could pass on what the one before it left.
    ShopMgr::Instance()._shopUpdateflag = false;
    marks->RefreshOtherNotif();
    ASSERT_FALSE(On(marks->goNotifShop));
    Msg::GetVariables::Res res;
    Def::Variable* v = res.add_var();
    v->set_idx(idx);
    v->set_val_i(1);
    Send("Msg.GetVariables.Res", res);
    Sync();
    EXPECT_EQ(ShopMgr::Instance()._shopUpdateflag, lit);
    EXPECT_EQ(On(marks->goNotifShop), lit);
  }
}

// The stronger mark lights once the role's combat reaches the next title quest's, never
// without one; the tower lights the fight mark while a reset is left, the crusade while a reset
// is left or, with every reset used, while a stage is left.
TEST_F(HubMarksLoopbackTest, TheStrongerTowerAndCrusadeRulesCompareOnTheLine) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UILobbyFuncNotif* marks = hub->mFuncNotif.Get();
  ASSERT_NE(marks, nullptr);
  int32_t next = 0;
  // Keeps the title-quest hook and the counter table as they were and puts them back on leaving
  // the test, early exits by a failed assertion included. Its members take their copies at
  // construction, so it must be declared before either is replaced.
  struct Restore {
    std::function<int32_t()> fn = UILobbyFuncNotif::fnNextTitleQuestCombat;
    std::shared_ptr<Config::CounterBase> conf = CounterConf::Instance().mCounterBase;
    ~Restore() {
      UILobbyFuncNotif::fnNextTitleQuestCombat = fn;
      CounterConf::Instance().mCounterBase = conf;
    }
  } restore;
  // The hook refers to the local variable next. That variable is declared before the restorer, so
  // it is still alive when the hook is taken away.
  UILobbyFuncNotif::fnNextTitleQuestCombat = [&] { return next; };
  struct Strong {
    int32_t next, combat;
    bool lit;
  };
  // Reaching the quest's combat exactly is enough: 2999 of 3000 stays dark and 3000 lights. A next
  // value of 0 means there is no quest, and it stays dark although a combat of 0 would meet it.
  for (const Strong c : {Strong{3000, 2999, false}, {3000, 3000, true}, {3000, 3001, true}, {0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "next " << c.next << " combat " << c.combat);
    next = c.next;
    me()->mRoleInfo.set_combat(c.combat);
    marks->RefreshOtherNotif();
    EXPECT_EQ(On(marks->goNotifStrong), c.lit);
  }

  SetFunctionOpen(
      "counter\tname\ttype\topen_order\treqlevel\treqpve\tcurpve\tcheckopen_func\trel_counter\tsprite_name\topen_desc\n"
      "20016\ttower\t1\t16\t1\t0\t0\t\t0\t\ttower\n"
      "20020\tcrusade\t1\t20\t1\t0\t0\t\t0\t\tcrusade\n");
  me()->UpdateCounterValue(20016, 1, false);
  me()->UpdateCounterValue(20020, 1, false);
  auto cb = std::make_shared<Config::CounterBase>();
  // The limits: two tower resets under 520000 and one crusade reset. The cases below count against
  // these numbers.
  for (auto [idx, val] : {std::pair{520000, 2}, {CrusadeMgr::CONST_CRUSADE_RESET_TIMES, 1}}) {
    auto* r = cb->add_item();
    r->set_idx(idx);
    r->set_val(val);
  }
  CounterConf::Instance().mCounterBase = cb;
  // Read from the settings, so the "one stage left" case stays right when the number of stages
  // changes.
  const int32_t stages = ClientSettings::Instance().nCrusadeCount;
  const std::string tower = "fight: the tower has a reward or a reset", crusade = "fight: the crusade can go on";
  struct Fight {
    const char* what;
    int32_t towerResets, crusadeResets, passed;
    std::string lit;  // "" for none
  };
  // With one of two tower resets used the tower lights. Cases from the second on use up both, so
  // the crusade is judged alone: 0 of 1 resets used lights it, and at 1 of 1 it depends on the
  // stages passed. With 2 of 1 used it stays dark even though no stage is passed, so the stage
  // rule applies when the used count equals the limit, not above it.
  const Fight cases[] = {
      {"one of two tower resets used", 1, 1, stages, tower},
      {"both tower resets used", 2, 1, stages, ""},
      {"no crusade reset used", 2, 0, stages, crusade},
      {"the crusade reset used, one stage left", 2, 1, stages - 1, crusade},
      {"more crusade resets used than allowed", 2, 2, 0, ""},
  };
  for (const Fight& c : cases) {
    SCOPED_TRACE(c.what);
    me()->UpdateCounterValue(UISelectBattleTower::COUNTER_BABEL_RESET, c.towerResets, false);
    me()->UpdateCounterValue(CrusadeMgr::COUNTER_CRUSADE_RESET, c.crusadeResets, false);
    me()->UpdateCounterValue(CrusadeMgr::COUNTER_CRUSADE_CURRENT, c.passed, false);
    marks->RefreshFightNotif();
    // The whole list is compared, so an unexpected extra reason fails the case too.
    EXPECT_EQ(marks->lstLitFight, c.lit.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.lit});
  }
}

// The team-dungeon rule of the fight features: the counter against its limit, then the quest
// chain 20017-20019.
TEST_F(HubMarksLoopbackTest, TheTeamDungeonRuleCountsEntriesLeftThenTheQuestChain) {
  ASSERT_NE(EnterTown(), nullptr);
  std::map<int32_t, int32_t> quests;
  // A quest missing from the map reports status 0. The hook reads the local map by reference, so
  // assigning a new map in the loop is enough to change the answers.
  UILobbyFuncNotif::fnQuestStatus = [&](int32_t idx) { return quests.count(idx) ? quests[idx] : 0; };
  // Declared after the map, so it is destroyed first and the hook is cleared while the map still
  // exists.
  struct Reset {
    ~Reset() { UILobbyFuncNotif::fnQuestStatus = nullptr; }
  } reset;
  // Replaces the counter table with one that holds a single row, the team dungeon's entry limit
  // under 501950.
  auto limit = [](int32_t n) {
    auto cb = std::make_shared<Config::CounterBase>();
    auto* r = cb->add_item();
    r->set_idx(501950);
    r->set_val(n);
    CounterConf::Instance().mCounterBase = cb;
  };
  struct Case {
    const char* what;
    int32_t limit;
    int32_t used;  // -1: the role has no counter
    std::map<int32_t, int32_t> quests;
    bool lit;
  };
  // The two cases without a counter must stay first, because once a later case sets counter 17050
  // the role keeps it. The quests count when the entries are used up: status 2 lights the mark,
  // while 6 and 7 at one quest let the check move on to the next. With 20017 at 7 and 20018 at 2
  // the mark is lit; with 20018 at 3 it is dark. Without a counter, an accepted 20017 does not
  // help.
  const Case cases[] = {
      {"no counter, limit 0, quest 20017 accepted", 0, -1, {{20017, 2}}, false},
      {"no counter, limit 2", 2, -1, {}, true},
      {"one of two used", 2, 1, {}, true},
      {"both used, no quest", 2, 2, {}, false},
      {"both used, 20017 accepted", 2, 2, {{20017, 2}}, true},
      {"both used, 20017 ended, 20018 accepted", 2, 2, {{20017, 7}, {20018, 2}}, true},
      {"both used, 20017 removed, 20018 done", 2, 2, {{20017, 6}, {20018, 3}}, false},
      {"both used, 20018 removed, 20019 accepted", 2, 2, {{20018, 6}, {20019, 2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    limit(c.limit);
    if (c.used >= 0) me()->UpdateCounterValue(17050, c.used, false);
    quests = c.quests;
    EXPECT_EQ(UILobbyFuncNotif::TeamDungeonHasNotif(), c.lit);
  }
}

// Two new helms from a fight, of which only the second beats the worn one: the second is
// offered, both are forgotten, and the wear button sends one arming request and closes.
TEST_F(HubMarksLoopbackTest, TheRecommendationOffersTheBetterNewPieceAndWearsItWithOneRequest) {
  constexpr int kOldHelm = 960001, kSameHelm = 960002, kGoodHelm = 960003, kBoots = 960004;
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UIRecommandEquipPl* recom = hub->mRecomEqPl.Get();
  ASSERT_NE(recom, nullptr);
  EXPECT_FALSE(recom->IsShown()) << "hidden at start";
  Config::ItemBase base;
  // The last number is the place the piece is worn. The three helms share 12 and so compete with
  // each other, while the boots go to 15, where the hero wears nothing.
  itemtest::BaseRow(base, kOldHelm, "Old Helm", 1, 12);
  itemtest::BaseRow(base, kSameHelm, "Same Helm", 1, 12);
  itemtest::BaseRow(base, kGoodHelm, "Good Helm", 1, 12);
  itemtest::BaseRow(base, kBoots, "Boots", 1, 15);
  // Rank decides the comparison: the good helm has 3 against 2 for the worn one. The same helm
  // also has 2, and an equal rank is no improvement.
  for (auto& r : *base.mutable_item()) r.set_rank(r.idx() == kGoodHelm ? 3 : 2);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &base}}));
  // The worn helm arrives in a message of its own with oper 0, since 300101 would announce it as a
  // new piece. Its third number, 12, puts it on the hero.
  Items({itemtest::ItemRecord(1, kOldHelm, 12)});
  Items({itemtest::ItemRecord(2, kSameHelm), itemtest::ItemRecord(3, kGoodHelm)}, 300101);

  recom->ReCheck();
  ASSERT_TRUE(recom->IsShown());
  // The offer is kept as the id of the item record, here 3, not as the number of its base row. A
  // value of 0 means there is no offer.
  EXPECT_EQ(recom->mCurEqit, 3);
  ASSERT_NE(recom->btnEquip.Get(), nullptr);
  ASSERT_NE(recom->btnEquip->mItem, nullptr);
  EXPECT_EQ(recom->btnEquip->mItem->src.id(), 3);
  // The check empties the list of new pieces, including the helm it did not offer, so a later
  // check does not come back to either.
  EXPECT_TRUE(ItemPackage::Cur()->lstFreshAdd.empty());
  EXPECT_GE(LineOf("Recommended equipment: Good Helm beats what is worn"), 0);

  // The click goes through the button's own target and method in the hub template, so the wiring
  // to OnEquipNow is tested as well.
  widgets::Click(eng->Find("UICamera/UILobby/Recom/Fade/Equip"));
  const auto asked = RequestsOf<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].id(), 3);
  EXPECT_EQ(asked[0].oper(), 200301);
  // The offer is dropped with the click itself, so a second press would find nothing to wear. The
  // pop-up is hidden a few frames later, when its fade has run.
  EXPECT_EQ(recom->mCurEqit, 0);
  Frames(10);
  EXPECT_FALSE(recom->IsShown());

  // Nothing new: a form closing over the hub offers nothing again.
  OpenAndCloseAForm(hub);
  EXPECT_FALSE(recom->IsShown());
  EXPECT_TRUE(RequestsOf<Msg::OperItems::Req>(Sync(), "Msg.OperItems.Req").empty());

  // While the tutorial blocks input the check hides the pop-up and keeps the new boots.
  Items({itemtest::ItemRecord(4, kBoots)}, 300101);
  // The hook is asked during the check at the form's close. A true answer must leave the list of
  // new pieces untouched, or the boots would be lost to the check after the tutorial.
  Lobby::IsGuideBlockingInput = [] { return true; };
  OpenAndCloseAForm(hub);
  EXPECT_FALSE(recom->IsShown());
  EXPECT_EQ(ItemPackage::Cur()->lstFreshAdd.size(), 1u);
  // With no hook set, input counts as free, and the same boots are offered at the next form close.
  Lobby::IsGuideBlockingInput = nullptr;
  OpenAndCloseAForm(hub);
  EXPECT_TRUE(recom->IsShown()) << "a slot the role leaves empty";
  EXPECT_EQ(recom->mCurEqit, 4);

  // Closing forgets the offer.
  widgets::Click(eng->Find("UICamera/UILobby/Recom/Fade/Close"));
  Frames(10);
  OpenAndCloseAForm(hub);
  EXPECT_FALSE(recom->IsShown());
}

// The fill of the experience bar, with the level rows as the server's table gives them; a
// level whose rows are equal spans no experience and never divides by zero.
TEST_F(HubMarksLoopbackTest, TheExperienceBarFillsSoundlyEvenWithEqualLevelRows) {
  struct Fill {
    int64_t exp, lo, hi;
    float fill;
  };
  // The fill is (exp - lo) / (hi - lo) held between 0 and 1: 200 in 100..300 gives 100 / 200 =
  // 0.5, 50 gives 0 and 900 gives 1. Where hi is not above lo there is no span to divide by, and
  // the bar is full once exp reaches the row: 300 in 300..300 is 1 and 299 is 0. Rows in falling
  // order, 300..100, must give a finite value too.
  for (const Fill& f : std::initializer_list<Fill>{
           {200, 100, 300, 0.5f}, {100, 100, 300, 0.f}, {300, 100, 300, 1.f}, {50, 100, 300, 0.f},
           {900, 100, 300, 1.f}, {300, 300, 300, 1.f}, {299, 300, 300, 0.f}, {5, 300, 100, 0.f}}) {
    SCOPED_TRACE(std::to_string(f.exp) + " in " + std::to_string(f.lo) + ".." + std::to_string(f.hi));
    const float got = UIMyPlayerPanel::ExpFill(f.exp, f.lo, f.hi);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_FLOAT_EQ(got, f.fill);
  }

  UILobby* hub = EnterTown(3);
  ASSERT_NE(hub, nullptr);
  UIMyPlayerPanel* panel = hub->plMyPlayer.Get();
  ASSERT_NE(panel, nullptr);
  Config::RoleExp exp;
  // Each row holds the total at which its level ends, so level 3 runs from the total of level 2 to
  // its own, 300 to 300. Level 4 would run from 300 to 600.
  for (auto [lvl, total] : {std::pair{1, 100}, {2, 300}, {3, 300}, {4, 600}}) {
    auto* r = exp.add_item();
    r->set_level(lvl);
    r->set_exp(total);
  }
  Config::ItemBase base;
  itemtest::BaseRow(base, UIMyPlayerPanel::ITEM_EXP, "Experience", 5, 0);
  // The experience item needs its base row before a record of it arrives, so the tables are
  // delivered ahead of the items.
  Send("Msg.GetConfig.Res", itemtest::Delivery({{413, &exp}, {220, &base}}));
  Sync();
  // The role's experience is the stack of a bag item, here 300, so an ordinary item message is
  // what redraws the bar.
  Items({itemtest::ItemRecord(60, UIMyPlayerPanel::ITEM_EXP, 0, 0, 300)});
  ASSERT_NE(panel->picExp.Get(), nullptr);
  EXPECT_FLOAT_EQ(panel->picExp->fillAmount(), 1.f) << "level 3 spans 300..300 and 300 reached";
  EXPECT_EQ(panel->txtLv->text(), "3");
  EXPECT_EQ(panel->txtName->text(), "Hero");
  EXPECT_FALSE(panel->picMaxLvl->gameObject()->activeSelf());

  // At the configured maximum level the bar is full and the badge shows, whatever the count.
  auto cb = std::make_shared<Config::CounterBase>();
  auto* r = cb->add_item();
  // The maximum is set to 3, the level the hero already has.
  r->set_idx(UIMyPlayerPanel::CONST_MAX_ROLE_LEVEL);
  r->set_val(3);
  CounterConf::Instance().mCounterBase = cb;
  // A count of 10 lies below 300 and would give an empty bar by the usual rule, so the full bar
  // shows that the maximum level is checked first.
  Items({itemtest::ItemRecord(60, UIMyPlayerPanel::ITEM_EXP, 0, 0, 10)});
  EXPECT_FLOAT_EQ(panel->picExp->fillAmount(), 1.f);
  EXPECT_TRUE(panel->picMaxLvl->gameObject()->activeSelf());

  // A rename answer redraws the panel only when it succeeded.
  me()->mRoleInfo.set_name("Hera");
  // The failed answer comes first. The role's record already says "Hera" by then, so the panel
  // still showing "Hero" proves that it was not redrawn; in the other order both would read
  // "Hera".
  for (auto [code, shown] : {std::pair{5, "Hero"}, {0, "Hera"}}) {
    Msg::SetEvent::Res ev;
    ev.set_code(code);
    ev.set_evt(UIMyPlayerPanel::EVENT_ROLE_RENAME);
    SetEventNotifier::Instance().NotifySetEvent(ev);
    EXPECT_EQ(panel->txtName->text(), shown) << code;
  }
}

// The card of another player: the friend buttons by relation, the town and chat modes, the
// summary request, late answers for another id, and the block request.
TEST_F(HubMarksLoopbackTest, ThePlayerCardShowsTheRoleAndOffersItsFriendAndBlockActions) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  Def::Role mira;
  mira.set_id(kMira);
  mira.set_name("Mira");
  mira.set_lvl(12);

  auto* card = dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo());
  ASSERT_NE(card, nullptr);
  Sync();
  card->ShowRole(mira);
  // The Sync before ShowRole takes in what opening the card had sent, so the one request counted
  // here comes from showing Mira.
  const auto tips = RequestsOf<Msg::GetRoleTips::Req>(Sync(), "Msg.GetRoleTips.Req");
  ASSERT_EQ(tips.size(), 1u);
  ASSERT_EQ(tips[0].rid_size(), 1);
  EXPECT_EQ(tips[0].rid(0), kMira);
  EXPECT_EQ(card->txtName->text(), "Mira");
  EXPECT_EQ(card->txtLv->text(), "Lv 12");
  EXPECT_FALSE(card->btnShieldSpeak->gameObject()->activeSelf()) << "opened from the town";
  // The template gives the background a height of 100, so 580 is set by the card for the town; the
  // chat mode below sets 666.
  EXPECT_EQ(card->picBg->height(), 580);
  EXPECT_GE(LineOf("Player card: Mira Lv 12, not a friend"), 0);

  struct Relation {
    const char* what;
    int32_t status;
    bool del;
  };
  for (const Relation& r : {Relation{"a friend", 1, true}, {"a pending request", 2, false}, {"a stranger", 0, false}}) {
    SCOPED_TRACE(r.what);
    Msg::GetBuddies::Res res;
    // Marks the answer as the whole friend list, so it replaces the relation of the previous
    // round. For the stranger the list is sent with no entry, which clears the pending request.
    res.set_all(true);
    if (r.status) *res.add_buddy() = Request(r.status);
    Send("Msg.GetBuddies.Res", res);
    Sync();
    // The friend buttons are worked out when a role is shown, so the card is shown again after the
    // list changes.
    card->ShowRole(mira);
    // Exactly one of the two buttons is visible. A request that is merely pending still counts as
    // no friend and leaves the add button in place.
    EXPECT_EQ(card->btnDelFriend->gameObject()->activeSelf(), r.del);
    EXPECT_EQ(card->btnAddFriend->gameObject()->activeSelf(), !r.del);
  }

  // A full record for another id leaves the card as it is.
  Def::Role other;
  // Handed straight to the request manager, as if the answer for an earlier card came late.
  other.set_id(kMira + 1);
  other.set_name("Someone");
  RoleRequestMgr::Instance().RecvRole(other);
  EXPECT_EQ(card->txtName->text(), "Mira");

  // Opened from the chat with a summary: the block button and the tall background; the full
  // record is asked for and fills the level when it comes.
  Def::RoleTip tip;
  tip.set_id(kMira);
  tip.set_name("Mira");
  // The mode must be set before the role is shown, because showing it picks the block button and
  // the background's height. A summary has no level to show here, so that label stays blank until
  // the full record arrives.
  card->mState = UIPlayerInfo::CHAT;
  card->ShowRoleBrief(tip);
  EXPECT_EQ(card->txtLv->text(), "");
  EXPECT_TRUE(card->btnShieldSpeak->gameObject()->activeSelf());
  EXPECT_EQ(card->picBg->height(), 666);
  const auto roles = RequestsOf<Msg::GetRoles::Req>(Sync(), "Msg.GetRoles.Req");
  ASSERT_EQ(roles.size(), 1u);
  RoleRequestMgr::Instance().RecvRole(mira);
  EXPECT_EQ(card->txtLv->text(), "Lv 12");

  // Blocking: a request with 100411 and text 752, or, already blocked, nothing and text 751.
  ClearNotices();
  card->OnShieldSpeak();
  const auto blocks = RequestsOf<Msg::OperBuddy::Req>(Sync(), "Msg.OperBuddy.Req");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].oper(), 100411);
  EXPECT_EQ(blocks[0].id(), kMira);
  EXPECT_EQ(blocks[0].name(), "Mira");
  EXPECT_TRUE(FeedbackProbe::NoticeShown("T752 Mira"));
  // The block runs from the hero to Mira, so the two roles are swapped, and it is sent in the
  // black list, apart from the buddies.
  Def::Buddy black = Request(4);
  black.set_role_a(kHero);
  black.set_role_b(kMira);
  Msg::GetBuddies::Res res;
  *res.add_black() = black;
  Send("Msg.GetBuddies.Res", res);
  Sync();
  auto* again = dynamic_cast<UIPlayerInfo*>(hub->InvokePlayerInfo());
  ASSERT_EQ(again, card) << "made once and reused";
  card->ShowRole(mira);
  card->OnShieldSpeak();
  // The earlier notices are not cleared, but the second text has another number, so "T751 Mira"
  // can come only from this second press.
  EXPECT_TRUE(RequestsOf<Msg::OperBuddy::Req>(Sync(), "Msg.OperBuddy.Req").empty());
  EXPECT_TRUE(FeedbackProbe::NoticeShown("T751 Mira"));
}

// The pop-up reads the purchases left against the VIP limit and counts to the next point of
// the server's 6-minute grid.
TEST_F(HubMarksLoopbackTest, TheEnergyPopUpShowsPurchasesLeftAndTheNextPoint) {
  // The wait is 360 - now % 360: for 1000 the rest is 280, which leaves 80 s. On the grid itself
  // the answer is a full 360, never 0.
  for (auto [now, left] : {std::pair{1000, 80}, {0, 360}, {359, 1}, {360, 360}})
    EXPECT_EQ(UIPlayerEnergyInfo::SecondsToNextGen(now), left) << now;

  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  auto vip = std::make_shared<Config::CounterVIP>();
  auto* r = vip->add_item();
  r->set_idx(UIPlayerEnergyInfo::COUNTER_TIMES_BUY_STRENGTH);
  // The hero's purchase limit is read from the vip_0 column here. With two purchases already
  // counted, 5 - 2 leaves the "3/5" expected below.
  r->set_vip_0(5);
  CounterConf::Instance().mCounterVIP = vip;
  me()->UpdateCounterValue(UIPlayerEnergyInfo::COUNTER_TIMES_BUY_STRENGTH, 2, false);
  GameTime::nLastSyncServerTime = 0;
  // The same moment as the first pair above, so the log line must say 80 s. The clock is set right
  // before the pop-up opens, as later frames would shorten the wait.
  GameTime::SyncTime(1000);
  hub->InvokeShowEnergyInfo();
  Frames(2);
  auto infos = eng->FindObjectsOfType<UIPlayerEnergyInfo>();
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0]->txtCurBuyCount->text(), "3/5");
  EXPECT_GE(LineOf("Energy purchases left 3/5, next point in 80 s"), 0);

  infos[0]->OnClose();
  // Closing takes some frames, so the search for the pop-up comes after them.
  Frames(10);
  EXPECT_TRUE(eng->FindObjectsOfType<UIPlayerEnergyInfo>().empty()) << "closing destroys it";
}

}  // namespace
}  // namespace clienttest
