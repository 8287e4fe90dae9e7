// The single-player fight in the running client, entered by the server's scene-change answer:
// star ratings from the scene row (and its sandboxed script), the level's end on group 99 and
// on failures as the server sees it, relive buffs, the lord-tower boss's HP between attempts,
// the friend ally, the reconnect, the secret room's HP and room buffs, script-facing drops and
// the category-dependent event senders.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FightTestSupport.h"
#include "../actor/ActorTestSupport.h"
#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Common.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/PlayerResMgr.h"
#include "battle/Battle_PVE.h"
#include "battle/ItemDropMgr.h"
#include "battle/ItemDropObj.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattle.h"
#include "combat/UstateConfig.h"
#include "core/PubAudioPlayer.h"
#include "actor/act/PlayerActConf.h"
#include "platform/engine/Audio.h"
#include "data/EffectResourceMgr.h"
#include "item/ItemProMgr.h"
#include "lobby/PlayerPVEHistory.h"
#include "platform/engine/Template.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"
#include "platform/lua/LuaSandbox.h"
#include "script/MainRoleScriptInterface.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using ScriptInterface::MainRoleScriptInterface;

// Drives a running client through single-player fights by sending it server messages, then checks
// the fight object, the scene objects and the requests the client sends back. Most tests change
// the shared config tables first, enter a scene through Enter() or ChangeScene(), put NPCs in with
// Monster(), trigger an ending, a script call or a server message, and read the outcome with
// Sent(), Mark() or direct field checks. Config tables, tower data and state texts live in
// singletons that outlast a test, so SetUp() and TearDown() bracket changes to them. Tables the
// fight takes in while it is being built have to be in place before the scene change.
constexpr int32_t kLevel = 122;      // PVE, category 10
constexpr int32_t kSecret = 121;     // secret room, category 54
constexpr int32_t kLord = 160;       // lord tower, category 56
constexpr int32_t kMonster = 7001, kBoss = 7002;

// Carries both kinds of request in one shape, so a single expected vector can pin their order
// across kinds. A SetEvent keeps its own number in evt; a SetCounter is marked by evt -1, with the
// counter type in a and its value in b.
struct Ev {
  int32_t evt = 0, a = 0, b = 0;
  bool operator==(const Ev&) const = default;
};
// GoogleTest finds this through argument-dependent lookup, so a failed comparison prints (102,3,0)
// instead of raw bytes. It has to stay in the namespace of Ev.
std::ostream& operator<<(std::ostream& o, const Ev& e) { return o << "(" << e.evt << "," << e.a << "," << e.b << ")"; }

// Shared ground of the tests: wide maps for the secret room and the lord tower, the small set of
// states the tests apply, and helpers that reduce the client's traffic and the scripts' effects to
// comparable values.
class PVEFightTest : public AIFightTest {
 protected:
  // The base set-up runs first because the scene table copied here is the one it leaves in place.
  // Edits go into a copy that then replaces the shared pointer, so a holder of the old table keeps
  // seeing unchanged rows.
  void SetUp() override {
    AIFightTest::SetUp();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kSecret) row.set_model("Map/Wide");
    // The lord-tower scene is added as a new row, while the secret room's row is only given
    // another model. Category 56 is what makes Enter(kLord) a lord-tower fight.
    auto* lord = table->add_item();
    lord->set_idx(kLord);
    lord->set_type(1);
    lord->set_cate(56);
    lord->set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="104" MaxOverlap="9"><Logic type="AC" /></Ustate><Ustate id="105" MaxOverlap="9"><Logic type="AC" /></Ustate>
      <Ustate id="2805"><Logic type="AC" /></Ustate><Ustate id="601"><UIDisplay name="Attack +10%" /><Logic type="AC" /></Ustate>
      <Ustate id="602"><Logic type="AC" /></Ustate><Ustate id="603"><Logic type="AC" /></Ustate></UstateList>)");
    // The cached state configuration is dropped after the text is replaced, so states parsed from
    // an earlier text cannot answer lookups in this test.
    UstateConfigMgr::s_Instance.reset();
    savedFloors = TowerMgr::Instance().lstPVE;
  }
  // Undoes the changes to the process-wide singletons before the base class takes its own
  // environment down. A table or map left behind here would leak into the next test of the same
  // process.
  void TearDown() override {
    TowerMgr::Instance().lstPVE = savedFloors;
    TowerMgr::Instance().mapUstateIds.clear();
    NPCRoleConf::Instance().mNPCTypes.reset();
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    ItemProMgr::Instance().Clear();
    EffectResourceMgr::Instance().Clear(0);
    SceneEventConf::Instance().SetConfig(nullptr);
    AIFightTest::TearDown();
  }

  // Installs a fresh copy of the scene table and returns a pointer into that copy. The installed
  // table owns the row, so the pointer can dangle once the table is replaced, for instance by the
  // next SceneRow() call; fetch the row again rather than keep it. Returns null when no row has
  // the index, with the unchanged copy still installed.
  Config::SceneBase::Item* SceneRow(int32_t idx) {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    for (auto& row : *table->mutable_item())
      if (row.idx() == idx) return &row;
    return nullptr;
  }
  // Replaces the whole attribute table. A category that is not among the given rows has no
  // attributes afterwards, which the tests also use as a case of its own.
  static void SceneAttrRows(const std::vector<Config::SceneAttr::Item>& rows) {
    auto t = std::make_shared<Config::SceneAttr>();
    for (const auto& r : rows) *t->add_item() = r;
    SceneConfMgr::Instance().mSceneAttrConf = t;
  }

  // The NPC tables, delivered by the server after the login: two monster kinds of attribute
  // type 1.
  void DeliverNPCTables() {
    Send("Msg.GetConfig.Res", fighttest::NPCTables(kMonster, kBoss, 30));
    Sync();
  }

  // In the fight of the scene, started; the hero has 1000 HP.
  Battle_PVE* Enter(int32_t scene = kLevel) {
    EnterFight(scene);
    DeliverNPCTables();
    auto* pve = Battle_PVE::Cur();
    // Only a non-fatal check is possible here, because GoogleTest's ASSERT macros need a function
    // returning void. The null pointer therefore reaches the caller, and each test that uses the
    // fight asserts on it before dereferencing.
    EXPECT_NE(pve, nullptr);
    // The returned frames are dropped on purpose: requests sent while entering must not show up in
    // the test's first Sent().
    Sync();
    return pve;
  }

  // An NPC of the fight's roster with its HP (the tables give it none); serial 0 takes the
  // fight's next summon serial.
  PlayerMain* Monster(int32_t group, float hp = 500, int32_t npcidx = kMonster, int32_t serial = 0) {
    PlayerMain* c = fighttest::SummonNPC(npcidx, group, serial);
    EXPECT_NE(c, nullptr);
    // Overrides the attributes only for a positive HP, so hp 0 leaves the NPC with what the tables
    // yield. The fraction is lost in the cast, while 3e9 still fits the 64-bit value and is not
    // cut to the int range at this point.
    if (c && hp > 0) c->mPlayerAttr->OverrideBattleAttr(5, int64_t(hp), 10, 0, 0, 0, 0);
    return c;
  }
  void Kill(PlayerMain* c) { Battle::Cur()->InstantKill(c); }

  // The SetEvent and SetCounter requests sent since the last look, in order.
  std::vector<Ev> Sent() {
    // Reading drains the queue: a request is reported once, and a second call returns only what
    // was sent in between. That lets an empty result prove that the last step sent neither kind of
    // request. Frames of other names are consumed and ignored, so call Sync() directly when those
    // matter.
    std::vector<Ev> out;
    for (const ClientFrame& f : Sync()) {
      if (f.name == "Msg.SetEvent.Req") {
        Msg::SetEvent::Req r;
        r.ParseFromString(f.body);
        out.push_back({r.evt(), r.arg_a(), r.arg_b()});
      } else if (f.name == "Msg.SetCounter.Req") {
        Msg::SetCounter::Req r;
        r.ParseFromString(f.body);
        // The -1 keeps a counter apart from an event that happens to have the same two arguments.
        out.push_back({-1, r.type(), r.num()});
      }
    }
    return out;
  }
  // Scene-event rows of the fight scene.
  static void Rows(const std::vector<fighttest::SceneEventRow>& rows, int32_t scene = kLevel) {
    fighttest::SetSceneEventRows(rows, scene);
  }
  static int64_t Mark(const char* key) {
    lua::LuaValue v;
    // Reads as 0 both when the script table marks does not exist yet and when the key was never
    // set, so a test can check that a row has not fired. The key is pasted into the Lua text and
    // must be a plain identifier.
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string("return marks and marks.") + key + " or 0", &v));
    return v.ToInt64();
  }
  // The level's end is event 102 with the stars in arg_a, so LevelEnd(0) is a failure and
  // LevelEnd(3) a full pass.
  static Ev LevelEnd(int32_t stars) { return {102, stars, 0}; }
  static Ev Counter(int32_t type, int32_t num) { return {-1, type, num}; }

  // A map of two sections whose logic also holds "Entrance2"; the index names the fixture's
  // maps too.
  void ShipAllyMap() {
    // Call this before entering a scene whose model is Map/Ally. The bundle is written to disk
    // first and the index that points to it is loaded last; the temporary stream closes at the end
    // of its statement, so the file is complete by then.
    const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
    engine::AssetBundleWriter w;
    w.Add("Ally", engine::AssetKind::Template, R"({"name": "Ally", "children": [{"name": "logic",
        "components": [{"type": "SceneSections", "fields": {"m_sections": [{"m_left": 0, "m_right": 20}, {"m_left": 20, "m_right": 40}], "m_fSizeZ": 4}}],
        "children": [{"name": "Entrance", "transform": {"position": [0.4, 0, 1]}, "components": [{"type": "SceneZone"}]},
                     {"name": "Entrance2", "transform": {"position": [7, 0, 2]}}]}]})");
    std::ofstream(dir / "map_ally.bytes", std::ios::binary) << w.Finish();
    engine::AssetBundleWriter base;
    // Each row of the index ties a model name to a bundle and to the asset inside it. Map/Wide and
    // Map/Narrow are listed again so that scenes using them can still be found after this index is
    // loaded.
    base.Add("MapPackageDesc", engine::AssetKind::Text,
             "##time=2026-12-01\nMap/Wide\tmap_wide\tWide\nMap/Narrow\tmap_narrow\tNarrow\nMap/Ally\tmap_ally\tAlly\n");
    SceneResMgr::Instance().LoadBaseBundle(engine::AssetBundle::LoadFromMemory(base.Finish(), nullptr));
  }

  // The fight's drop manager, ready to show gold: its template, the gold row and a drop root.
  void ReadyGoldDrops(Battle_PVE* pve) {
    EffectResourceMgr::Instance().Clear(0);
    std::string err;
    auto gold = engine::Template::FromJson(
        R"({"name": "Gold", "components": [{"type": "GoldDropObj", "fields": {"trUISpawnRef": {"ref": ""}}}]})", &err);
    // A failed assertion leaves only this helper, not the test that called it. Callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE so they do not go on with drops that were never set up.
    ASSERT_TRUE(gold) << err;
    eng->resources().RegisterTemplate("Prefab/Effect/itemdrop/DropGold", gold);
    auto conf = std::make_shared<Config::ItemBase>();
    conf->add_item()->set_idx(Battle_PVE::ITEM_GOLD);
    ItemProMgr::Instance().SetConf(conf);
    eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
    // Init() comes last, when the template, the gold row and the drop root object are all in
    // place.
    pve->mItemDropMgr.Init();
  }

  // The tower's floor list as it was before the test, put back by TearDown(), since a test may
  // swap in floors of its own.
  std::vector<Config::SceneBase::Item> savedFloors;
};

