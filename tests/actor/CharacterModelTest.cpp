// Character resources, model and input in the booted client: bundles written as the
// packaged client would carry them, read through the client's own resource manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "../app/ClientFixture.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "core/AppConfig.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "data/BundleUtils.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/CharacterController.h"
#include "support/Mutate.h"

namespace {

using clienttest::ClientTest;
using LT = PlayerResMgr::eLoadType;

// A model with its information, a tag point under a bone, and the usual bones.
std::string ModelJson(const std::string& name, float height = 1.8f, float radius = 0.4f, bool withInfo = true) {
  // An Animation component is written whether or not the model has information, so a model without
  // PlayerModelInfo still has one to which no clips are added.
  nlohmann::json comps = nlohmann::json::array();
  comps.push_back({{"type", "Animation"}});
  if (withInfo)
    comps.push_back({{"type", "PlayerModelInfo"},
                     {"fields", {{"fRoleHeight", height}, {"fRoleRadius", radius}, {"anmMain", {{"ref", ""}}}}}});
  // The tag point has no name of its own in the data. The lookup by "Head" that the tests make
  // must therefore come from the object's name, "Bip01 Head".
  nlohmann::json head = {{"name", "Bip01 Head"}, {"components", {{{"type", "ModelTagPoint"}}}}};
  nlohmann::json spine = {{"name", "Bip01 Spine1"}};
  nlohmann::json bip = {{"name", "Bip01"}, {"children", {head, spine}}};
  nlohmann::json body = {{"name", "body"}, {"components", {{{"type", "Renderer"}, {"fields", {{"shaders", {"Role/Skin"}}}}}}}};
  return nlohmann::json{{"name", name}, {"components", comps}, {"children", {bip, body, {{"name", "motion"}}}}}.dump();
}

// An animation set: clips with their frame rates, and the acts that carry root motion.
std::string AnmJson(const std::vector<std::string>& clips, const std::vector<std::string>& motionActs = {}) {
  // One rate per clip, all 25 frames a second. That number fixes the times checked later: act
  // frame 10 stands at 10 / 25 = 0.4 s.
  std::vector<float> rates(clips.size(), 25.0f);
  nlohmann::json comps = {{{"type", "Animation"}, {"fields", {{"clips", clips}, {"clipFrameRates", rates}}}}};
  // A set without motion acts gets no PlayerRootMotionConf component at all, rather than one with
  // an empty list.
  if (!motionActs.empty()) {
    nlohmann::json clusters = nlohmann::json::array();
    for (const auto& a : motionActs) clusters.push_back({{"name", a}, {"cvMZ", {{0, 0, 0, 0}, {1, 1, 0, 0}}}});
    comps.push_back({{"type", "PlayerRootMotionConf"}, {"fields", {{"arMotionCurves", clusters}}}});
  }
  return nlohmann::json{{"name", "anm"}, {"components", comps}}.dump();
}

// A player whose act group is given (a class row is not needed for the model).
struct ActPlayer : Player {
  ActPlayer(const Def::Role& r, int act) : Player(r), nAct(act) {}
  // The act group picks the animation bundle: 101 here makes a hero build look in PlayerAnm101.
  int32_t GetActType() const override { return nAct; }
  int nAct;
};

// Writes bundles into the booted client's data folder, reaches the client's current resource
// manager and makes characters. Tests write their bundles first, then load or build. Templates
// stay cached, so a test that rewrites or removes a bundle must clear the caches before it loads
// again.
class CharacterModelTest : public ClientTest {
 protected:
  std::filesystem::path BundleDir() const { return h.DataDir() / "Resources" / "Bundles" / "android"; }
  std::filesystem::path BundleFile(const std::string& name) const {
    std::string lower = name;
    // Files on disk have lower-case names while the tests and the client's prefixes use mixed
    // case. The cast is needed because std::tolower is undefined for negative char values.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return BundleDir() / (lower + ".bytes");
  }
  // Each pair is an asset name and the JSON of its template. Writing the same bundle name again
  // replaces the file, which the damaged-model test relies on.
  void WriteBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& templates) {
    engine::AssetBundleWriter w;
    for (auto& [n, t] : templates) w.Add(n, engine::AssetKind::Template, t);
    std::filesystem::create_directories(BundleDir());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and a load on the next line sees all of it.
    std::ofstream(BundleFile(name), std::ios::binary) << w.Finish();
  }
  PlayerResMgr& Res() {
    PlayerResMgr* r = PlayerResMgr::Cur();
    EXPECT_NE(r, nullptr);
    return *r;
  }
  // A character object as the build makes it: controller, component, parts.
  PlayerMain* MakeCharacter(Player* owner) {
    // The controller is added before the component, and the parts such as mPlayerAttr and mModel
    // are used only after InitComponents. The owner is held by plain pointer and stays the
    // caller's, so it has to outlive the character.
    engine::GameObject* go = eng->CreateGameObject("hero");
    go->AddComponent<engine::CharacterController>();
    PlayerMain* pm = go->AddComponent<PlayerMain>();
    // The tests move the parts on by hand, with calls such as DoUpdate and SetAnimationFrame.
    pm->SetEngineStepped(false);
    pm->mOwner = owner;
    pm->InitComponents();
    pm->mPlayerAttr->SetWorldBoosHP(100);  // alive
    return pm;
  }
  // Inside the fixture this method hides the type's short name, so the type is written as
  // Def::Role throughout.
  Def::Role Role(int cls = 101) {
    Def::Role r;
    r.set_id(7);
    r.set_name("hero");
    r.set_cls(cls);
    return r;
  }
};

