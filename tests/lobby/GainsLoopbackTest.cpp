// Gained items in the running town: the hub routes each gain to the award popup, the HUD's
// icon row, a title or nowhere by class, subclass, operation and the open forms' tags; the
// icon row shows batches of five for their set times; the combat-power counter sums rises
// close together; the popup queues its batches; and the tips (check box, side tip, reward
// tip, skill announcement) behave as the player sees them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Msg/GetItems.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "core/PubAudioPlayer.h"
#include "item/UIGainAwards.h"
#include "item/UIHUDGainIcon.h"
#include "item/UIMessageTipReward.h"
#include "item/UITipSkillOpen.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "ui/HUDInfo.h"
#include "ui/UIBEGain.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UIMessageTip.h"
#include "ui/UISideTip.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int kGuiLayer = 5;
constexpr int kHerb = 961001, kOre = 961002, kBook = 961003, kHidden = 961004, kArtifact = 961005, kTicket = 961006,
              kWingPack = 961007, kTitle = 961008, kEnergy = 502002, kWing = 961009;

// The town's screen root under the UI camera, where the hub and the screen services go.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
  {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera"}, {"type": "UICutScene"}]}
]})";

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

// The HUD object with the notices, the icon row of two cells to clone from, the counter and
// the gain texts.
constexpr const char* kHud = R"({"name": "Hud", "components": [
    {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Line"}, "trListParent": {"ref": ""}, "fMsgDuration": 1000000}},
    {"type": "UIHUDGainIcon", "fields": {"uilstIcons": {"ref": "Icons"}, "ant": {"ref": "Icons"}}},
    {"type": "UIBEGain", "fields": {"goPl": {"ref": "Power"}, "txtMsg": {"ref": "Power/Num"}}},
    {"type": "UIHUDGainTxt", "fields": {"goGainTxtPrefab": {"ref": "GainLine"}, "trGainTxtParent": {"ref": ""}}}],
  "children": [
    {"name": "Line", "components": [{"type": "widgets.Label"}]},
    {"name": "GainLine", "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]},
    {"name": "Icons", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Icons/Cell"}}}, {"type": "widgets.Animator"}],
     "children": [{"name": "Cell", "components": [
        {"type": "UIHUDGainIconNode", "fields": {"picIcon": {"ref": "Icons/Cell/Icon"}, "txtName": {"ref": "Icons/Cell/Name"},
                                                  "txtNum": {"ref": "Icons/Cell/Num"}}},
        {"type": "widgets.Animator"}],
       "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite"}]},
                    {"name": "Name", "components": [{"type": "widgets.Label"}]},
                    {"name": "Num", "components": [{"type": "widgets.Label"}]}]}]},
    {"name": "Power", "children": [{"name": "Num", "components": [{"type": "widgets.Label"}]}]}]})";

constexpr const char* kAwards = R"({"name": "UIGainAwards", "components": [
    {"type": "UIGainAwards", "fields": {"lstItems": {"ref": "Items"}, "grItems": {"ref": "Items"},
      "btnTitle": {"ref": "Title"}, "txtMsg": {"ref": "Hint"}}}],
  "children": [
    {"name": "Items", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Items/Cell"}}}, {"type": "widgets.Grid"}],
     "children": [{"name": "Cell", "components": [{"type": "UIItemButton"}]}]},
    {"name": "Title", "components": [{"type": "UIItemButton"}]},
    {"name": "Hint", "components": [{"type": "widgets.Label"}]}]})";

constexpr const char* kMessageTip = R"({"name": "UIMessageTip", "components": [
    {"type": "UIMessageTip", "fields": {"tgNotify": {"ref": "Check"}, "txtContent": {"ref": "Text"}}}],
  "children": [{"name": "Check", "components": [{"type": "widgets.Toggle"}]},
               {"name": "Text", "components": [{"type": "widgets.Label"}]}]})";

