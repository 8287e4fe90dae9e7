// The NPC dialogs in the running client: the town hub's story-dialog form fed by the "Dialog"
// text (first block of an id wins), a node's Lua closed off from the game's globals, the
// finished quest handed in at the end; the battle HUD's speech groups and the preloader's ids
// from the "DialogBattle" text.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../app/ClientFixture.h"
#include "../../item/ItemTestSupport.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/SetQuest.pb.h"
#include "battle/BattleScenePreload.h"
#include "battle/UIBattle.h"
#include "battle/UINPCDialog.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerResMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "data/ConfigMgr.h"
#include "fx/ui/UIPlayer3D.h"
#include "data/NPCDialogConf.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/UIGuideCtrls.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UINPCLobbyDialog.h"
#include "actor/tables/RoleInfoMgr.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/SceneConfMgr.h"
#include "support/Mutate.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using itemtest::Record;

constexpr int32_t kTown = 991000;
constexpr int32_t kQuest = 31;

constexpr const char* kDialogHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "mLuaUILobby": {"ref": "Lua"}}}],
  "children": [{"name": "Forms"}, {"name": "Modal"},
    {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "DialogHub"}}]}]})";

// Dialog 6 by one NPC twice; then 5 twice, 7 between: the first block of 5 (two nodes) stays,
// the last is dropped.
constexpr const char* kDialogs =
    "id\tnpc\ttext\tscript\n"
    "6\t4\tOne\t\n"
    "6\t4\tTwo\t\n"
    "5\t0\tWe meet|at last\t\n"
    "5\t4\tHand it over\tDialogSeen(42); Leak = 1\n"
    "7\t4\tElsewhere\t\n"
    "5\t0\tdropped\t\n";

class NPCDialogLoopbackTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(5, "GUI");
    for (int n : {836, 837, 838, 839}) GameLang::SetText(n, "T" + std::to_string(n) + " ");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kDialogHub}});
    // The two forms as the build packs them from data-src/ui/bundles.
    const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
    const std::filesystem::path to = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(to);
    for (const char* b : {"uinpcdialog.bytes", "uinpclobbydialog.bytes", "uiguide.bytes"})
      std::filesystem::copy_file(from / b, to / b, std::filesystem::copy_options::overwrite_existing);
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    row->set_rolelv_limit(1);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  void TearDown() override {
    for (const char* n : {"Dialog", "DialogBattle", "DialogLobbyNpc"}) ConfigMgr::Instance().RemoveConfigText(n);
    NPCDialogConf::DestroyInstance();
    QuestConfMgr::Instance().Clear();
    NPCRoleConf::Instance().mNPCTypes = savedNPCs;
    ScriptMgr::Instance().ScriptDoString(
        "DialogSeen = nil; DialogSeenN = nil; Leak = nil; DialogHub = nil; FormEvent = nil; OPGuide = nil");
    ClientTest::TearDown();
  }

  // The forms' display-only character, as shipped.
  static void ShipGUIPlayer() {
    std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/Resources/Prefab/Player/PlayerGUI.json");
    std::ostringstream gui;
    gui << in.rdbuf();
    std::string err;
    ASSERT_TRUE(PlayerResMgr::Cur());
    PlayerResMgr::Cur()->pfUIPlayer = engine::Template::FromJson(gui.str(), &err);
    ASSERT_TRUE(PlayerResMgr::Cur()->pfUIPlayer) << err;
  }
  std::shared_ptr<const Config::RoleNPC> savedNPCs = NPCRoleConf::Instance().mNPCTypes;
  // An NPC with a name in the NPC role table, beside the rows already there.
  static void AddNPCRole(int32_t idx, const std::string& name) {
    auto npcs = std::make_shared<Config::RoleNPC>(NPCRoleConf::Instance().mNPCTypes ? *NPCRoleConf::Instance().mNPCTypes
                                                                                   : Config::RoleNPC{});
    auto* row = npcs->add_item();
    row->set_idx(idx);
    row->set_name(name);
    NPCRoleConf::Instance().mNPCTypes = npcs;
  }
  UILobby* EnterTown() {
    LoginOnly();
    // The hub's Lua companion notes the members the greeting's go button calls.
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "DialogHub = {log = ''} DialogHub.__index = DialogHub"
        " function DialogHub.new(node) return setmetatable({mt = DialogHub}, DialogHub) end"
        " function DialogHub:InvokeUIShop(n) DialogHub.log = DialogHub.log .. 'Shop,' .. tostring(n) .. ';' end"
        " function DialogHub:InvokeUIDungeonShop(...) DialogHub.log = DialogHub.log .. 'Dungeon,' .. select('#', ...) .. ';' end"));
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(20);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }
  // The quest with a reward, so the client leaves it for the player to hand in.
  void GiveQuest(int32_t status) {
    Config::QuestDetail detail;
    auto* r = detail.add_item();
    r->set_idx(kQuest);
    r->set_type(1);
    r->set_reward_a(1001);
    r->set_num_a(2);
    r->set_name("quest");
    Msg::GetConfig::Res conf;
    *conf.add_data() = Record(300, detail, 0);
    Send("Msg.GetConfig.Res", conf);
    Sync();
    Msg::GetQuests::Res res;
    Def::Quest* q = res.add_quest();
    q->set_id(310);
    q->set_idx(kQuest);
    q->set_type(1);
    q->set_status(status);
    Send("Msg.GetQuests.Res", res);
    Sync();
  }
  static std::string Text(const UINPCDialog* dlg, const char* path) {
    engine::Transform* t = dlg->gameObject()->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<widgets::Label>()->text() : "<none>";
  }
  static bool Shown(const UINPCDialog* dlg, const char* path) {
    engine::Transform* t = dlg->gameObject()->transform()->Find(path);
    return t && t->gameObject()->activeSelf();
  }
};

