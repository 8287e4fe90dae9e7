// The town's settings form, the broadcasts' marquee, the world map and the activity
// advertisements in the running client: choices stored in the device's preference file and
// read back, the joystick's one default, the power-save notice once; server broadcasts played
// one after another, faulty texts from data shown as written; the world map's level refusal
// and travel; the guild war's count-down; the display-settings form outside its fight.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../app/RequestsOf.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/LocaleMessage.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "Def/Common.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GetEvents.pb.h"
#include "battle/Battle_Arena.h"
#include "battle/UIExceptPlayer.h"
#include "core/GameAudio.h"
#include "core/GameTime.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "data/CounterConf.h"
#include "data/LocalMessageConf.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/ChatMgr.h"
#include "features/social/GuildManager.h"
#include "features/social/UISystemBroadcast.h"
#include "data/ServerVariableMgr.h"
#include "features/standings/UIBattleActPush.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "lobby/UILobby.h"
#include "lobby/UISystem.h"
#include "lobby/UIWorldMap.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "support/Mutate.h"
#include "ui/UIFormRes.h"

namespace clienttest {
namespace {

// Two towns of the map apart from the fixture's scene rows, and the guild hall.
constexpr int32_t kTown = 991000, kHall = 991002, kHigh = 991102, kField = 991101;
// The layer number SetUp registers under the name GUI before a test loads a form.
constexpr int kGuiLayer = 5;

// The hub with its joystick and the activity advertisements' guild-war panel.
constexpr const char* kSettingsHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "mJS5": {"ref": "JoyStick"}}}],
  "children": [{"name": "Forms"}, {"name": "Modal"}, {"name": "JoyStick", "components": [{"type": "Joystick5"}]},
    {"name": "ActPush", "components": [{"type": "UIBattleActPush", "fields": {
      "goGuildWar": {"ref": "ActPush/War"}, "txtguildWar": {"ref": "ActPush/War/Text"},
      "plBreakThrough": {"ref": "ActPush/Break"}, "txtBreakThrough": {"ref": "ActPush/Break/Text"},
      "plWorldBoss": {"ref": "ActPush/Boss"}, "txtWorldBoss": {"ref": "ActPush/Boss/Text"}}}],
     "children": [{"name": "War", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]},
       {"name": "Break", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]},
       {"name": "Boss", "active": false, "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]}]}]})";

// Joins one toggle object as JSON text. Name and method go in unescaped, so both must be plain
// words. Toggles that exclude one another share a non-zero group: the forms here use 71 to 74, a
// different number per radio group, while the stand-alone switches keep the default 0.
std::string Tg(const std::string& name, const std::string& method, int group = 0) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "widgets.Toggle", "fields": {"group": )" +
         std::to_string(group) + R"(, "onChangeTarget": {"ref": ""}, "onChangeMethod": ")" + method + R"("}}]})";
}

// The settings form: every control bound to its handler; three radio groups.
std::string SettingsForm() {
  // The refs in the first part are paths through the children in the second, such as JS/Drag for
  // the Drag toggle below JS, so a rename has to be made in both. Code starts inactive because a
  // test checks that the gift-code button switches it on.
  return R"({"name": "UISystem", "components": [{"type": "UISystem", "fields": {
      "cbAudio": {"ref": "Audio"}, "cbMusic": {"ref": "Music"}, "tggJS": {"ref": "JS"},
      "cbDragJS": {"ref": "JS/Drag"}, "cbMoveJS": {"ref": "JS/Move"}, "cbFixJS": {"ref": "JS/Fix"},
      "tggDispNum": {"ref": "Disp"}, "tgDisp1": {"ref": "Disp/D1"}, "tgDisp2": {"ref": "Disp/D2"},
      "tgDisp3": {"ref": "Disp/D3"}, "cbPushNotify": {"ref": "Push"}, "tgPowerSave": {"ref": "PowerSave"},
      "goGiftCode": {"ref": "GiftCode"}, "btnShare": {"ref": "Share"}, "ActivityCode": {"ref": "Code"},
      "tggBattleBtnM": {"ref": "Btn"}, "tgBattleBtn1": {"ref": "Btn/B1"}, "tgBattleBtn2": {"ref": "Btn/B2"}}}],
    "children": [)" +
         Tg("Audio", "OnSwitchAudio") + "," + Tg("Music", "OnSwitchMusic") + "," + Tg("Push", "OnSwitchPuchNotify") +
         "," + Tg("PowerSave", "OnSwitchPowerSave") + R"(,
      {"name": "JS", "components": [{"type": "UIToggleGroup"}], "children": [)" +
         Tg("Drag", "OnToggleJS", 71) + "," + Tg("Move", "OnToggleJS", 71) + "," + Tg("Fix", "OnToggleJS", 71) + R"(]},
      {"name": "Disp", "components": [{"type": "UIToggleGroup"}], "children": [)" +
         Tg("D1", "OnSwitchDispNum", 72) + "," + Tg("D2", "OnSwitchDispNum", 72) + "," +
         Tg("D3", "OnSwitchDispNum", 72) + R"(]},
      {"name": "Btn", "components": [{"type": "UIToggleGroup"}], "children": [)" +
         Tg("B1", "OnSwitchBattleBtnModel", 73) + "," + Tg("B2", "OnSwitchBattleBtnModel", 73) + R"(]},
      {"name": "GiftCode"}, {"name": "Share", "components": [{"type": "widgets.Button"}]}, {"name": "Code", "active": false}]})";
}

// The names Panel and Text are also walked by the fixture's Marquee(), so they have to agree with
// it.
constexpr const char* kMarquee = R"({"name": "UISysBroadCast", "components": [{"type": "UISystemBroadcast",
    "fields": {"goPanel": {"ref": "Panel"}, "txtChat": {"ref": "Panel/Text"}}}],
  "children": [{"name": "Panel", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]}]})";

