// The main role in the running client: the current role named by the test game server is
// built in the town from the character template and its model bundle, rebuilt by dress and
// wing counters, tells its level-up to the channel SDK, reports its town position, and
// rebuilds its weapon on equipment changes, falling back to the class weapon when the
// table's model text names no loadable bundle.
#include <filesystem>
#include <fstream>
#include <random>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "CharacterSessionSupport.h"
#include "support/Mutate.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SyncPos.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "Msg/UpdateAttrs.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Def/Common.pb.h"
#include "actor/MainRoleNotifier.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerResMgr.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Renderer.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

using namespace itemtest;

// Item indices that EnterTownAsHero gives table rows. The tests put kWing and kDress on through
// counters, and the others through worn item records.
constexpr int kWeapon = 100001, kBadWeapon = 100002, kShortWeapon = 100003;
constexpr int kWing = 300001, kWingItem = 300081, kWingExtra = 300082;
constexpr int kDress = 400001, kDressA = 400002, kDressB = 400003;

// The character template: a controller, a shadow with its renderer and the two part holders.
constexpr const char* kPlayerTemplate = R"({
  "name": "Player",
  "components": [{"type": "CharacterController"}],
  "children": [
    {"name": "shadow", "components": [{"type": "PlayerShadow"}],
     "children": [{"name": "plane", "components": [{"type": "Renderer", "fields": {"shaders": ["Shadow"]}}]}]},
    {"name": "EfManager"},
    {"name": "AttBoxM"}
  ]
})";

// A class model with its sizes and an animation component.
constexpr const char* kModelTemplate = R"({
  "name": "M1011",
  "components": [{"type": "Animation"},
                 {"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4, "anmMain": {"ref": ""}}}],
  "children": [{"name": "Bip01"}]
})";

// A bare part template: the component alone is enough for the part to be built and found, so the
// tests compare instance ids and parents and need no meshes.
constexpr const char* kWeaponTemplate = R"({"name": "wp", "components": [{"type": "PlayerWeapon"}]})";
constexpr const char* kWingTemplate = R"({"name": "wing", "components": [{"type": "PlayerWing"}]})";

// Creates the parent folders first, because an ofstream opens no file in a missing folder. Binary
// mode keeps bundle bytes from being changed by newline translation.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Packs one template into bundle bytes. The asset name inside is separate from the file name on
// disk: playerweapon101001.bytes holds the asset wp101001, and playerwingwg01.bytes holds wg01.
std::string Bundle(const std::string& asset, const char* json) {
  engine::AssetBundleWriter w;
  w.Add(asset, engine::AssetKind::Template, json);
  return w.Finish();
}

// An item record with a stack of one. The id is the item's identity, so sending a known id again
// changes that item, while a new id adds another one.
Def::Item Worn(int64_t id, int idx, int field, int lvl) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(1);
  r.set_field(field);
  r.set_lvl(lvl);
  return r;
}

// Keeps the built players in order, repeats included, so that a build told twice shows up as two
// entries. The pointers are borrowed from the client.
struct BuildCounter : PlayerBuildNotifier::Listener {
  void OnPlayerComplete(Player* p) override { built.push_back(p); }
  std::vector<Player*> built;
};

// Records each announcement as an {old, new} pair, so one comparison checks the values, the order
// and the number of calls.
struct RoleEvents : MainRoleNotifier::Listener {
  void OnLevelChange(int32_t old, int32_t cur) override { levels.push_back({old, cur}); }
  // The old counter is null when the role had none of that type. It is written down as -1, which
  // keeps "no earlier counter" apart from a counter that stood at 0.
  void OnCounterUpdate(const Def::Counter* old, const Def::Counter& cnt) override {
    counters.push_back({old ? old->num() : -1, cnt.num()});
  }
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t oldCombat, int32_t combat) override {
    combats.push_back({oldCombat, combat});
  }
  std::vector<std::pair<int, int>> levels, counters, combats;
};