// ---- resources -----------------------------------------------------------------

TEST_F(CharacterModelTest, EveryKindLoadsFromItsBundleUnderItsAssetName) {
  // One row maps a request to what it should open. The bundle is the kind's prefix plus the group.
  // The asset is the resource name, except for the two animation kinds, where it is the group plus
  // "_fp": npc_anm asks for "x" and still gets "1001_fp".
  struct Case {
    LT kind;
    const char* group;
    const char* res;
    const char* bundle;
    const char* asset;
  };
  const Case cases[] = {
      {LT::hero_model, "1011", "1011", "PlayerModel1011", "1011"},
      {LT::hero_anm, "101", "101", "PlayerAnm101", "101_fp"},
      {LT::npc_model, "100", "10011", "PlayerNPC100", "10011"},
      {LT::npc_anm, "1001", "x", "PlayerNPCAnm1001", "1001_fp"},
      {LT::weapon, "101001", "wp101001", "PlayerWeapon101001", "wp101001"},
      {LT::wing, "w1", "w1", "PlayerWingw1", "w1"},
      {LT::pet, "p1", "p1", "PlayerPetp1", "p1"},
      {LT::ride, "r1", "r1", "PlayerRider1", "r1"},
  };
  for (const Case& c : cases) {
    const std::string bundle = c.bundle, asset = c.asset;
    // Animation rows are given a model template too; only the finding of the asset is checked
    // here, not its content.
    WriteBundle(bundle, {{asset, ModelJson(asset)}});
    auto req = Res().LoadRes(c.kind, c.group, c.res);
    ASSERT_TRUE(req) << bundle;
    EXPECT_EQ(req->eType, c.kind);
    EXPECT_EQ(req->sGroup, c.group);
    EXPECT_EQ(req->sResFile, c.res);
    EXPECT_TRUE(req->oResult) << bundle << " / " << asset;
  }
  // A hero animation set is not found under the bare resource name.
  WriteBundle("PlayerAnm102", {{"102", AnmJson({"stand"})}});
  // The bundle opens, but the lookup is for "102_fp" and it holds only "102", so the request comes
  // back with an empty result.
  auto bare = Res().LoadRes(LT::hero_anm, "102", "102");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->oResult);
  EXPECT_TRUE(Logged("PlBundle cant be opened:102,102"));
}

TEST_F(CharacterModelTest, KindsOutsideTheTableGiveNoRequest) {
  // The valid kinds are 1 to 8, so 0 and 9 are the nearest values outside. These give a null
  // request, unlike a missing bundle, which gives a request with an empty oResult.
  for (int kind : {-1, 0, 9, 100}) EXPECT_FALSE(Res().LoadRes(kind, "101", "101")) << kind;
}

TEST_F(CharacterModelTest, SecondRequestIsAnsweredFromTheCacheWithoutOpeningABundle) {
  WriteBundle("PlayerModel1011", {{"1011", ModelJson("1011")}});
  WriteBundle("PlayerWeapon1011", {{"1011", ModelJson("wp")}});
  auto first = Res().LoadRes(LT::hero_model, "1011", "1011");
  ASSERT_TRUE(first && first->oResult);
  // The bundle file and the bundle cache are gone: only the template cache can answer.
  Res().ClearAssetBundles();
  // The file has to go as well as the bundle cache; with either left, a reopened bundle could
  // answer and the test would prove nothing about the template cache.
  std::filesystem::remove(BundleFile("PlayerModel1011"));
  auto second = Res().LoadRes(LT::hero_model, "1011", "1011");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->oResult, first->oResult);
  // The same name under another kind is its own entry, from its own bundle.
  auto weapon = Res().LoadRes(LT::weapon, "1011", "1011");
  // Both requests use group and name "1011", so an entry keyed without the kind would hand back
  // the hero model. The root name "wp" shows which bundle answered.
  ASSERT_TRUE(weapon && weapon->oResult);
  EXPECT_NE(weapon->oResult, first->oResult);
  EXPECT_EQ(weapon->oResult->RootName(), "wp");
}

