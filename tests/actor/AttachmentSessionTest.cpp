// What hangs on the main role in the running client: the weapon's parts on the model's bones,
// the wing on its tag point playing the clip of the act's wing state from the shipped "Wing"
// text, the ground shadow, the body shake, and the after-images the acts and the character
// leave; plus the "Wing" reader's document rules and damaged texts.
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "CharacterSessionSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/attachments/PlayerGhost.h"
#include "actor/attachments/PlayerShake.h"
#include "actor/attachments/PlayerWingConfMgr.h"
#include "core/ClientSettings.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "data/GameLang.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Renderer.h"
#include "scene/GroundSlopeCalc.h"
#include "support/Mutate.h"

namespace clienttest {
namespace {

using namespace itemtest;

constexpr int kWeapon = 100001;
// The three wings differ in the nConfId of their templates: A points at configuration 1, B at 2
// and C at 9, an id that kWingText does not contain.
constexpr int kWingA = 300001, kWingB = 300002, kWingC = 300003;

constexpr const char* kAttachPlayerTemplate = R"({
  "name": "Player",
  "components": [{"type": "CharacterController"}],
  "children": [
    {"name": "shadow", "components": [{"type": "PlayerShadow"}],
     "children": [{"name": "plane", "components": [{"type": "Renderer", "fields": {"shaders": ["Shadow"]}}]}]},
    {"name": "EfManager", "components": [{"type": "PlayerGhostMgr"}]},
    {"name": "AttBoxM"}
  ]
})";

// A body, a glow drawn as an effect (its shader's queue is above 2800), a hand bone and a
// back tag point.
constexpr const char* kAttachModel = R"({
  "name": "M1011",
  "components": [{"type": "Animation", "fields": {"clips": ["stand", "cast"], "clipLengths": [1, 2]}},
                 {"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4, "anmMain": {"ref": ""}}}],
  "children": [{"name": "body", "components": [{"type": "Renderer", "fields": {"shaders": ["Body", "Outline"]}}]},
               {"name": "glow", "components": [{"type": "Renderer", "fields": {"shaders": ["AttachTestFx"]}}]},
               {"name": "Skeleton", "children": [
                 {"name": "Bip01 R Hand"},
                 {"name": "Back", "components": [{"type": "ModelTagPoint", "fields": {"sName": "Back"}}]}]}]
})";

// A blade for the hand, a charm whose first bone is missing, a tassel with no bone at all.
constexpr const char* kAttachWeapon = R"({
  "name": "wp101001", "components": [{"type": "PlayerWeapon"}],
  "children": [
    {"name": "blade", "components": [{"type": "Renderer", "fields": {"shaders": ["Blade"]}},
                                     {"type": "PlayerWeaponRebind", "fields": {"sBindBone": "Bip01 R Hand"}}]},
    {"name": "charm", "components": [{"type": "PlayerWeaponRebind", "fields": {"sBindBone": "Nowhere", "sBindBone2": "Back"}}]},
    {"name": "tassel", "components": [{"type": "PlayerWeaponRebind", "fields": {"sBindBone": "Nowhere", "sBindBone2": "Neither"}}]}
  ]
})";

// The id is spliced between two raw strings to become nConfId, the key under which the wing's
// states are looked up. sBindBone must match the sName of the model's ModelTagPoint, here "Back".
std::string AttachWingTemplate(int confId) {
  return R"({"name": "wing", "components": [{"type": "Animation", "fields": {"clips": ["idle", "flap", "glide"]}},
    {"type": "PlayerWing", "fields": {"anmMain": {"ref": ""}, "nConfId": )" +
         std::to_string(confId) + R"(, "sBindBone": "Back"}}],
    "children": [{"name": "feathers", "components": [{"type": "Renderer", "fields": {"shaders": ["Wing"]}}]}]})";
}

// Wing 1 rests and flaps in state 3; wing 2 has only state 5; a second wing 1, bad integers
// and a wing without states around them.
constexpr const char* kWingText = R"(<WingList>
  <WingConfig id="1">
    <State id="0" anm="idle"/>
    <State id="3" anm="flap">
      <OnEnter><Action type="fx" contentid="7" content="Eff/A"/><Action type="fx" contentid="x" content="bad"/></OnEnter>
      <OnExit><Action type="stop"/></OnExit>
      <OnTime time="0.5"><Action type="snd" contentid="2" content="Audio/Flap"/></OnTime>
    </State>
  </WingConfig>
  <Group><WingConfig id="2"><State id="5" anm="glide"/><State id="y" anm="broken"/></WingConfig></Group>
  <WingConfig id="1"><State id="0" anm="second"/></WingConfig>
  <WingConfig id="z"><State id="0" anm="lost"/></WingConfig>
  <WingConfig id="4"/>