// Shared ground for the tests: SetUp prepares assets and acts, EnterTownAsHero brings the main
// role up, and Self, SelfComp and SetCounter then look at it or change it. A test that needs the
// character has to call EnterTownAsHero first.
class CharacterSessionTest : public chartest::HeroClientTest {
 protected:
  // The character template is written before the base SetUp, and the bundles after it, once the
  // persistent path can be asked for.
  void SetUp() override {
    // The assets a person would ship: the character template in the packaged folder, the
    // class model and the class weapon as bundles in the persistent folder.
    WriteFile(h.DataDir() / "Resources/Prefab/Player/Player.json", kPlayerTemplate);
    ClientTest::SetUp();
    const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
    WriteFile(persist / "playermodel1011.bytes", Bundle("1011", kModelTemplate));
    WriteFile(persist / "playerweapon101001.bytes", Bundle("wp101001", kWeaponTemplate));
    WriteFile(persist / "playerwingwg01.bytes", Bundle("wg01", kWingTemplate));
    // Gives the text a known prefix, so the fallback test can look for "T864 " followed by the
    // table's model text in the log.
    GameLang::SetText(864, "T864 ");
    // The notifier is a singleton and outlives this fixture, so TearDown has to take the member
    // listener out again.
    MainRoleNotifier::Instance().AddListener(&events);
    // The class's act group: the acts these tests enter, long enough never to end.
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(R"(<AnmType>
      <Anm id="100"><SubAct TimeRange="0,100000" /></Anm> <Anm id="112"><SubAct TimeRange="0,100000" /></Anm>
      <Anm id="2105"><SubAct TimeRange="0,100000" /></Anm> <Anm id="301"><SubAct TimeRange="0,100000" /></Anm>
      <Anm id="331"><SubAct TimeRange="0,100000" /></Anm></AnmType>)"));
    // Key 3 has to agree with the ClassTable(3) delivered in EnterTownAsHero. Otherwise the class
    // would name an act group with none of these acts.
    PlayerActConfMgr::Instance().m_mapActGroup[3] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 3);
  }
  // Undoes what was put into the singletons before the fixture and its listener members are
  // destroyed. Left in place, the notifiers would hold dangling pointers and the next test would
  // inherit this act group.
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    MainRoleNotifier::Instance().RemoveListener(&events);
    PlayerBuildNotifier::Instance().RemoveListener(&builds);
    ClientTest::TearDown();
  }

  // The starting record that later expectations count from: combat 70 is the old power in the
  // attribute test, the title counter's 4 is the old value in the counter test, level 3 is what a
  // weapon change is compared with, and x 3, z 2 is the first reported position.
  static Def::Role HeroRecord() {
    Def::Role r;
    r.set_id(kHero);
    r.set_name("Hero");
    r.set_cls(101);
    r.set_lvl(10);
    r.set_combat(70);
    r.set_vip(2);
    r.mutable_pos()->set_x(3);
    r.mutable_pos()->set_y(0);
    r.mutable_pos()->set_z(2);
    r.mutable_attr()->set_atk(120);
    r.mutable_attr()->set_hp(5000);
    r.mutable_attr()->set_crir(500);
    *r.add_item() = Worn(900, kWeapon, 1, 3);
    auto* c = r.add_counter();
    c->set_type(Def::COUNTER_ITEM_TITLE);
    c->set_num(4);
    return r;
  }

  // Login, the item table (so the worn weapon parses), the current role, then the town.
  void EnterTownAsHero(const Def::Role& role = HeroRecord()) {
    // The steps depend on each other: the tables must be in before the role record, and the role,
    // the player root and the build listener before the scene change that builds the character.
    LoginOnly();
    Config::ItemBase items;
    BaseRow(items, kWeapon, "Blade", 1, 1);
    // Rows are addressed by the order of the BaseRow calls, so a new row belongs at the end. The
    // two wing extras take places 4 and 5 without a model text, which is why the first dress is
    // row 6.
    items.mutable_item(0)->set_model("wp1011001");
    BaseRow(items, kBadWeapon, "Cursed", 1, 1);
    items.mutable_item(1)->set_model("wp../../secret");
    BaseRow(items, kShortWeapon, "Stub", 1, 1);
    items.mutable_item(2)->set_model("w");
    BaseRow(items, kWing, "Wings", 1, 80);
    items.mutable_item(3)->set_model("wg01");
    BaseRow(items, kWingItem, "Wing plate", 1, 81);
    BaseRow(items, kWingExtra, "Wing charm", 1, 82);
    BaseRow(items, kDress, "Gown", 1, 4101);
    items.mutable_item(6)->set_model("2055");
    BaseRow(items, kDressA, "Coat", 1, 4101);
    items.mutable_item(7)->set_model("3066");
    BaseRow(items, kDressB, "Cape", 1, 4102);
    items.mutable_item(8)->set_model("4077");
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(220, items, 1);
    *delivery.add_data() = Record(410, chartest::ClassTable(3), 0);
    // A fatal assertion returns just from the function it stands in. The wrapper makes a failure
    // inside the helper end this function too, before the scene change.
    ASSERT_NO_FATAL_FAILURE(DeliverAndSetRole(delivery, role));
    // The town's scene root holds the player root.
    root = MakePlayerRoot();
    // Registered before the scene change, since the build follows from it and would otherwise be
    // missed.
    PlayerBuildNotifier::Instance().RegisterListener(&builds);
    PlayerBuildNotifier::Instance().RegisterListener(&builds);  // twice: still told once
    ChangeScene(100, 9001);
    ASSERT_EQ(ModeName(), "Lobby");
    // The object can be there before its start step has run, so the wait is for bStarted as well.
    // Tests that send hits or actions rely on a started character.
    ASSERT_TRUE(PumpUntil([&] { return Self() && Self()->GetComponent<PlayerMain>()->bStarted; }));
  }

  // Looked up by name on each call, because a rebuild replaces the game object. A pointer kept
  // from before a dress or wing counter no longer names the current character.
  engine::GameObject* Self() const { return eng->Find("PlayerSelf"); }
  PlayerMain* SelfComp() const { return Self() ? Self()->GetComponent<PlayerMain>() : nullptr; }

  // Sends the counter as a server push and waits for the client to take it in. The two frames
  // after that let the old object go and the new one be built before the caller looks.
  void SetCounter(int type, int num) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(type);
    res.mutable_counter()->set_num(num);
    Send("Msg.SetCounter.Res", res);
    Sync();
    Frames(2);
  }

  // Borrowed from the engine and null until EnterTownAsHero has run.
  engine::GameObject* root = nullptr;
  BuildCounter builds;
  RoleEvents events;
};

