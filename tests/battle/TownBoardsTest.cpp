// Boards in the town, through the real process root and Client: the hub's board root gives
// the main role its board when the town builds it, the board shows the role's level and name
// in the own name colour, stands over the role on the UI camera and goes with the town.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../actor/CharacterSessionSupport.h"
#include "../actor/CharacterTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "FightTestSupport.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "core/SceneInput.h"
#include "data/ConfigMgr.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "scene/SceneConfMgr.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

// Two scene rows on one map model that differ only in index and category, 93 for the ordinary town
// and 95 for the guild-dungeon lobby, so a difference between them in the title test comes from
// the category.
constexpr int32_t kBoardTown = 991000, kDungeonTown = 991009;
constexpr int32_t kTownMonster = 8201;

// Shipped under the key "3", the number the tests pass to DeliverClassAndHero, so the role that
// gets built has a stand and a run act.
constexpr const char* kBoardTownActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,1000" AnmClip="stand" /></Anm>
  <Anm id="110"><SubAct TimeRange="0,1000" AnmClip="run" /></Anm>
</AnmType>)";

// Builds a small but complete town on disk for the real client to load: scenes, a map model, hub
// templates and scene rows. Each test then logs in, delivers the hero and changes scene, and waits
// for bMainRoleBuiltAlready before it looks at a board. What is written here has to be in place
// before ChangeScene, because the town is put together from it.
class TownBoardsTest : public chartest::HeroClientTest {
 protected:
  // The acts go into the data directory before the base set-up runs. The act groups sit in a
  // singleton, so they are cleared before loading and nothing from an earlier test stays among
  // them.
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", kBoardTownActs}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    // The UI camera, the hub and the objects under the hub are all put on layer 5 below, so the
    // layer gets its name first.
    eng->physics().SetLayerName(5, "GUI");
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    // The main camera's object is called "MainCamera" without a space and is found by its tag,
    // which leaves the name "Main Camera" free for the follow test. The UI camera's orthographic
    // size of 1 makes its view 2 units high, the factor 2 in the first test's expected positions.
    const std::string town = R"({"objects": [
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "MainCamera", "tag": "MainCamera", "transform": {"position": [2, 2, -10]}, "components": [{"type": "Camera"}]},
      {"name": "UICamera", "layer": 5, "components": [{"type": "widgets.Camera", "fields": {"orthographicSize": 1}}]}]})";
    h.WriteScene("Lobby", 6, town);
    h.WriteScene("GuildLobby", 7, town);  // the guild-dungeon lobby is a guild town
    scenetest::ShipMapModel(h.DataDir(), "Town", R"({"name": "Town", "children": [{"name": "logic", "children": [
        {"name": "sec", "transform": {"position": [0, 0, -3]}, "components": [{"type": "SceneSections",
          "fields": {"m_sections": [{"m_left": -20, "m_right": 20}], "m_fSizeZ": 6}}]},
        {"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [{"type": "SceneZone", "fields": {"m_Id": 1}}]}]}]})");
    // One template serves both hubs, with only the component type swapped in. The Board child is
    // the inactive prefab, so a visible board has to be a copy of it. The second line starts as
    // "unset", which tells a line nobody wrote to from one that was emptied on purpose.
    const auto hub = [](const char* type) {
      return std::string(R"({"name": "UILobby", "layer": 5, "components": [
      {"type": ")") + type + R"(", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
        "mInfoBoardRoot": {"ref": "Boards"}}}],
      "children": [{"name": "Forms", "layer": 5}, {"name": "Modal", "layer": 5},
        {"name": "Boards", "layer": 5, "components": [{"type": "PlayerInfoBoardContainer", "fields": {
          "goPrefabInfoBoard": {"ref": "Boards/Board"}}}], "children": [
          {"name": "Board", "layer": 5, "active": false, "components": [{"type": "PlayerInfoBoard", "fields": {
            "mTxtName": {"ref": "Boards/Board/Name"}, "mTxtInfo1": {"ref": "Boards/Board/Info"},
            "mTxtInfo2": {"ref": "Boards/Board/Info2"}}}], "children": [
            {"name": "Name", "layer": 5, "components": [{"type": "widgets.Label", "fields": {"font": "RefFont1"}}]},
            {"name": "Info", "layer": 5, "components": [{"type": "widgets.Label", "fields": {"font": "RefFont1"}}]},
            {"name": "Info2", "layer": 5, "components": [{"type": "widgets.Label", "fields": {"font": "RefFont1",
              "text": "unset"}}]}]}]}]})";
    };
    h.WriteTemplateBundle("UILobby", {{"UILobby", hub("UILobby")}});
    h.WriteTemplateBundle("UIGuildLobby", {{"UIGuildLobby", hub("UIGuildLobby")}});
    // The rows go into a copy of the table and the shared pointer is swapped at the end, so the
    // table that was there before is not changed for anyone still holding it.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kBoardTown);
    row->set_type(0);
    row->set_cate(93);
    row->set_model("Map/Town");
    // A guild-dungeon lobby on the same map.
    *table->add_item() = *row;
    // The last item is the copy just made of the town's row. It keeps type 0 and the Town model,
    // and only the index and the category are overwritten.
    table->mutable_item(table->item_size() - 1)->set_idx(kDungeonTown);
    table->mutable_item(table->item_size() - 1)->set_cate(95);
    SceneConfMgr::Instance().mSceneBaseConf = table;
  }
  // The singletons outlive a single test, so acts, assets, level name, scene resources, joystick
  // and NPC types are dropped here, before the base tears the client down.
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    LoadLevel::sLevelName.clear();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneInput::Instance().mCurJoystick = nullptr;
    NPCRoleConf::Instance().mNPCTypes.reset();
    ClientTest::TearDown();
  }
};