</WingList>)";

void AttachWriteFile(const std::filesystem::path& p, const std::string& bytes) {
  // An ofstream does not create directories, so the parents come first. The stream is a temporary:
  // it is flushed and closed at the end of its statement, and the file can be read back as soon as
  // this returns.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string AttachBundle(const std::string& asset, const std::string& json) {
  engine::AssetBundleWriter w;
  w.Add(asset, engine::AssetKind::Template, json);
  return w.Finish();
}

// Adds to the hero client a model, a weapon, three wings, a small set of acts and a wing text.
// SetUp prepares files and shared managers; a test that needs a character on screen then calls
// EnterTown, and the wing text tests do without it.
class AttachmentSessionTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    // The player template is on disk before the base set-up runs, while the bundles follow after
    // it, when the persist path is asked for.
    AttachWriteFile(h.DataDir() / "Resources/Prefab/Player/Player.json", kAttachPlayerTemplate);
    ClientTest::SetUp();
    // The queue of 3000 lies above the 2800 limit, which is what makes the model's "glow" count as
    // an effect and drop out of after-images.
    engine::Shader::Find("AttachTestFx")->renderQueue = 3000;
    const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
    AttachWriteFile(persist / "playermodel1011.bytes", AttachBundle("1011", kAttachModel));
    AttachWriteFile(persist / "playerweapon101001.bytes", AttachBundle("wp101001", kAttachWeapon));
    AttachWriteFile(persist / "playerwingwga.bytes", AttachBundle("wgA", AttachWingTemplate(1)));
    AttachWriteFile(persist / "playerwingwgb.bytes", AttachBundle("wgB", AttachWingTemplate(2)));
    AttachWriteFile(persist / "playerwingwgc.bytes", AttachBundle("wgC", AttachWingTemplate(9)));
    GameLang::SetText(863, "T863 ");
    // Saved before ShipWingText replaces the loaded list. Taken after it, the list would already
    // hold the test's own text, and TearDown would pass that on to later tests.
    mTexts = ConfigMgr::Instance().GetAllConfig();
    ShipWingText(kWingText);
    // Stand loops every 40 act frames, in wing state 3 from frame 10 to 20, and leaves a
    // short after-image posed from the cast clip at frame 5.
    pugi::xml_document acts;
    // The ghost's life of 0.2 s sets it apart from the 1 s and 7 s copies other tests make, so
    // Ghosts(0.2f) finds just the ones from this act. Its pose is frame 25 of "cast", that is 25 /
    // 50 = 0.5 s into a clip 2 s long.
    ASSERT_TRUE(acts.load_string(R"(<AnmType>
      <Anm id="100"><SubAct TimeRange="0,40" AnmClip="stand" AnmLoop="1"/><Wing TimeRange="10,20" State="3"/>
        <Ghost frame="5" Style="alphacolor" LifeTime="0.2" AnmOverride="cast" AnmFrameOverride="25"/></Anm>
      <Anm id="331"><SubAct TimeRange="0,100000"/></Anm></AnmType>)"));
    // The group is filed under 3, the same number EnterTown passes to ClassTable; change both
    // together.
    PlayerActConfMgr::Instance().m_mapActGroup[3] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 3);
  }
  void TearDown() override {
    // These managers and settings are shared by the whole process and outlive the fixture, so
    // whatever a test changed in them is put back here: the acts, the text list, the wing reader,
    // the after-image setting and the ground slope. The base tear-down comes last.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfigMgr::Instance().SetAssetList(mTexts);
    PlayerWingConfMgr::s_Instance.reset();
    ClientSettings::nEnablePlayerGhost = 1;
    GroundSlopeCalc::Instance().Init({}, {});
    ClientTest::TearDown();
  }

  // The text in an enciphered "conf.bytes" of the packaged folder, loaded as the login view
  // does; the wing reader reads it on its next first use.
  void ShipWingText(const std::string& text) {
    engine::AssetBundleWriter w;
    w.Add("Wing", engine::AssetKind::Text, text);
    const std::filesystem::path p = h.DataDir() / "Resources/Bundles/android/conf.bytes";
    AttachWriteFile(p, *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish()));
    auto asb = BundleUtils::BundleFromFile("conf.bytes", true);
    ASSERT_TRUE(asb);
    ConfigMgr::Instance().LoadAssetList(asb.get());
    // The reset has to follow the load. A reader created earlier would go on serving the previous
    // text, which is why tests call Instance() again after shipping a new one.
    PlayerWingConfMgr::s_Instance.reset();
  }

  // Brings the hero into the town scene in a fixed order: log in, deliver the tables, set the role
  // that refers to them, create the player root, change scene, then wait for the player component
  // to start. Tests may use Comp(), Model() and Ghosts() once this has returned.
  void EnterTown() {
    LoginOnly();
    Config::ItemBase items;
    BaseRow(items, kWeapon, "Blade", 1, 1);
    items.mutable_item(0)->set_model("wp101001");
    // The weapon took row 0, so the wings fill rows 1 to 3. The counter must advance once per
    // BaseRow, or a model name would land on another item's row.
    int row = 1;
    for (auto [idx, model] : {std::pair{kWingA, "wgA"}, {kWingB, "wgB"}, {kWingC, "wgC"}}) {
      BaseRow(items, idx, "Wings", 1, 80);
      items.mutable_item(row++)->set_model(model);
    }
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = Record(220, items, 1);
    *delivery.add_data() = Record(410, chartest::ClassTable(3), 0);
    Def::Role role = chartest::HeroRole(kHero);
    Def::Item weapon = ItemRecord(900, kWeapon, 1, 3);
    *role.add_item() = weapon;
    ASSERT_NO_FATAL_FAILURE(DeliverAndSetRole(delivery, role));
    root = MakePlayerRoot();
    ChangeScene(100, 9001);
    ASSERT_EQ(ModeName(), "Lobby");
    // Comp() is tested first because the character may not exist yet during the first pumped
    // frames.
    ASSERT_TRUE(PumpUntil([&] { return Comp() && Comp()->bStarted; }));
  }

  // The character is looked up by name on each call rather than kept, so Self() and Comp() turn
  // null once it is released. Model() has no such check and needs a living character.
  engine::GameObject* Self() const { return eng->Find("PlayerSelf"); }
  PlayerMain* Comp() const { return Self() ? Self()->GetComponent<PlayerMain>() : nullptr; }
  engine::GameObject* Model() const { return Comp()->mModel->goModel.Get(); }

  // Puts on a wing the way the server does it, through a counter message whose number is the
  // item's idx. The synchronisation and the extra frame come before the return, so a test can read
  // mWing straight away.
  void WearWing(int idx) {
    Msg::SetCounter::Res res;
    res.mutable_counter()->set_role(kHero);
    res.mutable_counter()->set_type(Def::COUNTER_ITEM_WING);
    res.mutable_counter()->set_num(idx);
    Send("Msg.SetCounter.Res", res);
    Sync();
    Frames(1);
  }

  // The after-images under the player root of a life time (0: any).
  std::vector<PlayerGhost*> Ghosts(float life = 0) const {
    // Objects already marked as destroyed may still be listed among the children, so they are
    // skipped. The life time doubles as a label: 0.2 for the stand act's copies, 1 for the
    // default, 7 for those a test makes itself. The comparison is exact, so a test must ask with
    // the same float value it set.
    std::vector<PlayerGhost*> out;
    for (engine::Transform* ch : root->transform()->Children())
      if (auto* g = ch->gameObject()->GetComponent<PlayerGhost>(); g && !ch->gameObject()->IsDestroyed())
        if (life == 0 || g->mStartParam.fLifeTime == life) out.push_back(g);
    return out;
  }

  int LoggedCount(const std::string& part) const {
    int n = 0;
    // Adds one per matching line, however often the part occurs in it. The console keeps earlier
    // lines, so a test that logs repeatedly has to compare with a count taken before.
    for (const auto& l : h.console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }

  // Null until EnterTown has run; Ghosts() walks its children and cannot be called earlier.
  engine::GameObject* root = nullptr;
  std::vector<TextAssetPtr> mTexts;
};