TEST_F(CharacterSessionTest, CurrentRoleIsBuiltUnderThePlayerRootAtItsPosition) {
  EnterTownAsHero();
  engine::GameObject* self = Self();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->transform()->parent(), root->transform());
  const engine::Vector3 pos = self->transform()->position();
  EXPECT_FLOAT_EQ(pos.x, 3);
  EXPECT_FLOAT_EQ(pos.y, 0);
  EXPECT_FLOAT_EQ(pos.z, 2);
  // Compared with a tolerance because the angle is worked out from a stored rotation and need not
  // come back as exactly 90.
  EXPECT_NEAR(self->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(self->transform()->localScale(), (engine::Vector3{0.9f, 0.9f, 0.9f}));

  auto sources = self->GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  for (auto* s : sources) {
    EXPECT_FLOAT_EQ(s->maxDistance, 30);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
  }
  auto* cc = self->GetComponent<engine::CharacterController>();
  ASSERT_NE(cc, nullptr);
  EXPECT_FLOAT_EQ(cc->height, 1.8f);
  EXPECT_FLOAT_EQ(cc->radius, 0.4f);
  // The centre lies at half the height, 1.8 / 2 = 0.9, which puts the capsule's foot at the
  // character's origin. Height and radius come from the model template's PlayerModelInfo.
  EXPECT_EQ(cc->center, (engine::Vector3{0, 0.9f, 0}));

  PlayerMain* comp = SelfComp();
  EXPECT_EQ(comp->mOwner, me());
  EXPECT_EQ(comp->mStateMgr->CurStateType(), ePlayerState::stand) << "a town starts in stand, not born";
  EXPECT_EQ(me()->nTeam, 1);
  // Other players get 4.5, as the spawning test checks.
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri, 5) << "the main role walks faster";
  EXPECT_FLOAT_EQ(comp->mPlayerAttr->GetHP(), comp->mPlayerAttr->GetMaxHp()) << "HP is full after a build";
  EXPECT_NE(self->transform()->Find("model"), nullptr);
  EXPECT_EQ(self->transform()->Find("shadow/plane")->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial()->renderQueue(),
            2999);
  // The worn weapon's bundle does not exist: the class weapon stands in.
  ASSERT_TRUE(comp->mWeapon);
  EXPECT_EQ(comp->mWeapon->gameObject()->transform()->parent(), self->transform());
  // The log line names the table's model text that could not be loaded, not the class weapon used
  // instead.
  EXPECT_TRUE(Logged("T864 wp1011001"));
  // Equality with a one-element list also proves that registering the listener twice gave no
  // second call.
  EXPECT_EQ(builds.built, (std::vector<Player*>{me()})) << "the mode heard the build once";
}

