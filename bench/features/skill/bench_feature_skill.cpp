// The skill list's refill at 100 cells from the shipped "UISkill_new" template: the list
// made anew (every cell cloned, then shown with its skill and laid out) and shown again over
// the cells it keeps, beside cloning the same cell 100 times with the same layout.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "Def/Item.pb.h"
#include "features/skill/SkillComponents.h"
#include "features/skill/SkillPopsComponents.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillListPanel.h"
#include "item/ItemComponents.h"
#include "item/SkillItem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "ui/UICloneUtils.h"
#include "ui/UIComponents.h"
#include "ui/UIList.h"
#include "platform/widgets/Widget.h"
#include "ui/UIWidgetRepositioner.h"

namespace {

// Measures filling a skill list of 100 cells in two ways, with a bare cloning loop as the anchor
// for both. SkillListBench starts an engine, instantiates the skill form from its prefab and
// prepares one skill per cell. Fill sizes the list, shows the skills and lays out the grid;
// DropClones takes the list back to its unfilled state. Each benchmark call builds its own fixture
// outside the timed loop and checks List before it touches the panel.
constexpr int kSkillCells = 100;

struct SkillListBench {
  std::unique_ptr<engine::Engine> eng;
  UISkillListPanel* panel = nullptr;
  std::vector<std::shared_ptr<SkillItem>> skills;

  SkillListBench() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    // Components are registered before the form is instantiated, since the prefab can only become
    // live components of types the engine knows.
    RegisterUIComponents(*eng);
    RegisterSkillComponents(eng->components());
    RegisterSkillPopsComponents(eng->components());  // the form's detail and upgrade panels
    RegisterItemComponents(eng->components());       // the upgrade cost's item button
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/data-src/ui/bundles/UISkill/UISkill_new.prefab");
    std::stringstream s;
    s << in.rdbuf();
    std::string err;
    engine::GameObject* go = UICloneUtils::Instantiate(*eng, engine::Template::FromJson(s.str(), &err));
    UISkill* form = go ? go->GetComponent<UISkill>() : nullptr;
    panel = form ? form->plAllSk.Get() : nullptr;
    for (int i = 0; i < kSkillCells; ++i) {
      // Each skill carries its own table row, so no item table is loaded. For i = 8 that is idx
      // 410008, icon "Common|skill1" and subclass 133, at level 4 with 0 stars.
      auto row = std::make_shared<Config::ItemBase::Item>();
      row->set_idx(410000 + i);
      row->set_name("Skill " + std::to_string(i));
      row->set_icon("Common|skill" + std::to_string(i % 7));
      row->set_subclass(131 + i % 3);
      Def::Item rec;
      rec.set_id(9000 + i);
      rec.set_idx(row->idx());
      rec.set_lvl(1 + i % 5);
      rec.set_star(i % 4);
      auto sk = std::make_shared<SkillItem>(rec, row);
      skills.push_back(sk);
    }
  }
  // Null when the form or its panel was not found. Fill, DropClones and the benchmarks use the
  // result unchecked after the one test at their start.
  UIList* List() const { return panel ? panel->uilstSkillBtns.Get() : nullptr; }
  UIGrid* Grid() const { return panel ? panel->grSkillBtns.Get() : nullptr; }
  void Fill() {
    UIList* l = List();
    l->Duplicate(kSkillCells);
    for (int i = 0; i < kSkillCells; ++i)
      if (auto* cell = dynamic_cast<UISkillBtnInList*>(l->At(i))) {
        cell->ShowSkill(skills[static_cast<size_t>(i)]);
        cell->SelSelection(false);
      }
    // Laid out once after all cells are shown, so the cost of the layout is counted once per fill.
    Grid()->Reposition();
  }
  // Destroys the clones but spares the source cell, which the next Duplicate needs to copy from.
  // Clearing the list and its active count afterwards leaves no handles to destroyed cells and
  // makes the next Fill clone anew.
  void DropClones() {
    UIList* l = List();
    for (auto& h : l->lstItems)
      if (h && h.Get() != l->mDuplicateFrom.Get()) eng->DestroyImmediate(h->gameObject());
    l->lstItems.clear();
    l->nActiveCount = 0;
  }
};

void SkillListMadeSubject(benchmark::State& state) {
  SkillListBench b;
  if (!b.List()) return state.SkipWithError("no skill list in the template");
  for (auto _ : state) {
    b.Fill();
    // Destroying the clones is kept off the clock, so the time is that of making and showing them.
    state.PauseTiming();
    b.DropClones();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSkillCells);
}
BENCHMARK(SkillListMadeSubject)->Name("target/skill_list_duplicate_100/subject");

void SkillListReshowSubject(benchmark::State& state) {
  SkillListBench b;
  if (!b.List()) return state.SkipWithError("no skill list in the template");
  // This first fill pays for the cloning before timing starts; each round then sets the list to 0
  // cells and fills it again from those it kept.
  b.Fill();
  for (auto _ : state) {
    b.List()->Duplicate(0);
    b.Fill();
  }
  state.SetItemsProcessed(state.iterations() * kSkillCells);
}
BENCHMARK(SkillListReshowSubject)->Name("target/skill_list_reshow_100/subject");

// The bare work: the same cell cloned 100 times under the grid and laid out.
void SkillListCloneAnchor(benchmark::State& state) {
  SkillListBench b;
  if (!b.List()) return state.SkipWithError("no skill list in the template");
  engine::GameObject* cell = b.List()->mDuplicateFrom->gameObject();
  engine::Transform* parent = b.List()->transform();
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kSkillCells; ++i) made.push_back(UICloneUtils::Clone(cell, parent));
    b.Grid()->Reposition();
    state.PauseTiming();
    // Without this removal the second round would lay out 200 cells, the third 300, and the time
    // would grow with the iteration count.
    for (engine::GameObject* go : made) b.eng->DestroyImmediate(go);
    made.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSkillCells);
}
BENCHMARK(SkillListCloneAnchor)->Name("target/skill_list_duplicate_100/anchor");
// The same anchor serves both subjects, registered once under each name.
BENCHMARK(SkillListCloneAnchor)->Name("target/skill_list_reshow_100/anchor");

}  // namespace