// Raw text cannot use the constants, so the scene numbers are repeated: 991000 is kTown, 991101 is
// kField, and the button named Hall carries 991102, which is kHigh and not kHall. 424242 gets no
// scene row from SetUp. Town's marker starts off and Hall's starts on, so a map that left its
// markers untouched would fail the test.
constexpr const char* kWorldMap = R"({"name": "UIWorldMap", "components": [{"type": "UIWorldMap"}], "children": [
    {"name": "Town", "components": [{"type": "UIWorldMapBtn", "fields": {"nSceneIdx": 991000,
      "goEffCur": {"ref": "Town/Here"}, "goEvent": {"ref": ""}}}], "children": [{"name": "Here", "active": false}]},
    {"name": "Hall", "components": [{"type": "UIWorldMapBtn", "fields": {"nSceneIdx": 991102,
      "goEffCur": {"ref": "Hall/Here"}, "goEvent": {"ref": ""}}}], "children": [{"name": "Here"}]},
    {"name": "Field", "components": [{"type": "UIWorldMapBtn", "fields": {"nSceneIdx": 991101,
      "goEffCur": {"ref": "Field/Here"}, "goEvent": {"ref": ""}}}], "children": [{"name": "Here"}]},
    {"name": "Nowhere", "components": [{"type": "UIWorldMapBtn", "fields": {"nSceneIdx": 424242,
      "goEvent": {"ref": ""}}}]}]})";

// Holds the data and helpers the tests share. Much of what they touch is static and outlives one
// test: settings flags, broadcast lists, configuration tables, the server clock. SetUp therefore
// saves or clears it, and TearDown puts it back before the base class takes the client down.
class HubSettingsTest : public ClientTest {
 protected:
  void SetUp() override {
    // The base runs first because the lines below use the engine and the helper object, which this
    // class does not create.
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    // Replaces the texts by their own numbers so that a test can tell which one was shown. 759 to
    // 761 also get a placeholder: 759 becomes "T759 {0}", which reads "T759 Ann" for a broadcast
    // about Ann.
    for (int n : {758, 759, 760, 761, 830, 831, 1120, 1300, 735, 736, 737})
      GameLang::SetText(n, "T" + std::to_string(n) + (n >= 759 && n <= 761 ? " {0}" : ""));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kSettingsHub}});
    h.WriteTemplateBundle("UISystem", {{"UISystem", SettingsForm()}});
    eng->resources().RegisterTemplate("Prefab/GUI/UISysBroadCast", engine::Template::FromJson(kMarquee, nullptr));
    eng->resources().RegisterTemplate("Prefab/GUI/Forms/UIWorldMap", engine::Template::FromJson(kWorldMap, nullptr));
    // The rows are added to a copy, and the shared pointer is switched only once the copy is
    // complete, so a holder of the earlier table does not see it change. The earlier pointer must
    // be set, as it is dereferenced here.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    // The second number is the role level a scene demands. The default role of level 20 lies
    // between kField's 10 and kHigh's 30, so the first is open to it and the second is refused.
    // kHall gets no row here.
    for (auto [idx, lv] : {std::pair{kTown, 1}, {kHigh, 30}, {kField, 10}}) {
      auto* row = table->add_item();
      row->set_idx(idx);
      row->set_type(0);
      row->set_cate(93);
      row->set_rolelv_limit(lv);
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    // Both lists are static. A broadcast left by an earlier test would play before the ones a test
    // sends and upset its expectations.
    UISystemBroadcast::_broadCastList.clear();
    ChatMgr::broadCastList.clear();
    // Saved before the flags are cleared below, in the order scene, other, sub-node, which
    // TearDown relies on when it writes them back by index.
    savedPowerSave = {ClientSettings::bCheckIgnoreSceneEffect, ClientSettings::bCheckIgnoreOtherEffect,
                      ClientSettings::bCheckIgnoreSubNodeEffect};
    ClientSettings::bCheckIgnoreSceneEffect = ClientSettings::bCheckIgnoreOtherEffect = false;
    ClientSettings::bCheckIgnoreSubNodeEffect = false;
    // Some tests set the zone to 8 to fix the activity times, so the earlier value is kept for
    // TearDown.
    savedTimeZone = ClientSettings::nTimeZone;
  }
  // Restores the static state while the client still exists; the base class runs last, in the
  // reverse of SetUp's order.
  void TearDown() override {
    ClientSettings::bCheckIgnoreSceneEffect = savedPowerSave[0];
    ClientSettings::bCheckIgnoreOtherEffect = savedPowerSave[1];
    ClientSettings::bCheckIgnoreSubNodeEffect = savedPowerSave[2];
    ClientSettings::nTimeZone = savedTimeZone;
    UISystemBroadcast::_broadCastList.clear();
    // The tables the tests put in are dropped, not exchanged for earlier ones, so a test that
    // needs a timer, constant or message has to supply it itself.
    SysTimerConf::Instance().mSysTimer.reset();
    CounterConf::Instance().mCounterBase.reset();
    LocalMessageConf::Instance().mConf.reset();
    // The manager can be gone by now, for instance after the test that returns to role selection,
    // hence the check.
    if (GuildManager* gm = GuildManager::Cur()) gm->mCurGuild.reset();
    GameTime::SyncTime(0);
    ClientTest::TearDown();
  }

  UILobby* EnterTown(int32_t level = 20) { return EnterHubTown(kTown, level); }
  // Opens the form the way the hub's own button handler does and gives it two frames to appear.
  // Returns null when no form came up, which callers assert on before using it. A later call can
  // return the same object, since closing hides the form without destroying it.
  UISystem* OpenSettings(UILobby* hub) {
    hub->InvokeUISys();
    Frames(2);
    auto forms = eng->FindObjectsOfType<UISystem>();
    return forms.empty() ? nullptr : forms.front();
  }
  // Ten frames let the closing run its course, so that the status reads hide afterwards and the
  // next opening is a full new show.
  void CloseSettings(UISystem* f) {
    f->OnClose();
    Frames(10);
  }
  // The path must name an object below the form, such as "GiftCode", because the result of Find is
  // used without a check.
  engine::GameObject* Child(UISystem* f, const char* path) { return f->gameObject()->transform()->Find(path)->gameObject(); }
  // An unbound handle reads as off, so only a true result shows that the toggle was bound as well.
  static bool On(const engine::Handle<widgets::Toggle>& t) { return t && t->value(); }
  // Counts exact matches among the notices collected since the last ClearNotices; the comparison
  // adds 1 for a match and 0 otherwise.
  int Count(const std::string& text) {
    int n = 0;
    for (const auto& m : Notices()) n += m.sMsg == text;
    return n;
  }
  // Gives one answer, "<hidden>", for a missing marquee, a missing panel and a panel that is
  // inactive itself or through a parent. A visible panel without text gives an empty string
  // instead, so the two cases stay distinct.
  std::string Marquee() {
    engine::GameObject* root = eng->Find("UISysBroadCast");
    engine::Transform* t = root ? root->transform()->Find("Panel") : nullptr;
    engine::GameObject* panel = t ? t->gameObject() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return "<hidden>";
    return panel->transform()->Find("Text")->gameObject()->GetComponent<widgets::Label>()->text();
  }
  // Packs the records into one reply, in the order given, so they reach the client together. It
  // ends with Sync, so callers can look at the queue straight away; Popup does not, and its
  // callers pump frames or call Sync themselves.
  void Events(std::vector<Def::Event> evts) {
    Msg::GetEvents::Res res;
    for (auto& e : evts) *res.add_evt() = e;
    Send("Msg.GetEvents.Res", res);
    Sync();
  }
  // Builds one event record. The role is filled in only for a non-empty name, and the id is
  // dropped without one; that is how the tests make a broadcast about nobody. Records of one test
  // take different stamps, because the stamp also becomes the first role's number.
  static Def::Event Evt(int32_t kind, int32_t a, const std::string& who = "", int64_t id = 0, int32_t stamp = 1) {
    Def::Event e;
    e.set_event(kind);
    e.set_arg_a(a);
    e.set_stamp(stamp);
    e.set_role_a(stamp);  // one stored event per record
    if (!who.empty()) {
      e.mutable_role_tip_a()->set_name(who);
      e.mutable_role_tip_a()->set_id(id);
    }
    return e;
  }
  // Sends a chat line on the system pop-up channel, the one the marquee takes its chat texts from;
  // a line on the world channel is not broadcast.
  void Popup(const std::string& text) {
    Msg::Chat::Res c;
    c.mutable_src_role()->set_id(1);
    c.mutable_src_role()->set_name("System");
    c.set_channel(Def::CHAT_CHANNEL_SYSTEMPOPUP);
    c.set_content(text);
    Send("Msg.Chat.Res", c);
  }

  // Order: scene effects, other effects, sub-node effects.
  std::array<bool, 3> savedPowerSave{};
  int32_t savedTimeZone = 0;
  // An activity that starts on Mondays at 20:00 (time zone 8) and lasts `minutes` by its
  // constant; the timer row's own life is `life`.
  static void MondayActivity(int32_t timer, int32_t life, int32_t constant, int32_t minutes) {
    // The start below is given as an hour of the day, so the zone is fixed to keep the result
    // independent of the machine's setting.
    ClientSettings::nTimeZone = 8;
    auto timers = std::make_shared<Config::SysTimer>();
    auto* r = timers->add_item();
    r->set_idx(timer);
    r->set_wday(1);
    r->set_hour(20);
    r->set_life(life);
    SysTimerConf::Instance().SetSysTimerConf(timers);
    // The length goes into a constant of its own, apart from the timer row's life, so a test can
    // give the two different values and see which one ends the activity.
    auto counters = std::make_shared<Config::CounterBase>();
    auto* len = counters->add_item();
    len->set_idx(constant);
    len->set_val(minutes);
    CounterConf::Instance().mCounterBase = counters;
  }
  // The server clock at that Monday's h:m:s in time zone 8.
  static void MondayAt(int h, int m, int sec) {
    // 28 December 2026 is a Monday. GetDateTime's seconds are taken as zone 0, so eight hours are
    // subtracted: 20:00 in zone 8 becomes 12:00 in zone 0. The cast is in range, as 32-bit seconds
    // last until 2038.
    GameTime::SyncTime(static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, h, m, sec).nSeconds - 8 * 3600));
  }
};