TEST_F(CharacterSessionTest, CountersThatDressTheRoleRebuildItAndEveryCounterIsAnnounced) {
  EnterTownAsHero();
  struct Case {
    int type, num;
    bool rebuilds;
    int announcedOld;  // -1: no earlier counter
  };
  // Each type occurs once, so the cases do not feed each other: the title starts from the 4 in
  // HeroRecord and the rest have no earlier counter. A wing or dress counter of 0 still rebuilds,
  // even though nothing is put on.
  const Case cases[] = {
      {Def::COUNTER_ITEM_TITLE, 5, false, 4},
      {Def::COUNTER_ITEM_WING, 0, true, -1},
      {Def::COUNTER_ITEM_WING_LVL, 2, true, -1},
      {Def::COUNTER_ITEM_DRESS, 0, true, -1},
      {Def::COUNTER_ITEM_PET, 7, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A rebuilt character is a new game object with a new instance id, so comparing ids tells a
    // rebuild from a change in place.
    const int before = Self()->GetInstanceID();
    events.counters.clear();
    SetCounter(c.type, c.num);
    ASSERT_NE(Self(), nullptr);
    EXPECT_EQ(Self()->GetInstanceID() != before, c.rebuilds);
    EXPECT_EQ(events.counters, (std::vector<std::pair<int, int>>{{c.announcedOld, c.num}}));
    // The fallback of -9 shows that a counter stored with 0 is really there and is not just a
    // missing one read as 0.
    EXPECT_EQ(me()->GetCounterNum(c.type, -9), c.num);
  }
  // A rebuild keeps the place where the character stood.
  EXPECT_FLOAT_EQ(Self()->transform()->position().x, 3);
}

TEST_F(CharacterSessionTest, LevelUpReachesTheChannelSdkAndTheListenersOnlyWhenTheLevelChanges) {
  EnterTownAsHero();
  // Sends a partial role record. The name is left unset on purpose, so the merge has an empty name
  // to deal with.
  auto sync = [&](int lvl, int combat, int vip) {
    Msg::SyncRoles::Res res;
    Def::Role* r = res.add_role();
    r->set_id(kHero);
    r->set_lvl(lvl);
    r->set_combat(combat);
    r->set_vip(vip);
    r->mutable_attr()->set_atk(150);
    Send("Msg.SyncRoles.Res", res);
    Sync();
  };
  // The list is static and outlives a test, so it is emptied here and holds just the reports made
  // from this point on.
  PlatformInterface::lstRoleData.clear();
  sync(10, 90, 2);  // same level: nothing announced, though the combat power changed
  EXPECT_TRUE(PlatformInterface::lstRoleData.empty());
  EXPECT_TRUE(events.levels.empty());
  EXPECT_TRUE(events.combats.empty());
  EXPECT_EQ(me()->mRoleInfo.combat(), 90);

  sync(11, 0, 3);  // combat 0 keeps the old power
  ASSERT_EQ(PlatformInterface::lstRoleData.size(), 1u);
  const std::string& report = PlatformInterface::lstRoleData[0];
  // Eight commas separate nine fields, with the leading levelUp counted as one of them.
  EXPECT_EQ(std::count(report.begin(), report.end(), ','), 8) << report << ": nine arguments";
  // Searching backwards from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(report.rfind("levelUp,42,Hero,11,", 0), 0u) << report;
  EXPECT_EQ(events.levels, (std::vector<std::pair<int, int>>{{10, 11}}));
  // The old power is 90 from the first sync, not the 70 of HeroRecord: that sync stored the value
  // although it announced nothing.
  EXPECT_EQ(events.combats, (std::vector<std::pair<int, int>>{{90, 90}}));
  EXPECT_EQ(me()->mRoleInfo.vip(), 3);
  EXPECT_EQ(me()->mRoleInfo.name(), "Hero") << "an empty name keeps the old one";
}

TEST_F(CharacterSessionTest, TownPositionIsReportedOnlyAfterAHorizontalMoveOfMoreThanATenth) {
  EnterTownAsHero();
  struct Case {
    engine::Vector3 moveTo;
    bool reported;
  };
  // The cases run in order against the last position sent, which stays at x 3, z 2 until one is
  // reported. The fourth has 0.25 * 0.25 + 0.1 * 0.1 = 0.0725, above 0.01, and moves that
  // reference to x 3.25, z 2.1. The fifth then differs from it in height alone.
  const Case cases[] = {
      {{3.08659458f, 0, 2.05001378f}, false},  // a squared distance of exactly 0.01f: not reported
      {{3.1f, 0, 2}, false},    // 0.1 along x (within float error): not reported
      {{3.1f, 5, 2}, false},    // vertical only
      {{3.25f, 5, 2.1f}, true}, // beyond
      {{3.25f, 0, 2.1f}, false}, // back down: vertical only again
  };
  // Proves that the first case sits exactly on the limit in float arithmetic. If rounding gave
  // another sum, the case would no longer tell "more than" from "at least".
  const float lx = 3.08659458f - 3.0f, lz = 2.05001378f - 2.0f;
  ASSERT_EQ(lx * lx + lz * lz, 0.01f);
  ASSERT_EQ(me()->m_lastSendSyncPos.x, 3.0f);
  ASSERT_EQ(me()->m_lastSendSyncPos.z, 2.0f);
  for (const Case& c : cases) {
    Self()->transform()->SetPosition(c.moveTo);
    me()->BroadcastPos();
    // Sync also hands back the messages the server received, so a report can be counted right
    // after the call that may have sent it.
    auto names = Names(Sync());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Msg.SyncPos.Req"), c.reported ? 1 : 0)
        << c.moveTo.x << "," << c.moveTo.y << "," << c.moveTo.z;
  }
  EXPECT_FLOAT_EQ(me()->m_lastSendSyncPos.x, 3.25f);
}

TEST_F(CharacterSessionTest, WeaponChangesRebuildTheWeaponAndBadModelNamesFallBackToTheClassWeapon) {
  EnterTownAsHero();
  // Uses id 900, the weapon from HeroRecord, so the record changes the worn weapon and does not
  // add a second one. The returned pointer holds until the next rebuild.
  auto wear = [&](int idx, int lvl) {
    Msg::OperItems::Res res;
    *res.add_item() = Worn(900, idx, 1, lvl);
    Send("Msg.OperItems.Res", res);
    Sync();
    return SelfComp()->mWeapon.Get();
  };
  struct Case {
    const char* what;
    int idx, lvl;
    bool rebuilds;
    const char* refusedLine;  // logged when the table text names a refused bundle
  };
  // The order matters, as the worn weapon starts at level 3: level 1 leaves it alone and level 5
  // rebuilds it. The last two keep level 5 and change the item. The refused name shows how the
  // bundle name is made: the leading "wp" gives way to "playerweapon", so "wp../../secret" becomes
  // "playerweapon../../secret".
  const Case cases[] = {
      {"lower level, same item", kWeapon, 1, false, nullptr},
      {"higher level, same item", kWeapon, 5, true, nullptr},
      {"model text leaving the bundle folder", kBadWeapon, 5, true, "Bundle name refused:playerweapon../../secret"},
      {"model text too short for a group", kShortWeapon, 5, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // By id, which is never reused, so that the case does not hang on where memory is given out.
    const PlayerWeapon* old = SelfComp()->mWeapon.Get();
    const int before = old ? old->GetInstanceID() : 0;
    PlayerWeapon* after = wear(c.idx, c.lvl);
    ASSERT_NE(after, nullptr) << "the class weapon always stands in";
    EXPECT_EQ(after->GetInstanceID() != before, c.rebuilds);
    if (c.refusedLine) {
      EXPECT_TRUE(Logged(c.refusedLine));
    }
  }
  // Besides being logged as refused, the name must not have left a file or folder at the place it
  // points to.
  EXPECT_FALSE(std::filesystem::exists(h.Dir() / "secret"));
}

// Only a fight has a death to handle: in the town the act group's script is not told.
TEST_F(CharacterSessionTest, ZeroHpInTheTownKillsTheCharacterWithoutTheActGroupScript) {
  EnterTownAsHero();
  // The script table is named after the act group, Act3 for group 3. The handler appends to a
  // list, so the length of hpzero is the number of calls.
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "hpzero = {} Act3 = { OnHPZero = function(p) hpzero[#hpzero + 1] = p:GetID() end }"));
  PlayerMain* comp = SelfComp();
  EXPECT_EQ(comp->mStateMgr->nActType, 3) << "the class row's act group";
  comp->mPlayerAttr->SetHP(0.5f);  // at or below 0.5 counts as zero
  // The death is handled in the frame steps and not inside SetHP, so frames have to pass before
  // the state is read.
  Frames(3);
  lua::LuaValue n;
  ScriptMgr::Instance().ScriptDoString("return #hpzero", &n);
  EXPECT_EQ(n.ToString(), "0");
  EXPECT_EQ(comp->mStateMgr->CurStateType(), ePlayerState::dead);
  // The act played for the death. It has to be in the act group that SetUp loads.
  EXPECT_EQ(comp->mStateMgr->m_curStateParam, 331);
}

