// The script facades' reach into the running client: Lua chunks read the module managers,
// the game system, the form manager, a form node's Lua object, the main role's objects and
// the client's managers, and answer message boxes through a node's Lua handle.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Def/Common.pb.h"
#include "Msg/GetItems.pb.h"
#include "actor/MainRole.h"
#include "app/Client.h"
#include "features/quest/RoleQuestMgr.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/EquipmentList.h"
#include "item/Item.h"
#include "lobby/PlayerPVEHistory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "script/ScriptMgr.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kHelm = 961001, kHelmWorn = 961002, kPet = 961003, kStone = 961004;

// A node's Lua class that keeps what the message boxes answered.
constexpr const char* kAsker = R"(
  Asker = {}
  Asker.__index = Asker
  function Asker.new(node) return setmetatable({ mt = Asker, tag = 'asker', heard = '' }, Asker) end
  function Asker:OnAnswer(msg)
    self.heard = self.heard .. msg.title .. '/' .. msg.txt .. '/' .. tostring(msg.data) .. '/' .. msg.result .. ';'
  end
)";

class ModuleFacadeLoopbackTest : public ClientTest {
 protected:
  void LoadScripts() {
    ScriptMgr::Instance()._LoadTextAssets(
        {std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"})});
  }
  static bool Run(const std::string& chunk, lua::LuaValue* out = nullptr) {
    return ScriptMgr::Instance().ScriptDoString(
        "local M = ScriptInterface.MainRoleScriptInterface\nlocal G = ScriptInterface.GameModule\n"
        "local UI = ScriptInterface.UIScriptInterface\nlocal S = ScriptInterface.SystemScriptInterface\n"
        "local N = ScriptInterface.NetworkScriptInterface\nlocal U = PlayerItemUtils\n" + chunk,
        out);
  }
  struct Case {
    std::string expr;
    std::string value;
  };
  void Expect(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      lua::LuaValue v;
      ASSERT_TRUE(Run("return tostring(" + c.expr + ")", &v)) << c.expr;
      EXPECT_EQ(v.ToString(), c.value) << c.expr;
    }
  }
  // A hero with a helm in the bag, another worn in the helm's field, a pet and a stone.
  void EnterWithGear() {
    LoginAsHero();
    LoadScripts();
    Config::ItemBase base;
    BaseRow(base, kHelm, "Helm", 2, 11, 1);
    BaseRow(base, kHelmWorn, "Old helm", 2, 11, 1);
    BaseRow(base, kPet, "Cat", 2, Def::ITEM_EQUIP_PET, 1);
    BaseRow(base, kStone, "Stone", 2, 7, 99);
    Send("Msg.GetConfig.Res", Delivery({{220, &base}}));
    Msg::GetItems::Res items;
    *items.add_item() = ItemRecord(1, kHelm);
    *items.add_item() = ItemRecord(2, kStone, 0, 0, 5);
    Send("Msg.GetItems.Res", items);
    Sync();
    ASSERT_TRUE(me()->mEquipList);
    me()->mEquipList->AddUpdateItem(Item::ParsePB(ItemRecord(3, kHelmWorn, 11)), false);
  }
};

// Every module manager the client makes reads as its one instance; the one whose class
// comes later reads as nil.
TEST_F(ModuleFacadeLoopbackTest, ModuleManagersAndProcessObjectsReachLua) {
  LoginAsHero();
  LoadScripts();
  std::vector<Case> cases;
  for (const char* name : {"TowerMgr", "TowerLordMgr", "CrusadeMgr", "ChargeMgr", "SystemNotificationMgr", "TeamMgr",
                           "ChatMgr", "SceneMgr", "RoleTipRequestMgr", "TextureMgr", "SceneResMgr", "ServerEchoMgr",
                           "EventMgr", "EventLogMgr", "ServerVariableMgr"})
    cases.push_back({"type(G." + std::string(name) + ") .. tostring(G." + name + " == G." + name + ")", "userdatatrue"});
  Expect(cases);
  Expect({
      {"type(G.AbyssMgr) .. tostring(G.AbyssMgr == G.AbyssMgr)", "userdatatrue"},
      {"type(G.DungeonMgr) .. tostring(G.DungeonMgr == G.DungeonMgr) .. G.DungeonMgr.CurAtlasIdx", "userdatatrue0"},
      {"G.ServerVariableMgr:GetVal(987654, 7)", "7"},
      {"G.ServerEchoMgr:GetFlag(77, true)", "true"},
      {"G.RoleTipRequestMgr:GetRoleInfo(555) == nil", "true"},
      {"S.Cur.HasClient", "true"},
      {"S.Cur.FormMgr == UI.FormMgr and UI.FormMgr ~= nil", "true"},
      {"type(S.GameServerMgr)", "userdata"},
      {"N.Instance:IsConnected()", "true"},
      {"UI.AtlasCache:HasAtlas('NoSuchAtlas')", "false"},
  });
}

// A form node's Lua object is found from the node or its scene object; its handle takes the
// answers of both message boxes, OK as 1 and cancel as 2, with the data given.
TEST_F(ModuleFacadeLoopbackTest, NodeObjectsAreFoundAndAnswerMessageBoxes) {
  MakeScreenRoot();
  LoginAsHero();
  LoadScripts();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(kAsker));
  engine::GameObject* anchor = eng->Find("Anchor_Center");
  ASSERT_TRUE(anchor);
  auto* node = eng->CreateGameObject("AskerNode", anchor->transform())->AddComponent<UILuaNode>();
  node->InitScriptObject("Asker");
  engine::GameObject* plain = eng->CreateGameObject("Plain");
  lua::LuaState* ls = ScriptMgr::Instance().env();
  ls->SetGlobal("node", UILuaBinding::Obj(node));
  ls->SetGlobal("plain", UILuaBinding::Obj(plain));
  Expect({
      {"UI.GetScriptClass(node).tag", "asker"},
      {"UI.GetScriptClass(node.gameObject).tag", "asker"},
      {"tostring(UI.GetScriptClass(plain)) .. tostring(UI.GetScriptClass(nil))", "nilnil"},
      {"UI.GetScriptObject(node):GetTable() == UI.GetScriptClass(node)", "true"},
      {"tostring(UI.GetScriptObject(nil))", "nil"},
  });