constexpr const char* kRewardTip = R"({"name": "UIMessageTipReward", "components": [
    {"type": "UIMessageTipReward", "fields": {"txtContent": {"ref": "Text"}, "uilst": {"ref": "Items"},
      "btnRank": {"ref": "Rank"}, "BtnRule": {"ref": "Rule"}, "textReward": {"ref": "Caption"},
      "plTime": {"ref": "Time"}, "cd": {"ref": "Time/CD"}}}],
  "children": [
    {"name": "Text", "components": [{"type": "widgets.Label"}]},
    {"name": "Caption", "components": [{"type": "widgets.Label"}]},
    {"name": "Items", "components": [{"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "Items/Cell"}}}],
     "children": [{"name": "Cell", "components": [{"type": "UIItemButton"}]}]},
    {"name": "Rank", "components": [{"type": "widgets.Button"}]},
    {"name": "Rule", "components": [{"type": "widgets.Button"}]},
    {"name": "Time", "children": [{"name": "CD", "components": [{"type": "UICountDown", "fields": {"uitxt": {"ref": "Time/CD"}}},
                                                                  {"type": "widgets.Label"}]}]}]})";

std::string Form(const std::string& name, const std::string& tag) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "UIForm", "fields": {"lstTag": [)" +
         (tag.empty() ? std::string() : "\"" + tag + "\"") + "]}}]}";
}

class GainsLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(kGuiLayer, "GUI");
    for (int n : {405, 406, 746}) GameLang::SetText(n, "T" + std::to_string(n));
    GameLang::SetText(521, "{0}W");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    h.WriteTemplateBundle("UIGainAwards", {{"UIGainAwards", kAwards}});
    h.WriteTemplateBundle("UIMessageTip", {{"UIMessageTip", kMessageTip}});
    h.WriteTemplateBundle("UIMessageTipReward", {{"UIMessageTipReward", kRewardTip}});
    h.WriteTemplateBundle("UISystem", {{"UISystem", Form("UISystem", "DontShowGainAwards")}});
    h.WriteTemplateBundle("UIChat", {{"UIChat", Form("UIChat", "DontShowGainIcon")}});
    h.WriteTemplateBundle("UIFriend", {{"UIFlower", Form("UIFlower", "")}});
    h.WriteTemplateBundle("UIEquipWing", {{"UIEquipWing", Form("UIEquipWing", "FullScreen")}});
    Template("Prefab/GUI/UIHudMsg", kHud);
    Template("Prefab/GUI/UISideTip", R"({"name": "UISideTip", "components": [{"type": "UISideTip"}]})");
    Template("Prefab/GUI/UITipSkillOpen", R"({"name": "UITipSkillOpen", "components": [
        {"type": "UITipSkillOpen", "fields": {"txtName": {"ref": "Name"}, "picIcon": {"ref": "Icon"}}}],
      "children": [{"name": "Name", "components": [{"type": "widgets.Label"}]}, {"name": "Icon", "components": [{"type": "widgets.Sprite"}]}]})");
    Template("Prefab/GUI/UICutScene", R"({"name": "Cut", "components": [{"type": "UICutSceneEff", "fields": {"ant": {"ref": ""}}},
        {"type": "widgets.Animator"}]})");
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_type(0);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }
  void Template(const char* path, const char* json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    ASSERT_TRUE(t) << path << ": " << err;
    eng->resources().RegisterTemplate(path, t);
  }

  // Logged in as the hero with the item rows, in the built town with its hub.
  UILobby* EnterTown() {
    LoginOnly();
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(10);
    cur.mutable_role()->set_combat(1000);
    Send("Msg.SetCurrentRole.Res", cur);
    Config::ItemBase base;
    itemtest::BaseRow(base, kHerb, "Herb", 2, 100, 99);
    itemtest::BaseRow(base, kOre, "Ore", 2, 101, 99);
    itemtest::BaseRow(base, kBook, "Book", 6, 1, 99);
    itemtest::BaseRow(base, kHidden, "Hidden", 9, 0, 99);
    itemtest::BaseRow(base, kArtifact, "Artifact", 2, 31, 99);
    itemtest::BaseRow(base, kTicket, "Ticket", 2, 51, 99);
    itemtest::BaseRow(base, kWingPack, "Wing pack", 2, 285, 99);
    itemtest::BaseRow(base, kTitle, "Title", 3, 4250, 99);
    itemtest::BaseRow(base, kEnergy, "Energy", 5, 0, 0);
    itemtest::BaseRow(base, kWing, "Wing", 3, 600, 1);
    for (int i = 0; i < 12; ++i) itemtest::BaseRow(base, 962000 + i, ("Loot" + std::to_string(i)).c_str(), 2, 100, 0);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{220, &base}}));
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }

  // The server grows the bag by the counts under an operation; a count of 0 resends the stack.
  void Gain(int32_t oper, const std::vector<std::pair<int, int>>& gains) {
    Msg::GetItems::Res res;
    res.set_oper(oper);
    for (const auto& [idx, n] : gains) {
      mStacks[idx] += n;
      *res.add_item() = itemtest::ItemRecord(idx, idx, 0, 0, mStacks[idx]);
    }
    Send("Msg.GetItems.Res", res);
    Sync();
  }
  Msg::UpdateAttrs::Res Attrs(int32_t combat) {
    Msg::UpdateAttrs::Res res;
    res.set_combat(combat);
    return res;
  }

  static engine::GameObject* Hud() { return HUDInfo::Instance().goUIInfo.Get(); }
  static UIHUDGainIcon* Icons() { return Hud() ? Hud()->GetComponent<UIHUDGainIcon>() : nullptr; }
  static UIBEGain* Power() { return Hud() ? Hud()->GetComponent<UIBEGain>() : nullptr; }
  // What waits on the icon row and the popup, as "idx x num" items; both are emptied.
  // The icons shown since the last call (the row may have shown them already).
  std::string TakeIcons() {
    std::string out;
    for (; mIconLine < console.lines.size(); ++mIconLine) {
      const std::string& l = console.lines[mIconLine].text;
      // A console line is "[channel:text]".
      if (const auto at = l.find("hud: gain icons "); at != std::string::npos) out += l.substr(at + 16, l.size() - at - 17);
    }
    return out;
  }
  static std::string TakeAwards() {
    std::string out;
    if (UIGainAwards* ga = UIGainAwards::Cur()) {
      for (const auto& b : ga->lstShowBatch) {
        out += "[" + b.sType;
        for (const ItemPtr& it : b.lstItem) out += " " + std::to_string(it->src.idx()) + "x" + std::to_string(it->src.stack());
        out += "]";
      }
      ga->lstShowBatch.clear();
      ga->gameObject()->SetActive(false);
    }
    return out;
  }
  UIForm* Cached(const char* name) {
    for (UIForm* f : eng->FindObjectsOfType<UIForm>())
      if (f->gameObject()->name() == name) return f;
    return nullptr;
  }
  // Sent without waiting on the echo, whose frames run the clock on: frames of 1 ms until `done`.
  void SendNow(const std::string& name, const google::protobuf::MessageLite& msg, const std::function<bool()>& done) {
    Send(name, msg);
    EXPECT_TRUE(h.PumpUntil(done, 0.001f));
  }
  std::map<int, int> mStacks;
  size_t mIconLine = 0;
};

