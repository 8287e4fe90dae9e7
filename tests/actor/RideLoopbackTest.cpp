// Mounts in the running client: the "Ride" text shipped in an enciphered configuration
// bundle, the mount model chosen by the worn mount's star and found in its bundle group or the
// unsuffixed one, the rider's acts and the mount's animation per configured state, the
// mirrored model, the rider seated on the back point, the mounted height and the dismount.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "CharacterSessionSupport.h"
#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "item/EquipItemProMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "mode/BattlePubEffectContainer.h"
#include "mode/GameMode.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Template.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kStag = 850001, kBoar = 850002, kCrate = 850003, kStub = 850004;
constexpr int32_t kTown = 991000;

constexpr const char* kPlayerTemplate = R"({
  "name": "Player",
  "components": [{"type": "CharacterController"}],
  "children": [{"name": "EfManager"}, {"name": "AttBoxM"}]
})";
// The hero's model: its pelvis 0.8 above its origin.
constexpr const char* kModelTemplate = R"({
  "name": "M1011",
  "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4}}],
  "children": [{"name": "Pelvis", "transform": {"position": [0, 0.8, 0]},
                "components": [{"type": "ModelTagPoint", "fields": {"sName": "Pelvis"}}]}]
})";
// A mount with its seat 1.5 up and 0.2 forward, its animation and a mark naming the asset.
std::string MountTemplate(const std::string& mark) {
  return R"({"name": "mount", "transform": {"scale": [1, 1, 2]},
    "components": [{"type": "Animation", "fields": {"clips": ["idle", "gallop", "rest"]}},
                   {"type": "RideModelInfo", "fields": {"trPlayerBinder": {"ref": "back"}, "anm": {"ref": ""}}}],
    "children": [{"name": "back", "transform": {"position": [0.2, 1.5, 0]}}, {"name": ")" +
         mark + R"("}]})";
}
constexpr const char* kBareMount = R"({"name": "crate", "children": [{"name": "rd9003"}]})";

// Rider states: stand (10) plays the mounted act 105 under "rest"; move (11) plays 118.
constexpr const char* kRideText = R"(<RideList>
  <RideAct idx="850001" height="2.4">
    <State playerstate="10" playeract="105"><Anim name="rest"/></State>
    <Group><State playerstate="11" playeract="118"><Anim name="gallop"/></State></Group>
  </RideAct>
  <RideAct idx="850003" height="1.1"><State playerstate="10" playeract="105"/></RideAct>
</RideList>)";

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Bundle(const std::map<std::string, std::string>& assets) {
  engine::AssetBundleWriter w;
  for (const auto& [name, json] : assets) w.Add(name, engine::AssetKind::Template, json);
  return w.Finish();
}

// The configuration texts as the login view loads them: an enciphered bundle in the packaged folder.
void ShipConfTexts(const std::filesystem::path& dataDir, const std::map<std::string, std::string>& texts) {
  engine::AssetBundleWriter w;
  for (const auto& [name, text] : texts) w.Add(name, engine::AssetKind::Text, text);
  WriteFile(dataDir / "Resources/Bundles/android/conf.bytes", *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish()));
  auto conf = BundleUtils::BundleFromFile("conf.bytes", true);
  ASSERT_TRUE(conf);
  ConfigMgr::Instance().LoadAssetList(conf.get());
}

size_t LinesHolding(const ConsoleCapture& console, const std::string& part) {
  size_t n = 0;
  for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
  return n;
}

class RideSessionTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    WriteFile(h.DataDir() / "Resources/Prefab/Player/Player.json", kPlayerTemplate);
    ClientTest::SetUp();
    const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
    WriteFile(persist / "playermodel1011.bytes", Bundle({{"1011", kModelTemplate}}));
    // The stag's star-3 model lives in the unsuffixed group; the boar's in its own group.
    WriteFile(persist / "playerride9001.bytes", Bundle({{"rd9001_b", MountTemplate("rd9001_b")}}));
    WriteFile(persist / "playerride9002_b.bytes", Bundle({{"rd9002_b", MountTemplate("rd9002_b")}}));
    WriteFile(persist / "playerride9003.bytes", Bundle({{"rd9003", kBareMount}}));
    GameLang::SetText(863, "T863 ");
    // The town with its hub: the mode's public effects need its built scene.
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
        {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"}}}],
        "children": [{"name": "Forms"}, {"name": "Modal"}]})"}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    ASSERT_NO_FATAL_FAILURE(ShipConfTexts(h.DataDir(), {{"Ride", kRideText}, {"RideLevel", "star\tmodel_surfix\n0\t\n3\t_b\n6\t_c\n"}}));
    RideConfMgr::Instance().ReloadConf();
    EquipItemProMgr::Instance().LoadModelConfs();
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(R"(<AnmType>
      <Anm id="100"><SubAct TimeRange="0,100000" /></Anm> <Anm id="105"><SubAct TimeRange="0,100000" /></Anm>
      <Anm id="112"><SubAct TimeRange="0,100000" /></Anm> <Anm id="118"><SubAct TimeRange="0,100000" /></Anm>
      <Anm id="301"><SubAct TimeRange="0,100000" /></Anm></AnmType>)"));
    PlayerActConfMgr::Instance().m_mapActGroup[3] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 3);
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfigMgr::Instance().RemoveConfigText("Ride");
    ConfigMgr::Instance().RemoveConfigText("RideLevel");
    RideConfMgr::Instance().mapConf.clear();
    EquipItemProMgr::Instance().LoadModelConfs();
    ClientTest::TearDown();
  }

  static Def::Item Mount(int idx, int star, int field = Def::ITEM_FIELD_RIDE) {
    Def::Item r = ItemRecord(950, idx, field, 1);
    r.set_star(star);
    return r;
  }

  // The town with the hero riding the mount record (none: on foot).
  void EnterTownRiding(std::optional<Def::Item> mount) {
    LoginOnly();
    Config::ItemBase items;
    BaseRow(items, kStag, "Moon stag", 1, Def::ITEM_EQUIP_RIDE);
    items.mutable_item(0)->set_model("rd9001");
    BaseRow(items, kBoar, "Boar", 1, Def::ITEM_EQUIP_RIDE);
    items.mutable_item(1)->set_model("rd9002");
    BaseRow(items, kCrate, "Crate on legs", 1, Def::ITEM_EQUIP_RIDE);
    items.mutable_item(2)->set_model("rd9003");
    BaseRow(items, kStub, "Stub", 1, Def::ITEM_EQUIP_RIDE);
    items.mutable_item(3)->set_model("rd");
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(220, items, 1);
    *delivery.add_data() = Record(410, chartest::ClassTable(3), 0);
    Def::Role role = chartest::HeroRole(kHero);
    if (mount) *role.add_item() = *mount;
    ASSERT_NO_FATAL_FAILURE(DeliverAndSetRole(delivery, role));
    ChangeScene(kTown, 5001);
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    ASSERT_TRUE(PumpUntil([&] { return SelfComp() && SelfComp()->bStarted; }));
  }

  PlayerMain* SelfComp() const {
    engine::GameObject* self = eng->Find("PlayerSelf");
    return self ? self->GetComponent<PlayerMain>() : nullptr;
  }
  RideMain* Ride() const { return SelfComp() ? SelfComp()->mRide.Get() : nullptr; }
  engine::Animation* MountAnm() const {
    RideMain* r = Ride();
    return r && r->mModelInfo ? r->mModelInfo->anm.Get() : nullptr;
  }
};

