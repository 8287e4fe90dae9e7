// The town's hub form in the running client: the town builds it under its UI camera; feature
// forms open through it onto two bounded histories, full-screen ones behind the curtain with
// the town hidden and the UI frame rate; taps right after the last form are swallowed; a
// dropped link reconnects or asks and quits; the back key asks and quits; the escort entry
// sends its level bracket; the chat entry knows one spelling of each channel. Beside the hub:
// the chat sender's filter and commands, the screen effects stopped when the town goes, and
// the shader re-check of scene models.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>

#include "../app/ClientFixture.h"
#include "Cfg/WordFilter.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/SetCounter.pb.h"
#include "data/WordFilterMgr.h"
#include "features/social/ChatMgr.h"
#include "fx/CEffectManager.h"
#include "platform/engine/Renderer.h"
#include "scene/GameSceneModel.h"
#include "Msg/ChangeScene.pb.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "login/PlatformInterface.h"
#include "platform/engine/AssetBundle.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "ui/UICutScene.h"
#include "ui/UIForm.h"
#include "item/Item.h"
#include "item/SkillItem.h"
#include "item/UIItemButton.h"
#include "script/ScriptMgr.h"
#include "platform/lua/LuaState.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;

// The town's engine scene with a UI camera on the layer "GUI", which carries the curtain.
constexpr const char* kTownScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera"}, {"type": "UICutScene"}]}
]})";

// The hub: two anchors, its fade animator, one toggled widget and the small chat strip.
constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "arToggleWidgets": [{"ref": "Buttons"}], "mChatSmall": {"ref": "ChatStrip"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "Buttons"}, {"name": "ChatStrip"}]})";

std::string Form(const std::string& name, bool fullScreen) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "UIForm", "fields": {"lstTag": [)" +
         (fullScreen ? std::string(R"("FullScreen")") : std::string()) + "]}}]}";
}

class HubLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {740, 741, 742, 1133}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    Bundle("UILobby", {{"UILobby", kHub}});
    Bundle("UIRoleView", {{"UIRoleView", Form("UIRoleView", true)}});
    Bundle("UIGem", {{"UIGem", Form("UIGem", true)}});
    Bundle("UIDungeon", {{"UIDungeon", Form("UIDungeon", true)}});
    Bundle("UISelectBattle", {{"UISelectBattle", Form("UISelectBattle", true)}});
    Bundle("UISystem", {{"UISystem", Form("UISystem", false)}});
    Bundle("UIChat", {{"UIChat", Form("UIChat", false)}});
    Bundle("UIPlayerInfo", {{"UIPlayerInfo", Form("UIPlayerInfo", false)}});
    eng->resources().RegisterTemplate("Prefab/GUI/UICutScene", engine::Template::FromJson(R"({"name": "Cut",
        "components": [{"type": "UICutSceneEff", "fields": {"ant": {"ref": ""}}}, {"type": "widgets.Animator"}]})",
                                                                                         nullptr));
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    UILobby::lstSkillTipShown.clear();
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }
  // A packaged bundle of templates.
  void Bundle(const std::string& name, std::map<std::string, std::string> templates) {
    engine::AssetBundleWriter w;
    for (auto& [n, json] : templates) w.Add(n, engine::AssetKind::Template, json);
    const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(dir);
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ofstream(dir / (lower + ".bytes"), std::ios::binary) << w.Finish();
  }

  // Logged in as the hero, in the built town with its hub.
  UILobby* EnterTown(int32_t level = 10) {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(level);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }
  UIForm* Cached(const char* name) {
    for (UIForm* f : eng->FindObjectsOfType<UIForm>())
      if (f->gameObject()->name() == name) return f;
    return nullptr;
  }
  static std::vector<std::string> Stack(const UIFormStack& s) {
    std::vector<std::string> out;
    for (auto& f : s.lstForm) out.push_back(f ? f->gameObject()->name() : "<gone>");
    return out;
  }
  // Frames until the hub's routines have finished their curtain work.
  void Settle() { Frames(30, 0.02f); }
  bool TownShown() { return eng->Find("Scene") != nullptr; }
  int Fps() { return eng->time().targetFrameRate; }
  // The channel SDK's exit calls so far.
  int ExitCalls() const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find("OnExitGame") != std::string::npos;
    return n;
  }
  std::string Fade(UILobby* hub) { return hub->anmFade ? hub->anmFade->currentState() : "<none>"; }
  std::string Curtain() {
    UICutScene* cs = UICutScene::Cur();
    UICutSceneEff* e = cs ? cs->effCutScene.Get() : nullptr;
    return e && e->ant ? e->ant->currentState() : "<none>";
  }
};

