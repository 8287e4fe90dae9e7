// The town's hub form in the running client: the town builds it under its UI camera; feature
// forms open through it onto two bounded histories, full-screen ones behind the curtain with
// the town hidden and the UI frame rate; taps right after the last form are swallowed; a
// dropped link reconnects or asks and quits; the back key asks and quits; the escort entry
// sends its level bracket; the chat entry knows one spelling of each channel. Beside the hub:
// the chat sender's filter and commands, the screen effects stopped when the town goes, and
// the shader re-check of scene models.
#include <gtest/gtest.h>
#include <lzf.h>

#include <climits>
#include <cmath>
#include <random>
#include <filesystem>
#include <limits>
#include <fstream>
#include <functional>
#include <sstream>

#include "../app/ClientFixture.h"
#include "Cfg/GemEmbed.pb.h"
#include "Cfg/WordFilter.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetAudio.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "data/WordFilterMgr.h"
#include "features/social/ChatDef.h"
#include "features/social/ChatMgr.h"
#include "features/social/UIChat.h"
#include "platform/engine/AudioSamples.h"
#include "features/social/UIChatLine.h"
#include "core/GameAudio.h"
#include "fx/CEffectManager.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "fx/ui/UIPlayer3D.h"
#include "fx/helper/UIParticleGatherEffect.h"
#include "data/BundleUtils.h"
#include "data/EffectResourceMgr.h"
#include "data/EnginePlatformUtils.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "actor/act/PlayerStateMgr.h"
#include "features/role/UIRoleView.h"
#include "ui/UIObjRenderQueueAssign.h"
#include "platform/engine/Template.h"
#include "../fx/PostEffectSupport.h"
#include "platform/engine/Renderer.h"
#include "scene/GameSceneModel.h"
#include "Msg/ChangeScene.pb.h"
#include "lobby/LoadLevel.h"
#include "Msg/MatchMaking.pb.h"
#include "battle/ArenaRival.h"
#include "battle/ArenaRoleDataMgr.h"
#include "data/ConfigMgr.h"
#include "features/social/UIRulingBattleMatch.h"
#include "script/ScriptMgr.h"
#include "../app/RequestsOf.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UILobbyPanels.h"
#include "lobby/PlayerPVEHistory.h"
#include "data/ConfigMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "support/Mutate.h"
#include "../item/ItemTestSupport.h"
#include "lobby/UILobby.h"
#include "login/PlatformInterface.h"
#include "platform/engine/AssetBundle.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Panel.h"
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
    Bundle("UIChat", {{"UIChat", R"({"name": "UIChat", "components": [{"type": "UIChat"}]})"}});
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
  void Bundle(const std::string& name, std::map<std::string, std::string> templates) {
    h.WriteTemplateBundle(name, templates);
  }

  // Logged in as the hero, in the built town with its hub.
  UILobby* EnterTown(int32_t level = 10) { return EnterHubTown(kTown, level); }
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
  // On the line: frames of no time let the hide finish with the tenth not yet begun.
  hub->InvokeUISys();
  Frames(1);
  hub->HideForm(Cached("UISystem"));
  Frames(5, 0.0f);
  ASSERT_EQ(hub->GetActiveForm(), nullptr);
  Frames(1, 0.05f);
  EXPECT_FALSE(passes()) << "0.05 s after";
  Frames(1, 0.05f);
  EXPECT_TRUE(passes()) << "exactly 0.1 s after";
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

