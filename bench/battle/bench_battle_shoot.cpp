// One logic frame of a fight's projectiles, boxes and fields: M projectiles flying keyed
// curves with open attack boxes, tested against the receiving boxes of N characters and K
// scene objects (all pairs, through the collision manager), beside a plain loop doing the same
// curve steps and box tests; and reading "ShootConf" and "SceneObjConf" beside parsing the
// same documents alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battle/ForceField.h"
#include "battle/SceneObjConf.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "core/Spline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"
#include "../support/FrameBudget.h"

namespace {

// Fifty projectiles against 30 + 10 receivers make 2,000 pairs a frame. Stage and FrameAnchor both
// size their work from these counts, so changing one here keeps the two sides equal.
constexpr int kChars = 30, kShots = 50, kObjs = 10;

// Writes kinds with the ids 1 to kinds, each with one state that uses every kind of entry the
// loader is to read here. The four Motion points are repeated by hand as the keys in FrameAnchor;
// change both together or the two sides fly different curves.
std::string ShootText(int kinds) {
  std::string s = "<ShootConf>";
  for (int i = 1; i <= kinds; ++i)
    s += "<Shoot id=\"" + std::to_string(i) +
         "\"><State id=\"0\" effect=\"e\"><Motion><pt pos=\"0,0,0\" f=\"0\"/><pt pos=\"0,0,5\" f=\"50\"/>"
         "<pt pos=\"0,1,10\" f=\"100\"/><pt pos=\"0,0,15\" f=\"150\"/></Motion>"
         "<HitLag DurationFrame=\"3\" TimeScale=\"0.2\"/>"
         "<AttackBox TimeRange=\"0,1000\" CanHit=\"2\"><Box HitPro=\"1\" Min=\"-0.5,-0.5,-0.5\" Max=\"0.5,0.5,0.5\"/></AttackBox>"
         "<TimeTrigger frame=\"20\"><Effect file=\"x\"/><Audio file=\"a\"/></TimeTrigger>"
         "<HitPlayer count=\"3\"><Action type=\"destroy\"/></HitPlayer>"
         "<ForceField frame=\"30\" duration=\"1\"><Area extends=\"1,1\"/><Force x=\"1\"/></ForceField></State></Shoot>";
  return s + "</ShootConf>";
}

// The two states split the HP range at 0.5, and the actions are spread over OnEnter, OnTime and
// OnExit so that a load goes through each of these lists.
std::string SceneObjText(int kinds) {
  std::string s = "<SceneObjConf>";
  for (int i = 1; i <= kinds; ++i)
    s += "<SceneObj id=\"" + std::to_string(i) +
         "\" tag=\"t\"><HitConf Team=\"2\" CanBeHit=\"1\"/><State id=\"0\" HPRange=\"0.5,1\"><Anim name=\"a\"/>"
         "<OnEnter><Action type=\"activate\" content=\"c\"/></OnEnter><OnTime time=\"1\"><Action type=\"shoot\" contentid=\"1\"/></OnTime>"
         "</State><State id=\"1\" HPRange=\"0,0.5\"><OnExit><Action type=\"audio\" content=\"s\"/></OnExit></State></SceneObj>";
  return s + "</SceneObjConf>";
}

// Member order matters: eng is declared before mgr, so the projectile manager is destroyed while
// the engine still exists.
struct Stage {
  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
  std::unique_ptr<ShootMgr> mgr;
  Stage() {
    RegisterShootComponents(*eng);
    std::string err;
    // The prefab's root refers to its attack box by the child's name, so "Box" must read the same
    // in the ref and in the children list.
    auto t = engine::Template::FromJson(R"({"name": "Shoot", "components": [
        {"type": "ShootObj"}, {"type": "ShootAttackBoxMgr", "fields": {"mAttBox": {"ref": "Box"}}}],
        "children": [{"name": "Box", "components": [{"type": "ShootAttackBox"}]}]})", &err);
    eng->resources().RegisterTemplate("Prefab/Battle/Shoot", t);
    // One kind is enough for the frame test; its id is 1, which GetPro(1) asks for below.
    ShootConfMgr::Instance()._InitData(ShootText(1));
    const int player = eng->physics().NameToLayer("Player"), obj = eng->physics().NameToLayer("SceneObj");
    // Receivers stand on a grid ten wide with one unit between them: the 30 characters fill the
    // rows z = 0 to 2 and the 10 scene objects the row z = 3. FrameAnchor repeats this layout.
    for (int i = 0; i < kChars + kObjs; ++i) {
      engine::GameObject* go = eng->CreateGameObject("r" + std::to_string(i));
      // Indices below kChars go on the Player layer and the rest on SceneObj, so receiver 29 is
      // the last character and receiver 30 the first object.
      go->SetLayer(i < kChars ? player : obj);
      go->transform()->SetPosition({float(i % 10), 0, float(i / 10)});
      auto* p = go->AddComponent<CPassiver>();
      p->DoInit(false);
      p->SetEnabled(true);
    }
    mgr = std::make_unique<ShootMgr>(nullptr);
    ShootCreateParam p;
    p.mPro = ShootConfMgr::Instance().GetPro(1);
    for (int i = 0; i < kShots; ++i) {
      // The projectiles share the receivers' columns but start 16 to 20 units in front of the
      // first row. Shot 49, for example, starts at x = 9, z = -16. The division is done on
      // integers, which gives whole rows.
      p.vInitPos = {float(i % 10), 0.5f, float(i / 10) - 20};
      p.vDir = {0, 0, 1};
      mgr->CreateShoot(p);
    }
    eng->Step(0.02f);  // started: the boxes are known
  }
  // This body runs before any member is destroyed, so the projectiles are cleared and the
  // collision manager is gone while the engine and its objects are still alive. The manager is a
  // process-wide instance, and dropping it keeps one stage's boxes out of the next.
  ~Stage() {
    mgr->Clear();
    CColliderManager::DestroyInstance();
  }
};