TEST_F(HubLoopbackTest, AFullScreenFormHidesTheTownBehindTheCurtainUntilTheLastOneCloses) {
  ClientSettings::nUIFrameRate = 25;
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(UIView::Cur(), hub);
  EXPECT_EQ(Fps(), 40);
  EXPECT_TRUE(TownShown());

  hub->InvokeUIRoleInfo();
  EXPECT_EQ(Fade(hub), "FadeOut");  // nothing on top: the hub fades itself out
  EXPECT_EQ(Curtain(), "FadeIn");
  Settle();
  UIForm* role = Cached("UIRoleView");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->eStatus(), UIForm::show);
  EXPECT_EQ(Curtain(), "<none>");  // curtain out, then released
  EXPECT_FALSE(TownShown());
  EXPECT_EQ(Fps(), 25);
  EXPECT_FALSE(eng->Find("UICamera/UILobby/Buttons"));  // hidden while a form is active

  // The next full-screen form hides the previous top first.
  hub->InvokeUIGem(nullptr);
  Settle();
  UIForm* gem = Cached("UIGem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(role->eStatus(), UIForm::hide);
  EXPECT_EQ(Stack(hub->stkForms), (std::vector<std::string>{"UIRoleView", "UIGem"}));

  // A modal form over it keeps the town hidden at the UI rate.
  hub->InvokeUISys();
  Frames(1);
  EXPECT_EQ(hub->GetActiveForm(), Cached("UISystem"));
  EXPECT_FALSE(TownShown());
  EXPECT_EQ(Fps(), 25);
  hub->HideForm(Cached("UISystem"));
  Settle();
  EXPECT_EQ(gem->eStatus(), UIForm::show);  // regains focus

  // Closing one by one goes back through the history, then to the town at the town rate.
  hub->HideForm(gem);
  Settle();
  EXPECT_EQ(role->eStatus(), UIForm::show);
  EXPECT_FALSE(TownShown());
  hub->HideForm(role);
  Settle();
  EXPECT_EQ(hub->GetActiveForm(), nullptr);
  EXPECT_TRUE(TownShown());
  EXPECT_EQ(Fps(), 40);
  EXPECT_EQ(Fade(hub), "FadeIn");
  EXPECT_TRUE(eng->Find("UICamera/UILobby/Buttons"));
  ClientSettings::nUIFrameRate = 40;
}

TEST_F(HubLoopbackTest, TheFourthFormDropsTheOldestAndClosingNeverReturnsToIt) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  hub->InvokeUIRoleInfo();
  Settle();
  hub->InvokeUIGem(nullptr);
  Settle();
  hub->InvokeUIDungeon(nullptr);
  Settle();
  hub->InvokeBattleSelect(nullptr);
  Settle();
  EXPECT_EQ(Stack(hub->stkForms), (std::vector<std::string>{"UIGem", "UIDungeon", "UISelectBattle"}));
  // The same form again is held once, at the top.
  hub->InvokeUIGem(nullptr);
  Settle();
  EXPECT_EQ(Stack(hub->stkForms), (std::vector<std::string>{"UIDungeon", "UISelectBattle", "UIGem"}));
  for (const char* name : {"UIGem", "UISelectBattle", "UIDungeon"}) {
    hub->HideForm(Cached(name));
    Settle();
  }
  EXPECT_EQ(hub->GetActiveForm(), nullptr);
  EXPECT_EQ(Cached("UIRoleView")->eStatus(), UIForm::hide);
  EXPECT_EQ(Fps(), 40);
}

// Counts the active-form notices.
struct NoticeCount : UIFormEventNotifier::FormChangeListener {
  bool OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent) override { return ++n, true; }
  int n = 0;
};

