// The render and animation helpers carried by templates: render queues, deletion and
// reveal timers, texture scrolling and sheets, texture assignment and position loops.
#include "FxTestSupport.h"
#include "fx/HitPostComponents.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "fx/behave/EfParticleBehaviours.h"
#include "fx/helper/AnimationEventReroute.h"
#include "fx/helper/CShaderParse.h"
#include "fx/helper/MotionHelpers.h"
#include "fx/helper/RenderQueueHelpers.h"
#include "fx/helper/TextureHelpers.h"
#include "fx/helper/TimedHelpers.h"
#include "fx/helper/UIParticleGatherEffect.h"
#include "support/Mutate.h"

#include <random>

namespace {

using engine::Vector2;
using engine::Vector3;

// Builds small objects from JSON templates that carry the helper under test, steps frames where
// the helper needs them, and reads the result from materials, transforms and active flags. Tests
// on this fixture have an engine, while the ShaderParse tests work on plain text without one.
// Where a helper acts at start, its surroundings are changed between Make and the first Frames
// call. The last test covers the mini-scene root, whose current instance is shared state that
// follows creation and destruction.
class Helpers : public FxTest {};

TEST_F(Helpers, RenderQueueSettingsByBaseAndDelta) {
  // Base 1 counts from 3000 and base 0 from 2000, so the rows give 3000 + 5 = 3005 and 2000 - 10 =
  // 1990. With no base given, 3000 + 6 = 3006 shows that the default is base 1. A queue of -1
  // stands for the untouched 2000.
  const struct {
    const char* fields;
    int queue;
  } cases[] = {
      {R"("mBase": 1, "nDelta": 5)", 3005},
      {R"("mBase": 0, "nDelta": -10)", 1990},
      {R"("nDelta": 6)", 3006},
      {R"("mBase": 7, "nDelta": 6)", -1},  // an unknown base changes nothing: the shader's queue stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    engine::GameObject* go = Make(std::string(R"({"name": "R", "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/Q"]}},
        {"type": "RenderQueueSetting", "fields": {)") + c.fields + "}}]}");
    // No frame is stepped first: the queue is already set when Make returns.
    auto* r = go->GetComponent<engine::Renderer>();
    EXPECT_EQ(r->material()->renderQueue(), c.queue < 0 ? 2000 : c.queue);
    EXPECT_EQ(r->sharedMaterials()[0]->renderQueue(), c.queue < 0 ? 2000 : c.queue);  // its own instances
  }
}

TEST_F(Helpers, ChildrenRenderQueuesAreAbsoluteOrRelativeToTheReferenceAndZeroWithoutOne) {
  // Type 0 assigns the value itself. Type 1 adds it to the reference's queue, 3000 + 1 = 3001, and
  // gives 0 without a reference, as does the unknown type 5. The hidden column stays at 2000 in
  // every row because the inactive child is passed over.
  const struct {
    const char* fields;
    int child, hidden;
  } cases[] = {
      {R"("mType": 0, "nValue": 3100)", 3100, 2000},
      {R"("mType": 1, "nValue": 1, "mRelativeRef": {"ref": "Ref"})", 3001, 2000},
      {R"("mType": 1, "nValue": 1)", 0, 2000},
      {R"("mType": 5, "nValue": 1)", 0, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    engine::GameObject* go = Make(std::string(R"({"name": "Root", "components": [
        {"type": "ChildrenRenderQueueAssign", "fields": {)") + c.fields + R"(}}],
      "children": [{"name": "Ref", "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/Ref"]}}]},
                   {"name": "Child", "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/C"]}}]},
                   {"name": "Off", "active": false, "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/O"]}}]}]})");
    // The reference keeps a transparent queue of its own before the assignment runs at start.
    go->transform()->Find("Ref")->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial()->SetRenderQueue(3000);
    Frames(1);
    auto queue = [&](const char* n) {
      return go->transform()->Find(n)->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial()->renderQueue();
    };
    EXPECT_EQ(queue("Child"), c.child);
    EXPECT_EQ(queue("Off"), c.hidden);
  }
}

TEST_F(Helpers, AutoDelRemovesItsObjectInTheFirstFrameAfterItsDelay) {
  // Held by handle, not by pointer, because the object is destroyed during the test and the handle
  // can still be asked.
  engine::Handle<engine::GameObject> go = Make(R"({"name": "D", "components": [{"type": "AutoDel"}]})");
  // 0.125 is exact in binary, so eight steps take the default delay of 1 s to exactly 0. Removal
  // needs a value below 0, which the ninth step brings.
  Frames(8, 0.125f);  // 1 s: not below 0 yet
  EXPECT_TRUE(go);
  Frames(1, 0.125f);
  EXPECT_FALSE(go);
}

