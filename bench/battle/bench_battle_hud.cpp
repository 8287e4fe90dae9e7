// The battle HUD per frame: 90 damage numbers on screen stepped (curves, projection from the
// scene camera under the UI camera, colour, snapping) beside the bare projection of 90
// points; the decrease strip's geometry rebuilt with 100 pieces beside 100 plain quads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/BattleScene.h"
#include "battle/UIDamageNum.h"
#include "battle/UIHPDecRectList.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "ui/UICloneUtils.h"
#include "ui/UIComponents.h"

namespace {

// Used both as the display's m_nMaxCount and as the number of entries added, so the limit and the
// load stay equal.
constexpr int kNumbers = 90;
constexpr int kPieces = 100;

struct HUDScene {
  std::unique_ptr<engine::Engine> eng;
  BattleNumDisplay* display = nullptr;
  widgets::Camera* ui = nullptr;

  HUDScene() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterUIComponents(*eng);
    RegisterBattleComponents(eng->components());
    // The scene camera that the world positions of the numbers are projected from; the camera
    // under "GUI" is the one they are projected to.
    engine::GameObject* cam = eng->CreateGameObject("Main Camera");
    cam->transform()->SetPosition({0, 5, -10});
    cam->AddComponent<engine::Camera>();
    engine::GameObject* gui = eng->CreateGameObject("GUI");
    gui->SetLayer(5);
    ui = gui->AddComponent<widgets::Camera>();
    std::string err;
    // The JSON is joined from two raw strings around the count. References are paths below the
    // root: "Number" is the child, and "Number/Num" the texture below it.
    auto t = engine::Template::FromJson(R"({"name": "D", "layer": 5, "components": [{"type": "BattleNumDisplay", "fields": {
        "m_resNumber": {"ref": "Number"}, "m_nMaxCount": )" + std::to_string(kNumbers) + R"(}}],
        "children": [{"name": "Number", "layer": 5, "components": [{"type": "GUINumberSpringEffector", "fields": {
          "m_num": {"ref": "Number/Num"}}}], "children": [{"name": "Num", "layer": 5, "components": [{"type": "UINumberTexture"}]}]}]})",
                                        &err);
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, t, gui->transform());
    display = go ? go->GetComponent<BattleNumDisplay>() : nullptr;
    // Instantiation can fail, which leaves display null; NumbersSubject tests for that before it
    // uses the scene.
    if (!display) return;
    // Values run from 100 to 189, so all have three digits, and the positions repeat over x = 0 to
    // 9.
    for (int i = 0; i < kNumbers; ++i) display->AddGUINumberSpring(float(100 + i), {float(i % 10), 1, 0}, 1);
  }
};

void NumbersSubject(benchmark::State& state) {
  HUDScene s;
  if (!s.display) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    for (auto& h : s.display->m_lstSpringNumbers)
      if (GUINumberSpringEffector* e = h.Get()) {
        // The time is put back after the step, so from the second pass on a number is stepped from
        // 0.2 by 0.0001, and all passes do the same work.
        e->Step(0.0001f);
        e->m_eclipseTime = 0.2f;  // keeps every number alive and mid-curve
      }
  }
  // Read after the loop, to show that the list still has its 90 entries.
  state.counters["numbers"] = double(s.display->m_lstSpringNumbers.size());
}

void NumbersAnchor(benchmark::State& state) {
  HUDScene s;
  engine::Vector3 acc;
  for (auto _ : state) {
    // The same ten x positions as the numbers on the display. Summing into acc makes each
    // projection's result count, so none can be optimised away.
    for (int i = 0; i < kNumbers; ++i) acc = acc + BattleHUDProjectToUI({float(i % 10), 1, 0}, s.ui);
    benchmark::DoNotOptimize(acc);
  }
}

// The strip with its fill opened up, so the rebuild can be timed alone.
class BenchStrip : public UIHPDecRectList {
 public:
  void Fill(widgets::Geometry& g) { OnFill(g); }
};

void StripSubject(benchmark::State& state) {
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  engine::Engine eng{engine::EngineOptions{}};
  // The engine owns the strip; the pointer is valid while eng lives, which is to the end of this
  // function.
  auto* strip = eng.CreateGameObject("Strip")->AddComponent<BenchStrip>();
  strip->SetDimensions(400, 20);
  // The first argument runs from 0.1 to 0.199 and the second stays at 0.9, so no two pieces are
  // the same.
  for (int i = 0; i < kPieces; ++i) strip->PushHPDecRect(0.1f + 0.001f * float(i), 0.9f);
  widgets::Geometry g;
  for (auto _ : state) {
    // Without clearing, the geometry would grow by another 100 pieces in each pass.
    g.Clear();
    strip->Fill(g);
    benchmark::DoNotOptimize(g.verts.data());
  }
  state.counters["pieces"] = double(strip->mListRect.size());
}

void StripAnchor(benchmark::State& state) {
  widgets::Geometry g;
  for (auto _ : state) {
    g.Clear();
    // As many quads as the strip has pieces, with fixed sizes and colours, so the anchor pays for
    // adding the quads but not for working them out.
    for (int i = 0; i < kPieces; ++i) g.AddQuad({float(i), -20, 40, 20}, {0, 0, 0.1f, 1}, {1, 1, 1, 1});
    benchmark::DoNotOptimize(g.verts.data());
  }
}

BENCHMARK(NumbersSubject)->Name("target/hud_damage_numbers/subject");
BENCHMARK(NumbersAnchor)->Name("target/hud_damage_numbers/anchor");
BENCHMARK(StripSubject)->Name("target/hud_strip_fill/subject");
BENCHMARK(StripAnchor)->Name("target/hud_strip_fill/anchor");

}  // namespace