TEST_F(HubLoopbackTest, ModalFormsHideTheOneBelowAndHideAllClearsThemWithoutANotice) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  hub->InvokeUISys();
  UIForm* sys = Cached("UISystem");
  ASSERT_NE(hub->InvokePlayerInfo(), nullptr);
  UIForm* info = Cached("UIPlayerInfo");
  Frames(1);
  EXPECT_EQ(sys->eStatus(), UIForm::hide);
  hub->InvokeUISys();
  Frames(1);
  EXPECT_EQ(Stack(hub->stkModalForms), (std::vector<std::string>{"UIPlayerInfo", "UISystem"}));
  EXPECT_EQ(info->eStatus(), UIForm::hide);
  EXPECT_TRUE(TownShown());  // modal forms leave the town up at the town rate
  EXPECT_EQ(Fps(), 40);

  NoticeCount notices;
  UIFormEventNotifier::Instance().AddListener(&notices);
  hub->HideAllForms();
  UIFormEventNotifier::Instance().RemoveListener(&notices);
  EXPECT_EQ(notices.n, 0);
  EXPECT_TRUE(hub->stkModalForms.lstForm.empty());
  EXPECT_EQ(hub->GetActiveForm(), nullptr);
  EXPECT_EQ(sys->eStatus(), UIForm::hide);
  // The same listener hears a form that opens: the silence above is the clearing's own.
  UIFormEventNotifier::Instance().AddListener(&notices);
  hub->InvokeUISys();
  Frames(1);
  UIFormEventNotifier::Instance().RemoveListener(&notices);
  EXPECT_EQ(notices.n, 1);
}

TEST_F(HubLoopbackTest, ATapOnTheTownWithinATenthOfASecondAfterTheLastFormIsSwallowed) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  Lobby* town = Lobby::Cur();
  auto passes = [&] {
    bool pass = true;
    town->OnClick(0, {10, 10}, pass);
    return pass;
  };
  Frames(5, 0.02f);  // the hub starts as if a form had just closed
  EXPECT_TRUE(passes());
  hub->InvokeUISys();
  Frames(1);
  EXPECT_FALSE(passes());
  hub->HideForm(Cached("UISystem"));
  Frames(2, 0.02f);
  ASSERT_EQ(hub->GetActiveForm(), nullptr);
  EXPECT_FALSE(passes());  // 0.04 s after
  Frames(4, 0.02f);
  EXPECT_TRUE(passes());  // past 0.1 s
}

// A press goes on to the joystick on the hub's background or where no widget is, and stays
// with a widget it lands on.
TEST_F(HubLoopbackTest, APressMovesTheJoystickOnlyOffTheWidgets) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  Frames(10, 0.02f);  // past the swallow after the last form
  widgets::Camera* cam = hub->cachedCamera();
  ASSERT_NE(cam, nullptr);
  auto box = [&](const char* name, engine::Vector3 at, engine::Vector3 size) {
    engine::GameObject* go = eng->CreateGameObject(name, hub->transform());
    go->SetLayer(kGuiLayer);
    go->transform()->SetPosition(at);
    go->AddComponent<widgets::BoxCollider>()->Set({}, size);
    return go;
  };
  const engine::Vector2 onButton{40, 40}, offButton{300, 200};
  engine::GameObject* bg = box("LobbyBG", {}, {1000, 1000, 1});
  box("BtnBag", cam->ScreenToWorldPoint(onButton), {0.05f, 0.05f, 1});
  Lobby* town = Lobby::Cur();
  auto passes = [&](engine::Vector2 at) {
    bool pass = true;
    town->OnPress(0, at, true, pass);
    return pass;
  };
  EXPECT_FALSE(passes(onButton)) << "a widget";
  EXPECT_TRUE(passes(offButton)) << "the background";
  bg->SetActive(false);
  EXPECT_TRUE(passes(offButton)) << "nothing";
  EXPECT_FALSE(passes(onButton));
}