TEST_F(AttachmentSessionTest, TheWingTextKeepsEveryGoodElementTheFirstOfAnIdAndDropsOnlyBadElements) {
  PlayerWingConfMgr& m = PlayerWingConfMgr::Instance();
  std::set<int> ids;
  for (const auto& [id, conf] : m.mapConf) ids.insert(id);
  // Wing 2 sits inside a <Group> element and is found all the same, so the reader does not need
  // configurations to be direct children of the list.
  EXPECT_EQ(ids, (std::set<int>{1, 2, 4})) << "wing z is dropped, the others stay";
  std::shared_ptr<const PlayerWingConf> one = m.GetPro(1);
  ASSERT_NE(one, nullptr);
  // The first wing 1 has states 0 and 3, while the second has a single state playing "second". Two
  // states, the first playing "idle", prove that the later one neither replaced nor extended it.
  ASSERT_EQ(one->arStates.size(), 2u) << "the first wing 1 is kept";
  EXPECT_EQ(one->arStates[0].sAnm, "idle");
  const PlayerWingStateConf& flap = one->arStates[1];
  EXPECT_EQ(flap.id, 3);
  ASSERT_EQ(flap.arAction_Enter.size(), 1u) << "only the action with a bad content id is dropped";
  EXPECT_EQ(flap.arAction_Enter[0].nContentID, 7);
  EXPECT_EQ(flap.arAction_Enter[0].sContent, "Eff/A");
  ASSERT_EQ(flap.arAction_Exit.size(), 1u);
  // A missing content id and an unreadable one are treated differently: the "stop" action has none
  // and is kept with 0, while the action with "x" is dropped.
  EXPECT_EQ(flap.arAction_Exit[0].nContentID, 0) << "missing: the default";
  ASSERT_EQ(flap.arTimeAction.size(), 1u);
  EXPECT_FLOAT_EQ(flap.arTimeAction[0].fTime, 0.5f);
  EXPECT_EQ(flap.arTimeAction[0].arAction.at(0).sType, "snd");
  ASSERT_EQ(m.GetPro(2)->arStates.size(), 1u) << "the state with a bad id is dropped";
  EXPECT_TRUE(m.GetPro(4)->arStates.empty());
  // 3 occurs in the text as a state id but not as a wing id. An unknown wing gives null, whereas
  // wing 4, known but without states, gives an empty configuration.
  EXPECT_EQ(m.GetPro(3), nullptr);
  EXPECT_EQ(LoggedCount("wing 1 is configured twice"), 1);
  // The three are the action with content id "x", the state "y" and the wing "z". The repeated
  // wing 1 is logged with its own message and is not among them.
  EXPECT_EQ(LoggedCount("Wing: <"), 3) << "one warning per dropped element";
}