// ---- stars ----

TEST_F(PVEFightTest, StarsCountTheSceneRowsConditionsOrTakeItsScriptsInteger) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> conds;  // up to three (type, arg); the rest fail
    float time;
    float hp;  // of 1000
    int32_t kills;
    int32_t groups;
    std::string script;
    int32_t stars;
  };
  // A row can earn one star per condition that holds. Type 0 holds without a check, and type 99 is
  // used as one that does not hold, which isolates the condition under test. With {5, 5000}, an HP
  // of 501 of 1000 is a share of 5010 and passes, while 500 gives exactly 5000 and does not. The
  // script cases keep conditions worth three stars, so a result of 0, 1 or 2 shows that the script
  // replaced them.
  const std::vector<Case> cases = {
      {"three without check", {{0, 0}, {0, 0}, {0, 0}}, 10, 1000, 0, 0, "", 3},
      {"nothing configured", {}, 10, 1000, 0, 0, "", 3},
      {"time below at exactly 60 s", {{1, 60}, {99, 0}, {99, 0}}, 60, 1000, 0, 0, "", 1},
      {"time below just over", {{1, 60}, {99, 0}, {99, 0}}, 60.5f, 1000, 0, 0, "", 0},
      {"time above", {{2, 60}, {2, 61}, {99, 0}}, 60, 1000, 0, 0, "", 1},
      {"full HP is never above 10000", {{5, 10000}, {99, 0}, {99, 0}}, 10, 1000, 0, 0, "", 0},
      {"HP above half", {{5, 5000}, {99, 0}, {99, 0}}, 10, 501, 0, 0, "", 1},
      {"HP exactly half", {{5, 5000}, {99, 0}, {99, 0}}, 10, 500, 0, 0, "", 0},
      {"kill count", {{3, 3}, {3, 4}, {99, 0}}, 10, 1000, 3, 0, "", 1},
      {"cleared groups", {{4, 2}, {4, 3}, {99, 0}}, 10, 1000, 0, 2, "", 1},
      {"no friend NPC: neither HP nor alive", {{6, 0}, {7, 1}, {7, 0}}, 10, 1000, 0, 0, "", 1},
      {"script integer", {{0, 0}}, 10, 1000, 0, 0, "return 2", 2},
      {"script float", {{0, 0}}, 10, 1000, 0, 0, "return 2.5", 0},
      {"script text", {{0, 0}}, 10, 1000, 0, 0, "return '3'", 0},
      {"script beyond 32 bits", {{0, 0}}, 10, 1000, 0, 0, "return 4294967296", 0},
      {"script error", {{0, 0}}, 10, 1000, 0, 0, "error('broken')", 0},
      {"script syntax", {{0, 0}}, 10, 1000, 0, 0, "return (", 0},
      {"script exit attempt", {{0, 0}}, 10, 1000, 0, 0, "os.exit(1) return 3", 0},
      {"script sees no os or io", {{0, 0}}, 10, 1000, 0, 0, "return (os == nil and io == nil) and 1 or 7", 1},
      {"script endless loop", {{0, 0}}, 10, 1000, 0, 0, "while true do end", 0},
  };
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  for (const Case& c : cases) {
    // The row is fetched anew for each case because every SceneRow() call replaces the table. The
    // fight is entered once, so the rating has to read the table at the time of the call.
    Config::SceneBase::Item* row = SceneRow(kLevel);
    ASSERT_NE(row, nullptr);
    // Zero-initialised, so pairs a case leaves out stay (0, 0), a condition that holds. That is
    // why an empty list rates 3 and why cases wanting a lower count name type 99 explicitly. A
    // case may list at most three pairs, the size of this array.
    std::pair<int32_t, int32_t> cond[3] = {};
    for (size_t i = 0; i < c.conds.size(); ++i) cond[i] = c.conds[i];
    row->set_cond_type_1(cond[0].first);
    row->set_cond_arg_1(cond[0].second);
    row->set_cond_type_2(cond[1].first);
    row->set_cond_arg_2(cond[1].second);
    row->set_cond_type_3(cond[2].first);
    row->set_cond_arg_3(cond[2].second);
    row->set_cond_script(c.script);
    // All four inputs of the rating are overwritten in each round, since the cases share one fight
    // and a value left from the previous case would change the count.
    pve->mBattleTimeEllaps = c.time;
    hero->mPlayerAttr->SetHP(c.hp);
    pve->mStatistics->m_nSelfTeamKillCount = c.kills;
    pve->nClearedGroupCount = c.groups;
    EXPECT_EQ(pve->_CalcBattleRemark(), c.stars) << c.name;
  }
}

// The scene table's star script, mutated: the rating is always the script's own 32-bit
// integer result or 0, the fight goes on and the script host stays usable.
TEST_F(PVEFightTest, MutatedStarScriptsRateWithoutHarm) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  const std::vector<std::string> valid = {
      "return 2", "local n = 0 for i = 1, 3 do n = n + 1 end return n",
      "if Battle_PVE.GetCur() then return 1 end return 0", "return math.floor(7 / 2)",
      "local t = {3, 1} table.sort(t) return t[1]"};
  // A constant seed makes a failing chunk come up again on the next run. The chunk itself is
  // printed with the failed expectation.
  std::mt19937 rng(20261227);
  for (int round = 0; round < 300; ++round) {
    // The 300 rounds cycle through the five scripts, so each is mutated 60 times.
    const std::string chunk = testsupport::Mutate(valid[size_t(round) % valid.size()], rng);
    SceneRow(kLevel)->set_cond_script(chunk);
    const int32_t stars = pve->_CalcBattleRemark();
    // Run closed off the same way: the rating is that result when it is a 32-bit integer.
    const lua::CallResult r = lua::LuaSandbox::Run(*ScriptMgr::Instance().env(), lua::SandboxEnv{"check"}, chunk);
    int64_t want = 0;
    // A float, a string, a missing result or a failed run leaves the expected rating at 0. An
    // integer beyond 32 bits is also turned into 0 by the next line, rather than clipped to the
    // nearest limit.
    if (r.ok && !r.values.empty() && r.values[0].GetType() == lua::LuaValue::Type::Integer) want = r.values[0].ToInt64();
    if (want < INT32_MIN || want > INT32_MAX) want = 0;
    if (chunk.empty()) want = 3;  // no script: the row's three unchecked conditions
    EXPECT_EQ(stars, want) << chunk;
    // Fatal, because pve would no longer be a usable pointer if a chunk had ended or replaced the
    // fight.
    ASSERT_EQ(Battle_PVE::Cur(), pve);
  }
  lua::LuaValue v;
  // Asks the ordinary script entry for a simple sum after all the broken chunks, which shows that
  // none of them left the shared host in a failed state.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return 40 + 2", &v));
  EXPECT_EQ(v.ToInt64(), 42);
  EXPECT_EQ(pve->mState, Battle::State::run);
}

