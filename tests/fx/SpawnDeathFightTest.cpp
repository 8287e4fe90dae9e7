// Spawn-in and death sequences of monsters in a running fight of the real client, from the
// shipped sample model, act group and effect templates in real bundle files and the texts
// "BornEffect" and "DieEffect" of the configuration bundle: a monster whose spawn row names a
// spawn-in appears by it; a dying monster bursts into pieces that take its last velocity and
// is then gone; the texts' duplicates and damaged documents are told as the client tells them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "actor/npc/NPC.h"
#include "battle/BattleScenePreload.h"
#include "data/BundleUtils.h"
#include "data/EffectResourceMgr.h"
#include "data/EnginePlatformUtils.h"
#include "data/GameLang.h"
#include "fx/EfObjOnce.h"
#include "fx/born/PlayerBornEffect.h"
#include "fx/born/PlayerBornEffectConf.h"
#include "fx/death/FreeFly.h"
#include "fx/death/PlayerDieEffect.h"
#include "fx/death/PlayerDieEffectConf.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Transform.h"

namespace clienttest {
namespace {

// Runs monsters through a fight from spawn to removal and looks at the components, positions and
// effects they leave. SetUp() writes the act file and bundles and hands in the default texts,
// Enter() starts the fight and delivers the tables, and Imp() spawns into it. The tests then step
// frames or pump until a condition holds. The effect managers are shared singletons that keep what
// they parsed, so a test with texts of its own calls Texts() before it enters the fight.
constexpr int32_t kImp = 7101;

// Reads a file below the source directory byte for byte. A file that cannot be opened gives an
// empty string and no error.
std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A piece that keeps its launch: all of the body's velocity, no loss, no fall.
constexpr const char* kTestShard = R"({"name": "TestShard", "components": [{"type": "EfObjDeath", "fields": {"fLifeSpan": 5}},
  {"type": "FreeFly", "fields": {"vrInheritSpeed": [1, 1], "mSpeedDamping": 0}}]})";

// The curve "side" goes out to x = 2 and back within its second, so its far point falls at 0.5 s.
// The "dot" and "line" entries have no Player element and so no delay before the curve.
constexpr const char* kBornText = R"(<BornEffectList>
  <CurveData name="side"><pt xyz="0,0,0" /><pt xyz="2,0,0" /><pt xyz="0,0,0" /></CurveData>
  <BornEffect name="test_born"><Player delay="0.2" /><Effect file="Prefab/Effect/born/BornSmoke" />
    <Curve name="side" duration="1" /></BornEffect>
  <CurveData name="dot"><pt xyz="2,0,0" /></CurveData>
  <CurveData name="line"><pt xyz="0,0,0" /><pt xyz="2,0,0" /></CurveData>
  <BornEffect name="dot_born"><Curve name="dot" duration="1" /></BornEffect>
  <BornEffect name="line_born"><Curve name="line" duration="1" /></BornEffect>
</BornEffectList>)";

// Of the four effects two can appear: TestShard, which flies, and DieBurst, which does not.
// DieShard names a tag point the model lacks, and Missing names a template that is not there. The
// role row ties the sequence to the imp's index 7101.
constexpr const char* kDieText = R"(<DieEffectList>
  <DieEffect name="test_die"><Delay burst_time="0.2" disappear_time="0.5" /><MaterialEffect name="burn" />
    <Effect file="Prefab/Effect/die/TestShard" bonetag="Pelvis" /><Effect file="Prefab/Effect/die/DieBurst" bonetag="Head" />
    <Effect file="Prefab/Effect/die/DieShard" bonetag="NoSuchTag" /><Effect file="Prefab/Effect/die/Missing" bonetag="Pelvis" />
  </DieEffect>
  <RoleDieEffect npcmodel="7101" EffectName="test_die" />
</DieEffectList>)";