TEST_F(AttachmentSessionTest, AWingTextThatIsNotXmlIsShownOnTheHudAndLeavesNoConfiguration) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {{"unclosed", R"(<WingList><WingConfig id="1"><State id="0" anm="idle"/>)"},
                        {"no element", "just words"},
                        {"bad attribute", R"(<WingList><WingConfig id=1/></WingList>)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShipWingText(c.text);
    // Counted after the text is shipped but before the reader is first used, so the one new line
    // must come from the reading itself. The prefix is the language text 863 that SetUp defines.
    const int before = LoggedCount("notice: T863 ");
    EXPECT_EQ(PlayerWingConfMgr::Instance().GetPro(1), nullptr);
    EXPECT_EQ(LoggedCount("notice: T863 "), before + 1);
  }
  ShipWingText("");
  EXPECT_TRUE(PlayerWingConfMgr::Instance().mapConf.empty());
}

TEST_F(AttachmentSessionTest, TheWornWingHangsOnItsTagPointAndPlaysTheClipOfTheActsWingState) {
  EnterTown();
  struct Case {
    int item;
    std::vector<std::string> plays;  // in order; empty: never plays
  };
  // The clips are awaited one after the other. Seeing "flap" first matters for wing A: the "idle"
  // that follows then shows the return from state 3 to state 0, not the clip it started with.
  const Case cases[] = {
      {kWingA, {"flap", "idle"}},    // 0 → 3 → 0
      {kWingB, {"glide"}},           // no state 3 or 0: the first state
      {kWingC, {}},                  // no configuration: shown, never animated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    WearWing(c.item);
    // Fetched again in each round, since wearing another wing replaces the component.
    PlayerWing* wing = Comp()->mWing.Get();
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->transform()->parent()->gameObject()->name(), "Back");
    EXPECT_EQ(wing->trBind.Get(), wing->transform()->parent()->gameObject());
    for (const std::string& clip : c.plays)
      EXPECT_TRUE(PumpUntil([&] { return wing->anmMain->lastPlayed() == clip; })) << clip;
    if (c.plays.empty()) {
      EXPECT_EQ(wing->mConf, nullptr);
      // Sixty frames of 0.02 s make 1.2 s, time enough for a clip to show up if the wing were
      // animated after all.
      Frames(60);
      EXPECT_EQ(wing->anmMain->lastPlayed(), "");
    }
  }
}

