// The light grid rebuilt at its largest (1000 by 1000 cells) from two lights and two shadows,
// beside a plain loop adding a distance-scaled colour to the same cells for the same lights.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/FakeLight.h"
#include "scene/FakeLightMgr.h"
#include "scene/GameScene.h"
#include "scene/GameSceneModel.h"

namespace {

constexpr int kLights = 4;
constexpr float kStage = 600;  // over the cap on both sides

// Fixes the bounds in code, so the size of the grid does not depend on what the model root holds.
struct StageScene : GameScene {
  using GameScene::GameScene;
  engine::Bounds GetTotalBounds() override { return engine::Bounds({0, 0, 0}, {kStage, 1, kStage}); }
};

void LightsSubject(benchmark::State& state) {
  auto eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
  StageScene gs(Config::SceneBase::Item{}, nullptr);
  engine::GameObject* root = eng->CreateGameObject("model");
  gs.mModelRoot = root->AddComponent<GameSceneModel>();
  for (int i = 0; i < kLights; ++i) {
    engine::GameObject* go = eng->CreateGameObject("l" + std::to_string(i), root->transform());
    go->transform()->SetPosition({float(i * 50), 0, float(i * 30)});
    auto* fl = go->AddComponent<FakeLight>();
    // Even indexes are lights and odd ones shadows, which gives two of each for kLights = 4.
    fl->type = i % 2 ? FakeLight::eType::shadow : FakeLight::eType::light;
    // The curve goes from 1 at distance 0 to 0 at distance 100, the same range over which the
    // anchor's k falls.
    fl->cvLightForDist = {{0, 1, 0, 0}, {100, 0, 0, 0}};
  }
  FakeLightMgr mgr;
  for (auto _ : state) {
    mgr.Refresh(&gs);
    benchmark::DoNotOptimize(mgr.arLightNodeMap.data());
  }
  // The item count below assumes a full grid on both axes, so a smaller one would report a false
  // rate.
  if (mgr.SizeX() != FakeLightMgr::kMaxCells || mgr.SizeZ() != FakeLightMgr::kMaxCells)
    state.SkipWithError("grid not at the cap");
  state.SetItemsProcessed(state.iterations() * kLights * FakeLightMgr::kMaxCells * FakeLightMgr::kMaxCells);
}
BENCHMARK(LightsSubject)->Name("target/fake_light_refresh/subject")->Unit(benchmark::kMillisecond);

void LightsAnchor(benchmark::State& state) {
  constexpr int n = FakeLightMgr::kMaxCells;
  std::vector<float> cells(size_t(n) * n * 4);
  for (auto _ : state) {
    std::fill(cells.begin(), cells.end(), 0.0f);
    for (int l = 0; l < kLights; ++l) {
      // Moves the light from coordinates around the origin to ones counted from the grid's corner:
      // light 1 at (50, 30) becomes (350, 330).
      const float lx = float(l * 50) + kStage / 2, lz = float(l * 30) + kStage / 2;
      for (int cx = 0; cx < n; ++cx) {
        // Measures from the cell's centre with cells half a unit wide, so cx = 0 lies at 0.25 and
        // cx = 999 at 499.75.
        const float dx = (cx + 0.5f) * 0.5f - lx;
        float* row = &cells[size_t(cx) * n * 4];
        for (int cz = 0; cz < n; ++cz) {
          const float dz = (cz + 0.5f) * 0.5f - lz;
          // Distance 25 gives 0.75, and from 100 on the clamp gives 0. The addition below still
          // runs for zero, so the work per cell does not depend on distance.
          const float k = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dz * dz) / 100.0f);
          for (int ch = 0; ch < 4; ++ch) row[cz * 4 + ch] += k;
        }
      }
    }
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kLights * n * n);
}
BENCHMARK(LightsAnchor)->Name("target/fake_light_refresh/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