TEST_F(HubLoopbackTest, TheArenaScriptStartsTheArenaWithARobotAndTheMultiplayerViewJoinsItsQueue) {
  Bundle("UIRulingBattleMatch",
         {{"UIRulingBattleMatch", R"({"name": "UIRulingBattleMatch", "components": [{"type": "UIRulingBattleMatch"}]})"}});
  ConfigMgr::Instance().SetConfigText("ArenaRoleAttr", "h\n100\t12\tx\t900\t30\t8\t0\t0\t700\t0\t1\t1\t1\n");
  ArenaRoleDataMgr::Instance().LoadAttr();
  ArenaRival::mCurRival.reset();
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  Sync();
  const int64_t bot = ClientSettings::Instance().lBotID + 55;
  ScriptMgr::Instance().ScriptDoString("Lobby.StartArena({id = " + std::to_string(bot) + ", type = 1})");
  const auto asked = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].scene_id(), 210001);
  ASSERT_TRUE(ArenaRival::mCurRival);
  EXPECT_EQ(ArenaRival::mCurRival->id(), bot);
  EXPECT_EQ(ArenaRival::mCurRival->lvl(), 12) << "the robot of that rank, not the bare record";
  EXPECT_EQ(ArenaRival::mCurRival->attr().atk(), 30);

  hub->InvokeMultiplayerMatchView();
  UIRulingBattleMatch* form = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (UIRulingBattleMatch* f : eng->FindObjectsOfType<UIRulingBattleMatch>())
      if (f->eStatus() == UIForm::show) form = f;
    return form != nullptr;
  }));
  EXPECT_EQ(form->_type, 2);
  auto queued = [&] {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : RequestsOf<Msg::MatchMaking::Req>(Sync(), "Msg.MatchMaking.Req")) out.emplace_back(r.event(), r.mode());
    return out;
  };
  EXPECT_EQ(queued(), (std::vector<std::pair<int32_t, int32_t>>{{206100, 23}}));
  form->OnClose();
  Settle();
  EXPECT_EQ(queued(), (std::vector<std::pair<int32_t, int32_t>>{{206101, 23}}));
  EXPECT_NE(form->eStatus(), UIForm::show);
  ConfigMgr::Instance().RemoveConfigText("ArenaRoleAttr");
  ArenaRoleDataMgr::Instance().LoadAttr();
  ArenaRival::mCurRival.reset();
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
  // The process's own hooks come back afterwards.
  struct Reset {
    std::function<void()> reward = UILobby::fnShowDomanationReward;
    std::function<int32_t()> seconds = UILobby::fnSecondsBeforeDomanation;
    ~Reset() {
      UILobby::fnShowDomanationReward = reward;
      UILobby::fnSecondsBeforeDomanation = seconds;
    }
  } reset;
  UILobby::fnShowDomanationReward = [&] { ++rewards; };
  UILobby::fnSecondsBeforeDomanation = [&] { return seconds; };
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

// ---------------------------------------------------------------- feature unlocking

// The hub with the entrance buttons of features 8 and 4 (hidden until announced), the
// month-card mark, and the announcement form.
constexpr const char* kHubWithEntrance = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "mSysEntrance": {"ref": "Entrance"}, "picNotifyBountyQuest": {"ref": "Bounty"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "Bounty", "active": false},
    {"name": "Entrance", "components": [{"type": "UILobbySysEntrance",
        "fields": {"lstOtherBtns": [{"ref": "Entrance/Quest"}, {"ref": "Entrance/Friend"}]}}],
     "children": [
       {"name": "Quest", "active": false, "components": [{"type": "UILobbySysBtn", "fields": {"nFuncSys": 8}}]},
       {"name": "Friend", "active": false, "components": [{"type": "UILobbySysBtn", "fields": {"nFuncSys": 4}}]}]}]})";

constexpr const char* kFuncOpenForm = R"({"name": "UIFuncOpen", "components": [
    {"type": "UIFuncSysOpen", "fields": {"picIcon": {"ref": "Icon"}, "efArrive": {"ref": "Arrive"}}}],
  "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite"}]}, {"name": "Arrive", "active": false}]})";

// counter, name, type, feature, level, passed level, (unused), Lua check, further counter, sprite, text.
constexpr const char* kFunctionOpen =
    "counter\tname\ttype\topen_order\treqlevel\treqpve\tcurpve\tcheckopen_func\trel_counter\tsprite_name\topen_desc\n"
    "20001\tskill\t1\t1\t1\t0\t0\t\t0\tCommon/a\tfirst row\n"
    "20008\tquest\t1\t8\t12\t0\t0\t\t0\tCommon/q\tquest book\n"
    "20004\tfriend\t1\t4\t12\t0\t0\t\t0\tCommon/f\tfriends\n"
    "20005\tarena\t1\t5\t30\t0\t0\t\t0\tCommon/r\tarena\n"
    "20100\tguide\t2\t0\t11\t0\t0\t\t0\t\tguide row\n"
    "short\trow\n";

// The unlock table as the login loads it, from the configuration texts.
void LoadFunctionOpen(const std::string& text) {
  std::vector<TextAssetPtr> texts = ConfigMgr::Instance().GetAllConfig();
  std::erase_if(texts, [](const TextAssetPtr& t) { return t->name == "FunctionOpen"; });
  if (!text.empty()) texts.push_back(std::make_shared<const TextAsset>(TextAsset{"FunctionOpen", text}));
  ConfigMgr::Instance().SetAssetList(texts);
  LobbyFunctionOpenMgr::Cur()->Init();
}