// Fixture for fights with spawn-in and death effects. It adds the effect bundles and texts to what
// the AI fight fixture provides and takes them out again afterwards.
class SpawnDeathFightTest : public AIFightTest {
 protected:
  // The order matters: the act file is written before the base fixture starts, and the act groups
  // are emptied and loaded after it. The effect index has to be loaded before a fight asks for an
  // effect by its path.
  void SetUp() override {
    // The shipped monsters' acts with a born act of the test's own.
    std::string acts = Shipped("data-src/cona/601.xml");
    // The new act goes in front of the first closing AnmType tag. Without that tag find() gives
    // npos and insert() throws, so a changed act file fails here and not later in a test.
    acts.insert(acts.find("</AnmType>"), R"(<Anm id="150"><SubAct id="0" TimeRange="0,20" AnmClip="born" /></Anm>)");
    chartest::ShipCharacterAndActs(h.DataDir(), {{"601", acts}});
    AIFightTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
    engine::AssetBundleWriter model, base, group;
    model.Add("60011", engine::AssetKind::Template, Shipped("data-src/ui/bundles/playernpc600/60011.prefab"));
    chartest::WriteFile(persist / "playernpc600.bytes", model.Finish());
    // The extra index line holds three fields parted by tabs: the path the death text uses, the
    // bundle, and the template's name inside that bundle. The last must match the name given to
    // group.Add() below.
    base.Add("EffectPackageDesc", engine::AssetKind::Text,
             Shipped("data-src/ui/bundles/EffBase/EffectPackageDesc.txt") + "Prefab/Effect/die/TestShard\tEffBorn\tTestShard\n");
    for (const char* n : {"BornSmoke", "DieBurst", "DieShard"})
      group.Add(n, engine::AssetKind::Template, Shipped(std::string("data-src/ui/bundles/EffBorn/") + n + ".prefab"));
    group.Add("TestShard", engine::AssetKind::Template, kTestShard);
    // The files are written under lower-case names, while the load below asks for "EffBase.bytes"
    // and has to find this one.
    chartest::WriteFile(persist / "effbase.bytes", base.Finish());
    chartest::WriteFile(persist / "effborn.bytes", group.Finish());
    EffectResourceMgr& m = EffectResourceMgr::Instance();
    // Drops base resources left in the singleton, so that the check below speaks for the bundle
    // just written.
    m.arBaseRes.reset();
    m.LoadBaseBundle(BundleUtils::BundleFromFile("EffBase.bytes", false));
    ASSERT_TRUE(m.IsBaseBundleLoaded());
    Texts(kBornText, kDieText);
  }
  // The managers outlive a test, so bundles, index, parsed texts and raw texts are all dropped
  // here. Anything left would be seen by the next test in the same process.
  void TearDown() override {
    EffectResourceMgr& m = EffectResourceMgr::Instance();
    m.Clear(0);
    m.arBaseRes.reset();
    m.mapBundleCache.clear();
    m.mapResIndex.clear();
    PlayerBornEffectConfMgr::s_Instance.reset();
    PlayerDieEffectConfMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("BornEffect");
    ConfigMgr::Instance().RemoveConfigText("DieEffect");
    ConfAMgr::Instance().SetAssetList({});
    AIFightTest::TearDown();
  }
  // Replaces both texts. Setting them is not enough, because a manager that already exists keeps
  // its parsed records; with the instances dropped, the next Instance() reads the new texts.
  static void Texts(const std::string& born, const std::string& die) {
    ConfigMgr::Instance().SetConfigText("BornEffect", born);
    ConfigMgr::Instance().SetConfigText("DieEffect", die);
    PlayerBornEffectConfMgr::s_Instance.reset();
    PlayerDieEffectConfMgr::s_Instance.reset();
  }
  // In the fight, with the imp's tables delivered as the server sends them.
  void Enter() {
    ASSERT_NO_FATAL_FAILURE(EnterFight());
    Config::RoleAttr st;
    actortest::StRow(st, 1, 1, 500, 10, 0);
    Config::RoleAttrCalc calc;
    actortest::CalcRow(calc, 1, 5, 2000, 5, 1);
    Config::RoleDamage dam;
    // One damage row for each level from 1 to 10, which covers the level 5 that Imp() spawns at.
    for (int lvl = 1; lvl <= 10; ++lvl) actortest::DamRow(dam, lvl, 1000);
    Config::RoleNPC npc;
    auto* r = npc.add_item();
    // These values tie the row to the other data: the index is the one the death text's role row
    // names, the model is the template in the playernpc600 bundle, and the act id is the file with
    // the added act 150.
    r->set_idx(kImp);
    r->set_type("2");
    r->set_model("60011");
    r->set_actid(601);
    r->set_attr(1);
    r->set_name("imp");
    Send("Msg.GetConfig.Res", itemtest::Delivery({{400, &st}, {403, &calc}, {418, &dam}, {414, &npc}}));
    Sync();
  }
  // An imp spawned from a row of the fight, at x, with that spawn-in.
  PlayerMain* Imp(float x, const std::string& born = "") {
    Battle* b = Battle::Cur();
    Config::SceneNPC::Item row;
    row.set_scene(b->SceneIdx());
    // Counts the fight's own serial up first, so that imps spawned from the same table row still
    // have different serials.
    row.set_serial(++b->nCurSummonNPCSerial);
    row.set_npcidx(kImp);
    row.set_group_id(1);
    row.set_level("5");
    row.set_postype("p");
    row.set_cellx(x);
    row.set_borneff(born);
    PlayerMain* c = b->SpawnNPCAndSend(row);
    // An ASSERT cannot be used in a function that returns a value. A failed spawn is recorded here
    // and null is handed back, so the callers assert on the result themselves.
    EXPECT_NE(c, nullptr);
    if (c) c->mPlayerAttr->OverrideBattleAttr(5, 500, 10, 0, 0, 0, 0);
    return c;
  }
  // Finds living public effects by their exact name. Destroyed ones drop out because their handle
  // gives null, and without a container the list is empty. Spawn-in effects are looked up by
  // template name ("BornSmoke"), death effects by full path. The pointers are plain, so use them
  // before stepping on if the effect may end. A fight must be running.
  static std::vector<engine::GameObject*> PubEffects(const std::string& name) {
    std::vector<engine::GameObject*> out;
    BattlePubEffectContainer* c = Battle::Cur()->mPubEffContainer.Get();
    if (c)
      for (auto& h : c->lstEffects)
        if (engine::GameObject* go = h.Get(); go && go->name() == name) out.push_back(go);
    return out;
  }
  // Counts console lines that contain the text; a line with the text in it twice still counts
  // once.
  int LinesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : h.console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(SpawnDeathFightTest, AMonsterSpawnsInHiddenThenHopsAlongTheMirroredCurveBackToItsSpawnPoint) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  PlayerMain* imp = Imp(8, "test_born");
  ASSERT_NE(imp, nullptr);
  auto* born = imp->gameObject()->GetComponent<PlayerBornEffect>();
  ASSERT_NE(born, nullptr) << "the spawn row's spawn-in";
  // Taken before any frame runs, because the character itself is moved along the curve and the
  // later checks measure from here.
  const engine::Vector3 start = born->vStartPos;
  EXPECT_EQ(start, imp->GetPos());
  engine::GameObject* model = imp->mModel->goModel.Get();
  ASSERT_NE(model, nullptr) << "the shipped imp model";
  EXPECT_FALSE(model->activeSelf()) << "hidden for the delay";
  std::vector<engine::GameObject*> smoke = PubEffects("BornSmoke");
  ASSERT_EQ(smoke.size(), 1u) << "the public effect at the spawn point";
  EXPECT_EQ(smoke[0]->transform()->position(), start);
  EXPECT_EQ(smoke[0]->GetComponent<EfObjOnce>()->mUpdateMode, eTimeUpdateMode::component);
  // 13 frames of 0.02 s are 0.26 s, just past the delay of 0.2 s.
  Frames(13, 0.02f);
  EXPECT_TRUE(model->activeSelf()) << "shown after 0.2 s";
  EXPECT_EQ(imp->mStateMgr->GetCurActParam(), 150) << "the appearing act: the born state's first";
  // Facing right the authored +2 in x at the curve's middle is mirrored.
  ASSERT_EQ(imp->GetFace(), ePlayerFaceDir::right);
  // At 0.5 s of the curve's 1 s the offset is 2, mirrored to -2. The check below asks for more
  // than 1.5, which leaves room for the frame that oversteps the middle.
  ASSERT_TRUE(PumpUntil([&] { return born->fTimeEllaps >= 0.5f; }));
  EXPECT_LT(imp->GetPos().x, start.x - 1.5f);
  // The component takes itself off when the curve ends while the monster stays. From here on the
  // pointer born must not be used.
  ASSERT_TRUE(PumpUntil([&] { return imp->gameObject()->GetComponent<PlayerBornEffect>() == nullptr; }));
  EXPECT_NEAR(imp->GetPos().x, start.x, 1e-4f) << "back at the spawn point when the curve's time is up";
  EXPECT_TRUE(model->activeSelf());
}