TEST_F(Helpers, AutoOpenHidesItsTargetThenShowsItAfterItsDelay) {
  engine::GameObject* go = Make(R"({"name": "A", "components": [{"type": "AutoOpen", "fields": {"fDelay": 0.5, "goTarget": {"ref": "T"}}}],
      "children": [{"name": "T"}]})");
  engine::GameObject* t = go->transform()->Find("T")->gameObject();
  // The target starts active, so this frame shows that the helper itself hides it.
  Frames(1);
  EXPECT_FALSE(t->activeSelf());
  Frames(5);
  EXPECT_TRUE(t->activeSelf());
}

TEST_F(Helpers, TheSpriteSheetShowsCellsByGameTime) {
  // A scale of 0.25 by 0.5 means four columns and two rows. The offset counts columns from the
  // left, and the row at v = 0.5 comes first: 0.05 s shows column 1 and 0.1 s column 2 of that
  // row, 0.23 s column 2 of the lower row. At 1.0 s the sheet is back at its first cell.
  const struct {
    double time;
    Vector2 offset;
  } cases[] = {{1.0, {0, 0.5f}}, {0.1, {0.5f, 0.5f}}, {0.05, {0.25f, 0.5f}}, {0.23, {0.5f, 0}}, {0.0, {0, 0.5f}}};
  AnimationSpriteSheet sheet;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    auto cell = sheet.CellAt(c.time);
    ASSERT_TRUE(cell);
    EXPECT_NEAR(cell->offset.x, c.offset.x, 1e-6);
    EXPECT_NEAR(cell->offset.y, c.offset.y, 1e-6);
    EXPECT_EQ(cell->scale, Vector2(0.25f, 0.5f));
  }
  // Without columns there is no cell to compute, so the lookup gives an empty result.
  sheet.uvX = 0;
  EXPECT_FALSE(sheet.CellAt(1.0));
  engine::GameObject* go = Make(R"({"name": "S", "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/S"]}},
      {"type": "AnimationSpriteSheet"}]})");
  Frames(1);
  // The same cell as at 0.1 s in the table above, now written to the material.
  EXPECT_EQ(go->GetComponent<engine::Renderer>()->material()->GetTextureOffset("_MainTex"), Vector2(0.5f, 0.5f));
}

TEST_F(Helpers, TexturesScrollByTheirSpeedAndWrap) {
  // The two scrollers work on different materials and properties: UVScroll on _Mask of material 1,
  // AnimationScrollTexture on _MainTex of material 0.
  engine::GameObject* go = Make(R"({"name": "U", "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/A", "Fx/B"]}},
      {"type": "UVScroll", "fields": {"nMtrlIndex": 1, "sTexture": "_Mask", "vUVSpeed": [0.5, 0]}},
      {"type": "AnimationScrollTexture", "fields": {"Speed": 0.25}}]})");
  // 24 steps of 0.125 s make 3 s. UVScroll moves 0.5 * 3 = 1.5 and wraps to 0.5; the other moves
  // 0.25 * 3 = 0.75, downwards in v, hence -0.75.
  Frames(24, 0.125f);
  auto* r = go->GetComponent<engine::Renderer>();
  const Vector2 uv = r->materials()[1]->GetTextureOffset("_Mask");
  EXPECT_NEAR(uv.x, 0.5f, 1e-5);
  EXPECT_EQ(uv.y, 0.0f);
  // The first material's _Mask must stay where it was, which shows the index is respected.
  EXPECT_EQ(r->materials()[0]->GetTextureOffset("_Mask"), Vector2());
  EXPECT_NEAR(r->materials()[0]->GetTextureOffset("_MainTex").y, -0.75f, 1e-5);
  // An index past the materials does nothing.
  go->GetComponent<UVScroll>()->nMtrlIndex = 2;
  Frames(1);
}

