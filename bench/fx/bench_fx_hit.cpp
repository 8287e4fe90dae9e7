// One second of fight frames (60 at 1/60 s) in which hits spawn pooled hit effects at 20 and
// at 200 effects a second, with the manager's 0.1 s scan returning the played-out ones, beside
// the same frames of the engine without hit effects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/ClientSettings.h"
#include "data/EffectResourceMgr.h"
#include "fx/HitEffectMgr.h"
#include "fx/HitPostComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 60;

struct Stage {
  std::unique_ptr<engine::Engine> eng;
  engine::GameObject* target = nullptr;
  HitEffectMgr mgr;
  HitEffObjConf conf;

  Stage() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterHitAndPostComponents(eng->components());
    eng->components().RegisterWithFields<engine::ParticleSystem>("ParticleSystem");
    std::string err;
    // Two templates of the shipped blast's shape, found by path.
    for (const char* name : {"Effect/Hit/BenchBlastA", "Effect/Hit/BenchBlastB"})
      eng->resources().RegisterTemplate(name, engine::Template::FromJson(R"({"name": "Blast",
          "components": [{"type": "EfHitBlast", "fields": {"fLifeSpan": 0.5}}],
          "children": [{"name": "Flash", "components": [{"type": "ParticleSystem"}]},
                       {"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})", &err));
    ClientSettings::nHitEffectBugdet = 1000000;  // every hit spawns: the budget's thinning is not measured
    target = eng->CreateGameObject("Target");
    conf.angle.Set(-30, 30);
  }
};

// Frames with `rate` effects a second spread over them.
void Run(benchmark::State& state, int rate, bool effects) {
  Stage s;
  float owed = 0;
  int next = 0;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      if (effects) {
        owed += rate * kFrame;
        for (; owed >= 1; owed -= 1) {
          s.conf.file = (next++ & 1) ? "Effect/Hit/BenchBlastA" : "Effect/Hit/BenchBlastB";
          s.mgr.AddHitEffect_Player(s.conf, nullptr, nullptr, s.target->transform());
        }
      }
      s.eng->Step(kFrame);
      if (effects) s.mgr.Update(kFrame);
    }
  }
  benchmark::DoNotOptimize(s.mgr.GetCounts().nSpawned);
}

void Subject20(benchmark::State& state) { Run(state, 20, true); }
void Subject200(benchmark::State& state) { Run(state, 200, true); }
void Anchor(benchmark::State& state) { Run(state, 0, false); }

}  // namespace

BENCHMARK(Subject20)->Name("target/hit_effects_20/subject");
BENCHMARK(Anchor)->Name("target/hit_effects_20/anchor");
BENCHMARK(Subject200)->Name("target/hit_effects_200/subject");
BENCHMARK(Anchor)->Name("target/hit_effects_200/anchor");