// A curve needs two points to move along: one point leaves the monster where it spawned.
TEST_F(SpawnDeathFightTest, ACurveOfOnePointMovesNothingAndOneOfTwoPointsMoves) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  struct Case {
    const char* born;
    float x;
    bool moves;
  };
  // The two differ in their number of points, not in timing: both curves last 1 s and start
  // without a delay.
  for (const Case& c : {Case{"dot_born", 6, false}, Case{"line_born", 10, true}}) {
    PlayerMain* imp = Imp(c.x, c.born);
    ASSERT_NE(imp, nullptr) << c.born;
    const engine::Vector3 start = imp->GetPos();
    Frames(25, 0.02f);  // half the curve's second
    if (c.moves) {
      // Half of 2 is 1, to the left because of the mirroring. At 2 units per second a frame moves
      // 0.04, so the tolerance of 0.2 allows for five frames.
      EXPECT_NEAR(imp->GetPos().x, start.x - 1, 0.2f) << c.born << ": half way, mirrored";
    } else {
      EXPECT_NEAR(imp->GetPos().x, start.x, 1e-4f) << c.born;
    }
  }
}

TEST_F(SpawnDeathFightTest, AnUnknownSpawnInIsLoggedAndOneOutsideAFightStaysIdle) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  // Gives the message a known start, so the log line can be matched whole: this text followed by
  // the unknown name.
  GameLang::SetText(899, "T899 ");
  PlayerMain* imp = Imp(6, "no_such");
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(imp->gameObject()->GetComponent<PlayerBornEffect>(), nullptr);
  EXPECT_TRUE(Logged("T899 no_such"));
  // Out of the fight the hook still puts the component on a character, which plays nothing.
  ChangeScene(100, 9002);
  ASSERT_TRUE(PumpUntil([&] { return Battle::Cur() == nullptr; }));
  engine::GameObject* figure = eng->CreateGameObject("figure");
  PlayerMain* pl = figure->AddComponent<PlayerMain>();
  pl->SetEngineStepped(false);
  figure->transform()->SetPosition({4, 0, 1});
  // Without a fight there is no spawn row, so the hook is called directly. It gives true for a
  // name the text has, and false for an unknown one, as the last check shows.
  ASSERT_TRUE(NPC::fnInitBornEffect(figure, "test_born"));
  // 80 frames are 1.6 s, longer than the delay and the curve together (1.2 s). A component still
  // there afterwards is idle, not merely unfinished.
  Frames(80, 0.02f);
  auto* born = figure->GetComponent<PlayerBornEffect>();
  ASSERT_NE(born, nullptr) << "idle, never removed";
  EXPECT_EQ(figure->transform()->position(), engine::Vector3(4, 0, 1)) << "no move along the curve";
  EXPECT_FALSE(NPC::fnInitBornEffect(figure, "no_such"));
}