// ---------------------------------------------------------------- settings form

TEST_F(HubSettingsTest, AFreshDeviceShowsTheDefaultsAndTheJoystickModeItRuns) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UISystem* f = OpenSettings(hub);
  ASSERT_NE(f, nullptr);
  // The hub has to know the form as its modal one; being on screen is not enough.
  EXPECT_EQ(hub->GetActiveModalForm(), f);
  EXPECT_TRUE(On(f->cbAudio));
  EXPECT_TRUE(On(f->cbMusic));
  EXPECT_TRUE(On(f->cbPushNotify));
  // The third display choice is the default, unlike the other groups, which start on their first.
  EXPECT_TRUE(On(f->tgDisp3));
  EXPECT_FALSE(On(f->tgDisp1) || On(f->tgDisp2));
  EXPECT_TRUE(On(f->tgBattleBtn1));
  EXPECT_FALSE(On(f->tgBattleBtn2));
  EXPECT_FALSE(On(f->tgPowerSave));
  // The form shows the mode the town's joystick runs.
  Joystick5* js = SceneInput::Instance().mCurJoystick;
  ASSERT_NE(js, nullptr);
  EXPECT_EQ(js->eMode, Joystick5::Mode::drag);
  EXPECT_TRUE(On(f->cbDragJS));
  EXPECT_FALSE(On(f->cbMoveJS) || On(f->cbFixJS));
  // The group keeps its own idea of the selection, so it is compared with the toggles' state
  // checked above.
  EXPECT_EQ(f->tggJS->GetSelection(), f->cbDragJS.Get());
  // Showing stores nothing: no change event ran.
  for (const char* key : {"FixJoystick", "LobbyModelNum", "BattleBtnModel", "PushNotify", "PowerSave"})
    EXPECT_FALSE(eng->prefs().HasKey(key)) << key;
  // The template leaves Share active, so it is the form that hides it here; the gift-code entry
  // stays.
  EXPECT_FALSE(f->btnShare->gameObject()->activeSelf());
  EXPECT_TRUE(Child(f, "GiftCode")->activeSelf());
  // The figures follow the toggles: joystick 0 is drag, players 3 the third display choice,
  // buttons 1 the first layout.
  EXPECT_TRUE(Logged("hud: settings audio 1 music 1 joystick 0 players 3 buttons 1 push 1 power-save 0"));
}