TEST_F(CharacterModelTest, ClearingOnGCKeepsOnlyWingsAndMounts) {
  const std::pair<LT, std::string> kinds[] = {{LT::hero_model, "PlayerModel"}, {LT::weapon, "PlayerWeapon"},
                                              {LT::pet, "PlayerPet"},         {LT::wing, "PlayerWing"},
                                              {LT::ride, "PlayerRide"},       {LT::npc_model, "PlayerNPC"}};
  for (auto& [kind, prefix] : kinds) {
    // All six kinds use the same group and asset name, so what is kept after the clearing can
    // depend on the kind alone.
    WriteBundle(prefix + "g1", {{"a", ModelJson("a")}});
    ASSERT_TRUE(Res().LoadRes(kind, "g1", "a")->oResult) << prefix;
  }
  EXPECT_FALSE(Res().mapBundle.empty());
  Res().ClearAllCacheOnGC();
  EXPECT_TRUE(Res().mapBundle.empty());
  // With the files deleted and the bundle map empty, a load below can succeed only from a template
  // that outlived the clearing.
  for (auto& [kind, prefix] : kinds) std::filesystem::remove(BundleFile(prefix + "g1"));
  for (auto& [kind, prefix] : kinds) {
    const bool kept = kind == LT::wing || kind == LT::ride;
    EXPECT_EQ(static_cast<bool>(Res().LoadRes(kind, "g1", "a")->oResult), kept) << prefix;
  }
}

TEST_F(CharacterModelTest, MissingBundleOrAssetIsLoggedAndGivesNoResult) {
  auto none = Res().LoadRes(LT::pet, "nope", "nope");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->oResult);
  EXPECT_TRUE(Logged("PlBundle cant be opened:nope"));
  // Here the bundle is present and only the asset is missing; the same message is logged, with
  // group and resource name both in it.
  WriteBundle("PlayerPetp2", {{"other", ModelJson("other")}});
  EXPECT_FALSE(Res().LoadRes(LT::pet, "p2", "p2")->oResult);
  EXPECT_TRUE(Logged("PlBundle cant be opened:p2,p2"));
  // The loads so far ran outside a fight scene, so the warning must still be absent before the
  // scene changes.
  EXPECT_FALSE(Logged("Load RolePrefab in battle:"));
  // Loading inside a fight scene is worth a warning: it stalls a frame of the fight.
  eng->scenes().RegisterScene("PVE", 60, [](engine::Engine&) {});
  eng->scenes().LoadScene("PVE");
  Frames(1);
  ASSERT_EQ(eng->scenes().GetActiveScene().name, "PVE");
  // No bundle exists for "p3", so the warning is tied to the attempt to load in a fight and not to
  // its success.
  Res().LoadRes(LT::pet, "p3", "p3");
  EXPECT_TRUE(Logged("Load RolePrefab in battle:p3"));
}

TEST_F(CharacterModelTest, BundleNamesThatLeaveTheBundleFoldersAreRefused) {
  // A real bundle above the versioned persistent folder, where "playerweapon../../../evil"
  // read from that folder lands.
  std::filesystem::create_directories(h.PersistDir() / AppConfig::sPackageVer / "playerweapon..");
  {
    // From the version folder, "playerweapon.." goes one level down and the two ".." go two up,
    // which ends in the persistent folder itself. The bundle is put there so that a refusal can be
    // told from a file that is simply not found.
    engine::AssetBundleWriter w;
    w.Add("wp", engine::AssetKind::Template, ModelJson("wp"));
    std::ofstream(h.PersistDir() / "evil.bytes", std::ios::binary) << w.Finish();
  }
  // Weapon groups come from table text cut by two characters; these are such cuts gone wrong.
  ASSERT_TRUE(BundleUtils::LoadFileContent("playerweapon../../../evil.bytes")) << "the file reader itself follows \"..\"";
  // The prefix is joined straight to the group, so "../../../evil" becomes
  // "PlayerWeapon../../../evil". The other forms cover backslashes, a leading slash and a
  // backslash without any "..".
  for (const char* group : {"../../../evil", "..\\..\\..\\evil", "/../../../evil", "a\\b"}) {
    // Without this, the refusal logged for one group would satisfy the check for the next.
    console.lines.clear();
    auto req = Res().LoadRes(LT::weapon, group, "wp");
    ASSERT_TRUE(req) << group;
    EXPECT_FALSE(req->oResult) << group;
    EXPECT_TRUE(Logged("Bundle name refused:")) << group;
  }
  // LoadBundle is also called directly, so the check must hold for whole names, including an
  // absolute path, and not only for names built from a prefix and a group.
  for (const char* name : {"/tmp/evil", "../evil", "x\\y"}) EXPECT_FALSE(Res().LoadBundle(name)) << name;
  EXPECT_TRUE(Res().mapBundle.empty());
}