TEST_F(PVEFightTest, HPConditionsOfACharacterWithoutMaximumHPDoNotHold) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  hero->mPlayerAttr->BattleAttr()->hpmax = 0;
  hero->mPlayerAttr->m_fHP = 0;
  EXPECT_FALSE(pve->CheckStarAdd(Battle_PVE::SCENE_STAR_HP_ABOVE, 0));
  PlayerMain* ally = Monster(3);
  ASSERT_NE(ally, nullptr);
  ally->mOwner->SetPlayerTeam(1);
  ally->mPlayerAttr->BattleAttr()->hpmax = 0;
  EXPECT_FALSE(pve->CheckStarAdd(Battle_PVE::SCENE_STAR_FRIEND_HP_ABOVE, 0));
  EXPECT_TRUE(pve->CheckStarAdd(Battle_PVE::SCENE_STAR_FRIEND_ALIVE, 1));
}

// Friend conditions read the team-1 NPCs of the spawner: the HP share of the last one must be
// above the line, the count must reach it.
TEST_F(PVEFightTest, FriendConditionsStandOnTheirLines) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  PlayerMain* first = Monster(3);  // 500 HP each
  PlayerMain* last = Monster(3);
  // Summoned after both friends and left on its own team. If the team were ignored, this one would
  // be the last NPC and the count would be 3, which the cases below would notice.
  PlayerMain* foe = Monster(3);
  ASSERT_TRUE(first && last && foe);
  first->mOwner->SetPlayerTeam(1);
  last->mOwner->SetPlayerTeam(1);
  struct Case {
    float firstHp, lastHp;
    int32_t type, num;
    bool holds;
  };
  const Case cases[] = {
      {500, 250, Battle_PVE::SCENE_STAR_FRIEND_HP_ABOVE, 5000, false},  // exactly half
      {500, 251, Battle_PVE::SCENE_STAR_FRIEND_HP_ABOVE, 5000, true},
      {100, 500, Battle_PVE::SCENE_STAR_FRIEND_HP_ABOVE, 9999, true},   // the last friend decides
      {500, 100, Battle_PVE::SCENE_STAR_FRIEND_HP_ABOVE, 5000, false},
      {500, 500, Battle_PVE::SCENE_STAR_FRIEND_HP_ABOVE, 10000, false},
      {500, 500, Battle_PVE::SCENE_STAR_FRIEND_ALIVE, 2, true},
      {500, 500, Battle_PVE::SCENE_STAR_FRIEND_ALIVE, 3, false},
      {500, 500, Battle_PVE::SCENE_STAR_FRIEND_ALIVE, 1, true},
  };
  for (const Case& c : cases) {
    first->mPlayerAttr->SetHP(c.firstHp);
    last->mPlayerAttr->SetHP(c.lastHp);
    EXPECT_EQ(pve->CheckStarAdd(c.type, c.num), c.holds) << c.type << " " << c.num << " " << c.lastHp;
  }
  // The main role's share has its own line: 500 of 1000 is not above half, 500.5 is.
  hero->mPlayerAttr->SetHP(500);
  EXPECT_FALSE(pve->CheckStarAdd(Battle_PVE::SCENE_STAR_HP_ABOVE, 5000));
  hero->mPlayerAttr->SetHP(500.5f);
  EXPECT_TRUE(pve->CheckStarAdd(Battle_PVE::SCENE_STAR_HP_ABOVE, 5000));
}

// The count-down-and-kill goal fires when the own team's kills equal its number: not one
// before, and not again after.
TEST_F(PVEFightTest, TheKillGoalFiresOnTheKillThatReachesItsNumberOnly) {
  // Three separate rows let the test tell which path fired: 778 for reaching the number, 777 for
  // the timeout, and 779 as an unused row for a possible second firing.
  Rows({{778, 0, 0, 0, "Mark('killed')"}, {779, 0, 0, 0, "Mark('again')"}, {777, 0, 0, 0, "Mark('timeout')"}});
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("marks = {} function Mark(k) marks[k] = (marks[k] or 0) + 1 end"));
  // The goal is 2 kills. The limit of 600000 is far beyond the few frames the test runs, so the
  // timeout row has no chance to fire.
  pve->SetCountDownKillEvent(600000, 2, 778, 777, "");
  ASSERT_TRUE(pve->mEventAndContidion.bIsCountingDownAndKill);
  const int32_t kills[] = {1, 2, 3};
  const int64_t fired[] = {0, 1, 1};
  for (int i = 0; i < 3; ++i) {
    PlayerMain* m = Monster(1);
    ASSERT_NE(m, nullptr);
    Monster(1);  // keeps group 1 uncleared
    // Sets the count to one below the wanted value, so that Kill() itself raises it. In the second
    // round it is set to 1, the kill makes it 2, and the goal fires.
    pve->mStatistics->m_nSelfTeamKillCount = kills[i] - 1;
    Kill(m);
    ASSERT_EQ(pve->mStatistics->m_nSelfTeamKillCount, kills[i]) << "the kill counts for the own team";
    // The goal is looked at as the fight updates, not inside Kill(), so frames have to pass before
    // the mark is read.
    Frames(2);
    EXPECT_EQ(Mark("killed"), fired[i]) << kills[i];
    // A row fires once: a kill past the number would show on a fresh row.
    if (fired[i]) pve->mEventAndContidion.nCountDownKillFinishEvent = 779;
  }
  EXPECT_EQ(Mark("again"), 0) << "the kill after the number fires nothing";
  EXPECT_EQ(Mark("timeout"), 0);
}

// The fight hears the event records the server sends: today's rush score arrives with its
// counter number in arg_a; other records leave the score.
TEST_F(PVEFightTest, TheRushScoreFollowsItsEventRecordsOnly) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  EXPECT_EQ(pve->RushChalleageScore, -1);
  struct Case {
    int32_t argA, argB, score;
  };
  // The cases build on one another. 4321 is stored first, the counter numbers just below and just
  // above leave it alone, and the last record shows that 0 is taken as a score rather than as no
  // value.
  const Case cases[] = {{11000101, 4321, 4321}, {11000100, 9, 4321}, {11000102, 9, 4321}, {11000101, 0, 0}};
  int32_t kind = 700;
  for (const Case& c : cases) {
    Msg::GetEvents::Res res;
    Def::Event* e = res.add_evt();
    // Each record gets an event number of its own, 701 to 704, so no record can be taken as an
    // update of the one before it.
    e->set_event(++kind);
    e->set_arg_a(c.argA);
    e->set_arg_b(c.argB);
    Send("Msg.GetEvents.Res", res);
    Sync();
    EXPECT_EQ(pve->RushChalleageScore, c.score) << c.argA << " " << c.argB;
  }
}

// ---- the level's end ----

TEST_F(PVEFightTest, ClearingGroup99PassesWithTheStarsWhileOtherGroupsLive) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  PlayerMain* minion = Monster(1);
  PlayerMain* boss = Monster(99);
  ASSERT_TRUE(minion && boss);
  // Summoning into group 99 already marks the last spawner as present, before anything dies. It is
  // the clearing of that group that ends the level.
  EXPECT_TRUE(pve->bLastSpawnerExist);
  Kill(boss);
  // The scene row's unchecked conditions give the three stars. Comparing the whole vector also
  // shows that the end is reported once.
  EXPECT_EQ(Sent(), std::vector<Ev>{LevelEnd(3)});
  EXPECT_TRUE(Logged("TriggerLevelPass END"));
  EXPECT_EQ(pve->mState, Battle::State::end);
  EXPECT_TRUE(pve->bTriggerLevelPassOK);
  EXPECT_TRUE(pve->bStopBattleTime);
  // The minion dies as part of the level's end, yet its group is not added, so the count stays at
  // the one group cleared by the kill.
  EXPECT_EQ(pve->nClearedGroupCount, 1);
  EXPECT_TRUE(minion->IsHPZero()) << "the rest die with the level";
  EXPECT_TRUE(minion->mOwner->bRemoveFromMainLogic);
  EXPECT_EQ(static_cast<NPCMain*>(boss)->sLastDieEffect, "BossFinal") << "a boss after group 99 appeared";
  Kill(minion);
  EXPECT_TRUE(Sent().empty()) << "a character the end took out is not counted again";
}

