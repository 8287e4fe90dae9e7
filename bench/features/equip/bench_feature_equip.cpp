// The equipment strengthen form from its shipped template on bags of 500 and 2,000 items:
// a show (slot panel, chosen piece, dots) and the refreshes of a 20-record operation reply
// (the detail and the dots once per record, then the reply itself), with the one-key count
// of every worn piece over upgrade groups of 200 levels; beside a 20 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "../../support/FrameBudget.h"
#include "../../support/MainRoleBench.h"
#include "../../support/SizedFixture.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/CoreComponents.h"
#include "data/ServerConfigMgr.h"
#include "features/equip/UIEquipStrengthen.h"
#include "item/EquipmentList.h"
#include "item/ItemConfRegistry.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "ui/UICloneUtils.h"

namespace {

// Builds item, attribute and upgrade tables, a main role with worn pieces and a filled bag, then
// times the strengthen form on them. A pass hides and shows the form, sends it the updates of a
// 20-record reply and counts the possible strengthen steps of each worn piece. The fixture is
// prepared before the loop and carried from pass to pass, and the engine steps that let the form
// settle run with the timer paused. These constants size both the tables and the reply, so
// changing one alters the load.
constexpr int kKinds = 3000, kGroups = 20, kLevels = 200, kReply = 20;

// Piece numbers run from 700000 to 702999, well apart from the stones, so one item table can hold
// both kinds.
int32_t PieceIdx(int i) { return 700000 + i; }
// Wraps after 30 kinds, so any non-negative index names a stone in the table: 31 gives 800001, the
// same as 1.
int32_t StoneIdx(int i) { return 800000 + i % 30; }

// Passed to the base fixture as its table setup. The static runs the body once per process, and
// the holders are registered before any table is handed over.
void EquipTables() {
  static const bool once = [] {
    RegisterItemConfHolders();
    Config::ItemBase base;
    for (int i = 0; i < kKinds; ++i) {
      auto* r = base.add_item();
      r->set_idx(PieceIdx(i));
      r->set_type(1);
      // Subclasses cycle through 11 to 15 and upgrade groups through 1 to 20: piece 23 gets
      // subclass 14 and group 4.
      r->set_subclass(11 + i % 5);
      r->set_max_stack(1);
      r->set_up_idx(1 + i % kGroups);
      r->set_attr_idx(1);
    }
    for (int i = 0; i < 30; ++i) {
      auto* r = base.add_item();
      r->set_idx(StoneIdx(i));
      r->set_type(2);
      r->set_subclass(200);
      r->set_max_stack(9999);
      r->set_buy_price(10);
    }
    ServerConfigMgr::SetConfigFromBuffer(220, base.SerializeAsString());
    Config::ItemAttr attr;
    for (int l : {1, kLevels}) {
      auto* r = attr.add_item();
      r->set_idx(1);
      r->set_lvl(l);
      r->set_atk(10 * l);
      r->set_def(3 * l);
      r->set_hp(50 * l);
    }
    ServerConfigMgr::SetConfigFromBuffer(222, attr.SerializeAsString());
    Config::ItemUpgrade up;
    for (int g = 1; g <= kGroups; ++g)
      for (int l = 1; l <= kLevels; ++l) {
        auto* r = up.add_item();
        r->set_idx(g);
        r->set_lvl(l);
        r->set_role_lvl(1);
        // Each level asks for one each of three different stones. Group 20 uses 800020, 800021 and
        // 800022, still inside the 30 kinds, so the indices never wrap here.
        r->set_cost_a(StoneIdx(g));
        r->set_num_a(1);
        r->set_cost_b(StoneIdx(g + 1));
        r->set_num_b(1);
        r->set_cost_c(StoneIdx(g + 2));
        r->set_num_c(1);
      }
    ServerConfigMgr::SetConfigFromBuffer(227, up.SerializeAsString());
    return true;
  }();
  (void)once;
}

// A file that cannot be opened yields an empty string, not an error; the caller's null checks on
// the template and object deal with a failed build.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Worn pieces pass their slot number, 11 to 15, as the field, and bag items pass 0.
Def::Item Record(int64_t id, int32_t idx, int32_t field, int32_t lvl, int32_t stack) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_field(field);
  r.set_lvl(lvl);
  r.set_stack(stack);
  return r;
}