// Covers the three outcomes of binding: the blade finds its first bone, the charm falls back to
// its second, and the tassel finds neither and stays under the weapon. Then the weapon is
// replaced, to show that parts moved away from it are cleaned up as well.
TEST_F(AttachmentSessionTest, WeaponPartsHangOnTheirBonesAndGoWithTheWeaponFromWhereverTheyHang) {
  EnterTown();
  PlayerWeapon* wp = Comp()->mWeapon.Get();
  ASSERT_NE(wp, nullptr);
  EXPECT_EQ(wp->mOwner.Get(), Comp());
  EXPECT_EQ(wp->transform()->parent(), Self()->transform());
  // Of the three parts only the blade carries a Renderer.
  EXPECT_EQ(wp->arRenderer.size(), 1u);
  struct Case {
    const char* part;
    const char* parent;
  };
  std::vector<engine::Handle<engine::GameObject>> parts;
  for (const Case& c : {Case{"blade", "Bip01 R Hand"}, Case{"charm", "Back"}, Case{"tassel", "wp101001"}}) {
    SCOPED_TRACE(c.part);
    engine::GameObject* part = nullptr;
    for (auto& h : wp->arRebind)
      if (h && h->gameObject()->name() == c.part) part = h->gameObject();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->transform()->parent()->gameObject()->name(), c.parent);
    EXPECT_EQ(part->transform()->localPosition(), engine::Vector3());
    // Kept as handles because these turn empty when the object is destroyed, where a raw pointer
    // would dangle. The blade and the charm hang on the model's bones by now, so removing the
    // weapon's own object would not take them along.
    parts.emplace_back(part);
  }
  // A stronger weapon rebuilds it: every part of the old one goes, bound or not.
  Msg::OperItems::Res res;
  *res.add_item() = ItemRecord(900, kWeapon, 1, 5);
  Send("Msg.OperItems.Res", res);
  Sync();
  ASSERT_NE(Comp()->mWeapon.Get(), nullptr);
  // wp may point at a destroyed component here; it is compared as an address and not followed.
  EXPECT_NE(Comp()->mWeapon.Get(), wp);
  for (auto& p : parts) EXPECT_FALSE(p) << "destroyed with the old weapon";
}