TEST_F(TownBoardsTest, TheRoleBuiltInTheTownGetsItsBoardUnderTheHubsRoot) {
  LoginOnly();
  DeliverClassAndHero(3);
  ChangeScene(kBoardTown, 5001);
  // Lobby::Cur() is checked first because there may be no town yet while the scene is loading. The
  // two frames that follow let the board be filled and placed.
  ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }));
  Frames(2);
  UILobby* hub = Lobby::UI();
  ASSERT_NE(hub, nullptr);
  PlayerMain* role = me()->PlayerComponent();
  ASSERT_NE(role, nullptr);
  PlayerInfoBoard* board = role->mInfoBoard.Get();
  ASSERT_NE(board, nullptr) << "the hub existed when the role was built";
  EXPECT_EQ(board->transform()->parent(), hub->mInfoBoardRoot->transform());
  EXPECT_TRUE(board->gameObject()->activeInHierarchy());
  EXPECT_EQ(board->mTxtName->text(), "Lv10 Hero");
  // The expected green is 235/255.
  EXPECT_NEAR(board->mTxtName->color().g, 0.92156863f, 1e-6);
  // Over the role's head on the UI camera, through the town's main camera.
  engine::GameObject* camGo = eng->FindWithTag("MainCamera");
  ASSERT_NE(camGo, nullptr);
  // The board's anchor is 0.2 above the role's height, taken as a viewport point where 0.5 is the
  // middle of the screen.
  const engine::Vector3 v = camGo->GetComponent<engine::Camera>()->WorldToViewportPoint(
      role->GetPos() + engine::Vector3{0, role->RoleHeight() + 0.2f, 0});
  // Viewport to UI world by hand, for a UI camera at the origin with size 1 on a 1280 by 720
  // screen. A viewport x of 0.75 gives 0.25 * 2 * 1280 / 720, about 0.889, and a y of 0.75 gives
  // 0.5.
  EXPECT_NEAR(board->transform()->position().x, (v.x - 0.5f) * 2 * 1280 / 720, 1e-4);
  EXPECT_NEAR(board->transform()->position().y, (v.y - 0.5f) * 2, 1e-4);
  // A camera put in place of the main one, on the same object, is the one the board follows.
  eng->DestroyImmediate(camGo->GetComponent<engine::Camera>());
  // The new camera sits on the same object, so tag and transform stay as they were and only the
  // component differs. A board holding on to the destroyed camera could not pass the checks below.
  auto* wide = camGo->AddComponent<engine::Camera>();
  const engine::Vector3 head = role->GetPos() + engine::Vector3{3, role->RoleHeight() + 0.2f, 0};
  // Taken before the field of view changes. It is compared with the wide result further down,
  // since without a real difference the position checks would pass for either view.
  const engine::Vector3 narrow = wide->WorldToViewportPoint(head);
  wide->fieldOfView = 90;
  role->SetPos(head.x, role->GetPos().y, head.z);
  Frames(1);
  // The expected point is computed from head and not from the role, so the role must really have
  // stayed where it was put.
  ASSERT_NEAR(role->GetPos().x, head.x, 1e-4);
  const engine::Vector3 w = wide->WorldToViewportPoint(head);
  ASSERT_GT(std::abs(w.x - narrow.x), 1e-3f) << "the wider view puts the head elsewhere";
  EXPECT_NEAR(board->transform()->position().x, (w.x - 0.5f) * 2 * 1280 / 720, 1e-4);
  EXPECT_NEAR(board->transform()->position().y, (w.y - 0.5f) * 2, 1e-4);
  // The handle yields null once the board is destroyed, whereas the raw pointer must not be used
  // after the scene change.
  const engine::Handle<PlayerInfoBoard> kept(board);
  ChangeScene(kBoardTown, 5002);
  ASSERT_TRUE(PumpUntil([&] { return !kept.Get(); })) << "the old town's board goes with it";
}