TEST_F(HubSettingsTest, ChoicesAreStoredInTheDeviceFileAndReadBackByTheNextShow) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UISystem* f = OpenSettings(hub);
  ASSERT_NE(f, nullptr);
  // Off and on again, and each group away from its first choice and to the kept one.
  widgets::Click(f->cbAudio->gameObject());
  widgets::Click(f->cbMusic->gameObject());
  // Sound is checked where it takes effect and music in the preferences, so between them the two
  // clicks cover both results of a switch.
  EXPECT_FALSE(GameAudio::Instance().bSoundEffOn);
  EXPECT_EQ(eng->prefs().GetInt("Music", -1), 0);
  widgets::Click(f->cbAudio->gameObject());
  widgets::Click(f->cbMusic->gameObject());
  // Move stands for the mode fix_ui and is stored as 1, the value expected from the file below.
  widgets::Click(f->cbMoveJS->gameObject());
  EXPECT_EQ(SceneInput::Instance().mCurJoystick->eMode, Joystick5::Mode::fix_ui);  // at once
  widgets::Click(f->tgDisp1->gameObject());
  // The cast gives null for any other kind of scene, so it is asserted before the limit is read.
  auto* scene = dynamic_cast<LobbyScene*>(Lobby::Cur()->GetScene());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->MaxNonNPCPlayerNum(), 10);  // the town's limit follows at once
  widgets::Click(f->tgDisp3->gameObject());
  EXPECT_EQ(scene->MaxNonNPCPlayerNum(), 999);
  // B1 is on by default without a stored key. Going through B2 first makes the return to B1 a real
  // change, which then stores 1.
  widgets::Click(f->tgBattleBtn2->gameObject());
  widgets::Click(f->tgBattleBtn1->gameObject());
  widgets::Click(f->cbPushNotify->gameObject());
  widgets::Click(f->cbPushNotify->gameObject());
  Frames(1);  // the frame's end writes the file

  // A second Preferences object on the same file reads what was written to the device, not the
  // values the running engine holds in memory.
  engine::Preferences next(eng->prefs().File());
  const std::vector<std::pair<const char*, int>> stored = {{"Audio", 1},         {"Music", 1},
                                                           {"FixJoystick", 1},   {"LobbyModelNum", 3},
                                                           {"BattleBtnModel", 1}, {"PushNotify", 1}};
  // The default of -1 is none of the stored values, so a missing key cannot pass for a choice.
  for (const auto& [key, v] : stored) EXPECT_EQ(next.GetInt(key, -1), v) << key;

  CloseSettings(f);
  EXPECT_EQ(f->eStatus(), UIForm::hide);
  // Disturb what the controls show, as a next start would find them.
  widgets::Toggle::SetSilently({f->cbDragJS.Get(), f->cbMoveJS.Get(), f->cbFixJS.Get()}, f->cbFixJS.Get());
  // The push switch and the joystick toggles are changed without their handlers, so the file keeps
  // 1 for both. Had the handlers run, the next show would read the disturbed values back and prove
  // nothing.
  f->cbPushNotify->Set(false, false);
  // The second opening shows the same form object again, so what it displays must come from a new
  // reading of the preferences.
  ASSERT_EQ(OpenSettings(hub), f);
  EXPECT_TRUE(On(f->cbAudio) && On(f->cbMusic) && On(f->cbMoveJS) && On(f->tgDisp3) && On(f->tgBattleBtn1) &&
              On(f->cbPushNotify));
  EXPECT_FALSE(On(f->cbFixJS) || On(f->cbDragJS));
  EXPECT_TRUE(Logged("hud: settings audio 1 music 1 joystick 1 players 3 buttons 1 push 1 power-save 0"));
}

TEST_F(HubSettingsTest, StoredValuesOutOfRangeSelectTheFallbackChoice) {
  struct Case {
    const char* what;
    // Written straight to the preferences as FixJoystick, LobbyModelNum and BattleBtnModel, past
    // the form's handlers.
    int fix, disp, btn;
    const char* js;    // the joystick toggle shown
    const char* shown;  // the display toggle shown
    const char* button;  // the battle layout toggle shown: a value of neither selects nothing
  };
  // The order of the rows matters, as all three use the same form. Row one selects B2 with a valid
  // 2; the 5 and 0 of the later rows match no layout, so B2 remains. The joystick falls to the
  // nearer end, 7 to Fix and -3 to Drag, while display values 0 and 9 both give D1.
  const std::vector<Case> cases = {
      {"fixed position", 2, 2, 2, "Fix", "D2", "B2"},
      {"beyond the modes", 7, 0, 5, "Fix", "D1", "B2"},  // the earlier choice stays
      {"below the modes", -3, 9, 0, "Drag", "D1", "B2"},
  };
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng->prefs().SetInt("FixJoystick", c.fix);
    eng->prefs().SetInt("LobbyModelNum", c.disp);
    eng->prefs().SetInt("BattleBtnModel", c.btn);
    UISystem* f = OpenSettings(hub);
    ASSERT_NE(f, nullptr);
    // The toggles are compared by object name, so the names in the rows must be those SettingsForm
    // gives them.
    EXPECT_EQ(f->tggJS->GetSelection()->gameObject()->name(), c.js);
    EXPECT_TRUE(f->tggJS->GetSelection()->value());
    EXPECT_EQ(f->tggDispNum->GetSelection()->gameObject()->name(), c.shown);
    EXPECT_EQ(f->tggBattleBtnM->GetSelection()->gameObject()->name(), c.button);
    EXPECT_TRUE(f->tggBattleBtnM->GetSelection()->value());
    // The joystick a fight or the town starts reads the same stored value the same way.
    const Joystick5::Mode m = Joystick5::StoredMode(eng->prefs());
    // A mode that is neither drag nor fix_ui counts as Fix. The std::string makes this a
    // comparison of texts; two plain literals would be compared by address.
    EXPECT_EQ(m == Joystick5::Mode::drag ? "Drag" : m == Joystick5::Mode::fix_ui ? "Move" : "Fix", std::string(c.js));
    // The form reads the preferences when it is shown, so it has to be closed before the next
    // row's values can count.
    CloseSettings(f);
  }
}