// The unlock counters sent (the hub's own domination flag, 80000100, left out).
std::vector<std::pair<int32_t, int32_t>> CountersSent(const std::vector<ClientFrame>& frames) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& f : frames)
    if (f.name == "Msg.SetCounter.Req") {
      Msg::SetCounter::Req req;
      req.ParseFromString(f.body);
      if (req.type() != 80000100) out.emplace_back(req.type(), req.num());
    }
  return out;
}

// A level-up announces the first qualifying feature; its form stops the walk, and the next one
// is announced once the form has flown its icon and closed. The first row never is.
TEST_F(HubLoopbackTest, ALevelUpAnnouncesOneFeatureAtATimeAndNeverTheFirstRow) {
  Bundle("UILobby", {{"UILobby", kHubWithEntrance}});
  Bundle("UIFuncOpen", {{"UIFuncOpen", kFuncOpenForm}});
  LoadFunctionOpen(kFunctionOpen);
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  LobbyFunctionOpenMgr& fo = *LobbyFunctionOpenMgr::Cur();
  EXPECT_TRUE(CountersSent(Sync()).empty());  // the entry announced nothing: level 10
  EXPECT_TRUE(fo.IsFunctionOpen(1) && fo.IsFuctionHided(1));
  EXPECT_EQ(fo.GetNextOpenSystem(), 8);

  Msg::SyncRoles::Res sync;
  sync.add_role()->set_id(kHero);
  sync.mutable_role(0)->set_lvl(12);
  Send("Msg.SyncRoles.Res", sync);
  EXPECT_EQ(CountersSent(Sync()), (std::vector<std::pair<int32_t, int32_t>>{{20008, 1}}));
  // Applied at once: open and no longer hidden before the server answers.
  EXPECT_EQ(me()->GetCounterNum(20008, 0), 1);
  EXPECT_FALSE(fo.IsFuctionHided(8));
  ASSERT_TRUE(hub->mSysEntrance && hub->mSysEntrance->GetSysBtn(8));
  engine::GameObject* quest = hub->mSysEntrance->GetSysBtn(8)->gameObject();
  EXPECT_FALSE(quest->activeSelf());
  // The icon arrives, the button shows, the form closes, and the next feature comes.
  ASSERT_TRUE(PumpUntil([&] { return quest->activeSelf(); }));
  std::vector<std::pair<int32_t, int32_t>> later;
  ASSERT_TRUE(PumpUntil([&] {
    for (auto c : CountersSent(Sync())) later.push_back(c);
    return !later.empty();
  }));
  EXPECT_EQ(later, (std::vector<std::pair<int32_t, int32_t>>{{20004, 1}}));
  Frames(200);
  EXPECT_TRUE(CountersSent(Sync()).empty());
  EXPECT_EQ(me()->GetCounterNum(20001, 0), 0);
  EXPECT_EQ(fo.GetNextOpenSystem(), 5);
}