void FrameSubject(benchmark::State& state) {
  // The library may call this function several times with growing iteration counts. Each call
  // builds a new stage outside the timed loop, so the flights start over from their first key.
  Stage st;
  for (auto _ : state) {
    st.mgr->OnUpdate(0.0001f);  // a tiny step: the projectiles stay in flight for every iteration
    // Runs after the projectiles have moved, so the pairs are tested at this frame's positions.
    CColliderManager::Instance().Update();
  }
  // With fewer projectiles a frame would cost less and flatter the result, so the entry fails
  // instead.
  if (st.mgr->lstShoot.size() != size_t(kShots)) state.SkipWithError("projectiles ended");
  // Counts 50 * 40 = 2,000 items per iteration, the same as the anchor, so both rates read as
  // pairs per second.
  state.SetItemsProcessed(state.iterations() * kShots * (kChars + kObjs));
}
BENCHMARK(FrameSubject)->Name("target/shoot_logic_frame/subject")->Unit(benchmark::kMicrosecond);

void FrameAnchor(benchmark::State& state) {
  // Each key is x, y, z and its frame number, the same four points as the Motion in ShootText.
  const std::vector<SplineKeyPoint> keys = {{0, 0, 0, 0}, {0, 0, 5, 50}, {0, 1, 10, 100}, {0, 0, 15, 150}};
  std::vector<engine::Vector3> shots(kShots), boxes(kChars + kObjs);
  for (int i = 0; i < kShots; ++i) shots[size_t(i)] = {float(i % 10), 0.5f, float(i / 10) - 20};
  for (int i = 0; i < kChars + kObjs; ++i) boxes[size_t(i)] = {float(i % 10), 0, float(i / 10)};
  float frame = 0;
  int touches = 0;
  for (auto _ : state) {
    const float last = frame;
    // Turns the subject's step of 0.0001 seconds into key frames at 50 a second: 0.005 a pass, so
    // 1,000 passes reach about frame 5.
    frame += 0.0001f * 50;
    for (engine::Vector3& s : shots) {
      // Adds only the curve's change since the last frame, so each shot keeps its own starting
      // offset although all share one curve.
      s += Spline::GetSplinePoint(keys, frame) - Spline::GetSplinePoint(keys, last);
      // Two boxes touch when their centres lie within one unit on all three axes, which fits half
      // sizes that add up to 1. Every pair is visited, with no sorting or early way out.
      for (const engine::Vector3& b : boxes)
        touches += std::abs(s.x - b.x) <= 1 && std::abs(s.y - b.y) <= 1 && std::abs(s.z - b.z) <= 1;
    }
    // Makes the count observable; otherwise the compiler could remove the whole loop.
    benchmark::DoNotOptimize(touches);
  }
  state.SetItemsProcessed(state.iterations() * kShots * (kChars + kObjs));
}
BENCHMARK(FrameAnchor)->Name("target/shoot_logic_frame/anchor")->Unit(benchmark::kMicrosecond);

void LoadSubject(benchmark::State& state) {
  // Both texts are built before the loop, so only reading them is timed.
  const std::string shoots = ShootText(200), objs = SceneObjText(100);
  for (auto _ : state) {
    ShootConfMgr::Instance()._InitData(shoots);
    SceneObjConfMgr::Instance()._InitData(objs);
  }
  // Every pass loads the same ids 1 to 200 into the same store, so the map must hold exactly 200
  // however often the loop ran.
  if (ShootConfMgr::Instance().mapConf.size() != 200u) state.SkipWithError("kinds missing");
}
BENCHMARK(LoadSubject)->Name("target/shoot_conf_load/subject")->Unit(benchmark::kMillisecond);

void LoadAnchor(benchmark::State& state) {
  const std::string shoots = ShootText(200), objs = SceneObjText(100);
  for (auto _ : state) {
    // New documents in each pass put building and freeing the trees inside the timing. load_buffer
    // parses a copy of its own, so the texts can be read again.
    pugi::xml_document a, b;
    a.load_buffer(shoots.data(), shoots.size());
    b.load_buffer(objs.data(), objs.size());
    benchmark::DoNotOptimize(a.first_child());
    benchmark::DoNotOptimize(b.first_child());
  }
}
BENCHMARK(LoadAnchor)->Name("target/shoot_conf_load/anchor")->Unit(benchmark::kMillisecond);
// The same load is registered a second time, here to be held against a frame's time budget instead
// of the bare parse.
BENCHMARK(LoadSubject)->Name("target/shoot_conf_frame/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/shoot_conf_frame/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
