// The hub's expand menus, system entrance, top group and message tip, and its fight panel, in
// the running town of the real client against the test game server: slots without gaps, the
// buttons' way home, the unlock icon's flight to a menu button, the fight buttons' locks and
// script hand-over, the fight marks on the server's clock and variables, and the message tip's
// day boundary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemAbyss.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetCounters.pb.h"
#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "core/GameTime.h"
#include "data/ConfigMgr.h"
#include "data/EventLogMgr.h"
#include "data/CounterConf.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/WorldBossMgr.h"
#include "features/standings/UILobbyFight.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyPanels.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/UIForm.h"
#include "ui/UILuaNode.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;

std::string Btn(const std::string& path, const std::string& name, int func, const std::string& tag = "") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [5, 7, 0]}, "components": [{"type": "UILobbySysBtn",
      "fields": {"nFuncSys": )" + std::to_string(func) + R"(, "sTag": ")" + tag + R"(", "picNotif": {"ref": ")" + path +
         "/" + name + R"(/Dot"}}}], "children": [{"name": "Dot", "active": false}]})";
}

std::string Menu(const std::string& name, const std::vector<std::pair<std::string, int>>& btns, const std::string& click) {
  const std::string path = "Entrance/" + name;
  std::string refs, kids;
  for (const auto& [b, f] : btns) {
    refs += std::string(refs.empty() ? "" : ", ") + R"({"ref": ")" + path + "/" + b + R"("})";
    kids += ", " + Btn(path, b, f);
  }
  return R"({"name": ")" + name + R"(", "components": [{"type": "UILobbyExpandMenu", "fields": {"lstBtns": [)" + refs +
         R"(], "picExpandCheck": {"ref": ")" + path + R"(/Expand/Check"}, "picNotify": {"ref": ")" + path +
         R"(/Expand/Notify"}, "btnExpand": {"ref": ")" + path + R"(/Expand"}, "antBG": {"ref": ")" + path + R"(/BG"}}}],
      "children": [{"name": "BG", "components": [{"type": "widgets.Animator"}]},
        {"name": "Expand", "components": [{"type": "widgets.Button", "fields": {"onClickTarget": {"ref": "Entrance"},
            "onClickMethod": ")" + click + R"("}}], "children": [
          {"name": "Check", "components": [{"type": "widgets.Sprite"}]},
          {"name": "Notify", "components": [{"type": "widgets.Sprite"}]}]})" + kids + "]}";
}

std::string Shipped(const std::string& path) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The hub: its entrance with the basic menu (friends, rank hidden, mail of no feature, guild),
// the strengthen menu (skill, gem) and the quest book beside them; the fight button, the
// message tip and the top group.
std::string HubTemplate() {
  return R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "mSysEntrance": {"ref": "Entrance"}, "goFightBtn": {"ref": "FightBtn"},
      "mTipBtn": {"ref": "Tip"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "FightBtn"},
    {"name": "Tip", "active": false, "components": [{"type": "UILobbyMessageTipBtn"}]},
    {"name": "Top", "components": [{"type": "UILobbyExpandTop", "fields": {"groupToMove": {"ref": "Top/Group"},
        "originalPosition": [0, 0, 0], "newPosition": [0, -100, 0]}}], "children": [{"name": "Group"}]},
    {"name": "Entrance", "components": [{"type": "UILobbySysEntrance", "fields": {"mBasicBtns": {"ref": "Entrance/Basic"},
        "mStrBtns": {"ref": "Entrance/Str"}, "lstOtherBtns": [{"ref": "Entrance/Quest"}]}}],
     "children": [)" +
         Btn("Entrance", "Quest", 8, "book") + ", " +
         Menu("Basic", {{"Friend", 4}, {"Rank", 6}, {"Mail", 0}, {"Guild", 19}}, "OnBtnExpandBasicBtns") + ", " +
         Menu("Str", {{"Skill", 1}, {"Gem", 15}}, "OnBtnExpandStrBtns") + "]}]}";
}

constexpr const char* kFuncOpenForm = R"({"name": "UIFuncOpen", "components": [
    {"type": "UIFuncSysOpen", "fields": {"picIcon": {"ref": "Icon"}}}],
  "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite"}]}]})";