TEST_F(PVEFightTest, ClearingAGroupTwiceCountsTwiceAndFiresTheKillGroupGoalOnce) {
  Rows({{777, 0, 0, 0, "Mark('goal')"}});
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("marks = {} function Mark(k) marks[k] = (marks[k] or 0) + 1 end"));
  // Asks for event 777 once two groups are cleared. The same group emptied twice is enough,
  // because the fight counts clearings, not distinct groups.
  pve->SetKillGroupCountEvent(2, 777, "");
  // The monster is alone in group 1, so its death clears the group at once.
  Kill(Monster(1));
  EXPECT_EQ(pve->nClearedGroupCount, 1);
  Frames(2);
  EXPECT_EQ(Mark("goal"), 0) << "one group short of the goal";
  EXPECT_TRUE(pve->mEventAndContidion.bIsCountingKillGroup);
  Kill(Monster(1));
  EXPECT_EQ(pve->nClearedGroupCount, 2);
  Frames(2);
  EXPECT_EQ(Mark("goal"), 1);
  // The flag drops as the goal fires, so a later clearing does not start it again.
  EXPECT_FALSE(pve->mEventAndContidion.bIsCountingKillGroup);
  // Clearing a group other than 99 neither ends the level nor sends a request.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(pve->mState, Battle::State::run);
}

// Separates the two switches behind a death: the scene's relive type decides between ending at
// once and offering a relive. Only the last case, type 1 with a death, keeps the fight running and
// sends nothing.
TEST_F(PVEFightTest, FailuresReportZeroStars) {
  struct Case {
    const char* name;
    int32_t relive_type;
    // Works on the fight passed in rather than a captured pointer, since each case enters a new
    // fight.
    std::function<void(Battle_PVE*)> act;
    std::vector<Ev> sent;
    const char* logged;
    bool ended;
  };
  const std::vector<Case> cases = {
      {"fail action", 0, [](Battle_PVE* p) { p->TriggerLevelFail(nullptr); }, {LevelEnd(0)}, "TriggerLevelFail END", true},
      {"declined relive", 1, [](Battle_PVE* p) { p->SetLevelFail(); }, {LevelEnd(0)}, nullptr, true},
      {"death without relive", 0, [](Battle_PVE* p) { p->PostProcPlayerDead(p->GetSelfPlayer()->mOwner); },
       {LevelEnd(0)}, nullptr, true},
      {"death with relive", 1, [](Battle_PVE* p) { p->PostProcPlayerDead(p->GetSelfPlayer()->mOwner); }, {},
       "UIBattle.InvokeUIRelive", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config::SceneAttr::Item attr;
    attr.set_cate(10);
    attr.set_relive_type(c.relive_type);
    // Installed before Enter(), so the new fight finds its relive type. Category 10 is the
    // category of kLevel.
    SceneAttrRows({attr});
    Battle_PVE* pve = Enter();
    ASSERT_NE(pve, nullptr);
    c.act(pve);
    EXPECT_EQ(Sent(), c.sent);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
    EXPECT_EQ(pve->mState == Battle::State::end, c.ended);
    EXPECT_FALSE(pve->bTriggerLevelPassOK);
    // Leaves the fight, so the next case starts with a fresh one instead of a mode that has
    // already ended.
    ChangeScene(100, 9002);
  }
}

// Once an end has been reported, each reconnect sends the latest result again: 3 stars after the
// pass, 0 after the failure that follows it. Before an end there is nothing to resend, and the
// fight stays the current mode.
TEST_F(PVEFightTest, AReconnectResendsTheLevelEndOfAFinishedFightOnly) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  pve->OnReconnectSucc();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(ModeName(), "Battle_PVE") << "a single-player fight goes on";
  pve->TriggerLevelPass(nullptr);
  EXPECT_EQ(Sent(), std::vector<Ev>{LevelEnd(3)});
  pve->OnReconnectSucc();
  EXPECT_EQ(Sent(), std::vector<Ev>{LevelEnd(3)});
  pve->TriggerLevelFail(nullptr);
  EXPECT_EQ(Sent(), std::vector<Ev>{LevelEnd(0)});
  pve->OnReconnectSucc();
  EXPECT_EQ(Sent(), std::vector<Ev>{LevelEnd(0)});
}

TEST_F(PVEFightTest, ARoleSyncUpdatesKnownCharactersAndSpawnsNobody) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  // Taken before the message so the check holds however many characters the fight itself created.
  const int before = client().mPlayerManager->GetPlayerCount();
  Msg::SyncRoles::Res res;
  Def::Role* known = res.add_role();
  known->set_id(kHero);
  known->set_name("Renamed");
  // An id the client has no character for. In a fight it must be ignored, while the known hero in
  // the same message still takes its new name.
  res.add_role()->set_id(555);
  Send("Msg.SyncRoles.Res", res);
  Sync();
  Frames(2);
  EXPECT_EQ(client().mPlayerManager->GetPlayerCount(), before);
  EXPECT_EQ(client().mPlayerManager->GetPlayer(555), nullptr);
  EXPECT_EQ(me()->mRoleInfo.name(), "Renamed");
}

// ---- relive ----

TEST_F(PVEFightTest, ReliveBuffsStackAndEveryReliveAppliesThemAll) {
  // The fight keeps one entry per state with a stack number, in the order the states were first
  // added. Adding 104 twice therefore gives two entries, 104 with 2 and 105 with 1, and applying
  // them passes the stack on as the overlap.
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  pve->AddReliveUstate(104);
  pve->AddReliveUstate(104);
  pve->AddReliveUstate(105);
  ASSERT_EQ(pve->lstUsStack.size(), 2u);
  EXPECT_EQ(pve->lstUsStack[0].us, 104);
  EXPECT_EQ(pve->lstUsStack[0].stack, 2);
  EXPECT_EQ(pve->lstUsStack[1].us, 105);
  EXPECT_EQ(pve->lstUsStack[1].stack, 1);
  pve->ApplyReliveUstate();
  ASSERT_NE(hero->mUstateMgr, nullptr);
  ASSERT_TRUE(hero->mUstateMgr->UstateExist(104));
  ASSERT_TRUE(hero->mUstateMgr->UstateExist(105));
  EXPECT_EQ(hero->mUstateMgr->Find(104)->mStartParam.nOverlap, 2);
  EXPECT_EQ(hero->mUstateMgr->Find(105)->mStartParam.nOverlap, 1);
  // Takes the states off the hero without touching the fight's list. The second application can
  // only restore them from that list, which must therefore survive being applied.
  hero->mUstateMgr->RemoveAll();
  pve->ApplyReliveUstate();  // the next relive
  EXPECT_TRUE(hero->mUstateMgr->UstateExist(104));
  EXPECT_TRUE(hero->mUstateMgr->UstateExist(105));
  EXPECT_EQ(pve->lstUsStack.size(), 2u);
}

// ---- lord tower ----

// A boss HP past the int range (a hostile table) is kept as the largest int, both when the
// hero falls and when the hero leaves through the pause form.
TEST_F(PVEFightTest, TheLordTowerBossHPPastTheIntRangeIsKeptAsTheLargest) {
  Battle_PVE* pve = Enter(kLord);
  ASSERT_NE(pve, nullptr);
  // 3e9 lies above 2147483647, the largest 32-bit int. The reserved serial is what lets the fight
  // recognise this NPC as the boss whose HP is recorded.
  PlayerMain* boss = Monster(1, 3e9f, kBoss, Battle_PVE::LORD_TOWER_BOSS_SERIAL);
  ASSERT_NE(boss, nullptr);
  boss->mPlayerAttr->SetHP(3e9f);
  pve->PostProcPlayerDead(me());
  // The order is part of the check: the level's end goes out first, then counter 1302 with the
  // boss's HP.
  EXPECT_EQ(Sent(), (std::vector<Ev>{LevelEnd(0), Counter(1302, INT32_MAX)})) << "the hero falls";
  UIBattle* hud = pve->mUIBattle.Get();
  ASSERT_NE(hud, nullptr);
  hud->OnUIPauseResult("exit");
  const std::vector<Ev> sent = Sent();
  // Only the boss counter is counted here, because leaving through the form may send other
  // requests next to it.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Counter(1302, INT32_MAX)), 1) << "leaving through the pause form";
}

