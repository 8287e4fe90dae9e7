// Non-player characters in the running client: the town's NPC rows delivered by the test game
// server become role records (level, attributes, grounded position) and are built on the
// character and town-figure templates with their components, rings, resistances and hit
// boxes; the rosters keep their orders and drop flagged characters; material states follow
// hits and forced looks; model texts that cannot name a bundle load nothing.
#include <filesystem>
#include <fstream>
#include <random>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "ActorTestSupport.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/RoleNPCP.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "actor/npc/UINPCButton.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/ConfigMgr.h"
#include "Cfg/SceneEntrance.pb.h"
#include "mode/UISceneTitle.h"
#include "scene/GameSceneModel.h"
#include "scene/SceneLight.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"
#include "scene/CAABBCollider.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using namespace itemtest;
using namespace actortest;
using testsupport::Mutate;

// The character template and the town-figure template: a controller and a shadow with its
// renderer.
constexpr const char* kCharTemplate = R"({
  "name": "Player",
  "components": [{"type": "CharacterController"}],
  "children": [
    {"name": "shadow", "components": [{"type": "PlayerShadow"}],
     "children": [{"name": "plane", "components": [{"type": "Renderer", "fields": {"shaders": ["Shadow"]}}]}]},
    {"name": "EfManager"}, {"name": "AttBoxM"}
  ]
})";

// A model with its sizes, an opaque body, a transparent veil and an extra hit box.
constexpr const char* kNPCModel = R"({
  "name": "N",
  "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 2.5, "fRoleRadius": 0.6}}],
  "children": [
    {"name": "body", "components": [{"type": "Renderer", "fields": {"shaders": ["Body"]}}]},
    {"name": "veil", "components": [{"type": "Renderer", "fields": {"shaders": ["Veil"]}}]},
    {"name": "horn", "components": [{"type": "PlayerAdditionalHitBox", "fields": {"fExtentX": 0.2, "fExtentY": 0.3, "fExtentZ": 0.4}}]}
  ]
})";
constexpr const char* kGhostModel = R"({
  "name": "G", "children": [{"name": "veil", "components": [{"type": "Renderer", "fields": {"shaders": ["Veil"]}}]}]
})";
constexpr const char* kHeroModel = R"({
  "name": "M1011",
  "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4}}],
  "children": [{"name": "body", "components": [{"type": "Renderer", "fields": {"shaders": ["Body", "Hair"]}}]}]
})";

// Material states: the first entry is the default; a hit adds a flash, super armour replaces
// the base, the display look replaces the base and plays an animator state.
constexpr const char* kMtrlConf = R"({
  "name": "PlayerMtrlConf",
  "components": [{"type": "PlayerMaterialConf", "fields": {
    "mAnmController": "PlayerMtrl",
    "arConf": [
      {"name": "normal"},
      {"name": "behit", "MtrlAdd": {"name": "flash", "shader": "Flash"}},
      {"name": "bati", "MtrlBase": {"name": "armour", "shader": "Armour"}},
      {"name": "ui_stand", "MtrlBase": {"name": "ui", "shader": "UIBody"}, "anm": "glow"}
    ]}}]
})";

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Bundle(const std::vector<std::pair<std::string, const char*>>& assets) {
  engine::AssetBundleWriter w;
  for (const auto& [name, json] : assets) w.Add(name, engine::AssetKind::Template, json);
  return w.Finish();
}

Config::RoleNPC::Item* NpcRow(Config::RoleNPC& t, int idx, const char* type, const char* model, const char* name) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_type(type);
  r->set_model(model);
  r->set_name(name);
  r->set_attr(1);
  r->set_actid(7);
  r->set_move_speed(3.5f);
  return r;
}

Config::SceneNPC::Item* SceneRow(Config::SceneNPC& t, int serial, int npcidx, const char* level, int group = 0) {
  auto* r = t.add_item();
  r->set_scene(100);
  r->set_serial(serial);
  r->set_npcidx(npcidx);
  r->set_level(level);
  r->set_group_id(group);
  return r;
}

constexpr int kSmith = 5001, kOgre = 5002, kGuard = 5003, kRat = 5004, kStub = 5005, kSneak = 5006, kVeiled = 5007,
              kRival = 9101, kMissing = 7777;

class NPCSessionTest : public ClientTest {
 protected:
  void SetUp() override {
    const std::filesystem::path res = h.DataDir() / "Resources/Prefab/Player";
    WriteFile(res / "Player.json", kCharTemplate);
    WriteFile(res / "LobbyNPC.json", kCharTemplate);
    WriteFile(res / "PlayerGUI.json", R"({"name": "PlayerGUI"})");
    WriteFile(res / "Material/PlayerMtrlConf.json", kMtrlConf);
    ClientTest::SetUp();
    // Born unit states: one looks like stone, one gives super armour and its death effect.
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="1203"><Logic type="AC" /><ModelEffect name="stone" /></Ustate>
      <Ustate id="1301"><Logic type="Bati" /><DieEffect name="shatter" /></Ustate>
      <Ustate id="1302"><Logic type="RemoveBati" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
    engine::Shader::Find("Veil")->renderQueue = 3000;
    const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
    WriteFile(persist / "playernpc100.bytes", Bundle({{"10011", kNPCModel}, {"10012", kNPCModel}}));
    WriteFile(persist / "playernpc200.bytes", Bundle({{"20011", kGhostModel}}));
    WriteFile(persist / "playermodel1011.bytes", Bundle({{"1011", kHeroModel}}));
  }
  void TearDown() override {
    spawner = nullptr;
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    engine::Shader::Find("Veil")->renderQueue = 2000;
    ClientTest::TearDown();
  }