TEST_F(RideSessionTest, TheRideTextKeepsTheFirstOfARepeatedMountAndDropsOnlyWhatDoesNotRead) {
  struct Case {
    const char* what;
    const char* text;
    std::map<int, float> heights;  // mount id → height after the read
    size_t warnings, errors;
    bool notice;  // the HUD shows 863 with the parser's message
  };
  const Case cases[] = {
      {"two mounts", kRideText, {{kStag, 2.4f}, {kCrate, 1.1f}}, 0, 0, false},
      {"a repeated id keeps its first entry",
       R"(<R><RideAct idx="7" height="1"/><RideAct idx="7" height="2"/><RideAct idx="7" height="3"/></R>)", {{7, 1}}, 1, 0,
       false},
      {"a mount whose integer does not read is dropped alone",
       R"(<R><RideAct idx="7" height="1"/><RideAct idx="x8" height="2"/><RideAct idx="9"><State playerstate="1o"/></RideAct></R>)",
       {{7, 1}}, 0, 2, false},
      {"missing attributes take their defaults", R"(<R><RideAct/></R>)", {{0, 0}}, 0, 0, false},
      {"a text that is not XML keeps what was read", R"(<R><RideAct idx="5">)", {{0, 0}}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.console.lines.clear();
    ClearNotices();
    ConfigMgr::Instance().SetConfigText("Ride", c.text);
    RideConfMgr::Instance().ReloadConf();
    std::map<int, float> got;
    for (const auto& [id, conf] : RideConfMgr::Instance().mapConf) got[id] = conf->fNewHeight;
    EXPECT_EQ(got, c.heights);
    EXPECT_EQ(LinesHolding(h.console, "Ride: repeated mount ids keep their first entry"), c.warnings);
    EXPECT_EQ(LinesHolding(h.console, "Ride: dropped a mount"), c.errors);
    const auto notices = Notices();
    EXPECT_EQ(!notices.empty() && notices.back().sMsg.starts_with("T863 ") && notices.back().sMsg.size() > 5, c.notice);
  }
  // Rows: found anywhere below their mount, in document order; the first of a state answers;
  // an animation only as the first direct child.
  ConfigMgr::Instance().SetConfigText("Ride", R"(<R><RideAct idx="3">
      <State playerstate="10" playeract="105"><Anim name="a"/><Anim name="b"/></State>
      <Deep><State playerstate="10" playeract="106"/></Deep>
      <State playerstate="11"><Wrap><Anim name="deep"/></Wrap></State></RideAct></R>)");
  RideConfMgr::Instance().ReloadConf();
  auto conf = RideConfMgr::Instance().GetRideConf(3);
  ASSERT_TRUE(conf);
  ASSERT_EQ(conf->lstStateConf.size(), 3u);
  EXPECT_EQ(conf->GetStateConfByPlayerState(10)->nPlayerAct, 105);
  EXPECT_EQ(conf->GetStateConfByPlayerState(10)->anm.sAnm, "a");
  EXPECT_EQ(conf->GetStateConfByPlayerState(11)->anm.sAnm, "");
  EXPECT_EQ(conf->GetStateConfByPlayerState(12), nullptr);
  EXPECT_EQ(RideConfMgr::Instance().GetRideConf(4), nullptr);
  // A reload leaves a record a mount holds as it was.
  ConfigMgr::Instance().SetConfigText("Ride", "<R/>");
  RideConfMgr::Instance().ReloadConf();
  EXPECT_EQ(conf->lstStateConf.size(), 3u);
  EXPECT_EQ(RideConfMgr::Instance().GetRideConf(3), nullptr);
}

TEST_F(RideSessionTest, DamagedRideTextsNeverBreakTheReader) {
  std::mt19937 rng(2559);
  for (int i = 0; i < 400; ++i) {
    const std::string text = testsupport::Mutate(kRideText, rng);
    ConfigMgr::Instance().SetConfigText("Ride", kRideText);
    RideConfMgr::Instance().ReloadConf();
    ConfigMgr::Instance().SetConfigText("Ride", text);
    RideConfMgr::Instance().ReloadConf();
    pugi::xml_document doc;
    const bool isXml = doc.load_buffer(text.data(), text.size());
    if (!isXml) {
      EXPECT_EQ(RideConfMgr::Instance().mapConf.size(), 2u) << "a broken text keeps the mounts: " << text;
    }
    for (const auto& [id, conf] : RideConfMgr::Instance().mapConf) {
      ASSERT_TRUE(conf);
      EXPECT_EQ(conf->idx, id);
    }
  }
}

TEST_F(RideSessionTest, TheMountModelFollowsTheStarRowAndFallsBackToTheUnsuffixedGroup) {
  struct Case {
    const char* what;
    int idx, star;
    const char* mark;  // the model's asset, none when the mount has no model
  };
  const Case cases[] = {
      {"star 5 under rows 0, 3 and 6 takes row 3's suffix, found in the unsuffixed group", kStag, 5, "rd9001_b"},
      {"a suffixed model in its own group", kBoar, 4, "rd9002_b"},
      {"star 6's model exists in neither group", kStag, 6, nullptr},
      {"row 0's empty suffix", kCrate, 0, "rd9003"},
      {"a model name too short for a group", kStub, 5, nullptr},
  };
  // The town on foot; then each mount worn in turn.
  ASSERT_NO_FATAL_FAILURE(EnterTownRiding(std::nullopt));
  EXPECT_EQ(Ride(), nullptr);
  SelfComp()->SetFaceForce(ePlayerFaceDir::left);  // each mount is built under a rider facing left
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Msg::OperItems::Res res;
    *res.add_item() = Mount(c.idx, c.star);
    Send("Msg.OperItems.Res", res);
    Sync();
    RideMain* ride = Ride();
    ASSERT_NE(ride, nullptr) << "a worn mount always gets its mount object";
    EXPECT_EQ(ride->gameObject()->name(), "ride");
    EXPECT_EQ(ride->transform()->parent(), SelfComp()->transform());
    EXPECT_EQ(ride->mOwner.Get(), SelfComp());
    EXPECT_EQ(eng->FindObjectsOfType<RideMain>().size(), 1u) << "the mount before is released";
    engine::GameObject* model = ride->goModel.Get();
    EXPECT_EQ(model != nullptr, c.mark != nullptr);
    if (c.mark && model) {
      EXPECT_NE(model->transform()->Find(c.mark), nullptr);
      EXPECT_EQ(model->transform()->parent(), ride->transform());
      EXPECT_LT(model->transform()->localScale().z, 0) << "built mirrored for its rider";
    }
  }
}