// The open test row by row: a set counter opens whatever the level; level, passed level,
// further counter and the Lua check each close; ids without a row, and ids Lua may pass
// outside the slot array, answer as a feature without a row and mark nothing.
TEST_F(HubLoopbackTest, FeaturesOpenByTheirRowsAndUnknownIdsAreSafe) {
  ASSERT_NE(EnterTown(10), nullptr);
  LoadFunctionOpen(
      "h\n"
      "1\tfirst\t1\t1\t0\t0\t0\t\t0\t\t\n"
      "301\tlevel\t1\t11\t20\t0\t0\t\t0\t\t\n"
      "302\tpve\t1\t12\t1\t102001\t0\t\t0\t\t\n"
      "303\trel\t1\t13\t1\t0\t0\t\t7777\t\t\n"
      "304\tlua no\t1\t14\t1\t0\t0\tFuncTest.No\t0\t\t\n"
      "305\tlua nil\t1\t15\t1\t0\t0\tFuncTest.Nil\t0\t\t\n"
      "306\tlua gone\t1\t16\t1\t0\t0\tFuncTest.Missing\t0\t\t\n"
      "310\tlua system\t1\t17\t1\t0\t0\tos.exit\t0\t\t\n"
      "311\tlua loops\t1\t18\t1\t0\t0\tFuncTest.Spin\t0\t\t\n"
      "307\tguide\t2\t0\t1\t0\t0\t\t0\t\t\n"
      "308\tlate row\t1\t99\t1\t0\t0\t\t0\t\t\n"
      "309\tbeyond\t1\t100\t1\t0\t0\t\t0\t\t\n"
      "312\tten columns\t1\t20\t5\t0\t0\t\t0\t\n");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "FuncTest = {}\nfunction FuncTest.No() return false end\nfunction FuncTest.Nil() return nil end\n"
      "function FuncTest.Spin() while true do end end"));
  LobbyFunctionOpenMgr& fo = *LobbyFunctionOpenMgr::Cur();
  struct Case {
    int32_t func;
    bool open;
  };
  // The table names the check: the system's functions are out of its reach, and one that never
  // ends is cut; neither vetoes.
  for (const Case& c : {Case{11, false}, Case{12, false}, Case{13, false}, Case{14, false}, Case{15, true},
                        Case{16, true}, Case{17, true}, Case{18, true}, Case{19, true}, Case{99, true}, Case{0, true}}) {
    EXPECT_EQ(fo.IsFunctionOpen(c.func), c.open) << c.func;
  }
  EXPECT_EQ(fo.GetFunctionLimitLevel(11), 20);
  EXPECT_EQ(fo.GetFunctionLimitLevel(99), 1);  // the last slot holds its row
  EXPECT_EQ(fo.GetFunctionLimitLevel(20), 0);  // a line one column short is no row
  EXPECT_EQ(fo.DetectGuideStart(), 307);
  // A passed level without a star does not count as passed.
  Def::Level starless;
  starless.set_scene(102001);
  starless.set_star(0);
  PlayerPVEHistory::Instance().AddUpdate(starless, false);
  EXPECT_FALSE(fo.IsFunctionOpen(12));
  // Each condition met in turn.
  me()->UpdateCounterValue(301, 1, false);  // announced before: open below its level
  Def::Level passed;
  passed.set_scene(102001);
  passed.set_star(1);
  PlayerPVEHistory::Instance().AddUpdate(passed, false);
  me()->UpdateCounterValue(7777, 2, false);
  for (int32_t func : {11, 12, 13}) EXPECT_TRUE(fo.IsFunctionOpen(func)) << func;
  EXPECT_FALSE(fo.IsFuctionHided(11));
  // A feature without a row, and ids past the slot array, negative or huge, as Lua can pass
  // them: no row, nothing sent.
  for (int32_t func : {50, 100, 101, -3, 1 << 30, INT32_MIN}) {
    SCOPED_TRACE(func);
    EXPECT_EQ(fo.GetFunctionLimitLevel(func), 0);
    EXPECT_EQ(fo.GetSpriteName(func), "");
    (void)fo.IsFunctionOpen(func);
    (void)fo.IsFuctionHided(func);
    fo.NotifyFuncOpenSucc(func);
  }
  // Lua passes ids as it likes, and reads the feature ids by name.
  lua::LuaValue v;
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    LobbyFunctionOpenMgr.NotifyFuncOpenSucc(-7)
    LobbyFunctionOpenMgr.NotifyFuncOpenSucc(100000)
    return LobbyFunctionOpenMgr.GetFunctionLimitLevel(eLobbyFuncSys.quest + 3) +
           LobbyFunctionOpenMgr.GetFunctionLimitLevel(2000000))", &v));
  EXPECT_EQ(v.ToInt64(), 20);
  EXPECT_TRUE(CountersSent(Sync()).empty());
  // Without the table every feature is open and hidden, and nothing is announced.
  LoadFunctionOpen("");
  EXPECT_TRUE(fo.IsFunctionOpen(11) && fo.IsFuctionHided(11));
  EXPECT_EQ(fo.DetectOpenTip(), 1100);
  EXPECT_TRUE(CountersSent(Sync()).empty());
  PlayerPVEHistory::Instance().Clear();
}