  // The tables of the town's NPCs, the hero of level 10, then the town.
  void EnterTown() {
    LoginOnly();
    Config::RoleBase classes;
    classes.add_item()->set_cls(101);
    classes.mutable_item(0)->set_act_id(3);
    Config::RoleAttr st;
    StRow(st, 1, 10, 1000, 100, 50);
    StRow(st, 1, 20, 2000, 200, 100);
    StRow(st, 2, 10, 3000, 300, 150);
    StRow(st, 2, 20, 4000, 400, 200);
    for (auto& r : *st.mutable_item()) {
      r.set_damaddr(11);
      r.set_damresist(12);
    }
    Config::RoleAttrCalc calc;
    CalcRow(calc, 1, 13, 10, 5, 1);
    CalcRow(calc, 1, 12, 10, 5, 1);
    Config::RoleDamage dam;
    for (int lvl = 1; lvl <= 30; ++lvl) DamRow(dam, lvl, 1000);
    Config::RoleNPC npc;
    NpcRow(npc, kSmith, "1", "10011", "Smith");
    NpcRow(npc, kOgre, "4", "10012", "Ogre");
    NpcRow(npc, kGuard, "5", "10011", "Guard");
    NpcRow(npc, kRat, "2", "10011", "Rat")->set_resistance("batinohitback");
    NpcRow(npc, kStub, "2", "10", "Stub");
    NpcRow(npc, kSneak, "2", "../secret", "Sneak");
    NpcRow(npc, kVeiled, "2", "20011", "Veiled");
    NpcRow(npc, kRival, "2", "0", "Rival")->set_actid(101);
    Config::RoleNPCP npcp;
    npcp.add_item()->set_idx(kRival);
    npcp.mutable_item(0)->set_sk11(1001);
    npcp.mutable_item(0)->set_sk21(1002);
    Config::SceneNPC rows;
    SceneRow(rows, 1, kSmith, "pl+3");
    SceneRow(rows, 2, kOgre, "12");
    SceneRow(rows, 3, kRat, "12", 99)->set_attrref(2);
    SceneRow(rows, 4, kGuard, "pl-2");
    SceneRow(rows, 5, kMissing, "12");
    SceneRow(rows, 6, kStub, "12");
    SceneRow(rows, 7, kSneak, "12");
    SceneRow(rows, 8, kRival, "15");
    SceneRow(rows, 9, kVeiled, "12")->set_ai("s/Veil");
    Send("Msg.GetConfig.Res", Delivery({{410, &classes}, {400, &st}, {403, &calc}, {418, &dam}, {414, &npc},
                                        {420, &npcp}, {503, &rows}}));
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_cls(101);
    cur.mutable_role()->set_lvl(10);
    cur.mutable_role()->mutable_attr()->set_hp(5000);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
    engine::GameObject* root = eng->CreateGameObject("PlayerRoot");
    eng->DontDestroyOnLoad(root);
    ChangeScene(100, 9001);
    ASSERT_EQ(ModeName(), "Lobby");
    ASSERT_TRUE(PumpUntil([&] { return Self() && SelfComp()->bStarted; }));
    spawner = GameMode::Cur()->mNPCSpawner.get();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(NPCSpawner::OfMode(GameMode::Cur()), spawner);
  }

  const Config::SceneNPC::Item& Row(int serial) const { return *SceneNpcConf::Instance().GetNPC(100, serial); }
  NPC* SpawnRow(int serial, engine::Vector3 pos = {4, 7, 1}) { return spawner->SpawnByCmd(pos, Row(serial)); }
  // Frames of the town: the mode steps its rosters.
  void Step(int n = 1) { Frames(n); }

  engine::GameObject* Self() const { return eng->Find("PlayerSelf"); }
  PlayerMain* SelfComp() const { return Self() ? Self()->GetComponent<PlayerMain>() : nullptr; }
  static std::vector<std::string> ShaderNames(engine::Renderer* r) {
    std::vector<std::string> out;
    for (const auto& m : r->sharedMaterials()) out.push_back(m && m->shader ? m->shader->name : "");
    return out;
  }
  static engine::Renderer* RendererOf(PlayerMain* comp, const char* child) {
    engine::Transform* t = comp->mModel->goModel->transform()->Find(child);
    return t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
  }

  // The town mode's own NPC roster, which the mode steps.
  NPCSpawner* spawner = nullptr;
};