TEST_F(HubSettingsTest, PowerSavingSwitchedOnTwiceShowsItsNoticeOnce) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UISystem* f = OpenSettings(hub);
  ASSERT_NE(f, nullptr);
  // Entering the town may have left notices, and the count below has to start from none.
  ClearNotices();
  widgets::Click(f->tgPowerSave->gameObject());
  EXPECT_TRUE(ClientSettings::bCheckIgnoreSceneEffect);
  EXPECT_TRUE(ClientSettings::bCheckIgnoreOtherEffect);
  EXPECT_FALSE(ClientSettings::bCheckIgnoreSubNodeEffect);  // only at the next start
  EXPECT_EQ(eng->prefs().GetInt("PowerSave", -1), 1);
  // A second switch finds the flag already set.
  f->OnSwitchPowerSave();
  // The direct call leaves the toggle on, where a second click would have switched it off. The
  // handler thus runs twice with the same state, and the count must stay at 1.
  Frames(2);
  EXPECT_EQ(Count("T758"), 1);
  for (const auto& n : Notices()) {
    if (n.sMsg == "T758") {
      EXPECT_EQ(n.cl, ClientSettings::clErrorMsg);
    }
  }
  // Off: stored, no notice.
  widgets::Click(f->tgPowerSave->gameObject());
  Frames(2);
  EXPECT_FALSE(ClientSettings::bCheckIgnoreSceneEffect);
  EXPECT_EQ(eng->prefs().GetInt("PowerSave", -1), 0);
  // Still the one notice from the first switch; switching off adds none.
  EXPECT_EQ(Count("T758"), 1);
}

TEST_F(HubSettingsTest, TheButtonsReachTheSdkTheGiftCodeAndTheBugReport) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UISystem* f = OpenSettings(hub);
  ASSERT_NE(f, nullptr);
  PlatformInterface::InitPlatformObject();  // made once per process; this engine is a new one
  // Emptied so that the last call recorded can only come from the help button.
  android::Activity::Current().ClearCalls();
  // The form's template has no buttons for these handlers, so they are called by name on the
  // form's object.
  widgets::SendMessage(f->gameObject(), "OnHelp");
  const auto& calls = android::Activity::Current().Calls();
  // Must stop the test when it fails, because back() on an empty list is undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().name, "ShowUserCenter");
  widgets::SendMessage(f->gameObject(), "OnActivityCode");
  // The template starts this panel inactive, so the handler must have switched it on.
  EXPECT_TRUE(Child(f, "Code")->activeSelf());
  widgets::SendMessage(f->gameObject(), "OnReportBug");
  Frames(10);
  EXPECT_EQ(f->eStatus(), UIForm::hide);
}

TEST_F(HubSettingsTest, ReturnToRoleSelectionLeavesTheTownThroughTheClient) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UISystem* f = OpenSettings(hub);
  ASSERT_NE(f, nullptr);
  widgets::SendMessage(f->gameObject(), "OnReturnToRoleSelect");
  EXPECT_TRUE(Logged("ReturnToRoleSelect"));
  // Changing scenes takes an unknown number of frames, so the test pumps until the login scene is
  // active. Only then is the town expected to be gone.
  EXPECT_TRUE(PumpUntil([&] { return eng->scenes().GetActiveScene().name == "Login"; }));
  EXPECT_EQ(Lobby::Cur(), nullptr);
}

// ---------------------------------------------------------------- marquee

TEST_F(HubSettingsTest, TwoPopupChatLinesPlayOneAfterTheOtherForTheirTimeEach) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  ASSERT_NE(eng->Find("UISysBroadCast"), nullptr);
  EXPECT_EQ(Marquee(), "<hidden>");
  // Sent before the two pop-ups, so a marquee that took world chat would show this line first and
  // fail the first comparison.
  Msg::Chat::Res world;
  world.mutable_src_role()->set_id(2);
  world.set_channel(Def::CHAT_CHANNEL_WORLD);
  world.set_content("not a broadcast");
  Send("Msg.Chat.Res", world);
  Popup("the gates open at noon");
  Popup("double drops tonight");
  ASSERT_TRUE(PumpUntil([&] { return Marquee() != "<hidden>"; }));
  EXPECT_EQ(Marquee(), "the gates open at noon");
  // A text's turn ends somewhere between 13.2 and 13.8 seconds: after 66 frames of 0.2 s the first
  // still stands, and three frames later the second has replaced it.
  Frames(66, 0.2f);  // 13.2 s
  EXPECT_EQ(Marquee(), "the gates open at noon");
  Frames(3, 0.2f);
  EXPECT_EQ(Marquee(), "double drops tonight");
  // 70 frames of 0.2 s make 14 s, longer than one turn, so the second text must have run out as
  // well.
  Frames(70, 0.2f);
  EXPECT_EQ(Marquee(), "<hidden>");
  EXPECT_TRUE(UISystemBroadcast::_broadCastList.empty());
  EXPECT_LT(LineOf("notice: marquee the gates open at noon"), LineOf("notice: marquee double drops tonight"));
  EXPECT_FALSE(Logged("notice: marquee not a broadcast"));
}

TEST_F(HubSettingsTest, EventBroadcastsShowTheirTextsAndAMinorDominationWinNothing) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  // The pop-up events name their text by index. Only 42 is in this table, so the row that asks for
  // 43 finds no message.
  auto msgs = std::make_shared<Config::LocaleMessage>();
  auto* m = msgs->add_item();
  m->set_idx(42);
  m->set_msg("{0} found a relic");
  LocalMessageConf::Instance().mConf = msgs;
  struct Case {
    const char* what;
    Def::Event evt;
    const char* shown;  // "" for nothing
  };
  // For event 207001 the number of wins picks the text: 6 gives 759, 9 gives 760 and 3 gives
  // nothing. Without a role the placeholder stays in the text as written, since there is no name
  // to put in.
  const std::vector<Case> cases = {
      {"a sixth win", Evt(207001, 6, "Ann", 5, 1), "T759 Ann"},
      {"a ninth win", Evt(207001, 9, "Bo", 6, 2), "T760 Bo"},
      {"a third win", Evt(207001, 3, "Cy", 7, 3), ""},
      {"first blood", Evt(207004, 0, "Di", 8, 4), "T761 Di"},
      {"the guild dungeon", Evt(102546, 0, "", 0, 5), "T1120"},
      {"a GM pop-up with a role", Evt(900003, 42, "Ed", 9, 6), "Ed found a relic"},
      {"a GM pop-up without a role", Evt(900003, 42, "", 0, 7), "{0} found a relic"},
      {"a GM pop-up without its message", Evt(900003, 43, "Fa", 10, 8), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Events({c.evt});
    Frames(1);
    EXPECT_EQ(Marquee(), c.shown[0] ? std::string(c.shown) : "<hidden>");
    // 14 seconds outlast one text, so the next row starts with an empty queue and a hidden
    // marquee.
    Frames(70, 0.2f);
    EXPECT_TRUE(UISystemBroadcast::_broadCastList.empty());
  }
  // A record with no text gives way to the next one at once.
  Events({Evt(207001, 2, "Gus", 11, 9), Evt(207004, 0, "Hal", 12, 10)});
  Frames(3);
  EXPECT_EQ(Marquee(), "T761 Hal");
  // A win term is never queued.
  Frames(70, 0.2f);
  Events({Evt(207002, 9, "Ivy", 13, 11)});
  EXPECT_TRUE(UISystemBroadcast::_broadCastList.empty());
  // The log line shows that the event did arrive, so the empty queue comes from the client's
  // choice and not from a lost message.
  EXPECT_TRUE(Logged("-----Def.Event++9207002"));
}