// The expected launch speeds follow from the flight bounds: 20 sideways is cut to 6, 1 is raised
// to 1.5, and speed in depth is dropped, which leaves 0.
TEST_F(SpawnDeathFightTest, ADyingMonsterBurstsIntoPiecesWithItsLastVelocityAndIsThenGone) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  struct Case {
    const char* what;
    float x;
    engine::Vector3 velocity;  // per second, while dying
    float launch;              // expected speed of its piece
  };
  const Case cases[] = {{"fast sideways", 3, {20, 0, 0}, 6}, {"slow sideways", 9, {1, 0, 0}, 1.5f}, {"only in depth", 14, {0, 0, 1}, 0}};
  std::vector<engine::Handle<engine::GameObject>> bodies;
  std::vector<PlayerMain*> imps;
  for (const Case& c : cases) {
    imps.push_back(Imp(c.x));
    ASSERT_NE(imps.back(), nullptr) << c.what;
    // Handles and not pointers, since the bodies are destroyed during the test and a handle then
    // gives null.
    bodies.emplace_back(imps.back()->gameObject());
  }
  for (PlayerMain* imp : imps) Battle::Cur()->InstantKill(imp);
  for (PlayerMain* imp : imps) {
    auto* die = imp->gameObject()->GetComponent<PlayerDieEffect>();
    ASSERT_NE(die, nullptr);
    ASSERT_TRUE(die->mConf);
    EXPECT_EQ(die->mConf->name, "test_die") << "the role row's sequence";
  }
  // Moving while dying, until the burst 0.2 s on.
  for (int f = 0; f < 14 && PubEffects("Prefab/Effect/die/TestShard").size() < std::size(cases); ++f) {
    // The move comes before the frame, so the dying body has changed place when it is stepped: 20
    // per second is 0.4 a frame. The loop ends in the frame in which all pieces are out, before
    // they fly far from their bodies.
    for (size_t i = 0; i < imps.size(); ++i) {
      const engine::Vector3 p = imps[i]->GetPos() + cases[i].velocity * 0.02f;
      imps[i]->SetPos(p.x, p.y, p.z);
    }
    Frames(1, 0.02f);
  }
  std::vector<engine::GameObject*> shards = PubEffects("Prefab/Effect/die/TestShard");
  ASSERT_EQ(shards.size(), std::size(cases)) << "one piece each; a missing template or tag point makes none";
  EXPECT_EQ(PubEffects("Prefab/Effect/die/DieShard").size(), 0u);
  for (size_t i = 0; i < imps.size(); ++i) {
    const engine::Vector3 pelvis = imps[i]->mModel->GetTagPointByName("Pelvis")->position();
    engine::GameObject* shard = nullptr;
    // Pieces are matched to bodies by x. Even after all 14 frames the fast body is at 8.6 and the
    // slow one at 9.28, which is further apart than the 0.5 allowed here.
    for (engine::GameObject* s : shards)
      if (std::abs(s->transform()->position().x - pelvis.x) < 0.5f) shard = s;
    ASSERT_NE(shard, nullptr) << cases[i].what;
    EXPECT_NEAR(shard->GetComponent<FreeFly>()->mCurSpeed.Magnitude(), cases[i].launch, 1e-3f) << cases[i].what;
    EXPECT_EQ(imps[i]->mPlayerMtrlCtrl->mSetEffect, "burn") << cases[i].what;
  }
  std::vector<engine::GameObject*> glued = PubEffects("Prefab/Effect/die/DieBurst");
  ASSERT_EQ(glued.size(), std::size(cases));
  EXPECT_NE(glued[0]->GetComponent<FollowFly>(), nullptr) << "an effect without flight follows its tag point";
  // The effect hangs below the fight's container and not below the body, so it is FollowFly that
  // keeps it at the tag point, not the parent transform.
  EXPECT_EQ(glued[0]->transform()->parent(), Battle::Cur()->mPubEffContainer->transform());
  // Gone 0.5 s after the burst; the fight runs on.
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& b : bodies)
      if (b.Get()) return false;
    return true;
  }));
  Frames(10, 0.02f);
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
  // The preload list is taken from the text in its order. It therefore also names the two effects
  // that made nothing in the fight.
  EXPECT_EQ(BattleScenePreload::fnDieEffectFiles(kImp),
            (std::vector<std::string>{"Prefab/Effect/die/TestShard", "Prefab/Effect/die/DieBurst", "Prefab/Effect/die/DieShard",
                                      "Prefab/Effect/die/Missing"}))
      << "what the fight's preload lists for the role";
}