TEST_F(CharacterSessionTest, ActionsAndFacingFollowTheStateRules) {
  EnterTownAsHero();
  PlayerMain* comp = SelfComp();
  struct Case {
    const char* what;
    std::function<bool()> act;
    bool result;
    int state, face;
  };
  // Each case starts from the state the one before it left, so the order is part of the test. The
  // expected states follow from the act numbers: 112 / 10 = 11, 2105 / 100 = 21, 301 / 10 = 30 and
  // 100 / 10 = 10. State 30 is the passive one that refuses unforced actions and facing. Face 1 is
  // left and 2 is right.
  const Case cases[] = {
      {"an act below 1000 names state act/10", [&] { return comp->SetAction(112); }, true, 11, 2},
      {"from 1000 up, state act/100", [&] { return comp->SetAction(2105); }, true, 21, 2},
      {"facing left", [&] { return comp->SetFace(ePlayerFaceDir::left); }, true, 21, 1},
      {"into a passive state", [&] { return comp->SetAction(301); }, true, 30, 1},
      {"no action while passive", [&] { return comp->SetAction(100); }, false, 30, 1},
      {"no facing while passive", [&] { return comp->SetFace(ePlayerFaceDir::right); }, false, 30, 1},
      {"forced facing", [&] { return comp->SetFaceForce(ePlayerFaceDir::right); }, true, 30, 2},
      {"forced action", [&] { comp->SetActionForce(100); return true; }, true, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.act(), c.result);
    EXPECT_EQ(comp->mStateMgr->CurStateType(), c.state);
    EXPECT_EQ(comp->GetFace(), c.face);
  }
  // Facing left mirrors the model and the relative vectors (depth, up, forward).
  comp->SetFace(ePlayerFaceDir::left);
  // The unforced turn to the left works here because the forced act 100 has just ended the passive
  // state.
  EXPECT_EQ(Self()->transform()->Find("model")->localScale(), (engine::Vector3{1, 1, -1}));
  // Facing left, forward runs along negative x: forward 3 becomes x -3, up 2 stays y, and depth 1
  // becomes z.
  EXPECT_EQ(comp->TransformDir({1, 2, 3}), (engine::Vector3{-3, 2, 1}));
  // A count-down set to 0 goes in the next logic step; others run down.
  comp->SetCountDown(1, 0);
  comp->SetCountDown(2, 1.0f);
  // One step of a quarter second takes the second count-down from 1.0 to 0.75 and leaves it as the
  // sole entry.
  Frames(1, 0.25f);
  EXPECT_EQ(comp->lstCountDown.size(), 1u);
  EXPECT_FLOAT_EQ(comp->GetCountDown(2), 0.75f);
}