// The star-up tip and the auto-battle form open modal, under their anchors, and hand on what
// they were opened with; the auto-battle openers open nothing for none. The item and skill
// openers, and a cell that views its item itself, go to the hub's Lua companion with their
// arguments.
TEST_F(HubLoopbackTest, TheSkillTipAutoBattleAndItemOpenersShowTheirFormsOrReachLua) {
  Bundle("UISkill", {{"UISkillUpStar", Form("UISkillUpStar", false)}});
  Bundle("UIBattleAutoProc", {{"UIBattleAutoProc", Form("UIBattleAutoProc", false)}});
  Bundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "mLuaUILobby": {"ref": "Lua"}}}, {"type": "widgets.Animator"}],
    "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "Btn"},
      {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "HubOpen"}}]}]})"}});
  LoginOnly();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "HubOpen = {log = ''} HubOpen.__index = HubOpen"
      " function HubOpen.new(node) return setmetatable({mt = HubOpen}, HubOpen) end"
      " local function note(name, ...) local a = {...} local t = {name}"
      "   for i = 1, select('#', ...) do t[#t + 1] = a[i] == nil and 'nil' or (type(a[i]) == 'number' and tostring(a[i]) or 'obj') end"
      "   HubOpen.log = HubOpen.log .. table.concat(t, ',') .. ';' end"
      " function HubOpen:InvokeViewItem(...) note('ViewItem', ...) end"
      " function HubOpen:InvokeItemGetMethod(...) note('GetMethod', ...) end"
      " function HubOpen:InvokeUISkillGainTip(...) note('GainTip', ...) end"));
  Msg::SetCurrentRole::Res cur;
  cur.set_id(kHero);
  cur.mutable_role()->set_id(kHero);
  cur.mutable_role()->set_name("Hero");
  cur.mutable_role()->set_lvl(10);
  Send("Msg.SetCurrentRole.Res", cur);
  Sync();
  ChangeScene(kTown, 5001);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
  Frames(3);
  UILobby* hub = Lobby::UI();
  std::vector<std::string> handed;
  UILobby::fnSkillUpStarShowSkill = [&](UIForm* f, const std::shared_ptr<SkillItem>& sk) {
    handed.push_back(f->gameObject()->name() + (sk ? " skill" : " none"));
  };
  UILobby::fnAutoProcStart = [&](UIForm* f, const std::any& p) {
    handed.push_back(f->gameObject()->name() + " start " + std::to_string(std::any_cast<int>(p)));
  };
  UILobby::fnAutoProcStartCrusadeSweep = [&](UIForm* f, const std::vector<std::shared_ptr<ItemContainer>>& l, int32_t lv) {
    handed.push_back(f->gameObject()->name() + " sweep " + std::to_string(l.size()) + "@" + std::to_string(lv));
  };
  hub->InvokeUIBattleAutoProc(std::any());
  hub->InvokeUIBattleAutoSweep(nullptr, 3);
  EXPECT_EQ(Cached("UIBattleAutoProc"), nullptr) << "nothing opens for none";
  auto sk = std::make_shared<SkillItem>(Def::Item(), nullptr);
  hub->InvokeUISkillUpStarTip(sk);
  ASSERT_NE(Cached("UISkillUpStar"), nullptr);
  EXPECT_TRUE(Cached("UISkillUpStar")->transform()->IsChildOf(hub->trAnchorForm));
  EXPECT_EQ(hub->GetActiveForm(), Cached("UISkillUpStar"));
  hub->InvokeUIBattleAutoProc(std::any(7));
  ASSERT_NE(Cached("UIBattleAutoProc"), nullptr);
  EXPECT_TRUE(Cached("UIBattleAutoProc")->transform()->IsChildOf(hub->trAnchorFormModal));
  const std::vector<std::shared_ptr<ItemContainer>> boxes(2);
  hub->InvokeUIBattleAutoSweep(&boxes, 4);
  EXPECT_EQ(handed, (std::vector<std::string>{"UISkillUpStar skill", "UIBattleAutoProc start 7",
                                              "UIBattleAutoProc sweep 2@4"}));
  UILobby::fnSkillUpStarShowSkill = nullptr;
  UILobby::fnAutoProcStart = nullptr;
  UILobby::fnAutoProcStartCrusadeSweep = nullptr;

  auto item = std::make_shared<Item>(Def::Item(), nullptr);
  hub->InvokeViewItem(item, hub->transform()->Find("Btn"), 2);
  hub->InvokeViewItem(item, nullptr, 1);
  hub->InvokeItemGetMethod(item, 3);
  hub->InvokeUISkillGainTip(sk);
  // An item cell with autoView shows its item through the hub's companion, with its view type.
  auto* cell = eng->CreateGameObject("Cell", hub->trAnchorForm)->AddComponent<UIItemButton>();
  cell->autoView = true;
  cell->curType = 5;
  cell->mItem = item;
  widgets::Click(cell->gameObject());
  lua::LuaValue log;
  ScriptMgr::Instance().ScriptDoString("return HubOpen.log", &log);
  EXPECT_EQ(log.ToString(), "ViewItem,obj,obj,2;ViewItem,obj,nil,1;GetMethod,obj,3;GainTip,obj;ViewItem,obj,obj,5;");
}