  ASSERT_TRUE(Run("UI.ShowMessageBox('Sell', 'Sure?', UI.GetScriptObject(node), 'OnAnswer', 5)"));
  Frames(2);
  ASSERT_TRUE(BoxShown());
  ASSERT_TRUE(UIMessageBox::mInstance);
  UIMessageBox::mInstance->OnBtnOK();
  ASSERT_TRUE(Run("UI.ShowMessageBoxSingle('Quit', 'Now?', UI.GetScriptObject(node), 'OnAnswer', 'x')"));
  Frames(2);
  ASSERT_TRUE(UIMessageBox::mInstance);
  UIMessageBox::mInstance->OnBtnCancel();
  Expect({{"UI.GetScriptClass(node).heard", "Sell/Sure?/5/1;Quit/Now?/x/2;"}});
  // No handle to answer to: the calling script fails and no box is queued for it.
  EXPECT_FALSE(Run("UI.ShowMessageBox('Lost', 'No one hears', nil, 'OnAnswer', 1)"));
  EXPECT_FALSE(Run("UI.ShowMessageBox('Lost', 'No one hears', UI.GetScriptClass(node), 'OnAnswer', 1)"));
  ls->SetGlobal("node", lua::LuaValue());
  ls->SetGlobal("plain", lua::LuaValue());
}

