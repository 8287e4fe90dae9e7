// Effect behaviours per frame: attraction, whirl and the line spread of 2,000 live particles
// read from and written back to their system; a sprite batch's mesh rebuilt from 200 and
// 2,000 pushed sprites; a shattered mesh of 2,048 triangles placed anew. Each stands beside a
// plain loop doing the same arithmetic on plain arrays, so the figure is what reading the
// system, the transforms and the mesh add. Allocations inside the frame are counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/BenchSupport.h"
#include "fx/BatchPSMgr.h"
#include "fx/EffectBehaviourComponents.h"
#include "fx/batch/BatchedSprite.h"
#include "fx/behave/EfParticleBehaviours.h"
#include "fx/behave/EfShatter.h"
#include "fx/behave/EfSprite.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleSystem.h"

using benchsupport::Allocs;

namespace {

// Counted reports this many items per iteration, so each run passed to it has to work through the
// whole cloud.
constexpr int kParticles = 2000;
using Particle = engine::ParticleSystem::Particle;

// Lays the particles out in rows of 50 with fixed values, so subject and anchor start from equal
// data. Particle 57 lands at x = 7, y = 0.1, z = 1. No velocity is set here.
std::vector<Particle> Cloud() {
  std::vector<Particle> pts(kParticles);
  for (int i = 0; i < kParticles; ++i) {
    pts[size_t(i)].position = engine::Vector3(float(i % 50), float(i / 50) * 0.1f, float(i % 7));
    // With a lifetime this long no particle ends by age during a run.
    pts[size_t(i)].remainingLifetime = 1e9f;
    // The unsigned product wraps modulo 2^32, which scatters neighbouring indices: the first seeds
    // are 0, 2654435761 and 1013904226.
    pts[size_t(i)].randomSeed = uint32_t(i) * 2654435761u;
  }
  return pts;
}

// Scene shared by the subjects. The raw pointers refer to objects made by eng, so they must not be
// used after it is gone.
struct World {
  std::unique_ptr<engine::Engine> eng;
  engine::GameObject* target = nullptr;
  engine::GameObject* sys = nullptr;
  engine::ParticleSystem* ps = nullptr;
  World() {
    // Set before the engine is created, so that messages from its construction are dropped as well
    // and no log output lands in the timings.
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    target = eng->CreateGameObject("T");
    target->transform()->SetPosition(engine::Vector3(25, 3, 3));
    sys = eng->CreateGameObject("PS");
    ps = sys->AddComponent<engine::ParticleSystem>();
    // The limit is raised before the particles are handed over, so that it already covers all of
    // them.
    ps->maxParticles = kParticles;
    ps->simulationSpace = int(engine::ParticleSystem::SimulationSpace::World);
    auto pts = Cloud();
    ps->SetParticles(pts.data(), kParticles);
  }
};

// Runs one frame per iteration and reports the mean number of allocations, taken as the difference
// of two Allocs() readings around run alone. What the caller prepared beforehand is not counted.
template <class Run>
void Counted(benchmark::State& state, Run run) {
  long allocs = 0;
  for (auto _ : state) {
    // Both readings are inside the timed loop, but subject and anchor pay for them alike.
    const long before = Allocs();
    run();
    allocs += Allocs() - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(state.iterations()) * kParticles);
}

void Attract(benchmark::State& state) {
  World w;
  auto* a = w.sys->AddComponent<EfParticleAttract>();
  a->trAttract = w.target;
  a->fRadiusDestroy = 0;  // pulled, never removed: the same 2,000 every frame
  Counted(state, [&] { a->Flight(0.02f); });
  // Checked after the loop, because a shrinking cloud would make later frames cheaper while the
  // item count still claimed 2,000 for each.
  if (w.ps->particleCount() != kParticles) state.SkipWithError("particles were removed");
}
// Subject and anchor share the name up to the last slash; that common part is what pairs them.
BENCHMARK(Attract)->Name("target/particle_attract_2000/subject");

// Only Flight runs in the loop. The engine is never stepped, so its own per-frame work stays out
// of the figure.
void Whirl(benchmark::State& state) {
  World w;
  auto* a = w.sys->AddComponent<EfParticleWhirl>();
  a->trCenter = w.target;
  Counted(state, [&] { a->Flight(0.02f); });
}
BENCHMARK(Whirl)->Name("target/particle_whirl_2000/subject");

// The line runs from the system's own object, left where it was created, to the target, as the
// anchor's runs from the origin to (25, 3, 3).
void Spread(benchmark::State& state) {
  World w;
  auto* a = w.sys->AddComponent<EfParticleEmitFromChildren>();
  a->trStart = w.sys;
  a->trEnd = w.target;
  Counted(state, [&] { a->Place(); });
}
BENCHMARK(Spread)->Name("target/particle_spread_2000/subject");

// The same arithmetic on a plain array of positions and velocities.
struct Plain {
  // The three arrays run in parallel: index i is the same particle in each of them.
  std::vector<engine::Vector3> pos, vel;
  std::vector<uint32_t> seed;
  Plain() {
    for (const Particle& p : Cloud()) pos.push_back(p.position), vel.push_back(p.velocity), seed.push_back(p.randomSeed);
  }
};

// The attraction's pass over a plain array of particles: the removal test and the compaction
// in place, without reading them from and writing them back to a system.
void PlainPull(benchmark::State& state) {
  std::vector<Particle> pts = Cloud();
  const engine::Vector3 t(25, 3, 3);
  // With a radius of 0 the strict comparison below is never true, not even for a particle exactly
  // on the target, so every frame passes over all 2,000. The test is still carried out, as its
  // cost belongs to the pass.
  const float radius = 0, force = 0.01f, d = 0.02f;
  Counted(state, [&] {
    size_t kept = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      Particle p = pts[i];
      const engine::Vector3 v = t - p.position;
      if (v.SqrMagnitude() < radius * radius) continue;
      // For particle 0 at the origin v is (25, 3, 3), so each frame adds (0.005, 0.0006, 0.0006)
      // to its velocity.
      p.velocity += v * force * d;
      // kept never runs ahead of i, and p is a copy, so writing in place cannot overwrite a
      // particle that is still to be read.
      pts[kept++] = p;
    }
    benchmark::DoNotOptimize(pts.data());
    benchmark::DoNotOptimize(kept);
  });
}
BENCHMARK(PlainPull)->Name("target/particle_attract_2000/anchor");