TEST_F(PVEFightTest, TheLordTowerBossKeepsItsHPFromOneAttemptToTheNext) {
  Battle_PVE* pve = Enter(kLord);
  ASSERT_NE(pve, nullptr);
  PlayerMain* boss = Monster(1, 20000, kBoss, Battle_PVE::LORD_TOWER_BOSS_SERIAL);
  ASSERT_NE(boss, nullptr);
  // The fraction is dropped when the HP is stored: 12345.6 is sent as 12345, and that is the value
  // the next attempt has to start from.
  boss->mPlayerAttr->SetHP(12345.6f);
  pve->PostProcPlayerDead(me());
  EXPECT_EQ(Sent(), (std::vector<Ev>{LevelEnd(0), Counter(1302, 12345)}));

  // The next attempt: the server has stored the counter.
  me()->UpdateCounterValue(1302, 12345, false);
  ChangeScene(100, 9002);
  pve = Enter(kLord);
  ASSERT_NE(pve, nullptr);
  // HP 0 makes Monster() leave the attributes alone, so the lower maximum checked below must come
  // from the stored counter and not from this helper.
  boss = Monster(1, 0, kBoss, Battle_PVE::LORD_TOWER_BOSS_SERIAL);  // the tables' HP
  ASSERT_NE(boss, nullptr);
  // The recorded HP is applied as the character completes, so reading it before the start would be
  // too early.
  ASSERT_TRUE(PumpUntil([&] { return boss->bStarted; }));
  EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetMaxHp(), 12345) << "built from a larger maximum";
  EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetHP(), 12345);
  // A maximum below the record stays.
  boss->mPlayerAttr->BattleAttr()->hpmax = 9000;
  // Runs the completion step again with a maximum of 9000 against a record of 12345. The record
  // only ever lowers the maximum, so 9000 stays.
  pve->OnPlayerComplete(boss->mOwner);
  EXPECT_FLOAT_EQ(boss->mPlayerAttr->GetMaxHp(), 9000);
  Kill(boss);
  const auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  // The first request after the boss's death resets the record to 0. Later requests of the same
  // death are left open by looking at the front only.
  EXPECT_EQ(sent.front(), Counter(1302, 0)) << "the boss died";
}

// ---- the friend ally ----

TEST_F(PVEFightTest, TheChosenFriendJoinsBesideTheMainRoleWithTheAllyAI) {
  Def::Role fr;
  fr.set_id(77);
  fr.set_name("Friend");
  fr.set_cls(101);
  fr.mutable_attr()->set_hp(800);
  // The chosen friend is handed over through a static slot, which has to be filled before the
  // scene change. The fight empties it on use, so a later fight does not bring the same friend
  // along.
  Battle_PVE::mCurFriend = fr;
  LoginAsHero();
  // Sets a known starting point: the friend is expected at 2 + 6 = 8 on this map, which has no
  // second entrance.
  me()->mRoleInfo.mutable_pos()->set_x(2);
  ChangeScene(kLevel, 9001);
  // The friend's component is created some frames after the fight, so each link is checked before
  // the next is followed.
  ASSERT_TRUE(PumpUntil([&] {
    Battle_PVE* p = Battle_PVE::Cur();
    return p && p->Friend() && p->Friend()->PlayerComponent() && p->Friend()->PlayerComponent()->bStarted;
  }));
  Battle_PVE* pve = Battle_PVE::Cur();
  EXPECT_FALSE(Battle_PVE::mCurFriend.has_value());
  EXPECT_TRUE(Logged("UIBattle.ShowUIAllyPlayer"));
  EXPECT_FLOAT_EQ(pve->Friend()->mRoleInfo.pos().x(), 8) << "6 further along x than the role's record";
  EXPECT_EQ(pve->Friend()->nTeam, 1);
  PlayerMain* c = pve->Friend()->PlayerComponent();
  ASSERT_NE(c->mAI, nullptr);
  EXPECT_FLOAT_EQ(c->mAI->m_fUpdateInterval, 0.05f);
  ASSERT_NE(c->mUstateMgr, nullptr);
  // State 2805 is one of those configured in SetUp(); without that row it could not be applied.
  EXPECT_TRUE(c->mUstateMgr->UstateExist(2805));
  EXPECT_EQ(me()->nTeam, 1);
}

TEST_F(PVEFightTest, TheFriendStandsOnTheScenesSecondEntranceWhenThereIsOne) {
  // The map has to exist and the row has to name it before the scene change, as the friend is
  // placed while the fight is built.
  ShipAllyMap();
  SceneRow(kLevel)->set_model("Map/Ally");
  Def::Role fr;
  fr.set_id(77);
  fr.set_cls(101);
  fr.mutable_attr()->set_hp(800);
  Battle_PVE::mCurFriend = fr;
  LoginAsHero();
  ChangeScene(kLevel, 9001);
  ASSERT_TRUE(PumpUntil([&] { return Battle_PVE::Cur() && Battle_PVE::Cur()->Friend(); }));
  const Def::Coordinates& pos = Battle_PVE::Cur()->Friend()->mRoleInfo.pos();
  // These are the coordinates of Entrance2 in the shipped map. They take the place of the offset
  // from the main role used when a map has one entrance.
  EXPECT_FLOAT_EQ(pos.x(), 7);
  EXPECT_FLOAT_EQ(pos.z(), 2);
}

TEST_F(PVEFightTest, AFirstRunIsALevelWithoutAPassedRecord) {
  // The history is a singleton, so records of other tests are removed before the first entry, and
  // the record added here is removed at the end.
  PlayerPVEHistory::Instance().Clear();
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  // Fixed when the fight is entered, so the scene is left and entered again after the record is
  // added in order to see the flag change.
  EXPECT_TRUE(pve->bFirstTimeForCurPVE);
  Def::Level rec;
  rec.set_scene(kLevel);
  rec.set_star(3);
  PlayerPVEHistory::Instance().AddUpdate(rec, false);
  ChangeScene(100, 9002);
  pve = Enter();
  ASSERT_NE(pve, nullptr);
  EXPECT_FALSE(pve->bFirstTimeForCurPVE);
  PlayerPVEHistory::Instance().Clear();
}

// ---- sections ----

TEST_F(PVEFightTest, OpeningTheNextSectionWaitsForTheCameraToArrive) {
  ShipAllyMap();
  SceneRow(kLevel)->set_model("Map/Ally");
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  auto* bs = dynamic_cast<BattleScene*>(pve->GetScene());
  ASSERT_NE(bs, nullptr);
  // Compared relative to the starting value. The shipped map has two sections, which leaves one to
  // open.
  const int32_t before = bs->mCurMaxSceneSection;
  pve->MoveToNextSection();
  EXPECT_EQ(bs->mCurMaxSceneSection, before + 1);
  EXPECT_TRUE(pve->bWaitMoveForward);
  EXPECT_TRUE(Logged("UIBattle.OnSceneSectionOpen " + std::to_string(before + 1)));
  // Stands in for the camera's arrival. Until this call the fight keeps waiting, and only then
  // does the interface hear that the move is over.
  pve->OnSectionMoveDone();
  EXPECT_FALSE(pve->bWaitMoveForward);
  EXPECT_TRUE(Logged("UIBattle.OnAnmGoEnd"));
}

// ---- secret room ----