// The list form of the gain icons takes {idx =, num =} entries, {index, count} pairs and a
// client list, and skips entries that are neither.
TEST_F(ModuleFacadeLoopbackTest, GainIconListsShowEveryPairInOrder) {
  MakeScreenRoot();
  eng->resources().RegisterTemplate("Prefab/GUI/UIHudMsg", engine::Template::FromJson(R"({"name": "Hud", "components": [
      {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Line"}, "trListParent": {"ref": ""}}},
      {"type": "UIHUDGainIcon"}],
    "children": [{"name": "Line", "components": [{"type": "widgets.Label"}]}]})", nullptr));
  LoginAsHero();
  LoadScripts();
  ASSERT_TRUE(Run("UI.ShowItemGainIcon({ { idx = 501, num = 2 }, { 502, 3 }, 'junk', { idx = 503 } })"));
  Frames(2);
  EXPECT_TRUE(Logged("hud: gain icons 501x2 502x3")) << "list of tables";
  EXPECT_FALSE(Logged("503x"));
  ASSERT_TRUE(Run("UI.ShowItemGainIcon(ScriptInterface.ScriptContainers.NewListFromTable({ { idx = 504, num = 1 } }))"));
  Frames(200, 0.05f);
  EXPECT_TRUE(Logged("hud: gain icons 504x1")) << "client list";
}

TEST_F(ModuleFacadeLoopbackTest, MainRoleObjectsAndReadsAnswerFromTheClient) {
  EnterWithGear();
  Def::Level passed;
  passed.set_scene(801);
  passed.set_star(3);
  PlayerPVEHistory::Instance().AddUpdate(passed, false);
  Expect({
      {"M.SelfId", "42"},
      {"#M.ItemPackage.lstItem", "2"},
      {"M.EquipList.lstItem[1].id", "3"},
      {"type(M.SkillList) .. type(M.GetQuestMgr()) .. type(M.FriendMgr) .. type(M.MailMgr) .. type(M.GuildMgr)",
       "userdatauserdatauserdatauserdatauserdata"},
      {"M.GetQuestMgr():GetQuestCount() >= 0", "true"},
      {"M.PVEHistory:FindByScene(801).star", "3"},
      {"M.GetEquipedEquip(U.GetItemPart(11, 961001)).id", "3"},
      {"tostring(M.GetEquipedEquip(U.GetItemPart(7, 961004)))", "nil"},
      {"M.CreatePetItem(961003, 1).idx .. ' ' .. tostring(M.CreateRideItem(961003, 1))", "961003 nil"},
      {"tostring(M.CreatePetItem(961004, 1))", "nil"},
      {"M.GetRushChallengeScore({ counter = { { type = 11000101, num = 30 }, { type = 11000102, num = 12 } } })", "30"},
      {"M.GetYesterdayRushChallengeScore({ counter = { { type = 11000102, num = 12 } } })", "12"},
      {"M.GetRushChallengeScore({}) .. M.GetRushChallengeGroup(M.GetRoleInfo())", "00"},
      {"tostring(M.GetCounterIncConf(987))", "nil"},
      {"tostring(M.GetRoleQuestOfHighRankSkill())", "nil"},
  });
  // An atlas group listing cards in slots a, c and e, of which the bag holds the helm and the
  // stone; a group without its row lists none.
  Config::AtlasGroup groups;
  auto* g = groups.add_item();
  g->set_idx(7);
  g->set_atlas_idx(3);
  g->set_card_a(kHelm);
  g->set_card_c(kStone);
  g->set_card_e(961099);
  Send("Msg.GetConfig.Res", Delivery({{907, &groups}}));
  Sync();
  Expect({
      {"table.concat({tostring(M.CheckAtlasGroupActiveStaus(3, 7)[1]), M.CheckAtlasGroupActiveStaus(3, 7)[2], "
       "M.CheckAtlasGroupActiveStaus(3, 7)[3]}, ' ')",
       "false 3 2"},
      {"table.concat({tostring(M.CheckAtlasGroupActiveStaus(3, 8)[1]), M.CheckAtlasGroupActiveStaus(3, 8)[2], "
       "M.CheckAtlasGroupActiveStaus(3, 8)[3]}, ' ')",
       "false 0 0"},
  });
  // The rename form opens over the hub, which this login has not reached.
  EXPECT_FALSE(Run("M.InvokeChangeNameUI(100020)"));
  // A role record that is no table fails the calling script.
  EXPECT_FALSE(Run("return M.GetRushChallengeScore(5)"));
  ClearNotices();
  ASSERT_TRUE(Run("M.PrintItem(961004) M.PrintItem(961099)"));
  Frames(2);
  const auto notices = Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].sMsg.find("Stone"), std::string::npos) << notices[0].sMsg;
}