// The arguments of ShakeBody are duration, strength and interval. The push shrinks with the time
// left: 0.2 over 1 s gives 0.2 * (1 - 0.1) = 0.18 at the first interval, then 0.16 and 0.14, with
// the sign changing each time and the first push going to negative z.
TEST_F(AttachmentSessionTest, AShakePushesTheModelToAlternateSidesShrinkingAndASecondOneWaits) {
  EnterTown();
  engine::Transform* model = Self()->transform()->Find("model");
  ASSERT_NE(model, nullptr);
  Comp()->ShakeBody(1, 0.2f, 0.1f);
  Comp()->ShakeBody(3, 5, 0.01f);  // ignored: a shake runs
  ASSERT_EQ(Self()->GetComponents<PlayerShake>().size(), 1u);
  std::vector<float> pushes;
  float last = 0;
  // Steps of 0.05 s meet each 0.1 s interval exactly.
  for (int i = 0; i < 40 && Self()->GetComponent<PlayerShake>(); ++i) {
    Frames(1, 0.05f);
    const float z = model->localPosition().z;
    // A push is held for two frames of 0.05 s, so a value is recorded only when it differs from
    // the previous frame's. Zero is the rest position and not a push.
    if (z != last && z != 0) pushes.push_back(z);
    last = z;
  }
  // Fatal, because the next lines index the first three entries.
  ASSERT_GE(pushes.size(), 3u);
  EXPECT_NEAR(pushes[0], -0.18f, 0.01f);
  EXPECT_NEAR(pushes[1], 0.16f, 0.01f);
  EXPECT_NEAR(pushes[2], -0.14f, 0.01f);
  for (size_t i = 1; i < pushes.size(); ++i) {
    EXPECT_LT(pushes[i] * pushes[i - 1], 0) << "sides alternate";
    EXPECT_LT(std::abs(pushes[i]), std::abs(pushes[i - 1])) << "and shrink";
  }
  EXPECT_EQ(Self()->GetComponent<PlayerShake>(), nullptr) << "gone after its second";
  EXPECT_EQ(model->localPosition(), engine::Vector3()) << "back at rest";
  // It ends on the frame that reaches its duration, not the one after.
  Comp()->ShakeBody(0.25f, 0.2f, 0.1f);
  // 0.125 and 0.25 are exact in binary, so two steps add up to the duration with no rounding error
  // and the test really hits the boundary.
  Frames(1, 0.125f);
  EXPECT_NE(Self()->GetComponent<PlayerShake>(), nullptr) << "half way";
  Frames(1, 0.125f);
  EXPECT_EQ(Self()->GetComponent<PlayerShake>(), nullptr) << "at exactly its duration";
}

TEST_F(AttachmentSessionTest, TheShadowTakesTheGroundHeightUnderIt) {
  EnterTown();
  // The two points differ in height and in z, which gives sloping ground. TearDown flattens it
  // again.
  GroundSlopeCalc::Instance().Init({0, 0, -5}, {0, 1, 5});
  Frames(2);
  engine::Transform* shadow = Self()->transform()->Find("shadow");
  const engine::Vector3 p = shadow->position();
  EXPECT_NEAR(p.y, GroundSlopeCalc::Instance().CalcGroundHeight(p.x, p.z), 1e-5);
  // Without this the height check could pass on flat ground, where both sides would be 0 even if
  // the shadow were never moved.
  EXPECT_NE(p.y, 0);
}