// The fight panel: arena, domination, the world boss, the abyss, team dungeons, pets and the
// escort, each with its mark and lock; the script node of class HubFightTest.
std::string FightBtn(const std::string& name, int func) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "UILobbyFightSysBtn", "fields": {"nFuncSys": )" +
         std::to_string(func) + R"(, "picNotif": {"ref": ")" + name + R"(/Dot"}, "goLock": {"ref": ")" + name +
         R"(/Lock"}, "txtOpenLvl": {"ref": ")" + name + R"(/Lock/Lvl"}, "goEvent": {"ref": ""}}}],
    "children": [{"name": "Dot", "active": false}, {"name": "Lock", "active": false,
      "children": [{"name": "Lvl", "components": [{"type": "widgets.Label", "fields": {"text": "old"}}]}]}]})";
}
std::string FightForm() {
  return R"({"name": "UIExperience", "components": [
    {"type": "UILobbyFight", "fields": {"lstTag": ["FullScreen"], "nodeLua": {"ref": "Lua"}}}],
  "children": [{"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "HubFightTest"}}]}, )" +
         FightBtn("Arena", 5) + ", " + FightBtn("Domanation", 25) + ", " + FightBtn("WorldBoss", 24) + ", " +
         FightBtn("Abyss", 22) + ", " + FightBtn("TeamPVE", 23) + ", " + FightBtn("Pet", 27) + ", " +
         FightBtn("Transport", 32) + "]}";
}

constexpr const char* kFightScript = R"(
HubFightTest = {}
HubFightTest.__index = HubFightTest
HubFightClicks = {}
function HubFightTest.new(node) return setmetatable({ mt = HubFightTest }, HubFightTest) end
function HubFightTest:OnClickSysBtn(func, lvl) HubFightClicks[#HubFightClicks + 1] = func .. "@" .. lvl end
)";

// counter, name, type, feature, level, passed level, (unused), Lua check, further counter, sprite, text.
constexpr const char* kFunctionOpen =
    "counter\tname\ttype\topen_order\treqlevel\treqpve\tcurpve\tcheckopen_func\trel_counter\tsprite_name\topen_desc\n"
    "20001\tskill\t1\t1\t1\t0\t0\t\t0\tCommon/a\tskills\n"
    "20004\tfriend\t1\t4\t12\t0\t0\t\t0\tCommon/f\tfriends\n"
    "20015\tgem\t1\t15\t12\t0\t0\t\t0\tCommon/g\tgems\n"
    "20006\trank\t1\t6\t50\t0\t0\t\t0\tCommon/r\tranks\n"
    "20019\tguild\t1\t19\t1\t0\t0\t\t0\tCommon/u\tguilds\n"
    "20008\tquest\t1\t8\t50\t0\t0\t\t0\tCommon/q\tquest book\n"
    "20005\tarena\t1\t5\t30\t0\t0\t\t0\tCommon/a\tarena\n"
    "20025\tdomanation\t1\t25\t1\t0\t0\t\t0\tCommon/d\tdomination\n"
    // Opened only by their counters.
    "20022\tabyss\t1\t22\t90\t0\t0\t\t0\tCommon/b\tabyss\n"
    "20023\tteampve\t1\t23\t90\t0\t0\t\t0\tCommon/t\tteam dungeons\n"
    "20027\tpet\t1\t27\t90\t0\t0\t\t0\tCommon/p\tpets\n"
    "20032\ttransport\t1\t32\t90\t0\t0\t\t0\tCommon/e\tescort\n";

class HubPanelsLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    GameLang::SetText(749, "T749");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", HubTemplate()}});
    h.WriteTemplateBundle("UIFuncOpen", {{"UIFuncOpen", kFuncOpenForm}});
    h.WriteTemplateBundle("UIExperience", {{"UIExperience", FightForm()}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    UILobby::lstSkillTipShown.clear();
    mZone = ClientSettings::nTimeZone;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    SysTimerConf::Instance().mSysTimer.reset();
    CounterConf::Instance().mCounterBase.reset();
    ClientSettings::nTimeZone = mZone;
    GameTime::SyncTime(0);
    ClientTest::TearDown();
  }

  // Logged in as the hero with the unlock table and the unlock counters given, in the town.
  // Guild and domination (open from level 1) are unlocked already, so that the arrival
  // announces nothing.
  UILobby* EnterTown(int32_t level, std::vector<int32_t> unlocked = {}) {
    unlocked.insert(unlocked.end(), {20019, 20025});
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(level);
    for (int32_t c : unlocked) {
      auto* cnt = cur.mutable_role()->add_counter();
      cnt->set_role(kHero);
      cnt->set_type(c);
      cnt->set_num(1);
    }
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    std::vector<TextAssetPtr> texts = ConfigMgr::Instance().GetAllConfig();
    std::erase_if(texts, [](const TextAssetPtr& t) { return t->name == "FunctionOpen"; });
    texts.push_back(std::make_shared<const TextAsset>(TextAsset{"FunctionOpen", kFunctionOpen}));
    ConfigMgr::Instance().SetAssetList(texts);
    LobbyFunctionOpenMgr::Cur()->Init();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }
  // An object of the hub, active or not.
  engine::GameObject* Obj(const std::string& path) {
    UILobby* hub = Lobby::UI();
    engine::Transform* tr = hub ? hub->transform()->Find(path) : nullptr;
    return tr ? tr->gameObject() : nullptr;
  }
  UILobbySysBtn* Button(const std::string& path) {
    engine::GameObject* go = Obj(path);
    return go ? go->GetComponent<UILobbySysBtn>() : nullptr;
  }
  UILobbyExpandMenu* Menu(const std::string& name) {
    engine::GameObject* go = Obj("Entrance/" + name);
    return go ? go->GetComponent<UILobbyExpandMenu>() : nullptr;
  }
  // Which buttons of a menu show, and where, after the movers had time to arrive.
  std::string Row(const std::string& menu, const std::vector<std::string>& btns) {
    std::string out;
    for (const std::string& b : btns) {
      engine::GameObject* go = Obj("Entrance/" + menu + "/" + b);
      if (!go || !go->activeSelf()) continue;
      out += std::string(out.empty() ? "" : " ") + b + "@" + std::to_string(static_cast<int>(go->transform()->localPosition().x));
    }
    return out;
  }
  static std::string Anim(UILobbyExpandMenu* m) {
    return m->antBG ? m->antBG->currentState() + "/" + std::to_string(m->antBG->playCount()) : "<none>";
  }
  // Long enough for the buttons' movers to arrive.
  void Settle() { Frames(300); }
  UILobbyFight* OpenFightPanel(UILobby* hub) {
    hub->OnBtnFight();
    Frames(30);
    auto panels = eng->FindObjectsOfType<UILobbyFight>();
    return panels.empty() ? nullptr : panels.front();
  }
  void Deliver(int type, const google::protobuf::Message& table) {
    static int version = 0;
    Msg::GetConfig::Res res;
    *res.add_data() = itemtest::Record(type, table, version % 2);
    res.mutable_data(0)->set_md5("hp." + std::to_string(++version));
    Send("Msg.GetConfig.Res", res);
    Sync();
  }
  int mZone = 0;
  void Variable(int32_t idx, int32_t val) {
    Msg::GetVariables::Res vr;
    auto* v = vr.add_var();
    v->set_idx(idx);
    v->set_val_i(val);
    Send("Msg.GetVariables.Res", vr);
    Sync();
  }
};

TEST_F(HubPanelsLoopbackTest, MenusFoldOutIntoSlotsWithoutGapsAndFoldBackHome) {
  UILobby* hub = EnterTown(10, {20004});  // friends and guild unlocked; ranks hidden
  ASSERT_NE(hub, nullptr);
  UILobbyExpandMenu* basic = Menu("Basic");
  UILobbyExpandMenu* str = Menu("Str");
  ASSERT_TRUE(basic && str);
  // Created closed: every button home and hidden, the laid-out place kept, marks hidden.
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "");
  EXPECT_EQ(Button("Entrance/Basic/Friend")->vOriPos.x, 5);
  EXPECT_EQ(Button("Entrance/Basic/Friend")->transform()->localPosition().x, 0);
  EXPECT_FALSE(basic->picNotify->gameObject()->activeSelf());
  EXPECT_FALSE(basic->picExpandCheck->gameObject()->activeSelf());

  widgets::Click(Obj("Entrance/Basic/Expand"));
  EXPECT_TRUE(basic->bIsExpanded());
  EXPECT_TRUE(basic->picExpandCheck->gameObject()->activeSelf());
  EXPECT_EQ(Anim(basic), "Open/1");
  Settle();
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "Friend@-60 Mail@-120 Guild@-180");

  // The strengthen menu's features are all still hidden: it opens empty, marker and all.
  widgets::Click(Obj("Entrance/Str/Expand"));
  EXPECT_TRUE(str->bIsExpanded());
  EXPECT_FALSE(basic->bIsExpanded());
  EXPECT_TRUE(str->picExpandCheck->gameObject()->activeSelf());
  EXPECT_EQ(Anim(str), "Open/1");
  EXPECT_EQ(Anim(basic), "Close/2");
  Settle();
  EXPECT_EQ(Row("Str", {"Skill", "Gem"}), "");
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "");  // home and put away

  // The basic menu's button while the strengthen menu is open switches them.
  widgets::Click(Obj("Entrance/Basic/Expand"));
  EXPECT_TRUE(basic->bIsExpanded());
  EXPECT_FALSE(str->bIsExpanded());
  Settle();
  // Shrinking a closed menu sends its still-active buttons home without "Close"; a button
  // that arrives after the menu opened again stays.
  basic->DoShrink();
  basic->DoShrink();
  EXPECT_EQ(Anim(basic), "Close/4");
  basic->DoExpand();
  Settle();
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "Friend@-60 Mail@-120 Guild@-180");
  basic->DoShrink();
  Frames(2);
  basic->DoExpandImmediate();
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "Friend@-60 Mail@-120 Guild@-180");
  Settle();
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "Friend@-60 Mail@-120 Guild@-180");

  // Disabling the menu puts every button away at once.
  basic->SetEnabled(false);
  EXPECT_FALSE(basic->bIsExpanded());
  EXPECT_EQ(Row("Basic", {"Friend", "Rank", "Mail", "Guild"}), "");
  basic->SetEnabled(true);

  // The expand button shows while some button's feature is open.
  basic->RefreshSelf();
  EXPECT_TRUE(basic->btnExpand->gameObject()->activeSelf());
}

