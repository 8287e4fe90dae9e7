// Cut-scene playback in the running client, through the machine functions "StoryPlayer.*":
// the story camera made from its template on first need outranks the scene's camera place
// while enabled, glides damped and speed-limited and stops near its target; dialog waits
// last at least half a second; story documents list their nodes.
#include <filesystem>
#include <fstream>
#include <random>

#include "../app/ClientFixture.h"
#include "mode/StoryPlayer.h"
#include "scene/CamPlaceMgr.h"
#include "scene/GameFunctionMap.h"
#include "scene/StoryConf.h"

namespace clienttest {
namespace {

using ActionNode::MachineValue;

// The story camera: the director on the root, its place 10 units behind the look point.
constexpr const char* kStoryCam = R"({
  "name": "StoryCam",
  "components": [{"type": "StoryCamDirector", "fields": {"mCamPlace": {"ref": "place"}}}],
  "children": [
    {"name": "look", "transform": {"position": [0, 1, 0]}},
    {"name": "place", "transform": {"position": [0, 1, -10]},
     "components": [{"type": "CamPlace", "fields": {"nPriority": 100, "trLookAt": {"ref": "look"}}}]}
  ]
})";

class StoryTest : public ClientTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(h.DataDir() / "Resources/Prefab/Scene");
    std::ofstream(h.DataDir() / "Resources/Prefab/Scene/StoryCam.json") << kStoryCam;
    ClientTest::SetUp();
    StoryPlayer::Instance().bIsPlaying = false;
  }

  static MachineValue Call(const std::string& name, const ActionNode::Args& args = {}) {
    auto f = ActionNode::GameFunctionMap::Instance().GetFuncByName("StoryPlayer." + name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->Call(args) : MachineValue();
  }
  static StoryCamDirector* Cam() { return StoryPlayer::Instance().mCamCtrl.Get(); }
  static float LookX() { return Cam()->mCamPlace->trLookAt->localPosition().x; }
};

TEST_F(StoryTest, TheStoryCameraOutranksTheScenePlaceOnlyWhileEnabled) {
  engine::GameObject* scenePlace = eng->CreateGameObject("ScenePlace");
  engine::GameObject* sceneLook = eng->CreateGameObject("SceneLook");
  auto* place = scenePlace->AddComponent<CamPlace>();
  place->nPriority = 1;
  place->trLookAt = sceneLook->transform();
  scenePlace->SetActive(false);
  scenePlace->SetActive(true);
  ASSERT_EQ(CamPlaceMgr::Instance().CurPlace(), place);

  Call("CameraMove", {MachineValue(3.0f), MachineValue(0.5f)});
  EXPECT_EQ(Cam(), nullptr) << "no story camera before CameraEnable";
  Call("CameraEnable", {MachineValue(4.0f), MachineValue(0.5f)});
  ASSERT_NE(Cam(), nullptr);
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), Cam()->mCamPlace);
  EXPECT_FLOAT_EQ(LookX(), 4) << "MoveImmediate puts the look point on its target";
  EXPECT_FLOAT_EQ(Cam()->mCamPlace->trLookAt->localPosition().y, 1.5f);
  EXPECT_FLOAT_EQ(Cam()->fOriLookDist, 10);
  Call("CameraDisable");
  EXPECT_EQ(CamPlaceMgr::Instance().CurPlace(), place);
  StoryCamDirector* first = Cam();
  Call("CameraEnable", {MachineValue(0.0f), MachineValue(0.0f)});
  EXPECT_EQ(Cam(), first) << "the story camera is kept and reused";
}