TEST_F(AttachmentSessionTest, AnAfterImageFadesFromWhiteToTransparentOverASecondWithoutItsEffects) {
  EnterTown();
  // A recognisable texture on the original lets the textured style show that it carries the
  // texture over to the copy.
  Model()->transform()->Find("body")->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial()->SetTexture("_MainTex",
                                                                                                                 "hero");
  struct Case {
    int style;
    const char* shader;
  };
  for (const Case& c : {Case{PlayerGhostStartParam::S_ALPHA_COLOR, PlayerGhost::kShaderColor},
                        Case{PlayerGhostStartParam::S_ALPHA_COLOR_TEX, PlayerGhost::kShaderColorTex}}) {
    SCOPED_TRACE(c.style);
    Comp()->mGhostMgr->Play(c.style);
    std::vector<PlayerGhost*> made = Ghosts(1);
    ASSERT_EQ(made.size(), 1u);
    engine::Handle<PlayerGhost> g = made[0];
    EXPECT_EQ(g->gameObject()->name(), "(Ghost)PlayerSelf");
    EXPECT_EQ(g->transform()->Find("glow"), nullptr) << "the effect part is stripped";
    auto* body = g->transform()->Find("body")->gameObject()->GetComponent<engine::Renderer>();
    // The original body has two materials, "Body" and "Outline"; the copy replaces them with a
    // single tint.
    ASSERT_EQ(body->sharedMaterials().size(), 1u);
    auto mat = body->sharedMaterial();
    EXPECT_EQ(mat->shader->name, c.shader);
    if (c.style == PlayerGhostStartParam::S_ALPHA_COLOR_TEX) {
      EXPECT_EQ(mat->GetTexture("_MainTex"), "hero");
    }
    EXPECT_EQ(mat->GetColor("_color"), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Model()->transform()->Find("body")->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial()->shader->name,
              "Body")
        << "the character keeps its own materials";
    // Frames last 0.02 s, so 25 of them are half of the one second life and alpha is about 0.5.
    // The tolerance of 0.03 leaves room for one frame more or less. Another 23 reach 0.96 s, and
    // the last 4 reach 1.04 s, past the end.
    Frames(25);
    EXPECT_NEAR(mat->GetColor("_color").a, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(mat->GetColor("_color").r, 1);
    Frames(23);
    ASSERT_TRUE(g) << "still there at 0.96 s";
    Frames(4);
    EXPECT_FALSE(g) << "gone once its second has passed";
  }
  // Exactly at the end of its life a copy still shows; it goes on the frame past it.
  PlayerGhostStartParam p;
  p.fLifeTime = 0.25f;
  engine::Handle<PlayerGhost> g(Comp()->mGhostMgr->PlayCustom(p));
  ASSERT_TRUE(g);
  // Two exact steps of 0.125 s bring the age to 0.25 s, equal to the life time, and the copy
  // remains. A body shake differs: it is gone on the frame that reaches its duration.
  Frames(2, 0.125f);
  ASSERT_TRUE(g) << "at exactly its life time";
  Frames(1, 0.125f);
  EXPECT_FALSE(g);
}

TEST_F(AttachmentSessionTest, HidingModesAndTheSettingDecideWhatAnAfterImageShows) {
  EnterTown();
  struct Case {
    int hide;
    bool bodyShown;  // the weapon's object name occurs nowhere in the copy
  };
  for (const Case& c : {Case{PlayerGhostStartParam::HP_NONE, true}, Case{PlayerGhostStartParam::HP_WEAPON, true},
                        Case{PlayerGhostStartParam::HP_BODY, false}}) {
    SCOPED_TRACE(c.hide);
    PlayerGhostStartParam p;
    p.eHide = c.hide;
    p.fLifeTime = 7;
    PlayerGhost* g = Comp()->mGhostMgr->PlayCustom(p);
    ASSERT_NE(g, nullptr);
    // Hiding the body switches its renderer off; the object itself is still found in the copy.
    EXPECT_EQ(g->transform()->Find("body")->gameObject()->GetComponent<engine::Renderer>()->enabled(), c.bodyShown);
    // Removed at once rather than left to fade, because the check further down expects no copy
    // with a life of 7 at all.
    eng->DestroyImmediate(g->gameObject());
  }
  // A part drawn exactly at the effects' queue is body, not effect: the copy keeps it.
  for (auto* r : Model()->GetComponentsInChildren<engine::Renderer>(true)) r->sharedMaterial()->SetRenderQueue(2800);
  {
    PlayerGhostStartParam kept;
    kept.fLifeTime = 7;
    PlayerGhost* g = Comp()->mGhostMgr->PlayCustom(kept);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->transform()->Find("body"), nullptr);
    eng->DestroyImmediate(g->gameObject());
  }
  // A model drawn only as effects (the blade on its hand too) leaves nothing to show.
  PlayerGhostStartParam p;
  p.fLifeTime = 7;
  // The queue is set on the materials themselves and covers the blade too, since it hangs on a
  // bone inside the model. A renderer left at 2800 would still count as body and give the copy
  // something to show.
  for (auto* r : Model()->GetComponentsInChildren<engine::Renderer>(true)) r->sharedMaterial()->SetRenderQueue(3000);
  Comp()->mGhostMgr->PlayCustom(p);
  Frames(1);
  EXPECT_TRUE(Ghosts(7).empty());
  ClientSettings::nEnablePlayerGhost = 0;
  EXPECT_EQ(Comp()->mGhostMgr->PlayCustom(PlayerGhostStartParam{}), nullptr);
  // The wait of 1.2 s outlasts any 0.2 s copy the stand act left before the setting was switched
  // off, so the check without a life time must find none.
  Frames(60);
  EXPECT_TRUE(Ghosts().empty()) << "neither from acts";
}

