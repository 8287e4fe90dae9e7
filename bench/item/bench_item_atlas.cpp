// Building the card packages of the atlases after login (DungeonConf.AfterDataComplete) on a
// live game's size of atlas tables, beside the same grouping, deduplication and rank sort done
// on plain arrays of card numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "item/DungeonConf.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Debug.h"

namespace {

// Together these give 1,200 groups and 2,400 card rows.
constexpr int kAtlases = 40;
constexpr int kGroupsPerAtlas = 30;
constexpr int kCardsPerAtlas = 60;  // each group names five of its atlas's cards

// Each atlas has a block of 100 numbers, so card must stay below 100 or it would run into the next
// atlas. Atlas 2, card 5 is 401205.
int32_t CardIdx(int atlas, int card) { return 401000 + atlas * 100 + card; }

struct PlainGroup {
  int32_t atlas;
  int32_t cards[5];
};

// Built once from a fixed seed, so both benchmarks group identical data on every run. Groups of
// one atlas lie next to each other, and the draws may repeat a card, even within a group, which
// gives the deduplication work to do.
const std::vector<PlainGroup>& Groups() {
  static const std::vector<PlainGroup> g = [] {
    std::vector<PlainGroup> v;
    std::mt19937 rng(26);
    for (int a = 1; a <= kAtlases; ++a)
      for (int i = 0; i < kGroupsPerAtlas; ++i) {
        PlainGroup pg{a, {}};
        for (int32_t& c : pg.cards) c = CardIdx(a, int(rng() % kCardsPerAtlas));
        v.push_back(pg);
      }
    return v;
  }();
  return g;
}

// Ranks run from 1 to 6; card 401205 gets 4. The item rows and the plain sort both use this
// function, so they order by the same keys.
int32_t Rank(int32_t card) { return 1 + card % 6; }

// Both benchmarks call this, and the flag makes the second call do nothing.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  auto base = std::make_shared<Config::ItemBase>();
  for (int a = 1; a <= kAtlases; ++a)
    for (int c = 0; c < kCardsPerAtlas; ++c) {
      auto* r = base->add_item();
      r->set_idx(CardIdx(a, c));
      r->set_name("Card " + std::to_string(CardIdx(a, c)));
      r->set_type(1);
      r->set_subclass(46);
      r->set_rank(Rank(CardIdx(a, c)));
    }
  ItemProMgr::Instance().SetConf(base);
  auto groups = std::make_shared<Config::AtlasGroup>();
  int idx = 0;
  for (const PlainGroup& g : Groups()) {
    auto* r = groups->add_item();
    // The number starts again at 1 with every atlas, so it is unique only together with the atlas
    // index.
    r->set_idx(1 + idx++ % kGroupsPerAtlas);
    r->set_atlas_idx(g.atlas);
    r->set_card_a(g.cards[0]);
    r->set_num_a(1);
    r->set_card_b(g.cards[1]);
    r->set_num_b(1);
    r->set_card_c(g.cards[2]);
    r->set_num_c(2);
    r->set_card_d(g.cards[3]);
    r->set_num_d(1);
    r->set_card_e(g.cards[4]);
    r->set_num_e(3);
  }
  DungeonConf::Instance().SetAtlasGroup(groups);
}

void BM_AtlasAfterDataComplete(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    DungeonConf::Instance().AfterDataComplete();
    benchmark::DoNotOptimize(DungeonConf::Instance().mAtlasItemPackagesList);
  }
}

void BM_AtlasPackagesPlain(benchmark::State& state) {
  Setup();
  struct Pkg {
    int32_t atlas;
    std::vector<int32_t> cards;
  };
  for (auto _ : state) {
    std::vector<Pkg> pkgs;
    for (const PlainGroup& g : Groups()) {
      // Searching from the back finds the current atlas at the first step; only the first group of
      // a new atlas passes over all the packages.
      auto it = std::find_if(pkgs.rbegin(), pkgs.rend(), [&](const Pkg& p) { return p.atlas == g.atlas; });
      // The reference holds only until the next emplace_back may move the packages, so it is taken
      // anew for each group.
      Pkg& p = it != pkgs.rend() ? *it : pkgs.emplace_back(Pkg{g.atlas, {}});
      for (int32_t c : g.cards)
        if (std::find(p.cards.begin(), p.cards.end(), c) == p.cards.end()) p.cards.push_back(c);
      // Sorted again after every group, highest rank first. Stability keeps cards of equal rank in
      // the order they first appeared.
      std::stable_sort(p.cards.begin(), p.cards.end(), [](int32_t a, int32_t b) { return Rank(a) > Rank(b); });
    }
    benchmark::DoNotOptimize(pkgs);
  }
}

BENCHMARK(BM_AtlasAfterDataComplete)->Name("target/atlas_packages_build/subject")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtlasPackagesPlain)->Name("target/atlas_packages_build/anchor")->Unit(benchmark::kMicrosecond);

}  // namespace