// Damaged unlock tables never crash the client: slots hold only unlock rows of their own id,
// the list only rows of a positive type, and every query and walk answers.
TEST_F(HubLoopbackTest, DamagedUnlockTablesAreReadSafely) {
  ASSERT_NE(EnterTown(10), nullptr);
  LobbyFunctionOpenMgr& fo = *LobbyFunctionOpenMgr::Cur();
  std::mt19937 rng(1604);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    fo.arLimitState.fill({});
    fo.mFuncLimitState.clear();
    fo.LoadFromText(testsupport::Mutate(kFunctionOpen, rng));
    for (size_t i = 0; i < fo.arLimitState.size(); ++i) {
      const auto& s = fo.arLimitState[i];
      if (s.type == 0) continue;
      EXPECT_EQ(s.type, 1);
      EXPECT_EQ(s.open_order, int32_t(i));
    }
    for (const auto& s : fo.mFuncLimitState) EXPECT_GT(s.type, 0);
    for (int32_t func : {-1, 0, 4, 8, 99, 100, int32_t(rng())}) {
      (void)fo.IsFunctionOpen(func);
      (void)fo.GetFunctionLimitLevel(func);
    }
    (void)fo.GetNextOpenSystem();
    (void)fo.DetectGuideStart();
    fo.DetectOpenTip();
  }
  Sync();
  EXPECT_TRUE(net().IsConnected());
}

// The hub hears the quest model: a finished month-card quest shows its mark, a claimed one hides it.
TEST_F(HubLoopbackTest, TheHubMarksTheFinishedMonthCardQuest) {
  Bundle("UILobby", {{"UILobby", kHubWithEntrance}});
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  Config::QuestDetail detail;
  auto* row = detail.add_item();
  row->set_idx(20010);
  row->set_type(12);
  row->set_exp(10);
  Msg::GetConfig::Res tables;
  *tables.add_data() = itemtest::Record(300, detail, 0);
  Send("Msg.GetConfig.Res", tables);
  engine::GameObject* mark = hub->picNotifyBountyQuest.Get();
  ASSERT_NE(mark, nullptr);
  for (auto [status, shown] : {std::pair{3, true}, {5, false}}) {
    Msg::GetQuests::Res quests;
    auto* q = quests.add_quest();
    q->set_idx(20010);
    q->set_type(12);
    q->set_status(status);
    Send("Msg.GetQuests.Res", quests);
    Sync();
    Frames(2);
    EXPECT_EQ(mark->activeSelf(), shown) << status;
  }
  QuestConfMgr::Instance().Clear();
}

// The hub with the gem and weapon buttons, each with its mark, and the marks' component.
constexpr const char* kHubWithMarks = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "anmFade": {"ref": ""}, "mSysEntrance": {"ref": "Entrance"}, "mFuncNotif": {"ref": "Marks"}}},
    {"type": "widgets.Animator"}],
  "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "Marks", "components": [{"type": "UILobbyFuncNotif"}]},
    {"name": "Entrance", "components": [{"type": "UILobbySysEntrance",
        "fields": {"lstOtherBtns": [{"ref": "Entrance/Gem"}, {"ref": "Entrance/Weapon"}]}}],
     "children": [
       {"name": "Gem", "components": [{"type": "UILobbySysBtn", "fields": {"nFuncSys": 15, "picNotif": {"ref": "Entrance/Gem/Dot"}}}],
        "children": [{"name": "Dot", "active": false}]},
       {"name": "Weapon", "components": [{"type": "UILobbySysBtn", "fields": {"nFuncSys": 21, "picNotif": {"ref": "Entrance/Weapon/Dot"}}}],
        "children": [{"name": "Dot", "active": false}]}]}]})";