TEST_F(HubLoopbackTest, ADroppedLinkReconnectsWhenItCanAndOtherwiseAsksAndQuits) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  server.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return recon().IsReconnecting(); }, 0.05f));
  EXPECT_TRUE(Logged("Set Reconnect state"));
  EXPECT_FALSE(BoxShown());
  ASSERT_TRUE(PumpUntil([&] { return net().IsConnected(); }, 0.05f));
  EXPECT_TRUE(server.Accept());  // on loopback, the same server

  // While a reconnect runs, a second drop asks instead; any answer quits.
  server.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return BoxShown(); }, 0.05f));
  ASSERT_TRUE(BoxMsg());
  EXPECT_EQ(BoxMsg()->title, "T740");
  EXPECT_EQ(BoxMsg()->txt, "T1133");
  EXPECT_EQ(BoxStyle(), UIMessageBox::OPSTYLE_OK);
  EXPECT_FALSE(eng->QuitRequested());
  Box()->OnBtnOK();
  EXPECT_TRUE(eng->QuitRequested());
}

TEST_F(HubLoopbackTest, TheBackKeyAsksInTheTownAndQuitsOnlyOnYes) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  // With a form open nothing is asked.
  hub->InvokeUISys();
  Frames(1);
  LoginMgr::KeyBack();
  EXPECT_EQ(hub->GetActiveForm(), Cached("UISystem"));
  hub->HideForm(Cached("UISystem"));
  Settle();

  // The channel SDK's back-key callback lands here.
  for (bool yes : {false, true}) {
    LoginMgr::KeyBack();
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxMsg()->title, "T741");
    EXPECT_EQ(BoxStyle(), UIMessageBox::OPSTYLE_YESNO);
    const int exits = ExitCalls();
    if (yes) Box()->OnBtnOK();
    else Box()->OnBtnCancel();
    Settle();
    EXPECT_EQ(eng->QuitRequested(), yes);
    EXPECT_EQ(ExitCalls(), exits + (yes ? 1 : 0));
  }
}

TEST_F(HubLoopbackTest, TheEscortLobbyIsEnteredAtTheLevelBracket) {
  struct Case {
    int32_t level, bracket;
  };
  for (const Case& c : {Case{19, 0}, Case{40, 40}, Case{99, 80}, Case{100, 80}}) {
    SCOPED_TRACE(c.level);
    if (!Lobby::UI()) {
      ASSERT_NE(EnterTown(c.level), nullptr);
    }
    me()->mRoleInfo.set_lvl(c.level);
    Sync();
    Lobby::UI()->InvokeTransportLobby();
    auto frames = Sync();
    ASSERT_EQ(Names(frames), (std::vector<std::string>{"Msg.SetCounter.Req", "Msg.ChangeScene.Req"}));
    Msg::SetCounter::Req counter;
    ASSERT_TRUE(counter.ParseFromString(frames[0].body));
    EXPECT_EQ(counter.type(), 1020);
    EXPECT_EQ(counter.num(), c.bracket);
    EXPECT_EQ(me()->GetCounterNum(1020, -1), c.bracket);
    Msg::ChangeScene::Req change;
    ASSERT_TRUE(change.ParseFromString(frames[1].body));
    EXPECT_EQ(change.scene_id(), 991004);
  }
}