TEST_F(Helpers, TextureEntriesFillTheirLayerOnceAndLookupsStayInRange) {
  // A layer takes three different properties. Setting _MainTex twice uses one place and replaces
  // the texture, so _Mask and _Bump still fit and _Other is refused. Layer 3 is out of range.
  TextureAssign t;
  EXPECT_TRUE(t.SetTexInfo(0, "_MainTex", "a"));
  EXPECT_TRUE(t.SetTexInfo(0, "_MainTex", "b"));  // the same property again
  EXPECT_TRUE(t.SetTexInfo(0, "_Mask", "m"));
  EXPECT_TRUE(t.SetTexInfo(0, "_Bump", "n"));
  EXPECT_FALSE(t.SetTexInfo(0, "_Other", "o"));
  EXPECT_FALSE(t.SetTexInfo(3, "_MainTex", "a"));
  EXPECT_EQ(t.GetTexInfo(0, 0)->TexName, "b");
  EXPECT_EQ(t.GetTexInfoByName(0, "_Mask")->TexName, "m");
  // Lookups outside the range, or by a name that is not there, give null rather than a
  // neighbouring entry.
  EXPECT_EQ(t.GetTexInfo(0, 3), nullptr);
  EXPECT_EQ(t.GetTexInfo(-1, 0), nullptr);
  EXPECT_EQ(t.GetTexInfoByName(0, ""), nullptr);
  EXPECT_EQ(t.GetTexInfoByName(3, "_Mask"), nullptr);
  engine::GameObject* go = Make(R"({"name": "T", "components": [{"type": "Renderer", "fields": {"shaders": ["Fx/Old"]}},
      {"type": "TextureAssign", "fields": {"arShaderName": ["Fx/New"], "MatTex": [["_MainTex", "missing"]]}}]})");
  // Two frames leave time for the assignment and for the component's own removal.
  Frames(2);
  EXPECT_EQ(go->GetComponent<engine::Renderer>()->sharedMaterial()->shader->name, "Fx/New");
  EXPECT_EQ(go->GetComponent<engine::Renderer>()->sharedMaterial()->GetTexture("_MainTex"), "");
  EXPECT_FALSE(go->GetComponent<TextureAssign>());  // removes itself
}

TEST_F(Helpers, ALoopingObjectComesBackInsideItsBandAndAShadowFollowsOnTheGround) {
  // The lines at heights 4 and 1 make a band 3 units high.
  engine::GameObject* go = Make(R"({"name": "L", "children": [
      {"name": "Top", "transform": {"position": [0, 4, 0]}}, {"name": "Down", "transform": {"position": [0, 1, 0]}},
      {"name": "M", "transform": {"position": [0, 2, 0]},
       "components": [{"type": "LoopPosition", "fields": {"trTopLine": {"ref": "Top"}, "trDownLine": {"ref": "Down"}}}]},
      {"name": "Sh", "transform": {"position": [0, 0.1, 0]}, "components": [{"type": "CShadowBind", "fields": {"mBind": {"ref": "M"}}}]}]})");
  Frames(1);
  engine::Transform* m = go->transform()->Find("M");
  // Each pair is the height set and the height expected, whole bands apart: 4.5 - 3 = 1.5, 11 - 9
  // = 2, 0.5 + 3 = 3.5 and -7 + 9 = 2. A height of 3 is already inside and stays.
  const float heights[][2] = {{4.5f, 1.5f}, {11, 2}, {0.5f, 3.5f}, {-7, 2}, {3, 3}};
  for (const auto& h : heights) {
    m->SetPosition(Vector3(2, h[0], 5));
    Frames(1);
    EXPECT_NEAR(m->position().y, h[1], 1e-4) << h[0];
  }
  // The shadow takes x and z from the object and keeps its own height of 0.1.
  ExpectVec(go->transform()->Find("Sh")->position(), Vector3(2, 0.1f, 5));
}

// Records the messages it is sent.
class Listener : public engine::Component, public widgets::MessageReceiver {
 public:
  std::vector<std::string> heard;
  // Stored as name, colon, argument; an argument that is not a string leaves the part after the
  // colon blank.
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override {
    heard.push_back(std::string(name) + ":" + widgets::ArgOr<std::string>(arg, ""));
    return true;
  }
};