// Damping 1, max speed 5, a 0.02 s frame: 10 units from the target the lerp gives 0.2, the
// limit 0.1. Distance is limited the same way; within 0.3 of the target the glide stops.
TEST_F(StoryTest, TheGlideIsDampedSpeedLimitedAndStopsNearItsTarget) {
  Call("CameraEnable", {MachineValue(0.0f), MachineValue(0.0f)});
  ASSERT_NE(Cam(), nullptr);
  Call("CameraMove", {MachineValue(10.0f), MachineValue(0.0f)});
  Cam()->_Step(0.02f);
  EXPECT_NEAR(LookX(), 0.1f, 1e-5);
  Call("CameraSetMoveMaxSpeed", {MachineValue(100.0f)});
  Cam()->_Step(0.02f);
  EXPECT_NEAR(LookX(), 0.1f + 9.9f * 0.02f, 1e-4) << "without the limit the lerp step holds";

  Call("CameraSlideIn", {MachineValue(2.0f)});
  const float d0 = Cam()->fCurLookDist;
  Cam()->_Step(0.02f);
  EXPECT_NEAR(Cam()->fCurLookDist, d0 - 4 * 0.02f, 1e-4) << "distance glides at most 4 units a second";

  Cam()->mCamPlace->trLookAt->SetLocalPosition({9.75f, 1, 0});
  Cam()->_Step(0.0f);
  EXPECT_EQ(Cam()->mStatus, StoryCamDirector::eStatus::stop) << "0.25 from the target";
  Call("CameraMove", {MachineValue(20.0f), MachineValue(0.0f)});
  Cam()->_Step(0.0f);
  EXPECT_EQ(Cam()->mStatus, StoryCamDirector::eStatus::move_approach);
}

TEST_F(StoryTest, PlayingFlagAndDialogWaitOfAtLeastHalfASecond) {
  EXPECT_FALSE(Call("IsStoryPlaying").ToBool());
  Call("DoStart");
  EXPECT_TRUE(StoryPlayer::IsStoryPlaying());
  Call("DoEnd");
  EXPECT_FALSE(StoryPlayer::IsStoryPlaying());

  MachineValue v = Call("StartDialogAndWait", {MachineValue(int32_t(7))});
  const auto* w = v.As<std::shared_ptr<ActionNode::ActionWaitObject>>();
  ASSERT_TRUE(w && *w);
  auto* dlg = dynamic_cast<StoryPlayer::WaitDialogObject*>(w->get());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->nDlgID, 7);
  dlg->OnStart(nullptr);
  for (float t : {0.2f, 0.29f}) {
    EXPECT_FALSE(dlg->IsEnded());
    dlg->OnUpdate(t);
  }
  EXPECT_FALSE(dlg->IsEnded()) << "0.49 s";
  dlg->OnUpdate(0.02f);
  EXPECT_TRUE(dlg->IsEnded()) << "no dialog form shown: ends once 0.5 s have passed";
}

TEST(StoryConfTest, NodesAnywhereBelowInDocumentOrder) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<Story><Node type="1"/><Group><Node/><Node type="x"/></Group><Other type="1"/></Story>)"));
  StoryConf conf;
  conf.ParseXml(doc.child("Story"));
  ASSERT_EQ(conf.lstNode.size(), 3u);
  EXPECT_EQ(conf.lstNode[0].eType, eStoryNodeType::cam_enable);
  EXPECT_EQ(conf.lstNode[1].eType, eStoryNodeType::none);
  EXPECT_EQ(conf.lstNode[2].eType, eStoryNodeType::none);
}

// Story documents mutated byte by byte under a fixed seed: parsing never fails, every node
// read stands for one "Node" element and carries a type read from its attribute or none.
TEST(StoryConfTest, MutatedDocumentsGiveOneNodePerNodeElement) {
  const std::string base = R"(<Story><Node type="1"/><G><Node type="0"/><Node/></G><Node type="12"/></Story>)";
  std::mt19937 rng(1227);
  for (int i = 0; i < 500; ++i) {
    std::string text = base;
    for (int k = std::uniform_int_distribution<int>(1, 4)(rng); k > 0; --k)
      text[std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng)] =
          "<>/\"= aNode1x"[std::uniform_int_distribution<int>(0, 13)(rng)];
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) continue;
    StoryConf conf;
    conf.ParseXml(doc.document_element());
    EXPECT_EQ(conf.lstNode.size(), doc.document_element().select_nodes(".//Node").size()) << text;
  }
}

}  // namespace
}  // namespace clienttest