TEST_F(HubSettingsTest, ASystemPopupInTheTownJoinsTheChatsBroadcastList) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  auto msgs = std::make_shared<Config::LocaleMessage>();
  auto* m = msgs->add_item();
  m->set_idx(7);
  m->set_msg("{0} reached the summit");
  LocalMessageConf::Instance().mConf = msgs;
  // The 7 picks the message and 999 is not the main role's id. In a town the text is shown all the
  // same, unlike in the next test.
  Events({Evt(601101, 7, "Stranger", 999, 1)});
  Frames(1);
  EXPECT_EQ(Marquee(), "Stranger reached the summit");
  ASSERT_EQ(ChatMgr::broadCastList.size(), 1u);
  EXPECT_EQ(ChatMgr::broadCastList[0].role_tip_a().name(), "Stranger");
}

TEST_F(HubSettingsTest, AwayFromTheTownsOnlyTheMainRolesOwnSystemPopupsShow) {
  LoginAsHero();
  auto msgs = std::make_shared<Config::LocaleMessage>();
  auto* m = msgs->add_item();
  m->set_idx(7);
  m->set_msg("{0} reached the summit");
  LocalMessageConf::Instance().mConf = msgs;
  // No town was entered, so the marquee has to be made by hand before the events arrive.
  Battle_Arena::fnMakeSureBroadcastUI();  // as a fight's screen does
  Frames(1);
  ASSERT_EQ(Lobby::Cur(), nullptr);
  // The stranger's record comes first, so if it were let through it would be on the marquee when
  // Hero's text is expected.
  Events({Evt(601101, 7, "Stranger", 999, 1), Evt(601101, 7, "Hero", kHero, 2)});
  Frames(3);
  EXPECT_EQ(Marquee(), "Hero reached the summit");
  ASSERT_EQ(ChatMgr::broadCastList.size(), 1u);
  EXPECT_EQ(ChatMgr::broadCastList[0].role_tip_a().id(), kHero);
  EXPECT_FALSE(Logged("notice: marquee Stranger"));
}

TEST_F(HubSettingsTest, FaultyBroadcastTextsFromDataShowAsWrittenAndNeverStopTheQueue) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  struct Case {
    const char* pattern;
    const char* shown;
  };
  // Anything that is not a placeholder with an argument stays as it is. In "}{0}{" only the middle
  // part is replaced, which gives "}Ann{"; the twenty-digit index is too large even for 64 bits
  // and is left as text.
  const std::vector<Case> cases = {
      {"{0} and {1} won", "Ann and {1} won"},  // an argument the text does not get
      {"{", "{"},
      {"}{0}{", "}Ann{"},
      {"{0:D2} rules", "Ann rules"},  // a number format on a name
      {"{x} {99999999999999999999}", "{x} {99999999999999999999}"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    GameLang::SetText(761, c.pattern);
    // TextOf is called directly, so these rows neither queue anything nor wait for the marquee.
    EXPECT_EQ(UISystemBroadcast::TextOf(Evt(207004, 0, "Ann")), c.shown);
  }
  // Mutated patterns and records under a fixed seed: every one is taken from the queue, none
  // throws, and the marquee keeps playing what follows.
  std::mt19937 rng(3507);
  const std::vector<std::string> patterns = {"{0} wins the field", "{0:D2}:{1:D2}", "{{0}} {0}", "T760 {0}"};
  for (int i = 0; i < 300; ++i) {
    // i % 3 walks through the texts 759 to 761 and i % 4 through the patterns, so texts and
    // patterns meet in changing pairs.
    GameLang::SetText(759 + i % 3, testsupport::Mutate(patterns[i % patterns.size()], rng));
    // Odd rounds make a win record with 6, 7 or 8 wins and even rounds a first-blood record. Round
    // 5, for example, is 207001 with 6 + 2 = 8 wins.
    Def::Event e = Evt(i % 2 ? 207001 : 207004, 6 + i % 3, testsupport::Mutate("Ann", rng));
    // The bytes of the finished record are changed too, so event numbers and fields outside the
    // usual ones can come up.
    std::string body = testsupport::Mutate(e.SerializeAsString(), rng);
    Def::Event parsed;
    // Bytes that no longer parse do not make a record, so there is nothing to queue and the round
    // ends.
    if (!parsed.ParseFromString(body)) continue;
    EXPECT_NO_THROW(UISystemBroadcast::TextOf(parsed));
    UISystemBroadcast::_broadCastList.emplace_back(parsed);
  }
  // An entry that holds neither an event nor a chat line; the queue has to get past it too.
  UISystemBroadcast::_broadCastList.emplace_back(std::monostate{});
  Popup("still playing");
  Sync();
  // The pop-up was queued last, so its text can appear only after the entries before it were
  // played or skipped.
  EXPECT_TRUE(PumpUntil([&] { return Marquee() == "still playing"; }, 0.5f));
}

TEST_F(HubSettingsTest, TheFightsMakeTheirMarqueeOnceUnderTheAnchor) {
  // The hook is assigned elsewhere, so it is checked before the calls below use it.
  ASSERT_TRUE(Battle_Arena::fnMakeSureBroadcastUI);
  ASSERT_NE(eng->Find("Anchor_Center_Up"), nullptr);
  Battle_Arena::fnMakeSureBroadcastUI();
  // The second call has to find the marquee the first one made; the count below allows only one.
  Battle_Arena::fnMakeSureBroadcastUI();
  Frames(1);
  EXPECT_EQ(eng->FindObjectsOfType<UISystemBroadcast>().size(), 1u);
  EXPECT_EQ(UISystemBroadcast::goUI->transform()->parent()->gameObject()->name(), "Anchor_Center_Up");
  EXPECT_EQ(UISystemBroadcast::Instance.Get(), eng->FindObjectsOfType<UISystemBroadcast>().front());
  // With the object destroyed, the two static handles must read as empty and not go on pointing at
  // it.
  eng->Destroy(UISystemBroadcast::goUI.Get());
  Frames(1);
  EXPECT_FALSE(UISystemBroadcast::goUI);
  EXPECT_FALSE(UISystemBroadcast::Instance);
}