TEST_F(SpawnDeathFightTest, AWaitForTheDeadLieLooksUntilTheBodyLiesAndOnlyThenBursts) {
  // With type "DeadLie" the burst_time is not used; the burst waits for the state of the body. The
  // root element has another name here and the entries are still found.
  Texts(kBornText, R"(<R><DieEffect name="lie"><Delay type="DeadLie" burst_time="0.1" disappear_time="0.3" />
      <Effect file="Prefab/Effect/die/TestShard" bonetag="Pelvis" /></DieEffect>
    <RoleDieEffect npcmodel="7101" EffectName="lie" /></R>)");
  ASSERT_NO_FATAL_FAILURE(Enter());
  PlayerMain* imp = Imp(6);
  ASSERT_NE(imp, nullptr);
  engine::Handle<engine::GameObject> body = imp->gameObject();
  Battle::Cur()->InstantKill(imp);
  ASSERT_TRUE(imp->gameObject()->GetComponent<PlayerDieEffect>());
  // While the dead act 331 plays (neither the dead-lie state nor the dead state's first act).
  Frames(6, 0.05f);
  ASSERT_TRUE(body.Get()) << "still waiting";
  EXPECT_EQ(imp->mStateMgr->GetCurActParam(), 331);
  EXPECT_TRUE(PubEffects("Prefab/Effect/die/TestShard").empty());
  // The act over, the body lies: the next look bursts.
  ASSERT_TRUE(PumpUntil([&] { return !PubEffects("Prefab/Effect/die/TestShard").empty(); }, 0.05f));
  EXPECT_EQ(imp->mStateMgr->GetCurState(), PlayerDieEffect::kDeadLieState);
  EXPECT_TRUE(PumpUntil([&] { return body.Get() == nullptr; }));
}

