// The fight's scene preload in the running client: the PVE fight's scene lists what its
// scene NPCs and the main role need into the loading screen's lists. Role ids listed once,
// names once unless a step appends as it comes (projectile effects, public effects), a role
// without an act group lists nothing of its own, numeric models give their animation group,
// and model names from the role table that would leave the NPC folder are refused.
#include <random>
#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/act/PlayerActConfMgr.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/BattleScenePreload.h"
#include "battle/ShootConf.h"
#include "data/EffectResourceMgr.h"
#include "lobby/LoadLevel.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "scene/SceneNpcConf.h"

namespace clienttest {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

// Projectiles 7 and 8 share the effect "spark"; 8 lists it twice itself.
constexpr const char* kShoots = R"(<Root><Group>
<Shoot id="7"><State id="0" effect="fly7"><CollideWall><Effect file="spark"/></CollideWall></State></Shoot>
<Shoot id="8"><State id="0" effect="spark"><TimeEnd><Effect file="spark"/><Effect file=""/></TimeEnd>
  <TimeTrigger frame="5"><Effect file="tick"/></TimeTrigger></State></Shoot>
</Group></Root>)";

// Act group 50: two acts sharing a sound, each with an effect and a projectile.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="1"><Effect Effect="slash" /><Audio file="whoosh" /><Shoot ShootID="7" /><ScreenEffect Effect="flash" /></Anm>
  <Anm id="2"><Effect Effect="slash2" /><Audio file="whoosh" /><Shoot ShootID="8" /></Anm>
</AnmType>)";

class PreloadTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(kActs));
    PlayerActConfMgr::Instance().m_mapActGroup[50] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 50);
    ShootConfMgr::Instance()._InitData(kShoots);
    auto roles = std::make_shared<Config::RoleNPC>();
    auto role = [&](int idx, int actid, const char* model) {
      auto* r = roles->add_item();
      r->set_idx(idx);
      r->set_actid(actid);
      r->set_model(model);
    };
    role(11, 50, "1234");
    role(12, 99, "5678");      // no act group
    role(13, 50, "../boss");   // leaves the NPC folder
    role(14, 50, "orc");       // not a number: no animation group
    NPCRoleConf::Instance().mNPCTypes = roles;
    auto spawns = std::make_shared<Config::SceneNPC>();
    int serial = 1;
    for (int idx : {11, 12, 11, 13, 14, 77}) {
      auto* s = spawns->add_item();
      s->set_scene(122);
      s->set_serial(serial++);
      s->set_npcidx(idx);
    }
    SceneNpcConf::Instance().SetConfig(spawns);
    Clear();
  }
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ShootConfMgr::Instance().mapConf.clear();
    NPCRoleConf::Instance().mNPCTypes.reset();
    Clear();
    ClientTest::TearDown();
  }
  static void Clear() {
    auto& r = LoadLevel_PreloadResource::Instance();
    r.lstEffect.clear();
    r.lstNPCRole.clear();
    r.lstNPCAnm.clear();
    r.lstAudio.clear();
    r.lstHeroRole.clear();
    r.lstAnmCurve.clear();
  }
  static LoadLevel_PreloadResource& R() { return LoadLevel_PreloadResource::Instance(); }
};

TEST_F(PreloadTest, TheFightSceneListsItsNPCsOnceWithTheirActsAndProjectiles) {
  LoginAsHero();
  ChangeScene(122, 9001);
  auto* scene = Battle::Cur() ? dynamic_cast<BattleScene*>(Battle::Cur()->GetScene()) : nullptr;
  ASSERT_NE(scene, nullptr);
  Clear();
  BattleScenePreload::HandelBattleScenePreload(scene);

  // Role 11 once (listed twice), role 12 without an act group adds nothing, role 13's model
  // is refused but its acts count, role 14 has no animation group, 77 has no role row.
  EXPECT_EQ(R().lstNPCRole, (Strings{"NPC/1234", "NPC/orc"}));
  EXPECT_EQ(R().lstNPCAnm, (Ints{123}));
  EXPECT_EQ(R().lstAnmCurve, (Ints{123})) << "numeric models give their animation curves too";
  std::string group, file;
  bool isNPC = false;
  me()->GetRoleModelFileName(group, file, isNPC);
  EXPECT_EQ(R().lstHeroRole, (Strings{file})) << "the main role's model";
  EXPECT_EQ(R().lstAudio, (Strings{"Audio/whoosh"})) << "one sound of two acts, listed once";
  // Per role with acts: its act effects once, then its projectiles' effects as they come
  // (the shared "spark" again each time), no screen effects for NPCs.
  const Strings perRole{"slash", "fly7", "spark", "slash2", "spark", "tick"};
  EXPECT_EQ(Strings(R().lstEffect.begin(), R().lstEffect.begin() + std::min(R().lstEffect.size(), perRole.size())), perRole);
  EXPECT_EQ(std::count(R().lstEffect.begin(), R().lstEffect.end(), "flash"), 0) << "screen effects are the main role's";
  EXPECT_EQ(std::count(R().lstEffect.begin(), R().lstEffect.end(), "slash"), 1) << "act effects are tested before adding";
  EXPECT_TRUE(Logged("NPC model name refused: ../boss"));
}