// ---------------------------------------------------------------- world map

TEST_F(HubSettingsTest, TheWorldMapRefusesATownAboveTheLevelAndTravelsToAnother) {
  // Level 20 is above Field's limit of 10 and below the 30 of the button named Hall.
  UILobby* hub = EnterTown(20);
  ASSERT_NE(hub, nullptr);
  hub->InvokeWorldMap();
  Frames(2);
  engine::GameObject* map = eng->Find("UIWorldMap");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->transform()->Find("Town/Here")->gameObject()->activeSelf());  // here
  EXPECT_FALSE(map->transform()->Find("Hall/Here")->gameObject()->activeSelf());
  // Takes what was sent while the town was entered, so that the next Sync returns only what the
  // clicks caused.
  Sync();
  ClearNotices();
  ResetWait();
  widgets::Click(map->transform()->Find("Hall")->gameObject());  // level 30
  widgets::Click(map->transform()->Find("Nowhere")->gameObject());  // no scene row
  auto frames = Sync();
  EXPECT_TRUE(RequestsOf<Msg::ChangeScene::Req>(frames, "Msg.ChangeScene.Req").empty());
  // One refusal for two clicks: the button without a scene row stays silent and must not report a
  // level it cannot know.
  ASSERT_EQ(Count("T830"), 1);
  EXPECT_EQ(Notices().back().cl, ClientSettings::clErrorMsg);
  // A refused click must not leave the player behind a waiting screen, as no answer would come to
  // end it.
  EXPECT_FALSE(WaitShown());

  widgets::Click(map->transform()->Find("Field")->gameObject());  // level 10
  frames = Sync();
  auto reqs = RequestsOf<Msg::ChangeScene::Req>(frames, "Msg.ChangeScene.Req");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].scene_id(), kField);
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "T831");
}

// ---------------------------------------------------------------- activity advertisements

TEST_F(HubSettingsTest, TheGuildWarAdvertisementCountsDownInHoursMinutesAndSeconds) {
  // 7509 is 2 × 3600 + 5 × 60 + 9, so "02:05:09". A full day reads "24:00:00", as the hours do not
  // wrap to zero.
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {7509, "02:05:09"}, {59, "00:00:59"}, {86400, "24:00:00"}, {3600, "01:00:00"}};
  for (const auto& [c, text] : cases) EXPECT_EQ(UIBattleActPush::HourMinSec(c), text) << c;
  // 899 is 14 × 60 + 59, the first value the quarter-hour count-down shows in a later test.
  EXPECT_EQ(UIBattleActPush::MinSec(899), "14:59");

  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UIBattleActPush* push = eng->FindObjectsOfType<UIBattleActPush>().front();
  engine::GameObject* war = push->goGuildWar.Get();
  ASSERT_NE(war, nullptr);
  EXPECT_FALSE(war->activeSelf());  // no guild
  ClientSettings::nTimeZone = 8;
  auto timers = std::make_shared<Config::SysTimer>();
  auto* r = timers->add_item();
  r->set_idx(SysTimerConf::kGuildWarStart);
  r->set_wday(-1);
  r->set_hour(20);
  r->set_min(0);
  SysTimerConf::Instance().SetSysTimerConf(timers);
  // 17:54:51 in zone 8: the war starts 2 h 5 min 9 s later.
  GameTime::SyncTime(static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, 17, 54, 51).nSeconds - 8 * 3600));
  Def::Guild g;
  g.set_id(77);
  g.set_sid(3);
  ASSERT_NE(GuildManager::Cur(), nullptr);
  // The panel was hidden for want of a guild; with one set and the war's start in the timer table,
  // the refresh below shows it.
  GuildManager::Cur()->SetCurGuild(g);
  push->RefreshAll();
  EXPECT_TRUE(war->activeSelf());
  // The label is the text's five characters "T1300" followed by eight for the clock, hence the two
  // cuts.
  EXPECT_EQ(push->txtguildWar->text().substr(0, 5), "T1300");
  EXPECT_EQ(push->txtguildWar->text().substr(5, 8), "02:05:09");
  // From the town its button asks for the guild hall on the guild's line.
  Sync();
  widgets::SendMessage(push->gameObject(), "OnGotoGuildWar");
  auto reqs = RequestsOf<Msg::ChangeScene::Req>(Sync(), "Msg.ChangeScene.Req");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].scene_id(), kHall);
}

TEST_F(HubSettingsTest, TheBreakThroughAdvertisementCountsDownItsLastQuarterHourAndShowsWhileItRuns) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UIBattleActPush* push = eng->FindObjectsOfType<UIBattleActPush>().front();
  // The timer row's life is 0 here, so the ten minutes can only come from the constant.
  MondayActivity(SysTimerConf::kBreakThroughFirst, 0, Def::CONST_PVE_BOSS_RAID_DURATION, 10);
  struct Case {
    const char* what;
    int h, m, sec;
    const char* shown;  // "" for a hidden panel
  };
  // The count-down begins below 900 seconds: at 19:45:00 exactly 900 are left and the panel is
  // hidden, one second later it reads 14:59. The raid includes its start and excludes its end, so
  // 20:09:59 still runs and 20:10:00 is over.
  const std::vector<Case> cases = {
      {"15 minutes ahead", 19, 45, 0, ""},
      {"just under", 19, 45, 1, "T130014:59"},
      {"a second ahead", 19, 59, 59, "T130000:01"},
      {"running", 20, 5, 0, "T735"},
      {"a second before its end", 20, 9, 59, "T735"},
      {"over after its ten minutes", 20, 10, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MondayAt(c.h, c.m, c.sec);
    // Called directly, so the rows do not depend on when the panel's own timer next reads the
    // clock.
    push->RefreshAll();
    EXPECT_EQ(push->plBreakThrough->activeSelf(), c.shown[0] != 0);
    if (c.shown[0]) {
      EXPECT_EQ(push->txtBreakThrough->text(), c.shown);
    }
  }
}