TEST_F(PVEFightTest, SecretRoomsCarryHPAndApplyTheGroupsBuffsFromFloor30) {
  // Rooms: 121 is room 2; 9001..9004 are rooms 1..4 of the same chain.
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  for (auto& row : *table->mutable_item())
    if (row.idx() == kSecret) row.set_sn(2);
  // Four rooms are built because three make up a group: rooms 1 to 3 belong with the entered room
  // 2, and room 4 starts the next group.
  for (int sn = 1; sn <= 4; ++sn) {
    auto* r = table->add_item();
    r->set_idx(9000 + sn);
    r->set_type(1);
    r->set_cate(54);
    r->set_sn(sn);
  }
  // Floors 8001 to 8030 form the tower, so a current-floor counter of 8000 + 30 points at the
  // thirtieth entry and 8029 at the one before it.
  std::vector<Config::SceneBase::Item> floors;
  for (int i = 1; i <= 30; ++i) {
    Config::SceneBase::Item f;
    f.set_idx(8000 + i);
    f.set_cate(13);
    floors.push_back(f);
  }
  SceneConfMgr::Instance().mSceneBaseConf = table;
  TowerMgr::Instance().lstPVE = floors;
  struct Case {
    const char* name;
    int32_t hpCounter;  // 11001
    int32_t floor;
    float hp;           // -1: full
    std::vector<int32_t> buffs;
    bool mapKept;
    std::map<int32_t, int32_t> picks;  // buff pick counters the server holds
  };
  const std::vector<Case> cases = {
      {"floor 30, carried HP", 350, 30, 350, {601, 602}, true, {}},
      {"floor 29, full HP", 0, 29, -1, {}, false, {}},
      {"floor 30, picks held by the server", 0, 30, -1, {601, 603}, true, {{14522, 603}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Room 2 is entered, so the picks of rooms 1 and 2 apply, 601 and 602. The pick of room 4,
    // 603, belongs to the next group and must not.
    TowerMgr::Instance().mapUstateIds = {{9001, 601}, {9002, 602}, {9004, 603}};
    // For the case with server picks, the client remembers room 1 only. Counter 14522 is the pick
    // of room 2, so 603 can reach the hero only through the counter.
    if (!c.picks.empty()) TowerMgr::Instance().mapUstateIds = {{9001, 601}};
    LoginAsHero();
    for (const auto& [counter, us] : c.picks) me()->UpdateCounterValue(counter, us, false);
    me()->mRoleInfo.mutable_attr()->set_hp(1000);
    // A carried value of 0 means there is none, and the role then starts with full HP.
    me()->UpdateCounterValue(11001, c.hpCounter, false);
    me()->UpdateCounterValue(Def::COUNTER_BABEL_CURRENT, 8000 + c.floor, false);
    ChangeScene(kSecret, 9001);
    ASSERT_TRUE(PumpUntil([&] { return Battle_PVESecretRoom::Cur() && me()->PlayerComponent() && me()->PlayerComponent()->bStarted; }));
    PlayerMain* comp = me()->PlayerComponent();
    const float full = comp->mPlayerAttr->GetMaxHp();
    // The test could not tell carried HP from full HP if the maximum were 350 or less.
    ASSERT_GT(full, 350.0f);
    EXPECT_FLOAT_EQ(comp->mPlayerAttr->GetHP(), c.hp < 0 ? full : c.hp);
    for (int32_t us : {601, 602, 603}) {
      const bool want = std::find(c.buffs.begin(), c.buffs.end(), us) != c.buffs.end();
      EXPECT_EQ(comp->mUstateMgr && comp->mUstateMgr->UstateExist(us), want) << us;
    }
    // Below floor 30 the remembered picks are thrown away on entering, not merely left unused.
    EXPECT_EQ(TowerMgr::Instance().mapUstateIds.empty(), !c.mapKept);
    EXPECT_EQ(Battle_PVESecretRoom::GetCounterTypeOfScene(), 11001);
    ChangeScene(100, 9002);
  }
}

// A scene behind a challenge entrance starts the main role with the HP its counter kept;
// any other starts it full.
TEST_F(PVEFightTest, AChallengeSceneStartsTheRoleWithItsKeptHP) {
  struct Case {
    int32_t entrance;
    float hp;  // -1: full
  };
  // Tries both sides of the range: entrance events 2001 and 2999 carry the HP, 1999 and 3000 do
  // not. The counter holds 350 in all four cases, so a full start shows that it was ignored.
  for (const Case& c : std::vector<Case>{{2001, 350}, {2999, 350}, {1999, -1}, {3000, -1}}) {
    SCOPED_TRACE(c.entrance);
    auto entrances = std::make_shared<Config::SceneEntrance>();
    auto* e = entrances->add_item();
    e->set_event(c.entrance);
    e->set_scene(kLevel);
    // The entrance table is swapped for one with a single row and put back at the end of the
    // round, so each case sees only its own entrance.
    auto saved = SceneConfMgr::Instance().mSceneEntrance;
    SceneConfMgr::Instance().mSceneEntrance = entrances;
    LoginAsHero();
    me()->mRoleInfo.mutable_attr()->set_hp(1000);
    me()->UpdateCounterValue(Def::COUNTER_USER_BLOOD, 350, false);
    ChangeScene(kLevel, 9001);
    ASSERT_TRUE(PumpUntil([&] { return Battle_PVE::Cur() && me()->PlayerComponent() && me()->PlayerComponent()->bStarted; }));
    PlayerMain* comp = me()->PlayerComponent();
    const float full = comp->mPlayerAttr->GetMaxHp();
    ASSERT_GT(full, 350.0f);
    EXPECT_FLOAT_EQ(comp->mPlayerAttr->GetHP(), c.hp < 0 ? full : c.hp);
    SceneConfMgr::Instance().mSceneEntrance = saved;
    ChangeScene(100, 9002);
  }
}

TEST_F(PVEFightTest, SecretRoomCountersFollowTheRoomNumber) {
  struct Case {
    int32_t sn, counter;
  };
  // Three rooms share a counter: 1 to 3 use 11001, 4 to 6 use 11002, 7 to 9 use 11003. For
  // example, room 4 gives 11001 + (4 - 1) / 3 = 11002. Numbers outside 1 to 9 have no counter and
  // give 0, as does a missing row.
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 11001}, {3, 11001}, {4, 11002}, {6, 11002}, {7, 11003},
                                         {9, 11003}, {10, 0}, {-1, 0}}) {
    Config::SceneBase::Item row;
    row.set_sn(c.sn);
    EXPECT_EQ(Battle_PVESecretRoom::GetCounterTypeBySceneConf(&row), c.counter) << c.sn;
  }
  EXPECT_EQ(Battle_PVESecretRoom::GetCounterTypeBySceneConf(nullptr), 0);
}

TEST_F(PVEFightTest, RoomBuffTextsAndAttributeOverridesForTheRoomForms) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  // The text is the display name from the state's configuration. 602 is configured without one and
  // 4242 not at all, and both give an empty string instead of failing.
  EXPECT_EQ(Battle_PVESecretRoom::GetSecretRoomUstateInfo(601), "Attack +10%");
  EXPECT_EQ(Battle_PVESecretRoom::GetSecretRoomUstateInfo(602), "");
  EXPECT_EQ(Battle_PVESecretRoom::GetSecretRoomUstateInfo(4242), "") << "not configured";
  me()->mRoleInfo.set_lvl(7);
  me()->mRoleInfo.mutable_attr()->set_atk(33);
  // Sets both maximum and current HP to the given 420, while the attack of 33 comes from the
  // role's own record.
  Battle_PVESecretRoom::SetAttr(me(), 420);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetMaxHp(), 420);
  EXPECT_FLOAT_EQ(hero->mPlayerAttr->GetHP(), 420);
  EXPECT_EQ(hero->mPlayerAttr->GetPlayerAttrOri().atk, 33);
  Battle_PVESecretRoom::SetAttr(nullptr, 420);  // nothing to do
}

TEST_F(PVEFightTest, APickedRoomBuffIsStoredAndSentOnlyForAConfiguredRoom) {
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  auto* r = table->add_item();
  r->set_idx(9003);
  r->set_cate(54);
  r->set_sn(3);
  SceneConfMgr::Instance().mSceneBaseConf = table;
  LoginAsHero();
  // Drops what the login sent, so that the comparison below sees the request of the pick alone.
  Sync();
  Battle_PVESecretRoom::SaveUstateId(9003, 602);
  Battle_PVESecretRoom::SaveUstateId(9999, 603);
  // Room 9003 is number 3 in its chain, and its pick goes to counter 14520 + 3 = 14523. Scene 9999
  // has no row and so no number to derive a counter from; its pick stays in the local map.
  EXPECT_EQ(Sent(), std::vector<Ev>{(Ev{200501, 14523, 602})});
  EXPECT_EQ(TowerMgr::Instance().mapUstateIds.at(9003), 602);
  EXPECT_EQ(TowerMgr::Instance().mapUstateIds.at(9999), 603);
}

// ---- drops and orbs from the fight scripts ----

TEST_F(PVEFightTest, ScriptDropsCarryTheirCountAndOrbsNeedAPlainEffectName) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  ASSERT_NO_FATAL_FAILURE(ReadyGoldDrops(pve));
  std::string err;
  // Zero ranges for angle, speed and time take the randomness out of the orb's flight.
  auto fly = engine::Template::FromJson(R"({"name": "Orb", "components": [{"type": "PickFlyObj", "fields": {
      "fRandAngleY": 0, "frSpeed": [0, 0], "frAttractTime": [0, 0]}}]})", &err);
  ASSERT_TRUE(fly) << err;
  eng->resources().RegisterTemplate("Prefab/Effect/itemdrop/orb_Heal-1.b", fly);
  // A prefab with a blank in its name is registered on purpose. The rejection of "a b" below must
  // then come from the check of the name, not from a missing template.
  eng->resources().RegisterTemplate("Prefab/Effect/itemdrop/a b", fly);

  pve->SpawnDropGold(250, {3, 0, 0});
  ASSERT_EQ(pve->mItemDropMgr.lstDrops.size(), 1u);
  EXPECT_EQ(pve->mItemDropMgr.lstDrops[0]->nItemNum, 250);

  // Names that could leave the effect folder or are not a plain file name, along with the empty
  // one. Letters, digits, underscore, dash and dot are accepted, as "orb_Heal-1.b" shows further
  // down.
  for (const char* bad : {"../orb", "/orb", "a b", "orb;x", "orb\\x", ""}) {
    pve->PlayerSpawnUstateFly(hero, hero, 601, 5, 1, 1, bad);
    EXPECT_TRUE(pve->mItemDropMgr.lstFlys.empty()) << bad;
  }
  pve->PlayerSpawnUstateFly(hero, nullptr, 601, 5, 1, 1, "orb_Heal-1.b");
  EXPECT_TRUE(pve->mItemDropMgr.lstFlys.empty()) << "no target";
  pve->PlayerSpawnUstateFly(hero, hero, 601, 5, 1, 2, "orb_Heal-1.b");
  ASSERT_EQ(pve->mItemDropMgr.lstFlys.size(), 1u);
  PickFlyObj* orb = pve->mItemDropMgr.lstFlys[0].Get();
  ASSERT_TRUE(orb->mEndParam.has_value());
  EXPECT_EQ(orb->mEndParam->nUstateID, 601);
  EXPECT_EQ(orb->mEndParam->nUstateStack, 2);
  EXPECT_NE(orb->trFollow, nullptr);
  // Collects directly instead of waiting for the flight. The state is given to the target at this
  // moment, not when the orb is spawned.
  orb->_Collect();
  EXPECT_TRUE(hero->mUstateMgr->UstateExist(601)) << "the orb's state lands on arrival";
}

