// The quest form's quest tab on a role of several hundred quests: the list in the form's order
// (finished by type, story and branch quests by idx, achievements less those named by another,
// quests without rewards left out), beside one copy of the role's quests sorted by idx.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Cfg/QuestDetail.pb.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuest.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/UIQuest.h"
#include "../../support/SizedFixture.h"

namespace {

constexpr int kQuests = 600;

struct QuestRole {
  explicit QuestRole(int n_) : n(n_) {
    auto t = std::make_shared<Config::QuestDetail>();
    for (int i = 0; i < n; ++i) {
      auto* r = t->add_item();
      r->set_idx(10000 + i);
      r->set_type(1 + i % 3);
      // Rewardless quests are never finished ones: those the model would hand in at once.
      r->set_exp(i % 7 == 0 && (i / 3) % 3 != 2 ? 0 : 50);
      r->set_arg_b1(i % 3 == 2 && i % 4 == 0 ? 10000 + i + 3 : 0);
      r->set_name("quest " + std::to_string(i));
    }
    QuestConfMgr::Instance().SetQuestDetailConf(t);
    // Arrival order: a shuffle of the numbers, every status of the form's groups.
    for (int k = 0; k < n; ++k) {
      const int i = (k * 7919) % n;
      Def::Quest q;
      q.set_id(i + 1);
      q.set_idx(10000 + i);
      q.set_type(1 + i % 3);
      q.set_status(1 + (i / 3) % 3);
      mgr.AddUpdate(RoleQuest::ParsePB(q), false);
    }
  }
  ~QuestRole() { QuestConfMgr::Instance().Clear(); }
  int n;
  RoleQuestMgr mgr;
};

void BM_QuestFormList(benchmark::State& st) {
  QuestRole& r = benchsupport::FixtureOfSize<QuestRole>(kQuests);
  for (auto _ : st) benchmark::DoNotOptimize(UIQuest::QuestTabList(r.mgr));
  st.SetItemsProcessed(st.iterations() * r.n);
}
void BM_QuestCopySorted(benchmark::State& st) {
  QuestRole& r = benchsupport::FixtureOfSize<QuestRole>(kQuests);
  for (auto _ : st) {
    std::vector<RoleQuest> out = r.mgr.GetAllQuests();
    std::sort(out.begin(), out.end(), [](const RoleQuest& a, const RoleQuest& b) { return a.src.idx() < b.src.idx(); });
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(st.iterations() * r.n);
}
BENCHMARK(BM_QuestFormList)->Name("target/quest_form_list/subject");
BENCHMARK(BM_QuestCopySorted)->Name("target/quest_form_list/anchor");

}  // namespace