TEST_F(GainsLoopbackTest, EachGainGoesToThePopupTheIconsATitleOrNowhereByItsItemOperationAndTheOpenForms) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  const std::string herb = std::to_string(kHerb), energy = std::to_string(kEnergy), title = std::to_string(kTitle);
  struct Case {
    const char* what;
    std::function<void()> forms;
    int32_t oper;
    std::vector<std::pair<int, int>> gains;
    std::string awards;
    std::string icons;
  };
  auto none = [] {};
  TakeIcons();
  const Case cases[] = {
      {"an upgrade shows nothing", none, 200201, {{kHerb, 2}}, "", ""},
      {"arming shows nothing", none, 200301, {{kHerb, 2}}, "", ""},
      {"skills and invisible items show nothing", none, 100, {{kBook, 1}, {kHidden, 1}}, "", ""},
      {"artifacts, tickets and wing packs show nothing", none, 100, {{kArtifact, 1}, {kTicket, 1}, {kWingPack, 1}}, "", ""},
      {"an ordinary gain opens the popup", none, 100, {{kHerb, 2}, {kOre, 3}}, "[ " + herb + "x2 " + std::to_string(kOre) + "x3]", ""},
      {"a count of 0 is dropped", none, 100, {{kHerb, 0}}, "", ""},
      {"a title alone is shown, not the items with it", none, 100, {{kHerb, 1}, {kTitle, 1}, {kOre, 1}}, "[title " + title + "x1]", ""},
      {"a mail's gain flies", none, 200602, {{kHerb, 1}}, "", herb + "x1"},
      {"a use flies", none, 200103, {{kHerb, 1}}, "", herb + "x1"},
      {"energy from a quest's reward opens the popup", none, 201512, {{kEnergy, 5}}, "[ " + energy + "x5]", ""},
      {"energy from a mail flies", none, 200602, {{kEnergy, 5}}, "", energy + "x5"},
      {"energy from anything else shows nothing", none, 200401, {{kEnergy, 5}}, "", ""},
      {"under a form that wants no popup the gain flies", [&] { hub->InvokeUISys(); }, 100, {{kHerb, 1}}, "", herb + "x1"},
      {"under a form that wants no icons nothing shows, a title still does",
       [&] { hub->InvokeUIChatWorld(); }, 100, {{kHerb, 1}, {kTitle, 1}}, "[title " + title + "x1]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.forms();
    Frames(2);
    Gain(c.oper, c.gains);
    EXPECT_EQ(TakeAwards(), c.awards);
    EXPECT_EQ(TakeIcons(), c.icons);
    hub->HideAllForms();
    Frames(30);
  }
  // A gain while the flower gift form is on top closes it first.
  hub->InvokeFlower(nullptr);
  Frames(2);
  UIForm* flower = Cached("UIFlower");
  ASSERT_NE(flower, nullptr);
  ASSERT_EQ(hub->GetActiveForm(), flower);
  Gain(100, {{kHerb, 1}});
  Frames(30);
  EXPECT_FALSE(flower->gameObject()->activeSelf());
  EXPECT_EQ(TakeAwards(), "[ " + herb + "x1]");
}