TEST_F(CharacterModelTest, ResourceNamesFromOutsideNeverCrashAndNeverEscape) {
  WriteBundle("PlayerWeapon101001", {{"wp101001", ModelJson("wp")}});
  // A fixed seed gives the same 400 names on every run, so a failure can be repeated.
  std::mt19937 rng(1601);
  for (int i = 0; i < 400; ++i) {
    // Odd rounds start from a valid group and even rounds from one that already has "..", so both
    // kinds of name are well covered.
    std::string group = testsupport::Mutate(i % 2 ? "101001" : "../101001", rng);
    std::string res = testsupport::Mutate("wp101001", rng);
    const int kind = 1 + int(rng() % 8);
    auto req = Res().LoadRes(kind, group, res);
    ASSERT_TRUE(req);
    // Rebuilds the file name as prefix plus group to decide what to expect. Only one direction is
    // checked: an unsafe name must give no result, while a safe one may or may not find an asset.
    const std::string file = std::string(PlayerResMgr::BundlePrefix(kind)) + group + ".bytes";
    if (!engine::IsSafeRelativePath(file)) {
      EXPECT_FALSE(req->oResult) << group;
    }
    // Keeps templates and bundles from earlier rounds from answering later ones; wings and mounts
    // stay, as the clearing leaves them.
    Res().ClearAllCacheOnGC();
  }
}

TEST_F(CharacterModelTest, BaseBundleIsKeptWhole) {
  EXPECT_FALSE(Res().IsBaseBundleLoaded());
  engine::AssetBundleWriter w;
  // One asset is plain bytes and the other a template. The expected size of 2 shows that the base
  // bundle keeps both kinds, not just templates.
  w.Add("shared_tex", engine::AssetKind::Bytes, "abc");
  w.Add("shadow", engine::AssetKind::Template, ModelJson("shadow"));
  auto b = engine::AssetBundle::LoadFromMemory(w.Finish(), nullptr);
  ASSERT_TRUE(b);
  Res().LoadBaseBundle(b.get());
  EXPECT_TRUE(Res().IsBaseBundleLoaded());
  EXPECT_EQ(Res().arResBase.size(), 2u);
}

// ---- model -----------------------------------------------------------------------