// The town's dialog walks its two nodes page by page; a tap while the text is still being
// written only completes it; the NPC's chunk reaches game functions but leaves no global
// behind; at the end a quest in status 3, and only then, is handed in with the wait notice.
TEST_F(NPCDialogLoopbackTest, TheTownDialogWalksItsPagesRunsItsChunkClosedOffAndHandsInAFinishedQuest) {
  struct Case {
    int32_t status;
    bool handedIn;
  };
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  ShipGUIPlayer();
  ConfigMgr::Instance().SetConfigText("Dialog", kDialogs);
  NPCDialogConf::DestroyInstance();
  EXPECT_EQ(hub->InvokeUINPCDlg(66), nullptr);
  EXPECT_TRUE(Logged("T837 5"));
  EXPECT_FALSE(Logged("T836"));
  EXPECT_EQ(NPCDialogConf::Instance().GetDlgByID(7)->arDlg.size(), 1u);
  for (const Case c : {Case{3, true}, Case{2, false}}) {
    SCOPED_TRACE(c.status);
    GiveQuest(c.status);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("function DialogSeen(n) DialogSeenN = n end; DialogSeenN = nil"));
    AddNPCRole(4, "Elder");  // the dialog's NPC
    auto* dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(5));
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->mDlgConf);
    EXPECT_EQ(dlg->mDlgConf->arDlg.size(), 2u);
    // The script side names the quest to hand in, through the dialog's facade.
    lua::LuaValue shownId;
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "local d = ScriptInterface.UINPCDialogInterface.mInstance d:SetFinishQuest(" + std::to_string(kQuest) +
            ") return d.nDialogId",
        &shownId));
    EXPECT_EQ(shownId.ToInt64(), 5);
    EXPECT_EQ(dlg->mFinishQuest, kQuest);
    EXPECT_EQ(UINPCDialog::mInstance.Get(), dlg);
    EXPECT_TRUE(Shown(dlg, "L"));
    EXPECT_FALSE(Shown(dlg, "R"));
    EXPECT_EQ(Text(dlg, "L/Name"), "Hero");
    EXPECT_FALSE(Shown(dlg, "ClickAny")) << "the town's dialog is tapped through its button";
    UIPlayer3D* standL = dlg->uipStandL.Get();
    UIPlayer3D* standR = dlg->uipStandR.Get();
    ASSERT_TRUE(standL && standR);
    EXPECT_TRUE(standL->IsShowing());
    EXPECT_FALSE(standR->IsShowing());

    // The first tap completes the page being written; the next shows the second page.
    dlg->OnContinue();
    EXPECT_EQ(Text(dlg, "L/Text"), "We meet");
    dlg->OnContinue();
    EXPECT_EQ(Text(dlg, "L/Text"), "at last");
    EXPECT_EQ(ScriptMgr::Instance().GetByPath("DialogSeenN").ToString(), "");
    dlg->OnContinue();  // still writing
    dlg->OnContinue();
    EXPECT_TRUE(Shown(dlg, "R"));
    EXPECT_FALSE(Shown(dlg, "L"));
    EXPECT_EQ(Text(dlg, "R/Name"), "Elder");
    EXPECT_TRUE(standR->IsShowing());
    EXPECT_FALSE(standL->IsShowing()) << "the other stand lets its figure go";
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.UINPCDialogInterface.PlayerChangeState(1)"));
    EXPECT_EQ(ScriptMgr::Instance().GetByPath("DialogSeenN").ToString(), "42");
    EXPECT_EQ(ScriptMgr::Instance().GetByPath("Leak").ToString(), "");

    const size_t before = console.lines.size();
    dlg->OnContinue();
    dlg->OnContinue();
    std::vector<std::pair<int32_t, int32_t>> sent;
    for (const ClientFrame& f : Sync())
      if (f.name == "Msg.SetQuest.Req") {
        Msg::SetQuest::Req req;
        req.ParseFromString(f.body);
        EXPECT_EQ(req.peer(), 0);
        EXPECT_EQ(req.arg(), 0);
        sent.emplace_back(req.idx(), req.status());
      }
    using Sent = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(sent, (c.handedIn ? Sent{{kQuest, 5}} : Sent{}));
    bool waited = false;
    for (size_t i = before; i < console.lines.size(); ++i) waited |= console.lines[i].text.find("wait: T839") != std::string::npos;
    EXPECT_EQ(waited, c.handedIn);
    EXPECT_FALSE(dlg->gameObject()->activeSelf());
    EXPECT_EQ(dlg->mFinishQuest, 0);
    Frames(10);
    EXPECT_EQ(UINPCDialog::mInstance.Get(), nullptr);
    lua::LuaValue gone;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "ScriptInterface.UINPCDialogInterface.PlayerChangeState(1)"
        " return ScriptInterface.UINPCDialogInterface.mInstance == nil",
        &gone));
    EXPECT_TRUE(gone.ToBool()) << "no dialog, no form for the scripts";
    EXPECT_FALSE(standR->IsShowing()) << "hiding releases the figures";
    EXPECT_EQ(hub->GetActiveModalForm(), nullptr) << "the modal stack let the closed dialog go";
  }
  // The same NPC on the same side twice in a row keeps its figure.
  auto* dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(6));
  ASSERT_NE(dlg, nullptr);
  const PlayerMainForGUI* first = dlg->uipStandR->mPlayerObj.Get();
  ASSERT_NE(first, nullptr);
  dlg->OnContinue();
  dlg->OnContinue();
  EXPECT_EQ(Text(dlg, "R/Text"), "Two");
  EXPECT_EQ(dlg->uipStandR->mPlayerObj.Get(), first);
  dlg->OnClose();
}