TEST_F(HubPanelsLoopbackTest, TheEntranceFindsButtonsInMenuOrderAndMovesOnlyAnOtherButtonFoundById) {
  UILobby* hub = EnterTown(10, {20008});
  ASSERT_NE(hub, nullptr);
  UILobbySysEntrance* entrance = hub->mSysEntrance.Get();
  ASSERT_NE(entrance, nullptr);
  // The quest book is unlocked: the hub's arrival showed it.
  UILobbySysBtn* quest = Button("Entrance/Quest");
  EXPECT_TRUE(quest->gameObject()->activeSelf());
  EXPECT_EQ(entrance->GetSysBtn(19), Button("Entrance/Basic/Guild"));
  EXPECT_EQ(entrance->GetSysBtn(15), Button("Entrance/Str/Gem"));
  EXPECT_EQ(entrance->GetSysBtn(77), nullptr);
  EXPECT_EQ(quest->transform()->localPosition().x, 5);
  EXPECT_EQ(entrance->GetSysBtnByTag("book"), quest);
  EXPECT_EQ(quest->transform()->localPosition().x, 5);
  EXPECT_EQ(entrance->GetSysBtn(8), quest);
  EXPECT_EQ(quest->transform()->localPosition().x, 0);

  // A button of neither menu opens nothing.
  entrance->ShowButtonAndExpand(quest, true);
  EXPECT_FALSE(Menu("Basic")->bIsExpanded());
  EXPECT_FALSE(Menu("Str")->bIsExpanded());
  EXPECT_EQ(Anim(Menu("Basic")), "/0");
  entrance->ShowButtonAndExpand(Button("Entrance/Str/Gem"), true);
  EXPECT_TRUE(Menu("Str")->bIsExpanded());
  entrance->ShrinkAll();
  EXPECT_FALSE(Menu("Str")->bIsExpanded());
}