// A killed NPC drops its planned items unless the scene's attributes give reward type 1.
TEST_F(PVEFightTest, KilledNPCsDropTheirPlanUnlessTheRewardTypeIsOne) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  ASSERT_NO_FATAL_FAILURE(ReadyGoldDrops(pve));
  Monster(1);  // keeps the group alive
  struct Case {
    std::optional<int32_t> rewardType;  // none: the scene has no attribute row
    bool drops;
  };
  const Case cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, true}};
  // Each monster gets its own serial, from 501 on, because the drop plan is tied to the NPC by
  // that number. A shared serial would let one case's plan serve another.
  int32_t serial = 500;
  for (const Case& c : cases) {
    if (c.rewardType) {
      Config::SceneAttr::Item a;
      a.set_reward_type(*c.rewardType);
      // Set on the running fight's own attributes, so the scene need not be entered again for each
      // reward type.
      pve->mSceneAttr = a;
    } else {
      pve->mSceneAttr.reset();
    }
    PlayerMain* m = Monster(1, 500, kMonster, ++serial);
    ASSERT_NE(m, nullptr);
    pve->mItemDropMgr.lstItemDropNPCSpecific.push_back({serial, Battle_PVE::ITEM_GOLD, 7});
    // Drops stay in the list from case to case, so only the growth through this kill is compared.
    const size_t before = pve->mItemDropMgr.lstDrops.size();
    Kill(m);
    EXPECT_EQ(pve->mItemDropMgr.lstDrops.size(), before + (c.drops ? 1 : 0)) << c.rewardType.value_or(-1);
  }
}

// The boss drops at the level's pass only while its scene object is active.
TEST_F(PVEFightTest, TheBossDropsOnlyFromAnActiveSceneObject) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  ASSERT_NO_FATAL_FAILURE(ReadyGoldDrops(pve));
  Def::ItemGroup boss;
  auto* e = boss.add_item();
  e->set_idx(Battle_PVE::ITEM_GOLD);
  e->set_num(9);
  pve->mItemDropMgr.mBossDrops = boss;
  PlayerMain* b = Monster(1);
  ASSERT_NE(b, nullptr);
  // The inactive case must come first. Once the boss has dropped, the fight remembers it, and the
  // other order would not show why nothing appeared.
  for (bool active : {false, true}) {
    b->gameObject()->SetActive(active);
    pve->TriggerLevelPass(b->mOwner);
    EXPECT_EQ(pve->mItemDropMgr.bBossDropAlready, active) << active;
    EXPECT_EQ(pve->mItemDropMgr.lstDrops.size(), active ? 1u : 0u) << active;
  }
}

TEST_F(PVEFightTest, AWeaponDropShowsTheWeaponModelOrHidesWithoutOne) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  EffectResourceMgr::Instance().Clear(0);
  std::string err;
  auto drop = engine::Template::FromJson(R"({"name": "Wpn", "components": [{"type": "WeaponDropObj",
      "fields": {"trUISpawnRef": {"ref": ""}, "trWeaponModel": {"ref": "holder"}, "goEffOrange": {"ref": "orange"},
                 "goEffPurple": {"ref": "purple"}, "goEffBlue": {"ref": "blue"}}}],
      "children": [{"name": "holder"}, {"name": "orange"}, {"name": "purple"}, {"name": "blue"}]})", &err);
  ASSERT_TRUE(drop) << err;
  eng->resources().RegisterTemplate("Prefab/Effect/itemdrop/DropWeapon101", drop);
  auto sword = engine::Template::FromJson(R"({"name": "Sword"})", &err);
  ASSERT_TRUE(sword) << err;
  ASSERT_NE(PlayerResMgr::Cur(), nullptr);
  // Only wp1011 gets a prefab. The second item names wp9999, which has none, and so exercises the
  // path that hides the drop.
  PlayerResMgr::Cur()->mapWeaponPrefab["wp1011"] = sword;
  auto conf = std::make_shared<Config::ItemBase>();
  for (auto [idx, model] : {std::pair{21, "wp1011"}, std::pair{22, "wp9999"}}) {
    auto* r = conf->add_item();
    r->set_idx(idx);
    r->set_subclass(1);
    r->set_cls(101);
    r->set_rank(5);
    r->set_model(model);
  }
  ItemProMgr::Instance().SetConf(conf);
  eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
  pve->mItemDropMgr.Init();

  ItemDropObj* shown = pve->mItemDropMgr.SpawnItem(21, 1, {3, 0, 0}, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  // The weapon model is hung under the template's holder with the name wp, which is how its
  // presence can be checked.
  engine::Transform* wp = shown->transform()->Find("holder/wp");
  ASSERT_NE(wp, nullptr);
  EXPECT_TRUE(shown->transform()->Find("orange")->gameObject()->activeSelf()) << "rank 5";
  ItemDropObj* hidden = pve->mItemDropMgr.SpawnItem(22, 1, {3, 0, 0}, 1);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject()->activeSelf()) << "no weapon model";

  // One effect per rank: 3 blue, 4 purple, 5 orange, none below or above.
  struct Case {
    int32_t rank;
    const char* effect;
  };
  const Case cases[] = {{2, nullptr}, {3, "blue"}, {4, "purple"}, {5, "orange"}, {6, nullptr}};
  auto ranked = std::make_shared<Config::ItemBase>();
  for (const Case& c : cases) {
    auto* r = ranked->add_item();
    // The index is 30 plus the rank, so ranks 2 to 6 become items 32 to 36 and can be spawned by
    // rank below. All share one weapon model, which leaves the rank as the only difference.
    r->set_idx(30 + c.rank);
    r->set_subclass(1);
    r->set_cls(101);
    r->set_rank(c.rank);
    r->set_model("wp1011");
  }
  // Replaces the item table, so items 21 and 22 are no longer known from here on.
  ItemProMgr::Instance().SetConf(ranked);
  for (const Case& c : cases) {
    ItemDropObj* d = pve->mItemDropMgr.SpawnItem(30 + c.rank, 1, {3, 0, 0}, 1);
    ASSERT_NE(d, nullptr) << c.rank;
    for (const char* e : {"blue", "purple", "orange"})
      EXPECT_EQ(d->transform()->Find(e)->gameObject()->activeSelf(), c.effect && std::string(c.effect) == e)
          << "rank " << c.rank << " " << e;
  }
}

TEST_F(PVEFightTest, SpreadDropsGoOnlyToTheScenesNPCRowsWithARoleRow) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  auto rows = std::make_shared<Config::SceneNPC>();
  // NPC index 4444 has no role row, so serial 2 must be left out. That the result keeps serials 1
  // and 3 also shows that candidates are named by serial, not by position.
  for (auto [serial, npcidx] : {std::pair{1, kMonster}, std::pair{2, 4444}, std::pair{3, kBoss}}) {
    auto* r = rows->add_item();
    r->set_scene(kLevel);
    r->set_serial(serial);
    r->set_npcidx(npcidx);
  }
  SceneNpcConf::Instance().SetConfig(rows);
  const auto cands = ItemDropMgr::_SceneCandidates(kLevel);
  ASSERT_EQ(cands.size(), 2u);
  EXPECT_EQ(cands[0].sn, 1);
  EXPECT_EQ(cands[0].weight, 1) << "type 2";
  EXPECT_EQ(cands[1].sn, 3);
  EXPECT_EQ(cands[1].weight, ItemDropMgr::ELITE_NPC_WEIGHT);
  Msg::ChangeScene::Res cs;
  cs.set_scene_id(kLevel);
  auto* e = cs.mutable_drop_a()->add_item();
  e->set_idx(11);
  e->set_num(1);
  pve->mItemDropMgr.SetItemDropSrc(cs);
  ASSERT_EQ(pve->mItemDropMgr.lstItemDropNPCSpecific.size(), 1u);
  const int32_t sn = pve->mItemDropMgr.lstItemDropNPCSpecific[0].nNPCSerial;
  // The carrier is drawn at random by weight, so either candidate is right. Serial 2 would mean a
  // drop planned on an NPC that cannot appear.
  EXPECT_TRUE(sn == 1 || sn == 3) << sn;
  EXPECT_TRUE(ItemDropMgr::_SceneCandidates(99999).empty());
}