// Dialog tables mutated under a fixed seed, empty texts among them: every stored dialog opens
// in the town and a bounded number of taps plays it to its end and closes it.
TEST_F(NPCDialogLoopbackTest, MutatedDialogsPlayToTheirEndInTheTown) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  const std::string valid = std::string(kDialogs) + "8\t0\t\t\n8\t4\t\t\n9\t4\t|\tfunction\n";
  std::mt19937 rng(4711);
  for (int i = 0; i < 60; ++i) {
    ConfigMgr::Instance().SetConfigText("Dialog", i == 0 ? valid : testsupport::Mutate(valid, rng));
    NPCDialogConf::DestroyInstance();
    std::vector<int32_t> ids;
    for (const auto& [id, lst] : NPCDialogConf::Instance().mapDlgs) ids.push_back(id);
    for (int32_t id : ids) {
      auto* dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(id));
      ASSERT_NE(dlg, nullptr) << id;
      size_t pages = 0;
      for (const NPCDialogNode& n : dlg->mDlgConf->arDlg) pages += 1 + size_t(std::count(n.text.begin(), n.text.end(), '|'));
      for (size_t tap = 0; tap < 2 * pages + 2 && dlg->gameObject()->activeSelf(); ++tap) dlg->OnContinue();
      EXPECT_FALSE(dlg->gameObject()->activeSelf()) << id;
    }
  }
}