// The shipped hub and fight panel build whole: both menus with their buttons and direct
// references, the other buttons, the twelve fight buttons with their marks.
TEST_F(HubPanelsLoopbackTest, TheShippedHubAndFightPanelBuildWithTheirPanels) {
  h.WriteTemplateBundle("UILobby", {{"UILobby", Shipped("data-src/ui/bundles/UILobby/UILobby.prefab")}});
  h.WriteTemplateBundle("UIExperience", {{"UIExperience", Shipped("data-src/ui/bundles/UIExperience/UIExperience.prefab")}});
  UILobby* hub = EnterTown(10, {20004});
  ASSERT_NE(hub, nullptr);
  UILobbySysEntrance* entrance = hub->mSysEntrance.Get();
  ASSERT_NE(entrance, nullptr);
  ASSERT_TRUE(entrance->mBasicBtns && entrance->mStrBtns);
  EXPECT_EQ(entrance->mBasicBtns->lstBtns.size(), 5u);
  EXPECT_EQ(entrance->mStrBtns->lstBtns.size(), 8u);
  EXPECT_TRUE(entrance->mBasicBtns->btnMail && entrance->mBasicBtns->btnPack && entrance->mBasicBtns->btnFriend);
  EXPECT_EQ(entrance->GetSysBtn(4), entrance->mBasicBtns->GetSysBtn(4));
  EXPECT_EQ(entrance->GetSysBtnByTag("mail"), entrance->mBasicBtns->GetSysBtnByTag("mail"));
  EXPECT_NE(entrance->GetSysBtn(8), nullptr);
  EXPECT_TRUE(hub->goFightBtn && hub->mTipBtn);
  widgets::Click(hub->goFightBtn.Get());
  Frames(30);
  auto* fight = dynamic_cast<UILobbyFight*>(hub->mUILobbyFight.Get());
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->eStatus(), UIForm::show);
  EXPECT_EQ(fight->lstBtns.size(), 12u);
  for (const auto* m : {&fight->goNotifArena, &fight->goNotifDungeon, &fight->goNotifBountyPVE, &fight->goNotifTower,
                        &fight->goNotifWeaponPVE, &fight->goNotifCrusade, &fight->goNotifTeamPVE, &fight->goNotifWorldBoss,
                        &fight->goNotifDomanation, &fight->goNotifPet, &fight->goNotifLoard, &fight->goNotifTransport})
    EXPECT_TRUE(*m);
  EXPECT_TRUE(Logged("hud: fight panel marks: "));
  widgets::Click(eng->Find("UICamera/UILobby/Forms/UIExperience/Close"));
  Frames(30);
  EXPECT_EQ(fight->eStatus(), UIForm::hide);
}