// A mini scene comes from the current root, which holds one at a time; without a root there is
// none, and a clear empties the root.
TEST_F(ModuleFacadeLoopbackTest, MiniScenesComeFromTheCurrentRoot) {
  LoginAsHero();
  LoadScripts();
  eng->resources().RegisterTemplate("Prefab/GUI/MiniScene/Probe", engine::Template::FromJson(
      R"({"name": "ProbeScene", "components": [{"type": "UI3DMiniScene"}]})", nullptr));
  Expect({{"M.GetMiniScene('Probe')", "nil"}});
  auto* root = eng->CreateGameObject("MiniRoot")->AddComponent<UI3DMiniSceneRoot>();
  Frames(1);
  Expect({
      {"M.GetMiniScene('Probe').gameObject.name", "ProbeScene"},
      {"M.GetMiniScene('NoSuchKind')", "nil"},
  });
  EXPECT_FALSE(root->mCurScene) << "the second call cleared the first scene";
  Expect({{"M.GetMiniScene('Probe') ~= nil", "true"}});
  ASSERT_TRUE(root->mCurScene);
  ASSERT_TRUE(Run("M.ClaerMiniScene()"));
  Frames(1);
  EXPECT_FALSE(root->mCurScene);
}

// The shipped probe script reads the facades when the client tells Lua that the quests changed.
TEST_F(ModuleFacadeLoopbackTest, TheShippedProbeLooksWhenTheQuestsChange) {
  EnterWithGear();
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/cons/Modules.lua", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  ScriptMgr::Instance()._LoadTextAssets({std::make_shared<const TextAsset>(TextAsset{"Game", "Game = { Start = function() end }"}),
                                         std::make_shared<const TextAsset>(TextAsset{"Modules", text.str()})});
  ASSERT_TRUE(Client::Cur() && Client::Cur()->mQuestMgr);
  Client::Cur()->mQuestMgr->NotifyChange();
  Expect({
      {"ModuleProbe.worn", "1"},
      {"ModuleProbe.linked", "true"},
      {"ModuleProbe.forms", "true"},
      {"tostring(ModuleProbe.bag and ModuleProbe.mails and ModuleProbe.variables and ModuleProbe.teams)", "true"},
  });
  EXPECT_TRUE(Logged("modules: ")) << "the probe says what it found";
}

// Before a role is chosen the role's objects read as nil, the client's managers are there,
// and what needs the role fails the calling script.
TEST_F(ModuleFacadeLoopbackTest, WithoutAMainRoleTheRoleObjectsAreNil) {
  LoginOnly();
  Sync();
  LoadScripts();
  Expect({
      {"M.SelfId", "0"},
      {"tostring(M.GetSelf()) .. tostring(M.EquipList) .. tostring(M.SkillList)", "nilnilnil"},
      {"tostring(M.GetCounterIncConf(5))", "nil"},
      {"type(M.ItemPackage) .. type(M.MailMgr)", "userdatauserdata"},
  });
  EXPECT_FALSE(Run("return M.GetRoleQuestOfHighRankSkill()"));
  EXPECT_FALSE(Run("return M.CheckAtlasGroupActiveStaus(3, 7)")) << "an atlas group is read for the main role";
}

}  // namespace
}  // namespace clienttest