// The battle HUD draws a line of a group by running odds; the preloader lists an NPC's groups once.
TEST_F(NPCDialogLoopbackTest, BattleLinesComeFromTheDialogBattleText) {
  LoginAsHero();
  ConfigMgr::Instance().SetConfigText("DialogBattle",
                                      "h\n"
                                      "40\t-\t101\t1\t0.3\tfirst\t1\t\t1\t1\t0\n"
                                      "40\t-\t101\t2\t0.3\tsecond\t2\tcry\t0.5\t1.2\t0\n"
                                      "41\t-\t101\t1\t1\tthird\t1\t\t1\t1\t0\n");
  NPCDialogConf::DestroyInstance();
  ASSERT_TRUE(UIBattle::fnGetBattleDialog);
  UIBattle::DialogGroup group = UIBattle::fnGetBattleDialog(40);
  ASSERT_TRUE(group);
  struct Case {
    float r;
    const char* want;
  };
  for (const Case c : {Case{0.2f, "first"}, Case{0.5f, "second"}, Case{0.7f, nullptr}}) {
    const UIBattle::DialogNode* n = UIBattle::PickDialogNode(*group, c.r);
    EXPECT_EQ(n ? n->text : "none", c.want ? c.want : "none") << c.r;
  }
  const UIBattle::DialogNode& second = group->at(1);
  EXPECT_EQ(second.bgtype, 2);
  EXPECT_EQ(second.audio, "cry");
  EXPECT_FLOAT_EQ(second.audiov, 0.5f);
  EXPECT_FLOAT_EQ(second.texttime, 2.0f);
  EXPECT_FALSE(UIBattle::fnGetBattleDialog(42));
  ASSERT_TRUE(BattleScenePreload::fnNPCBattleDialogs);
  EXPECT_EQ(BattleScenePreload::fnNPCBattleDialogs(101), (std::vector<int32_t>{40, 41}));
  EXPECT_TRUE(BattleScenePreload::fnNPCBattleDialogs(102).empty());
}

// A town NPC's greeting shows its line and, by its go button, opens the feature its row names;
// an NPC without a greeting opens nothing.
TEST_F(NPCDialogLoopbackTest, ATownGreetingShowsItsLineAndItsGoButtonOpensTheNamedFeature) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  ShipGUIPlayer();
  ConfigMgr::Instance().SetConfigText("DialogLobbyNpc",
                                      "h\n"
                                      "909001\t-\t0\tThe shop is open|Come in\t2\t\t1\t1\tshop\n"
                                      "909002\t-\t0\tSouls\t2\t\t1\t1\tshenhun\n"
                                      "909003\t-\t0\tHm\t2\t\t1\t1\tnowhere\n");
  NPCDialogConf::DestroyInstance();
  EXPECT_EQ(hub->InvokeUINPCLobbyDlg(9), nullptr);
  EXPECT_TRUE(Logged("No exit dlg--9"));
  struct Case {
    int64_t npc;
    const char* line;
    const char* lua;
    bool refused;
  };
  for (const Case c : {Case{1, "The shop is open", "Shop,4;", false}, Case{2, "Souls", "Dungeon,0;", false},
                       Case{3, "Hm", "", true}}) {
    SCOPED_TRACE(c.npc);
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("DialogHub.log = ''"));
    auto* greet = dynamic_cast<UINPCLobbyDialog*>(hub->InvokeUINPCLobbyDlg(c.npc));
    ASSERT_NE(greet, nullptr);
    ASSERT_TRUE(greet->gameObject()->activeSelf());
    engine::Transform* text = greet->gameObject()->transform()->Find("L/Text");
    greet->OnContinue();
    EXPECT_EQ(text->gameObject()->GetComponent<widgets::Label>()->text(), c.line);
    ASSERT_TRUE(greet->uipStandL);
    EXPECT_TRUE(greet->uipStandL->IsShowing()) << "the main role greets with its figure";
    const bool refusedBefore = Logged("没有相关按钮参数");
    greet->OnGoOtherPanel();
    Frames(6);  // the backdrop plays out
    EXPECT_FALSE(greet->gameObject()->activeSelf());
    EXPECT_FALSE(greet->uipStandL->IsShowing());
    EXPECT_EQ(ScriptMgr::Instance().GetByPath("DialogHub.log").ToString(), c.lua);
    EXPECT_EQ(!refusedBefore && Logged("没有相关按钮参数"), c.refused);
  }
}