TEST_F(GainsLoopbackTest, TwelveIconsShowAsBatchesOfFiveFiveAndTwoForTheirSetTimes) {
  ASSERT_NE(EnterTown(), nullptr);
  UIHUDGainIcon* row = Icons();
  ASSERT_NE(row, nullptr);
  Msg::GetItems::Res loot;
  loot.set_oper(200602);
  for (int i = 0; i < 12; ++i) *loot.add_item() = itemtest::ItemRecord(962000 + i, 962000 + i, 0, 0, i == 11 ? 1234567 : 1);
  SendNow("Msg.GetItems.Res", loot, [&] { return row->bIsShowing; });
  ASSERT_EQ(row->qBatches.size(), 3u);
  // A second list while a batch shows only queues behind it.
  Msg::GetItems::Res more;
  more.set_oper(200602);
  *more.add_item() = itemtest::ItemRecord(kHerb, kHerb, 0, 0, 1);
  SendNow("Msg.GetItems.Res", more, [&] { return row->qBatches.size() == 4; });
  EXPECT_EQ(row->qBatches.front().lstItem.front().idx, 962000);
  row->qBatches.pop_back();

  // When each batch leaves: its icons pop in 0.07 s apart, then it stays its set time.
  std::vector<float> left;
  size_t waiting = row->qBatches.size();
  float t = 0;
  std::string lastNum;
  for (; t < 9 && row->bIsShowing; t += 0.005f) {
    Frames(1, 0.005f);
    if (row->qBatches.size() != waiting) {
      waiting = row->qBatches.size();
      left.push_back(t);
    }
    if (UIList* list = row->uilstIcons.Get(); list && list->ActiveCount() == 2)
      if (auto* cell = dynamic_cast<UIHUDGainIconNode*>(list->At(1)); cell && cell->gameObject()->activeSelf())
        lastNum = cell->txtNum->text();
  }
  ASSERT_EQ(left.size(), 3u);
  // Each wait may end a frame late: six waits a batch, at most 0.03 s.
  EXPECT_LE(left[0], 5 * 0.07f + 2.5f + 0.03f);
  EXPECT_GE(left[0], 5 * 0.07f + 2.5f - 0.3f);  // less what the second list's frames took
  EXPECT_NEAR(left[1] - left[0], 5 * 0.07f + 2.5f + 0.015f, 0.016f);
  EXPECT_NEAR(left[2] - left[1], 2 * 0.07f + 1.6f + 0.0075f, 0.009f);
  EXPECT_EQ(lastNum, "123W");  // over 999999: the short form
  Frames(30);
  EXPECT_FALSE(row->uilstIcons->gameObject()->activeSelf());
  std::vector<std::string> shown;
  for (const auto& l : console.lines)
    if (l.text.find("hud: gain icons") != std::string::npos) shown.push_back(l.text);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("962004x1"), std::string::npos);
  EXPECT_NE(shown[2].find("962011x1234567"), std::string::npos);
}