TEST_F(SpawnDeathFightTest, DuplicatesKeepTheFirstWithOneWarningAndDamagedTextsShowTheirErrors) {
  // The repeated entries differ, so the values tell which one was kept: a second "twice" would
  // give a show delay of 0 or a burst time of 0.2 instead of 1, and role 5 would map to "b".
  Texts(R"(<R><BornEffect name="twice"><Player delay="1" /></BornEffect><BornEffect name="twice" /></R>)",
        R"(<R><DieEffect name="twice"><Delay burst_time="1" /></DieEffect><DieEffect name="twice"><Delay /></DieEffect>
           <RoleDieEffect npcmodel="5" EffectName="a" /><RoleDieEffect npcmodel="5" EffectName="b" /></R>)");
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(LinesWith("BornEff Add Fail:twice"), 1);
  EXPECT_EQ(LinesWith("DieEff Add Fail:twice"), 1);
  EXPECT_EQ(LinesWith("DieEff ModelvsEff Add Fail:5"), 1);
  EXPECT_FLOAT_EQ(PlayerBornEffectConfMgr::Instance().GetBornEffConf("twice")->modeleff.fShowDelay, 1);
  EXPECT_FLOAT_EQ(PlayerDieEffectConfMgr::Instance().GetDieEffConf("twice")->delay.frDelay.v1, 1);
  EXPECT_EQ(PlayerDieEffectConfMgr::Instance().GetDieEffNameConfForRole(5), "a");
  // Damaged documents: the next fight's preload reads them and shows why, with nothing kept.
  ChangeScene(100, 9002);
  ASSERT_TRUE(PumpUntil([&] { return Battle::Cur() == nullptr; }));
  MakeScreenRoot();
  GameLang::SetText(861, "E861 ");
  GameLang::SetText(862, "E862 ");
  // Two kinds of damage: a BornEffect that is never closed, and a text that breaks off inside a
  // start tag. Each gives its own parser message behind its own prefix.
  Texts("<R><BornEffect name=\"a\"></R>", "<R><DieEffect");
  // EnterFight() is enough here. No imp is spawned, so the tables that Enter() delivers are not
  // needed.
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  std::vector<std::string> shown;
  for (const Notice& n : Notices()) shown.push_back(n.sMsg);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "E861 Start-end tags mismatch"), shown.end()) << ::testing::PrintToString(shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "E862 Error parsing start element tag"), shown.end()) << ::testing::PrintToString(shown);
  // The entry "a" stood in the text before the error and is still not kept: a document that fails
  // to parse gives no records at all.
  EXPECT_TRUE(PlayerBornEffectConfMgr::Instance().mapConf.empty());
  EXPECT_TRUE(PlayerDieEffectConfMgr::Instance().mapConf.empty());
}

}  // namespace
}  // namespace clienttest