// Guild hall scenes list only the models (and animation groups, unchecked) of their NPCs.
TEST_F(PreloadTest, TheGuildHallListsOnlyNPCModels) {
  BattleScenePreload::HandelGameScenePreloadByIdx(122);
  EXPECT_EQ(R().lstNPCRole, (Strings{"NPC/1234", "NPC/5678", "NPC/orc"}));
  EXPECT_EQ(R().lstNPCAnm, (Ints{123, 567}));
  EXPECT_TRUE(R().lstEffect.empty());
  BattleScenePreload::HandelGameScenePreloadByIdx(999);  // a scene without rows
  EXPECT_EQ(R().lstNPCRole.size(), 3u);
}

// Entering a guild hall lists its NPCs' models through the fight's guild-hall preload, not
// the town's lists; the loading screen then empties the lists.
TEST_F(PreloadTest, EnteringAGuildHallListsItsNPCModels) {
  auto spawns = std::make_shared<Config::SceneNPC>();
  for (int idx : {11, 14}) {
    auto* s = spawns->add_item();
    s->set_scene(101);
    s->set_serial(idx);
    s->set_npcidx(idx);
  }
  SceneNpcConf::Instance().SetConfig(spawns);
  Strings listed;
  LoadLevel::OnProgress = [&](int p) {
    if (p == 0) listed = R().lstNPCRole;
  };
  LoginAsHero();
  ChangeScene(101, 9001);
  PumpUntil([&] {
    if (listed.empty()) listed = R().lstNPCRole;
    return !listed.empty();
  });
  LoadLevel::OnProgress = nullptr;
  EXPECT_EQ(ModeName(), "GuildLobby");
  EXPECT_EQ(listed, (Strings{"NPC/1234", "NPC/orc"}));
}

TEST(PreloadModelName, OnlyPlainNamesJoinTheNPCFolder) {
  struct Case {
    const char* name;
    bool ok;
  };
  for (const Case c : {Case{"1234", true}, Case{"orc_2", true}, Case{"", false}, Case{"../x", false},
                       Case{"a/b", false}, Case{"a\\b", false}, Case{"..", false}, Case{"a\nb", false}})
    EXPECT_EQ(NPCRoleConf::IsSafeModelName(c.name), c.ok) << c.name;
}

// Role rows mutated under a fixed seed: the preload never fails, lists only plain model
// names under "NPC/", and adds one animation group per numeric model.
TEST_F(PreloadTest, MutatedRoleRowsListOnlyPlainModels) {
  std::mt19937 rng(1227);
  const std::string alphabet = "0123456789/\\.:-_aZ \n";
  for (int i = 0; i < 300; ++i) {
    std::string model;
    for (int k = std::uniform_int_distribution<int>(0, 6)(rng); k > 0; --k)
      model += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    Config::RoleNPC::Item row;
    row.set_idx(i);
    row.set_actid(std::uniform_int_distribution<int>(0, 1)(rng) ? 50 : -3);
    row.set_model(model);
    Clear();
    BattleScenePreload::HandelNPCPreload(row);
    BattleScenePreload::HandleNPCModelPreload(row);
    for (const std::string& n : R().lstNPCRole) {
      ASSERT_EQ(n.rfind("NPC/", 0), 0u);
      EXPECT_TRUE(NPCRoleConf::IsSafeModelName(n.substr(4))) << n;
    }
    EXPECT_LE(R().lstNPCRole.size(), 1u) << "one model, listed once";
  }
}

}  // namespace
}  // namespace clienttest