// An NPC greets from its placement row (scale, mirror, offset, turn); its name goes on once the
// figure stands, and the form plays its backdrop out for 0.1 s before it goes.
TEST_F(NPCDialogLoopbackTest, ATownNPCGreetsFromItsPlacementAndTheFormPlaysOut) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  ShipGUIPlayer();
  AddNPCRole(4, "Elder");
  RoleUIConf place;
  place.id = 4;
  place.offset = {1, 2, 0};
  place.rot = 30;
  place.scale = 2;
  place.flip = true;
  RoleInfoMgr::Instance().mapRoleUIConf[4] = place;
  ConfigMgr::Instance().SetConfigText("DialogLobbyNpc", "h\n909004\t-\t4\tWelcome\t2\t\t1\t1\tshop\n");
  NPCDialogConf::DestroyInstance();
  auto* greet = dynamic_cast<UINPCLobbyDialog*>(hub->InvokeUINPCLobbyDlg(4));
  ASSERT_NE(greet, nullptr);
  ASSERT_NE(greet->trOffsetL.Get(), nullptr);
  engine::Transform* at = greet->trOffsetL->transform();
  EXPECT_EQ(at->localScale().x, -2.0f);
  EXPECT_EQ(at->localScale().y, 2.0f);
  EXPECT_EQ(at->localPosition().x, 1.0f);
  EXPECT_EQ(at->localPosition().y, 2.0f);
  EXPECT_NEAR(at->localRotation().y, std::sin(15.0f * 3.14159265f / 180.0f), 1e-4f);
  widgets::Label* name = greet->txtNameL.Get();
  ASSERT_NE(name, nullptr);
  EXPECT_NE(name->text(), "Elder") << "not before the figure stands";
  Frames(1);
  EXPECT_EQ(name->text(), "Elder");
  EXPECT_TRUE(name->gameObject()->activeSelf());
  greet->OnClose();
  Frames(2);
  EXPECT_TRUE(greet->gameObject()->activeSelf()) << "the backdrop still plays out";
  Frames(5);
  EXPECT_FALSE(greet->gameObject()->activeSelf());
  RoleInfoMgr::Instance().mapRoleUIConf.erase(4);
}

// The shipped guide script's tutorial on the first story dialog: the overlay's hole sits over
// the continue button and a tap on it goes on to the button; the overlay goes with the dialog
// and does not come back for the next one.
TEST_F(NPCDialogLoopbackTest, TheFirstStoryDialogsTutorialTapsThroughItsHoleAndLeavesWithIt) {
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  ShipGUIPlayer();
  GameLang::SetText(9103, "Tap here");
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/cons/Guide.lua");
  std::ostringstream guide;
  guide << in.rdbuf();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(guide.str()));
  ConfigMgr::Instance().SetConfigText("Dialog", kDialogs);
  NPCDialogConf::DestroyInstance();

  auto* dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(5));
  ASSERT_NE(dlg, nullptr);
  UIGuideCtrls* overlay = UIGuideCtrls::CurOverlay();
  ASSERT_NE(overlay, nullptr);
  widgets::Button* hole = overlay->ShownHole();
  ASSERT_NE(hole, nullptr);
  engine::Transform* cont = dlg->gameObject()->transform()->Find("Continue");
  const engine::Vector3 at = overlay->mMask->transform()->position();
  EXPECT_EQ(at.x, cont->position().x);
  EXPECT_EQ(at.y, cont->position().y);
  EXPECT_TRUE(overlay->goBubbleU->activeInHierarchy());
  EXPECT_EQ(overlay->txtBubbleU->text(), "Tap here");
  EXPECT_TRUE(Logged("tutorial: Tap here"));

  widgets::Click(hole->gameObject());
  EXPECT_TRUE(overlay->mMask->bClicked);
  EXPECT_EQ(Text(dlg, "L/Text"), "We meet") << "the tap went on to the continue button";
  widgets::Click(hole->gameObject());
  EXPECT_EQ(Text(dlg, "L/Text"), "at last");

  dlg->OnClose();
  EXPECT_EQ(overlay->ShownHole(), nullptr);
  EXPECT_FALSE(overlay->mMask->goEvent);
  dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(6));
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(overlay->ShownHole(), nullptr) << "the tutorial is shown once";
  dlg->OnClose();
}

}  // namespace
}  // namespace clienttest
