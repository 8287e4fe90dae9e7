// One logic frame of a fight: 30 characters on the fight's NPC roster stepped, the box
// triggers tested all pairs (50 active boxes that overlap in a row), the runners and the
// count-down check; beside the plain all-pairs overlap test of the same 50 boxes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actor/npc/NPCSpawner.h"
#include "actor/Player.h"
#include "battle/Battle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"

namespace {

constexpr int kCharacters = 30;
constexpr int kBoxes = 50;

struct Fight {
  // Members are destroyed in reverse order, so the battle goes before the engine that its
  // characters and the boxes live in.
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<Battle_PVE> battle;
  std::vector<CAABBCollider*> boxes;

  Fight() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    Config::SceneBase::Item row;
    row.set_idx(122);
    battle = GameMode::Create<Battle_PVE>(&row, nullptr);
    for (int i = 0; i < kCharacters; ++i) {
      Def::Role r;
      r.set_id(1000 + i);
      r.mutable_pos()->set_x(float(i));
      // The qualified name calls the base class's Spawn directly, bypassing any override in the
      // NPC spawner. The characters stand one unit apart, from x = 0 to 29.
      battle->mNPCSpawner->ActorSpawner::Spawn(r, battle.get());
    }
    // The collider manager is a singleton that outlives a Fight. Without this, boxes of an earlier
    // run would still be in its list.
    CColliderManager::Instance().Clear();
    for (int i = 0; i < kBoxes; ++i) {
      engine::GameObject* go = eng->CreateGameObject("box");
      // Boxes sit 0.6 apart, so neighbours overlap while a box is wider than that; the last one is
      // at x = 29.4. A wider gap would change how many pairs overlap.
      go->transform()->SetPosition({0.6f * float(i), 0, 0});
      auto* c = go->AddComponent<CAABBCollider>();
      c->DoInit(true);
      c->SetEnabled(true);
      boxes.push_back(c);
    }
    // One engine step before timing lets the new components start outside the measured loop.
    eng->Step(0.02f);
  }
};

void LogicFrameSubject(benchmark::State& state) {
  Fight f;
  for (auto _ : state) f.battle->_DoUpdateLogicFrame(0.02f);
  // Reported so that a roster short of 30 characters shows up beside the time.
  state.counters["characters"] = f.battle->mNPCSpawner->GetPlayerCount();
}

void LogicFrameAnchor(benchmark::State& state) {
  Fight f;
  std::vector<engine::Bounds> bs;
  for (CAABBCollider* c : f.boxes) {
    engine::Bounds b;
    const engine::Vector3 p = c->transform()->position();
    // Min and Max are offsets from the object's position, so adding it gives world bounds. They
    // are copied out beforehand, which leaves the loop with the overlap test alone.
    b.SetMinMax(p + c->Min(), p + c->Max());
    bs.push_back(b);
  }
  for (auto _ : state) {
    int n = 0;
    for (size_t i = 0; i < bs.size(); ++i)
      for (size_t j = 0; j < bs.size(); ++j)
        if (i != j && bs[i].Intersects(bs[j])) ++n;
    benchmark::DoNotOptimize(n);
  }
}

BENCHMARK(LogicFrameSubject)->Name("target/battle_logic_frame/subject");
BENCHMARK(LogicFrameAnchor)->Name("target/battle_logic_frame/anchor");

}  // namespace

