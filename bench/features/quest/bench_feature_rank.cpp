// The rank lists' apply of a large answer: one top list of a live server's size replacing the
// held one of its type (copied, robot entries given cards, listeners told), beside the plain
// copy of the answer's entries into a list.
#include <benchmark/benchmark.h>

#include <vector>

#include "Msg/GetRanks.pb.h"
#include "features/quest/RankListMgr.h"

namespace {

constexpr int kEntries = 2000;
constexpr int kHeldTypes = 12;  // other lists the forms asked for before

Msg::GetRanks::Res Answer(int32_t type) {
  Msg::GetRanks::Res res;
  res.set_type(type);
  for (int i = 0; i < kEntries; ++i) {
    Def::Rank* r = res.add_rank();
    r->set_id(1000 + i);
    r->set_rid(1000 + i);
    r->set_type(type & 4095);
    r->set_cur_rank(i + 1);
    r->set_cur_val(100000 - i);
    if (i % 10 == 9) continue;  // arena robots come without a card
    r->mutable_role()->set_id(1000 + i);
    r->mutable_role()->set_name("role " + std::to_string(i));
    r->mutable_role()->set_lvl(60);
    r->mutable_role()->set_combat(50000 - i);
  }
  return res;
}

struct Counter : RankListMgr::Listener {
  void OnRankUpdate(int32_t) override { ++n; }
  int n = 0;
};

void BM_SetRankList(benchmark::State& st) {
  const Msg::GetRanks::Res res = Answer(16385);
  RankListMgr& mgr = RankListMgr::Instance();
  mgr.Clear();
  for (int t = 0; t < kHeldTypes; ++t) mgr.SetRankList(Answer(16390 + t));
  Counter heard;
  mgr.AddListener(&heard);
  for (auto _ : st) {
    mgr.SetRankList(res);
    benchmark::DoNotOptimize(mgr.GetRankListByType(16385).get());
  }
  mgr.RemoveListener(&heard);
  st.SetItemsProcessed(st.iterations() * kEntries);
}
void BM_PlainEntryCopy(benchmark::State& st) {
  const Msg::GetRanks::Res res = Answer(16385);
  for (auto _ : st) {
    std::vector<Def::Rank> list(res.rank().begin(), res.rank().end());
    benchmark::DoNotOptimize(list.data());
  }
  st.SetItemsProcessed(st.iterations() * kEntries);
}
BENCHMARK(BM_SetRankList)->Name("target/rank_list_apply/subject");
BENCHMARK(BM_PlainEntryCopy)->Name("target/rank_list_apply/anchor");

}  // namespace