// The domination lobby opens from 300 s before its start up to the start, and after it for
// the counter's minutes plus 100 s (0 minutes here); otherwise the reward form shows.
TEST_F(HubLoopbackTest, TheDominationLobbyIsEnteredOnlyWithinItsTimes) {
  ASSERT_NE(EnterTown(), nullptr);
  int rewards = 0;
  int32_t seconds = 0;
  UILobby::fnShowDomanationReward = [&] { ++rewards; };
  UILobby::fnSecondsBeforeDomanation = [&] { return seconds; };
  struct Reset {
    ~Reset() {
      UILobby::fnShowDomanationReward = nullptr;
      UILobby::fnSecondsBeforeDomanation = nullptr;
    }
  } reset;
  struct Case {
    int32_t t;
    bool enters;
  };
  for (const Case& c : {Case{300, true}, Case{301, false}, Case{1, true}, Case{0, false}, Case{-99, true}, Case{-100, false}}) {
    SCOPED_TRACE(c.t);
    seconds = c.t;
    const int before = rewards;
    Lobby::UI()->InvokeRulingBattle();
    auto frames = Sync();
    bool entered = false;
    for (const auto& f : frames)
      if (f.name == "Msg.ChangeScene.Req") {
        Msg::ChangeScene::Req change;
        ASSERT_TRUE(change.ParseFromString(f.body));
        entered = change.scene_id() == 991001;
      }
    EXPECT_EQ(entered, c.enters);
    EXPECT_EQ(rewards - before, c.enters ? 0 : 1);
  }
}

// An equipped item of a subclass in 4200-4299, both ends included, is told as a gain.
TEST_F(HubLoopbackTest, EquippedItemsOfTheGainSubclassesAreToldAsGains) {
  ASSERT_NE(EnterTown(), nullptr);
  std::vector<int32_t> told;
  UILobby::fnOnGainItems = [&](UILobby*, const std::vector<ItemIdxNumPair>& items, int32_t text) {
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].num, 1);
    EXPECT_EQ(text, 200312);
    told.push_back(items[0].idx);
  };
  struct Reset {
    ~Reset() { UILobby::fnOnGainItems = nullptr; }
  } reset;
  for (int32_t sub : {4199, 4200, 4250, 4299, 4300}) {
    auto row = std::make_shared<Config::ItemBase::Item>();
    row->set_idx(sub * 10);
    row->set_subclass(sub);
    Def::Item rec;
    rec.set_idx(sub * 10);
    Lobby::UI()->OnEquipUpdate(nullptr, std::make_shared<Item>(rec, row));
  }
  EXPECT_EQ(told, (std::vector<int32_t>{42000, 42500, 42990}));
}

// The system channel has one spelling, as the channel parameter has it.
TEST_F(HubLoopbackTest, TheChatEntryOpensTheChannelOfItsButtonTextAndClosesAnOpenChat) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  struct Case {
    const char* text;
    bool opens;
  };
  for (const Case& c : {Case{"World", true}, Case{"Guild", true}, Case{"System", true}, Case{"system", false},
                        Case{"Nothing", false}}) {
    SCOPED_TRACE(c.text);
    hub->OnShowChatTypePanel(c.text, nullptr);
    Frames(1);
    UIForm* chat = Cached("UIChat");
    const bool open = chat && chat->gameObject()->activeInHierarchy();
    EXPECT_EQ(open, c.opens);
    if (!open) continue;
    EXPECT_EQ(hub->GetActiveForm(), chat);
    // A channel entry while the chat is open closes it.
    hub->OnShowChatTypePanel("World", nullptr);
    Settle();
    EXPECT_FALSE(chat->gameObject()->activeInHierarchy());
  }
  // The chat button opens the system channel and hides the strip.
  hub->OnBtnChat();
  Frames(1);
  EXPECT_TRUE(Cached("UIChat")->gameObject()->activeInHierarchy());
  EXPECT_FALSE(eng->Find("UICamera/UILobby/ChatStrip"));
}