void PlainWhirl(benchmark::State& state) {
  Plain p;
  const engine::Vector3 t(25, 3, 3);
  Counted(state, [&] {
    for (size_t i = 0; i < p.pos.size(); ++i) {
      const engine::Vector3 v = t - p.pos[i];
      // The sideways part swaps x and z and negates one. For particle 0 it adds (-0.0006, 0.0006,
      // 0.005); the pull on the next line brings the frame's total to (0.0044, 0.0012, 0.0056).
      // Positions stay fixed, so each frame does equal work.
      p.vel[i] += engine::Vector3(-v.z, v.y, v.x) * 0.01f * 0.02f;
      p.vel[i] += v * 0.01f * 0.02f;
    }
    benchmark::DoNotOptimize(p.vel.data());
  });
}
BENCHMARK(PlainWhirl)->Name("target/particle_whirl_2000/anchor");

void PlainSpread(benchmark::State& state) {
  Plain p;
  const engine::Vector3 a(0, 0, 0), b(25, 3, 3);
  Counted(state, [&] {
    // The factor maps the 32-bit seed range onto 0 to just under 1. Seed 2654435761 gives about
    // 0.618 and so a place near (15.45, 1.85, 1.85). The result depends on the seed alone, not on
    // the previous position, so repeating it does not drift.
    for (size_t i = 0; i < p.pos.size(); ++i) p.pos[i] = a + (b - a) * (float(p.seed[i]) * 2.3283e-10f);
    benchmark::DoNotOptimize(p.pos.data());
  });
}
BENCHMARK(PlainSpread)->Name("target/particle_spread_2000/anchor");

