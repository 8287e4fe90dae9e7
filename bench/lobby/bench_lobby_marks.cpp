// The hub's notification marks refreshed whole, as every close of the hub's last form does:
// the four groups' dozens of item-rule predicates over a main role with five worn body pieces,
// a weapon and a badge and a bag of 2,000 items (pieces, stones, gems and fight-soul parts),
// every feature open and no script behind the Lua checks. Beside a 25 ms frame.
#include <benchmark/benchmark.h>

#include "../support/ItemBench.h"

#include <memory>
#include <random>

#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Def/Item.pb.h"
#include "Def/Role.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/CoreComponents.h"
#include "app/ProcessWiring.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipmentList.h"
#include "item/Item.h"
#include "item/ItemPackage.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobbyFuncNotif.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "../support/FrameBudget.h"

namespace {

// Times RefreshAll on a town of generated data and registers a 25 ms frame as its anchor.
// MarksTables fills the item and upgrade tables, then the MarksTown constructor spawns the main
// role, dresses it and fills the bag from those same index functions. Town() keeps that one town
// in a static, so repeated runs of the subject measure the same state.
constexpr int kBag = 2000, kKinds = 3000, kUpGroups = 50, kUpLevels = 40;

// The four ranges never meet: pieces end at 702999, and stones, gems and parts wrap inside their
// own blocks, so StoneIdx(20) is StoneIdx(0) again. PieceIdx does not wrap, so callers must keep i
// below kKinds.
int32_t PieceIdx(int i) { return 700000 + i; }
int32_t StoneIdx(int i) { return 800000 + i % 20; }
int32_t GemIdx(int i) { return 810000 + i % 30; }
int32_t SoulPartIdx(int i) { return 820000 + i % 10; }
constexpr int32_t kWeaponIdx = 830000, kBadgeIdx = 830001;

void MarksTables() {
  Config::ItemBase base;
  auto row = [&](int32_t idx, int32_t type, int32_t sub, int32_t rank, int32_t stack, int32_t up) {
    auto* r = base.add_item();
    r->set_idx(idx);
    r->set_type(type);
    r->set_subclass(sub);
    r->set_rank(rank);
    r->set_max_stack(stack);
    r->set_up_idx(up);
  };
  // Row 7, for example, gets subclass 13, rank 2 and upgrade group 8; groups run from 1 to
  // kUpGroups, never 0.
  for (int i = 0; i < kKinds; ++i) row(PieceIdx(i), 1, 11 + i % 5, 1 + i % 6, 1, 1 + i % kUpGroups);
  for (int i = 0; i < 20; ++i) row(StoneIdx(i), 2, 200, 0, 999, 0);
  for (int i = 0; i < 30; ++i) row(GemIdx(i), 3, 40 + i % 6, 1 + i % 5, 99, 0);
  for (int i = 0; i < 10; ++i) row(SoulPartIdx(i), 2, 286, 0, 999, 0);
  row(kWeaponIdx, 1, 1, 3, 1, 1);
  row(kBadgeIdx, 1, 37, 2, 1, 2);
  ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
  benchsupport::DeliverUpgradeGroups(kUpGroups, kUpLevels, StoneIdx);
}

using benchsupport::MakeItem;

// The town as the marks see it, built once.
struct MarksTown {
  MarksTown() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    WireProcessServices();
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterCoreComponents(*eng);
    MarksTables();
    PlayerManager::SetCur(&players);
    Def::Role hero;
    hero.set_id(1);
    hero.set_name("Hero");
    hero.set_lvl(35);
    hero.set_combat(5000);
    MainRole* me = players.SpawnMainRole(hero);
    for (int f = 11; f <= 15; ++f) me->mEquipList->AddUpdateItem(MakeItem(f, PieceIdx(35 + f), f, 3 + f, 1), false);
    me->mEquipList->AddUpdateItem(MakeItem(1, kWeaponIdx, 1, 5, 1), false);
    me->mEquipList->AddUpdateItem(MakeItem(37, kBadgeIdx, 37, 2, 1), false);
    std::mt19937 rng(11);
    // Of the 2,000 slots, 200 become stones, 200 gems and 40 soul parts, leaving 1,560 pieces. The
    // fixed seed repeats the same bag on every run, but adding or removing a draw changes every
    // item after it.
    for (int i = 0; i < kBag; ++i) {
      int32_t idx = PieceIdx(int(rng() % kKinds));
      int32_t stack = 1;
      if (i % 10 == 0) idx = StoneIdx(i / 10), stack = 200;
      else if (i % 10 == 1) idx = GemIdx(i / 10), stack = 1 + int(rng() % 4);
      else if (i % 50 == 2) idx = SoulPartIdx(i / 50), stack = 3;
      // Ids start at 1000 to stay clear of the worn items' 1, 11 to 15 and 37.
      bag.AddUpdateItem(MakeItem(1000 + i, idx, 0, int(rng() % 30), stack), false, 0);
    }
    funcOpen.Init();
    marks = eng->CreateGameObject("Marks")->AddComponent<UILobbyFuncNotif>();
    // One step is run here so that the engine's first frame stays out of the timing.
    eng->Step(0.02f);
  }
  // Declared first, so destroyed last, after the players and the bag; marks is a plain pointer
  // that must not outlive it.
  std::unique_ptr<engine::Engine> eng;
  PlayerManager players;
  ItemPackage bag;
  LobbyFunctionOpenMgr funcOpen;
  UILobbyFuncNotif* marks = nullptr;
};

MarksTown& Town() {
  static MarksTown town;
  return town;
}

void RefreshAllSubject(benchmark::State& st) {
  // Fetched before the loop, so building the town is not timed.
  MarksTown& t = Town();
  for (auto _ : st) t.marks->RefreshAll();
  st.counters["bag"] = double(t.bag.Count());
  st.counters["lit"] = double(t.marks->lstLitBasic.size() + t.marks->lstLitStr.size() + t.marks->lstLitFight.size() +
                              t.marks->lstLitOther.size());
}
BENCHMARK(RefreshAllSubject)->Name("target/hub_marks_refresh_all/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/hub_marks_refresh_all/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