TEST_F(Helpers, AnimationEventsArePassedOnByNameAndReroutesThatMeetEndAtOnce) {
  engine::GameObject* target = eng->CreateGameObject("Target");
  auto* heard = target->AddComponent<Listener>();
  engine::GameObject* go = eng->CreateGameObject("Anim");
  auto* r = go->AddComponent<AnimationEventReroute>();
  // The reroute passes the argument on to goEvent under the name in sFunc, so OnAnmEvent with
  // "slash" arrives as OnHit with "slash".
  r->goEvent = target;
  r->sFunc = "OnHit";
  widgets::SendMessage(go, "OnAnmEvent", std::string("slash"));
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"OnHit:slash"}));
  // With no function name the event is dropped, so the listener's count stays at 1.
  r->sFunc.clear();
  widgets::SendMessage(go, "OnAnmEvent", std::string("quiet"));
  EXPECT_EQ(heard->heard.size(), 1u);
  // Two reroutes pointing at each other, and one at itself, pass each event on once.
  auto* back = target->AddComponent<AnimationEventReroute>();
  // Now each event sent to go comes back to go under the name the reroutes listen for. Without a
  // stop this would recurse until the stack ran out.
  back->goEvent = go;
  back->sFunc = "OnAnmEvent";
  r->sFunc = "OnAnmEvent";
  widgets::SendMessage(go, "OnAnmEvent", std::string("loop"));
  EXPECT_EQ(heard->heard.back(), "OnAnmEvent:loop");
  r->goEvent = go;
  // There is nothing to compare here; the test passes this point if the call returns.
  widgets::SendMessage(go, "OnAnmEvent", std::string("self"));
}

TEST_F(Helpers, TheGatherEffectStartsOneCachedSystemAndLetsTheShownOnesFly) {
  auto* g = eng->CreateGameObject("G")->AddComponent<UIParticleGatherEffect>();
  std::vector<engine::ParticleSystem*> ps;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* go = Make(R"({"name": "P", "components": [{"type": "ParticleSystem"},
        {"type": "EfParticleAttract"}]})");
    // Cached systems wait switched off, so a later active flag shows which one was started.
    go->SetActive(false);
    ps.push_back(go->GetComponent<engine::ParticleSystem>());
    g->lstPsCached.emplace_back(ps.back());
  }
  g->Init(3);  // without its list and grid: nothing changes
  EXPECT_EQ(g->lstPsCached.size(), 2u);
  // With two cached systems only 0 and 1 are valid; the others must leave both hidden.
  for (int bad : {-1, 2, 99}) g->EmitParticle(bad);
  EXPECT_FALSE(ps[0]->gameObject()->activeSelf());
  EXPECT_FALSE(ps[1]->gameObject()->activeSelf());
  // A leftover time, so the 0 below can only come from a restart.
  ps[1]->time = 2;
  g->EmitParticle(1);
  EXPECT_EQ(ps[1]->time, 0.0f);
  EXPECT_TRUE(ps[1]->gameObject()->activeSelf());
  EXPECT_TRUE(ps[1]->isPlaying());
  EXPECT_EQ(ps[1]->particleTime(), 0.0f);
  // The attraction is off when a system starts, so its particles stay until OpenAttract switches
  // it on.
  EXPECT_FALSE(ps[1]->GetComponent<EfParticleAttract>()->enabled());
  g->OpenAttract();
  EXPECT_TRUE(ps[1]->GetComponent<EfParticleAttract>()->enabled());
  EXPECT_FALSE(ps[0]->GetComponent<EfParticleAttract>()->enabled() && ps[0]->gameObject()->activeSelf());
}

// The text is full of traps: a shader name inside a comment, an attribute before a property, a
// comma inside a quoted label, a line put out by #, a repeated name, properties that are not 2D,
// and a second Properties block after the shader's end.
constexpr const char* kShader = R"SH(// a comment with Shader "Not/This"
Shader "Effect/Dissolve Add" {
  Properties {
    _MainTex ("Base (RGB)", 2D) = "white" {}
    [NoScaleOffset] _Mask ("Mask, alpha", 2D) = "black" {}
    _TintColor ("Tint", Color) = (1, 1, 1, 1)
    # _Hidden ("Hidden", 2D) = "white" {}
    _MainTex ("Again", 2D) = "white" {}
    _Cut ("Cut", Range(0, 1)) = 0.5
  }
  SubShader { Pass { } }
}
Properties { _SecondTex ("Second", 2D) = "gray" {} }
)SH";

TEST(ShaderParse, NameAndTwoDTexturePropertiesOncePerName) {
  CShaderParse::CInfo info = CShaderParse::ParseText(kShader, "dissolve.shader");
  EXPECT_EQ(info.ShaderName(), "Effect/Dissolve Add");
  EXPECT_EQ(info.ShaderFileName(), "dissolve.shader");
  // Five lines declare a 2D texture. The one behind # and the repeated _MainTex drop out, which
  // leaves three in the order they stand, the second block's included.
  EXPECT_EQ(info.lisTextureProperty, (std::vector<std::string>{"_MainTex", "_Mask", "_SecondTex"}));
  EXPECT_EQ(CShaderParse::s_asCommonTextureProperty.size(), 17u);
  // A file that cannot be read gives an empty result instead of an error.
  EXPECT_TRUE(CShaderParse::Parse("/nonexistent/x.shader").lisTextureProperty.empty());
}