// A board stands still through frames where nothing of its place changed, and follows each
// change of what makes its place: the main camera's place and view, which camera is the main
// one, the UI camera, its own parent and the role under it.
TEST_F(TownBoardsTest, TheBoardFollowsEachChangeOfWhatPlacesIt) {
  LoginOnly();
  DeliverClassAndHero(3);
  ChangeScene(kBoardTown, 5001);
  ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }));
  Frames(2);
  PlayerMain* role = me()->PlayerComponent();
  ASSERT_NE(role, nullptr);
  PlayerInfoBoard* board = role->mInfoBoard.Get();
  ASSERT_NE(board, nullptr);
  widgets::Camera* ui = board->mCam.Get();
  ASSERT_NE(ui, nullptr);
  engine::GameObject* camGo = eng->FindWithTag("MainCamera");
  ASSERT_NE(camGo, nullptr);
  engine::Camera* cam = camGo->GetComponent<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  // Works out the expected place afresh at each call. It captures cam by reference, so a step that
  // reassigns cam also changes the camera the expectation is measured through. Going through ui
  // takes in the UI camera's current size and position, which the steps change too.
  auto placed = [&] {
    const engine::Vector3 v =
        cam->WorldToViewportPoint(role->GetPos() + engine::Vector3{0, role->RoleHeight() + 0.2f, 0});
    return ui->ViewportToWorldPoint({v.x, v.y, 0});
  };
  engine::Transform* parent = board->transform()->parent();
  ASSERT_NE(parent, nullptr);
  engine::Camera* named = nullptr;  // a second camera, found by the name before the tag
  // The steps build on each other: no change is undone before the next, and the last ones need the
  // camera made and remembered by earlier ones, so their order matters.
  const struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"the main camera moved",
       [&] {
         cam->transform()->SetPosition(cam->transform()->position() + engine::Vector3{0.5f, 0, 0});
       }},
      {"the main camera turned",
       [&] { cam->transform()->SetRotation(cam->transform()->rotation() * engine::Quaternion::Euler(0, 5, 0)); }},
      {"a wider view", [&] { cam->fieldOfView += 15; }},
      {"the UI camera's size", [&] { ui->SetOrthographicSize(ui->orthographicSize() * 1.5f); }},
      {"the UI camera moved",
       [&] {
         ui->transform()->SetPosition(ui->transform()->position() + engine::Vector3{0.1f, 0, 0});
       }},
      {"the board's parent moved",
       [&] {
         // The expected place does not depend on the parent, so a board merely carried along would
         // be off by 0.2 and 0.1.
         parent->SetPosition(parent->position() + engine::Vector3{0.2f, 0.1f, 0});
       }},
      {"the board moved by hand",
       [&] {
         board->transform()->SetPosition(engine::Vector3{5, 5, 0});
       }},
      {"the role moved", [&] { role->SetPos(role->GetPos().x + 1, role->GetPos().y, role->GetPos().z); }},
      {"a camera named as the main one came up",
       [&] {
         // The new camera is offset from the tagged one, so following the wrong camera shows up as
         // a wrong position.
         engine::GameObject* go = eng->CreateGameObject("Main Camera");
         go->transform()->SetPosition(cam->transform()->position() + engine::Vector3{1, 0.5f, 0});
         cam = go->AddComponent<engine::Camera>();
       }},
      {"the named one renamed: the tagged one is the main camera again",
       [&] {
         // Remembered before cam goes back to the tagged camera, because the next two steps rename
         // this one and switch it off.
         named = cam;
         cam->gameObject()->SetName("Spare Camera");
         cam = camGo->GetComponent<engine::Camera>();
       }},
      {"the named one named so again",
       [&] {
         named->gameObject()->SetName("Main Camera");
         cam = named;
       }},
      {"the named one switched off: the tagged one is the main camera again",
       [&] {
         named->gameObject()->SetActive(false);
         cam = camGo->GetComponent<engine::Camera>();
       }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    // The first frame shows that the change is followed at once, the second that the board then
    // stays in place.
    for (int i = 0; i < 2; ++i) {
      Frames(1);
      const engine::Vector3 want = placed();
      EXPECT_NEAR(board->transform()->position().x, want.x, 1e-4) << "frame " << i;
      EXPECT_NEAR(board->transform()->position().y, want.y, 1e-4) << "frame " << i;
    }
  }
}

