// A PVE fight built headless: one logic frame with the main role and 10, 20 or 30 monsters
// driven by a melee parameter set, beside the same frame with the same monsters left without
// AI; and the main role's attack box landing on a monster through the fight's own path (box
// touch, collision test, hit resolution and the fight's answers), beside the same box cycle
// with the monster out of reach. After warm-up neither the hit nor the box's touch and the
// collision test may allocate: the entry fails when one does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actor/act/PlayerAttackBox.h"
#include "combat/ai/PlayerAI.h"
#include "scene/CColliderManager.h"
#include "../support/BenchSupport.h"
#include "../support/PVEFightBench.h"

using benchsupport::Allocs;
using benchsupport::PVEFight;

namespace {

constexpr float kFrame = 0.02f;

void Frame(benchmark::State& state, int nMonsters, const std::string& sAI) {
  PVEFight f(nMonsters, sAI);
  const float heroHP = f.Hero() ? f.Hero()->mPlayerAttr->GetHP() : 0;
  std::vector<engine::Vector3> born;
  for (PlayerMain* m : f.Monsters()) born.push_back(m ? m->GetPos() : engine::Vector3());
  for (int i = 0; i < 50; ++i) f.battle->_DoUpdateLogicFrame(kFrame);  // the AIs make their first plans
  const long allocStart = Allocs();
  for (auto _ : state) f.battle->_DoUpdateLogicFrame(kFrame);
  // Read by the allocs kind of bench/targets.txt.
  state.counters["allocs"] = double(Allocs() - allocStart) / double(state.iterations());
  int alive = 0, thinking = 0, moved = 0;
  const PlayerList monsters = f.Monsters();
  for (size_t i = 0; i < monsters.size(); ++i) {
    PlayerMain* m = monsters[i];
    if (!m || m->IsHPZero()) continue;
    ++alive;
    if (m->mAI && m->mAI->m_bAIInitOK) ++thinking;
    if (i < born.size() && (m->GetPos() - born[i]).Magnitude() > 0.1f) ++moved;
  }
  state.counters["monsters"] = alive;
  state.counters["with_ai"] = thinking;
  state.counters["moved"] = moved;
  state.counters["hero_hp_lost"] = f.Hero() ? heroHP - f.Hero()->mPlayerAttr->GetHP() : 0;
  if (alive != nMonsters) state.SkipWithError("monsters missing from the fight");
  if (thinking != (sAI.empty() ? 0 : nMonsters)) state.SkipWithError("the monsters' AI is not as asked");
  if (!sAI.empty() && moved == 0) state.SkipWithError("no monster moved: their AI steers nothing");
}

// target/pve_ai_frame_<N>: the frame with N AI monsters against the same frame without AI.
const bool kFramesRegistered = [] {
  for (int n : {10, 20, 30}) {
    const std::string name = "target/pve_ai_frame_" + std::to_string(n);
    benchmark::RegisterBenchmark((name + "/subject").c_str(), [n](benchmark::State& s) { Frame(s, n, "melee_bench"); });
    benchmark::RegisterBenchmark((name + "/anchor").c_str(), [n](benchmark::State& s) { Frame(s, n, ""); });
  }
  return true;
}();

// The hero's box opens anew each iteration (a new activation) and the collision test hands
// the touched monster over; the allocations of the hit itself are counted where the box hands
// it to hit resolution. sAI: the monster's AI column; a melee monster reacts to each hit.
void Hits(benchmark::State& state, bool bInReach, const std::string& sAI) {
  PVEFight f(1, sAI);
  PlayerMain* hero = f.Hero();
  PlayerMain* monster = f.Monsters().empty() ? nullptr : f.Monsters()[0];
  if (!hero || !monster || !hero->mAttBoxMgr) {
    state.SkipWithError("the fight has no hero, monster or box");
    return;
  }
  monster->SetPos(bInReach ? 3.0f : 80.0f, 0, 0);
  // Enough HP for every hit of the run.
  monster->mPlayerAttr->BattleAttr()->hpmax = 1e8f;
  monster->mPlayerAttr->SetWorldBoosHP(1e8f);
  const auto wired = PlayerAttackBoxMgr::fnPlayerHitPlayer;
  long hits = 0, hitAllocs = 0;
  PlayerAttackBoxMgr::fnPlayerHitPlayer = [&](PlayerMain* a, PlayerMain* t, int id, SkillItem* sk, CAABBCollider* col,
                                              const PlayerActAttackBoxConf* conf) {
    const long before = Allocs();
    wired(a, t, id, sk, col, conf);
    hitAllocs += Allocs() - before;
    ++hits;
  };
  PlayerActAttackBoxConf conf;
  conf.m_Box.m_nHitProID = 1;
  conf.m_Box.m_v3Inf = {-0.5f, 0, 0};
  conf.m_Box.m_v3Sup = {0.5f, 2, 6};
  auto cycle = [&] {
    hero->mAttBoxMgr->SetCurAttackBox(nullptr);
    CColliderManager::Instance().Update();  // the closed box lets the monster go
    hero->mAttBoxMgr->SetCurAttackBox(&conf);
    hero->mAttBoxMgr->DoUpdate(kFrame);
    CColliderManager::Instance().Update();
  };
  for (int i = 0; i < 20; ++i) cycle();  // warm-up: stores load, lists and pools grow
  hits = hitAllocs = 0;
  const float hp = monster->mPlayerAttr->GetHP();
  const long cycleStart = Allocs();
  for (auto _ : state) cycle();
  // The box cycle's own allocations (collision test, box lists) beside the hit's.
  const long cycleAllocs = Allocs() - cycleStart - hitAllocs;
  state.counters["allocs_per_cycle"] = double(cycleAllocs) / double(state.iterations());
  PlayerAttackBoxMgr::fnPlayerHitPlayer = wired;
  state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
  if (bInReach && (hits != long(state.iterations()) || !(monster->mPlayerAttr->GetHP() < hp)))
    state.SkipWithError("a box cycle landed no hit");
  if (!bInReach && hits != 0) state.SkipWithError("the monster out of reach was hit");
  state.counters["allocs_per_hit"] = hits ? double(hitAllocs) / double(hits) : 0.0;
  if (cycleAllocs != 0) state.SkipWithError("the box's touch and collision test allocated after warm-up");
  if (hitAllocs != 0) {
    const std::string what = "a hit allocated after warm-up: " + std::to_string(double(hitAllocs) / double(hits)) + " per hit";
    state.SkipWithError(what.c_str());
  }
}

// target/pve_box_hit: a monster without AI; target/pve_box_hit_ai: a melee monster, whose
// brain answers every hit (here with a pause, then the alarm decision).
const bool kHitsRegistered = [] {
  for (const char* ai : {"", "melee_bench"}) {
    const std::string name = std::string("target/pve_box_hit") + (*ai ? "_ai" : "");
    const std::string sAI = ai;
    benchmark::RegisterBenchmark((name + "/subject").c_str(), [sAI](benchmark::State& s) { Hits(s, true, sAI); });
    benchmark::RegisterBenchmark((name + "/anchor").c_str(), [sAI](benchmark::State& s) { Hits(s, false, sAI); });
  }
  return true;
}();

}  // namespace
