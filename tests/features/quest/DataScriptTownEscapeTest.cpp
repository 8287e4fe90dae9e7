// Lua that comes with data, against the ways it enters the running client in the town: a
// story dialog node's script and a guide's script action. Each escape of the shared table
// fails or is cut, is logged once, leaves the game's script and its message handlers as they
// were, and the town goes on. The fight's ways in are tried in
// tests/battle/DataScriptEscapeTest.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../../app/ClientFixture.h"
#include "../../battle/DataScriptEscapes.h"
#include "actor/PlayerResMgr.h"
#include "battle/UINPCDialog.h"
#include "data/ConfigMgr.h"
#include "data/NPCDialogConf.h"
#include "features/quest/GuideAction.h"
#include "features/quest/GuideActionMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "mode/GameMode.h"
#include "net/NetworkManager.h"
#include "platform/engine/Template.h"
#include "scene/SceneConfMgr.h"
#include "support/Watchdog.h"

namespace clienttest {
namespace {

using escapes::Escape;
using escapes::kEscapes;
using escapes::Lua;

constexpr int32_t kTown = 991000;
constexpr int32_t kDialogBase = 800;

constexpr const char* kHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
  "children": [{"name": "Forms"}, {"name": "Modal"}]})";

class DataScriptTownEscapeTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(5, "GUI");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kHub}});
    // The dialog form as the build packs it from data-src/ui/bundles.
    const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
    const std::filesystem::path to = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(to);
    std::filesystem::copy_file(from / "uinpcdialog.bytes", to / "uinpcdialog.bytes",
                               std::filesystem::copy_options::overwrite_existing);
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    row->set_rolelv_limit(1);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    // One dialog of one node spoken by the main role per escape: the node's script is the escape.
    std::string dialogs = "id\tnpc\ttext\tscript\n";
    for (size_t i = 0; i < std::size(kEscapes); ++i)
      dialogs += std::to_string(kDialogBase + int(i)) + "\t0\tLine\t" + kEscapes[i].chunk + "\n";
    ConfigMgr::Instance().SetConfigText("Dialog", dialogs);
    NPCDialogConf::DestroyInstance();
  }
  void TearDown() override {
    GuideActionMgr::Instance().ClearOnLogout();
    ConfigMgr::Instance().RemoveConfigText("Dialog");
    NPCDialogConf::DestroyInstance();
    std::filesystem::remove("escaped-by-os");
    std::filesystem::remove("escaped-by-io");
    ClientTest::TearDown();
  }
  UILobby* EnterTown() { return EnterHubTown(kTown, 20); }
  // The dialog form's display-only character, as shipped.
  static void ShipGUIPlayer() {
    std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/Resources/Prefab/Player/PlayerGUI.json");
    std::ostringstream gui;
    gui << in.rdbuf();
    std::string err;
    ASSERT_TRUE(PlayerResMgr::Cur());
    PlayerResMgr::Cur()->pfUIPlayer = engine::Template::FromJson(gui.str(), &err);
    ASSERT_TRUE(PlayerResMgr::Cur()->pfUIPlayer) << err;
  }
};

TEST_F(DataScriptTownEscapeTest, EveryEscapeFailsOrIsCutThroughADialogNodeAndAGuideActionAndTheTownGoesOn) {
  const testsupport::Watchdog watchdog(std::chrono::seconds(120), "the escapes in the town");
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(escapes::kGameScript));
  UILobby* hub = EnterTown();
  ASSERT_NE(hub, nullptr);
  ShipGUIPlayer();
  GameMode::Cur()->StartLogic("ProbeLogic", "");
  ASSERT_TRUE(Lua("Probe.run ~= nil").ToBool());
  ScriptMgr& sm = ScriptMgr::Instance();
  const lua::LuaValue count = sm.GetByPath("Probe.Count"), call = sm.GetByPath("ProbeLogic.Call");
  auto townUnchanged = [&](const std::string& what) {
    EXPECT_TRUE(Lua(escapes::kGameUnchanged).ToBool()) << what;
    EXPECT_TRUE(sm.GetByPath("Probe.Count") == count) << what;
    EXPECT_TRUE(sm.GetByPath("ProbeLogic.Call") == call) << what;
    EXPECT_EQ(NetworkManager::Cur()->eventHandler().mapLuaH.count("Msg.HeartBeat.Res"), 0u) << what;
    EXPECT_FALSE(std::filesystem::exists("escaped-by-os")) << what;
    EXPECT_FALSE(std::filesystem::exists("escaped-by-io")) << what;
    EXPECT_EQ(Lobby::UI(), hub) << what;
  };
  struct Way {
    const char* name;
    const char* failed;
    std::function<void(size_t)> run;
  };
  const Way ways[] = {
      {"dialog node", "Sandboxed chunk dialog failed",
       [&](size_t i) {
         auto* dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(kDialogBase + int(i)));
         ASSERT_NE(dlg, nullptr);
         dlg->OnClose();
         Frames(2);
       }},
      {"guide action", "Sandboxed chunk guide failed",
       [&](size_t i) {
         GuideActionMgr::Instance().AddAction(std::make_unique<GuideAction_Script>(kEscapes[i].chunk));
         Frames(1);
         EXPECT_TRUE(GuideActionMgr::Instance().IsEmpty());
       }},
  };
  for (size_t i = 0; i < std::size(kEscapes); ++i) {
    const Escape& e = kEscapes[i];
    SCOPED_TRACE(e.name);
    for (const Way& w : ways) {
      SCOPED_TRACE(w.name);
      escapes::ExpectEnded(console, e, w.failed, [&] { w.run(i); }, [&](int n) { Frames(n); });
      townUnchanged(std::string(w.name) + ": " + e.name);
    }
  }
  // A dialog node and a guide action still reach the game's API the allowed way.
  ConfigMgr::Instance().SetConfigText("Dialog", "id\tnpc\ttext\tscript\n1\t0\tLine\tProbe.Count()\n");
  NPCDialogConf::DestroyInstance();
  auto* dlg = dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(1));
  ASSERT_NE(dlg, nullptr);
  dlg->OnClose();
  GuideActionMgr::Instance().AddAction(std::make_unique<GuideAction_Script>("Probe.Count()"));
  Frames(3);
  EXPECT_EQ(Lua("Probe.counted").ToInt64(), 2);
  EXPECT_EQ(Lobby::UI(), hub);
}

}  // namespace
}  // namespace clienttest