TEST_F(GainsLoopbackTest, RisesOfCombatPowerCloseTogetherCountUpAsOneWithOneSound) {
  ASSERT_NE(EnterTown(), nullptr);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "ring3";
  eng->resources().RegisterAudioClip("Audio/ui/ring3", clip);
  PubAudioPlayer* pub = PubAudioPlayer::Cur();
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(pub->AudioUI2.Get(), nullptr);
  UIBEGain* power = Power();
  ASSERT_NE(power, nullptr);
  Frames(60);  // the counter has hidden itself before its first frame
  EXPECT_FALSE(power->goPl->activeSelf());
  const int sounds = pub->AudioUI2->playCount();

  Send("Msg.UpdateAttrs.Res", Attrs(990));  // a fall shows nothing
  Sync();
  EXPECT_FALSE(power->goPl->activeSelf());
  auto rise = [&](int32_t combat) {
    const int32_t before = power->nAddDest;
    SendNow("Msg.UpdateAttrs.Res", Attrs(combat), [&] { return power->nAddDest != before; });
  };
  rise(1020);
  Frames(15);  // 0.3 s
  rise(1040);
  EXPECT_EQ(power->nAddDest, 50);
  EXPECT_EQ(pub->AudioUI2->playCount(), sounds + 1);
  // The count restarts from 0 and reaches the sum after 0.6 s.
  Frames(10);
  const int mid = std::stoi(power->txtMsg->text());
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 50);
  Frames(22);
  EXPECT_EQ(power->txtMsg->text(), "50");
  EXPECT_TRUE(power->goPl->activeSelf());
  // A rise 0.6 s after the last one counts only itself and sounds again.
  rise(1050);
  EXPECT_EQ(power->nAddDest, 10);
  EXPECT_EQ(pub->AudioUI2->playCount(), sounds + 2);
  // 2 s after the start of the count it hides.
  Frames(95);
  EXPECT_TRUE(power->goPl->activeSelf());
  Frames(10);
  EXPECT_FALSE(power->goPl->activeSelf());
}

TEST_F(GainsLoopbackTest, ThePopupShowsItsBatchesInTurnAndAClosedWingOpensTheWingForm) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  Gain(100, {{kHerb, 1}});
  Gain(100, {{kOre, 2}});
  UIGainAwards* ga = UIGainAwards::Cur();
  ASSERT_NE(ga, nullptr);
  ASSERT_EQ(ga->lstShowBatch.size(), 2u);
  EXPECT_TRUE(Logged("award: items Herb x1"));
  EXPECT_FALSE(Logged("award: items Ore x2"));  // waits its turn
  EXPECT_EQ(ga->txtMsg->text(), "T405");
  // The close button shows the next, then hides the popup.
  widgets::SendMessage(ga->gameObject(), "OnHideUI");
  EXPECT_TRUE(Logged("award: items Ore x2"));
  EXPECT_TRUE(ga->gameObject()->activeSelf());
  widgets::SendMessage(ga->gameObject(), "OnHideUI");
  EXPECT_FALSE(ga->gameObject()->activeSelf());
  EXPECT_TRUE(ga->lstShowBatch.empty());

  // A title without an item row still brings the popup up, with nothing to close.
  UIGainAwards::ShowTitle(999999);
  EXPECT_TRUE(ga->gameObject()->activeSelf());
  EXPECT_TRUE(ga->lstShowBatch.empty());
  ga->OnHideUI();
  EXPECT_FALSE(ga->gameObject()->activeSelf());

  // Closing a wing in the town opens the wing form; the hub's form reset hides the popup.
  UIGainAwards::ShowWing(Item::CreateTempItem(kWing, 1), 0);
  EXPECT_EQ(ga->txtMsg->text(), "T406");
  ga->OnHideUI();
  Frames(40);
  UIForm* wing = Cached("UIEquipWing");
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(hub->GetActiveForm(), wing);
  Gain(100, {{kHerb, 1}});
  EXPECT_TRUE(ga->gameObject()->activeSelf());
  hub->HideAllForms();
  EXPECT_FALSE(ga->gameObject()->activeSelf());

  // A popup that goes with its scene after the HUD makes no new HUD on its way out.
  eng->Destroy(Hud());
  HUDInfo::Instance().OnUIDestroy();
  eng->Destroy(ga->gameObject());
  Frames(1);
  EXPECT_EQ(Hud(), nullptr);
  EXPECT_EQ(UIGainAwards::Cur(), nullptr);
}