// A sprite batch with n sprites pushed each frame, turned and scaled, rebuilt into its mesh.
template <int N>
void SpriteRebuild(benchmark::State& state) {
  World w;
  RegisterEffectBehaviourComponents(w.eng->components());
  engine::GameObject* go = w.eng->CreateGameObject("Batch");
  auto* batch = go->AddComponent<BatchedSprite>();
  std::vector<EfSprite*> sprites;
  for (int i = 0; i < N; ++i) {
    engine::GameObject* s = w.eng->CreateGameObject("S");
    // Forty sprites to a row, each turned by its own index: sprite 41 sits at (1, 1, 0) with an
    // angle of 41.
    s->transform()->SetPosition(engine::Vector3(float(i % 40), float(i / 40), 0));
    s->transform()->SetEulerAngles(engine::Vector3(0, 0, float(i)));
    sprites.push_back(s->AddComponent<EfSprite>());
  }
  for (EfSprite* s : sprites) batch->PushSprite(s);  // the first frame sizes the buffers
  batch->RebuildMesh();
  // Counted is not used here because it would report kParticles items per frame instead of N.
  long allocs = 0;
  for (auto _ : state) {
    const long before = Allocs();
    for (EfSprite* s : sprites) batch->PushSprite(s);
    batch->RebuildMesh();
    allocs += Allocs() - before;
  }
  // Four vertices per sprite, 800 for N = 200. As the check follows many frames, it also catches
  // pushes that pile up from one frame to the next.
  if (batch->mRenderMesh->vertexCount() != 4 * N) state.SkipWithError("sprites were lost");
  state.counters["allocs"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(state.iterations()) * N);
}
BENCHMARK(SpriteRebuild<200>)->Name("target/sprite_rebuild_200/subject");
BENCHMARK(SpriteRebuild<2000>)->Name("target/sprite_rebuild_2000/subject");

// Four corners per sprite from a stored position, rotation and scale, into plain arrays.
template <int N>
void PlainQuads(benchmark::State& state) {
  // All arrays get their full size here, so the timed loop only writes and never allocates.
  std::vector<engine::Vector3> pos(N), verts(4 * size_t(N));
  std::vector<engine::Quaternion> rot(N);
  std::vector<int> ind(6 * size_t(N));
  for (int i = 0; i < N; ++i) {
    pos[size_t(i)] = engine::Vector3(float(i % 40), float(i / 40), 0);
    rot[size_t(i)] = engine::Quaternion::Euler(0, 0, float(i));
  }
  // The index pattern below depends on this order: it joins corners 0, 1, 2 and corners 0, 2, 3,
  // which share the edge from V00 to V11.
  const engine::Vector3 c[4] = {BatchedSprite::_V00, BatchedSprite::_V01, BatchedSprite::_V11, BatchedSprite::_V10};
  for (auto _ : state) {
    for (size_t k = 0; k < size_t(N); ++k) {
      for (size_t j = 0; j < 4; ++j) verts[4 * k + j] = pos[k] + rot[k] * c[j];
      // Sprite 2 owns vertices 8 to 11 and index slots 12 to 17, which receive 8, 9, 10 and 8, 10,
      // 11.
      const int b = int(4 * k);
      int* t = &ind[6 * k];
      t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b, t[4] = b + 2, t[5] = b + 3;
    }
    benchmark::DoNotOptimize(verts.data());
    benchmark::DoNotOptimize(ind.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * N);
}
BENCHMARK(PlainQuads<200>)->Name("target/sprite_rebuild_200/anchor");
BENCHMARK(PlainQuads<2000>)->Name("target/sprite_rebuild_2000/anchor");

// A grid of 32 × 32 quads: 2,048 triangles.
std::shared_ptr<engine::Mesh> Grid() {
  auto m = std::make_shared<engine::Mesh>();
  constexpr int n = 32;
  // The bounds are inclusive because 32 quads need 33 points a side: 1,089 vertices in all.
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) {
      m->vertices.emplace_back(float(x) / n, float(y) / n, 0);
      m->normals.emplace_back(0, 0, -1);
      m->uv.emplace_back(float(x) / n, float(y) / n);
    }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // A row holds n + 1 vertices, so the point above a is a + 33. For x = 1, y = 2, a is 67 and
      // the triangles are 67, 100, 68 and 100, 101, 68. Both wind the same way, and the cross
      // product of their edges points to -z like the stored normals.
      const int a = y * (n + 1) + x;
      m->triangles.insert(m->triangles.end(), {a, a + n + 1, a + 1, a + n + 1, a + n + 2, a + 1});
    }
  return m;
}