TEST_F(NPCSessionTest, SceneRowsBecomeBuiltNPCsWithLevelAttributesTeamsAndRings) {
  EnterTown();
  const NPCRoleConf& conf = NPCRoleConf::Instance();
  struct Case {
    int serial;
    float level;       // the row's level resolved against the hero's level 10
    float ref;         // attrref 0 reads as 1.0
    int team;
    bool boss, lobbyFigure, templateShadowShown;
  };
  const Case cases[] = {
      {1, 13, 1.0f, 2, false, true, true},   // town figure at "pl+3"
      {2, 12, 1.0f, 2, true, false, false},  // boss by type "4": the boss ring hides the shadow
      {3, 12, 2.0f, 2, true, false, false},  // boss by group 99
      {4, 8, 1.0f, 1, false, false, true},   // ally: team 1, the ally ring keeps the shadow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("serial " + std::to_string(c.serial));
    NPC* npc = SpawnRow(c.serial);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->i64ID(), c.serial);
    EXPECT_EQ(npc->mRoleInfo.lvl(), int(c.level));
    auto want = conf.GetAttr(NPCRoleConf::GetAttrIdx(Row(c.serial), npc->mNpcRoleConf), c.ref, c.level);
    ASSERT_TRUE(want);
    EXPECT_EQ(npc->mRoleInfo.attr().hp(), want->hp());
    EXPECT_EQ(npc->mRoleInfo.attr().atk(), want->atk());
    // A spawn from a scene row leaves the two damage attributes for a level reset.
    EXPECT_EQ(npc->mRoleInfo.attr().damaddr(), 0);
    EXPECT_EQ(npc->mRoleInfo.attr().damresist(), 0);
    EXPECT_EQ(npc->nTeam, c.team);
    EXPECT_EQ(npc->IsBoss(), c.boss);
    PlayerMain* comp = npc->PlayerComponent();
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(dynamic_cast<LobbyNPCMain*>(comp) != nullptr, c.lobbyFigure);
    EXPECT_NE(dynamic_cast<NPCMain*>(comp), nullptr);
    ASSERT_TRUE(comp->goOriShadow);
    EXPECT_EQ(comp->goOriShadow->activeSelf(), c.templateShadowShown);
    // Grounded: no ground in this town puts it at height 0, where the row's spawn point is.
    EXPECT_FLOAT_EQ(npc->mRoleInfo.pos().x(), 4);
    EXPECT_FLOAT_EQ(npc->mRoleInfo.pos().y(), 0);
    EXPECT_EQ(npc->PlayerGO()->name(), npc->mNpcRoleConf.name() + ":" + std::to_string(c.serial));
    EXPECT_EQ(npc->mRoleInfo.cls(), npc->mNpcRoleConf.idx());
    EXPECT_FLOAT_EQ(comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri, 3.5f);
    EXPECT_EQ(comp->mStateMgr->nActType, 7);
  }
  // NPCs keep their spawn order; a second spawn of a serial builds the same NPC again.
  NPC* first = spawner->GetAllNPCs().empty() ? nullptr : static_cast<NPC*>(spawner->GetAllNPCs()[0]);
  engine::GameObject* firstGO = first ? first->PlayerGO() : nullptr;
  EXPECT_EQ(SpawnRow(1), first);
  EXPECT_NE(first->PlayerGO(), firstGO);
  std::vector<int64_t> order;
  for (auto e = spawner->GetEnumerator(); e.MoveNext();) order.push_back(e.Current()->i64ID());
  EXPECT_EQ(order, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(spawner->GetAliveNPCCountInGroup(99), 1);
  // The start step turns the town figure toward the camera and leaves the others at 90.
  Step(2);
  const engine::Vector3 fwd = first->PlayerGO()->transform()->forward();
  EXPECT_NEAR(fwd.z, -1, 1e-4);
  EXPECT_NEAR(fwd.x, 0, 1e-4);
  EXPECT_EQ(first->PlayerComponent()->GetFace(), 0);
  EXPECT_NEAR(spawner->GetPlayer(2)->PlayerGO()->transform()->forward().x, 1, 1e-4);
}

TEST_F(NPCSessionTest, NPCsCarryTheirRowsResistancesAIHitBoxesAndModel) {
  EnterTown();
  NPC* rat = SpawnRow(3);
  ASSERT_NE(rat, nullptr);
  Step(2);
  auto* comp = dynamic_cast<NPCMain*>(rat->PlayerComponent());
  ASSERT_NE(comp, nullptr);
  // "batinohitback" holds both keywords and nothing else.
  EXPECT_TRUE(comp->mResistance.bBati);
  EXPECT_TRUE(comp->mResistance.bNoHitBack);
  EXPECT_FALSE(comp->mResistance.bNoHitFly);
  EXPECT_FALSE(comp->mResistance.bFixPosition);
  // Model group "100" from "10011", animation set 1001.
  EXPECT_EQ(rat->GetAnmIdx(), 1001);
  ASSERT_TRUE(comp->mModel->goModel);
  // The body box from the model's sizes, the extra box around its own object.
  CPassiver* body = comp->mHitBox.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->bEnable);
  EXPECT_FALSE(body->m_IsRigidBody);
  EXPECT_EQ(body->m_Min, engine::Vector3(-0.6f, 0, -0.6f));
  EXPECT_EQ(body->m_Max, engine::Vector3(0.6f, 2.5f, 0.6f));
  auto* extra = comp->mModel->goModel->transform()->Find("horn")->gameObject()->GetComponent<PlayerAdditionalHitBox>();
  ASSERT_TRUE(extra->mHitBox);
  EXPECT_EQ(extra->mHitBox->m_Min, engine::Vector3(-0.2f, -0.3f, -0.4f));
  EXPECT_EQ(extra->mHitBox->m_Max, engine::Vector3(0.2f, 0.3f, 0.4f));
  EXPECT_TRUE(extra->mHitBox->bEnable);
  // The death effect: no unit state or role names one here.
  comp->OnHPZero();
  EXPECT_EQ(comp->sLastDieEffect, "npc01");
}