TEST_F(GainsLoopbackTest, TheTipsKeepTheirCheckBoxTheirTimesAndTheirCountDown) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  // The check box is switched off by each show and stored under the last show's key.
  UIMessageTip::ShowMessageTip("first", "TipKeyA");
  UIMessageTip* tip = UIMessageTip::Cur();
  ASSERT_NE(tip, nullptr);
  tip->tgNotify->Set(true, true);
  UIMessageTip::ShowMessageTip("second", "TipKeyB");
  EXPECT_FALSE(tip->tgNotify->value());
  EXPECT_EQ(tip->txtContent->text(), "second");
  tip->tgNotify->Set(true, true);
  widgets::SendMessage(tip->gameObject(), "OnClose");
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  EXPECT_EQ(eng->prefs().GetInt("TipKeyB", -1), 1);
  EXPECT_EQ(eng->prefs().GetInt("TipKeyA", -1), -1);

  // A second side tip 2 s after the first stays 3.3 s from the second.
  UISideTip::ShowTip("one");
  UISideTip* side = UISideTip::Cur();
  ASSERT_NE(side, nullptr);
  Frames(100);
  UISideTip::ShowTip("two");
  Frames(160);  // 3.2 s
  EXPECT_TRUE(side->gameObject()->activeSelf());
  Frames(10);
  EXPECT_FALSE(side->gameObject()->activeSelf());
  EXPECT_TRUE(Logged("tip: two"));

  // The reward tip: no count-down hides the time panel, 0 shows a count-down of 0.
  struct Case {
    int32_t cd;
    bool time;
  };
  for (const Case& c : {Case{UIMessageTipReward::kNoCountDown, false}, Case{0, true}}) {
    SCOPED_TRACE(c.cd);
    UIMessageTipReward::ShowMessageTip("reward", {Item::CreateTempItem(kHerb, 1)}, false, c.cd);
    UIMessageTipReward* r = UIMessageTipReward::Cur();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->plTime->activeSelf(), c.time);
    EXPECT_FALSE(r->BtnRule->gameObject()->activeSelf());
  }
  // The domination entry outside its window shows the reward tip with its rule and rank buttons.
  hub->InvokeRulingBattle();
  UIMessageTipReward* r = UIMessageTipReward::Cur();
  EXPECT_EQ(r->txtContent->text(), "T746");
  EXPECT_TRUE(r->BtnRule->gameObject()->activeSelf());
  EXPECT_TRUE(r->btnRank->gameObject()->activeSelf());
}

TEST_F(GainsLoopbackTest, AReadySkillIsAnnouncedOncePerProcessAcrossTownEntries) {
  UITipSkillOpen::lstAlreadyShown.clear();
  // The skill rules say the book is ready.
  struct Restore {
    std::function<std::vector<int32_t>()> fn = UILobby::fnSkillsReadyToActivate;
    ~Restore() { UILobby::fnSkillsReadyToActivate = fn; }
  } restore;
  UILobby::fnSkillsReadyToActivate = [] { return std::vector<int32_t>{kBook}; };
  auto tips = [&] { return eng->FindObjectsOfType<UITipSkillOpen>(); };
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  auto announcements = [&] {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find("tip: skill open Book") != std::string::npos;
    return n;
  };
  // Each time the last form closes the hub looks for a ready skill.
  auto openAndClose = [&] {
    Lobby::UI()->InvokeUISys();
    Frames(2);
    Lobby::UI()->HideForm(Cached("UISystem"));
    Frames(5);
  };
  openAndClose();
  EXPECT_EQ(announcements(), 1);
  ASSERT_EQ(tips().size(), 1u);
  EXPECT_EQ(tips().front()->txtName->text(), "Book");
  Frames(155);  // 3.1 s: gone
  EXPECT_TRUE(tips().empty());
  openAndClose();
  // The town entered again: the same skill is not announced again.
  // By id: the new hub may well be made where the old one was freed.
  const int oldHub = hub->GetInstanceID();
  ChangeScene(kTown, 5002);
  ASSERT_TRUE(PumpUntil([&] {
    return Lobby::UI() && Lobby::UI()->GetInstanceID() != oldHub && eng->scenes().GetActiveScene().name == "Lobby";
  }));
  Frames(5);
  openAndClose();
  EXPECT_EQ(announcements(), 1);
  EXPECT_EQ(UITipSkillOpen::lstAlreadyShown, (std::vector<int32_t>{kBook}));
}

}  // namespace
}  // namespace clienttest