TEST_F(AttachmentSessionTest, AnActsAfterImageHoldsThePoseOfItsClipAtTheFrameAndStaysStill) {
  EnterTown();
  ASSERT_TRUE(PumpUntil([&] { return !Ghosts(0.2f).empty(); }));
  PlayerGhost* g = Ghosts(0.2f)[0];
  auto* anm = g->GetComponent<engine::Animation>();
  ASSERT_NE(anm, nullptr);
  ASSERT_EQ(anm->sampledPose().size(), 1u);
  EXPECT_EQ(anm->sampledPose()[0].name, "cast");
  EXPECT_FLOAT_EQ(anm->sampledPose()[0].time, 0.5f) << "frame 25 at 50 a second";
  // Three frames are 0.06 s, well inside the copy's life of 0.2 s, so g can still be used here.
  Frames(3);
  EXPECT_FLOAT_EQ(anm->GetState("cast")->time, 0.5f) << "the copy never animates";
  EXPECT_EQ(g->m_iNumMaterial, 1) << "one shared tint";
  // A clip the model lacks leaves the copy in the pose it was copied in.
  PlayerGhostStartParam lacking;
  lacking.sAnm = "fly";
  lacking.fLifeTime = 7;
  PlayerGhost* kept = Comp()->mGhostMgr->PlayCustom(lacking);
  ASSERT_NE(kept, nullptr);
  auto* still = kept->GetComponent<engine::Animation>();
  EXPECT_EQ(still->GetState("fly"), nullptr);
  EXPECT_TRUE(still->sampledPose().empty());
  // Equal counts show that asking for the missing "fly" added no clip to the copy.
  EXPECT_EQ(still->GetClipCount(), Model()->GetComponent<engine::Animation>()->GetClipCount());
}

// Makes a copy that follows the character with a life of 7 s, then releases the character while it
// is still showing. The copy must not depend on its source any more: it stays at the last place
// and goes on fading.
TEST_F(AttachmentSessionTest, ARemovedCharacterLeavesAnAfterImageAndAFollowingOneStaysWhereItWasLastPut) {
  EnterTown();
  PlayerGhostStartParam follow;
  follow.bFollowMove = true;
  follow.vOffset = engine::Vector3(0, 0, 1);
  follow.fLifeTime = 7;
  engine::Handle<PlayerGhost> g = Comp()->mGhostMgr->PlayCustom(follow);
  ASSERT_TRUE(g);
  Comp()->SetPos(5, 0, 2);
  Frames(1);
  // Worked out while the character exists, since after the release Comp() is null and the expected
  // place could no longer be computed.
  const engine::Vector3 last = Comp()->TransformPoint(follow.vOffset);
  EXPECT_EQ(g->transform()->position(), last) << "it follows while the character is there";
  me()->Release();
  Frames(1);
  ASSERT_EQ(Self(), nullptr);
  // The release copy is told apart by its default life of 1 s; the following one has 7.
  std::vector<PlayerGhost*> left = Ghosts(1);
  ASSERT_EQ(left.size(), 1u) << "the release leaves one";
  EXPECT_EQ(left[0]->mStartParam.eStyle, PlayerGhostStartParam::S_ALPHA_COLOR_TEX);
  Frames(10);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->transform()->position(), last);
  // Twelve frames have passed since it was made, 0.24 s out of 7, so alpha has dropped to about
  // 0.97.
  EXPECT_LT(g->m_aMaterial.at(0)->GetColor("_color").a, 1) << "and still fades";
}

// Damaged "Wing" texts never break the reader: each configuration it keeps has a unique id
// and only states read from the text.
TEST(WingTextRobustnessTest, MutatedTextsAreReadOrRefusedWithoutHarm) {
  // The fixed seed repeats the same 600 texts on every run, and a text that throws is printed.
  // Each round damages the original text afresh, so damage does not pile up.
  std::mt19937 rng(5301);
  for (int i = 0; i < 600; ++i) {
    const std::string text = testsupport::Mutate(kWingText, rng);
    std::map<int32_t, std::shared_ptr<const PlayerWingConf>> out;
    std::string err;
    bool ok = false;
    ASSERT_NO_THROW(ok = PlayerWingConfMgr::ParseText(text, out, err)) << text;
    if (!ok) {
      EXPECT_FALSE(err.empty());
      continue;
    }
    // The undamaged text has five WingConfig elements, counting the repeated 1 and the bad "z",
    // and none of them has more than two states. Damage may make a bad id readable, which is why
    // five is allowed here and not three.
    EXPECT_LE(out.size(), 5u);
    for (const auto& [id, conf] : out) {
      ASSERT_NE(conf, nullptr);
      EXPECT_EQ(conf->id, id);
      EXPECT_LE(conf->arStates.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace clienttest