TEST(ShaderParse, DamagedShaderTextGivesWhatCanBeReadAndNeverFails) {
  // A fixed seed, so a failing text turns up again on the next run.
  std::mt19937 rng(1228);
  for (int i = 0; i < 2000; ++i) {
    const std::string bad = testsupport::Mutate(kShader, rng);
    CShaderParse::CInfo info = CShaderParse::ParseText(bad);
    // The text holds four different 2D names, counting _Hidden, which can appear once damage
    // removes its #.
    EXPECT_LE(info.lisTextureProperty.size(), 4u);
    for (const std::string& p : info.lisTextureProperty) EXPECT_FALSE(p.empty());
    // The name is cut out of the text, so it cannot be longer than the text.
    EXPECT_LE(info.sShaderName.size(), bad.size());
  }
}

// A form's mini scene: the newest root is current; each scene replaces the last, a name
// without a template (or a template that is no mini scene) leaves none, and a destroyed root
// stops being current.
TEST_F(Helpers, AMiniSceneRootHoldsOneSceneFromItsTemplateAndTheNewestRootIsCurrent) {
  // The fixture's SetUp does not register this group, and the templates below need their types
  // known.
  RegisterHitAndPostComponents(eng->components());
  // Stored inactive and away from the origin on purpose, so the checks below show that
  // CreateMiniScene switches the scene on and moves it to the root's own place.
  eng->resources().RegisterTemplate("Prefab/GUI/MiniScene/Equip", Tpl(R"({"name": "Equip", "active": false,
      "transform": {"position": [3, 4, 5]}, "components": [{"type": "UI3DMiniScene", "fields": {"mCam": {"ref": "Cam"}}}],
      "children": [{"name": "Cam", "components": [{"type": "Camera"}]}]})"));
  eng->resources().RegisterTemplate("Prefab/GUI/MiniScene/Plain", Tpl(R"({"name": "Plain"})"));
  auto* root = Make(R"({"name": "Root", "components": [{"type": "UI3DMiniSceneRoot"}]})")->GetComponent<UI3DMiniSceneRoot>();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(UI3DMiniSceneRoot::GetCur(), root);

  UI3DMiniScene* first = root->CreateMiniScene("Equip");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), root->transform());
  EXPECT_EQ(first->transform()->localPosition(), engine::Vector3::Zero());
  ASSERT_NE(first->mCam.Get(), nullptr);
  // Taken before the second scene is made, so the replaced one can be checked after it is gone.
  engine::Handle<UI3DMiniScene> was(first);
  UI3DMiniScene* second = root->CreateMiniScene("Equip");
  ASSERT_NE(second, nullptr);
  // The replaced scene is gone after the next step, so the handle is checked only then.
  eng->Step(0.02f);
  EXPECT_FALSE(was) << "one scene at a time";
  // One name has no template at all; the other gives an object without a UI3DMiniScene.
  for (const char* none : {"Missing", "Plain"}) {
    SCOPED_TRACE(none);
    engine::Handle<UI3DMiniScene> last(root->mCurScene.Get());
    EXPECT_EQ(root->CreateMiniScene(none), nullptr);
    EXPECT_EQ(root->mCurScene.Get(), nullptr);
    eng->Step(0.02f);
    EXPECT_FALSE(last);
    // The instance made from Plain must not stay behind under the root either.
    EXPECT_TRUE(root->transform()->Children().empty());
    // Puts a scene back, so the next round again has one to lose.
    ASSERT_NE(root->CreateMiniScene("Equip"), nullptr);
  }

  auto* newer = Make(R"({"name": "Root2", "components": [{"type": "UI3DMiniSceneRoot"}]})")->GetComponent<UI3DMiniSceneRoot>();
  EXPECT_EQ(UI3DMiniSceneRoot::GetCur(), newer);
  // Destroyed at once, so the checks need no step in between.
  eng->DestroyImmediate(newer->gameObject());
  // The older root still exists but does not become current again.
  EXPECT_EQ(UI3DMiniSceneRoot::GetCur(), nullptr);
  eng->DestroyImmediate(root->gameObject());
  EXPECT_EQ(UI3DMiniSceneRoot::GetCur(), nullptr);
}

}  // namespace