// A level-up opens friends and gems together: the friends' menu opens at once with its button
// in its slot, the icon flies onto it, and the gem is announced only once that form closed,
// opening its own menu and folding the other.
TEST_F(HubPanelsLoopbackTest, TheUnlockIconFliesToItsMenuButtonAndLaterRowsComeAfterTheFormCloses) {
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  Msg::SyncRoles::Res sync;
  sync.add_role()->set_id(kHero);
  sync.mutable_role(0)->set_lvl(12);
  Send("Msg.SyncRoles.Res", sync);
  Sync();
  EXPECT_TRUE(Logged("SysOpen:4"));
  EXPECT_FALSE(Logged("SysOpen:15"));
  UILobbyExpandMenu* basic = Menu("Basic");
  UILobbySysBtn* friends = Button("Entrance/Basic/Friend");
  EXPECT_TRUE(basic->bIsExpanded());
  EXPECT_EQ(friends->transform()->localPosition().x, -60);
  EXPECT_FALSE(friends->gameObject()->activeSelf());  // until the icon lands
  ASSERT_TRUE(PumpUntil([&] { return friends->gameObject()->activeSelf(); }));
  EXPECT_TRUE(Logged("feature 4: its button Friend shows"));
  EXPECT_FALSE(Logged("SysOpen:15"));
  ASSERT_TRUE(PumpUntil([&] { return Logged("SysOpen:15"); }));
  EXPECT_TRUE(Menu("Str")->bIsExpanded());
  EXPECT_FALSE(basic->bIsExpanded());
  UILobbySysBtn* gem = Button("Entrance/Str/Gem");
  EXPECT_EQ(gem->transform()->localPosition().x, -60);  // skill is still hidden: no gap
  ASSERT_TRUE(PumpUntil([&] { return gem->gameObject()->activeSelf(); }));
}

// Locks follow the required level; clicks reach the panel's script with the id and level, and
// a fight feature's unlock flies to the fight button.
TEST_F(HubPanelsLoopbackTest, FightButtonsLockBelowTheirLevelAndHandClicksToTheScript) {
  UILobby* hub = EnterTown(29, {20004, 20015});
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kFightScript));
  struct Case {
    int32_t level;
    bool locked;
    const char* label;
    bool canUnlock;
  };
  for (const Case& c : {Case{29, true, "30T749", false}, Case{30, false, "30T749", false}, Case{31, false, "30T749", true}}) {
    SCOPED_TRACE(c.level);
    if (me()->mRoleInfo.lvl() != c.level) {
      Msg::SyncRoles::Res sync;
      sync.add_role()->set_id(kHero);
      sync.mutable_role(0)->set_lvl(c.level);
      Send("Msg.SyncRoles.Res", sync);
      Sync();
      Frames(200);  // any unlock announcement flies and closes
    }
    UILobbyFight* fight = OpenFightPanel(hub);
    ASSERT_NE(fight, nullptr);
    UILobbyFightSysBtn* arena = fight->GetSysBtn(5);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(fight->lstBtns.size(), 7u);
    EXPECT_EQ(arena->goLock->activeSelf(), c.locked);
    EXPECT_EQ(arena->txtOpenLvl->text(), c.label);  // unlocking leaves the text
    EXPECT_EQ(fight->CanUnlockAct(5), c.canUnlock);
    EXPECT_FALSE(fight->CanUnlockAct(28));  // no button for the lord tower
    EXPECT_FALSE(fight->GetSysBtn(24)->goLock->activeSelf());  // no row: level 0
    EXPECT_EQ(fight->goNotifArena, arena->picNotif);
    EXPECT_FALSE(fight->goNotifTower);  // no tower button
    widgets::Click(arena->gameObject());
    fight->OnClose();
    Frames(30);
    EXPECT_EQ(fight->eStatus(), UIForm::hide);
  }
  EXPECT_TRUE(Logged("FightSysOpen:5"));
  lua::LuaValue clicks;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return table.concat(HubFightClicks, ',')", &clicks));
  EXPECT_EQ(clicks.ToString(), "5@30,5@30,5@30");
  for (int32_t id : {5, 9, 16, 17, 20, 22, 23, 24, 25, 28, 32}) EXPECT_TRUE(UILobbyFight::HasFuncSys(id)) << id;
  for (int32_t id : {0, 1, 27, 33}) EXPECT_FALSE(UILobbyFight::HasFuncSys(id)) << id;
}

