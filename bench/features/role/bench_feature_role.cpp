// The role view's attribute panel from its shipped template, refreshed for the main role
// wearing six jewelry pieces and three of 40 artifacts, with 21 system entries, on bags of
// 500 and 2,000 items of which every fifth is a pet; beside a 20 ms frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../support/FrameBudget.h"
#include "../../support/MainRoleBench.h"
#include "../../support/SizedFixture.h"
#include "Cfg/ItemBase.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/CoreComponents.h"
#include "data/ServerConfigMgr.h"
#include "features/role/UIRoleView.h"
#include "features/role/UIRoleViewAttr.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "ui/UICloneUtils.h"

namespace {

// Times a full refresh of the role view's attribute panel for a dressed main role, on two bag
// sizes. RoleTables supplies the item rows, PanelRole the role record, and RolePanelBench equips
// the role, fills the bag and instantiates the view from its prefab on disk. Refresh then calls
// the panel repeatedly on that one instance. Loading can fail at several steps; each failure ends
// in a null panel, which Refresh reports instead of timing.
constexpr int kArtifacts = 40, kPetKinds = 50;
int32_t JewelIdx(int f) { return 121000 + f; }
int32_t ArtifactIdx(int i) { return 131000 + i; }
int32_t PetIdx(int i) { return 700000 + i; }
int32_t StuffIdx(int i) { return 800000 + i % 30; }

void RoleTables() {
  static const bool once = [] {
    RegisterItemConfHolders();
    Config::ItemBase base;
    auto add = [&base](int32_t idx, int type, int scl, int stack) {
      auto* r = base.add_item();
      r->set_idx(idx), r->set_type(type), r->set_subclass(scl), r->set_max_stack(stack), r->set_name("Row");
    };
    for (int f = 21; f <= 26; ++f) add(JewelIdx(f), 1, f, 1);
    for (int i = 0; i < kArtifacts; ++i) add(ArtifactIdx(i), 1, 31, 1);
    for (int i = 0; i < kPetKinds; ++i) add(PetIdx(i), 1, 83, 1);
    // Thirty rows match the i % 30 in StuffIdx, so every stuff item in the bag has a row.
    for (int i = 0; i < 30; ++i) add(StuffIdx(i), 2, 200, 999);
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    return true;
  }();
  (void)once;
}

// A file that can't be opened yields an empty string and no error here; the caller notices only
// through the template it fails to get.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Def::Item Record(int64_t id, int32_t idx, int32_t field, int32_t stack) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_field(field);
  r.set_lvl(1);
  r.set_stack(stack);
  return r;
}

// The 21 entries carry combat 0, 100, and so on up to 2000, so their values differ.
Def::Role PanelRole() {
  Def::Role role = benchsupport::BenchRole();
  role.set_totaltime(987654);
  for (int k = 0; k < 21; ++k) role.add_attr_solo()->set_combat(100 * k);
  return role;
}

struct RolePanelBench : benchsupport::MainRoleBench {
  UIRoleViewAttr* panel = nullptr;
  int n;

  explicit RolePanelBench(int n_) : MainRoleBench(RoleTables, PanelRole()), n(n_) {
    for (int f = 21; f <= 26; ++f) me->mEquipList->AddUpdateItem(Item::ParsePB(Record(f, JewelIdx(f), f, 1)), false);
    // Artifact i is worn in field 2000 + 10 * i, so these three take fields 2000, 2070 and 2310,
    // under ids 2000, 2007 and 2031.
    for (int i : {0, 7, 31}) me->mEquipList->AddUpdateItem(Item::ParsePB(Record(2000 + i, ArtifactIdx(i), 2000 + 10 * i, 1)), false);
    me->mEquipList->AddUpdateItem(Item::ParsePB(Record(8001, PetIdx(3), 8001, 1)), false);
    for (int i = 0; i < n; ++i) {
      // With n = 500 the bag gets 100 pets, with n = 2000 it gets 400. As i is a multiple of 5 for
      // a pet, i % 50 gives only the ten kinds 0, 5, up to 45, and the worn pet's kind 3 is not
      // among them.
      const bool pet = i % 5 == 0;
      bag->AddUpdateItem(Item::ParsePB(Record(10000 + i, pet ? PetIdx(i % kPetKinds) : StuffIdx(i), 0, pet ? 1 : 20)), false, 0);
    }
    std::string err;
    auto t = engine::Template::FromJson(SourceFile("data-src/ui/bundles/UIRoleView/UIRoleView.prefab"), &err);
    // Each step runs only if the one before gave a result, so a bad file, a missing component or
    // an unset panel reference all leave panel null.
    engine::GameObject* go = t ? UICloneUtils::Instantiate(*eng, t) : nullptr;
    UIRoleView* view = go ? go->GetComponent<UIRoleView>() : nullptr;
    panel = view ? view->mUIRoleAttr.Get() : nullptr;
    if (panel) panel->gameObject()->SetActive(true);
    // One 20 ms step after activation keeps the work of the panel's first frame out of the timed
    // loop.
    eng->Step(0.02f);
  }
};

void Refresh(benchmark::State& st, int n) {
  RolePanelBench& b = benchsupport::FixtureOfSize<RolePanelBench>(n);
  if (!b.panel) {
    st.SkipWithError("the template has no attribute panel");
    // Leaving here is required: the counter after the loop dereferences the panel too.
    return;
  }
  for (auto _ : st) {
    b.panel->Refresh(b.me);
    benchmark::DoNotOptimize(b.panel->petList.Get());
  }
  // Read once after the loop, so the count costs no measured time; a panel without a pet list
  // reports 0.
  st.counters["pets"] = double(b.panel->petList ? b.panel->petList->ActiveCount() : 0);
}

void BM_RolePanel500(benchmark::State& st) { Refresh(st, 500); }
void BM_RolePanel2000(benchmark::State& st) { Refresh(st, 2000); }
BENCHMARK(BM_RolePanel500)->Name("target/role_attr_refresh_500/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/role_attr_refresh_500/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RolePanel2000)->Name("target/role_attr_refresh_2000/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/role_attr_refresh_2000/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