TEST_F(NPCSessionTest, RowsThatNameNoNPCOrNoBundleSpawnNothingOrNoModel) {
  EnterTown();
  EXPECT_EQ(SpawnRow(5), nullptr);
  EXPECT_TRUE(Logged("npc_conf not found:7777"));
  EXPECT_EQ(spawner->GetPlayerCount(), 0);
  // A model text too short or unsafe for a bundle group is refused before any file is named.
  for (auto [serial, anmIdx] : {std::pair{6, 1}, {7, 0}}) {
    SCOPED_TRACE(serial);
    NPC* npc = SpawnRow(serial);
    ASSERT_NE(npc, nullptr);
    std::string group = "x", file = "x";
    bool isNPC = false;
    npc->GetRoleModelFileName(group, file, isNPC);
    EXPECT_TRUE(isNPC);
    EXPECT_EQ(group, "");
    EXPECT_EQ(file, "");
    EXPECT_FALSE(npc->PlayerComponent()->mModel->goModel);
    EXPECT_EQ(npc->GetAnmIdx(), anmIdx);
  }
  EXPECT_TRUE(Logged("NPC model name refused:10"));
  EXPECT_TRUE(Logged("NPC model name refused:../secret"));
  EXPECT_FALSE(Logged("Bundle name refused"));
  EXPECT_FALSE(Logged("playernpc.bytes"));
  // A non-NPC holding the serial: nothing is spawned for it.
  Def::Role other;
  other.set_id(8);
  spawner->ActorSpawner::Spawn(other, GameMode::Cur());
  EXPECT_EQ(SpawnRow(8), nullptr);
  EXPECT_TRUE(Logged("npcspw generating failed."));
}

TEST_F(NPCSessionTest, FightingNPCGetsClassItemsAllAttributesAndTheClassModel) {
  EnterTown();
  NPC* rival = spawner->SpawnNPCP(Row(8), {1, 5, 2});
  ASSERT_NE(rival, nullptr);
  ASSERT_NE(dynamic_cast<NPCP*>(rival), nullptr);
  EXPECT_EQ(rival->mRoleInfo.cls(), 101);
  EXPECT_EQ(rival->mRoleInfo.name(), "Rival");
  EXPECT_EQ(rival->mRoleInfo.lvl(), 15);
  // No weapon: the skills of sk11 and sk21 take ids 1 and 2.
  ASSERT_EQ(rival->mRoleInfo.item_size(), 2);
  EXPECT_EQ(rival->mRoleInfo.item(0).id(), 1);
  EXPECT_EQ(rival->mRoleInfo.item(0).field(), 6311);
  EXPECT_EQ(rival->mRoleInfo.item(0).idx(), 1001);
  EXPECT_EQ(rival->mRoleInfo.item(1).id(), 2);
  EXPECT_EQ(rival->mRoleInfo.item(1).field(), 6321);
  EXPECT_EQ(rival->mRoleInfo.item(1).lvl(), 1);
  // All eight attributes, without the NPC conversion.
  auto want = NPCRoleConf::Instance().GetAttrRefOnly(1, 15);
  EXPECT_EQ(rival->mRoleInfo.attr().hp(), want->hp());
  EXPECT_EQ(rival->mRoleInfo.attr().damaddr(), 11);
  EXPECT_EQ(rival->mRoleInfo.attr().damresist(), 12);
  std::string group, file;
  bool isNPC = true;
  rival->GetRoleModelFileName(group, file, isNPC);
  EXPECT_FALSE(isNPC);
  EXPECT_EQ(group, "1011");
  EXPECT_EQ(file, "1011");
  PlayerMain* comp = rival->PlayerComponent();
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(dynamic_cast<NPCMain*>(comp), nullptr);
  EXPECT_TRUE(comp->mModel->goModel);
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri, 4.0f);
}