// The domination mark from 300 s before the start until 100 s past its 30 minutes; only the
// domination and world-boss variables refresh an open panel.
TEST_F(HubPanelsLoopbackTest, TheDominationMarkFollowsItsWindowOnTheServersClock) {
  ClientSettings::nTimeZone = 0;
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  Config::SysTimer timers;
  for (int32_t id = SysTimerConf::kDomanationFirst; id < SysTimerConf::kDomanationFirst + 4; ++id) {
    auto* r = timers.add_item();
    r->set_idx(id);
    r->set_wday(id - SysTimerConf::kDomanationFirst + 1);
    r->set_hour(12);
  }
  Deliver(600, timers);
  Config::CounterBase counters;
  auto* d = counters.add_item();
  d->set_idx(520216);
  d->set_val(30);
  Deliver(901, counters);
  // 2026-12-28 12:00 UTC, a Monday.
  const int32_t start = static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, 12, 0, 0).nSeconds);
  GameTime::SyncTime(start - 400);
  UILobbyFight* fight = OpenFightPanel(hub);
  ASSERT_NE(fight, nullptr);
  engine::GameObject* mark = fight->goNotifDomanation.Get();
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->activeSelf());
  struct Case {
    int32_t now;
    bool lit;
  };
  for (const Case& c : {Case{start - 301, false}, Case{start - 300, true}, Case{start - 1, true}, Case{start, false},
                        Case{start + 1899, true}, Case{start + 1900, false}}) {
    SCOPED_TRACE(c.now - start);
    GameTime::SyncTime(c.now);
    Variable(UILobbyFight::VARIABLE_DOMANATION_ACTIVE, 1);
    EXPECT_EQ(mark->activeSelf(), c.lit);
  }
  GameTime::SyncTime(start + 10);
  Variable(801999, 1);  // any other variable changes nothing
  EXPECT_FALSE(mark->activeSelf());
  Variable(UILobbyFight::VARIABLE_WORLD_BOSS_ENDTIME, 0);
  EXPECT_TRUE(mark->activeSelf());
  // Closed, the panel hears no more.
  fight->OnClose();
  Frames(30);
  GameTime::SyncTime(start + 3000);
  Variable(UILobbyFight::VARIABLE_DOMANATION_ACTIVE, 1);
  EXPECT_TRUE(mark->activeSelf());
  // Its domination button asks for the domination lobby.
  fight->OnBtnBattleF();
  bool asked = false;
  for (const auto& f : Sync())
    if (f.name == "Msg.ChangeScene.Req") {
      Msg::ChangeScene::Req req;
      ASSERT_TRUE(req.ParseFromString(f.body));
      asked = req.scene_id() == 991001;
    }
  EXPECT_TRUE(asked);
}