TEST_F(PVEFightTest, FightScriptsReachTheFightsOperations) {
  Battle_PVE* pve = Enter();
  ASSERT_NE(pve, nullptr);
  lua::LuaValue v;
  // Packs two results into one integer: three stars times 10, plus 1 because condition type 0
  // holds, makes 31.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    local b = Battle_PVE.GetCur()
    b:AddReliveUstate(105)
    return b:_CalcBattleRemark() * 10 + (b:CheckStarAdd(0, 0) and 1 or 0))", &v));
  EXPECT_EQ(v.ToInt64(), 31);
  ASSERT_EQ(pve->lstUsStack.size(), 1u);
  EXPECT_EQ(pve->lstUsStack[0].us, 105);
  // Called from Lua without its argument, the failure action behaves like the call with a null
  // pointer elsewhere in these tests.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("Battle_PVE.GetCur():TriggerLevelFail()"));
  EXPECT_EQ(Sent(), std::vector<Ev>{LevelEnd(0)});
}

// ---- event senders that look at the scene's category ----

TEST_F(PVEFightTest, TicketAndCooldownResetsNameTheCategoryOrTheScene) {
  Config::SceneAttr::Item flagged, plain;
  // The two flags are set on different categories, so each operation meets one scene counted by
  // category and one counted alone.
  flagged.set_cate(10);
  flagged.set_ticket_cate(true);
  plain.set_cate(54);
  plain.set_cd_cate(true);
  SceneAttrRows({flagged, plain});
  LoginAsHero();
  Sync();
  struct Case {
    bool ticket;
    int32_t scene;
    std::vector<Ev> sent;
  };
  // By category, the category goes into arg_a and arg_b is 0; by scene, arg_a is 0 and the scene
  // goes into arg_b. Without an attribute row or without a scene row nothing is sent at all.
  const std::vector<Case> cases = {
      {true, kLevel, {{201, 10, 0}}},    // ticket by category
      {false, kLevel, {{201, 0, kLevel}}},  // cooldown of the one scene
      {true, kSecret, {{201, 0, kSecret}}},
      {false, kSecret, {{201, 54, 0}}},
      {true, 123, {}},  // category 92 has no row
      {false, 99999, {}},
  };
  for (const Case& c : cases) {
    const char* op = c.ticket ? "ResetTicket" : "ClearCDTime";
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("ScriptInterface.MainRoleScriptInterface." + std::string(op) +
                                                     "(201, " + std::to_string(c.scene) + ")"));
    EXPECT_EQ(Sent(), c.sent) << op << " " << c.scene;
  }
}

// Scripts reading a character's status learn whether it is a non-player character.
TEST_F(PVEFightTest, TheStatusTellsMonstersFromTheHero) {
  ASSERT_NE(Enter(), nullptr);
  PlayerMain* monster = Monster(1);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->GetStatus().isnpc, 1);
  EXPECT_EQ(hero->GetStatus().isnpc, 0);
}

// Act sounds: a first file that does not load lets the second be drawn; the public channel
// plays through the shared player's pooled source, an own channel through the character's.
TEST_F(PVEFightTest, ActSoundsFallBackToTheSecondFileAndReachThePublicChannel) {
  ASSERT_NE(Enter(), nullptr);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "swing2";
  // Only the second file is registered, so each first file in the cases fails to load and forces
  // the fallback.
  eng->resources().RegisterAudioClip("Audio/act/swing2", clip);
  PubAudioPlayer* pub = PubAudioPlayer::Cur();
  ASSERT_NE(pub, nullptr);
  // Channels 0 to 2 are the character's own and are indexed directly below.
  ASSERT_GE(hero->arAudio.size(), 3u);
  struct Case {
    const char* name;
    bool pubChannel;
    int channel;
    const char* file;
    bool plays;
  };
  const std::vector<Case> cases = {
      {"own channel 1, second file", false, 1, "act/missing1", true},
      {"public channel, second file", true, 0, "act/missing2", true},
      {"channel 3 plays nothing", false, 3, "act/missing3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the clips of both players before each case, otherwise the clip left by the previous
    // case would count as played.
    for (auto& ap : hero->arAudio) ap.audio->clip.reset();
    for (auto& s : pub->arAudioSrcPub) s->clip.reset();
    PlayerActAudio a;
    a.bPubChannel = c.pubChannel;
    a.nChannel = c.channel;
    a.conf.sFile = c.file;
    a.conf.sFile2 = "act/swing2";
    hero->PlayActAudio(a);
    bool played = false;
    if (c.pubChannel) {
      for (auto& s : pub->arAudioSrcPub) played = played || s->clip == clip;
      // The public case uses channel number 0, so a sound sent to the wrong player would show up
      // exactly here.
      EXPECT_EQ(hero->arAudio[0].audio->clip, nullptr) << "not on an own channel";
    } else if (c.channel <= 2) {
      played = hero->arAudio[size_t(c.channel)].audio->clip == clip;
    } else {
      // For a channel out of range, all the character's sources are searched, so a sound that
      // slipped onto some other channel would be caught.
      for (auto& ap : hero->arAudio) played = played || ap.audio->clip == clip;
    }
    EXPECT_EQ(played, c.plays);
  }
}

TEST_F(PVEFightTest, TheEscortTownAsksForTheEscortEventsOnceBuilt) {
  h.WriteScene("TransportLobby", 8, R"({"objects": [
    {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
    {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
  h.WriteScene("Lobby", 7, R"({"objects": [
    {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
    {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
  SceneRow(105)->set_model("Map/Wide");
  LoginAsHero();
  const auto frames = ChangeScene(105, 9001);
  std::vector<ClientFrame> all = frames;
  ASSERT_TRUE(PumpUntil([&] {
    // Each Sync() hands over its frames once, so those seen while waiting are collected too. The
    // request may go out during the scene change, while the scene is being built or just after,
    // and dropping any batch could miss it or hide a second one.
    for (const ClientFrame& f : Sync()) all.push_back(f);
    return GameMode::Cur() && GameMode::Cur()->GetScene() && GameMode::Cur()->GetScene()->buildComplete;
  }));
  for (const ClientFrame& f : Sync()) all.push_back(f);
  int asked = 0;
  for (const ClientFrame& f : all)
    if (f.name == "Msg.GetEvents.Req") {
      Msg::GetEvents::Req r;
      r.ParseFromString(f.body);
      EXPECT_EQ(r.type(), 100710);
      ++asked;
    }
  // Exactly one: the events are asked for when the town has been built, and not repeated on later
  // frames.
  EXPECT_EQ(asked, 1);
}

// The escort town shows no other roles: a role list neither spawns nor renames anyone there
// (the town's own lists are spread over its grid, TownLoopbackTest).
TEST_F(PVEFightTest, TheEscortTownIgnoresRoleLists) {
  h.WriteScene("TransportLobby", 8, R"({"objects": [
    {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
    {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
  h.WriteScene("Lobby", 7, R"({"objects": [
    {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
    {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
  SceneRow(105)->set_model("Map/Wide");
  LoginAsHero();
  ChangeScene(105, 9001);
  ASSERT_TRUE(PumpUntil([&] {
    // Waits for the town's own mode as well as for the finished scene, so that the role list
    // cannot reach the mode that was active before.
    return ModeName() == "TransportLobby" && GameMode::Cur()->GetScene() && GameMode::Cur()->GetScene()->buildComplete;
  }));
  const int before = client().mPlayerManager->GetPlayerCount();
  Msg::SyncRoles::Res res;
  Def::Role* known = res.add_role();
  known->set_id(kHero);
  known->set_name("Renamed");
  Def::Role* other = res.add_role();
  other->set_id(555);
  other->set_name("Other");
  Send("Msg.SyncRoles.Res", res);
  Sync();
  Frames(2);
  EXPECT_EQ(client().mPlayerManager->GetPlayer(555), nullptr);
  EXPECT_EQ(client().mPlayerManager->GetPlayerCount(), before);
  // Unlike in a fight, even the known main role keeps its old name, since the town drops the whole
  // message.
  EXPECT_EQ(me()->mRoleInfo.name(), "Hero");
}

}  // namespace
}  // namespace clienttest