// The invisible caster of fights: no model, never started, out of every find and kept across
// scene loads until its creator releases it.
TEST_F(NPCSessionTest, HiddenNPCIsBuiltWithoutModelAndOutOfTheScene) {
  EnterTown();
  Def::Role role;
  role.set_id(-5);
  role.mutable_attr()->set_hp(300);
  NPCHidden hidden(role, *NPCRoleConf::Instance().Find(kOgre));
  hidden.Build();
  EXPECT_EQ(hidden.nTeam, 2);
  EXPECT_EQ(hidden.mRoleInfo.cls(), kOgre);
  ASSERT_TRUE(hidden.PlayerGO());
  auto* comp = dynamic_cast<NPCMainHidden*>(hidden.PlayerComponent());
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(eng->Find("Ogre:-5"), nullptr);
  EXPECT_FALSE(comp->mModel->goModel);
  std::string group = "x", file = "x";
  bool isNPC = true;
  hidden.GetRoleModelFileName(group, file, isNPC);
  EXPECT_EQ(group + file, "");
  EXPECT_FALSE(isNPC);
  Frames(2);
  EXPECT_EQ(comp->mStateMgr->curState, nullptr);
  ChangeScene(122, 9122);
  ASSERT_TRUE(hidden.PlayerGO());
  hidden.Release();
  Frames(1);
  EXPECT_FALSE(hidden.PlayerGO());
}

TEST_F(NPCSessionTest, LevelResetsRoundHalvesToEvenAndFillAllAttributes) {
  EnterTown();
  NPC* ogre = SpawnRow(2);
  ASSERT_NE(ogre, nullptr);
  for (auto [level, stored] : {std::pair{12.5f, 12}, {13.5f, 14}}) {
    ogre->ResetLevel(level);
    EXPECT_EQ(ogre->mRoleInfo.lvl(), stored);
    auto want = NPCRoleConf::Instance().GetAttr(1, 1.0f, level);
    EXPECT_EQ(ogre->mRoleInfo.attr().hp(), want->hp());
    EXPECT_EQ(ogre->mRoleInfo.attr().damaddr(), want->damaddr());
    EXPECT_FLOAT_EQ(ogre->PlayerComponent()->mPlayerAttr->GetHP(), ogre->PlayerComponent()->mPlayerAttr->GetMaxHp());
  }
}

TEST_F(NPCSessionTest, PlayerRosterSortsByIdAndRemovesFlaggedCharactersAfterTheirStep) {
  EnterTown();
  Msg::SyncRoles::Res res;
  for (int64_t id : {30, 10, 20}) {
    Def::Role* r = res.add_role();
    r->set_id(id);
    r->set_name("P" + std::to_string(id));
    r->set_cls(101);
  }
  Send("Msg.SyncRoles.Res", res);
  Sync();
  PlayerManager& pm = *client().mPlayerManager;
  std::vector<int64_t> ids;
  for (int i = 0; i < pm.GetPlayerCount(); ++i) ids.push_back(pm.GetPlayerByIndex(i)->i64ID());
  EXPECT_EQ(ids, (std::vector<int64_t>{10, 20, 30, kHero}));
  EXPECT_THROW(pm.GetPlayerByIndex(pm.GetPlayerCount()), std::out_of_range);
  // A flagged character counts until the removal walk of the next step.
  pm.GetPlayer(20)->bRemoveFromMainLogic = true;
  EXPECT_EQ(pm.GetPlayerCount(), 4);
  EXPECT_EQ(pm.GetActivePlayerCount(), 3);
  Frames(1);
  EXPECT_EQ(pm.GetPlayer(20), nullptr);
  EXPECT_EQ(pm.GetPlayerCount(), 3);
  // The NPC roster takes NPCs out without releasing them: their objects stay for the remover.
  NPC* ogre = SpawnRow(2);
  ogre->bRemoveFromMainLogic = true;
  Step(1);
  EXPECT_EQ(spawner->GetPlayerCount(), 0);
  EXPECT_TRUE(ogre->PlayerGO());
}