void ShatterRewrite(benchmark::State& state) {
  World w;
  engine::GameObject* go = w.eng->CreateGameObject("Shard");
  go->AddComponent<engine::MeshFilter>();
  auto* sh = go->AddComponent<EfShatter>();
  sh->mMeshSrc = Grid();
  sh->vFacetOffset = engine::Vector3(1.5f, 1.5f, 1.5f);
  sh->vFacetRot = engine::Vector3(0.5f, 0.5f, 0.5f);
  // Called once before timing, so that whatever only the first call has to set up is left out of
  // the time and the allocation count.
  sh->UpdateMesh();
  long allocs = 0;
  for (auto _ : state) {
    const long before = Allocs();
    sh->UpdateMesh();
    allocs += Allocs() - before;
  }
  // The item count below is a fixed 2,048, so the figure only holds if every triangle of the grid
  // is there.
  if (sh->arTriangle.size() != 2048) state.SkipWithError("triangles were lost");
  state.counters["allocs"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.SetItemsProcessed(int64_t(state.iterations()) * 2048);
}
BENCHMARK(ShatterRewrite)->Name("target/shatter_rewrite_2048/subject");

// Three corners and a normal turned by one rotation per triangle, into plain arrays.
void PlainTurn(benchmark::State& state) {
  // The corners p are offsets from the centre c and add up to zero, so a rotation turns the
  // triangle about its own middle.
  struct Tri {
    engine::Vector3 c, p[3], n, rot;
  };
  std::vector<Tri> tris(2048);
  for (size_t i = 0; i < tris.size(); ++i)
    tris[i] = Tri{{float(i % 32), float(i / 32), 0}, {{0.1f, 0, 0}, {0, 0.1f, 0}, {-0.1f, -0.1f, 0}}, {0, 0, -1},
                  {float(i), float(i) * 2, float(i) * 3}};
  std::vector<engine::Vector3> verts(3 * tris.size()), norms(3 * tris.size());
  const engine::Vector3 off(1.5f, 1.5f, 1.5f), rf(0.5f, 0.5f, 0.5f);
  for (auto _ : state) {
    for (size_t i = 0; i < tris.size(); ++i) {
      const Tri& t = tris[i];
      // Triangle 33 has its centre at (1, 1, 0), which moves to (1.5, 1.5, 0), and its angles (33,
      // 66, 99) are halved to (16.5, 33, 49.5).
      const engine::Vector3 o = engine::Vector3::Scale(t.c, off);
      const engine::Quaternion q = engine::Quaternion::Euler(engine::Vector3::Scale(t.rot, rf));
      for (size_t k = 0; k < 3; ++k) verts[3 * i + k] = o + q * t.p[k];
      // Each triangle turns on its own and cannot share vertices with a neighbour, so its normal
      // is stored three times, once per corner.
      norms[3 * i] = norms[3 * i + 1] = norms[3 * i + 2] = q * t.n;
    }
    benchmark::DoNotOptimize(verts.data());
    benchmark::DoNotOptimize(norms.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2048);
}
BENCHMARK(PlainTurn)->Name("target/shatter_rewrite_2048/anchor");

}  // namespace