TEST_F(CharacterSessionTest, OtherPlayersAreSpawnedSortedByIdAndDroppedOnAModeChange) {
  EnterTownAsHero();
  Msg::SyncRoles::Res res;
  // The records go out with 50 before 45, so the ascending order checked below cannot come from
  // the order of arrival. Just 50 gets a position.
  for (auto [id, name] : {std::pair<int64_t, const char*>{50, "Fifty"}, {45, "FortyFive"}}) {
    Def::Role* r = res.add_role();
    r->set_id(id);
    r->set_name(name);
    r->set_cls(101);
    r->set_lvl(3);
    if (id == 50) r->mutable_pos()->set_x(7);
  }
  Send("Msg.SyncRoles.Res", res);
  Sync();
  Frames(3);
  PlayerManager& players = *client().mPlayerManager;
  // The main role counts as a player too: 42, 45 and 50.
  ASSERT_EQ(players.GetPlayerCount(), 3);
  EXPECT_EQ(players.GetPlayerByIndex(0)->i64ID(), 42);
  EXPECT_EQ(players.GetPlayerByIndex(1)->i64ID(), 45);
  EXPECT_EQ(players.GetPlayerByIndex(2)->i64ID(), 50);
  engine::GameObject* fifty = eng->Find("Fifty:50");
  engine::GameObject* other = eng->Find("FortyFive:45");
  ASSERT_TRUE(fifty && other);
  EXPECT_EQ(fifty->transform()->parent(), root->transform());
  EXPECT_FLOAT_EQ(fifty->transform()->position().x, 7);
  EXPECT_EQ(other->transform()->position(), (engine::Vector3{0, 0, 0})) << "a record without a position: the origin";
  EXPECT_EQ(players.GetPlayer(50)->nTeam, 0);
  EXPECT_FLOAT_EQ(players.GetPlayer(50)->PlayerComponent()->mPlayerAttr->BattleAttr()->fMoveSpeedOri, 4.5f);
  EXPECT_TRUE(players.GetPlayer(50)->mParamEx.bShowRide) << "towns show mounts";
  EXPECT_EQ(builds.built.size(), 3u);

  // A second record of a known player merges into it: no new player.
  Send("Msg.SyncRoles.Res", res);
  Sync();
  EXPECT_EQ(players.GetPlayerCount(), 3);

  // The objects of the other two go away with this change, so the pointers fifty and other must
  // not be used after it. The checks below search by name again.
  ChangeScene(104, 9002);
  Frames(2);
  EXPECT_EQ(players.GetPlayerCount(), 1);
  EXPECT_EQ(players.GetPlayerByIndex(0), me());
  EXPECT_EQ(eng->Find("Fifty:50"), nullptr);
  EXPECT_EQ(eng->Find("FortyFive:45"), nullptr);
  EXPECT_NE(Self(), nullptr);
}

