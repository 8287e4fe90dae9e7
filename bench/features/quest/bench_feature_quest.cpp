// The quest model's hot path on a role of several hundred quests: one answer updating every
// quest (bound to its table row, merged in place, checked for a claim), beside the same merge
// of the plain records (found by number, replaced in place).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Cfg/QuestDetail.pb.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuest.h"
#include "features/quest/RoleQuestMgr.h"

namespace {

constexpr int kQuests = 600;
constexpr int kRows = 3000;  // the detail table of a live game

struct Quests {
  Quests() {
    auto t = std::make_shared<Config::QuestDetail>();
    for (int i = 0; i < kRows; ++i) {
      auto* r = t->add_item();
      r->set_idx(10000 + i);
      r->set_type(1 + i % 12);
      r->set_exp(i % 3 == 0 ? 0 : 50);
      r->set_name("quest " + std::to_string(i));
      r->set_brief(i % 5 == 0 ? "bring $ to $" : "a plain quest text");
    }
    QuestConfMgr::Instance().SetQuestDetailConf(t);
    for (int i = 0; i < kQuests; ++i) {
      Def::Quest q;
      q.set_id(i + 1);
      q.set_idx(10000 + i * 5);
      q.set_type(1);
      q.set_status(2);
      records.push_back(q);
    }
  }
  // The answer of round n: every quest's argument changes, so every record is taken.
  void Round(int n) {
    for (Def::Quest& q : records) q.set_arg(n);
  }
  std::vector<Def::Quest> records;
};

Quests& TheQuests() {
  static Quests q;
  return q;
}

void BM_QuestAnswerUpdate(benchmark::State& st) {
  Quests& b = TheQuests();
  RoleQuestMgr mgr;
  for (const Def::Quest& q : b.records) mgr.AddUpdate(RoleQuest::ParsePB(q), false);
  int n = 0;
  for (auto _ : st) {
    b.Round(++n);
    for (const Def::Quest& q : b.records) benchmark::DoNotOptimize(mgr.AddUpdate(RoleQuest::ParsePB(q), true));
    mgr.DoUpdate();
  }
  st.SetItemsProcessed(st.iterations() * kQuests);
}
void BM_PlainRecordUpdate(benchmark::State& st) {
  Quests& b = TheQuests();
  std::vector<Def::Quest> held = b.records;
  int n = 0;
  for (auto _ : st) {
    b.Round(++n);
    for (const Def::Quest& q : b.records) {
      auto it = std::find_if(held.begin(), held.end(), [&](const Def::Quest& h) { return h.idx() == q.idx(); });
      if (it != held.end()) *it = q;
      else held.push_back(q);
    }
    benchmark::DoNotOptimize(held.data());
  }
  st.SetItemsProcessed(st.iterations() * kQuests);
}
BENCHMARK(BM_QuestAnswerUpdate)->Name("target/quest_answer_update/subject");
BENCHMARK(BM_PlainRecordUpdate)->Name("target/quest_answer_update/anchor");

}  // namespace