// In the dragon hours with a try left the world-boss mark asks for the role's rank: unlit for
// the top five, whatever the end-time variable; otherwise an end time still ahead lights it.
TEST_F(HubPanelsLoopbackTest, TheWorldBossMarkWeighsTheRankInTheDragonHoursAndTheEndTimeOtherwise) {
  ClientSettings::nTimeZone = 0;
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  Config::SysTimer timers;
  auto* dragon = timers.add_item();
  dragon->set_idx(SysTimerConf::kDragonWindow);
  dragon->set_hour(11);
  dragon->set_life(120);
  Deliver(600, timers);
  Config::CounterBase counters;
  auto* tries = counters.add_item();
  tries->set_idx(17024);
  tries->set_val(1);
  Deliver(901, counters);
  const int32_t noon = static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, 12, 0, 0).nSeconds);
  GameTime::SyncTime(noon);
  UILobbyFight* fight = OpenFightPanel(hub);
  ASSERT_NE(fight, nullptr);
  engine::GameObject* mark = fight->goNotifWorldBoss.Get();
  ASSERT_NE(mark, nullptr);
  auto rankedAt = [&](int32_t place) {
    Msg::GetRanks::Res res;
    res.set_type(WorldBossMgr::RANK_TOP_DAM_BOSS);
    auto* r = res.add_rank();
    r->set_rid(kHero);
    r->set_type(WorldBossMgr::RANK_TOP_DAM_BOSS);
    r->set_cur_rank(place);
    r->set_cur_val(100);
    Send("Msg.GetRanks.Res", res);
    Sync();
  };
  auto triesUsed = [&] {
    Msg::GetCounters::Res res;
    auto* c = res.add_counter();
    c->set_role(kHero);
    c->set_type(17024);
    c->set_num(1);
    Send("Msg.GetCounters.Res", res);
    Sync();
  };
  struct Case {
    const char* what;
    std::function<void()> step;
    int32_t endTime;
    bool lit;
  };
  const Case cases[] = {
      {"without a rank", [] {}, noon + 600, true},
      {"ranked third", [&] { rankedAt(3); }, noon + 600, false},
      {"ranked seventh", [&] { rankedAt(7); }, noon + 600, true},
      {"ranked fifth", [&] { rankedAt(5); }, noon + 600, false},
      {"ranked sixth", [&] { rankedAt(6); }, noon + 600, true},
      {"ranked first", [&] { rankedAt(1); }, noon + 600, false},
      {"ranked third, the try used: the end time decides", [&] {
         rankedAt(3);
         triesUsed();
       }, noon + 600, true},
      {"the try used and the end time passed", [] {}, noon - 1, false},
      {"the try used and the end time now", [] {}, noon, false},
      {"the try used and the end time a second ahead", [] {}, noon + 1, true},
      {"the try used and no end time", [] {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    GameTime::SyncTime(noon);
    Variable(UILobbyFight::VARIABLE_WORLD_BOSS_ENDTIME, c.endTime);
    EXPECT_EQ(mark->activeSelf(), c.lit);
  }
}

// The marks of the abyss (tickets), team dungeons (tries left of their counter), pets (open)
// and the escort (tickets left), each from what the server sent, and none while closed.
TEST_F(HubPanelsLoopbackTest, FightMarksFollowTheServersCountersBagAndConfiguration) {
  constexpr int32_t kTicket = 502010, kBoxKey = 502011, kNow = 1800000000;
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  Config::ItemBase base;
  itemtest::BaseRow(base, kTicket, "Abyss ticket", 1, 1);
  itemtest::BaseRow(base, kBoxKey, "Box key", 2, 1, 99);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &base}}));
  Sync();
  UILobbyFight* fight = OpenFightPanel(hub);
  ASSERT_NE(fight, nullptr);
  auto counter = [&](int32_t type, int32_t num) {
    Msg::GetCounters::Res res;
    auto* c = res.add_counter();
    c->set_role(kHero);
    c->set_type(type);
    c->set_num(num);
    Send("Msg.GetCounters.Res", res);
    Sync();
  };
  auto conf = [&](std::vector<std::pair<int32_t, int32_t>> rows) {
    Config::CounterBase c;
    for (auto [idx, val] : rows) {
      auto* r = c.add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    Deliver(901, c);
  };
  auto tickets = [&](int n) {
    Msg::GetItems::Res items;
    *items.add_item() = itemtest::ItemRecord(77, kTicket, 0, 0, n);
    Send("Msg.GetItems.Res", items);
    Sync();
  };
  // The abyss box of the first tier: two keys, an hour's cool-down since its last opening.
  auto box = [&](int keys, int32_t openedAgo) {
    Config::ItemAbyss boxes;
    auto* r = boxes.add_item();
    r->set_idx(1), r->set_level(1), r->set_box_id(1);
    r->set_stuff_id(kBoxKey), r->set_stuff_num(2), r->set_box_cd(3600);
    Deliver(235, boxes);
    Msg::GetItems::Res items;
    *items.add_item() = itemtest::ItemRecord(78, kBoxKey, 0, 0, keys);
    Send("Msg.GetItems.Res", items);
    Sync();
    counter(10000011, kNow - openedAgo);
    GameTime::SyncTime(kNow);
  };
  struct Case {
    const char* what;
    std::function<void()> step;
    bool abyss, team, pet, escort;
  };
  const Case cases[] = {
      {"all closed", [] {}, false, false, false, false},
      {"opened, without tickets, tries or counters", [&] {
         for (int32_t c : {20022, 20023, 20027, 20032}) counter(c, 1);
       }, false, false, true, false},
      {"four abyss tickets and no box", [&] { tickets(4); }, false, false, true, false},
      {"the box one key short", [&] { box(1, 3600); }, false, false, true, false},
      {"the box on the second its cool-down ends", [&] { box(2, 3600); }, true, false, true, false},
      {"the box a second before", [&] { box(2, 3599); }, false, false, true, false},
      {"five abyss tickets", [&] { tickets(5); }, true, false, true, false},
      {"team dungeon limit 2 and escort tickets 1, no counters yet", [&] { conf({{501950, 2}, {15012, 1}}); },
       true, true, true, true},
      {"one team try and the escort ticket used", [&] {
         counter(17050, 1);
         counter(15012, 1);
       }, true, true, true, false},
      {"both team tries used", [&] { counter(17050, 2); }, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    Variable(UILobbyFight::VARIABLE_WORLD_BOSS_ENDTIME, 0);
    EXPECT_EQ(fight->goNotifWeaponPVE->activeSelf(), c.abyss);
    EXPECT_EQ(fight->goNotifTeamPVE->activeSelf(), c.team);
    EXPECT_EQ(fight->goNotifPet->activeSelf(), c.pet);
    EXPECT_EQ(fight->goNotifTransport->activeSelf(), c.escort);
  }
}

// Today's flowers, eggs, arena messages and accepted friendships to the role light the tip; a
// day starts at 06:00 UTC; the hub looks again when its last form closes.
TEST_F(HubPanelsLoopbackTest, TheMessageTipShowsTodaysMessagesToTheRole) {
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  engine::GameObject* tip = Obj("Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->activeSelf());
  const int32_t six = static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, 6, 0, 0).nSeconds);
  struct Case {
    const char* what;
    int32_t event;
    int64_t roleB;
    int32_t stamp;
    bool shown;
    int32_t now = 0;  // the server clock; 0: 06:00 of the test's day
  };
  const Case cases[] = {
      {"a flower at 05:59:59 is yesterday's", 100701, kHero, six - 1, false},
      {"a flower at 06:00:00 is today's", 100701, kHero, six, true},
      {"an egg", 100702, kHero, six + 60, true},
      {"an arena message", 100703, kHero, six + 60, true},
      {"an accepted friendship", 100403, kHero, six + 60, true},
      {"a flower to another role", 100701, kHero + 1, six + 60, false},
      {"another event", 100704, kHero, six + 60, false},
      {"a clock and a stamp at the range's start", 100701, kHero, INT32_MIN + 30, true, INT32_MIN + 60},
  };
  int64_t id = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventLogMgr::Instance().lstRoleEvents().clear();
    const int32_t now = c.now != 0 ? c.now : six;
    GameTime::SyncTime(now);
    Msg::GetEventLogs::Res logs;
    auto* e = logs.add_evt();
    e->set_id(++id);
    e->set_event(c.event);
    e->set_role_a(kHero + 7);
    e->set_role_b(c.roleB);
    e->set_stamp(c.stamp);
    Send("Msg.GetEventLogs.Res", logs);
    Sync();
    UILobbyFight* fight = OpenFightPanel(hub);
    ASSERT_NE(fight, nullptr);
    GameTime::SyncTime(now);
    fight->OnClose();
    Frames(30);
    EXPECT_EQ(tip->activeSelf(), c.shown);
  }
  EXPECT_TRUE(Logged("hud: message tip shows"));
}

// The top group slides with an ease in its half second; a click midway turns it back from the
// far end.
TEST_F(HubPanelsLoopbackTest, TheTopGroupSlidesAndAClickMidwayReversesFromTheFarEnd) {
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  engine::GameObject* group = Obj("Top/Group");
  ASSERT_NE(group, nullptr);
  widgets::SendMessage(Obj("Top"), "OnBtnExpandClick");
  Frames(12, 0.02f);  // about half way: the ease is symmetric
  EXPECT_NEAR(group->transform()->localPosition().y, -50, 8);
  Frames(20, 0.02f);
  EXPECT_EQ(group->transform()->localPosition().y, -100);
  widgets::SendMessage(Obj("Top"), "OnBtnExpandClick");
  Frames(5, 0.02f);
  const float back = group->transform()->localPosition().y;
  EXPECT_GT(back, -100);
  widgets::SendMessage(Obj("Top"), "OnBtnExpandClick");  // unfolding again starts at the top
  Frames(1, 0.02f);
  EXPECT_GT(group->transform()->localPosition().y, back);
  Frames(40, 0.02f);
  EXPECT_EQ(group->transform()->localPosition().y, -100);
}

}  // namespace
}  // namespace clienttest
