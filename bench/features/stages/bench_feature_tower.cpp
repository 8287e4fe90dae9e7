// The tower column's rebuild of its friend heads: each of the 56 floor buttons of a 50-floor
// column asks for the friends on its floor, and each ask builds the friends' tower ranking
// again (copied from 100 friends' records and sorted). The anchor builds the ranking once and
// buckets it by floor for the same 56 lookups.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "Def/Buddy.pb.h"
#include "features/quest/RankListMgr.h"

namespace {

constexpr int kFriends = 100;
constexpr int kButtons = 56;  // the fixed four and thirteen rows of four
constexpr int32_t kBuddyTower = 3, kTowerRank = 7;

std::vector<Def::Buddy> Friends() {
  std::vector<Def::Buddy> out;
  for (int i = 0; i < kFriends; ++i) {
    Def::Buddy b;
    b.mutable_buddy()->set_id(5000 + i);
    b.mutable_buddy()->set_name("friend " + std::to_string(i));
    b.mutable_buddy()->set_cls(1 + i % 3);
    b.mutable_buddy()->set_lvl(30 + i % 20);
    for (int32_t t : {1, 2, kTowerRank}) {
      Def::Rank* r = b.add_rank();
      r->set_type(t);
      r->set_cur_val(t == kTowerRank ? 1 + (i * 7) % 50 : 1000 + i);
    }
    out.push_back(std::move(b));
  }
  return out;
}

void BM_PerButtonRebuild(benchmark::State& st) {
  const std::vector<Def::Buddy> friends = Friends();
  RankListMgr::fnGetFriends = [&friends] { return friends; };
  RankListMgr& mgr = RankListMgr::Instance();
  for (auto _ : st) {
    size_t heads = 0;
    for (int level = 1; level <= kButtons; ++level)
      if (auto on = mgr.GetBuddyRankByTowerLevel(kBuddyTower, level)) heads += on->size();
    benchmark::DoNotOptimize(heads);
  }
  RankListMgr::fnGetFriends = nullptr;
  st.SetItemsProcessed(st.iterations() * kButtons);
}

void BM_OneBuildByFloor(benchmark::State& st) {
  const std::vector<Def::Buddy> friends = Friends();
  RankListMgr::fnGetFriends = [&friends] { return friends; };
  RankListMgr& mgr = RankListMgr::Instance();
  for (auto _ : st) {
    std::map<int32_t, std::vector<const Def::Rank*>> byFloor;
    const auto list = mgr.GetRankListByType(kBuddyTower);
    for (const Def::Rank& r : list->lstRank) byFloor[r.cur_val()].push_back(&r);
    size_t heads = 0;
    for (int level = 1; level <= kButtons; ++level)
      if (auto it = byFloor.find(level); it != byFloor.end()) heads += it->second.size();
    benchmark::DoNotOptimize(heads);
  }
  RankListMgr::fnGetFriends = nullptr;
  st.SetItemsProcessed(st.iterations() * kButtons);
}

BENCHMARK(BM_PerButtonRebuild)->Name("target/tower_column_friends/subject");
BENCHMARK(BM_OneBuildByFloor)->Name("target/tower_column_friends/anchor");

}  // namespace
