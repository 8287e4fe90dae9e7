// Town entry. Spreading: a standing place asked for a crowded spot of a town holding 30 to
// 999 players (the 29 neighbour probes all run when the crowd fills them), beside a plain
// look-up of the same number of keys in a map of the same size. Loading: the loading screen's
// routine over thousands of preload entries (no resources behind them), frame by frame,
// beside the same number of list walks; the frames spent per band never exceed its width.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "lobby/LoadLevel.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "lobby/LobbyScenePlayerPosMgr.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scene/GameScene.h"

namespace {

struct TownScene : GameScene {
  using GameScene::GameScene;
  engine::Bounds GetMovableBounds() override {
    engine::Bounds b;
    b.SetMinMax({-60, -10, -8}, {60, 10, 8});
    return b;
  }
};

// n players: a block of 29 around the asked spot (so every probe is taken), the rest spread.
void Crowd(LobbyScenePlayerPosMgr& grid, int n) {
  int id = 0;
  for (const auto& d : LobbyScenePlayerPosMgr::arDeltaPos)
    if (id < n) grid.SetPlayerPos(++id, {float(d.x) * 1.5f, float(d.y) * 1.5f});
  for (int i = 0; id < n; ++i) grid.SetPlayerPos(++id, {-58.5f + 1.5f * float(i % 70), -7.5f + 1.5f * float(i / 70)});
}

template <int N>
void StandSubject(benchmark::State& state) {
  TownScene scene(Config::SceneBase::Item{}, nullptr);
  LobbyScenePlayerPosMgr grid;
  grid.InitScene(&scene);
  Crowd(grid, N);
  for (auto _ : state) benchmark::DoNotOptimize(grid.GetAPosForStand({0, 0}));
}

template <int N>
void StandAnchor(benchmark::State& state) {
  std::map<int32_t, int64_t> m;
  for (int i = 0; i < N; ++i) m[i * 7] = i;
  for (auto _ : state) {
    int found = 0;
    for (int k = 0; k < 30; ++k) found += m.count(k * 7) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}
// One target per crowd size: the report pairs entries by name.
BENCHMARK(StandSubject<30>)->Name("target/lobby_stand_pos_30/subject");
BENCHMARK(StandAnchor<30>)->Name("target/lobby_stand_pos_30/anchor");
BENCHMARK(StandSubject<999>)->Name("target/lobby_stand_pos_999/subject");
BENCHMARK(StandAnchor<999>)->Name("target/lobby_stand_pos_999/anchor");

constexpr int kEntries = 5000;

void LoadSubject(benchmark::State& state) {
  const int n = kEntries;
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});  // every entry names nothing
  int worstFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    auto& pre = LoadLevel_PreloadResource::Instance();
    for (int i = 0; i < n; ++i) {
      pre.lstAudio.push_back("a" + std::to_string(i));
      pre.lstNPCRole.push_back("NPC/" + std::to_string(i));
      pre.lstNPCAnm.push_back(i);
      pre.lstEffect.push_back("e" + std::to_string(i));
    }
    LoadLevel::sLevelName.clear();  // the screen stays: no target to load
    eng->CreateGameObject("LoadLevel")->AddComponent<LoadLevel>();
    state.ResumeTiming();
    int frames = 0;
    while (!pre.lstEffect.empty() && frames < 1000) {
      eng->Step(0.02f);
      ++frames;
    }
    worstFrames = std::max(worstFrames, frames);
  }
  // Bands 10-30, 30-40, 40-60, 70-100 plus the release and the band ends.
  if (worstFrames > 20 + 10 + 20 + 30 + 8) state.SkipWithError("more frames than the bands are wide");
  state.counters["frames"] = worstFrames;
  state.SetItemsProcessed(state.iterations() * n * 4);
}
BENCHMARK(LoadSubject)->Name("target/load_level_bands/subject")->Unit(benchmark::kMillisecond);

void LoadAnchor(benchmark::State& state) {
  const int n = kEntries;
  for (auto _ : state) {
    std::vector<std::string> lists[4];
    for (auto& l : lists)
      for (int i = 0; i < n; ++i) l.push_back("x" + std::to_string(i));
    size_t total = 0;
    for (auto& l : lists)
      for (auto& s : l) total += s.size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(LoadAnchor)->Name("target/load_level_bands/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