TEST_F(CharacterSessionTest, HitsCountOnlyAfterTheStartAndOnlyNormalHitsFlash) {
  EnterTownAsHero();
  PlayerMain* comp = SelfComp();
  // A character component added now has not had its start step yet.
  engine::GameObject* fresh = eng->CreateGameObject("Fresh");
  auto* early = fresh->AddComponent<PlayerMain>();
  early->SetEngineStepped(false);
  // Called by hand so that the material control used in the loop exists although the start step
  // has not run.
  early->InitComponents();
  struct Case {
    const char* what;
    PlayerMain* target;
    eBattlePlayerBeHitType type;
    int combo;
    bool flashReset;
  };
  // The combo on the main role runs on from case to case, 1, 2, 3, so super armour and invincible
  // hits count as well. The component that has not started stays at 0.
  const Case cases[] = {
      {"before the start step", early, eBattlePlayerBeHitType::normalhit, 0, false},
      {"super armour", comp, eBattlePlayerBeHitType::bati, 1, false},
      {"normal hit", comp, eBattlePlayerBeHitType::normalhit, 2, true},
      {"invincible", comp, eBattlePlayerBeHitType::invincipal, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Any value other than 0 would do. It makes a reset to 0 by the hit visible.
    c.target->mPlayerMtrlCtrl->mTimeEllapsSinceHit = 5;
    PlayerHitResult hit;
    hit.eBeHitType = c.type;
    c.target->NotifyBeHit(early, hit);
    EXPECT_EQ(c.target->nBeHitCombo, c.combo);
    EXPECT_EQ(c.target->mPlayerMtrlCtrl->mTimeEllapsSinceHit == 0, c.flashReset);
  }
  EXPECT_FALSE(comp->CanBeHitBy(early)) << "no one is hit outside a fight";
  EXPECT_TRUE(comp->CanStartSkill(false));
  comp->SetAction(301);
  EXPECT_FALSE(comp->CanStartSkill(false)) << "a hurt state starts no skill";
  // The flag lets a skill start in spite of the hurt state.
  EXPECT_TRUE(comp->CanStartSkill(true));
  // Has to be the forced call, since a passive state refuses SetAction.
  comp->SetActionForce(100);
  EXPECT_EQ(comp->nBeHitCombo, 0) << "leaving the passive states clears the combo";
}

TEST_F(CharacterSessionTest, TheWingCounterBuildsATaggedWingAndOnlyWingExtrasRebuildIt) {
  EnterTownAsHero();
  EXPECT_FALSE(SelfComp()->mWing) << "no wing counter: no wing";
  SetCounter(Def::COUNTER_ITEM_WING, kWing);
  // Fetched after the counter was sent, because that push rebuilds the whole character and its
  // wing with it.
  PlayerWing* wing = SelfComp()->mWing.Get();
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(wing->gameObject()->tag(), "Wing");
  EXPECT_EQ(wing->gameObject()->transform()->parent(), Self()->transform());
  struct Case {
    int idx;
    bool rebuilds;
  };
  // Both items are worn in field 81. What differs is their table row, 81 for kWingItem and 82 for
  // kWingExtra, and just the latter rebuilds the wing.
  for (const Case& c : {Case{kWingItem, false}, Case{kWingExtra, true}}) {
    SCOPED_TRACE(c.idx);
    ASSERT_NE(SelfComp()->mWing.Get(), nullptr);
    const int before = SelfComp()->mWing.Get()->GetInstanceID();
    // The id comes from the last digit of the index, 911 for 300081 and 912 for 300082, so the
    // second record adds an item and does not replace the first.
    Msg::OperItems::Res res;
    *res.add_item() = Worn(910 + c.idx % 10, c.idx, 81, 1);
    Send("Msg.OperItems.Res", res);
    Sync();
    ASSERT_NE(SelfComp()->mWing.Get(), nullptr);
    EXPECT_EQ(SelfComp()->mWing.Get()->GetInstanceID() != before, c.rebuilds);
  }
  // The wing's template stays cached across the scene-change clean-up.
  PlayerResMgr::Cur()->ClearAllCacheOnGC();
  EXPECT_EQ(PlayerResMgr::Cur()->mapWingPrefab.count("wg01"), 1u);
}

// Damaged role records from the server (sync of other players, counters) are parsed or
// dropped; the characters that result stay buildable and the main role stays.
TEST_F(CharacterSessionTest, DamagedRoleRecordsNeverBreakTheCharacters) {
  EnterTownAsHero();
  Msg::SyncRoles::Res sync;
  Def::Role* r = sync.add_role();
  r->set_id(60);
  r->set_name("Sixty");
  r->set_cls(101);
  r->set_lvl(4);
  r->mutable_pos()->set_x(2);
  *r->add_item() = Worn(61, kWeapon, 1, 2);
  auto* c = r->add_counter();
  c->set_type(Def::COUNTER_ITEM_WING);
  c->set_num(kWing);
  Msg::SetCounter::Res cnt;
  cnt.mutable_counter()->set_role(kHero);
  cnt.mutable_counter()->set_type(Def::COUNTER_ITEM_DRESS);
  // Even undamaged, this counter names a weapon row where a dress belongs, so the rebuild has to
  // cope with a row of the wrong kind.
  cnt.mutable_counter()->set_num(kWeapon);
  const std::string validSync = sync.SerializeAsString(), validCnt = cnt.SerializeAsString();
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 rng(1618);
  for (int i = 0; i < 60; ++i) {
    // The damage is done to the message body before it is framed, so the frame itself is well
    // formed and the client gets as far as parsing the record.
    server.SendBytes(server.Frame("Msg.SyncRoles.Res", testsupport::Mutate(validSync, rng), server.Keyed()));
    server.SendBytes(server.Frame("Msg.SetCounter.Res", testsupport::Mutate(validCnt, rng), server.Keyed()));
    // Waiting after each tenth round, at i = 9, 19 and so on up to 59, lets several damaged
    // records pile up between frames while still building characters along the way.
    if (i % 10 == 9) {
      Sync();
      Frames(2);
    }
  }
  Sync();
  Frames(2);
  ASSERT_NE(me(), nullptr);
  ASSERT_NE(Self(), nullptr) << "the main role is rebuilt whatever its counters say";
  PlayerManager& players = *client().mPlayerManager;
  for (int i = 0; i < players.GetPlayerCount(); ++i) {
    Player* p = players.GetPlayerByIndex(i);
    if (i > 0) {
      // A strict comparison covers both rules at once: equal neighbours, meaning a duplicate id,
      // fail just as a wrong order does.
      EXPECT_LT(players.GetPlayerByIndex(i - 1)->i64ID(), p->i64ID()) << "sorted by id, no duplicates";
    }
    EXPECT_TRUE(p->PlayerGO()) << p->i64ID() << " is built";
  }
}

TEST_F(CharacterSessionTest, TheModelIsTheDressCounterRowsThenTheWornDressesThenTheClassDefault) {
  EnterTownAsHero();
  // The flag starts as true, so finding it false proves that the call wrote it.
  auto modelName = [&] {
    std::string group, file;
    bool npc = true;
    me()->GetRoleModelFileName(group, file, npc);
    EXPECT_FALSE(npc);
    EXPECT_EQ(group, file);
    return file;
  };
  // The two dresses are sent under different ids and fields, so both stay worn and the choice
  // between them can be seen.
  auto wear = [&](int64_t id, int idx, int field) {
    Msg::OperItems::Res res;
    *res.add_item() = Worn(id, idx, field, 1);
    Send("Msg.OperItems.Res", res);
    Sync();
  };
  EXPECT_EQ(modelName(), "1011") << "class 101 followed by 1";
  wear(920, kDressB, Def::ITEM_FIELD_DRESS_B);
  EXPECT_EQ(modelName(), "4077");
  wear(921, kDressA, Def::ITEM_FIELD_DRESS_A);
  EXPECT_EQ(modelName(), "3066") << "the first dress field comes first";
  SetCounter(Def::COUNTER_ITEM_DRESS, kDress);
  EXPECT_EQ(modelName(), "2055") << "the dress counter's row comes before worn dresses";
  // A dress counter of 0 counts as no dress, so the choice falls back to the worn ones, which the
  // counter had covered but not removed.
  SetCounter(Def::COUNTER_ITEM_DRESS, 0);
  EXPECT_EQ(modelName(), "3066");
}

TEST_F(CharacterSessionTest, AttributePushesAreAnnouncedWithTheOldAndNewCombatPower) {
  EnterTownAsHero();
  Msg::UpdateAttrs::Res res;
  res.set_combat(80);
  res.mutable_attr()->set_atk(200);
  res.add_attr_solo()->set_atk(5);
  Send("Msg.UpdateAttrs.Res", res);
  Sync();
  // The old value 70 comes from HeroRecord, as nothing has changed the power since login.
  EXPECT_EQ(events.combats, (std::vector<std::pair<int, int>>{{70, 80}}));
  EXPECT_EQ(me()->mRoleInfo.attr().atk(), 200);
  EXPECT_EQ(me()->mRoleInfo.attr_solo_size(), 1);
  EXPECT_TRUE(events.levels.empty());
}

TEST_F(CharacterSessionTest, ReturningToLoginReleasesTheCharacter) {
  EnterTownAsHero();
  ASSERT_NE(Self(), nullptr);
  client().ClearCurrentRoleData();
  // Gives the engine frames in which to remove the object before it is searched for.
  Frames(2);
  EXPECT_EQ(me(), nullptr);
  EXPECT_EQ(Self(), nullptr);
}

}  // namespace
}  // namespace clienttest