TEST_F(NPCSessionTest, MaterialStatesFollowHitsAndForcedLooks) {
  EnterTown();
  PlayerMain* self = SelfComp();
  PlayerMaterialControl& mc = *self->mPlayerMtrlCtrl;
  engine::Renderer* body = RendererOf(self, "body");
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(mc.lstParts.size(), 1u);
  // Two materials of its own: the second one stays in every state.
  EXPECT_EQ(ShaderNames(body), (std::vector<std::string>{"Body", "Hair"}));
  PlayerHitResult hit;
  hit.eBeHitType = eBattlePlayerBeHitType::normalhit;
  self->NotifyBeHit(nullptr, hit);
  Frames(1);
  EXPECT_EQ(mc.slastPlayerState, "behit");
  EXPECT_EQ(ShaderNames(body), (std::vector<std::string>{"Body", "Hair"}));
  // "behit" holds for 0.2 s, then the default (first) entry applies.
  Frames(8);
  EXPECT_EQ(mc.slastPlayerState, "behit");
  Frames(3);
  EXPECT_EQ(mc.slastPlayerState, "");
  // A state name without an entry uses the first entry; a forced look wins over a hit.
  mc.SetEffect("ui_stand");
  self->NotifyBeHit(nullptr, hit);
  Frames(1);
  EXPECT_EQ(mc.slastPlayerState, "ui_stand");
  EXPECT_EQ(ShaderNames(body), (std::vector<std::string>{"UIBody", "Hair"}));
  EXPECT_EQ(mc.lstParts[0].mAnmt->playing(), "glow");
  EXPECT_EQ(mc.lstParts[0].mAnmt->controller, "PlayerMtrl");
  mc.SetEffect("");
  Frames(15);
  EXPECT_EQ(mc.slastPlayerState, "");
  EXPECT_FALSE(mc.lstParts[0].mAnmt->IsPlaying());

  // An NPC: the veil (transparent queue) is no part; a single-material body gets the flash
  // added after its copy.
  NPC* ogre = SpawnRow(2);
  PlayerMain* oc = ogre->PlayerComponent();
  ASSERT_EQ(oc->mPlayerMtrlCtrl->lstParts.size(), 1u);
  EXPECT_EQ(oc->mPlayerMtrlCtrl->lstParts[0].go->name(), "body");
  Step(1);
  oc->NotifyBeHit(nullptr, hit);
  Step(1);
  EXPECT_EQ(ShaderNames(RendererOf(oc, "body")), (std::vector<std::string>{"Body", "Flash"}));
  // A model whose renderers are all transparent has no parts, and its updates change nothing.
  NPC* veiled = SpawnRow(9);
  PlayerMaterialControl& vc = *veiled->PlayerComponent()->mPlayerMtrlCtrl;
  EXPECT_TRUE(vc.lstParts.empty());
  const float before = vc.mTimeEllapsSinceHit;
  Step(3);
  EXPECT_FLOAT_EQ(vc.mTimeEllapsSinceHit, before);
}

TEST_F(NPCSessionTest, DisplayCopyStepsOnItsOwnInTheForcedLook) {
  EnterTown();
  Def::Role role;
  role.set_id(77);
  role.set_cls(101);
  Player display(role);
  engine::GameObject* go = display.BuildPlayerForGUIDisplay();
  ASSERT_NE(go, nullptr);
  auto* comp = go->GetComponent<PlayerMainForGUI>();
  ASSERT_NE(comp, nullptr);
  EXPECT_FALSE(comp->IsInScene());
  EXPECT_EQ(comp->nRenderQueue, 0);
  comp->OnPlayerBuildComplete();
  EXPECT_EQ(comp->mStateMgr->CurStateType(), ePlayerState::stand);
  PlayerHitResult hit;
  hit.eBeHitType = eBattlePlayerBeHitType::normalhit;
  comp->mPlayerMtrlCtrl->NotifyBeHit();
  Frames(2);
  EXPECT_EQ(comp->mPlayerMtrlCtrl->slastPlayerState, "ui_stand");
  EXPECT_EQ(ShaderNames(RendererOf(comp, "body")), (std::vector<std::string>{"UIBody", "Hair"}));
  // Engine-stepped: the hit time runs with the frames, no mode stepping it.
  EXPECT_GT(comp->mPlayerMtrlCtrl->mTimeEllapsSinceHit, 0.0f);
  eng->DestroyImmediate(go);
}

// A scene row's born unit states: "id,strength" entries only, then full HP; their looks and
// death effects win over the NPC's own, and a forced death clears them.
TEST_F(NPCSessionTest, BornUnitStatesStartFromTheRowAndShapeLookAndDeath) {
  EnterTown();
  Config::SceneNPC::Item row = Row(2);
  // The later entries of 1301 split into one and three parts: skipped, so its strength stays 2.
  row.set_ustate("1203,1.5;1301,2;1301;1301,7,9");
  NPC* ogre = spawner->SpawnByCmd({0, 0, 0}, row);
  ASSERT_NE(ogre, nullptr);
  auto* comp = dynamic_cast<NPCMain*>(ogre->PlayerComponent());
  ASSERT_TRUE(comp && comp->mUstateMgr);
  comp->mPlayerAttr->SetHP(1);
  ogre->InitBornUstate();
  ASSERT_EQ(comp->mUstateMgr->GetUstateCount(), 2);
  EXPECT_FLOAT_EQ(comp->mUstateMgr->Find(1203)->mStartParam.fStrength, 1.5f);
  EXPECT_FLOAT_EQ(comp->mUstateMgr->Find(1301)->mStartParam.fStrength, 2.0f);
  EXPECT_FLOAT_EQ(comp->mUstateMgr->Find(1301)->mStartParam.fDuration, 99999.0f);
  EXPECT_EQ(comp->mUstateMgr->Find(1301)->GetCaster(), comp);
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->GetHP(), comp->mPlayerAttr->GetMaxHp());
  Step(1);
  // The unit states' look comes before their super armour.
  EXPECT_EQ(comp->mPlayerMtrlCtrl->slastPlayerState, "stone");
  comp->ForceDieOnBattleEnd();
  EXPECT_EQ(comp->sLastDieEffect, "shatter");
  EXPECT_TRUE(comp->IsHPZero());
  EXPECT_EQ(comp->mUstateMgr->GetUstateCount(), 0);
  // Without unit states nothing names a death effect: the common one.
  comp->OnHPZero();
  EXPECT_EQ(comp->sLastDieEffect, "npc01");
  // An empty text starts nothing and leaves HP as it is.
  NPC* rat = SpawnRow(3);
  rat->PlayerComponent()->mPlayerAttr->SetHP(1);
  rat->InitBornUstate();
  EXPECT_EQ(rat->PlayerComponent()->mUstateMgr->GetUstateCount(), 0);
  EXPECT_FLOAT_EQ(rat->PlayerComponent()->mPlayerAttr->GetHP(), 1);
}