// The gem mark follows the socket rules over the bag, and only while the gem feature is open;
// the log names what lit it.
TEST_F(HubLoopbackTest, TheGemMarkFollowsTheSocketRulesWhileTheFeatureIsOpen) {
  constexpr int kSword = 950001, kRuby = 950002;
  Bundle("UILobby", {{"UILobby", kHubWithMarks}});
  UILobby* hub = EnterTown(10);
  ASSERT_NE(hub, nullptr);
  UILobbyFuncNotif* marks = hub->mFuncNotif.Get();
  ASSERT_NE(marks, nullptr);
  marks->EnterLobby();  // as the main role's arrival does
  engine::GameObject* dot = marks->goNotifGem.Get();  // picked off the button
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot, hub->mSysEntrance->GetSysBtn(15)->picNotif.Get());
  LoadFunctionOpen(
      "counter\tname\ttype\topen_order\treqlevel\treqpve\tcurpve\tcheckopen_func\trel_counter\tsprite_name\topen_desc\n"
      "20015\tgem\t1\t15\t20\t0\t0\t\t0\t\tgems\n");
  Config::ItemBase base;
  itemtest::BaseRow(base, kSword, "Sword", 1, 1);
  itemtest::BaseRow(base, kRuby, "Ruby", 1, 40);
  Config::GemEmbed sockets;
  auto* row = sockets.add_item();
  row->set_field(1011);
  row->set_type(40);
  row->set_lvl(5);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &base}, {111, &sockets}}));
  Msg::GetItems::Res items;
  *items.add_item() = itemtest::ItemRecord(1, kSword, 1);
  *items.add_item() = itemtest::ItemRecord(2, kRuby);
  Send("Msg.GetItems.Res", items);
  Sync();

  struct Case {
    const char* what;
    std::function<void()> step;
    bool lit;
  };
  const Case cases[] = {
      {"the feature is locked below level 20", [] {}, false},
      {"the feature opens by its counter", [&] { me()->UpdateCounterValue(20015, 1, false); }, true},
      {"the ruby sits in the socket", [&] {
         Msg::GetItems::Res set;
         *set.add_item() = itemtest::ItemRecord(2, kRuby, 1011);
         Send("Msg.GetItems.Res", set);
         Sync();
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    marks->RefreshAll();
    EXPECT_EQ(dot->activeSelf(), c.lit);
    const bool named = std::find_if(marks->lstLitStr.begin(), marks->lstLitStr.end(), [](const std::string& l) {
                         return l == "gem: a socket of Sword can be opened, filled or bettered";
                       }) != marks->lstLitStr.end();
    EXPECT_EQ(named, c.lit);
  }
  EXPECT_GE(LineOf("Hub marks lit: gem: a socket of Sword can be opened, filled or bettered"), 0);
  EXPECT_FALSE(marks->goNotifWeapon.Get()->activeSelf());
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

// A voice line's tap fetches its clip; the answer is played only while the large chat form is
// shown, and a payload past the 10 s cap is dropped with a warning and plays nothing.
TEST_F(HubLoopbackTest, AVoiceLineFetchesItsClipWhichOnlyTheShownChatFormPlaysWithinTheCap) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  std::vector<size_t> played;
  UIChat::fnPlayClip = [&](const std::shared_ptr<engine::SampleClip>& clip) {
    played.push_back(static_cast<size_t>(clip->samples));
  };
  auto answer = [&](size_t samples) {
    const std::string raw(samples, '\x90');
    std::string packed(raw.size() + 64, '\0');
    packed.resize(lzf_compress(raw.data(), static_cast<unsigned int>(raw.size()), packed.data(),
                               static_cast<unsigned int>(packed.size())));
    Msg::GetAudio::Res res;
    res.set_audio_buf(packed);
    Send("Msg.GetAudio.Res", res);
    Sync();
  };
  answer(2205);  // the chat form is not shown
  EXPECT_TRUE(played.empty());
  hub->OnBtnChat();
  Frames(1);
  ASSERT_TRUE(Cached("UIChat")->gameObject()->activeInHierarchy());
  // A tap on a voice line fetches its clip while sound effects are on, else shows text 349.
  Msg::Chat::Res voice;
  voice.set_channel(1);
  voice.set_audio_id(7007);
  voice.set_audio_len(1);
  voice.mutable_src_role()->set_id(7);
  UIChatLine line;
  line.ShowChat(voice);
  EXPECT_EQ(line.m_ChatMessageType, UIChatLine::AUDIO);
  GameLang::SetText(349, "T349");
  const bool soundWas = GameAudio::Instance().bSoundEffOn;
  GameAudio::Instance().bSoundEffOn = false;
  Sync();
  line.OnClickAudio();
  EXPECT_EQ(Names(Sync()), std::vector<std::string>{});
  EXPECT_TRUE(FeedbackProbe::NoticeShown("T349"));
  GameAudio::Instance().bSoundEffOn = true;
  line.OnClickAudio();
  auto frames = Sync();
  GameAudio::Instance().bSoundEffOn = soundWas;
  ASSERT_EQ(Names(frames), std::vector<std::string>{"Msg.GetAudio.Req"});
  Msg::GetAudio::Req req;
  ASSERT_TRUE(req.ParseFromString(frames[0].body));
  EXPECT_EQ(req.audio_id(), 7007);
  answer(2205);
  answer(ChatDef::MAX_AUDIO_SAMPLES + 1);
  UIChat::fnPlayClip = nullptr;
  EXPECT_EQ(played, std::vector<size_t>{2205});
  EXPECT_TRUE(Logged("Decompress Audio recved bytes="));
  EXPECT_TRUE(Logged("Decompressed=2205"));
  EXPECT_TRUE(Logged("dropped: empty, damaged or too long"));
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
                        Case{"/abc", "Msg.GameMaster.Req", "abc", false}, Case{"/", "Msg.GameMaster.Req", "", false},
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
  ASSERT_TRUE(posttest::ShipEffectManager(*eng));
  eng->Step(0.02f);  // the post-effect object sets itself up
  CEffectManager::PlayPostBlurHorizontal(0.5f, 1, 1);
  CEffectManager::PlayPostGrayscale(1, 0.5f, true);
  ASSERT_TRUE(CEffectManager::Cur()->IsEnableEffectModule(EMS_POST_BLUR));
  ASSERT_TRUE(CEffectManager::Cur()->IsEnableEffectModule(EMS_POST_GRAYSCALE));
  ChangeScene(110, 5002);  // a fight: the town is released and its scene cleared
  EXPECT_NE(ModeName(), "Lobby");
  EXPECT_EQ(CEffectManager::Cur()->m_iModuleState, EMS_NONE);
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

// The role view of the running client shows the main role as a display-only character in its
// 3D view: the shipped form's UIPlayer3D builds the shipped display template under itself at
// 0.9 on the form's layer, standing, drawn above the form's widgets; the view shows one model
// at a time and hiding the form releases it.
TEST_F(HubLoopbackTest, TheRoleViewShowsTheMainRoleAsADisplayOnlyCharacterInIts3DView) {
  auto shipped = [](const char* path) {
    std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  Bundle("UIRoleView", {{"UIRoleView", shipped("data-src/ui/bundles/UIRoleView/UIRoleView.prefab")}});
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  std::string err;
  PlayerResMgr::Cur()->pfUIPlayer =
      engine::Template::FromJson(shipped("data-src/ui/Resources/Prefab/Player/PlayerGUI.json"), &err);
  ASSERT_TRUE(PlayerResMgr::Cur()->pfUIPlayer) << err;
  hub->InvokeUIRoleInfo();
  Settle();
  auto* view = dynamic_cast<UIRoleView*>(Cached("UIRoleView"));
  ASSERT_NE(view, nullptr);
  UIPlayer3D* p3d = view->uiPlayer3D.Get();
  ASSERT_NE(p3d, nullptr) << "the shipped form carries its 3D view";
  ASSERT_TRUE(p3d->IsShowing());
  PlayerMainForGUI* shown = p3d->mPlayerObj.Get();
  EXPECT_EQ(p3d->mPlayerId, kHero);
  EXPECT_EQ(shown->transform()->parent(), p3d->transform());
  EXPECT_EQ(shown->transform()->localScale(), (engine::Vector3{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(shown->gameObject()->layer(), p3d->gameObject()->layer());
  EXPECT_FALSE(shown->IsInScene()) << "display only";
  EXPECT_EQ(shown->mStateMgr->CurStateType(), ePlayerState::stand);
  EXPECT_NE(shown->gameObject(), PlayerManager::CurMainRoleComponent() ? PlayerManager::CurMainRoleComponent()->gameObject() : nullptr);
  ASSERT_NE(p3d->mRqAss.Get(), nullptr);
  EXPECT_EQ(p3d->mRqAss->plRef.Get(), view->GetComponent<widgets::Panel>()) << "the form's panel gives the model its queue";

  p3d->SetRotation(90);
  EXPECT_NEAR(shown->transform()->eulerAngles().y, 90, 1e-3f);
  p3d->ShowPlayer(nullptr);
  EXPECT_EQ(p3d->mPlayerObj.Get(), shown) << "no record: the model stays";

  // An NPC from its row replaces it, at full scale.
  Config::RoleNPC::Item npc;
  npc.set_idx(60011);
  p3d->ShowNPC(&npc);
  Frames(1);
  ASSERT_TRUE(p3d->IsShowing());
  EXPECT_NE(p3d->mPlayerObj.Get(), shown);
  EXPECT_EQ(p3d->mPlayerObj->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  int models = 0;
  for (PlayerMainForGUI* m : eng->FindObjectsOfType<PlayerMainForGUI>()) models += m->transform()->parent() == p3d->transform();
  EXPECT_EQ(models, 1) << "one model at a time";

  p3d->ShowPlayerDirect(nullptr, false, false);
  EXPECT_FALSE(p3d->IsShowing());

  // Hidden, the form lets its model go.
  hub->HideForm(view);
  Settle();
  hub->InvokeUIRoleInfo();
  Settle();
  ASSERT_TRUE(p3d->IsShowing()) << "shown again with the form";
  hub->HideForm(view);
  Settle();
  EXPECT_FALSE(p3d->IsShowing());
}

// The role view's stand glow: the shipped form's effect spawner makes the shipped UI effect
// (found through the shipped effect index) under itself on the form's layer when the form
// shows, hides it once played out and restarts the same object on the next play; the client
// gives the gather effect its hook to the model's render-queue assigner.
TEST_F(HubLoopbackTest, TheRoleViewPlaysItsGlowFromTheShippedEffectIndexAndReusesIt) {
  auto shipped = [](const std::string& path) {
    std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  auto write = [](const std::string& file, const std::string& name, const std::string& body, engine::AssetKind kind) {
    engine::AssetBundleWriter w;
    w.Add(name, kind, body);
    const std::filesystem::path dir = EnginePlatformUtils::GetPersistPath();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / file, std::ios::binary) << w.Finish();
  };
  Bundle("UIRoleView", {{"UIRoleView", shipped("UIRoleView/UIRoleView.prefab")}});
  EffectResourceMgr& effects = EffectResourceMgr::Instance();
  auto forget = [&] {
    effects.mapResIndex.clear();
    effects.mapBundleCache.clear();
    effects.mapEffectPrefabs.clear();
    effects.arBaseRes.reset();
  };
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  write("effui.bytes", "StandGlow", shipped("EffUI/StandGlow.prefab"), engine::AssetKind::Template);
  write("effbase.bytes", "EffectPackageDesc", shipped("EffBase/EffectPackageDesc.txt"), engine::AssetKind::Text);
  forget();
  effects.LoadBaseBundle(BundleUtils::BundleFromFile("EffBase.bytes", false));
  ASSERT_FALSE(effects.mapResIndex.empty());
  hub->InvokeUIRoleInfo();
  Settle();
  auto* view = dynamic_cast<UIRoleView*>(Cached("UIRoleView"));
  ASSERT_NE(view, nullptr);
  engine::Transform* at = view->transform()->Find("StandGlow");
  ASSERT_NE(at, nullptr);
  auto* glow = at->gameObject()->GetComponent<UIEffectObjSpawn>();
  ASSERT_NE(glow, nullptr);
  ASSERT_TRUE(glow->IsPlaying()) << "played when the form showed";
  EfUIObj* ef = glow->mEfObj.Get();
  EXPECT_EQ(ef->gameObject()->name(), "Prefab/Effect/UI/StandGlow");
  EXPECT_EQ(ef->transform()->parent(), glow->transform());
  EXPECT_EQ(ef->gameObject()->layer(), glow->gameObject()->layer());
  EXPECT_EQ(ef->mUpdateMode, eTimeUpdateMode::component);
  auto* panel = view->GetComponent<widgets::Panel>();
  EXPECT_EQ(glow->plRenderQueueRef.Get(), panel);

  Frames(80, 0.025f);  // past its 1.5 s
  EXPECT_FALSE(glow->IsPlaying());
  glow->PlayEffect();
  EXPECT_EQ(glow->mEfObj.Get(), ef) << "restarted, not made again";
  EXPECT_TRUE(glow->IsPlaying());
  EXPECT_EQ(ef->fTimeEllaps, 0);
  int glows = 0;
  for (EfUIObj* o : eng->FindObjectsOfType<EfUIObj>()) glows += o->transform()->parent() == glow->transform();
  EXPECT_EQ(glows, 1);

  // The form's sprites have no atlas here, so its panel never draws: no queue is applied (the
  // queue itself is shown where a panel draws, in the effect tests).
  Frames(1);
  EXPECT_EQ(glow->CalcRenderQueue(), -1);
  EXPECT_EQ(glow->nLastRenderQueue, 0);
  auto* rq = view->uiPlayer3D->mRqAss.Get();
  ASSERT_NE(rq, nullptr);
  ASSERT_TRUE(UIParticleGatherEffect::fnForceRefreshRenderQueue) << "the client wires the gather effect's hook";
  UIParticleGatherEffect::fnForceRefreshRenderQueue(nullptr);  // a gather effect without an assigner
  UIParticleGatherEffect::fnForceRefreshRenderQueue(rq->gameObject());

  glow->ClearEffect();
  EXPECT_FALSE(glow->IsPlaying());
  forget();
}

}  // namespace
}  // namespace clienttest
