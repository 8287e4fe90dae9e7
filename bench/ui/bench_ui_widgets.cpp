// Widget passes of the forms, each beside the least work that gives the same result:
// - sizer_bounds / aligner_bounds: a stacker and an aligner over 100 children, each a chain of
//   5 nested widgets, beside one walk over every widget of the tree (the cost of visiting each
//   widget once: a pass of O(n * depth)).
// - curve_scroll_place: placing 200 rows of a curve scroll (curves, sort by depth, depth
//   writes), beside the bare curve evaluations and transform writes for the same rows.
// - list_duplicate: a list made to show 300 rows from its template and laid out by its grid,
//   beside instantiating the same row template 300 times under the grid and laying it out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/UICloneUtils.h"
#include "ui/UIComponents.h"
#include "ui/UICurveScroll.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

namespace {

constexpr int kChildren = 100;
constexpr int kDepth = 5;
constexpr int kRows = 200;
constexpr int kListRows = 300;

std::shared_ptr<engine::Template> Tmpl(const std::string& json) {
  std::string err;
  return engine::Template::FromJson(json, &err);
}

struct Bench {
  std::unique_ptr<engine::Engine> eng;
  Bench() {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
    RegisterUIComponents(*eng);
  }
  // kChildren children of `root`, each a chain of kDepth widgets.
  void Chains(engine::GameObject* root) {
    for (int i = 0; i < kChildren; ++i) {
      engine::GameObject* parent = root;
      for (int d = 0; d < kDepth; ++d) {
        engine::GameObject* go = eng->CreateGameObject("W", parent->transform());
        go->transform()->SetLocalPosition({static_cast<float>(d), static_cast<float>(i % 7), 0});
        go->AddComponent<widgets::Widget>()->SetDimensions(20 + d, 10 + i % 5);
        parent = go;
      }
    }
  }
};

void SizerSubject(benchmark::State& state) {
  Bench b;
  engine::GameObject* root = b.eng->CreateGameObject("Sizer");
  auto* sizer = root->AddComponent<UISizer>();
  b.Chains(root);
  for (auto _ : state) {
    sizer->Reposition();
    benchmark::DoNotOptimize(sizer->fVerticalDown);
  }
  state.SetItemsProcessed(state.iterations() * kChildren * kDepth);
}
BENCHMARK(SizerSubject)->Name("target/sizer_bounds/subject");

void AlignerSubject(benchmark::State& state) {
  Bench b;
  engine::GameObject* root = b.eng->CreateGameObject("Aligner");
  auto* al = root->AddComponent<UIAlignChildren>();
  al->mHorAlign = static_cast<int>(UIAlignChildren::AlignType::Center);
  al->mVertAlign = static_cast<int>(UIAlignChildren::AlignType::Center);
  b.Chains(root);
  for (auto _ : state) {
    al->Reposition();
    benchmark::DoNotOptimize(root->transform()->GetChild(0)->localPosition());
  }
  state.SetItemsProcessed(state.iterations() * kChildren * kDepth);
}
BENCHMARK(AlignerSubject)->Name("target/aligner_bounds/subject");

// One bounds walk over the whole tree: every widget visited once.
void BoundsAnchor(benchmark::State& state) {
  Bench b;
  engine::GameObject* root = b.eng->CreateGameObject("Root");
  b.Chains(root);
  for (auto _ : state) {
    widgets::Bounds bb = widgets::RelativeWidgetBounds(root->transform(), root->transform());
    benchmark::DoNotOptimize(bb);
  }
  state.SetItemsProcessed(state.iterations() * kChildren * kDepth);
}
BENCHMARK(BoundsAnchor)->Name("target/sizer_bounds/anchor");
BENCHMARK(BoundsAnchor)->Name("target/aligner_bounds/anchor");

constexpr const char* kCurveForm = R"({"name": "Scroll", "components": [{"type": "UICurveScroll", "fields": {
    "mList": {"ref": "List"}, "fSpace": 0.005,
    "cvX": [[0, 0, 100, 100], [0.5, 60, 0, 0], [1, 100, 100, 100]], "cvY": [[0, 0], [1, 40]],
    "cvZ": [[0, 10, -20, -20], [0.5, 0, 0, 0], [1, 10, 20, 20]], "cvScale": [[0, 1], [0.5, 1.2], [1, 1]]}}],
  "children": [{"name": "List", "components": [{"type": "UIList"}], "children": [
    {"name": "Row", "components": [{"type": "widgets.Panel"}, {"type": "UICurveScrollSubPanel"}]}]}]})";