// Which look applies, first match wins: forced, a hit within 0.2 s, the act's, the unit
// states', none when a unit state removes super armour, then super armour.
TEST_F(NPCSessionTest, MaterialStateFollowsItsOrderOfPrecedence) {
  EnterTown();
  NPC* ogre = SpawnRow(2);
  PlayerMain* comp = ogre->PlayerComponent();
  ASSERT_TRUE(comp && comp->mUstateMgr);
  PlayerMaterialControl& mc = *comp->mPlayerMtrlCtrl;
  struct Case {
    const char* forced;
    bool hit;
    const char* act;
    std::vector<int> ustates;
    bool actBati;
    const char* want;
  };
  const Case cases[] = {
      {"ui_stand", true, "glow", {1203}, true, "ui_stand"},
      {"", true, "glow", {1203}, true, "behit"},
      {"", false, "glow", {1203}, true, "glow"},
      {"", false, "", {1203, 1301}, true, "stone"},
      {"", false, "", {1301, 1302}, true, ""},
      {"", false, "", {1301}, false, "bati"},
      {"", false, "", {}, true, "bati"},
      {"", false, "", {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.want));
    comp->mUstateMgr->RemoveAll();
    for (int id : c.ustates) PlayerMain::fnAddUstate(comp->mUstateMgr, id, 100, 1, 1, comp, 0);
    mc.SetEffect(c.forced);
    mc.mTimeEllapsSinceHit = c.hit ? 0 : 10;
    comp->mStateMgr->mStateMgrBattleAttr.sModelEffect = c.act;
    comp->mStateMgr->mStateMgrBattleAttr.bati = c.actBati;
    mc.ProcEffectChange();
    EXPECT_EQ(mc.sCurPlayerState, c.want);
  }
}

// The title card: the scene's name in a town; in a fight also the town of the stage's
// entrance, or nothing when the stage has none; gone after 2 s.
TEST_F(NPCSessionTest, SceneTitleNamesTheSceneAndTheEntranceTownThenLeaves) {
  auto scenes = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& r : *scenes->mutable_item()) r.set_name("S" + std::to_string(r.idx()));
  SceneConfMgr::Instance().mSceneBaseConf = scenes;
  auto entrances = std::make_shared<Config::SceneEntrance>();
  entrances->add_item()->set_scene(122);
  entrances->mutable_item(0)->set_lobby(100);
  SceneConfMgr::Instance().mSceneEntrance = entrances;
  EnterTown();
  struct Case {
    int scene;
    const char *title, *second;
  };
  for (const Case& c : {Case{100, "S100", ""}, Case{122, "S122", "S100"}, Case{123, "S123", ""}}) {
    SCOPED_TRACE(c.scene);
    if (c.scene != 100) ChangeScene(c.scene, 9000 + c.scene);
    engine::GameObject* card = eng->CreateGameObject("UISceneTitle");
    auto* title = card->AddComponent<UISceneTitle>();
    title->txtTitle = eng->CreateGameObject("txtTitle", card->transform())->AddComponent<widgets::Label>();
    title->txtTitle2 = eng->CreateGameObject("txtTitle2", card->transform())->AddComponent<widgets::Label>();
    title->txtTitle2->SetText("template");
    engine::Handle<engine::GameObject> held = card;
    Frames(2);
    ASSERT_TRUE(held);
    EXPECT_EQ(title->txtTitle->text(), c.title);
    EXPECT_EQ(title->txtTitle2->text(), c.second);
    Frames(100);
    EXPECT_FALSE(held);
  }
}