// The advertisements are read again on the frame that makes a whole second since the last
// reading, not on the frame before.
TEST_F(HubSettingsTest, TheAdvertisementsAreReadAgainOnTheFrameASecondIsFull) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UIBattleActPush* push = eng->FindObjectsOfType<UIBattleActPush>().front();
  MondayActivity(SysTimerConf::kBreakThroughFirst, 0, Def::CONST_PVE_BOSS_RAID_DURATION, 10);
  // An hour before the start, well outside the quarter hour, so the panel is known to be hidden
  // when the wait begins.
  MondayAt(19, 0, 0);
  push->RefreshAll();
  ASSERT_FALSE(push->plBreakThrough->activeSelf());
  // Quarter-second frames until a reading shows the running raid: the timer starts from 0 there.
  MondayAt(20, 5, 0);
  // How far the timer has already run is unknown here. The loop stops on the frame that reads the
  // clock, which gives the rest of the test a known starting point; eight frames, two seconds, are
  // its limit.
  int frames = 0;
  while (!push->plBreakThrough->activeSelf() && frames < 8) {
    Frames(1, 0.25f);
    ++frames;
  }
  ASSERT_TRUE(push->plBreakThrough->activeSelf()) << "no reading within two seconds";
  MondayAt(20, 10, 0);  // over
  // A quarter is exact in binary, so four frames add up to exactly 1. Three give 0.75, and the
  // panel still shows the earlier reading although the raid is over.
  Frames(3, 0.25f);
  EXPECT_TRUE(push->plBreakThrough->activeSelf()) << "three quarters of a second";
  Frames(1, 0.25f);
  EXPECT_FALSE(push->plBreakThrough->activeSelf()) << "a whole second";
}

// The world boss runs for the minutes of its constant, not its timer row's life; the running
// panel needs the end time set, no last blow and the boss alive.
TEST_F(HubSettingsTest, TheWorldBossAdvertisementRunsForItsConstantsLength) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  UIBattleActPush* push = eng->FindObjectsOfType<UIBattleActPush>().front();
  ASSERT_NE(push->plWorldBoss.Get(), nullptr);
  // Life 30 and constant 10 differ on purpose: at 20:20 the row's life still runs, but the panel
  // must be hidden.
  MondayActivity(SysTimerConf::kWorldBossStart, 30, 520103, 10);
  // The same conversion as MondayAt, but it returns the time and leaves the server clock alone.
  auto at = [](int h, int m, int sec) {
    return static_cast<int32_t>(GameTime::GetDateTime(2026, 12, 28, h, m, sec).nSeconds - 8 * 3600);
  };
  auto variable = [](int32_t idx, int32_t val, int64_t val64) {
    Def::Variable v;
    v.set_idx(idx);
    v.set_val_i(val);
    v.set_val_i64(val64);
    ServerVariableMgr::Instance().AddUpdate(v);
  };
  // 20:30 is later than all the times tried below, so this value cannot be what hides the panel at
  // 20:10.
  variable(805002, at(20, 30, 0), 0);
  variable(805000, 1, 5000);
  struct Case {
    const char* what;
    int h, m, sec;
    const char* shown;  // "" for a hidden panel
  };
  // The two server variables stay the same for all rows, so only the clock decides. The first row
  // shows that they do not open the panel before the start.
  const std::vector<Case> cases = {
      {"a second ahead, while the status reads a running boss", 19, 59, 59, ""},
      {"running", 20, 5, 0, "T736"},
      {"a second before its ten minutes end", 20, 9, 59, "T736"},
      {"over after ten minutes", 20, 10, 0, ""},
      {"still inside the row's life", 20, 20, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MondayAt(c.h, c.m, c.sec);
    push->RefreshAll();
    EXPECT_EQ(push->plWorldBoss->activeSelf(), c.shown[0] != 0);
    if (c.shown[0]) {
      EXPECT_EQ(push->txtWorldBoss->text(), c.shown);
    }
  }
  // TearDown does not touch this map, so the two entries are removed here before they can reach
  // another test.
  ServerVariableMgr::Instance().mapVars.erase(805002);
  ServerVariableMgr::Instance().mapVars.erase(805000);
}

// ---------------------------------------------------------------- display settings

TEST_F(HubSettingsTest, TheDisplayChoiceOutsideAWorldBossFightStoresNothingAndCloses) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  // Built here because only this test uses the form; its toggles form a group of their own, 74.
  const std::string form = R"({"name": "UIExceptPlayer", "components": [{"type": "UIExceptPlayer", "fields": {
      "tgDisp1": {"ref": "D1"}, "tgDisp2": {"ref": "D2"}, "tgDisp3": {"ref": "D3"}}}],
    "children": [)" + Tg("D1", "OnSwitchDispNum", 74) + "," + Tg("D2", "OnSwitchDispNum", 74) + "," +
                           Tg("D3", "OnSwitchDispNum", 74) + "]}";
  h.WriteTemplateBundle("UIExceptPlayer", {{"UIExceptPlayer", form}});
  eng->prefs().SetInt("WorldBossModelNum", 2);
  // Placed under the hub's modal anchor, since ShowForm below is given a form that already exists.
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIExceptPlayer", hub->trAnchorFormModal);
  ASSERT_NE(go, nullptr);
  auto* f = go->GetComponent<UIExceptPlayer>();
  hub->ShowForm(f, true, nullptr);
  Frames(2);
  EXPECT_TRUE(On(f->tgDisp2));
  EXPECT_FALSE(On(f->tgDisp1) || On(f->tgDisp3));
  widgets::Click(f->tgDisp3->gameObject());
  Frames(10);
  // The click chose the third toggle, but the value stored before the form opened must stay 2.
  EXPECT_EQ(eng->prefs().GetInt("WorldBossModelNum", -1), 2);
  EXPECT_EQ(f->eStatus(), UIForm::hide);
  // The form's template has no push switch, so the handler is called directly; unlike the display
  // choice, it stores its value here too.
  f->OnSwitchPuchNotify(false);
  EXPECT_EQ(eng->prefs().GetInt("PushNotify", -1), 0);
}

}  // namespace
}  // namespace clienttest