// The main role with five worn pieces at level 2, a bag of n items (pieces, and every tenth a
// stack of stones) and the form shown once.
struct EquipFormBench : benchsupport::MainRoleBench {
  // Borrowed from the game object that carries it. It stays null when the template cannot be built
  // or lacks the component, so every use is guarded.
  UIEquipStrengthen* form = nullptr;
  Msg::OperItems::Res reply;
  int n;

  explicit EquipFormBench(int n_) : MainRoleBench(EquipTables), n(n_) {
    // The slot number doubles as the item id, and PieceIdx(f - 11) has subclass f, so each piece
    // fits the slot it is worn in.
    for (int f = 11; f <= 15; ++f) me->mEquipList->AddUpdateItem(Item::ParsePB(Record(f, PieceIdx(f - 11), f, 2, 1)), false);
    std::mt19937 rng(9);
    for (int i = 0; i < n; ++i) {
      // Positions 0, 10, 20 and so on become stones. A bag of 500 thus has 50 stacks over 30
      // kinds, so 20 kinds appear twice.
      const bool stone = i % 10 == 0;
      bag->AddUpdateItem(Item::ParsePB(Record(1000 + i, stone ? StoneIdx(i / 10) : PieceIdx(int(rng() % kKinds)), 0, 1,
                                              stone ? 150 : 1)),
                         false, 0);
    }
    // The reply: the chosen helm one level up and 19 stone stacks spent a little.
    *reply.add_item() = Record(11, PieceIdx(0), 11, 3, 1);
    // Id 1000 + 10 * i is the stack the bag loop made from StoneIdx(i), so these records hit
    // existing items and lower them from 150 to 149. The bag must hold more than 190 items for all
    // of them to exist.
    for (int i = 1; i < kReply; ++i) *reply.add_item() = Record(1000 + 10 * i, StoneIdx(i), 0, 0, 149);
    reply.set_oper(200201);
    std::string err;
    auto t = engine::Template::FromJson(SourceFile("data-src/ui/bundles/UIEquip/UIEquipStrength.prefab"), &err);
    engine::GameObject* go = t ? UICloneUtils::Instantiate(*eng, t) : nullptr;
    form = go ? go->GetComponent<UIEquipStrengthen>() : nullptr;
    if (form) form->DoShowUI(nullptr);
    eng->Step(0.02f);
  }
  // Runs before the base fixture is torn down, so the engine and the role still exist while the
  // form hides.
  ~EquipFormBench() {
    if (form) form->DoHideUI(true);
  }
};

EquipFormBench& BenchOf(int n) { return benchsupport::FixtureOfSize<EquipFormBench>(n); }

void ShowAndReply(benchmark::State& st, int n) {
  EquipFormBench& b = BenchOf(n);
  if (!b.form || !b.form->mCurItem()) {
    st.SkipWithError("the form did not show a piece");
    return;
  }
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr helm = b.bag->FindByID(1000);
  for (auto _ : st) {
    // The form is still shown from the constructor or the previous pass, so it is hidden first to
    // make the following show do its full work.
    b.form->DoHideUI(true);
    b.form->DoShowUI(nullptr);
    for (int i = 0; i < kReply; ++i) b.form->OnItemUpdate(helm, helm, 200201);
    b.form->OnItemOper(b.reply, {});
    // The counts are summed so that the result is used. One reason string serves all the calls.
    int32_t steps = 0;
    std::string reason;
    for (const ItemPtr& it : me->mEquipList->lstItem)
      steps += PlayerItemUtils::GetCanStrengthTimes(dynamic_cast<const EquipItem*>(it.get()), reason);
    benchmark::DoNotOptimize(steps);
    // The form's show and hide routines run their course between iterations.
    st.PauseTiming();
    b.eng->Step(0.3f);
    b.eng->Step(0.3f);
    st.ResumeTiming();
  }
  st.counters["bag"] = double(b.bag->Count());
}


void BM_EquipForm500(benchmark::State& st) { ShowAndReply(st, 500); }
// This bag holds 200 stone stacks and 1,800 pieces; set against the 500-item run, it shows how the
// cost grows with the bag.
void BM_EquipForm2000(benchmark::State& st) { ShowAndReply(st, 2000); }
BENCHMARK(BM_EquipForm500)->Name("target/equip_form_500/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/equip_form_500/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EquipForm2000)->Name("target/equip_form_2000/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/equip_form_2000/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
