// The PVP brain's frame step (allocation-free once settled) on a fighter of a headless PVE fight, its target five units away
// in the act of a skill with three ready chains (each danger query runs four reach tests),
// beside the nine danger queries of the step's samples made directly. The fight has no engine
// scene, so the movable bounds come from a fixed stage box here.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "combat/ai/PlayerAIBrain_PVP.h"
#include "combat/ai/StateInfluenceQuery.h"
#include "../support/BenchSupport.h"
#include "../support/PVEFightBench.h"

using benchsupport::PVEFight;

namespace {

std::shared_ptr<SkillItem> Swing(int idx) {
  Def::Item rec;
  rec.set_idx(idx);
  auto pro = std::make_shared<Config::ItemBase::Item>();
  pro->set_idx(idx);
  auto sk = std::make_shared<SkillItem>(rec, pro);
  auto row = std::make_shared<Config::AbilityDetail::Item>();
  row->set_idx(idx);
  row->set_act_id(200);
  sk->skdetail = row;
  return sk;
}

struct PVPStage {
  PVPStage() : fight(1, "") {
    saved = PlayerMain::fnMovableBounds;
    PlayerMain::fnMovableBounds = [](engine::Vector3& lo, engine::Vector3& hi) {
      lo = {0, -10, 0};
      hi = {40, 10, 4};
      return true;
    };
    hero = fight.Hero();
    fighter = fight.Monsters().empty() ? nullptr : fight.Monsters()[0];
    if (!hero || !fighter) return;
    hero->SetPos(10, 0, 2);
    fighter->SetPos(15, 0, 2);
    fighter->mOwner->SetPlayerTeam(2);
    PlayerBattleSkillMgr& m = *hero->mBattleSkills;
    m.m_arSkillChain.clear();
    for (int i = 0; i < 3; ++i) {
      auto ch = std::make_unique<PlayerSkillChain>();
      ch->Init(&m, {Swing(9000 + i)}, i, i, 0, false);
      m.m_arSkillChain.push_back(std::move(ch));
    }
    m.mLastSkill = m.m_arSkillChain[0]->arSkills[0];
    hero->mStateMgr->m_curStateParam = 200;
    fighter->mTargetMgr->SetTarget(hero);
    brain.Start(fighter, nullptr);
    for (int i = 0; i < 50; ++i) brain.UpdatePerFrame();  // settles into a moving state
  }
  ~PVPStage() { PlayerMain::fnMovableBounds = saved; }

  PVEFight fight;
  decltype(PlayerMain::fnMovableBounds) saved;
  PlayerMain* hero = nullptr;
  PlayerMain* fighter = nullptr;
  PlayerAIBrain_PVP brain;
};

void BrainStep(benchmark::State& state) {
  PVPStage s;
  if (!s.fighter || !dynamic_cast<AIState_Move*>(s.brain.mCurState)) {
    state.SkipWithError("the fighter is not in a moving state");
    return;
  }
  const long allocStart = benchsupport::Allocs();
  for (auto _ : state) s.brain.UpdatePerFrame();
  // The samples and their results are kept from frame to frame: read by the allocs kind.
  state.counters["allocs"] = double(benchsupport::Allocs() - allocStart) / double(state.iterations());
  if (!dynamic_cast<AIState_Move*>(s.brain.mCurState)) state.SkipWithError("the fighter left the moving states");
}

void NineQueries(benchmark::State& state) {
  PVPStage s;
  if (!s.fighter) {
    state.SkipWithError("the fight has no fighter");
    return;
  }
  std::array<StateInfluenceQuery::Result, 9> res;
  const engine::Vector3 at = s.fighter->GetPos();
  for (auto _ : state)
    for (int i = 0; i < 9; ++i)
      StateInfluenceQuery::Instance().QueryInfluence(at + engine::Vector3{0.1f * float(i), 0, 0}, s.hero, &res[size_t(i)]);
  benchmark::DoNotOptimize(res);
}

BENCHMARK(BrainStep)->Name("target/pvp_brain_frame/subject");
BENCHMARK(NineQueries)->Name("target/pvp_brain_frame/anchor");

}  // namespace