// In the guild-dungeon lobby the board's second line titles each NPC by the script's counter
// of its id and is emptied for the main role; another player's line is left alone, and in an
// ordinary town nobody's line is touched.
TEST_F(TownBoardsTest, TheGuildDungeonLobbyTitlesItsNPCsByTheScriptsCounter) {
  LoginOnly();
  DeliverClassAndHero(3);
  Send("Msg.GetConfig.Res", fighttest::NPCTables(kTownMonster, kTownMonster + 1, 20));
  Sync();
  // The script is there for both cases, so untouched lines in the ordinary town are not due to a
  // missing counter. Id 51 gets "Floor 51" and id 52 an empty title.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "GuildDungeonCounter = { GetTitle = function(id) if id == 52 then return '' end return 'Floor ' .. id end }"));
  struct Case {
    const char* what;
    int32_t scene;
    const char* role, *npc, *mute, *other;  // the second lines expected
  };
  const Case cases[] = {
      {"the guild-dungeon lobby", kDungeonTown, "", "Floor 51", "unset", "unset"},
      {"an ordinary town", kBoardTown, "unset", "unset", "unset", "unset"},
  };
  int64_t dsid = 5001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangeScene(c.scene, dsid++);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::Cur() && Lobby::Cur()->bMainRoleBuiltAlready; }));
    Lobby* town = Lobby::Cur();
    // The two NPCs differ only in their serial, which is the id the counter receives.
    for (int32_t serial : {51, 52}) {
      Config::SceneNPC::Item row;
      row.set_scene(c.scene);
      row.set_serial(serial);
      row.set_npcidx(kTownMonster);
      row.set_level("5");
      row.set_postype("p");
      row.set_cellx(3);
      ASSERT_NE(town->SpawnSceneNPC_Imp(&row), nullptr);
    }
    // Looks the NPC up anew at each call and gives null while it is not there, so it can be polled
    // in the wait below.
    const auto npc = [&](int32_t serial) {
      NPC* n = town->GetNPCBySn(serial);
      return n ? n->PlayerComponent() : nullptr;
    };
    Msg::SyncRoles::Res res;
    *res.add_role() = chartest::HeroRole(3100);
    res.mutable_role(0)->set_name("Visitor");
    Send("Msg.SyncRoles.Res", res);
    Sync();
    ASSERT_TRUE(PumpUntil([&] {
      Player* v = client().mPlayerManager->GetPlayer(3100);
      return v && v->PlayerComponent() && v->PlayerComponent()->mInfoBoard.Get() && npc(51) &&
             npc(51)->mInfoBoard.Get() && npc(52) && npc(52)->mInfoBoard.Get();
    }));
    // Extra frames after the boards exist, so that a line written when it should be left alone has
    // time to show.
    Frames(2);
    // A missing board gives a text that no case expects, so the comparison fails with a readable
    // message and nothing null is dereferenced.
    const auto second = [](PlayerMain* pl) {
      PlayerInfoBoard* b = pl ? pl->mInfoBoard.Get() : nullptr;
      return b && b->mTxtInfo2.Get() ? b->mTxtInfo2->text() : std::string("(no board)");
    };
    // In the guild-dungeon lobby this line must be truly empty, unlike that of NPC 52, whose empty
    // title leaves "unset" standing.
    EXPECT_EQ(second(me()->PlayerComponent()), c.role);
    EXPECT_EQ(second(npc(51)), c.npc);
    EXPECT_EQ(second(npc(52)), c.mute) << "an empty title leaves the line";
    EXPECT_EQ(second(client().mPlayerManager->GetPlayer(3100)->PlayerComponent()), c.other);
  }
}

}  // namespace
}  // namespace clienttest