void CurveSubject(benchmark::State& state) {
  Bench b;
  engine::GameObject* go = UICloneUtils::Instantiate(*b.eng, Tmpl(kCurveForm));
  auto* s = go->GetComponent<UICurveScroll>();
  s->Duplicate(kRows);
  float p = 0;
  for (auto _ : state) {
    p = p > 0.5f ? 0 : p + 0.001f;
    s->_SetPos(-p, true);
  }
  if (s->ActiveCount() != kRows) state.SkipWithError("rows missing");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(CurveSubject)->Name("target/curve_scroll_place/subject");

// The same rows placed by hand: four curve evaluations and two transform writes each.
void CurveAnchor(benchmark::State& state) {
  Bench b;
  engine::GameObject* go = UICloneUtils::Instantiate(*b.eng, Tmpl(kCurveForm));
  auto* s = go->GetComponent<UICurveScroll>();
  s->Duplicate(kRows);
  float p = 0;
  for (auto _ : state) {
    p = p > 0.5f ? 0 : p + 0.001f;
    float t = -p;
    for (int i = 0; i < kRows; ++i, t += s->fSpace) {
      engine::Transform* tr = s->GetByIndex(i)->transform();
      float sc = s->cvScale.Evaluate(t);
      tr->SetLocalPosition({s->cvX.Evaluate(t), s->cvY.Evaluate(t), s->cvZ.Evaluate(t)});
      tr->SetLocalScale({sc, sc, sc});
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(CurveAnchor)->Name("target/curve_scroll_place/anchor");

constexpr const char* kRow = R"({"name": "Cell", "components": [{"type": "UIListItem"},
    {"type": "widgets.Sprite", "fields": {"width": 80, "height": 80}}],
  "children": [{"name": "Icon", "components": [{"type": "widgets.Sprite", "fields": {"width": 60, "height": 60}}]},
               {"name": "Text", "components": [{"type": "widgets.Label", "fields": {"text": "x"}}]}]})";

void ListSubject(benchmark::State& state) {
  Bench b;
  engine::GameObject* go = UICloneUtils::Instantiate(
      *b.eng, Tmpl(std::string(R"({"name": "List", "components": [{"type": "UIList"},
        {"type": "widgets.Grid", "fields": {"maxPerLine": 5, "cellWidth": 90, "cellHeight": 90}}], "children": [)") +
                     kRow + "]}"));
  auto* grid = go->GetComponent<UIGrid>();
  for (auto _ : state) {
    auto* list = go->GetComponent<UIList>();
    list->Duplicate(kListRows);
    grid->Reposition();
    state.PauseTiming();
    for (auto& h : list->lstItems)
      if (h) b.eng->DestroyImmediate(h->gameObject());
    list->lstItems.clear();
    list->nActiveCount = 0;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kListRows);
}
BENCHMARK(ListSubject)->Name("target/list_duplicate/subject");

void ListAnchor(benchmark::State& state) {
  Bench b;
  engine::GameObject* go = b.eng->Instantiate(*Tmpl(R"({"name": "Grid", "components": [
      {"type": "widgets.Grid", "fields": {"maxPerLine": 5, "cellWidth": 90, "cellHeight": 90}}]})"));
  auto* grid = go->GetComponent<UIGrid>();
  auto row = Tmpl(kRow);
  for (auto _ : state) {
    for (int i = 0; i < kListRows; ++i) b.eng->Instantiate(*row, go->transform());
    grid->Reposition();
    state.PauseTiming();
    while (go->transform()->childCount() > 0) b.eng->DestroyImmediate(go->transform()->GetChild(0)->gameObject());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kListRows);
}
BENCHMARK(ListAnchor)->Name("target/list_duplicate/anchor");

}  // namespace