TEST_F(HubLoopbackTest, AChatLineIsSentRefusedByTheWordFilterOrTakenAsACommand) {
  LoginAsHero();
  auto words = std::make_shared<Config::WordFilter>();
  words->add_item()->set_word("darn");
  WordFilterMgr::Instance().SetConf(words);
  GameLang::SetText(340, "T340");
  struct Case {
    const char* line;
    const char* sent;  // the request name, "" for none
    const char* body;  // its content or command
    bool refused;
  };
  for (const Case& c : {Case{"hello all", "Msg.Chat.Req", "hello all", false},
                        Case{"you darned thing", "", "", true}, Case{"Darn it", "Msg.Chat.Req", "Darn it", false},
                        Case{"/additem 1 darn", "Msg.GameMaster.Req", "additem 1 darn", false},
                        Case{"//print(1)", "", "", false}}) {
    SCOPED_TRACE(c.line);
    ClearNotices();
    ChatMgr::Instance().SendChat(c.line, 3);
    auto frames = Sync();
    EXPECT_EQ(FeedbackProbe::NoticeShown("T340"), c.refused);
    if (!*c.sent) {
      EXPECT_TRUE(frames.empty());
      continue;
    }
    ASSERT_EQ(Names(frames), std::vector<std::string>{c.sent});
    if (std::string(c.sent) == "Msg.Chat.Req") {
      Msg::Chat::Req req;
      ASSERT_TRUE(req.ParseFromString(frames[0].body));
      EXPECT_EQ(req.content(), c.body);
      EXPECT_EQ(req.channel(), 3);
    } else {
      Msg::GameMaster::Req req;
      ASSERT_TRUE(req.ParseFromString(frames[0].body));
      EXPECT_EQ(req.cmd(), c.body);
      EXPECT_EQ(req.type(), 1);
    }
  }
}

TEST_F(HubLoopbackTest, LeavingTheTownStopsTheScreenBlurAndGrayscale) {
  ASSERT_NE(EnterTown(), nullptr);
  CEffectManager::bBlurOn = CEffectManager::bGrayscaleOn = true;
  ChangeScene(110, 5002);  // a fight: the town is released and its scene cleared
  EXPECT_NE(ModeName(), "Lobby");
  EXPECT_FALSE(CEffectManager::bBlurOn);
  EXPECT_FALSE(CEffectManager::bGrayscaleOn);
}

TEST_F(HubLoopbackTest, ASceneModelLooksItsUnsupportedShadersUpAgainWhenItStarts) {
  auto odd = std::make_shared<engine::Shader>();
  odd->name = "Scene/Lit";
  odd->isSupported = false;
  auto fine = std::make_shared<engine::Shader>();
  fine->name = "Scene/Other";
  engine::GameObject* model = eng->CreateGameObject("Model");
  engine::GameObject* part = eng->CreateGameObject("Part", model->transform());
  auto* r = part->AddComponent<engine::Renderer>();
  r->SetSharedMaterials({std::make_shared<engine::Material>(odd), std::make_shared<engine::Material>(fine)});
  model->AddComponent<GameSceneModel>();
  Frames(1);
  EXPECT_EQ(r->sharedMaterials()[0]->shader, engine::Shader::Find("Scene/Lit"));
  EXPECT_TRUE(r->sharedMaterials()[0]->shader->isSupported);
  EXPECT_EQ(r->sharedMaterials()[1]->shader, fine);  // a supported one is kept
}

// The hub follows a point of the town on the screen; a screen of no height, or a point that
// is no place, leaves it where it stands instead of sending it to infinity.
TEST_F(HubLoopbackTest, TheHubStaysPutOnAScreenWithoutHeightOrAtAPointThatIsNoPlace) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  hub->SetPosition({1, 1, 10});  // in front of the main camera
  const engine::Vector3 at = hub->transform()->position();
  ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Case {
    int height;
    engine::Vector3 point;
  };
  const Case cases[] = {{0, {2, 1, 10}}, {-720, {2, 1, 10}}, {720, {nan, 1, 10}}, {720, {inf, 0, 10}}, {720, {1e38f, 1e38f, 10}}};
  const int height = eng->app().screenHeight;
  for (const Case& c : cases) {
    eng->app().screenHeight = c.height;
    hub->SetPosition(c.point);
    const engine::Vector3 now = hub->transform()->position();
    EXPECT_EQ(now.x, at.x) << c.height << " " << c.point.x;
    EXPECT_EQ(now.y, at.y) << c.height << " " << c.point.x;
  }
  eng->app().screenHeight = height;
  hub->SetPosition({2, 1, 10});
  EXPECT_NE(hub->transform()->position().x, at.x) << "a real point on a real screen moves the hub";
  Frames(3);
  EXPECT_EQ(ModeName(), "Lobby");
}

}  // namespace
}  // namespace clienttest