TEST_F(RideSessionTest, TheRiderPlaysTheMountedActsSitsOnTheBackAndStandsHigher) {
  ASSERT_NO_FATAL_FAILURE(EnterTownRiding(Mount(kStag, 5)));
  PlayerMain* comp = SelfComp();
  RideMain* ride = Ride();
  ASSERT_TRUE(ride && ride->mConf && MountAnm());
  EXPECT_FLOAT_EQ(comp->RoleHeight(), 2.4f);
  struct Case {
    const char* what;
    int act;
    int state, playedAct;
    const char* anm;  // the mount's last cross-fade
  };
  const Case cases[] = {
      {"moving plays the mounted run and gallops", 112, 11, 118, "gallop"},
      {"a state without a row plays its own act and keeps the animation", 301, 30, 301, "gallop"},
      {"standing plays the mounted stand and rests", 100, 10, 105, "rest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    comp->SetActionForce(c.act);
    EXPECT_EQ(comp->mStateMgr->CurStateType(), c.state);
    EXPECT_EQ(comp->mStateMgr->m_curStateParam, c.playedAct);
    EXPECT_EQ(MountAnm()->lastPlayed(), c.anm);
  }
  EXPECT_FLOAT_EQ(MountAnm()->lastFadeLength(), 0.2f);
  // The rider's pelvis lands on the seat after a frame, whichever way the rider faces.
  engine::Transform* pelvis = comp->mModel->GetTagPointByName("Pelvis");
  for (int face : {ePlayerFaceDir::left, ePlayerFaceDir::right}) {
    comp->SetFaceForce(face);
    Frames(2);
    const engine::Vector3 d = pelvis->position() - ride->GetBackPoint()->position();
    EXPECT_NEAR(d.x, 0, 1e-4);
    EXPECT_NEAR(d.y, 0, 1e-4);
    EXPECT_NEAR(d.z, 0, 1e-4);
    const engine::Vector3 scale = ride->goModel->transform()->localScale();
    EXPECT_EQ(scale, face == ePlayerFaceDir::left ? (engine::Vector3{1, 1, -2}) : (engine::Vector3{1, 1, 2}))
        << "mirrored in z at its authored scale";
  }
  EXPECT_EQ(ride->TransformDir({1, 2, 3}), (engine::Vector3{3, 2, 1}));
  // A skill start brings the mount back under its rider, facing as the rider does, with the
  // teleport effect left behind as a public effect of the town.
  eng->resources().RegisterTemplate("Prefab/Effect/common/PetTeleport",
                                    engine::Template::FromJson(R"({"name": "PetTeleport"})", nullptr));
  comp->SetFaceForce(ePlayerFaceDir::left);
  const engine::Vector3 away = comp->GetPos() + engine::Vector3{5, 0, 0};
  ride->transform()->SetPosition(away);
  ride->TriggerSkillStart();
  EXPECT_EQ(ride->transform()->position(), comp->GetPos());
  EXPECT_EQ(ride->mFace, ePlayerFaceDir::left);
  EXPECT_EQ(MountAnm()->lastPlayed(), "rest") << "a skill without a mount act keeps the animation";
  GameMode* mode = GameMode::Cur();
  ASSERT_TRUE(mode && mode->mPubEffContainer.Get() && !mode->mPubEffContainer->lstEffects.empty());
  engine::GameObject* teleport = mode->mPubEffContainer->lstEffects.back().Get();
  ASSERT_NE(teleport, nullptr);
  EXPECT_EQ(teleport->name(), "Prefab/Effect/common/PetTeleport") << "named after its resource";
  EXPECT_NEAR(teleport->transform()->position().x, away.x, 1e-4) << "at the old place";
  EXPECT_NEAR(std::fmod(teleport->transform()->eulerAngles().y + 360.0f, 360.0f), 270, 1e-2);
  comp->SetFaceForce(ePlayerFaceDir::right);
  // Taking the mount off: the mount goes, the model is back at the character's origin and
  // the character stands on foot.
  Msg::OperItems::Res res;
  *res.add_item() = Mount(kStag, 5, 0);
  Send("Msg.OperItems.Res", res);
  Sync();
  Frames(2);
  EXPECT_EQ(comp->mRide.Get(), nullptr);
  EXPECT_EQ(comp->mModel->goModel->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_FLOAT_EQ(comp->RoleHeight(), 1.8f);
  EXPECT_EQ(comp->mStateMgr->CurStateType(), ePlayerState::stand);
  EXPECT_EQ(comp->mStateMgr->m_curStateParam, 100);
  EXPECT_TRUE(Logged("ride: dismounted"));
}

TEST_F(RideSessionTest, AMountWithoutModelInfoSeatsTheRiderOnItsOrigin) {
  ASSERT_NO_FATAL_FAILURE(EnterTownRiding(Mount(kCrate, 0)));
  PlayerMain* comp = SelfComp();
  RideMain* ride = Ride();
  ASSERT_TRUE(ride && ride->goModel && ride->mConf);
  EXPECT_FALSE(ride->mModelInfo);
  EXPECT_FALSE(ride->SetState(ePlayerState::stand));
  EXPECT_EQ(ride->GetBackPoint(), ride->transform());
  Frames(2);
  const engine::Vector3 d = comp->mModel->GetTagPointByName("Pelvis")->position() - ride->transform()->position();
  EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 0, 1e-8);
  EXPECT_FLOAT_EQ(comp->RoleHeight(), 1.1f);
}

}  // namespace
}  // namespace clienttest