// The NPC portrait of a stage form: bosses enlarged (a boss row without its NPC row still,
// with an empty face); presses reach the form only while the button is enabled.
TEST_F(NPCSessionTest, NPCButtonShowsBossesEnlargedAndRelaysPressesWhileEnabled) {
  EnterTown();
  struct Form : engine::Component, widgets::MessageReceiver {
    bool ReceiveMessage(std::string_view name, const widgets::MessageArg&) override {
      got.emplace_back(name);
      return true;
    }
    std::vector<std::string> got;
  };
  engine::GameObject* go = eng->CreateGameObject("npcbtn");
  auto* btn = go->AddComponent<UINPCButton>();
  btn->picNPC = eng->CreateGameObject("pic", go->transform())->AddComponent<widgets::Sprite>();
  btn->goBoss = eng->CreateGameObject("boss", go->transform());
  Form* form = eng->CreateGameObject("form")->AddComponent<Form>();
  btn->goEvent = form->gameObject();
  btn->sEvent = "OnPressNPC";
  Config::SceneNPC::Item lost = Row(2);
  lost.set_npcidx(kMissing);
  lost.set_group_id(99);
  for (const auto& [row, boss] : {std::pair{Row(1), false}, {Row(2), true}, {Row(3), true}, {lost, true}}) {
    SCOPED_TRACE(row.serial());
    btn->bPressed = true;
    btn->ShowNPC(row);
    EXPECT_FALSE(btn->bPressed);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, boss ? 1.5f : 1.0f);
    EXPECT_EQ(btn->goBoss->activeSelf(), boss);
    EXPECT_EQ(btn->conf.has_value(), row.npcidx() != kMissing);
  }
  EXPECT_EQ(btn->picNPC->spriteName(), "");
  widgets::Press(go, true);
  EXPECT_TRUE(btn->bPressed);
  widgets::Press(go, false);
  EXPECT_EQ(form->got, (std::vector<std::string>{"OnPressNPC", "OnPressNPC"}));
  // Disabling drops a held press; a press while disabled changes nothing and sends nothing.
  widgets::Press(go, true);
  btn->SetEnabled(false);
  EXPECT_FALSE(btn->bPressed);
  btn->bPressed = true;
  widgets::Press(go, false);
  EXPECT_TRUE(btn->bPressed);
  EXPECT_EQ(form->got.size(), 3u);
}

// Scripts change the light of the town's lit renderers through the scene's script interface.
TEST_F(NPCSessionTest, ScriptsChangeTheSceneLightPowerOfTheModel) {
  EnterTown();
  engine::GameObject* model = eng->CreateGameObject("Town");
  engine::GameObject* art = eng->CreateGameObject("model", model->transform());
  auto* lamp = eng->CreateGameObject("lamp", art->transform())->AddComponent<engine::Renderer>();
  lamp->SetSharedMaterials({std::make_shared<engine::Material>(engine::Shader::Find("Scene/Alpha Light"))});
  auto* rock = eng->CreateGameObject("rock", art->transform())->AddComponent<engine::Renderer>();
  rock->SetSharedMaterials({std::make_shared<engine::Material>(engine::Shader::Find("Scene/Rock"))});
  GameMode::Cur()->GetScene()->mModelRoot = model->AddComponent<GameSceneModel>();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.SceneScriptInterface.ChangeSceneLightPower(2.5, 0)"));
  EXPECT_FLOAT_EQ(lamp->material()->GetFloat("_Power"), 2.5f);
  EXPECT_TRUE(lamp->gameObject()->GetComponent<SceneLight>());
  EXPECT_FALSE(rock->gameObject()->GetComponent<SceneLight>());
}

// Damaged NPC and placement rows never crash a spawn; what a spawn loads is always a plain
// bundle group of letters and digits.
TEST_F(NPCSessionTest, MutatedNPCRowsSpawnOrRefuseWithoutHarm) {
  EnterTown();
  std::mt19937 rng(2107);
  const Config::RoleNPC base = *NPCRoleConf::Instance().mNPCTypes;
  for (int round = 0; round < 60; ++round) {
    auto npcs = std::make_shared<Config::RoleNPC>(base);
    for (auto& r : *npcs->mutable_item()) {
      r.set_model(Mutate(r.model(), rng));
      r.set_type(Mutate(r.type(), rng));
      r.set_resistance(Mutate(r.resistance(), rng));
    }
    NPCRoleConf::Instance().mNPCTypes = npcs;
    Config::SceneNPC::Item row = Row(2 + round % 3);
    row.set_serial(1000 + round);
    row.set_level(Mutate(row.level(), rng));
    row.set_ustate(Mutate("1203,1.5;1301,2", rng));
    row.set_ai(Mutate(row.ai(), rng));
    NPC* npc = spawner->SpawnByCmd({float(round % 5), 0, 0}, row);
    if (!npc) continue;
    std::string group, file;
    bool isNPC = false;
    npc->GetRoleModelFileName(group, file, isNPC);
    for (char c : group) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << group;
    npc->InitBornUstate();
    Step(1);
  }
  EXPECT_FALSE(Logged("Bundle name refused"));
}

// The packaged material configuration damaged: the template is read or refused, never a
// crash, and a configuration with entries always answers a state with one of them.
TEST_F(NPCSessionTest, MutatedMaterialConfigurationReadsOrIsRefused) {
  std::mt19937 rng(9173);
  int read = 0;
  for (int round = 0; round < 300; ++round) {
    std::string err;
    auto t = engine::Template::FromJson(Mutate(kMtrlConf, rng), &err);
    engine::GameObject* go = t ? eng->Instantiate(t) : nullptr;
    PlayerMaterialConf* conf = go ? go->GetComponent<PlayerMaterialConf>() : nullptr;
    if (conf) {
      ++read;
      conf->Init();
      for (const char* state : {"", "behit", "bati", "ui_stand", "nosuch"}) {
        const PlayerMaterialStateConf* c = conf->GetConfByState(state);
        EXPECT_EQ(c != nullptr, !conf->arConf.empty());
      }
    }
    if (go) eng->DestroyImmediate(go);
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace clienttest