TEST_F(CharacterModelTest, HeroModelIsPlacedSizedAndAnswersForItsPoints) {
  WriteBundle("PlayerModel1011", {{"1011", ModelJson("1011", 1.6f, 0.35f)}});
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  PlayerModel& m = *pm->mModel;
  ASSERT_TRUE(m.BuildPlayerModel("1011", "1011", false, &owner));
  ASSERT_TRUE(m.goModel);
  EXPECT_EQ(m.goModel->name(), "model");
  EXPECT_EQ(m.goModel->transform()->parent(), pm->transform());
  auto* cc = pm->gameObject()->GetComponent<engine::CharacterController>();
  EXPECT_FLOAT_EQ(cc->height, 1.6f);
  EXPECT_FLOAT_EQ(cc->radius, 0.35f);
  // The capsule's centre is set to half the role height, 1.6 / 2 = 0.8, so that its foot stays at
  // the character's origin.
  EXPECT_FLOAT_EQ(cc->center.y, 0.8f);
  EXPECT_FLOAT_EQ(m.fHeight, 1.6f);
  EXPECT_FLOAT_EQ(m.fRaduis, 0.35f);
  // "Top" stands at the role height on the character object; bones answer by their short name.
  engine::Transform* top = m.GetTagPointByName("Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->parent(), pm->transform());
  EXPECT_FLOAT_EQ(top->localPosition().y, 1.6f);
  engine::Transform* head = m.GetTagPointByName("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->gameObject()->name(), "Bip01 Head");
  // Tag points answer only to the name without "Bip01 ", whereas FindBone takes the full object
  // name; the two lookups are not interchangeable.
  EXPECT_EQ(m.GetTagPointByName("Bip01 Head"), nullptr);
  EXPECT_EQ(m.FindBone("Bip01 Spine1")->gameObject()->name(), "Bip01 Spine1");
  EXPECT_EQ(m.FindBone("nothing"), nullptr);
  EXPECT_EQ(m.m_HitEffectBind, m.FindBone("Bip01 Spine1"));
  // Facing left mirrors the model on its local z; facing right restores it.
  m.OnFaceChange(1);
  EXPECT_EQ(m.goModel->transform()->localScale(), engine::Vector3(1, 1, -1));
  // Faces are 1 for left and 2 for right. 0 is neither and must leave the scale as it was, not
  // reset it.
  m.OnFaceChange(0);
  EXPECT_EQ(m.goModel->transform()->localScale(), engine::Vector3(1, 1, -1));
  m.OnFaceChange(2);
  EXPECT_EQ(m.goModel->transform()->localScale(), engine::Vector3(1, 1, 1));
  m.Hide();
  EXPECT_FALSE(m.goModel->activeSelf());
  m.Show();
  EXPECT_TRUE(m.goModel->activeSelf());
  m.Destroy();
  EXPECT_FALSE(m.goModel);
}

TEST_F(CharacterModelTest, NpcModelComesFromItsGroupBundle) {
  // NPC model "10011" lives in the bundle of group "100".
  WriteBundle("PlayerNPC100", {{"10011", ModelJson("10011")}});
  ActPlayer owner(Role(), 0);
  PlayerMain* pm = MakeCharacter(&owner);
  EXPECT_TRUE(pm->mModel->BuildPlayerModel("100", "10011", true, &owner));
  // As a hero the same name is looked for in the hero bundle of that name, which is missing.
  PlayerMain* other = MakeCharacter(&owner);
  // The NPC template is already cached by the build above, so this also shows that a hero build
  // cannot pick it up from there.
  EXPECT_FALSE(other->mModel->BuildPlayerModel("100", "10011", false, &owner));
  EXPECT_FALSE(other->mModel->goModel);
}

TEST_F(CharacterModelTest, ModelWithoutInfoKeepsTheControllerAndGetsNoClips) {
  WriteBundle("PlayerModel2011", {{"2011", ModelJson("2011", 1.6f, 0.35f, false)}});
  WriteBundle("PlayerAnm101", {{"101_fp", AnmJson({"stand"})}});
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  auto* cc = pm->gameObject()->GetComponent<engine::CharacterController>();
  // Taken before the build, since the height must be unchanged after it; the 1.6 passed to
  // ModelJson is never written when the information is left out.
  const float h0 = cc->height;
  ASSERT_TRUE(pm->mModel->BuildPlayerModel("2011", "2011", false, &owner));
  EXPECT_FLOAT_EQ(cc->height, h0);
  EXPECT_EQ(pm->mModel->GetTagPointByName("Top"), nullptr);
  // The PlayerAnm101 bundle exists, so the zero clips come from the missing model information and
  // not from a missing set.
  pm->mModel->BuildPlayerAnimation(false);
  auto* anm = pm->mModel->goModel->GetComponent<engine::Animation>();
  EXPECT_EQ(anm->GetClipCount(), 0);
  // Without model information the finished build finds the hit-effect point by bone name.
  EXPECT_EQ(pm->mModel->m_HitEffectBind, nullptr);
  // The fallback bone is "Bip01" itself, not the "Bip01 Spine1" that a model with information is
  // bound to.
  pm->mModel->OnStart();
  EXPECT_EQ(pm->mModel->m_HitEffectBind, pm->mModel->FindBone("Bip01"));
}

TEST_F(CharacterModelTest, AnimationSetsAreAddedOnceAndFightClipsOnlyWhenAsked) {
  WriteBundle("PlayerModel1011", {{"1011", ModelJson("1011")}});
  WriteBundle("PlayerAnm101", {{"101_fp", AnmJson({"stand", "move"}, {"1010"})}});
  // The fight set is a bundle of its own: the act group with "f" added, and its asset again ending
  // in "_fp".
  WriteBundle("PlayerAnm101f", {{"101f_fp", AnmJson({"skill1", "hurt"}, {"2000"})}});
  struct Case {
    bool fight;
    int clips;
  };
  // Without the fight set there are the 2 clips stand and move; with it skill1 and hurt make 4.
  // Each case needs a new character because animations are added only once per model.
  for (Case c : {Case{false, 2}, Case{true, 4}}) {
    ActPlayer owner(Role(), 101);
    PlayerMain* pm = MakeCharacter(&owner);
    PlayerModel& m = *pm->mModel;
    ASSERT_TRUE(m.BuildPlayerModel("1011", "1011", false, &owner));
    m.BuildPlayerAnimation(c.fight);
    ASSERT_NE(m.m_Animation, nullptr);
    EXPECT_EQ(m.m_Animation->GetClipCount(), c.clips) << c.fight;
    EXPECT_EQ(m.m_Animation->GetState("skill1") != nullptr, c.fight);
    ASSERT_NE(m.mRootMotion, nullptr);
    EXPECT_EQ(m.mRootMotion->mPlayer, pm);
    EXPECT_TRUE(m.mRootMotion->bApplyMotion);
    // Root motion comes from the class's own set, not from the fight set.
    ASSERT_TRUE(m.mRootMotion->mConfForAct);
    // Act "1010" is in the class's set and "2000" in the fight set. A list of just "1010" proves
    // that the fight set neither replaces nor extends the curves.
    std::vector<std::string> names;
    for (const auto& [name, c] : m.mRootMotion->mConfForAct->mapCurve) names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>{"1010"});
    // Asking for fight clips now makes no difference, even in the case first built without them:
    // its count stays at 2. The first call decides.
    m.BuildPlayerAnimation(true);
    EXPECT_EQ(m.m_Animation->GetClipCount(), c.clips) << "a second build adds nothing";
  }
}

TEST_F(CharacterModelTest, AnimationIsHandDrivenByTheActFrame) {
  WriteBundle("PlayerModel1011", {{"1011", ModelJson("1011")}});
  WriteBundle("PlayerAnm101", {{"101_fp", AnmJson({"stand", "move"})}});
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  PlayerModel& m = *pm->mModel;
  ASSERT_TRUE(m.BuildPlayerModel("1011", "1011", false, &owner));
  m.BuildPlayerAnimation(false);
  ASSERT_TRUE(m.HasAnimation());
  m.PlayAnimation("stand");
  m.CrossFadeAnimation("move", 0.12f);
  EXPECT_EQ(m.m_Animation->lastPlayed(), "move");
  EXPECT_FLOAT_EQ(m.m_Animation->lastFadeLength(), 0.12f);
  // Act frame 10 of a 25-frame clip is 0.4 s, and frames of the engine do not move it.
  m.SetAnimationFrame("move", 10);
  // Three frames of 0.05 s make 0.15 s, just past the 0.12 s fade, so the weights have settled.
  // The clip time must still be 0.4 s because the state's speed is 0.
  Frames(3, 0.05f);
  engine::AnimationState* st = m.m_Animation->GetState("move");
  EXPECT_FLOAT_EQ(st->speed, 0);
  EXPECT_FLOAT_EQ(st->time, 0.4f);
  // The fade has finished: move at full weight, stand faded out.
  EXPECT_FLOAT_EQ(st->weight, 1);
  EXPECT_FALSE(m.m_Animation->IsPlaying("stand"));
}

TEST_F(CharacterModelTest, DamagedModelInformationNeverCrashesABuild) {
  const std::string valid = ModelJson("1011", 1.6f, 0.35f);
  std::mt19937 rng(172);
  ActPlayer owner(Role(), 101);
  for (int i = 0; i < 150; ++i) {
    WriteBundle("PlayerModel1011", {{"1011", testsupport::Mutate(valid, rng)}});
    // Without the clearing, a template cached in an earlier round would be used and the newly
    // damaged file never read.
    Res().ClearAllCacheOnGC();
    PlayerMain* pm = MakeCharacter(&owner);
    PlayerModel& m = *pm->mModel;
    const bool built = m.BuildPlayerModel("1011", "1011", false, &owner);
    // The damage may or may not prevent a build. What must hold is that the return value and the
    // presence of goModel agree.
    EXPECT_EQ(built, static_cast<bool>(m.goModel));
    if (built) m.BuildPlayerAnimation(true);
    // Without a built model the controller keeps its own size.
    if (!built) {
      EXPECT_FLOAT_EQ(pm->gameObject()->GetComponent<engine::CharacterController>()->height, 2.0f);
    }
    // Removes the character at once so that 150 of them do not pile up in the scene; the owner is
    // shared by all rounds and stays.
    eng->DestroyImmediate(pm->gameObject());
  }
}

// ---- input -----------------------------------------------------------------------

class CharacterInputTest : public CharacterModelTest {
 protected:
  // Runs even when a test stops at a failed ASSERT. The shared SceneInput would otherwise keep a
  // pointer to a Joystick5 that lived on the test's stack.
  void TearDown() override {
    SceneInput::Instance().mCurJoystick = nullptr;
    CharacterModelTest::TearDown();
  }
};

TEST_F(CharacterInputTest, JoystickAndKeyboardAxesSteerUnlessSteeredFromOutside) {
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  PlayerInput_Self in(pm);
  Joystick5 stick;
  SceneInput::Instance().mCurJoystick = &stick;
  // Each row gives the stick position and its switch, the two keyboard axes and the outer
  // direction, then the direction expected. Axes count by sign only: -0.2 gives -1. An outer
  // direction replaces both parts together: with the vertical axis at 1 and outer (0.5, 0), z is 0
  // and not 1.
  struct Case {
    engine::Vector2 stick;
    bool enabled;
    float h, v;
    float outerX, outerZ;
    float x, z;
  };
  const Case cases[] = {
      {{1, 0}, true, 0, 0, 0, 0, 1, 0},
      {{0, 1}, true, 0, 0, 0, 0, 0, -1},     // stick up is toward negative z
      {{0, 0}, true, 0, 0.3f, 0, 0, 0, 1},   // the positive vertical axis is +z
      {{1, 0}, true, -0.2f, 0, 0, 0, -1, 0},  // an axis overrides the stick per axis
      {{1, 0}, false, 0, 0, 0, 0, 0, 0},     // a switched-off stick is not read
      {{1, 0}, true, 1, 1, 0.5f, 0, 0.5f, 0},  // an outer direction wins over both
  };
  for (const Case& c : cases) {
    stick.vCurPos = c.stick;
    stick.bJoystickEnable = c.enabled;
    eng->input().SetAxis("Horizontal", c.h);
    eng->input().SetAxis("Vertical", c.v);
    in.mfDirXOuter = c.outerX;
    in.mfDirZOuter = c.outerZ;
    in.DoUpdate();
    EXPECT_FLOAT_EQ(in.mfDirX, c.x) << c.stick.x << "," << c.stick.y << " h" << c.h;
    EXPECT_FLOAT_EQ(in.mfDirZ, c.z) << c.stick.x << "," << c.stick.y << " v" << c.v;
  }
  // The stick and both axes still hold the values of the last row, so once the outer direction is
  // cleared only the manual-input switch can make the result 0.
  in.m_bEnableManualInput = false;
  in.mfDirXOuter = 0;
  in.DoUpdate();
  EXPECT_FLOAT_EQ(in.mfDirX, 0);
}

TEST_F(CharacterInputTest, ButtonsFollowTheLayoutTheInputWasMadeWith) {
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  struct Case {
    int layout;
    size_t keys;
  };
  for (Case c : {Case{1, 9}, Case{2, 15}}) {
    // The preference has to be set before the input is made, because the key array gets its length
    // at construction: 9 keys for layout 1 and 15 for layout 2.
    eng->prefs().SetInt("BattleBtnModel", c.layout);
    PlayerInput_Self in(pm);
    EXPECT_EQ(in.m_arAttack.size(), c.keys);
    const int last = int(c.keys) - 1;
    EXPECT_TRUE(in.TriggerAttackFromUI(last, true));
    EXPECT_TRUE(in.AttackKeyDown(last));
    // The key count is the first index past the end. It and -1 must be refused, both when pressing
    // and when asking, without touching the array.
    EXPECT_FALSE(in.TriggerAttackFromUI(int(c.keys), true));
    EXPECT_FALSE(in.AttackKeyDown(int(c.keys)));
    EXPECT_FALSE(in.TriggerAttackFromUI(-1, true));
    EXPECT_FALSE(in.AttackKeyDown(-1));
    EXPECT_TRUE(in.TriggerAttackFromUI(last, false));
    EXPECT_FALSE(in.AttackKeyDown(last));
    // With manual input off even the valid key 0 is refused, so the return value tells whether the
    // press was taken.
    in.m_bEnableManualInput = false;
    EXPECT_FALSE(in.TriggerAttackFromUI(0, true));
  }
  // Puts the layout back so that it does not carry over into later code that reads the preference.
  eng->prefs().SetInt("BattleBtnModel", 1);
}

TEST_F(CharacterInputTest, HeldLogicReleasesButtonsOfEitherLayoutAndKeepsTheWalkHelper) {
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  bool hold = true;
  // The hooks are static and shared by all characters. They are saved here and put back at the
  // end, since the second one refers to the local variable hold.
  auto battle = PlayerMain::fnIsBattleCurrent;
  auto holds = PlayerMain::fnBattleHoldsLogic;
  PlayerMain::fnIsBattleCurrent = [] { return true; };
  PlayerMain::fnBattleHoldsLogic = [&] { return hold; };
  // The layout preference changes while the fight runs: the input keeps its own length.
  struct Case {
    int madeWith, nowSet, lastKey;
  };
  // Both directions matter. Releasing by the current preference would go over 9 keys and miss key
  // 14 in the first case, and over 15 keys in an array of 9 in the second.
  for (Case c : {Case{2, 1, 14}, Case{1, 2, 8}}) {
    hold = true;
    eng->prefs().SetInt("BattleBtnModel", c.madeWith);
    PlayerInput_Self in(pm);
    eng->prefs().SetInt("BattleBtnModel", c.nowSet);
    ASSERT_TRUE(in.TriggerAttackFromUI(c.lastKey, true));
    ASSERT_TRUE(in.TriggerAttackFromUI(3, true));
    // The character stands at the origin, so a target of (10, 0) gives the direction x = 1 that is
    // expected both while the logic is held and after it is let go.
    PlayerInputHelper_Move::BeginHelpMove(&in, 10, 0);
    in.DoUpdate();
    EXPECT_FALSE(in.AttackKeyDown(c.lastKey)) << c.madeWith;
    EXPECT_FALSE(in.AttackKeyDown(3));
    EXPECT_EQ(in.m_arAttack.size(), size_t(c.lastKey + 1));
    EXPECT_FLOAT_EQ(in.mfDirX, 1) << "the walking helper goes on while the logic is held";
    hold = false;
    in.DoUpdate();
    EXPECT_FLOAT_EQ(in.mfDirX, 1);
  }
  eng->prefs().SetInt("BattleBtnModel", 1);
  PlayerMain::fnIsBattleCurrent = battle;
  PlayerMain::fnBattleHoldsLogic = holds;
}

TEST_F(CharacterInputTest, WalkingHelperStopsCloseToItsDestination) {
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  // Matches the speed of 5 used in the Translate call below, so the helper's idea of the speed
  // agrees with how the character really moves.
  pm->mPlayerAttr->BattleAttr()->fMoveSpeedOri = 5;
  PlayerInput in(pm);
  PlayerInputHelper_Move* helper = PlayerInputHelper_Move::BeginHelpMove(&in, 10, 0);
  ASSERT_NE(helper, nullptr);
  const float dt = 1.0f / 40;
  // A step covers 5 / 40 = 0.125, so 10 units take about 80 steps. The limit of 200 leaves ample
  // room and still ends the loop if the helper never stops.
  for (int i = 0; i < 200 && helper->bActive; ++i) {
    eng->Step(dt);
    in.DoUpdate();
    // Nothing else moves the character here, so the test applies the direction that DoUpdate has
    // just worked out; the helper then sees the new position in the next round.
    pm->transform()->Translate(engine::Vector3(in.mfDirX, 0, in.mfDirZ) * (5 * dt));
  }
  EXPECT_FALSE(helper->bActive);
  EXPECT_NEAR(pm->GetPos().x, 10, 0.5f);
  EXPECT_FLOAT_EQ(in.mfDirX, 0);
  // A helper that has arrived can be started again with a new target. Removing it while it is
  // active must also clear the outer direction, or the character would go on walking.
  helper->StartMove(0, 0);
  EXPECT_TRUE(helper->bActive);
  in.RemoveHelper();
  EXPECT_EQ(in.mHelper, nullptr);
  EXPECT_FLOAT_EQ(in.mfDirXOuter, 0);
}

TEST_F(CharacterInputTest, FrameSyncInputTakesFixedPointDirectionsAndKeyBits) {
  ActPlayer owner(Role(), 101);
  PlayerMain* pm = MakeCharacter(&owner);
  PlayerInput_FrameSync in(pm);
  // Directions are in 1/256 units: 128 / 256 = 0.5 and -256 / 256 = -1. Bit n of the mask is key
  // n, so 0b1010 holds down keys 1 and 3.
  in.SetFromSync(128, -256, 0b1010);
  in.DoUpdate();
  EXPECT_FLOAT_EQ(in.mfDirX, 0.5f);
  EXPECT_FLOAT_EQ(in.mfDirZ, -1);
  EXPECT_TRUE(in.AttackKeyDown(1));
  EXPECT_FALSE(in.AttackKeyDown(2));
  EXPECT_TRUE(in.AttackKeyDown(3));
  EXPECT_FALSE(in.AttackKeyDown(9));
  EXPECT_FALSE(in.AttackKeyDown(-1));
  // The base input reads no buttons, so its keys are never down; it follows the outer direction
  // until ClearOnce sets that to zero.
  PlayerInput plain(pm);
  plain.mfDirXOuter = -1;
  plain.DoUpdate();
  EXPECT_FLOAT_EQ(plain.mfDirX, -1);
  EXPECT_FALSE(plain.AttackKeyDown(1));
  plain.ClearOnce();
  EXPECT_FLOAT_EQ(plain.mfDirXOuter, 0);
}

}  // namespace
